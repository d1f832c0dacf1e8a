// The cash report date and the cash-sale numbers.

#include "suite/CashDateComponent.h"
#include "suite/CashNumbersComponent.h"
#include "suite/HospitalNumbers.h"

#include "platform/db/Connection.h"
#include "platform/db/Dates.h"

namespace suite {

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

void CashNumbersComponent::UpdateNumberGroup(const QString& slip, const QString& reportDate) {
    const QDate day = db::parseDate(reportDate);
    const QString iso = day.isValid() ? db::isoDate(day) : reportDate.trimmed();
    // The hospital records the group on the slip the sale took, with the groups its numbers give
    // and this workstation's host, beginning the report date's groups when it is a later one.
    connection().open(
        QStringLiteral("SELECT Pharma_RecordCashGroup(?, ?) AS Recorded, Host_ID() AS HostID"),
        {slip.trimmed(), iso});
}

QString CashNumbersComponent::TakeSlip() {
    return numbers::take(connection(), numbers::kCashInvoice);
}

} // namespace suite
