#pragma once

// The programs of the earlier versions as a server sees them: the statements they sent, in their
// order, where a test needs them (taken from each version's source: its Posting, ChargeSlipSeries,
// appendStockCardRow, the cash sale's numbers and writer, its check of the hospital's version),
// and their own words where they decided for themselves.
//
// Version 2 (commit 6391616) numbered its postings itself, reading and moving the counters, and
// took the hospital's write lock itself, on the same key as this version's Pharma_WriteLockFor.
// Version 3 (commits ccce6e7 and 593c8a8, which made the hospital of version 3 apart) took the
// lock through the owner's Pharma_WriteLock() and its numbers from Pharma_TakeNumber. What else
// their saves did (reading the patient's gates, writing the slip's print lines after its lines) is
// left out: it meets no right grant took and no rule of the hospital's numbering.

#include "platform/AppError.h"
#include "platform/db/Connection.h"

#include <QString>
#include <QVariantList>
#include <functional>

namespace earlier {

// The hospital's schema version the earlier program was made for.
inline constexpr int kVersion = 2;

// What the earlier program of `version` says as it logs on (its check of the hospital's version):
// nothing when it opens the hospital.
inline QString logOnRefusal(db::Connection& c, int version = kVersion) {
    const db::Recordset rs = c.open(QStringLiteral(
        "SELECT min(Version) AS Lowest, max(Version) AS Highest FROM ("
        "SELECT coalesce(max(Version), 0) AS Version FROM Inventory.tbSchemaVersion "
        "UNION ALL SELECT coalesce(max(Version), 0) FROM Patient_Data.tbSchemaVersion "
        "UNION ALL SELECT coalesce(max(Version), 0) FROM Station.tbSchemaVersion "
        "UNION ALL SELECT coalesce(max(Version), 0) FROM PASSWORD.tbSchemaVersion "
        "UNION ALL SELECT coalesce(max(Version), 0) FROM Billing.tbSchemaVersion "
        "UNION ALL SELECT coalesce(max(Version), 0) FROM Build_File.tbSchemaVersion "
        "UNION ALL SELECT coalesce(max(Version), 0) FROM Radiology.tbSchemaVersion) v"));
    if (rs.value(0, 1).toInt() > version)
        return QStringLiteral("The hospital database was made by a later version of the program. "
                              "Please install that version on this workstation.");
    if (rs.value(0, 0).toInt() < version)
        return QStringLiteral("The hospital database on the server was made by an earlier version "
                              "of the program. Please ask its administrator to run "
                              "\"pharmacy-db upgrade\" on it.");
    return {};
}

// A save: what its window showed (the server's refusal) when it failed, else the number it was
// saved under.
struct Saved {
    QString refusal;
    QString number;
    bool saved() const { return refusal.isEmpty(); }
};

// The write lock as the program of version 2 took it.
inline void lockItself(db::Connection& c) {
    c.open(QStringLiteral("SELECT pg_advisory_xact_lock(?)"), {db::kServerWriteLockKey});
}

// One posting of an earlier program: its transaction begun and the write lock taken as it took
// them (`lock`), `statements` run (they give the number), committed; on the first refusal rolled
// back.
inline Saved posting(db::Connection& c, const std::function<QString()>& statements,
                     const std::function<void(db::Connection&)>& lock = lockItself) {
    Saved saved;
    c.executeScript(QStringLiteral("BEGIN ISOLATION LEVEL READ COMMITTED"));
    try {
        lock(c);
        saved.number = statements();
        c.executeScript(QStringLiteral("COMMIT"));
    } catch (const platform::AppError& e) {
        saved.refusal = e.description();
        c.executeScript(QStringLiteral("ROLLBACK"));
    }
    return saved;
}

// The in-patient window's charge of `quantity` of `item` from the pharmacy to `admission`, one
// line under the next charge slip, by the workstation `host`: the number read from the series
// (or the one the window showed, where it posts under that: the employee's charge), passed while
// a line holds it, the series stepped on each time; the line written whole, the stock on hand
// moved, the series stepped on past it.
struct Charge {
    QString admission;
    QString hospitalNumber;
    QString item;
    double quantity = 1;
    double amount = 0;
    QString employee;
    QString host;
    QString shown = {};
};

// The charge's line under `slip`, written whole, and the stock on hand moved.
inline void writeChargeLine(db::Connection& c, const Charge& charge, const QString& slip) {
    const QString at = QStringLiteral("2026-12-14 10:00:00");
    const QString location = QStringLiteral("20");
    const QVariant none;
    c.execute(
        QStringLiteral(
            "INSERT INTO Inventory.tbInvStockCard (HospNum, IdNum, ItemID, TransDate, RefNum, "
            "Quantity, QtyIssued, Amount, UnitCost, UserID, DosageID, DoctorID, LocationID, "
            "RevenueID, RoomID, Shift, SummaryCode, LineCode, TransMark, CreditFlag, Remarks, "
            "RequestNum, PatientType, RequestSource, TransactionKind, CreditMemoNum, "
            "RequestItemID, Discount, HostID, VerifyID, AccountNum, Lotnumber, RxNumber, "
            "s2number) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
            "(SELECT UnitCost FROM Inventory.tbinvent WHERE ItemID = ? AND LocationID = ?), "
            "?, ?, ?, ?, 'PH', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {charge.hospitalNumber,
         charge.admission,
         charge.item,
         at,
         slip,
         charge.quantity,
         0.0,
         charge.amount,
         charge.item,
         location,
         charge.employee,
         none,
         none,
         location,
         none,
         1,
         QStringLiteral("PH"),
         QStringLiteral("PH"),
         none,
         none,
         none,
         none,
         QStringLiteral("I"),
         0,
         1,
         none,
         none,
         none,
         charge.host,
         none,
         none,
         none,
         slip,
         none});
    c.execute(QStringLiteral("UPDATE Inventory.tbinvent SET StockOnHand = StockOnHand + ? "
                             "WHERE ItemID = ? AND LocationID = ?"),
              {-charge.quantity, charge.item, location});
}

inline Saved postCharge(db::Connection& c, const Charge& charge) {
    return posting(c, [&] {
        const QString series = QStringLiteral("DispensingChargeSlip");
        const auto current = [&] {
            const db::Recordset rs =
                c.open(QStringLiteral("SELECT Prefix, NextNumber, Digits FROM "
                                      "Inventory.tbPharmaSeries WHERE SeriesID = ?"),
                       {series});
            return rs.text(QStringLiteral("Prefix")) +
                   QString::number(rs.field(QStringLiteral("NextNumber")).toLongLong())
                       .rightJustified(rs.field(QStringLiteral("Digits")).toInt(),
                                       QLatin1Char('0'));
        };
        const QString advance = QStringLiteral(
            "INSERT INTO Inventory.tbPharmaSeries (SeriesID, Prefix, NextNumber, Digits) VALUES "
            "(?, ?, 2, ?) ON CONFLICT (SeriesID) DO UPDATE SET NextNumber = "
            "tbPharmaSeries.NextNumber + 1");
        QString slip = charge.shown.isEmpty() ? current() : charge.shown;
        while (c.open(QStringLiteral("Select IdNum from INVENTORY..tbInvStockCard Where RefNum = ? "
                                     "LIMIT 1"),
                      {slip})
                   .recordCount() > 0) {
            c.execute(advance, {series, QString(), 8});
            slip = current();
        }
        writeChargeLine(c, charge, slip);
        c.execute(advance, {series, QString(), 8});
        return slip;
    });
}

// The cash sale's one line of `quantity` of `item` for `amount`, on the cash slip the cash
// numbers give (passed while the cash stock card holds it), under its report date: the sale's
// number group recorded by the hospital's Pharma_RecordCashGroup on that slip, the line written
// to the stock card and the cash stock card under the host the server names, the stock on hand
// moved.
struct CashSale {
    QString item;
    double quantity = 1;
    double amount = 0;
    QString employee;
    QString reportDate; // yyyy-mm-dd
};

inline Saved sellForCash(db::Connection& c, const CashSale& sale) {
    return posting(c, [&] {
        const auto numbers = [&] {
            return c.open(QStringLiteral("SELECT CashNumber, DrugNumber, NonDrugNumber FROM "
                                         "Inventory.tbPharmaCashNumbers WHERE NumbersID = 1"));
        };
        const auto ensure = [&] {
            c.execute(QStringLiteral("INSERT INTO Inventory.tbPharmaCashNumbers (NumbersID, "
                                     "CashNumber, DrugNumber, NonDrugNumber) VALUES (1, 1, 1, 1) "
                                     "ON CONFLICT DO NOTHING"));
        };
        const auto slipOf = [](const db::Recordset& n) {
            return QStringLiteral("PH") +
                   QString::number(n.field(QStringLiteral("CashNumber")).toLongLong())
                       .rightJustified(8, QLatin1Char('0'));
        };
        QString slip = slipOf(numbers());
        while (c.open(QStringLiteral("Select CISlip from Inventory.dbo.tbPharmaCashStockCard "
                                     "Where CISlip = ? LIMIT 1"),
                      {slip})
                   .recordCount() > 0) {
            ensure();
            c.execute(QStringLiteral("UPDATE Inventory.tbPharmaCashNumbers SET CashNumber = "
                                     "CashNumber + 1 WHERE NumbersID = 1"));
            slip = slipOf(numbers());
        }
        ensure();
        c.execute(QStringLiteral("UPDATE Inventory.tbPharmaCashNumbers SET DrugNumber = "
                                 "DrugNumber + 1, NonDrugNumber = NonDrugNumber + 1, GroupDate = ? "
                                 "WHERE NumbersID = 1 AND GroupDate IS NOT NULL AND GroupDate < ?"),
                  {sale.reportDate, sale.reportDate});
        c.execute(QStringLiteral("UPDATE Inventory.tbPharmaCashNumbers SET GroupDate = ? WHERE "
                                 "NumbersID = 1 AND GroupDate IS NULL"),
                  {sale.reportDate});
        c.open(QStringLiteral("SELECT Pharma_RecordCashGroup(?, ?) AS Recorded, Host_ID() AS "
                              "HostID"),
               {slip, sale.reportDate});
        const QString group =
            QStringLiteral("PH") +
            QString::number(numbers().field(QStringLiteral("DrugNumber")).toLongLong());
        const QString host =
            c.open(QStringLiteral("SELECT Host_ID() AS HostID")).text(QStringLiteral("HostID"));
        const QString at = QStringLiteral("2026-12-14 10:05:00");
        const QString location = QStringLiteral("20");
        const QString cash = QStringLiteral("CASH");
        const QVariant none;
        c.execute(
            QStringLiteral(
                "INSERT INTO Inventory.tbInvStockCard (HospNum, IdNum, ItemID, TransDate, RefNum, "
                "Quantity, QtyIssued, Amount, Discount, UnitCost, UserID, DosageID, DoctorID, "
                "LocationID, RevenueID, RoomID, Shift, SummaryCode, LineCode, RequestNum, "
                "PatientType, RequestSource, CashIDnum, ReportDate, HostID) VALUES (?, ?, ?, ?, ?, "
                "?, ?, ?, ?, (SELECT UnitCost FROM Inventory.tbinvent WHERE ItemID = ? AND "
                "LocationID = ?), ?, ?, ?, ?, 'PH', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {cash,      cash,
             sale.item, at,
             slip,      sale.quantity,
             0.0,       sale.amount,
             0.0,       sale.item,
             location,  sale.employee,
             none,      none,
             location,  QStringLiteral("OP"),
             1,         QStringLiteral("PH"),
             group,     none,
             none,      0,
             cash,      sale.reportDate,
             host});
        c.execute(QStringLiteral("UPDATE Inventory.tbinvent SET StockOnHand = StockOnHand + ? "
                                 "WHERE ItemID = ? AND LocationID = ?"),
                  {-sale.quantity, sale.item, location});
        const QString paidLine =
            QStringLiteral("FROM Billing.tbCashCommunication WHERE RequestNum = ? AND ORNumber IS "
                           "NOT NULL AND RecordStatus IS NULL");
        c.execute(
            QStringLiteral("INSERT INTO Inventory.tbPharmaCashStockCard (CISlip, ORNumber, "
                           "AssessRefNum, HospNum, IdNum, CashIDnum, ItemID, TransDate, Quantity, "
                           "UnitPrice, Discount, Amount, UserID, DosageID, DoctorID, LocationID, "
                           "Shift, LineCode, PatientType, ReportDate, HostID) VALUES (?, (SELECT "
                           "max(ORNumber) %1), (SELECT max(Refnum) %1), ?, ?, ?, ?, ?, ?, ?, ?, "
                           "?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(paidLine),
            {slip,
             QString(),
             QString(),
             cash,
             cash,
             cash,
             sale.item,
             at,
             sale.quantity,
             sale.amount / sale.quantity,
             0.0,
             sale.amount,
             sale.employee,
             none,
             none,
             location,
             1,
             group,
             none,
             sale.reportDate,
             host});
        return slip;
    });
}

// The programs of version 3.
namespace version3 {

inline constexpr int kVersion = 3;

inline QString logOnRefusal(db::Connection& c) {
    return earlier::logOnRefusal(c, kVersion);
}

// The in-patient window's charge: the write lock through Pharma_WriteLock(), the number from
// Pharma_TakeNumber (the one the window showed, where it posts under that), the line written
// whole and the stock on hand moved.
inline Saved postCharge(db::Connection& c, const Charge& charge) {
    return posting(
        c,
        [&] {
            const QString slip =
                c.open(QStringLiteral("SELECT Pharma_TakeNumber(?, ?) AS Number"),
                       {QStringLiteral("DispensingChargeSlip"), charge.shown.trimmed()})
                    .value(0, 0)
                    .toString();
            writeChargeLine(c, charge, slip);
            return slip;
        },
        [](db::Connection& locking) {
            locking.open(QStringLiteral("SELECT public.pharma_writelock()"));
        });
}

} // namespace version3

} // namespace earlier
