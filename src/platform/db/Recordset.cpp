/*
 * Holds a fully read result: field names and rows sit in one shared, read-only block, while the
 * cursor position belongs to each object, so copies share rows but move on their own. Navigation
 * only changes pos_, and every read goes through value(), which throws AppError 3021 for no row
 * and 3265 for a bad column.
 */
#include "platform/db/Recordset.h"

#include "platform/AppError.h"

namespace db {

Recordset::Recordset() : data_(std::make_shared<Data>()) {}

Recordset::Recordset(QStringList fieldNames, QVector<QVector<QVariant>> rows)
    : data_(std::make_shared<Data>(Data{std::move(fieldNames), std::move(rows)})) {}

int Recordset::recordCount() const {
    return int(data_->rows.size());
}
bool Recordset::eof() const {
    // Past the end once pos_ reaches recordCount(); an empty recordset is always at EOF, even at
    // position 0.
    return pos_ >= recordCount();
}
bool Recordset::bof() const {
    // An empty recordset also counts as BOF, so after moveLast() on no rows both eof() and bof()
    // hold.
    return pos_ < 0 || recordCount() == 0;
}
void Recordset::moveFirst() {
    pos_ = 0;
}
void Recordset::moveNext() {
    // Stops at recordCount(), one past the last row, so repeated calls stay at EOF.
    if (pos_ < recordCount())
        ++pos_;
}
void Recordset::movePrevious() {
    // Stops at -1, one before the first row.
    if (pos_ >= 0)
        --pos_;
}
void Recordset::moveLast() {
    pos_ = recordCount() > 0 ? recordCount() - 1 : 0;
}
void Recordset::setPosition(int row) {
    // No range check here: an out-of-range row only fails when a field is read, with error 3021.
    pos_ = row;
}

int Recordset::fieldCount() const {
    return int(data_->names.size());
}
const QStringList& Recordset::fieldNames() const {
    return data_->names;
}

int Recordset::fieldIndex(const QString& name) const {
    const auto& names = data_->names;
    // With two fields of the same name in any case, the first one wins.
    for (int i = 0; i < names.size(); ++i)
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant Recordset::field(const QString& name) const {
    const int i = fieldIndex(name);
    // An unknown name throws 3265 even when there is no current row, since the row is checked only
    // afterwards.
    if (i < 0)
        throw platform::AppError(3265,
                                 QStringLiteral("Item cannot be found in the collection "
                                                "corresponding to the requested name or "
                                                "ordinal. (%1)")
                                     .arg(name),
                                 QStringLiteral("Recordset"));
    return field(i);
}

QVariant Recordset::field(int index) const {
    return value(pos_, index);
}

QString Recordset::text(const QString& name) const {
    const QVariant v = field(name);
    return v.isNull() ? QString() : v.toString();
}

platform::Money Recordset::money(const QString& name) const {
    return platform::Money::fromValue(field(name));
}

QVariant Recordset::value(int row, int column) const {
    if (row < 0 || row >= recordCount())
        throw platform::AppError(3021,
                                 QStringLiteral("Either BOF or EOF is True, or the current "
                                                "record has been deleted."),
                                 QStringLiteral("Recordset"));
    if (column < 0 || column >= fieldCount())
        throw platform::AppError(3265, QStringLiteral("Field %1 does not exist.").arg(column),
                                 QStringLiteral("Recordset"));
    return data_->rows.at(row).at(column);
}

const QVector<QVector<QVariant>>& Recordset::rows() const {
    return data_->rows;
}

} // namespace db
