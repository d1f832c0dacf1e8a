/*
 * Holds the recordset, the column headings and each line's figures. clear and bind each reset the
 * whole model and drop stored texts. text finds a cell's text in this order: a text stored by
 * setData, then nothing while unbound, then the amount or gross figure formatted as an amount,
 * then the record's value through cellText. The view reads DisplayRole through text and alignment
 * from the column's heading.
 */
#include "posted/PostedLinesModel.h"

#include "core/Conversions.h"
#include "platform/widgets/FlexGrid.h"

namespace posted {
namespace {

const QString kAmountPattern = QStringLiteral("###,###,##0.00");

quint64 cellKey(int line, int column) {
    return (quint64(quint32(line)) << 32) | quint32(column);
}

PostedLinesModel::LineKind lineKind(const QVariant& transaction) {
    // The value is trimmed and compared without regard to case, so " issued " counts as Issued;
    // anything else, empty or null included, counts as Returned.
    const QString kind = transaction.toString().trimmed();
    if (kind.compare(QLatin1String("ISSUED"), Qt::CaseInsensitive) == 0)
        return PostedLinesModel::LineKind::Issued;
    if (kind.compare(QLatin1String("ADJUSTED"), Qt::CaseInsensitive) == 0)
        return PostedLinesModel::LineKind::Adjusted;
    return PostedLinesModel::LineKind::Returned;
}

} // namespace

PostedLinesModel::PostedLinesModel(QObject* parent) : QAbstractTableModel(parent) {}

void PostedLinesModel::clear(const QList<Heading>& layout, int columns) {
    beginResetModel();
    rows_ = db::Recordset();
    headings_ = layout;
    // The layout is padded with blank left-aligned headings and then cut to size: 3 headings with
    // 5 columns gains 2 blanks, and with 2 columns the third is dropped.
    while (headings_.size() < columns)
        headings_.append({QString(), Qt::AlignLeft | Qt::AlignVCenter});
    headings_.resize(columns);
    figures_.clear();
    bound_ = false;
    // With both columns at -1, no column is formatted as an amount until the next bind.
    amountColumn_ = grossColumn_ = -1;
    stored_.clear();
    endResetModel();
}

void PostedLinesModel::bind(const db::Recordset& lines, int amountColumn, int grossColumn,
                            int kindColumn, int discountColumn) {
    beginResetModel();
    rows_ = lines;
    QList<Heading> headings;
    for (int col = 0; col < lines.fieldCount(); ++col)
        headings.append({lines.fieldNames().at(col), col < headings_.size()
                                                         ? headings_.at(col).alignment
                                                         : Qt::AlignLeft | Qt::AlignVCenter});
    headings_ = headings;
    amountColumn_ = amountColumn;
    grossColumn_ = grossColumn;
    figures_.clear();
    figures_.reserve(lines.recordCount());
    for (const QVector<QVariant>& row : lines.rows()) {
        const auto money = [&row](int col) {
            // A column outside the row, such as a discount column of -1, gives a default Money.
            return col >= 0 && col < row.size() ? platform::Money::fromValue(row.at(col))
                                                : platform::Money();
        };
        figures_.append(
            {kindColumn < row.size() ? lineKind(row.at(kindColumn)) : LineKind::Returned,
             money(amountColumn), money(grossColumn), money(discountColumn)});
    }
    bound_ = true;
    stored_.clear();
    endResetModel();
}

int PostedLinesModel::lines() const {
    return bound_ ? rows_.recordCount() : 1;
}

void PostedLinesModel::setAmounts(const QVector<platform::Money>& amounts) {
    // The update is all or nothing: an unbound list, an empty list or a count that differs from
    // the lines leaves every amount as it was.
    if (!bound_ || amounts.size() != figures_.size() || figures_.isEmpty())
        return;
    for (qsizetype line = 0; line < amounts.size(); ++line) {
        figures_[line].amount = amounts.at(line);
        // A text stored in the amount cell would hide the new amount, so it is removed.
        stored_.remove(cellKey(int(line), amountColumn_));
    }
    // One notice covers the amount column from the first line to the last.
    emit dataChanged(index(0, amountColumn_), index(int(figures_.size()) - 1, amountColumn_),
                     {Qt::DisplayRole});
}

QString PostedLinesModel::text(int line, int column) const {
    if (line < 0 || line >= lines() || column < 0 || column >= columnCount())
        return {};
    // Stored texts win over the line's own value, even on the blank line of an empty list.
    if (!stored_.isEmpty()) {
        const auto it = stored_.constFind(cellKey(line, column));
        if (it != stored_.constEnd())
            return *it;
    }
    if (!bound_)
        return {};
    if (column == amountColumn_)
        return figures_.at(line).amount.format(kAmountPattern);
    if (column == grossColumn_)
        return figures_.at(line).gross.format(kAmountPattern);
    return platform::cellText(rows_.value(line, column));
}

int PostedLinesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : lines();
}

int PostedLinesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(headings_.size());
}

QVariant PostedLinesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return text(index.row(), index.column());
    case Qt::TextAlignmentRole:
        // A cell takes the alignment of its column's heading.
        return int(headings_.at(index.column()).alignment);
    default:
        return {};
    }
}

bool PostedLinesModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    // Any edit value is kept as a string and replaces an earlier one for the cell.
    stored_.insert(cellKey(index.row(), index.column()), value.toString());
    emit dataChanged(index, index, {Qt::DisplayRole});
    return true;
}

Qt::ItemFlags PostedLinesModel::flags(const QModelIndex& index) const {
    // Cells are not flagged editable, so the view opens no editor, but code can still store text
    // through setData.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

QVariant PostedLinesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and out-of-range sections fall back to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= headings_.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return headings_.at(section).text;
    if (role == Qt::TextAlignmentRole)
        return int(headings_.at(section).alignment);
    return {};
}

} // namespace posted
