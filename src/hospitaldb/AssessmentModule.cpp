#include "hospitaldb/AssessmentModule.h"

#include "platform/Clock.h"
#include "platform/Money.h"
#include "platform/db/Connection.h"
#include "platform/db/Dates.h"
#include "platform/db/Registry.h"

#include <utility>

namespace hospitaldb {
namespace {

using db::Connection;
using db::Recordset;

// An ISO moment as "mm/dd/yyyy" (NULL stays NULL).
QString mdy(const QString& column) {
    return QStringLiteral("substr(%1, 6, 2) || '/' || substr(%1, 9, 2) || '/' || substr(%1, 1, 4)")
        .arg(column);
}

QVariant textOrNull(const QString& text) {
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// Where the patient lies or was seen: room and station of the admission (an admission number is
// digits), else the station of the out-patient visit; nothing for a walk-in buyer.
std::pair<QVariant, QVariant> placeOf(Connection& c, const QString& patientId) {
    Recordset admission =
        c.open(QStringLiteral("SELECT RoomID, StationID FROM Patient_Data.tbPatient "
                              "WHERE IDNum = ?"),
               {patientId});
    if (admission.recordCount() > 0)
        return {admission.field(QStringLiteral("RoomID")),
                admission.field(QStringLiteral("StationID"))};
    Recordset visit =
        c.open(QStringLiteral("SELECT StationID FROM Patient_Data.tbOutPatient WHERE IDNum = ?"),
               {patientId});
    if (visit.recordCount() > 0)
        return {QVariant(), visit.field(QStringLiteral("StationID"))};
    return {};
}

// The item as the item master names it: name, a blank, description.
QVariant itemDescription(Connection& c, const QString& itemCode) {
    Recordset item = c.open(QStringLiteral("SELECT ItemName, coalesce(ItemDesc, '') AS ItemDesc "
                                           "FROM Inventory.tbInvMaster WHERE ItemID = ?"),
                            {itemCode});
    if (item.recordCount() == 0)
        return QVariant();
    return (item.text(QStringLiteral("ItemName")) + QLatin1Char(' ') +
            item.text(QStringLiteral("ItemDesc")))
        .trimmed();
}

// One assessed line, unpaid, stamped with the server's time. A walk-in buyer ("ASSESS") is filed
// under "CASH", the id of every cash customer.
struct AssessedLine {
    QString reference = {};
    QString patientName = {};
    QString itemCode = {};
    QVariant quantity = {};
    QVariant amount = {};
    QString employee = {};
    QString patientId = {};
    QString hospitalNumber = {};
    QString doctorCode = {};
    QVariant doctorName = {};
    QVariant rxNumber = {};
    QVariant lotNumber = {};
    QVariant s2Number = {};
    QVariant completion = {};
    QVariant requestNumber = {};
};

void insertAssessedLine(Connection& c, const AssessedLine& line) {
    const QString patient =
        line.patientId == QLatin1String("ASSESS") ? QStringLiteral("CASH") : line.patientId;
    const auto [room, station] = placeOf(c, patient);
    const double quantity = line.quantity.toDouble();
    const platform::Money amount = platform::Money::fromValue(line.amount);
    // The unit price a line's amount makes, to the centavo.
    const QVariant unitPrice = !line.quantity.isNull() && !line.amount.isNull() && quantity != 0
                                   ? amount.share(1, quantity).toValue()
                                   : QVariant();
    c.execute(
        QStringLiteral(
            "INSERT INTO Billing.tbCashCommunication (Refnum, PatientName, ItemID, RevenueID, "
            "Quantity, Amount, UnitPrice, UserID, IdNum, HospNum, DoctorID, DoctorName, RxNumber, "
            "LotNumber, S2Number, CompletionStatus, RequestNum, TransDate, RoomID, StationID, "
            "Description) VALUES (?, ?, ?, 'PH', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?)"),
        {line.reference,
         line.patientName,
         line.itemCode,
         line.quantity,
         line.amount.isNull() ? QVariant() : amount.toValue(),
         unitPrice,
         line.employee,
         patient,
         line.hospitalNumber,
         textOrNull(line.doctorCode),
         line.doctorName,
         line.rxNumber,
         line.lotNumber,
         line.s2Number,
         line.completion,
         line.requestNumber,
         db::isoDateTime(platform::clock::serverNow()),
         room,
         station,
         itemDescription(c, line.itemCode.trimmed())});
}

QVariant given(const QVariantList& a, int index) {
    const QString text = argText(a, index);
    return text.trimmed().isEmpty() ? QVariant() : QVariant(text);
}

// Inventory.dbo.Pharma_GlobalAssess: reference, name, item, 'PH', quantity, amount, (empty),
// employee, patient id, hospital number, doctor code, doctor's name, Rx number, lot number,
// S2 number, "Partially" or "Completed".
Recordset globalAssess(Connection& c, const QVariantList& a) {
    insertAssessedLine(c, {.reference = argKey(a, 0),
                           .patientName = argText(a, 1),
                           .itemCode = argKey(a, 2),
                           .quantity = argNumber(a, 4),
                           .amount = argNumber(a, 5),
                           .employee = argKey(a, 7),
                           .patientId = argKey(a, 8),
                           .hospitalNumber = argKey(a, 9),
                           .doctorCode = argText(a, 10),
                           .doctorName = given(a, 11),
                           .rxNumber = given(a, 12),
                           .lotNumber = given(a, 13),
                           .s2Number = given(a, 14),
                           .completion = given(a, 15)});
    return Recordset();
}

// Inventory.dbo.Pharma_GlobalAssessTransNote: the transcription's reference, name, item, 'PH',
// quantity, amount, (empty), employee, patient id, hospital number, the transcribed order's
// request number, doctor code.
Recordset globalAssessTransNote(Connection& c, const QVariantList& a) {
    insertAssessedLine(c, {.reference = argKey(a, 0),
                           .patientName = argText(a, 1),
                           .itemCode = argKey(a, 2),
                           .quantity = argNumber(a, 4),
                           .amount = argNumber(a, 5),
                           .employee = argKey(a, 7),
                           .patientId = argKey(a, 8),
                           .hospitalNumber = argKey(a, 9),
                           .doctorCode = argText(a, 11),
                           .requestNumber = given(a, 10)});
    return Recordset();
}

// Inventory..Drug_RevokTranscription: a transcribed order taken off (request number, employee).
Recordset revokeTranscription(Connection& c, const QVariantList& a) {
    c.execute(QStringLiteral("UPDATE Inventory.tbInvPrescription SET RecordStatus = 'R' "
                             "WHERE RequestNum = ?"),
              {argInteger(a, 0)});
    return Recordset();
}

// Inventory..Pharma_GetProductToReplace (OR number): the lines paid under that receipt, in the
// order they were assessed: 1 item, 2 description, 3 unit price, 4 quantity, 5 discount,
// 6 amount, 7 dosage, 8 date paid, 9 doctor, 10 hospital number, 11 patient id, then the receipt
// number as stored and the payer. A revoked line is not on the receipt; a receipt already
// replaced has its lines under its number on the stock card (no other posting uses a receipt
// number) and is not offered again.
Recordset productToReplace(Connection& c, const QVariantList& a) {
    return c.open(
        QStringLiteral(
            "SELECT c.ItemID AS \"Item Code\", c.Description AS \"Description\", "
            "c.UnitPrice AS \"Unit Price\", c.Quantity AS \"Quantity\", "
            "coalesce(c.Discount, 0) AS \"Discount\", c.Amount AS \"Amount\", "
            "c.DosageID AS \"Dosage\", %1 AS \"Date Paid\", c.DoctorID AS \"Doctor Code\", "
            "c.HospNum AS \"Hospital #\", c.IdNum AS \"Admission #\", c.ORNumber AS \"Refnum\", "
            "c.PatientName AS \"PaymentFrom\" FROM Billing.tbCashCommunication c "
            "WHERE c.ORNumber = ? AND c.RevenueID = 'PH' AND coalesce(c.RecordStatus, '') <> 'R' "
            "AND NOT EXISTS (SELECT 1 FROM Inventory.tbInvStockCard s WHERE s.RefNum = c.ORNumber) "
            "ORDER BY c.CashCommID")
            .arg(mdy(QStringLiteral("c.PaidDate"))),
        {argKey(a, 0)});
}

void registerAssessmentStandIns() {
    using db::Registry::addProcedure;
    addProcedure(QStringLiteral("Inventory.Pharma_GlobalAssess"), &globalAssess);
    addProcedure(QStringLiteral("Inventory.Pharma_GlobalAssessTransNote"), &globalAssessTransNote);
    addProcedure(QStringLiteral("Inventory.Drug_RevokTranscription"), &revokeTranscription);
    addProcedure(QStringLiteral("Inventory.Pharma_GetProductToReplace"), &productToReplace);
}

} // namespace

Module assessmentModule() {
    Module module;
    module.name = QStringLiteral("cash assessment and replacement");
    module.registerStandIns = &registerAssessmentStandIns;
    return module;
}

} // namespace hospitaldb
