#include "suite/PatientIssues.h"

#include "platform/db/Connection.h"
#include "platform/db/Dates.h"
#include "suite/DrugComponent.h"

namespace suite {

QVector<PatientIssue> openIssues(db::Connection& connection, const QString& patientId,
                                 const QString& chargeSlip, const QString& itemCode) {
    const QString patient = patientId.trimmed();
    if (patient.isEmpty())
        return {};
    // The same narrowing for the charges and for what was credited against them.
    QString narrow;
    QVariantList narrowing;
    if (!chargeSlip.trimmed().isEmpty()) {
        narrow += QStringLiteral(" AND RefNum = ?");
        narrowing << chargeSlip.trimmed();
    }
    if (!itemCode.trimmed().isEmpty()) {
        narrow += QStringLiteral(" AND ItemID = ?");
        narrowing << itemCode.trimmed();
    }
    // Charges are the pharmacy's own 'PH' lines without a credit-memo or adjustment number (cash
    // sales are credited by replacement, not here). The coalesce() keep the lookup on the
    // patient's index: the summary and credit-memo indexes would read the whole history.
    const QString sql =
        QStringLiteral(
            "SELECT c.RefNum AS RefNum, c.ItemID AS ItemID, "
            "c.Issued - coalesce(r.Credited, 0) AS Quantity, "
            "c.Charged - coalesce(r.CreditedAmount, 0) AS Amount, c.Posted AS Posted, "
            "coalesce(m.ItemName, '') AS ItemName, coalesce(m.ItemDesc, '') AS ItemDesc "
            "FROM (SELECT RefNum, ItemID, sum(Quantity) AS Issued, sum(Amount) AS Charged, "
            "min(TransDate) AS Posted FROM Inventory.tbInvStockCard "
            "WHERE IdNum = ? AND coalesce(SummaryCode, '') = 'PH' AND CreditMemoNum IS NULL "
            "AND coalesce(TransactionKind, 0) NOT IN (2, 3) AND CashIDnum IS NULL%1 "
            "GROUP BY RefNum, ItemID) c "
            "LEFT JOIN (SELECT RefNum, ItemID, sum(Quantity) AS Credited, "
            "sum(Amount) AS CreditedAmount FROM Inventory.tbInvStockCard "
            "WHERE IdNum = ? AND coalesce(CreditMemoNum, '') <> ''%1 "
            "GROUP BY RefNum, ItemID) r ON r.RefNum = c.RefNum AND r.ItemID = c.ItemID "
            "LEFT JOIN Inventory.tbInvMaster m ON m.ItemID = c.ItemID "
            "WHERE c.Issued - coalesce(r.Credited, 0) > 0 "
            "ORDER BY c.Posted DESC, c.RefNum DESC, ItemName, c.ItemID")
            .arg(narrow);
    QVariantList params{patient};
    params += narrowing;
    params << patient;
    params += narrowing;

    QVector<PatientIssue> issues;
    const db::Recordset rs = connection.open(sql, params);
    for (const auto& row : rs.rows()) {
        PatientIssue issue;
        issue.chargeSlip = row.at(0).toString();
        issue.itemCode = row.at(1).toString();
        issue.quantity = row.at(2).toDouble();
        issue.amount = row.at(3).toDouble();
        const QDate posted = db::parseDate(row.at(4));
        issue.posted = posted.isValid() ? db::mdy(posted) : QString();
        const QString name = row.at(5).toString().trimmed();
        const QString desc = row.at(6).toString().trimmed();
        issue.description = desc.isEmpty() ? name : name + QLatin1Char(' ') + desc;
        if (issue.description.isEmpty())
            issue.description = issue.itemCode;
        issues.append(issue);
    }
    return issues;
}

double DrugObject::QuantityIssued(const QString& patientId, const QString& itemCode) {
    if (itemCode.trimmed().isEmpty())
        return 0;
    double quantity = 0;
    for (const PatientIssue& issue : openIssues(owner_.connection(), patientId, {}, itemCode))
        quantity += issue.quantity;
    return quantity;
}

} // namespace suite
