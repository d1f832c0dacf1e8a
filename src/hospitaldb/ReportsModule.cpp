#include "hospitaldb/ReportsModule.h"

#include "platform/db/Connection.h"
#include "platform/db/Registry.h"

namespace hospitaldb {
namespace {

using db::Connection;
using db::Recordset;

const char* const kSchema = R"sql(
-- Suppliers of the items (tbInvMaster.SupplierID). SupplierID is numeric text.
CREATE TABLE IF NOT EXISTS Inventory.tbInvSupplier (
    SupplierID TEXT PRIMARY KEY,
    SupplierName TEXT COLLATE NOCASE,
    Status TEXT,                                  -- 'I' inactive
    SupplierType TEXT,
    Address1 TEXT,
    Address2 TEXT,
    Address3 TEXT,
    TermsID INTEGER,                              -- Inventory.tbInvTerms
    TelNum TEXT,
    FreeGoods INTEGER DEFAULT 0,
    isVAT INTEGER DEFAULT 0,
    ContactPerson TEXT,
    SSL REAL,
    POMonthsToDeliver REAL,
    DOHSupplierCode TEXT,
    TIN TEXT,
    PDEANum TEXT
);
CREATE INDEX IF NOT EXISTS Inventory.ixSupplierName ON tbInvSupplier(SupplierName);
CREATE INDEX IF NOT EXISTS Inventory.ixInvMasterSupplier ON tbInvMaster(SupplierID);
)sql";

// "LASTNAME, FIRSTNAME M." of the patient master row m.
const char* const kPatientName =
    "coalesce(m.LastName, '') || ', ' || coalesce(m.FirstName, '') || "
    "CASE WHEN coalesce(m.MiddleName, '') = '' THEN '' ELSE ' ' || substr(m.MiddleName, 1, 1) "
    "|| '.' END";

// "DR. LASTNAME, FIRSTNAME" of the doctor row d.
const char* const kDoctorName =
    "CASE WHEN d.DoctorID IS NULL THEN '' ELSE 'DR. ' || coalesce(d.LastName, '') || ', ' || "
    "coalesce(d.FirstName, '') END";

// The patients in the hospital, by station and room.
Recordset admissionList(Connection& c, const QVariantList&) {
    return c.open(
        QStringLiteral("SELECT coalesce(s.Station, p.StationID, '') AS Station, "
                       "coalesce(p.RoomID, '') AS RoomID, p.IDNum, %1 AS PatientName, "
                       "coalesce(p.Age, '') || '/' || coalesce(m.Sex, '') AS AgeSex, p.AdmDate, "
                       "%2 AS Doctor, coalesce(k.Company, '') AS Account "
                       "FROM Patient_Data.tbPatient p "
                       "LEFT JOIN Patient_Data.tbMaster m ON m.HospNum = p.HospNum "
                       "LEFT JOIN Build_File.tbCoStation s ON s.StationID = p.StationID "
                       "LEFT JOIN Build_File.tbcodoctor d ON d.DoctorID = p.DoctorID "
                       "LEFT JOIN Build_File.tbCoCompany k ON k.AccountNum = p.AccountNum "
                       "WHERE p.DischargeDate IS NULL "
                       "ORDER BY Station, RoomID, PatientName, p.IDNum")
            .arg(QLatin1String(kPatientName), QLatin1String(kDoctorName)));
}

// The active unit-dose orders of the patients in the hospital, by station and patient.
Recordset listUnitDose(Connection& c, const QVariantList&) {
    return c.open(
        QStringLiteral("SELECT coalesce(s.Station, p.StationID, '') AS Station, p.IDNum, "
                       "%1 AS PatientName, coalesce(p.RoomID, '') AS RoomID, u.ItemID, "
                       "coalesce(i.ItemName, u.ItemID) || CASE WHEN coalesce(i.ItemDesc, '') = '' "
                       "THEN '' ELSE ' ' || i.ItemDesc END AS Medicine, "
                       "coalesce(u.DosageID, '') AS Dosage, u.Quantity, u.StartDate, "
                       "u.DateIssued, %2 AS Doctor "
                       "FROM Station.tbNurseUnitDose u "
                       "JOIN Patient_Data.tbPatient p ON p.IDNum = u.IdNum "
                       "LEFT JOIN Patient_Data.tbMaster m ON m.HospNum = p.HospNum "
                       "LEFT JOIN Build_File.tbCoStation s ON s.StationID = p.StationID "
                       "LEFT JOIN Inventory.tbInvMaster i ON i.ItemID = u.ItemID "
                       "LEFT JOIN Build_File.tbcodoctor d ON d.DoctorID = u.DoctorID "
                       "WHERE u.RecordStatus = 'A' AND p.DischargeDate IS NULL "
                       "ORDER BY Station, PatientName, p.IDNum, Medicine")
            .arg(QLatin1String(kPatientName), QLatin1String(kDoctorName)));
}

// The billing document of a reference, with its patient.
Recordset verification(Connection& c, const QVariantList& a) {
    return c.open(QStringLiteral("SELECT b.RefNum, b.DocumentType, b.DocumentDate, b.Amount, "
                                 "b.IdNum, coalesce(%1, '') AS PatientName, "
                                 "coalesce((SELECT max(e.Name) FROM PASSWORD.tbpasswordmain e "
                                 "WHERE e.EmployeeID = b.UserID), b.UserID, '') AS PreparedBy "
                                 "FROM Billing.tbPARSDocument b "
                                 "LEFT JOIN Patient_Data.tbPatient p ON p.IDNum = b.IdNum "
                                 "LEFT JOIN Patient_Data.tbMaster m ON m.HospNum = p.HospNum "
                                 "WHERE b.RefNum = ?")
                      .arg(QLatin1String(kPatientName)),
                  {argKey(a, 0)});
}

// Active items at or below their critical level at a location, by supplier; an empty supplier
// asks for every supplier.
Recordset criticalStock(Connection& c, const QVariantList& a) {
    const QString location = argKey(a, 0);
    const QString supplier = argKey(a, 1);
    return c.open(
        QStringLiteral("SELECT coalesce(m.SupplierID, '') AS SupplierID, "
                       "coalesce(s.SupplierName, 'NO SUPPLIER') AS SupplierName, i.ItemID, "
                       "m.ItemName, coalesce(m.ItemDesc, '') AS ItemDesc, "
                       "coalesce(m.UnitOfMeasure, '') AS UnitOfMeasure, i.StockOnHand, "
                       "i.CriticalLevel, i.ReorderQuantity "
                       "FROM Inventory.tbinvent i "
                       "JOIN Inventory.tbInvMaster m ON m.ItemID = i.ItemID "
                       "LEFT JOIN Inventory.tbInvSupplier s ON s.SupplierID = m.SupplierID "
                       "WHERE i.LocationID = ? AND i.ItemStatus = '0' AND m.ItemStatus <> '1' "
                       "AND i.StockOnHand <= i.CriticalLevel AND (? = '' OR m.SupplierID = ?) "
                       "ORDER BY SupplierName, m.ItemName, i.ItemID"),
        {location, supplier, supplier});
}

// The hospital's name and address, for reports that get no hospital fields.
Recordset hospitalInfo(Connection& c, const QVariantList&) {
    return c.open(QStringLiteral("SELECT coalesce(Company, '') AS Company, "
                                 "coalesce(Address1, '') AS Address1 "
                                 "FROM Patient_Data.tbHospitalInfo LIMIT 1"));
}

// The drug profile's categories of an admission: age and sex, senior citizen (SR), patient's
// own medicines (PM) and CASH, set when the medicines are charged to the account rather than
// paid in cash.
Recordset patientsCategory(Connection& c, const QVariantList& a) {
    return c.open(QStringLiteral("SELECT p.Age, m.Sex, p.SeniorCitizen AS SR, "
                                 "coalesce(p2.PatientsMed, 0) AS PM, "
                                 "CASE WHEN p.CashBasis = 0 THEN 1 ELSE 0 END AS CASH "
                                 "FROM Patient_Data.tbPatient p "
                                 "LEFT JOIN Patient_Data.tbMaster m ON m.HospNum = p.HospNum "
                                 "LEFT JOIN Patient_Data.tbPatient2 p2 ON p2.IdNum = p.IDNum "
                                 "WHERE p.IDNum = ?"),
                  {argKey(a, 0)});
}

void registerReportStandIns() {
    using db::Registry::addProcedure;
    addProcedure(QStringLiteral("Inventory.Pharma_RptAdmissionList"), &admissionList);
    addProcedure(QStringLiteral("Inventory.Pharma_RptListUnitDose"), &listUnitDose);
    addProcedure(QStringLiteral("Billing.Pharma_RptVerification"), &verification);
    addProcedure(QStringLiteral("Inventory.Pharma_RptCriticalStock"), &criticalStock);
    addProcedure(QStringLiteral("Inventory.Pharma_RptHospitalInfo"), &hospitalInfo);
    addProcedure(QStringLiteral("Inventory.Pharma_GetPharmaPatientsCategory"), &patientsCategory);
}

} // namespace

Module reportsModule() {
    Module module;
    module.name = QStringLiteral("reports");
    module.schema = {QString::fromUtf8(kSchema)};
    module.registerStandIns = &registerReportStandIns;
    return module;
}

} // namespace hospitaldb
