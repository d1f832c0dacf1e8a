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
    // One pass over the patient's lines, grouped by slip and item: the charges are the pharmacy's
    // own 'PH' lines without a credit-memo or adjustment number (cash sales are credited by
    // replacement, not here), the credits the lines that carry one. The coalesce() keep the
    // lookup on the patient's index: the summary and credit-memo indexes would read the whole
    // history, and so would the slip index if the grouping began with the slip.
    const QString charge =
        QStringLiteral("coalesce(SummaryCode, '') = 'PH' AND CreditMemoNum IS NULL AND "
                       "coalesce(TransactionKind, 0) NOT IN (2, 3) AND CashIDnum IS NULL");
    const QString credit = QStringLiteral("coalesce(CreditMemoNum, '') <> ''");
    const QString sql =
        QStringLiteral(
            "SELECT g.RefNum AS RefNum, g.ItemID AS ItemID, g.Issued - g.Credited AS Quantity, "
            "round(g.Charged - g.CreditedAmount, 2) AS Amount, substr(g.Posted, 1, 10) AS Posted, "
            "coalesce(m.ItemName, '') AS ItemName, coalesce(m.ItemDesc, '') AS ItemDesc "
            "FROM (SELECT RefNum, ItemID, "
            "sum(CASE WHEN %1 THEN coalesce(Quantity, 0) ELSE 0 END) AS Issued, "
            "sum(CASE WHEN %1 THEN coalesce(Amount, 0) ELSE 0 END) AS Charged, "
            "sum(CASE WHEN %2 THEN coalesce(Quantity, 0) ELSE 0 END) AS Credited, "
            "sum(CASE WHEN %2 THEN coalesce(Amount, 0) ELSE 0 END) AS CreditedAmount, "
            "min(CASE WHEN %1 THEN TransDate END) AS Posted, "
            "count(CASE WHEN %1 THEN 1 END) AS Charges "
            "FROM Inventory.tbInvStockCard WHERE IdNum = ?%3 GROUP BY ItemID, RefNum) g "
            "LEFT JOIN Inventory.tbInvMaster m ON m.ItemID = g.ItemID "
            "WHERE g.Charges > 0 AND g.Issued - g.Credited > 0 "
            "ORDER BY g.Posted DESC, g.RefNum DESC, ItemName, g.ItemID")
            .arg(charge, credit, narrow);
    QVariantList params{patient};
    params += narrowing;

    QVector<PatientIssue> issues;
    const db::Recordset rs = connection.open(sql, params);
    for (const auto& row : rs.rows()) {
        PatientIssue issue;
        issue.chargeSlip = row.at(0).toString();
        issue.itemCode = row.at(1).toString();
        issue.quantity = row.at(2).toDouble();
        issue.amount = platform::Money::fromValue(row.at(3));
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
