// Stand-ins of the cash-assessment lists and their revocation.

#include "hospitaldb/SharedRulesModule.h"

#include "platform/Money.h"
#include "platform/db/Connection.h"
#include "platform/db/Dates.h"
#include "platform/db/Registry.h"

namespace hospitaldb::shared {
namespace {

using db::Connection;
using db::Recordset;

// An assessment list as the board shows it: its amounts as money, whatever number the engine sums
// them to ("93.00", never "93"), and its date as the patient lists show theirs, "mm/dd/yyyy
// hh:mm:ss".
Recordset cashListWithMoney(const Recordset& list, const QString& dateField) {
    // Column positions are looked up by name once. The rows are copied, rewritten and wrapped in a
    // new Recordset with the same field names.
    const int amount = list.fieldIndex(QStringLiteral("Amount"));
    const int date = list.fieldIndex(dateField);
    QVector<QVector<QVariant>> rows = list.rows();
    for (QVector<QVariant>& row : rows) {
        row[amount] = platform::Money::fromValue(row.at(amount)).toValue();
        // Null dates stay null instead of being parsed.
        if (!row.at(date).isNull())
            row[date] = db::mdyTime(db::parseDateTime(row.at(date)));
    }
    return Recordset(list.fieldNames(), rows);
}

// "Current" lists hold today's assessments, "previous" ones the earlier days.
QString dayCondition(bool current) {
    // The comparison is on text: the first ten characters of TransDate are compared with
    // serverToday's value, so both must use the same date form. Both lists filter on TransDate,
    // even the paid one.
    return current ? QStringLiteral("substr(a.TransDate, 1, 10) = ?")
                   : QStringLiteral("substr(a.TransDate, 1, 10) < ?");
}

// Paid assessments not yet dispensed, one row each; column 6 is set when the patient's bill is
// closed (made, without late charges).
Recordset paidList(Connection& c, const QVariantList& a) {
    // Any key other than "2" selects today's list.
    const bool current = argKey(a, 0) != QLatin1String("2");
    // Lines are grouped by reference and admission, with max() picking one value for the per-slip
    // fields. An OR number marks a slip paid, and a null RecordStatus leaves revoked lines out.
    // The LEFT JOIN keeps slips whose admission has no tbPatient row; these show an empty Billed.
    return cashListWithMoney(
        c.open(QStringLiteral("SELECT a.Refnum AS \"Reference #\", a.IdNum AS \"Admission #\", "
                              "max(a.PatientName) AS \"Patient Name\", max(a.RoomID) AS "
                              "\"Room\", max(a.ORNumber) AS \"OR #\", max(a.PaidDate) AS "
                              "\"Paid Date\", CASE WHEN max(p.BillingDate) IS NOT "
                              "NULL AND max(p.LateCharges) = 0 THEN 'BILLED' ELSE '' END AS "
                              "\"Billed\", round(sum(a.Amount), 2) AS \"Amount\" FROM "
                              "Billing.tbCashCommunication a LEFT JOIN Patient_Data.tbPatient p "
                              "ON p.IDNum = a.IdNum WHERE a.ORNumber IS NOT NULL AND "
                              "a.RecordStatus IS NULL AND a.RevenueID = 'PH' AND %1 "
                              "GROUP BY a.Refnum, a.IdNum ORDER BY max(a.PaidDate), a.Refnum")
                   .arg(dayCondition(current)),
               {serverToday()}),
        QStringLiteral("Paid Date"));
}

Recordset paidItems(Connection& c, const QVariantList& a) {
    // Lines of one paid slip, found by OR number, in CashCommID order.
    return c.open(
        QStringLiteral("SELECT ItemID, Description, Quantity, UnitPrice, Discount, Amount, "
                       "DosageID, DoctorID, RequestNum, Refnum FROM "
                       "Billing.tbCashCommunication WHERE ORNumber = ? ORDER BY CashCommID"),
        {argKey(a, 0)});
}

// Unpaid (types 1 and 2) or revoked (3 and 4) assessments, one row each.
Recordset assessments(Connection& c, int type, const QString& search) {
    // 1 lists today's unpaid slips, 2 earlier unpaid, 3 today's revoked and 4 earlier revoked. Any
    // other number falls to earlier unpaid.
    const bool revoked = type == 3 || type == 4;
    const bool current = type == 1 || type == 3;
    QString sql = QStringLiteral("SELECT a.Refnum AS \"Reference #\", max(a.PatientName) AS "
                                 "\"Patient Name\", a.IdNum AS \"Admission #\", max(a.RoomID) "
                                 "AS \"Room\", max(a.TransDate) AS \"Assessed Date\", "
                                 "round(sum(a.Amount), 2) AS \"Amount\", max(a.UserID) AS "
                                 "\"Encoder\" FROM "
                                 "Billing.tbCashCommunication a WHERE a.ORNumber IS NULL AND "
                                 "a.RevenueID = 'PH' AND %1 AND %2")
                      .arg(revoked ? QStringLiteral("a.RecordStatus = 'R'")
                                   : QStringLiteral("a.RecordStatus IS NULL"),
                           dayCondition(current));
    // The date placeholder comes before the optional name placeholder in the SQL, so the
    // parameters must be added in this order.
    QVariantList params = {serverToday()};
    if (!search.isEmpty()) {
        sql += QStringLiteral(" AND a.PatientName LIKE ?");
        // The search is trimmed and wrapped, e.g. " ann " becomes "%ann%".
        params << QLatin1Char('%') + search.trimmed() + QLatin1Char('%');
    }
    // GROUP BY goes last, after the optional name filter has been appended.
    sql += QStringLiteral(" GROUP BY a.Refnum, a.IdNum ORDER BY max(a.TransDate), a.Refnum");
    return cashListWithMoney(c.open(sql, params), QStringLiteral("Assessed Date"));
}

Recordset assessmentList(Connection& c, const QVariantList& a) {
    return assessments(c, argInteger(a, 0).toInt(), QString());
}

Recordset assessmentListWithSearch(Connection& c, const QVariantList& a) {
    return assessments(c, argInteger(a, 0).toInt(), argText(a, 1));
}

// Revokes an unpaid assessment; its station requests become pending again. "Revoked" tells how
// many assessment lines were revoked (0: no unpaid assessment has that reference).
Recordset revokeAssessment(Connection& c, const QVariantList& a) {
    const QString ref = argKey(a, 0);
    // Only lines that are unpaid and not yet revoked change. Revoking twice, or revoking a paid
    // slip, gives 0.
    const int revoked = c.execute(QStringLiteral("UPDATE Billing.tbCashCommunication SET "
                                                 "RecordStatus = 'R' WHERE Refnum = ? AND "
                                                 "ORNumber IS NULL AND RecordStatus IS NULL"),
                                  {ref});
    // Requests go from 'X' back to 'P' and lose their reference only when lines were actually
    // revoked.
    if (revoked > 0)
        c.execute(
            QStringLiteral("UPDATE Station.tbnursecommunicationfile SET RecordStatus = 'P', "
                           "ReferenceNum = NULL WHERE ReferenceNum = ? AND RecordStatus = 'X'"),
            {ref});
    // The count comes back as a one-row recordset through a bound parameter.
    return c.open(QStringLiteral("SELECT ? AS Revoked"), {revoked});
}

} // namespace

// Maps each procedure name callers use to its handler.
void registerCashProcedures() {
    using db::Registry::addProcedure;
    addProcedure(QStringLiteral("Inventory.Pharma_PaidAssessmentList"), &paidList);
    addProcedure(QStringLiteral("Inventory.Pharma_PaidAssessmentItems"), &paidItems);
    addProcedure(QStringLiteral("Inventory.Pharma_AssessmentList"), &assessmentList);
    addProcedure(QStringLiteral("Inventory.Pharma_AssessmentList_WithSearch"),
                 &assessmentListWithSearch);
    addProcedure(QStringLiteral("Inventory.Pharma_CashRevokeAssessment"), &revokeAssessment);
}

} // namespace hospitaldb::shared
