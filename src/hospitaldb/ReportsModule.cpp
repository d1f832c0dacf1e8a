#include "hospitaldb/ReportsModule.h"

#include "hospitaldb/StockOnHand.h"
#include "hospitaldb/WorkstationWritesModule.h"
#include "platform/Money.h"
#include "platform/db/Connection.h"
#include "platform/db/Dates.h"
#include "platform/db/Registry.h"
#include "platform/db/Transaction.h"

namespace hospitaldb {
namespace {

using db::Connection;
using db::Recordset;

const char* const kReportsSchema = R"sql(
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

-- The income summary a workstation last rebuilt for its range: a line per day. Each workstation
-- keeps its own lines, so that a rebuild elsewhere never replaces them.
CREATE TABLE IF NOT EXISTS Inventory.tbPharmaIncomeSummary (
    HostID TEXT NOT NULL,
    SummaryDate TEXT NOT NULL,                    -- the day, yyyy-mm-dd
    InPatientCharges MONEY NOT NULL DEFAULT 0,
    ChargeReturns MONEY NOT NULL DEFAULT 0,       -- in- and out-patients' returns
    OPDCharges MONEY NOT NULL DEFAULT 0,
    CashSales MONEY NOT NULL DEFAULT 0,           -- net of their discounts
    PRIMARY KEY (HostID, SummaryDate)
);
)sql";

// "LASTNAME, FIRSTNAME M." of the patient master row m.
const char* const kPatientName =
    "coalesce(m.LastName, '') || ', ' || coalesce(m.FirstName, '') || "
    "CASE WHEN coalesce(m.MiddleName, '') = '' THEN '' ELSE ' ' || substr(m.MiddleName, 1, 1) "
    "|| '.' END";

// "DR. LASTNAME, FIRSTNAME" of the doctor row d ("DR. LASTNAME" without a first name).
const char* const kDoctorName =
    "CASE WHEN d.DoctorID IS NULL THEN '' ELSE 'DR. ' || coalesce(d.LastName, '') || "
    "CASE WHEN trim(coalesce(d.FirstName, '')) = '' THEN '' ELSE ', ' || d.FirstName END END";

// The patients in the hospital, by station and room.
Recordset admissionList(Connection& c, const QVariantList&) {
    return c.open(
        QStringLiteral(
            "SELECT coalesce(nullif(coalesce(s.Station, p.StationID), ''), '(NO STATION)') "
            "AS Station, "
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
        QStringLiteral(
            "SELECT coalesce(nullif(coalesce(s.Station, p.StationID), ''), '(NO STATION)') "
            "AS Station, p.IDNum, "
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

// The first moment of the day a "mm/dd/yyyy" (or ISO) argument names and of the day after, as the
// database's ISO texts, so that a day's lines are read through an index on the date; an unreadable
// date gives an empty range.
std::pair<QString, QString> dayRange(const QVariantList& a, int index) {
    const QDate day = db::parseDate(argKey(a, index));
    if (!day.isValid())
        return {QString(), QString()};
    return {db::isoDate(day), db::isoDate(day.addDays(1))};
}

// The admissions discharged on a day, by station.
Recordset dailyDischarge(Connection& c, const QVariantList& a) {
    const auto [from, to] = dayRange(a, 0);
    return c.open(
        QStringLiteral(
            "SELECT coalesce(nullif(coalesce(s.Station, p.StationID), ''), '(NO STATION)') "
            "AS Station, p.IDNum, "
            "%1 AS PatientName, coalesce(p.RoomID, '') AS RoomID, p.AdmDate, "
            "p.DischargeDate, %2 AS Doctor "
            "FROM Patient_Data.tbPatient p "
            "LEFT JOIN Patient_Data.tbMaster m ON m.HospNum = p.HospNum "
            "LEFT JOIN Build_File.tbCoStation s ON s.StationID = p.StationID "
            "LEFT JOIN Build_File.tbcodoctor d ON d.DoctorID = p.DoctorID "
            "WHERE p.DischargeDate >= ? AND p.DischargeDate < ? "
            "ORDER BY Station, PatientName, p.IDNum")
            .arg(QLatin1String(kPatientName), QLatin1String(kDoctorName)),
        {from, to});
}

// What a stock-card line x is, as the stock on hand reads it (StockOnHand.h).
const StockCardLineKinds& kinds() {
    static const StockCardLineKinds k = stockCardLineKinds(QStringLiteral("x"));
    return k;
}

// The stock-card lines the income reports count: the patients' own charges, returns and
// corrections; not the lines of cash sales, which the cash stock card reports, nor those of a
// receipt's replacement (under the receipt's OR number), which were paid in cash.
QString patientLines() {
    return QStringLiteral("x.SummaryCode IN ('PH', 'PC') AND x.IdNum <> 'CASH' "
                          "AND x.CashIDnum IS NULL AND NOT EXISTS (SELECT 1 FROM "
                          "Billing.tbCashCommunication r WHERE r.ORNumber = x.RefNum)");
}

// A line's quantity or amount as the income reports count it: a return or a correction takes
// back from the patient's charges, so it counts negative.
QString creditedNegative(const QString& column) {
    return QStringLiteral("CASE WHEN %1 OR %2 THEN -x.%3 ELSE x.%3 END")
        .arg(kinds().returned, kinds().corrected, column);
}

// The charge, return and correction lines of a day: returns and corrections carry a negative
// quantity and amount. The charges column holds the charges less their corrections (a correction
// lowers the charge it corrects), the returns column the returns. Cash sales and receipt
// replacements are left out.
enum class IncomeLines {
    InPatients,   // by shift and station
    OutPatients,  // by shift and station
    OutByAccount, // out-patients by charge account
    Employees,    // out-patients on employees' accounts, by employee
};
Recordset incomeLines(Connection& c, const QVariantList& a, IncomeLines which) {
    const auto [from, to] = dayRange(a, 0);
    const bool in = which == IncomeLines::InPatients;
    QString order = QStringLiteral("Shift, Station");
    if (which == IncomeLines::OutByAccount || which == IncomeLines::Employees)
        order = QStringLiteral("Account");
    return c.open(
        QStringLiteral(
            "SELECT coalesce(x.Shift, 0) AS Shift, "
            "coalesce(nullif(coalesce(s.Station, p.StationID), ''), '(NO STATION)') AS "
            "Station, "
            "coalesce(nullif(coalesce(k.Company, x.AccountNum, p.AccountNum), ''), '(NO ACCOUNT)') "
            "AS Account, "
            "x.RefNum, x.IdNum, CASE WHEN m.HospNum IS NULL THEN x.IdNum ELSE %1 END AS "
            "PatientName, "
            "x.ItemID, "
            "coalesce(i.ItemName, x.ItemID) || CASE WHEN coalesce(i.ItemDesc, '') = '' THEN '' "
            "ELSE ' ' || i.ItemDesc END AS ItemName, "
            "%7 AS Quantity, %8 AS Amount, "
            "CASE WHEN %9 THEN 0 ELSE %8 END AS Charges, "
            "CASE WHEN %9 THEN -x.Amount ELSE 0 END AS Returns "
            "FROM Inventory.tbInvStockCard x "
            "LEFT JOIN %2 p ON p.IDNum = x.IdNum "
            "LEFT JOIN Patient_Data.tbMaster m ON m.HospNum = p.HospNum "
            "LEFT JOIN Build_File.tbCoStation s ON s.StationID = p.StationID "
            "LEFT JOIN Build_File.tbCoCompany k ON k.AccountNum = coalesce(x.AccountNum, "
            "p.AccountNum) "
            "LEFT JOIN Inventory.tbInvMaster i ON i.ItemID = x.ItemID "
            "WHERE x.TransDate >= ? AND x.TransDate < ? AND %6 "
            "AND %3%4 "
            "ORDER BY %5, x.RefNum, x.StockCardID")
            .arg(QLatin1String(kPatientName),
                 in ? QStringLiteral("Patient_Data.tbPatient")
                    : QStringLiteral("Patient_Data.tbOutPatient"),
                 in ? QStringLiteral("x.PatientType IS NULL")
                    : QStringLiteral("x.PatientType = 'O'"),
                 which == IncomeLines::Employees ? QStringLiteral(" AND k.Class = 'S'") : QString(),
                 order, patientLines(), creditedNegative(QStringLiteral("Quantity")),
                 creditedNegative(QStringLiteral("Amount")), kinds().returned),
        {from, to});
}

Recordset incomeReport(Connection& c, const QVariantList& a) {
    return incomeLines(c, a, IncomeLines::InPatients);
}
Recordset incomeReportOpd(Connection& c, const QVariantList& a) {
    return incomeLines(c, a, IncomeLines::OutPatients);
}
Recordset incomeReportOpdByAccount(Connection& c, const QVariantList& a) {
    return incomeLines(c, a, IncomeLines::OutByAccount);
}
Recordset incomeReportEmployees(Connection& c, const QVariantList& a) {
    return incomeLines(c, a, IncomeLines::Employees);
}

// What one dispenser issued on a day, by slip: the charges, cash sales and the new items of
// receipt replacements; returns, corrections and what a replacement takes back are left out.
Recordset postedByDispenser(Connection& c, const QVariantList& a) {
    const auto [from, to] = dayRange(a, 1);
    return c.open(
        QStringLiteral(
            "SELECT x.RefNum, x.IdNum, x.TransDate, x.ItemID, "
            "coalesce(i.ItemName, x.ItemID) || CASE WHEN coalesce(i.ItemDesc, '') = '' THEN '' "
            "ELSE ' ' || i.ItemDesc END AS ItemName, x.Quantity, x.Amount "
            "FROM Inventory.tbInvStockCard x "
            "LEFT JOIN Inventory.tbInvMaster i ON i.ItemID = x.ItemID "
            "WHERE x.UserID = ? AND x.TransDate >= ? AND x.TransDate < ? "
            "AND NOT %1 "
            "ORDER BY x.RefNum, x.StockCardID")
            .arg(kinds().comesBack),
        {argKey(a, 0), from, to});
}

// From the first moment of the start date to the first moment after the end date, read from two
// "mm/dd/yyyy" (or ISO) arguments.
std::pair<QString, QString> dateRange(const QVariantList& a, int start, int end) {
    const QDate first = db::parseDate(argKey(a, start));
    const QDate last = db::parseDate(argKey(a, end));
    if (!first.isValid() || !last.isValid())
        return {QString(), QString()};
    return {db::isoDate(first), db::isoDate(last.addDays(1))};
}

// A line's quantity in the column of what it is: issued (charges, cash sales, a replacement's new
// items), returned (returns, and what a replacement takes back) or corrected (corrections); the
// net is what left the stock: issued less returned less corrected. With `summed`, each column is
// a sum over the lines.
QString quantityColumns(bool summed) {
    const StockCardLineKinds& k = kinds();
    const QString column = summed ? QStringLiteral("sum(%1) AS %2") : QStringLiteral("%1 AS %2");
    return QStringList{
        column.arg(QStringLiteral("CASE WHEN %1 THEN 0 ELSE x.Quantity END").arg(k.comesBack),
                   QStringLiteral("Issued")),
        column.arg(QStringLiteral("CASE WHEN %1 AND NOT %2 THEN x.Quantity ELSE 0 END")
                       .arg(k.comesBack, k.corrected),
                   QStringLiteral("Returned")),
        column.arg(QStringLiteral("CASE WHEN %1 THEN x.Quantity ELSE 0 END").arg(k.corrected),
                   QStringLiteral("Corrected")),
        column.arg(
            QStringLiteral("CASE WHEN %1 THEN -x.Quantity ELSE x.Quantity END").arg(k.comesBack),
            QStringLiteral("Net"))}
        .join(QStringLiteral(", "));
}

// Every line of one item at a location over a range: date, slip, patient, station, issued,
// returned, corrected and net, with what the logbook adds: the doctor the line names, his S2
// number (or the one typed for an outside doctor, kept on the line) and the dispenser.
Recordset itemDistribution(Connection& c, const QVariantList& a) {
    const auto [from, to] = dateRange(a, 0, 1);
    return c.open(
        QStringLiteral(
            "SELECT x.TransDate, x.RefNum, x.IdNum, "
            "CASE WHEN m.HospNum IS NULL THEN x.IdNum ELSE %1 END AS PatientName, "
            "coalesce(s.Station, p.StationID, o.StationID, '') AS Station, %2, "
            "%3 AS Doctor, coalesce(nullif(trim(coalesce(x.s2number, '')), ''), d.s2number, '') "
            "AS S2Number, "
            "coalesce(e.Name, x.UserID, '') AS Dispenser "
            "FROM Inventory.tbInvStockCard x "
            "LEFT JOIN Patient_Data.tbPatient p ON p.IDNum = x.IdNum "
            "LEFT JOIN Patient_Data.tbOutPatient o ON o.IDNum = x.IdNum "
            "LEFT JOIN Patient_Data.tbMaster m ON m.HospNum = coalesce(p.HospNum, o.HospNum) "
            "LEFT JOIN Build_File.tbCoStation s ON s.StationID = coalesce(p.StationID, "
            "o.StationID) "
            "LEFT JOIN Build_File.tbcodoctor d ON d.DoctorID = x.DoctorID "
            "LEFT JOIN (SELECT EmployeeID, max(Name) AS Name FROM PASSWORD.tbpasswordmain "
            "GROUP BY EmployeeID) e ON e.EmployeeID = x.UserID "
            "WHERE x.ItemID = ? AND x.TransDate >= ? AND x.TransDate < ? AND x.LocationID = ? "
            "AND x.SummaryCode IN ('PH', 'PC') "
            "ORDER BY x.TransDate, x.StockCardID")
            .arg(QLatin1String(kPatientName), quantityColumns(false), QLatin1String(kDoctorName)),
        {argKey(a, 2), from, to, argKey(a, 3)});
}

// The items issued, taken back or corrected over a range, a line per item with its
// classification: issued, returned, corrected, net and the net amount (returns and corrections
// negative); either one dispenser's (by item name) or one location's (by classification).
Recordset itemTotals(Connection& c, const QVariantList& a, bool byDispenser) {
    const auto [from, to] = dateRange(a, 0, 1);
    return c.open(
        QStringLiteral(
            "SELECT coalesce(k.ItemClassificationName, 'UNCLASSIFIED') AS Classification, "
            "t.ItemID, coalesce(i.ItemName, t.ItemID) || CASE WHEN coalesce(i.ItemDesc, '') = '' "
            "THEN '' ELSE ' ' || i.ItemDesc END AS ItemName, t.Issued, t.Returned, t.Corrected, "
            "t.Net, t.Amount "
            "FROM (SELECT x.ItemID, %3, round(sum(%4), 2) AS Amount "
            "FROM Inventory.tbInvStockCard x "
            "WHERE x.%1 = ? AND x.TransDate >= ? AND x.TransDate < ? "
            "AND x.SummaryCode IN ('PH', 'PC') GROUP BY x.ItemID) t "
            "LEFT JOIN Inventory.tbInvMaster i ON i.ItemID = t.ItemID "
            "LEFT JOIN Inventory.tbinvclassification k "
            "ON k.ItemClassificationID = i.ItemClassificationID "
            "ORDER BY %2ItemName, t.ItemID")
            .arg(byDispenser ? QStringLiteral("UserID") : QStringLiteral("LocationID"),
                 byDispenser ? QString() : QStringLiteral("Classification, "),
                 quantityColumns(true), creditedNegative(QStringLiteral("Amount"))),
        {argKey(a, 2), from, to});
}

// Inventory..Pharma_RptDistributionUser (start, end, dispenser).
Recordset userDistribution(Connection& c, const QVariantList& a) {
    return itemTotals(c, a, true);
}

// Inventory..Pharma_RptDistributionAll (start, end, location).
Recordset allDistribution(Connection& c, const QVariantList& a) {
    return itemTotals(c, a, false);
}

// The patients still in the hospital whose discharge notice came, with a department's clearance
// ("NOT CLEARED" while there is none) and the requests to the pharmacy still pending. Notices
// given after the day are left out when a day is given.
Recordset dischargeNotices(Connection& c, const QString& department, const QString& before) {
    return c.open(
        QStringLiteral(
            "SELECT coalesce(nullif(coalesce(s.Station, p.StationID), ''), '(NO STATION)') "
            "AS Station, p.IDNum, %1 AS PatientName, "
            "coalesce(p.RoomID, '') AS RoomID, n.NoticeDate, coalesce(n.DischargeNurse, '') AS "
            "Nurse, "
            "k.ClearDate, CASE WHEN k.IDNum IS NULL THEN 'NOT CLEARED' ELSE "
            "coalesce(e.Name, k.UserID, '') END AS ClearedBy, "
            "(SELECT count(*) FROM Station.tbnursecommunicationfile r WHERE r.IdNum = p.IDNum "
            "AND r.RevenueID = 'PH' AND r.RecordStatus = 'P') AS Pending "
            "FROM Station.tbDischargeNotice n "
            "JOIN Patient_Data.tbPatient p ON p.IDNum = n.IDNum "
            "LEFT JOIN Patient_Data.tbMaster m ON m.HospNum = p.HospNum "
            "LEFT JOIN Build_File.tbCoStation s ON s.StationID = p.StationID "
            "LEFT JOIN Billing.tbClearance k ON k.IDNum = n.IDNum AND k.RevenueID = ? "
            "LEFT JOIN (SELECT EmployeeID, max(Name) AS Name FROM PASSWORD.tbpasswordmain "
            "GROUP BY EmployeeID) e ON e.EmployeeID = k.UserID "
            "WHERE p.DischargeDate IS NULL AND (? = '' OR n.NoticeDate < ?) "
            "ORDER BY Station, PatientName, p.IDNum")
            .arg(QLatin1String(kPatientName)),
        {department, before, before});
}

// Inventory..Pharma_RptForDischarge (day): the notices up to that day, with the pharmacy's
// clearance. An unreadable day selects nothing.
Recordset forDischarge(Connection& c, const QVariantList& a) {
    const auto [from, to] = dayRange(a, 0);
    if (to.isEmpty())
        return dischargeNotices(c, QStringLiteral("PH"), QStringLiteral("0"));
    return dischargeNotices(c, QStringLiteral("PH"), to);
}

// Inventory..Pharma_RptDischargeNotices (department): every notice with that department's
// clearance.
Recordset patientsWithNotice(Connection& c, const QVariantList& a) {
    return dischargeNotices(c, argKey(a, 0), QString());
}

// The cash-sale lines of a cash report date, by shift and slip: the buyer is the out-patient's
// name where the sale was for one, else what the sale was kept under.
Recordset cashDailyIncome(Connection& c, const QVariantList& a) {
    const QDate day = db::parseDate(argKey(a, 0));
    return c.open(
        QStringLiteral(
            "SELECT coalesce(x.Shift, 0) AS Shift, x.CISlip, coalesce(x.ORNumber, '') AS ORNumber, "
            "CASE WHEN m.HospNum IS NULL THEN coalesce(x.CashIDnum, x.IdNum, '') ELSE %1 END "
            "AS Customer, coalesce(i.ItemName, x.ItemID) || CASE WHEN coalesce(i.ItemDesc, '') = "
            "'' THEN '' ELSE ' ' || i.ItemDesc END AS ItemName, x.Quantity, x.UnitPrice, "
            "coalesce(x.Discount, 0) AS Discount, x.Amount, "
            "x.Amount + coalesce(x.Discount, 0) AS Gross "
            "FROM Inventory.tbPharmaCashStockCard x "
            "LEFT JOIN Patient_Data.tbOutPatient o ON o.IDNum = x.CashIDnum "
            "LEFT JOIN Patient_Data.tbMaster m ON m.HospNum = o.HospNum "
            "LEFT JOIN Inventory.tbInvMaster i ON i.ItemID = x.ItemID "
            "WHERE x.ReportDate = ? "
            "ORDER BY Shift, x.CISlip, x.CashStockCardID")
            .arg(QLatin1String(kPatientName)),
        {day.isValid() ? db::isoDate(day) : QString()});
}

// The balance of a regulated item at a location at the end of a range: today's stock on hand
// with what the lines posted since the range moved taken back (the stock on hand's rule).
double balanceAfterRange(Connection& c, const QVariantList& a) {
    const QString to = dateRange(a, 0, 1).second;
    const QString item = argKey(a, 2);
    const QString location = argKey(a, 3);
    const double onHand =
        c.open(QStringLiteral("SELECT coalesce(sum(StockOnHand), 0) AS OnHand FROM "
                              "Inventory.tbinvent WHERE ItemID = ? AND LocationID = ?"),
               {item, location})
            .value(0, 0)
            .toDouble();
    if (to.isEmpty())
        return onHand;
    const double movedSince =
        c.open(QStringLiteral("SELECT coalesce(sum(CASE WHEN %1 THEN x.Quantity ELSE -x.Quantity "
                              "END), 0) AS Moved FROM Inventory.tbInvStockCard x "
                              "WHERE x.ItemID = ? AND x.TransDate >= ? AND x.LocationID = ?")
                   .arg(kinds().comesBack),
               {item, to, location})
            .value(0, 0)
            .toDouble();
    return onHand - movedSince;
}

// A regulated item's lines at a location over a range (as itemDistribution), each with the
// balance after it, worked back from the balance at the end of the range.
Recordset pdeaLines(Connection& c, const QVariantList& a) {
    const Recordset lines = itemDistribution(c, a);
    const int net = lines.fieldIndex(QStringLiteral("Net"));
    QVector<QVector<QVariant>> rows = lines.rows();
    double after = balanceAfterRange(c, a);
    for (qsizetype i = rows.size() - 1; i >= 0; --i) {
        rows[i] << after;
        after += rows[i].at(net).toDouble();
    }
    QStringList names = lines.fieldNames();
    names << QStringLiteral("Balance");
    return Recordset(names, rows);
}

// Inventory..Pharma_RptPDEABalance (start, end, item, location): the item's opening and closing
// balance of the range, whether or not the range holds a line.
Recordset pdeaBalance(Connection& c, const QVariantList& a) {
    const double closing = balanceAfterRange(c, a);
    const auto [from, to] = dateRange(a, 0, 1);
    double netOfRange = 0;
    if (!from.isEmpty())
        netOfRange = c.open(QStringLiteral("SELECT coalesce(sum(CASE WHEN %1 THEN -x.Quantity "
                                           "ELSE x.Quantity END), 0) AS Net "
                                           "FROM Inventory.tbInvStockCard x WHERE x.ItemID = ? "
                                           "AND x.TransDate >= ? AND x.TransDate < ? "
                                           "AND x.LocationID = ?")
                                .arg(kinds().comesBack),
                            {argKey(a, 2), from, to, argKey(a, 3)})
                         .value(0, 0)
                         .toDouble();
    return Recordset({QStringLiteral("Opening"), QStringLiteral("Closing")},
                     {{closing + netOfRange, closing}});
}

// This workstation's id, as the server's functions read it.
QString hostIdOf(Connection& c) {
    return c.open(QStringLiteral("SELECT Host_ID() AS HostID")).value(0, 0).toString();
}

// Inventory..PharmaIncomeSummary_Delete: this workstation's summary lines.
Recordset incomeSummaryDelete(Connection& c, const QVariantList&) {
    deleteLines(c, QStringLiteral("IncomeSummary"), {hostIdOf(c)});
    return Recordset();
}

// Inventory..PharmaIncomeSummary_Load (start, end): a line per day of the range with in-patient
// charges, returns and out-patient charges, as the daily income reports count them (the charges
// less their corrections). The days of the range are replaced, so a second load does not add up
// twice.
Recordset incomeSummaryLoad(Connection& c, const QVariantList& a) {
    const auto [from, to] = dateRange(a, 0, 1);
    const QString first = from.left(10);
    const QString after = to.left(10);
    db::Transaction transaction(c);
    deleteLines(c, QStringLiteral("IncomeSummary"), {hostIdOf(c), first, after});
    c.execute(
        QStringLiteral(
            "INSERT INTO Inventory.tbPharmaIncomeSummary (HostID, SummaryDate, InPatientCharges, "
            "ChargeReturns, OPDCharges, CashSales) "
            "SELECT Host_ID(), d.SummaryDate, d.InPatientCharges, d.ChargeReturns, d.OPDCharges, 0 "
            "FROM (SELECT substr(x.TransDate, 1, 10) AS SummaryDate, "
            "round(sum(CASE WHEN %2 OR x.PatientType IS NOT NULL THEN 0 ELSE %3 END), 2) "
            "AS InPatientCharges, "
            "round(sum(CASE WHEN %2 THEN x.Amount ELSE 0 END), 2) AS ChargeReturns, "
            "round(sum(CASE WHEN %2 OR x.PatientType IS NULL THEN 0 ELSE %3 END), 2) AS OPDCharges "
            "FROM Inventory.tbInvStockCard x "
            "WHERE x.TransDate >= ? AND x.TransDate < ? AND %1 "
            "AND (x.PatientType IS NULL OR x.PatientType = 'O') "
            "GROUP BY substr(x.TransDate, 1, 10)) d")
            .arg(patientLines(), kinds().returned, creditedNegative(QStringLiteral("Amount"))),
        {from, to});
    transaction.commit();
    return Recordset();
}

// Inventory..PharmaIncomeSummary_Load_Two (start, end): the cash sales of each cash report date
// of the range, net of their discounts, on the day's line (a line of its own for a day that had
// only cash sales).
Recordset incomeSummaryLoadTwo(Connection& c, const QVariantList& a) {
    const auto [from, to] = dateRange(a, 0, 1);
    const QString first = from.left(10);
    const QString after = to.left(10);
    const Recordset days =
        c.open(QStringLiteral("SELECT x.ReportDate, round(sum(x.Amount), 2) AS CashSales "
                              "FROM Inventory.tbPharmaCashStockCard x "
                              "WHERE x.ReportDate >= ? AND x.ReportDate < ? "
                              "GROUP BY x.ReportDate"),
               {first, after});
    db::Transaction transaction(c);
    for (const auto& day : days.rows()) {
        if (c.execute(QStringLiteral("UPDATE Inventory.tbPharmaIncomeSummary SET CashSales = ? "
                                     "WHERE HostID = Host_ID() AND SummaryDate = ?"),
                      {day.at(1), day.at(0)}) == 0)
            c.execute(QStringLiteral("INSERT INTO Inventory.tbPharmaIncomeSummary (HostID, "
                                     "SummaryDate, CashSales) VALUES (Host_ID(), ?, ?)"),
                      {day.at(0), day.at(1)});
    }
    transaction.commit();
    return Recordset();
}

// Inventory..Pharma_RptSeniorDispensed (start, end, supplier; "" every supplier): the charge,
// return and correction lines of senior-citizen admissions and out-patient visits over a range,
// by the item's supplier; returns and corrections count negative. A line's discount is the one it
// was given when posted (any item, a supply too); a line given none has the one the posted lists
// give afterwards: the rate of its amount, rounded once, on the items that take it, for the
// admissions and visits the pharmacy discounts. No line is discounted twice.
Recordset seniorDispensed(Connection& c, const QVariantList& a) {
    const auto [from, to] = dateRange(a, 0, 1);
    const QString supplier = argKey(a, 2);
    const Recordset lines = c.open(
        QStringLiteral(
            "SELECT coalesce(i.SupplierID, '') AS SupplierID, "
            "coalesce(u.SupplierName, 'NO SUPPLIER') AS SupplierName, x.TransDate, x.RefNum, "
            "x.IdNum, %1 AS PatientName, coalesce(m.SeniorCitizenID, '') AS SeniorCitizenID, "
            "coalesce(i.ItemName, x.ItemID) || CASE WHEN coalesce(i.ItemDesc, '') = '' THEN '' "
            "ELSE ' ' || i.ItemDesc END AS ItemName, "
            "%3 AS Quantity, %4 AS Amount, %5 AS Given, "
            "CASE WHEN coalesce(p.PharmaSeniorDiscounted, o.PharmaSeniorDiscounted, 0) = 1 "
            "AND i.IsSeniorDiscounted = 1 THEN r.Rate ELSE 0 END AS Rate "
            "FROM Inventory.tbInvStockCard x "
            "LEFT JOIN Patient_Data.tbPatient p ON p.IDNum = x.IdNum AND x.PatientType IS NULL "
            "LEFT JOIN Patient_Data.tbOutPatient o ON o.IDNum = x.IdNum AND x.PatientType = 'O' "
            "JOIN Patient_Data.tbMaster m ON m.HospNum = coalesce(p.HospNum, o.HospNum) "
            "LEFT JOIN Inventory.tbInvMaster i ON i.ItemID = x.ItemID "
            "LEFT JOIN Inventory.tbInvSupplier u ON u.SupplierID = i.SupplierID "
            "CROSS JOIN (SELECT coalesce(max(SeniorCitizenDiscount), 0) AS Rate "
            "FROM Inventory.tbPharmaOptions) r "
            "WHERE x.TransDate >= ? AND x.TransDate < ? AND %2 "
            "AND (coalesce(p.SeniorCitizen, o.SeniorCitizen, 0) = 1 "
            "OR coalesce(p.PharmaSeniorDiscounted, o.PharmaSeniorDiscounted, 0) = 1) "
            "AND (? = '' OR i.SupplierID = ?) "
            "ORDER BY SupplierName, SupplierID, x.TransDate, x.StockCardID")
            .arg(QLatin1String(kPatientName), patientLines(),
                 creditedNegative(QStringLiteral("Quantity")),
                 creditedNegative(QStringLiteral("Amount")),
                 QStringLiteral("coalesce(%1, 0)")
                     .arg(creditedNegative(QStringLiteral("Discount")))),
        {from, to, supplier, supplier});
    // The rate is applied here, to whole centavos, as the lists apply it.
    const int amount = lines.fieldIndex(QStringLiteral("Amount"));
    const int given = lines.fieldIndex(QStringLiteral("Given"));
    const int rate = lines.fieldIndex(QStringLiteral("Rate"));
    QVector<QVector<QVariant>> rows;
    rows.reserve(lines.recordCount());
    for (QVector<QVariant> row : lines.rows()) {
        platform::Money discount = platform::Money::fromValue(row.at(given));
        if (discount.isZero())
            discount = platform::Money::fromValue(row.at(amount)).percent(row.at(rate).toDouble());
        row[amount] = platform::Money::fromValue(row.at(amount)).toValue();
        row.resize(given);
        row << discount.toValue();
        rows << row;
    }
    QStringList names = lines.fieldNames().mid(0, given);
    names << QStringLiteral("Discount");
    return Recordset(names, rows);
}

void registerReportStandIns() {
    using db::Registry::addProcedure;
    addProcedure(QStringLiteral("Inventory.Pharma_RptAdmissionList"), &admissionList);
    addProcedure(QStringLiteral("Inventory.Pharma_RptListUnitDose"), &listUnitDose);
    addProcedure(QStringLiteral("Billing.Pharma_RptVerification"), &verification);
    addProcedure(QStringLiteral("Inventory.Pharma_RptCriticalStock"), &criticalStock);
    addProcedure(QStringLiteral("Inventory.Pharma_RptHospitalInfo"), &hospitalInfo);
    addProcedure(QStringLiteral("Inventory.Pharma_GetPharmaPatientsCategory"), &patientsCategory);
    addProcedure(QStringLiteral("Inventory.Pharma_RptDailyDischarge"), &dailyDischarge);
    addProcedure(QStringLiteral("Inventory.Pharma_RptIncomeReport"), &incomeReport);
    addProcedure(QStringLiteral("Inventory.Pharma_RptIncomeReportOPD"), &incomeReportOpd);
    addProcedure(QStringLiteral("Inventory.Pharma_RptPostedByDispenser"), &postedByDispenser);
    addProcedure(QStringLiteral("Inventory.Pharma_RptIncomeReportOPDZUL"),
                 &incomeReportOpdByAccount);
    addProcedure(QStringLiteral("Inventory.Pharma_RptIncomeReportOPDSis"), &incomeReportEmployees);
    addProcedure(QStringLiteral("Inventory.Pharma_RptDistribution"), &itemDistribution);
    addProcedure(QStringLiteral("Inventory.Pharma_RptDistributionUser"), &userDistribution);
    addProcedure(QStringLiteral("Inventory.Pharma_RptDistributionAll"), &allDistribution);
    addProcedure(QStringLiteral("Inventory.Pharma_RptForDischarge"), &forDischarge);
    addProcedure(QStringLiteral("Inventory.Pharma_RptPDEA"), &pdeaLines);
    addProcedure(QStringLiteral("Inventory.Pharma_RptPDEABalance"), &pdeaBalance);
    addProcedure(QStringLiteral("Inventory.Pharma_RptCashDailyIncome"), &cashDailyIncome);
    addProcedure(QStringLiteral("Inventory.Pharma_RptDischargeNotices"), &patientsWithNotice);
    addProcedure(QStringLiteral("Inventory.PharmaIncomeSummary_Delete"), &incomeSummaryDelete);
    addProcedure(QStringLiteral("Inventory.PharmaIncomeSummary_Load"), &incomeSummaryLoad);
    addProcedure(QStringLiteral("Inventory.PharmaIncomeSummary_Load_Two"), &incomeSummaryLoadTwo);
    addProcedure(QStringLiteral("Inventory.Pharma_RptSeniorDispensed"), &seniorDispensed);
}

} // namespace

Module reportsModule() {
    Module module;
    module.name = QStringLiteral("reports");
    module.schema = {QString::fromUtf8(kReportsSchema)};
    // A day's sums on a server: as many pesos as the day's lines add up to (each line below
    // 10,000,000,000.00, a day's total may be more), never a numeric field overflow.
    module.serverFunctions = {QStringLiteral(
        "ALTER TABLE inventory.tbpharmaincomesummary ALTER COLUMN inpatientcharges TYPE NUMERIC, "
        "ALTER COLUMN chargereturns TYPE NUMERIC, ALTER COLUMN opdcharges TYPE NUMERIC, "
        "ALTER COLUMN cashsales TYPE NUMERIC")};
    module.registerStandIns = &registerReportStandIns;
    return module;
}

} // namespace hospitaldb
