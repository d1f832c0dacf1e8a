/*
 * Writes and erases the pharmacy's charge and credit-memo print lines through stored procedures on
 * the session connection. Sized texts go through a small Command builder that adds values in call
 * order and refuses an over-long one before the procedure is called. The preview routines pass
 * positional value lists directly. FillSessionFields stamps a preview row with the session's
 * employee code, host and shift before AppendChargePreview sends it.
 */
#include "core/SlipPrintLines.h"

#include "core/SharedDb.h"
#include "core/StockCard.h"
#include "core/frmShift.h"
#include "core/mdlMain.h"

#include "platform/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Dates.h"

#include <QVariantList>
#include <cmath>

namespace mdlMain {
namespace {

// One typed command: a stored procedure with its input parameters in order. A text longer than
// its parameter's size is refused rather than cut, so that no line is written or erased under a
// shortened key.
class Command {
public:
    explicit Command(QString procedure) : procedure_(std::move(procedure)) {}

    // Length is counted in QString characters: a 13-character reference against size 12 throws
    // kDatabaseError naming the parameter and size, with the procedure as source. The name serves
    // only that message, since values are passed by position.
    Command& text(const char* name, int size, const QString& value) {
        if (value.size() > size)
            throw platform::AppError(
                platform::AppError::kDatabaseError,
                QStringLiteral("The value of the parameter %1 is longer than %2 characters.")
                    .arg(QLatin1String(name))
                    .arg(size),
                procedure_);
        // Each call appends in turn, so the order of calls must match the procedure's parameter
        // order.
        values_ << value;
        return *this;
    }
    // A text no size bounds: a description, printed whole (the print lines' column takes any
    // length on both engines, and the slips' description columns wrap).
    Command& wholeText(const QString& value) {
        values_ << value;
        return *this;
    }
    Command& real(double value) {
        values_ << value;
        return *this;
    }
    Command& money(platform::Money value) {
        values_ << value.toValue();
        return *this;
    }
    Command& integer(int value) {
        values_ << value;
        return *this;
    }
    // The session connection is fetched at execute time, so this throws when nobody is logged on.
    void execute() { sessionConnection().call(procedure_, values_); }

private:
    QString procedure_;
    QVariantList values_;
};

} // namespace

void EraseCharge(const QString& userKey, const QString& patientId, const QString& reference) {
    Command(QStringLiteral("Inventory.dbo.Pharma_EraseCharge"))
        .text("@strID", 10, userKey)
        .text("@strIdNum", 10, patientId)
        .text("@strRefnum", 12, reference)
        .execute();
}

// Here the reference is bounded to 10 characters, where EraseCharge allows 12.
void EraseCM(const QString& userKey, const QString& patientId, const QString& reference) {
    Command(QStringLiteral("Inventory.dbo.Pharma_EraseCM"))
        .text("@strID", 10, userKey)
        .text("@strIdNum", 10, patientId)
        .text("@strRefNum", 10, reference)
        .execute();
}

// Only the description is unbounded; the dosage may take up to 35 characters and every other text
// 10.
void AppendCharge(const QString& userKey, const QString& reference, const QString& description,
                  double quantity, platform::Money amount, const QString& patientId,
                  const QString& itemCode, const QString& dosage) {
    Command(QStringLiteral("Inventory.dbo.Pharma_AppendCharge"))
        .text("@strUserID", 10, userKey)
        .text("@strRefNum", 10, reference)
        .wholeText(description)
        .real(quantity)
        .money(amount)
        .text("@strIdNum", 10, patientId)
        .text("@strItemId", 10, itemCode)
        .text("@Dosage", 35, dosage)
        .execute();
}

void AppendCM(const QString& userKey, const QString& reference, const QString& description,
              double quantity, platform::Money amount, const QString& chargeSlip,
              qint16 quantityIssued, const QString& patientId) {
    Command(QStringLiteral("Inventory.dbo.Pharma_AppendCM"))
        .text("@strUserID", 10, userKey)
        .text("@strRefNum", 10, reference)
        .wholeText(description)
        .real(quantity)
        .money(amount)
        .text("@strChargeSlip", 10, chargeSlip)
        .integer(quantityIssued)
        .text("@strIdNum", 10, patientId)
        .execute();
}

// No length checks here: the four values go to the procedure as given.
void EraseChargePreview(const QString& slipNumber, const QString& patientId,
                        const QString& employeeCode, const QString& hostId) {
    sessionConnection().call(QStringLiteral("Inventory.dbo.Pharma_EraseCharge_Preview"),
                             {slipNumber, patientId, employeeCode, hostId});
}

// Overwrites whatever the row held in these three fields, so it runs before AppendChargePreview
// for the session's values to be sent.
void FillSessionFields(ChargePreviewRow& row) {
    row.employeeCode = gstrEmployeeCode;
    row.hostId = gstrHostID;
    row.shift = frmShift::Shift();
}

void AppendChargePreview(const ChargePreviewRow& row) {
    const QString none;
    // The out-patient window's rows carry the request and its kind where the ward's carry the
    // amount as shown.
    const bool outPatient = !row.patientKind.isEmpty();
    // Values are positional: the current clock time goes through db::mdyTime, kChargeLine and
    // literal codes fill fixed slots, and a ward row sends its amount cell where an out-patient
    // row sends its request number.
    sessionConnection().call(QStringLiteral("Inventory..Pharma_ReportPreview"),
                             {row.hospitalNumber,
                              row.patientId,
                              row.itemCode,
                              db::mdyTime(platform::clock::now()),
                              kChargeLine,
                              row.slipNumber,
                              row.quantity,
                              0,
                              row.amount.toValue(),
                              row.employeeCode,
                              row.dosage,
                              row.doctorCode,
                              QStringLiteral("20"),
                              none,
                              row.room,
                              QString::number(row.shift),
                              none,
                              none,
                              none,
                              row.remarks,
                              outPatient ? row.requestNumber : row.amountCell,
                              outPatient ? row.patientKind : none,
                              outPatient ? QStringLiteral("1") : none,
                              none,
                              outPatient ? QStringLiteral("0") : none,
                              QStringLiteral("0"),
                              row.hostId});
}

void DeleteCashPrint(const QString& userKey) {
    // A failure is rethrown with source mdlMain.DeleteCashPrint, keeping its number and
    // description; a non-AppError exception becomes kDatabaseError.
    passOnFailure(QStringLiteral("mdlMain.DeleteCashPrint"), [&] {
        Command(QStringLiteral("Inventory.dbo.Pharma_DeleteCashPrint"))
            .text("@strUserID", 10, userKey)
            .execute();
    });
}

} // namespace mdlMain
