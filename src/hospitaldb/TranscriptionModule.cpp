#include "hospitaldb/TranscriptionModule.h"

#include "platform/db/Connection.h"
#include "platform/db/Registry.h"

namespace hospitaldb {
namespace {

using db::Connection;
using db::Recordset;

const char* const kTranscriptionSchema = R"sql(
-- The open transcribed orders, found without reading the dispensed and revoked ones.
CREATE INDEX IF NOT EXISTS Inventory.ixPrescriptionOpen ON tbInvPrescription(RecordStatus, IdNum);
)sql";

// "LASTNAME, FIRSTNAME M." of the tbMaster or tbcodoctor row under the alias.
QString personName(const QString& a) {
    return QStringLiteral("CASE WHEN %1.LastName IS NULL AND %1.FirstName IS NULL THEN '' ELSE "
                          "coalesce(%1.LastName, '') || ', ' || coalesce(%1.FirstName, '') || "
                          "CASE WHEN coalesce(%1.MiddleName, '') = '' THEN '' ELSE ' ' || "
                          "substr(%1.MiddleName, 1, 1) || '.' END END")
        .arg(a);
}

// An ISO date as "mm/dd/yyyy"; NULL stays NULL.
QString transcriptionMdy(const QString& column) {
    return QStringLiteral("CASE WHEN %1 LIKE '____-__-__%' THEN substr(%1, 6, 2) || '/' || "
                          "substr(%1, 9, 2) || '/' || substr(%1, 1, 4) END")
        .arg(column);
}

// Inventory.dbo.Pharma_PatientTranscription (revenue, option): one row per admitted patient and
// room whose transcribed orders are still open (neither dispensed nor revoked): hospital number,
// admission, name, room, station, station id, billing date, the nurse who transcribed the first
// order, address. Option 1 orders by name, any other by the first order's time.
Recordset patientTranscription(Connection& c, const QVariantList& a) {
    const QString revenue = argKey(a, 0).isEmpty() ? QStringLiteral("PH") : argKey(a, 0);
    const bool sorted = argKey(a, 1) == QLatin1String("1");
    const QString sql =
        QStringLiteral(
            "SELECT p.HospNum AS \"HospNum\", o.IdNum AS \"IdNum\", %1 AS \"PatientName\", "
            "o.RoomID AS \"RoomID\", coalesce(s.Station, p.StationID, '') AS \"Station\", "
            "coalesce(p.StationID, '') AS \"StationID\", coalesce(%2, '') AS \"Billed\", "
            "coalesce((SELECT max(w.Name) FROM PASSWORD.tbpasswordmain w WHERE w.EmployeeID = "
            "(SELECT min(f.UserID) FROM Inventory.tbInvPrescription f WHERE f.IdNum = o.IdNum "
            "AND coalesce(f.RoomID, '') = o.RoomID AND f.RecordStatus IS NULL AND f.TransDate = "
            "o.FirstOrder)), '') AS \"RequestedBy\", coalesce(m.Address, '') AS \"Address\" "
            "FROM (SELECT IdNum, coalesce(RoomID, '') AS RoomID, min(TransDate) AS FirstOrder "
            "FROM Inventory.tbInvPrescription WHERE RecordStatus IS NULL AND "
            "coalesce(RevenueID, 'PH') = ? GROUP BY IdNum, coalesce(RoomID, '')) o "
            "JOIN Patient_Data.tbPatient p ON p.IDNum = o.IdNum "
            "LEFT JOIN Patient_Data.tbMaster m ON m.HospNum = p.HospNum "
            "LEFT JOIN Build_File.tbCoStation s ON s.StationID = p.StationID "
            "WHERE p.DischargeDate IS NULL ORDER BY %3")
            .arg(personName(QStringLiteral("m")), transcriptionMdy(QStringLiteral("p.BillingDate")),
                 sorted ? QStringLiteral("\"PatientName\", o.IdNum, o.RoomID")
                        : QStringLiteral("o.FirstOrder, o.IdNum, o.RoomID"));
    return c.open(sql, {revenue});
}

// Inventory.dbo.Pharma_RptTranscriptionNote (admission): the open transcribed orders of the
// admission, oldest first, each with the patient's heading: name, hospital number, room,
// station, attending doctor; the order's time, item, quantity, dosage, remarks, ordering doctor,
// the nurse who transcribed it, and the two as one line (OrderNote).
Recordset transcriptionNote(Connection& c, const QVariantList& a) {
    const QString sql =
        QStringLiteral(
            "SELECT %1 AS PatientName, p.HospNum AS HospNum, p.IDNum AS IdNum, "
            "coalesce(p.RoomID, '') AS Room, coalesce(s.Station, p.StationID, '') AS Station, "
            "%2 AS Attending, o.RequestNum AS RequestNum, o.TransDate AS TransDate, "
            "o.ItemID AS ItemID, coalesce(i.ItemName || ' ' || coalesce(i.ItemDesc, ''), "
            "o.ItemID) AS Item, o.Quantity AS Quantity, coalesce(d.Dosage, o.DosageID, '') AS "
            "Dosage, coalesce(o.Remarks, '') AS Remarks, %3 AS Doctor, %4 AS TranscribedBy, CASE "
            "WHEN r.DoctorID IS NULL THEN '' "
            "ELSE 'Ordered by DR. ' || %3 || '; ' END || 'transcribed by ' || %4 AS OrderNote "
            "FROM Inventory.tbInvPrescription o "
            "JOIN Patient_Data.tbPatient p ON p.IDNum = o.IdNum "
            "LEFT JOIN Patient_Data.tbMaster m ON m.HospNum = p.HospNum "
            "LEFT JOIN Build_File.tbCoStation s ON s.StationID = p.StationID "
            "LEFT JOIN Build_File.tbcodoctor a ON a.DoctorID = p.DoctorID "
            "LEFT JOIN Build_File.tbcodoctor r ON r.DoctorID = o.DoctorID "
            "LEFT JOIN Inventory.tbInvMaster i ON i.ItemID = o.ItemID "
            "LEFT JOIN Build_File.tbcodosage d ON d.DosageID = o.DosageID "
            "WHERE o.IdNum = ? AND o.RecordStatus IS NULL ORDER BY o.TransDate, o.RequestNum")
            .arg(personName(QStringLiteral("m")), personName(QStringLiteral("a")),
                 personName(QStringLiteral("r")),
                 QStringLiteral("coalesce((SELECT max(w.Name) FROM PASSWORD.tbpasswordmain w "
                                "WHERE w.EmployeeID = o.UserID), coalesce(o.UserID, ''))"));
    return c.open(sql, {argKey(a, 0)});
}

void registerTranscriptionStandIns() {
    db::Registry::addProcedure(QStringLiteral("Inventory.Pharma_PatientTranscription"),
                               &patientTranscription);
    db::Registry::addProcedure(QStringLiteral("Inventory.Pharma_RptTranscriptionNote"),
                               &transcriptionNote);
}

} // namespace

Module transcriptionModule() {
    Module module;
    module.name = QStringLiteral("transcription notes");
    module.schema = {QString::fromLatin1(kTranscriptionSchema)};
    module.registerStandIns = &registerTranscriptionStandIns;
    return module;
}

} // namespace hospitaldb
