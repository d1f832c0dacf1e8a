/*
 * Builds the pharmacy request board's queries and loads one admission into public fields. The
 * board query groups pending 'PH' request lines by patient and requesting station first, then
 * joins the patient, master and station rows to each group. The optional station filter and search
 * add placeholders in the same order in which LoadCommunication binds its parameters. The
 * unit-dose list reuses the board's column names and positions, so one grid can show either
 * result.
 */
#include "suite/PatientComponent.h"

#include "platform/db/Connection.h"
#include "platform/db/Dates.h"
#include "platform/db/Like.h"
#include "suite/ComponentSql.h"

namespace suite {
namespace {

// Stands in for the billing date while an admission has no valid one. The header documents this
// value to callers.
const QString kNoBill = QStringLiteral("01/01/1900");

// The board's columns over a grouping `r` of pending lines (IdNum, StationID, HospNum, Lines,
// FirstRequest). The grouping reads only the pending index; the patient rows are then found by
// their keys.
QString communicationSql(bool outPatients, bool oneStation, bool searching, bool fifo) {
    // The name expression is used twice, once as a column and once in the search condition, so
    // both read the same formatted name.
    const QString name = sql::personName(QStringLiteral("m"));
    const QString patients = outPatients ? QStringLiteral("Patient_Data.tbOutPatient")
                                         : QStringLiteral("Patient_Data.tbPatient");
    // Out-patients have no room; their lines go to the stock card under "OPD".
    const QString room =
        outPatients ? QStringLiteral("'OPD'") : QStringLiteral("coalesce(p.RoomID, '')");
    // The discharge-notice check comes first: a notice with no pharmacy clearance shows that
    // warning even for a cash-basis patient.
    const QString warning =
        outPatients ? QStringLiteral("''")
                    : QStringLiteral("CASE WHEN EXISTS (SELECT 1 FROM Station.tbDischargeNotice n "
                                     "WHERE n.IDNum = r.IdNum AND NOT EXISTS (SELECT 1 FROM "
                                     "Billing.tbClearance c WHERE c.IDNum = n.IDNum AND "
                                     "c.RevenueID = 'PH')) THEN 'DISCHARGE NOTICE' "
                                     "WHEN p.CashBasis = 1 THEN 'CASH BASIS' ELSE '' END");
    // %2 (the room) appears twice, once in the QTY column for prescription-marked patients and
    // once as Room. The patient join is a LEFT JOIN, so a request whose patient row is missing
    // still shows, with the hospital number taken from the request lines.
    QString text =
        QStringLiteral(
            "SELECT coalesce(p.HospNum, r.HospNum) AS \"Hospital #\", r.IdNum AS \"Admission #\", "
            "%1 AS \"Patient Name\", CASE WHEN p.RxMark = 1 THEN '(RX)-' || %2 "
            "ELSE CAST(r.Lines AS TEXT) END AS \"QTY\", %2 AS \"Room\", %3 AS \"RequestedDate\", "
            "coalesce(s.Station, r.StationID) AS \"Station\", r.StationID AS \"Station ID\", "
            "coalesce(%4, '') AS \"Billed\", %5 AS \"Warn\" "
            "FROM (SELECT IdNum, StationID, max(HospNum) AS HospNum, count(*) AS Lines, "
            "min(RequestDate) AS FirstRequest FROM Station.tbnursecommunicationfile "
            "WHERE RevenueID = 'PH' AND RecordStatus = 'P' AND PatientType = ?%6 "
            "GROUP BY IdNum, StationID) r "
            "LEFT JOIN %7 p ON p.IDNum = r.IdNum "
            "LEFT JOIN Patient_Data.tbMaster m ON m.HospNum = coalesce(p.HospNum, r.HospNum) "
            "LEFT JOIN Build_File.tbCoStation s ON s.StationID = r.StationID")
            .arg(name, room, sql::mdyTime(QStringLiteral("r.FirstRequest")),
                 sql::mdy(QStringLiteral("p.BillingDate")), warning,
                 oneStation ? QStringLiteral(" AND StationID = ?") : QString(), patients);
    // The WHERE is added after the joins, so it filters on the joined patient's name and numbers.
    // Each of the three LIKEs takes its own copy of the pattern. ESCAPE '!' makes '!' the escape
    // character in the bound patterns.
    if (searching)
        text += QStringLiteral(" WHERE upper(%1) LIKE upper(?) ESCAPE '!' OR upper(r.IdNum) LIKE "
                               "upper(?) ESCAPE '!' OR upper(coalesce(p.HospNum, r.HospNum)) LIKE "
                               "upper(?) ESCAPE '!'")
                    .arg(name);
    // Both orders add the id and then the station or the first request as tie-breakers, so rows
    // with equal keys keep a stable order between refreshes.
    text += fifo ? QStringLiteral(" ORDER BY r.FirstRequest, r.IdNum, r.StationID")
                 : QStringLiteral(" ORDER BY \"Patient Name\", r.IdNum, r.FirstRequest");
    return text;
}

} // namespace

db::Recordset PatientComponent::LoadCommunication(const QString& station, const QString& search,
                                                  int option, int sort, const QString& kind) {
    db::Connection& c = connection();
    // The kind is trimmed and compared case-insensitively, so " o" lists out-patients. Any other
    // value, including empty, lists in-patients.
    const bool outPatients = kind.trimmed().compare(QLatin1String("O"), Qt::CaseInsensitive) == 0;
    const bool oneStation = option == 1;
    const QString needle = search.trimmed();
    // Parameters must follow the placeholders' order: the patient type first, then the station
    // when option is 1, then the three search patterns.
    QVariantList params{outPatients ? QStringLiteral("O") : QStringLiteral("I")};
    if (oneStation)
        params << station.trimmed();
    // Found anywhere in the name or numbers; the typed text matches only itself.
    const QString pattern = db::likeContaining(needle);
    // The patterns are bound only when a search is given. This matches communicationSql adding the
    // WHERE clause only in that case.
    if (!needle.isEmpty())
        params << pattern << pattern << pattern;
    return c.open(communicationSql(outPatients, oneStation, !needle.isEmpty(), sort == 1), params);
}

// Any option other than 1 lists every station. A sort value of 1 orders by the earliest active
// order's start, and any other value orders by patient name.
db::Recordset PatientComponent::ListUnitDosePatients(const QString& station, int option, int sort) {
    db::Connection& c = connection();
    const bool oneStation = option == 1;
    // The inner join on admissions with no discharge date drops discharged patients and orders
    // without an admission row. Station columns come from the patient, not from the order.
    QString text =
        QStringLiteral(
            "SELECT p.HospNum AS \"Hospital #\", u.IdNum AS \"Admission #\", %1 AS "
            "\"Patient Name\", CASE WHEN p.RxMark = 1 THEN '(RX)-' || coalesce(p.RoomID, '') "
            "ELSE CAST(u.Orders AS TEXT) END AS \"QTY\", coalesce(p.RoomID, '') AS \"Room\", "
            "%2 AS \"RequestedDate\", coalesce(s.Station, coalesce(p.StationID, '')) AS "
            "\"Station\", "
            "coalesce(p.StationID, '') AS \"Station ID\", coalesce(%3, '') AS \"Billed\", "
            "'' AS \"Warn\" "
            "FROM (SELECT IdNum, count(*) AS Orders, min(StartDate) AS FirstStart "
            "FROM Station.tbNurseUnitDose WHERE RecordStatus = 'A' GROUP BY IdNum) u "
            "JOIN Patient_Data.tbPatient p ON p.IDNum = u.IdNum AND p.DischargeDate IS NULL "
            "LEFT JOIN Patient_Data.tbMaster m ON m.HospNum = p.HospNum "
            "LEFT JOIN Build_File.tbCoStation s ON s.StationID = p.StationID")
            .arg(sql::personName(QStringLiteral("m")), sql::mdy(QStringLiteral("u.FirstStart")),
                 sql::mdy(QStringLiteral("p.BillingDate")));
    QVariantList params;
    if (oneStation) {
        text += QStringLiteral(" WHERE p.StationID = ?");
        params << station.trimmed();
    }
    text += sort == 1 ? QStringLiteral(" ORDER BY u.FirstStart, u.IdNum")
                      : QStringLiteral(" ORDER BY \"Patient Name\", u.IdNum");
    return c.open(text, params);
}

bool PatientComponent::LoadInfo(const QVariant& admissionNumber) {
    db::Connection& c = connection();
    // Whitespace around the id is dropped. An empty id returns false without querying and keeps
    // the loaded admission.
    const QString id = admissionNumber.toString().trimmed();
    if (id.isEmpty())
        return false;
    const db::Recordset rs = c.open(
        QStringLiteral(
            "SELECT p.IDNum, p.HospNum, %1 AS PatientName, coalesce(p.RoomID, '') AS RoomID, "
            "coalesce(r.RoomClass, '') AS RoomClass, coalesce(p.StationID, '') AS StationID, "
            "coalesce(s.Station, '') AS Station, coalesce(p.DoctorID, '') AS DoctorID, "
            "%2 AS Doctor, coalesce(p.Age, '') AS Age, coalesce(m.Sex, '') AS Sex, "
            "coalesce(k.Company, '') AS Company, p.BillingDate, p.SeniorCitizen "
            "FROM Patient_Data.tbPatient p "
            "LEFT JOIN Patient_Data.tbMaster m ON m.HospNum = p.HospNum "
            "LEFT JOIN Build_File.tbCoRoom r ON r.RoomID = p.RoomID "
            "LEFT JOIN Build_File.tbCoStation s ON s.StationID = p.StationID "
            "LEFT JOIN Build_File.tbcodoctor d ON d.DoctorID = p.DoctorID "
            "LEFT JOIN Build_File.tbCoCompany k ON k.AccountNum = p.AccountNum "
            "WHERE p.IDNum = ?")
            .arg(sql::personName(QStringLiteral("m")), sql::personName(QStringLiteral("d"))),
        {id});
    // A missing admission leaves every field as the last successful LoadInfo set it.
    if (rs.recordCount() == 0)
        return false;

    AdmissionNumber = rs.text(QStringLiteral("IDNum"));
    HospitalNumber = rs.text(QStringLiteral("HospNum"));
    PatientName = rs.text(QStringLiteral("PatientName"));
    RoomNumber = rs.text(QStringLiteral("RoomID"));
    Room = rs.text(QStringLiteral("RoomClass"));
    StationID = rs.text(QStringLiteral("StationID"));
    Station = rs.text(QStringLiteral("Station"));
    DoctorID = rs.text(QStringLiteral("DoctorID"));
    Doctor = rs.text(QStringLiteral("Doctor"));
    Age = rs.text(QStringLiteral("Age"));
    Sex = rs.text(QStringLiteral("Sex"));
    Company = rs.text(QStringLiteral("Company"));
    // A null or unparsable billing date shows as kNoBill, so Billed is never empty after a
    // successful load.
    const QDate billed = db::parseDate(rs.field(QStringLiteral("BillingDate")));
    Billed = billed.isValid() ? db::mdy(billed) : kNoBill;
    // A null flag reads as 0 and gives false. Any non-zero value gives true.
    SeniorCitizen = rs.field(QStringLiteral("SeniorCitizen")).toInt() != 0;
    return true;
}

} // namespace suite
