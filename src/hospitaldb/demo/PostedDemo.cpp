#include "hospitaldb/demo/PostedDemo.h"

#include "platform/db/Connection.h"

#include <cmath>

namespace hospitaldb::posted {
namespace {

// One issued line a return or correction is made against.
struct Issued {
    qint64 id = 0;
    QString itemId;
    double quantity = 0;
    double amount = 0;
};

// The next number of a slip series ("CM004321"), the series moved past it.
QString takeNumber(db::Connection& c, const QString& series) {
    const db::Recordset rs =
        c.open(QStringLiteral("SELECT Prefix, NextNumber, Digits FROM Inventory.tbPharmaSeries "
                              "WHERE SeriesID = ?"),
               {series});
    const QString prefix = rs.text(QStringLiteral("Prefix"));
    const qint64 next = rs.field(QStringLiteral("NextNumber")).toLongLong();
    const int digits = rs.field(QStringLiteral("Digits")).toInt();
    c.execute(
        QStringLiteral("UPDATE Inventory.tbPharmaSeries SET NextNumber = ? WHERE SeriesID = ?"),
        {next + 1, series});
    return prefix + QString::number(next).rightJustified(digits, QLatin1Char('0'));
}

// The issued lines of a patient, first posted first.
QList<Issued> issuedLines(db::Connection& c, const QString& patientId) {
    QList<Issued> lines;
    const db::Recordset rs = c.open(
        QStringLiteral("SELECT StockCardID, ItemID, Quantity, Amount FROM Inventory.tbInvStockCard "
                       "WHERE IdNum = ? AND SummaryCode = 'PH' AND TransactionKind IS NULL "
                       "AND Quantity >= 2 ORDER BY StockCardID"),
        {patientId});
    for (const auto& row : rs.rows())
        lines.append({row.at(0).toLongLong(), row.at(1).toString(), row.at(2).toDouble(),
                      row.at(3).toDouble()});
    return lines;
}

// A return (kind 2, under a credit memo) or a correction (kind 3, under an adjustment slip) of
// one unit of an issued line, dated as the line and posted by the same dispenser.
void creditOne(db::Connection& c, const Issued& line, int kind) {
    const QString number =
        takeNumber(c, kind == 2 ? QStringLiteral("CreditMemo") : QStringLiteral("AdjustmentSlip"));
    const double unit = line.quantity > 0 ? line.amount / line.quantity : 0;
    c.execute(
        QStringLiteral(
            "INSERT INTO Inventory.tbInvStockCard (HospNum, IdNum, ItemID, TransDate, RefNum, "
            "Quantity, QtyIssued, Amount, UnitCost, UserID, DoctorID, LocationID, RevenueID, "
            "RoomID, Shift, SummaryCode, CreditFlag, PatientType, TransactionKind, CreditMemoNum, "
            "HostID) "
            "SELECT HospNum, IdNum, ItemID, TransDate, RefNum, 1, Quantity, ?, UnitCost, UserID, "
            "DoctorID, LocationID, RevenueID, RoomID, Shift, 'PC', ?, PatientType, ?, ?, HostID "
            "FROM Inventory.tbInvStockCard WHERE StockCardID = ?"),
        {std::round(unit * 100.0) / 100.0, kind == 2 ? QVariant(QStringLiteral("C")) : QVariant(),
         kind, number, line.id});
}

// The first patient of the kind with issued lines on two items: the README's admission when it
// has them.
QString featuredPatient(db::Connection& c, bool outPatient) {
    const db::Recordset rs = c.open(
        QStringLiteral("SELECT IdNum FROM Inventory.tbInvStockCard WHERE %1 AND IdNum <> 'CASH' "
                       "AND SummaryCode = 'PH' AND TransactionKind IS NULL AND Quantity >= 2 "
                       "GROUP BY IdNum HAVING count(DISTINCT ItemID) >= 2 "
                       "ORDER BY CASE WHEN IdNum = '2500004' THEN 0 ELSE 1 END, IdNum LIMIT 1")
            .arg(outPatient ? QStringLiteral("PatientType = 'O'")
                            : QStringLiteral("PatientType IS NULL")));
    return rs.recordCount() > 0 ? rs.text(QStringLiteral("IdNum")) : QString();
}

// The demo keeps the number of stock-card lines asked for: each line added here takes the place
// of the oldest plain manual line on a slip of several lines that nothing credits and that no
// request, unit dose or featured patient owns. A stock card too small for that loses the newest
// lines added here instead.
void makeRoom(db::Connection& c, int lines, const QStringList& featured) {
    int freed = 0;
    const auto dropNewest = [&c](int count) {
        for (int i = 0; i < count; ++i)
            c.execute(QStringLiteral("DELETE FROM Inventory.tbInvStockCard WHERE StockCardID = "
                                     "(SELECT max(StockCardID) FROM Inventory.tbInvStockCard)"));
    };
    for (int i = 0; i < lines; ++i) {
        const db::Recordset rs = c.open(
            QStringLiteral(
                "SELECT s.StockCardID FROM Inventory.tbInvStockCard s "
                "WHERE s.SummaryCode = 'PH' AND s.TransactionKind IS NULL "
                "AND coalesce(s.RequestNum, '') = '' AND s.TransMark IS NULL "
                "AND s.RequestSource IS NULL AND s.IdNum NOT IN (?, ?) "
                "AND (SELECT count(*) FROM Inventory.tbInvStockCard o WHERE o.RefNum = s.RefNum "
                "AND o.TransactionKind IS NULL) >= 2 "
                "AND NOT EXISTS (SELECT 1 FROM Inventory.tbInvStockCard r WHERE r.RefNum = "
                "s.RefNum "
                "AND r.IdNum = s.IdNum AND r.TransactionKind IS NOT NULL) "
                "ORDER BY s.StockCardID LIMIT 1"),
            {featured.value(0), featured.value(1)});
        if (rs.recordCount() == 0)
            break;
        c.execute(QStringLiteral("DELETE FROM Inventory.tbInvStockCard WHERE StockCardID = ?"),
                  {rs.field(0)});
        ++freed;
    }
    dropNewest(lines - freed);
}

} // namespace

void fillDemo(db::Connection& c, DemoContext& demo) {
    // An admission and a visit with every kind of line: a return of the first issued line and a
    // correction of the next one on another item.
    QStringList featured;
    int added = 0;
    for (bool outPatient : {false, true}) {
        const QString patient = featuredPatient(c, outPatient);
        if (patient.isEmpty())
            continue;
        featured << patient;
        const QList<Issued> lines = issuedLines(c, patient);
        creditOne(c, lines.first(), 2);
        ++added;
        for (const Issued& line : lines.mid(1))
            if (line.itemId != lines.first().itemId) {
                creditOne(c, line, 3);
                ++added;
                break;
            }
    }

    // A few corrections elsewhere, as the adjustment window would have posted them.
    const db::Recordset others = c.open(
        QStringLiteral("SELECT StockCardID, ItemID, Quantity, Amount FROM Inventory.tbInvStockCard "
                       "WHERE SummaryCode = 'PH' AND TransactionKind IS NULL AND Quantity >= 2 "
                       "AND IdNum <> 'CASH' ORDER BY StockCardID LIMIT 400"));
    const auto rows = others.rows();
    for (int i = 0; i < rows.size(); i += demo.between(30, 60)) {
        const auto& row = rows.at(i);
        creditOne(c,
                  {row.at(0).toLongLong(), row.at(1).toString(), row.at(2).toDouble(),
                   row.at(3).toDouble()},
                  3);
        ++added;
    }
    makeRoom(c, added, featured);
}

} // namespace hospitaldb::posted
