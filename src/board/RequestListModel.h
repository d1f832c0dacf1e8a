#pragma once

#include "platform/db/Recordset.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>

namespace board {

// The board's list: a view over the recordset it is bound to, so that thousands of requests bind
// at once and cells are only formatted when shown. Emptied, it shows the board's own heading and
// one blank line. Cells changed by the board (the prescription mark) are kept beside the rows.
class RequestListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The empty list: one blank line under the given headings.
    void clear(const QStringList& headings);
    // Shows the recordset's rows under its field names.
    void bind(const db::Recordset& rows);

    bool isBound() const { return bound_; }
    // Lines of the list (the blank line of an empty list counts).
    int lines() const;

    // The text of a cell, as the list shows it; empty outside the list.
    QString text(int line, int column) const;
    void setText(int line, int column, const QString& text);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    static QString display(const QVariant& value);

    db::Recordset rows_;
    QStringList headings_;
    bool bound_ = false;
    QHash<quint64, QString> edited_;
};

} // namespace board
