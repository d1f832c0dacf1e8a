#include "hospitaladmin/demo/PostedDemo.h"

#include "platform/db/Connection.h"

#include <QHash>
#include <QSet>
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
                       "WHERE IdNum = ? AND coalesce(SummaryCode, '') = 'PH' "
                       "AND TransactionKind IS NULL "
                       "AND Quantity >= 2 ORDER BY StockCardID"),
        {patientId});
    for (const auto& row : rs.rows())
        lines.append({row.at(0).toLongLong(), row.at(1).toString(), row.at(2).toDouble(),
                      row.at(3).toDouble()});
    return lines;
}

// A return (kind 2, under a credit memo) or a correction (kind 3, under an adjustment slip) of
// one unit of an issued line, dated as the line and posted by the same dispenser. As the return
// windows post them: a return carries the line code 'PC' and the credit flag, a correction the
// charge's 'PH' and no flag.
void creditOne(db::Connection& c, const Issued& line, int kind) {
    const QString number =
        takeNumber(c, kind == 2 ? QStringLiteral("CreditMemo") : QStringLiteral("AdjustmentSlip"));
    const double unit = line.quantity > 0 ? line.amount / line.quantity : 0;
    const QString code = kind == 2 ? QStringLiteral("PC") : QStringLiteral("PH");
    c.execute(
        QStringLiteral(
            "INSERT INTO Inventory.tbInvStockCard (HospNum, IdNum, ItemID, TransDate, RefNum, "
            "Quantity, QtyIssued, Amount, UnitCost, UserID, DoctorID, LocationID, RevenueID, "
            "RoomID, Shift, SummaryCode, LineCode, CreditFlag, PatientType, TransactionKind, "
            "CreditMemoNum, HostID) "
            "SELECT HospNum, IdNum, ItemID, TransDate, RefNum, 1, Quantity, ?, UnitCost, UserID, "
            "DoctorID, LocationID, RevenueID, RoomID, Shift, ?, ?, ?, PatientType, ?, ?, HostID "
            "FROM Inventory.tbInvStockCard WHERE StockCardID = ?"),
        {std::round(unit * 100.0) / 100.0, code, code,
         kind == 2 ? QVariant(QStringLiteral("C")) : QVariant(), kind, number, line.id});
}

// The oldest lines of the stock card are read by their key alone: a big stock card is never
// scanned through another index.
constexpr qint64 kOldestLines = 5000;

qint64 firstLine(db::Connection& c) {
    return c.open(QStringLiteral("SELECT min(StockCardID) FROM Inventory.tbInvStockCard"))
        .field(0)
        .toLongLong();
}

// The first admission (the README's when it can) or visit with issued lines on two items.
QString featuredPatient(db::Connection& c, bool outPatient) {
    const db::Recordset candidates = c.open(
        outPatient ? QStringLiteral("SELECT IDNum FROM Patient_Data.tbOutPatient ORDER BY IDNum")
                   : QStringLiteral("SELECT IDNum FROM Patient_Data.tbPatient WHERE DischargeDate "
                                    "IS NULL ORDER BY CASE WHEN IDNum = '2500004' THEN 0 ELSE 1 "
                                    "END, IDNum"));
    for (const auto& row : candidates.rows()) {
        const QString id = row.at(0).toString();
        const QList<Issued> lines = issuedLines(c, id);
        for (const Issued& line : lines)
            if (line.itemId != lines.first().itemId)
                return id;
    }
    return {};
}

// The demo keeps the number of stock-card lines asked for: each line added here takes the place
// of one of the oldest plain manual lines on a slip of several lines that nothing credits and that
// no request, unit dose or featured patient owns. A stock card too small for that loses the
// newest lines added here instead.
void makeRoom(db::Connection& c, int lines, const QStringList& featured) {
    QSet<QString> credited;
    const db::Recordset credits =
        c.open(QStringLiteral("SELECT DISTINCT RefNum, IdNum FROM Inventory.tbInvStockCard WHERE "
                              "CreditMemoNum IS NOT NULL"));
    for (const auto& row : credits.rows())
        credited.insert(row.at(0).toString() + QLatin1Char('|') + row.at(1).toString());
    const db::Recordset oldest =
        c.open(QStringLiteral("SELECT StockCardID, RefNum, IdNum, SummaryCode, TransactionKind, "
                              "RequestNum, TransMark, RequestSource FROM Inventory.tbInvStockCard "
                              "WHERE StockCardID <= ? ORDER BY StockCardID"),
               {firstLine(c) + kOldestLines});
    const auto rows = oldest.rows();
    const auto plainIssue = [](const QVector<QVariant>& row) {
        return row.at(3).toString() == QLatin1String("PH") && row.at(4).isNull();
    };
    QHash<QString, int> slipLines;
    for (const auto& row : rows)
        if (plainIssue(row))
            ++slipLines[row.at(1).toString()];
    int freed = 0;
    for (const auto& row : rows) {
        if (freed == lines)
            break;
        const QString slip = row.at(1).toString();
        const QString patient = row.at(2).toString();
        if (!plainIssue(row) || !row.at(5).toString().isEmpty() || !row.at(6).isNull() ||
            !row.at(7).isNull() || featured.contains(patient) || slipLines.value(slip) < 2 ||
            credited.contains(slip + QLatin1Char('|') + patient))
            continue;
        c.execute(QStringLiteral("DELETE FROM Inventory.tbInvStockCard WHERE StockCardID = ?"),
                  {row.at(0)});
        --slipLines[slip];
        ++freed;
    }
    for (; freed < lines; ++freed)
        c.execute(QStringLiteral("DELETE FROM Inventory.tbInvStockCard WHERE StockCardID = "
                                 "(SELECT max(StockCardID) FROM Inventory.tbInvStockCard)"));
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
                       "WHERE StockCardID <= ? AND coalesce(SummaryCode, '') = 'PH' "
                       "AND TransactionKind IS NULL AND Quantity >= 2 AND IdNum <> 'CASH' "
                       "ORDER BY StockCardID LIMIT 400"),
        {firstLine(c) + kOldestLines});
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
