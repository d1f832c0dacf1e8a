// pharmacy-db check: the patients' discharge clearances.

#include "hospitaladmin/ClearanceCheck.h"

#include "hospitaladmin/LineWriters.h"
#include "platform/db/Connection.h"

#include <QStringList>

namespace hospitaldb {
namespace {

using Kind = CheckFinding::Kind;

} // namespace

void checkClearances(db::Connection& connection, CheckReport& report) {
    // NoNotice is 1 when the admission has no discharge notice; Pending counts the department's
    // requests made on or before the clear date that are still 'P', or were not 'R' and were
    // issued after it.
    const db::Recordset rs = connection.open(QStringLiteral(
        "SELECT k.IDNum, k.RevenueID, CASE WHEN NOT EXISTS (SELECT 1 FROM "
        "Station.tbDischargeNotice n WHERE n.IDNum = k.IDNum) THEN 1 ELSE 0 END AS NoNotice, "
        "(SELECT count(*) FROM Station.tbnursecommunicationfile r WHERE r.IdNum = k.IDNum AND "
        "r.RevenueID = k.RevenueID AND r.RequestDate <= k.ClearDate AND (r.RecordStatus = 'P' OR "
        "(r.RecordStatus <> 'R' AND r.IssuedDate > k.ClearDate))) AS Pending "
        "FROM Billing.tbClearance k ORDER BY k.IDNum, k.RevenueID"));
    const LineWriters writers(connection);
    QStringList found;
    int cleared = 0;
    for (int r = 0; r < rs.recordCount(); ++r) {
        // Every clearance row is counted, so the sound finding reports how many were checked.
        ++cleared;
        const QString admission = rs.value(r, 0).toString();
        const QString department = rs.value(r, 1).toString();
        const bool noNotice = rs.value(r, 2).toInt() == 1;
        const qint64 pending = rs.value(r, 3).toLongLong();
        // A clearance with its notice and nothing pending is in order and adds nothing.
        if (!noNotice && pending == 0)
            continue;
        // With no notice and 2 pending the reason reads "without a discharge notice and while 2
        // requests to X were pending".
        QString why = noNotice ? QStringLiteral("without a discharge notice") : QString();
        if (pending > 0)
            why +=
                (why.isEmpty() ? QString() : QStringLiteral(" and ")) +
                QStringLiteral("while %1 requests to %2 were pending").arg(pending).arg(department);
        // Only the first five findings get the writer text from ofRow; later ones carry just
        // admission, department and reason.
        if (found.size() < 5)
            why += writers.ofRow(
                QStringLiteral("tbclearance"),
                {{QStringLiteral("idnum"), admission}, {QStringLiteral("revenueid"), department}});
        found << QStringLiteral("%1 cleared for %2 %3").arg(admission, department, why);
    }
    // No finding gives one Sound entry with the count; otherwise one Fault entry gives the count
    // and firstFewFound's listing.
    if (found.isEmpty()) {
        report.findings.append(
            {Kind::Sound, QStringLiteral("Every one of the %1 discharge clearances stands on the "
                                         "patient's discharge notice, with nothing pending.")
                              .arg(cleared)});
        return;
    }
    report.findings.append(
        {Kind::Fault, QStringLiteral("%1 discharge clearances were not made by the clearance's "
                                     "rules: %2")
                          .arg(found.size())
                          .arg(firstFewFound(found))});
}

} // namespace hospitaldb
