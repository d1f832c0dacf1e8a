#pragma once

#include "platform/Money.h"

#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

namespace db {

// A client-side recordset: every row is read when it is opened. Field names match without
// regard to case; a NULL column is a null QVariant.
class Recordset {
public:
    Recordset();
    Recordset(QStringList fieldNames, QVector<QVector<QVariant>> rows);

    int recordCount() const;
    bool eof() const;
    bool bof() const;
    void moveFirst();
    void moveNext();
    void movePrevious();
    void moveLast();
    // Zero-based position of the current row (recordCount() when past the end).
    int position() const { return pos_; }
    void setPosition(int row);

    int fieldCount() const;
    const QStringList& fieldNames() const;
    // Position of a field, or -1 when the recordset has no such field.
    int fieldIndex(const QString& name) const;
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }

    // Value of a field of the current row; throws AppError for an unknown field or no row.
    QVariant field(const QString& name) const;
    QVariant field(int index) const;
    // Value of a field of the current row as text ("" for null).
    QString text(const QString& name) const;
    // Value of a field of the current row as an amount (null is 0), exact to the centavo.
    platform::Money money(const QString& name) const;

    // Direct access for grids.
    QVariant value(int row, int column) const;
    const QVector<QVector<QVariant>>& rows() const;

private:
    struct Data {
        QStringList names;
        QVector<QVector<QVariant>> rows;
    };
    std::shared_ptr<const Data> data_;
    int pos_ = 0;
};

} // namespace db
