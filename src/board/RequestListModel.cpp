/*
 * A Qt table model that shows a bound recordset's rows or, once cleared, one blank line under the
 * given headings. A cell's text comes first from the hash of cells the board has changed, keyed by
 * line and column, and otherwise from the recordset, formatted by display when the view asks for
 * it. bind and clear both reset the model and drop every changed cell, so a change lasts only
 * until the next bind or clear.
 */
#include "board/RequestListModel.h"

namespace board {
namespace {

quint64 cellKey(int line, int column) {
    return (quint64(quint32(line)) << 32) | quint32(column);
}

} // namespace

void RequestListModel::clear(const QStringList& headings) {
    beginResetModel();
    rows_ = db::Recordset();
    headings_ = headings;
    bound_ = false;
    edited_.clear();
    endResetModel();
}

void RequestListModel::bind(const db::Recordset& rows) {
    beginResetModel();
    rows_ = rows;
    headings_ = rows.fieldNames();
    bound_ = true;
    edited_.clear();
    endResetModel();
}

int RequestListModel::lines() const {
    // An unbound list still counts one line, the blank one, so a row stays there to be selected
    // and written.
    return bound_ ? rows_.recordCount() : 1;
}

int RequestListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : lines();
}

int RequestListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(headings_.size());
}

QString RequestListModel::display(const QVariant& value) {
    if (value.isNull())
        return {};
    // Money shows as money, its centavos always.
    if (value.typeId() == qMetaTypeId<platform::Money>())
        return value.value<platform::Money>().format(QStringLiteral("###,###,##0.00"));
    if (value.typeId() == QMetaType::Double) {
        const double d = value.toDouble();
        // Whole doubles show without decimals and others with two: 5.0 shows "5" and 2.5 shows
        // "2.50".
        return d == qint64(d) ? QString::number(qint64(d)) : QString::number(d, 'f', 2);
    }
    return value.toString();
}

QString RequestListModel::text(int line, int column) const {
    if (line < 0 || line >= lines() || column < 0 || column >= columnCount())
        return {};
    // A text set by the board wins over the recordset's value for that cell.
    const auto it = edited_.constFind(cellKey(line, column));
    if (it != edited_.constEnd())
        return *it;
    // In an unbound list, every cell the board has not written is empty.
    return bound_ ? display(rows_.value(line, column)) : QString();
}

void RequestListModel::setText(int line, int column, const QString& text) {
    if (line < 0 || line >= lines() || column < 0 || column >= columnCount())
        return;
    // Cells outside the list are ignored above. The text is stored beside the rows, and only the
    // one cell is repainted.
    edited_.insert(cellKey(line, column), text);
    const QModelIndex at = index(line, column);
    emit dataChanged(at, at, {Qt::DisplayRole});
}

QVariant RequestListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return text(index.row(), index.column());
    return {};
}

QVariant RequestListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return section >= 0 && section < headings_.size() ? headings_.at(section) : QString();
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole)
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace board
