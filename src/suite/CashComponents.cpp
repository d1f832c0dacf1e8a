// The cash report date and the cash-sale numbers.

#include "suite/CashDateComponent.h"
#include "suite/CashNumbersComponent.h"

#include "platform/db/Connection.h"
#include "platform/db/Dates.h"

namespace suite {
namespace {

void ensureNumbers(db::Connection& c) {
    c.execute(QStringLiteral("INSERT INTO Inventory.tbPharmaCashNumbers (NumbersID, CashNumber, "
                             "DrugNumber, NonDrugNumber) VALUES (1, 1, 1, 1) "
                             "ON CONFLICT DO NOTHING"));
}

} // namespace

void CashDateComponent::GetReportStatus() {
    db::Connection& c = connection();
    const db::Recordset open =
        c.open(QStringLiteral("SELECT max(ReportDate) AS ReportDate FROM "
                              "Inventory.tbPharmaCashReportDate WHERE Status = 'O'"));
    QDate date =
        open.recordCount() > 0 ? db::parseDate(open.field(QStringLiteral("ReportDate"))) : QDate();
    if (!date.isValid())
        date = db::parseDate(c.open(QStringLiteral("SELECT Getdate() AS ServerDate"))
                                 .field(QStringLiteral("ServerDate")));
    ReportDate = date;
}

void CashNumbersComponent::GetNumbers() {
    db::Connection& c = connection();
    db::Recordset rs = c.open(QStringLiteral("SELECT CashNumber, DrugNumber, NonDrugNumber FROM "
                                             "Inventory.tbPharmaCashNumbers WHERE NumbersID = 1"));
    if (rs.recordCount() == 0) {
        CashNumber = DrugNumber = NonDrugNumber = 1;
        return;
    }
    CashNumber = rs.field(QStringLiteral("CashNumber")).toDouble();
    DrugNumber = rs.field(QStringLiteral("DrugNumber")).toDouble();
    NonDrugNumber = rs.field(QStringLiteral("NonDrugNumber")).toDouble();
}

void CashNumbersComponent::UpdateNumberGroup(const QString& slip, const QString& /*drugGroup*/,
                                             const QString& /*nonDrugGroup*/, QString& reportDate) {
    db::Connection& c = connection();
    ensureNumbers(c);
    const QDate day = db::parseDate(reportDate);
    const QString iso = day.isValid() ? db::isoDate(day) : reportDate.trimmed();
    // A later report date than the groups': that date's groups begin.
    c.execute(QStringLiteral("UPDATE Inventory.tbPharmaCashNumbers SET DrugNumber = "
                             "DrugNumber + 1, NonDrugNumber = NonDrugNumber + 1, GroupDate = ? "
                             "WHERE NumbersID = 1 AND GroupDate IS NOT NULL AND GroupDate < ?"),
              {iso, iso});
    c.execute(QStringLiteral("UPDATE Inventory.tbPharmaCashNumbers SET GroupDate = ? WHERE "
                             "NumbersID = 1 AND GroupDate IS NULL"),
              {iso});
    // The groups are the ones the cash numbers give (those the window passes were read from
    // them): the hospital records them on the slip the numbers give now, with this workstation's
    // host (Pharma_RecordCashGroup), so that no workstation records a group ahead of a sale.
    c.open(QStringLiteral("SELECT Pharma_RecordCashGroup(?, ?) AS Recorded, Host_ID() AS HostID"),
           {slip.trimmed(), iso});
}

void CashNumbersComponent::UpdateCashNumbers(int kind) {
    if (kind != 1 && kind != 2 && kind != 4)
        return;
    db::Connection& c = connection();
    ensureNumbers(c);
    c.execute(QStringLiteral("UPDATE Inventory.tbPharmaCashNumbers SET CashNumber = CashNumber + 1 "
                             "WHERE NumbersID = 1"));
}

} // namespace suite
