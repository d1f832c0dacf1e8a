#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <utility>

namespace db {
class Connection;
}

namespace hospitaldb {

// On a server, who wrote a row: the record of the workstations' writes (Inventory.tbLineWriters),
// read where the check may read it (the owner; a workstation may not). Empty where nothing is
// recorded: a data folder, a row the owner wrote, a row from before the record. Whether it is
// readable is asked once, when it is made.
class LineWriters {
public:
    explicit LineWriters(db::Connection& connection);
    bool readable() const { return readable_; }
    // " (written by ws1)", for the key of a line of `table` (its name, any case: the stock card
    // unless given); empty when no log-in is recorded.
    QString ofLine(qint64 line, const QString& table = QStringLiteral("tbinvstockcard")) const;
    // The same for every line of the stock card that `where` picks (one bound value).
    QString ofLines(const QString& where, const QVariant& value) const;
    // The same for the row of `table` (its name in lower case) that was added under `key`: the
    // values of its key's columns, each named in lower case.
    QString ofRow(const QString& table, const QList<std::pair<QString, QVariant>>& key) const;

    // " (set last by ws1 at ... UTC)": the latest change a workstation recorded on the counter
    // `table` (its row of the key `seriesID` where given); empty when none is recorded.
    QString lastSetOf(const QString& table, const QString& seriesID = {}) const;

private:
    db::Connection& connection_;
    bool readable_ = false;
};

} // namespace hospitaldb
