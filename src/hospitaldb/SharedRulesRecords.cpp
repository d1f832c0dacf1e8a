// Stand-ins of the patient, item and assessment-patient records.

#include "hospitaldb/SharedRulesModule.h"

#include "platform/db/Connection.h"
#include "platform/db/Like.h"
#include "platform/db/Registry.h"

namespace hospitaldb::shared {
namespace {

using db::Connection;
using db::Recordset;

// Whole years from a birth date to a day (the first two values), both ISO text.
const char* const kAge =
    "CASE WHEN m.BirthDate LIKE '____-__-__%' THEN CAST(CAST(substr(?, 1, 4) AS INTEGER) - "
    "CAST(substr(m.BirthDate, 1, 4) AS INTEGER) - CASE WHEN substr(?, 6, 5) < "
    "substr(m.BirthDate, 6, 5) THEN 1 ELSE 0 END AS TEXT) END";

Recordset masterPatientInfo(Connection& c, const QVariantList& a) {
    return c.open(
        QStringLiteral("SELECT coalesce(m.LastName, '') || ', ' || coalesce(m.FirstName, '') || "
                       "CASE WHEN coalesce(m.MiddleName, '') = '' THEN '' ELSE ' ' || "
                       "substr(m.MiddleName, 1, 1) || '.' END AS PatientName, m.HospNum, "
                       "coalesce(m.Sex, '') AS Sex, coalesce(%1, '') AS Age, "
                       "coalesce(m.MasterAccountCode, '') AS MasterAccountCode, "
                       "coalesce(k.Company, '') AS MasterAccountName FROM Patient_Data.tbMaster m "
                       "LEFT JOIN Build_File.tbCoCompany k ON k.AccountNum = m.MasterAccountCode "
                       "WHERE m.HospNum = ?")
            .arg(QLatin1String(kAge)),
        {serverToday(), serverToday(), argKey(a, 0)});
}

// One item at one stock location; a set Status marks an inactive item. ClassID is the line class
// the cash sale slips by: "S" for a supply, else the drug's cost class "A" (a unit cost of 100 or
// more), "B" (10 or more) or "C".
Recordset drugMiniInfo(Connection& c, const QVariantList& a) {
    return c.open(
        QStringLiteral(
            "SELECT b.ItemName AS \"Drug Name\", coalesce(b.ItemDesc, '') AS Description, "
            "i.StockOnHand AS Stock, i.SellingPriceIn AS \"IP Price\", i.SellingPriceOut "
            "AS \"OP Price\", CASE WHEN b.ItemType = 'S' THEN 'S' WHEN i.UnitCost >= 100 THEN 'A' "
            "WHEN i.UnitCost >= 10 THEN 'B' ELSE 'C' END AS ClassID, b.Discounted, "
            "i.UnitCost, CASE WHEN b.ItemStatus = '1' OR i.ItemStatus = '1' THEN 1 "
            "ELSE 0 END AS Status FROM Inventory.tbInvMaster b JOIN Inventory.tbinvent i "
            "ON i.ItemID = b.ItemID AND i.LocationID = ? WHERE b.ItemID = ?"),
        {argKey(a, 1), argKey(a, 0)});
}

// Registered patients for the assessment side: option 3 admissions in the hospital, any other
// out-patient visits; the second option 1 lists those whose name or number holds the
// text, 2 gives the one patient whose id it is.
Recordset cashAssessmentInfo(Connection& c, const QVariantList& a) {
    const bool inPatients = argKey(a, 0) == QLatin1String("3");
    const bool list = argKey(a, 1) != QLatin1String("2");
    const QString search = argKey(a, 2);
    const QString patients =
        inPatients ? QStringLiteral("Patient_Data.tbPatient p JOIN Patient_Data.tbMaster m ON "
                                    "m.HospNum = p.HospNum")
                   : QStringLiteral("Patient_Data.tbOutPatient p JOIN Patient_Data.tbMaster m ON "
                                    "m.HospNum = p.HospNum");
    const QString current =
        inPatients ? QStringLiteral("p.DischargeDate IS NULL") : QStringLiteral("1 = 1");
    if (list) {
        const QString like = db::likeContaining(search);
        return c.open(
            QStringLiteral("SELECT p.IDNum, p.HospNum, m.LastName, m.FirstName, m.MiddleName "
                           "FROM %1 WHERE %2 AND (upper(m.LastName) LIKE upper(?) ESCAPE '!' OR "
                           "upper(m.FirstName) LIKE upper(?) ESCAPE '!' OR upper(p.IDNum) LIKE "
                           "upper(?) ESCAPE '!' OR upper(p.HospNum) LIKE upper(?) ESCAPE '!') "
                           "ORDER BY m.LastName, m.FirstName, p.IDNum LIMIT 500")
                .arg(patients, current),
            {like, like, like, like});
    }
    return c.open(
        QStringLiteral("SELECT p.IDNum, p.HospNum, coalesce(m.LastName, '') AS LastName, "
                       "coalesce(m.FirstName, '') AS FirstName, coalesce(m.MiddleName, '') "
                       "AS MiddleName, coalesce(m.Sex, '') AS Sex, m.BirthDate, "
                       "coalesce(m.CivilStatusID, '') AS CivilStatusID, "
                       "coalesce(m.HouseStreet, '') AS HouseStreet, coalesce(m.Barangay, '') "
                       "AS Barangay, coalesce(m.Address, '') AS Address, "
                       "coalesce(m.ZipCode, '') AS ZipCode, coalesce(k.Company, '') AS "
                       "MasterAccountName FROM %1 LEFT JOIN Build_File.tbCoCompany k ON "
                       "k.AccountNum = m.MasterAccountCode WHERE %2 AND p.IDNum = ?")
            .arg(patients, current),
        {search});
}

// Paid cash transactions of the pharmacy whose patient name begins with the text.
Recordset cashTransactionsByName(Connection& c, const QVariantList& a) {
    return c.open(
        QStringLiteral("SELECT ORNumber AS \"OR #\", PatientName, ItemID, Description, "
                       "PaidDate AS TransDate, CASE RecordStatus WHEN 'Y' THEN 'DISPENSED' "
                       "ELSE 'PAID' END AS TransType FROM Billing.tbCashCommunication "
                       "WHERE ORNumber IS NOT NULL AND RevenueID = ? AND PatientName "
                       "LIKE ? ORDER BY PaidDate DESC, ORNumber LIMIT 500"),
        {argKey(a, 1).isEmpty() ? QStringLiteral("PH") : argKey(a, 1),
         argKey(a, 0) + QLatin1Char('%')});
}

// The kind of the admission's charge account.
Recordset medicareType(Connection& c, const QVariantList& a) {
    return c.open(QStringLiteral("SELECT CASE k.Class WHEN 'H' THEN 'HMO' WHEN 'C' THEN 'COMPANY' "
                                 "WHEN 'S' THEN 'EMPLOYEE' ELSE 'PERSONAL' END AS MedicareType, "
                                 "k.Company AS Description FROM Patient_Data.tbPatient p JOIN "
                                 "Build_File.tbCoCompany k ON k.AccountNum = p.AccountNum "
                                 "WHERE p.IDNum = ?"),
                  {argKey(a, 0)});
}

// What the pharmacy has charged the patient, returns and corrections taken off (a correction
// carries the charge's 'PH': its kind tells it).
Recordset totalCharges(Connection& c, const QVariantList& a) {
    return c.open(
        QStringLiteral("SELECT round(sum(CASE WHEN SummaryCode = 'PC' OR "
                       "coalesce(TransactionKind, 0) IN (2, 3) THEN -Amount ELSE Amount END), 2) "
                       "AS TotalAmount FROM "
                       "Inventory.tbInvStockCard WHERE IdNum = ? HAVING count(*) > 0"),
        {argKey(a, 0)});
}

Recordset generic(Connection& c, const QVariantList& a) {
    return c.open(QStringLiteral("SELECT g.GenericName AS Generic FROM Inventory.tbInvMaster b "
                                 "JOIN Inventory.tbForGeneric g ON g.GenericID = b.GenericID "
                                 "WHERE b.ItemID = ?"),
                  {argKey(a, 0)});
}

} // namespace

void registerRecordProcedures() {
    using db::Registry::addProcedure;
    addProcedure(QStringLiteral("Inventory.Pharma_MasterPatientInfo"), &masterPatientInfo);
    addProcedure(QStringLiteral("Inventory.Drug_MiniInfo"), &drugMiniInfo);
    addProcedure(QStringLiteral("Inventory.Pharma_CashAssessmentInfo"), &cashAssessmentInfo);
    addProcedure(QStringLiteral("Inventory.Pharma_SearchCashTransbyName"), &cashTransactionsByName);
    addProcedure(QStringLiteral("Inventory.Pharma_GetMedicareType"), &medicareType);
    addProcedure(QStringLiteral("Inventory.Pharma_GetPatientTotalCharges"), &totalCharges);
    addProcedure(QStringLiteral("Inventory.Pharma_GetGeneric"), &generic);
}

} // namespace hospitaldb::shared
