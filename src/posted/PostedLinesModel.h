#pragma once

#include "platform/Money.h"
#include "platform/db/Recordset.h"
#include "platform/widgets/FlexGrid.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QVector>

namespace posted {

// The lines of a posted-medicines list, over the recordset they were read into. The amount, the
// gross and the discount given at dispensing of each line are kept as the amounts the list shows,
// for the totals and the senior-citizen discount; a cell's text is made when the cell is shown.
// Emptied, the list shows its layout's headings over one blank line.
class PostedLinesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // What a line's transaction counts as in the totals; any kind but these two is a return.
    enum class LineKind { Issued, Returned, Adjusted };
    using Heading = platform::GridHeading;

    explicit PostedLinesModel(QObject* parent = nullptr);

    // The empty list: one blank line under the layout's headings, `columns` columns.
    void clear(const QList<Heading>& layout, int columns);
    // Shows the recordset's lines under its field names, each column aligned as the layout's
    // column of its place. The amount and the gross columns show their numbers as amounts; the
    // transaction column gives each line's kind and the discount column the discount the line
    // was given at dispensing (none: 0).
    void bind(const db::Recordset& lines, int amountColumn, int grossColumn, int kindColumn,
              int discountColumn);

    bool isBound() const { return bound_; }
    // The lines of the list (the blank line of an empty list counts).
    int lines() const;
    // A bound line's figures; the empty list's blank line has none.
    LineKind kind(int line) const { return figures_.at(line).kind; }
    platform::Money amount(int line) const { return figures_.at(line).amount; }
    platform::Money gross(int line) const { return figures_.at(line).gross; }
    platform::Money given(int line) const { return figures_.at(line).given; }
    // Sets every bound line's amount (one for each line, in order).
    void setAmounts(const QVector<platform::Money>& amounts);

    // A cell's text as the list shows it; empty outside the list.
    QString text(int line, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct Figures {
        LineKind kind;
        platform::Money amount;
        platform::Money gross;
        platform::Money given;
    };

    db::Recordset rows_;
    QList<Heading> headings_;
    QVector<Figures> figures_;
    bool bound_ = false;
    int amountColumn_ = -1;
    int grossColumn_ = -1;
    // Texts stored into cells, which stand in for what the line reads.
    QHash<quint64, QString> stored_;
};

} // namespace posted
