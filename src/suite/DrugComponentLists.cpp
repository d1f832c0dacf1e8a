// The drug object's lists: a patient's pending request lines and earlier charges.

#include "suite/ComponentSql.h"
#include "suite/ComponentValues.h"
#include "suite/DrugComponent.h"

#include "suite/StockCardRow.h"

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

namespace suite {

// Lists one patient's pharmacy requests (RevenueID 'PH') that are still pending ('P') at one
// station, oldest first, with the request number breaking ties. Any kind other than a trimmed,
// case-insensitive "O" lists in-patient ('I') requests, an empty kind included.
db::Recordset DrugObject::ListPendingRequests(const QString& patientId, const QString& stationId,
                                              const QString& kind) {
    // For the "user" column, when an employee id has several password rows, the department '06'
    // row is preferred, and the raw UserID is the fallback. Generic requests (IsGeneric 1) always
    // get an empty Barcode. Doctor stays NULL when the request's DoctorID has no doctor row.
    db::Connection& c = owner_.connection();
    const bool outPatient = kind.trimmed().compare(QLatin1String("O"), Qt::CaseInsensitive) == 0;
    // The requesting nurse by name when the password table knows her.
    return c.open(
        QStringLiteral(
            "SELECT r.IsGeneric AS \"IsGeneric\", r.ItemID AS \"Drug Code\", "
            "coalesce(r.DosageID, '') AS \"Dosage\", r.Quantity AS \"Quantity\", "
            "coalesce(r.Remarks, '') AS \"Remarks\", r.RequestNum AS \"RequestNumber\", "
            "coalesce((SELECT w.Name FROM PASSWORD.tbpasswordmain w WHERE w.EmployeeID = r.UserID "
            "ORDER BY w.DepartmentID = '06' DESC LIMIT 1), coalesce(r.UserID, '')) AS \"user\", "
            "%1 AS \"Request Date\", r.DoctorID AS \"DoctorID\", "
            "CASE WHEN d.DoctorID IS NULL THEN NULL ELSE %2 END AS \"Doctor\", "
            "CASE WHEN r.IsGeneric = 1 THEN '' "
            "ELSE coalesce(m.Barcode, '') END AS \"Barcode\", r.Amount AS \"Amount\" "
            "FROM Station.tbnursecommunicationfile r "
            "LEFT JOIN Inventory.tbInvMaster m ON m.ItemID = r.ItemID "
            "LEFT JOIN Build_File.tbcodoctor d ON d.DoctorID = r.DoctorID "
            "WHERE r.IdNum = ? AND r.StationID = ? AND r.RevenueID = 'PH' "
            "AND r.RecordStatus = 'P' AND r.PatientType = ? "
            "ORDER BY r.RequestDate, r.RequestNum")
            .arg(sql::mdyTime(QStringLiteral("r.RequestDate")),
                 sql::personName(QStringLiteral("d"))),
        {patientId.trimmed(), stationId.trimmed(),
         outPatient ? QStringLiteral("O") : QStringLiteral("I")});
}

// Sets a request to withdrawn ('R'). The WHERE accepts 'P' or 'R', so withdrawing an already
// withdrawn request still matches its row. Any other status leaves nothing to update, and that
// case is paired with requestNoLongerPending's message.
void DrugObject::RevokePendingRequest(const QVariant& requestNumber) {
    db::Connection& c = owner_.connection();
    // Withdrawn already (by this window's preview, or elsewhere) is withdrawn: only a request
    // issued or assessed meanwhile stops the posting.
    const QString request = requestNumber.toString().trimmed();
    // requestKey binds a numeric request number as a number. Text that is not a whole number
    // becomes a null key, which matches no row under SQL's "= NULL".
    db::changeState(c,
                    QStringLiteral("UPDATE Station.tbnursecommunicationfile SET RecordStatus = 'R' "
                                   "WHERE RequestNum = ? AND RecordStatus IN ('P', 'R')"),
                    {requestKey(request)}, 1, requestNoLongerPending(request));
}

// Charges only: returns and corrections are not orders. "s.SummaryCode || ''" keeps the lookup on
// the patient's index: the summary index would walk every charge of a large stock card.
db::Recordset DrugObject::ListProfile(const QString& patientId, const QString& itemCode) {
    db::Connection& c = owner_.connection();
    // Dates are formatted by sql::mdyMinutes, newest first, with StockCardID descending among
    // lines of the same moment. coalesce makes a null TransactionKind count as a charge.
    // "Frequency" carries the DosageID and "Dosage" the dosage table's text.
    return c.open(
        QStringLiteral("SELECT %1 AS \"Trans. Date\", coalesce(s.DosageID, '') AS \"Frequency\", "
                       "s.Quantity AS \"Quantity\", coalesce(d.Dosage, '') AS \"Dosage\", "
                       "coalesce(s.Remarks, '') AS \"Remark\" "
                       "FROM Inventory.tbInvStockCard s "
                       "LEFT JOIN Build_File.tbcodosage d ON d.DosageID = s.DosageID "
                       "WHERE s.IdNum = ? AND s.ItemID = ? AND s.SummaryCode || '' = 'PH' "
                       "AND coalesce(s.TransactionKind, 0) NOT IN (2, 3) "
                       "ORDER BY s.TransDate DESC, s.StockCardID DESC")
            .arg(sql::mdyMinutes(QStringLiteral("s.TransDate"))),
        {patientId.trimmed(), itemCode.trimmed()});
}

// Returns every unit-dose row of the patient whatever its RecordStatus, ordered by UnitDoseID.
// UnitDoseID and DateIssued are returned as well. Nulls become "" or 0, so callers need not test
// for them.
db::Recordset DrugObject::ListUnitDose(const QString& patientId) {
    db::Connection& c = owner_.connection();
    return c.open(
        QStringLiteral("SELECT UnitDoseID AS \"UnitDoseID\", ItemID AS \"DrugCode\", "
                       "RecordStatus AS \"RecordStatus\", "
                       "coalesce(DateIssued, '') AS \"DateIssued\", "
                       "coalesce(DosageID, '') AS \"DosageID\", "
                       "coalesce(Quantity, 0) AS \"Quantity\", "
                       "coalesce(Amount, 0) AS \"Amount\", "
                       "coalesce(Remark, '') AS \"Remark\" "
                       "FROM Station.tbNurseUnitDose WHERE IdNum = ? ORDER BY UnitDoseID"),
        {patientId.trimmed()});
}

// Works like ListProfile, but covers every product whose master GenericID matches. "Product Name"
// is ItemName plus " " and ItemDesc, the space added only when a description exists. The inner
// join on the master drops stock-card lines whose item has no master row.
db::Recordset DrugObject::ListProfileGeneric(const QString& patientId,
                                             const QVariant& genericCode) {
    db::Connection& c = owner_.connection();
    // A generic code that is not a whole number is bound as null. Since GenericID = NULL is never
    // true, the list comes back empty instead of failing.
    const auto generic = genericCodeOf(genericCode);
    return c.open(
        QStringLiteral(
            "SELECT %1 AS \"Trans. Date\", m.ItemName || CASE WHEN coalesce(m.ItemDesc, '') = '' "
            "THEN '' ELSE ' ' || m.ItemDesc END AS \"Product Name\", "
            "coalesce(s.DosageID, '') AS \"Frequency\", s.Quantity AS \"Quantity\", "
            "coalesce(d.Dosage, '') AS \"Dosage\", coalesce(s.Remarks, '') AS \"Remark\" "
            "FROM Inventory.tbInvStockCard s "
            "JOIN Inventory.tbInvMaster m ON m.ItemID = s.ItemID "
            "LEFT JOIN Build_File.tbcodosage d ON d.DosageID = s.DosageID "
            "WHERE s.IdNum = ? AND m.GenericID = ? AND s.SummaryCode || '' = 'PH' "
            "AND coalesce(s.TransactionKind, 0) NOT IN (2, 3) "
            "ORDER BY s.TransDate DESC, s.StockCardID DESC")
            .arg(sql::mdyMinutes(QStringLiteral("s.TransDate"))),
        {patientId.trimmed(), generic ? QVariant(*generic) : QVariant()});
}

namespace {

// The posted lines of an admission (or, by hospital number, of every visit).
QString postedDrugsStatement(bool byHospitalNumber) {
    // A line's gross is what it charged with the discount it was given at dispensing; that
    // discount follows in column 14 (0: none).
    const QString gross = QStringLiteral("round(s.Amount + coalesce(s.Discount, 0), 2)");
    // %3 appends three columns after the twelve shared ones (0 to 11). By admission they are ID,
    // Gross and Discount; by hospital number they are Gross, OPD No. and Discount. Discount
    // therefore lands at 14 in both. For example, Amount 95.00 with Discount 5.00 gives Gross
    // 100.00.
    const QString given = QStringLiteral("coalesce(s.Discount, 0) AS \"Discount\"");
    // "Ref. #" shows the credit memo number for kinds 2 and 3 and the charge slip otherwise.
    // "Issued by" takes the smallest name among the user's password rows and falls back to the
    // user id. "Dosage" falls back to the raw DosageID. Rows come in posting order, with
    // StockCardID breaking ties.
    return QStringLiteral(
               "SELECT %1 AS \"Trans. Date\", "
               "CASE WHEN coalesce(s.TransactionKind, 0) IN (2, 3) "
               "THEN coalesce(s.CreditMemoNum, '') ELSE coalesce(s.RefNum, '') END AS \"Ref. #\", "
               "coalesce(m.ItemName, '') || CASE WHEN coalesce(m.ItemDesc, '') = '' "
               "THEN '' ELSE ' ' || m.ItemDesc END AS \"Drug Name\", "
               "coalesce(d.Dosage, coalesce(s.DosageID, '')) AS \"Dosage\", "
               "s.ItemID AS \"Drug Code\", "
               "CASE coalesce(s.TransactionKind, 0) WHEN 2 THEN 'Returned' WHEN 3 THEN 'Adjusted' "
               "ELSE 'Issued' END AS \"Transaction\", "
               "s.Quantity AS \"Quantity\", s.Amount AS \"Amount\", "
               "coalesce(s.RefNum, '') AS \"Charge Slip\", "
               "coalesce((SELECT min(w.Name) FROM PASSWORD.tbpasswordmain w "
               "WHERE w.EmployeeID = s.UserID), coalesce(s.UserID, '')) AS \"Issued by\", "
               "coalesce(s.Remarks, '') AS \"Remarks\", s.Shift AS \"Shift\", "
               "%3 "
               "FROM Inventory.tbInvStockCard s "
               "LEFT JOIN Inventory.tbInvMaster m ON m.ItemID = s.ItemID "
               "LEFT JOIN Build_File.tbcodosage d ON d.DosageID = s.DosageID "
               "WHERE %2 = ? ORDER BY s.TransDate, s.StockCardID")
        .arg(
            sql::mdyMinutes(QStringLiteral("s.TransDate")),
            byHospitalNumber ? QStringLiteral("s.HospNum") : QStringLiteral("s.IdNum"),
            byHospitalNumber
                ? QStringLiteral("%1 AS \"Gross\", s.IdNum AS \"OPD No.\", %2").arg(gross, given)
                : QStringLiteral("s.StockCardID AS \"ID\", %1 AS \"Gross\", %2").arg(gross, given));
}

} // namespace

// Only option 6 selects the hospital-number statement. Any other value lists by admission id,
// including an invalid QVariant, whose toInt is 0. The patient id is trimmed before binding.
db::Recordset DrugObject::ListPostedDrugs(const QString& patientId, const QVariant& option) {
    // Option 6 lists by hospital number (every visit of an employee), with the gross in column 12
    // and each line's own visit in column 13; the discount given is column 14 of both. The
    // statement's text is made once for each kind.
    static const QString byIdNum = postedDrugsStatement(false);
    // Function-local statics are initialised once on the first call, and C++ makes that
    // initialisation thread-safe; later calls reuse the text.
    static const QString byHospNum = postedDrugsStatement(true);
    return owner_.connection().open(option.toInt() == 6 ? byHospNum : byIdNum,
                                    {patientId.trimmed()});
}

} // namespace suite
