#pragma once

#include "platform/Money.h"

#include <QString>
#include <QVariant>

// The lines of a slip about to be printed are kept on the server, under a user key, a patient id
// and a reference, for the slip report to read. A window erases the lines of its key, appends one
// line per item where it prints lines it holds itself, then prints the slip with the same key.
namespace mdlMain {

// Clears the charge and assessment print lines of that key, patient and reference.
void EraseCharge(const QString& userKey, const QString& patientId, const QString& reference);
// Clears the credit-memo and adjustment print lines of that key, patient and reference.
void EraseCM(const QString& userKey, const QString& patientId, const QString& reference);
// Adds one charge or assessment print line, its description whole.
void AppendCharge(const QString& userKey, const QString& reference, const QString& description,
                  double quantity, platform::Money amount, const QString& patientId,
                  const QString& itemCode, const QString& dosage);
// Adds one credit-memo or adjustment print line, its description whole.
void AppendCM(const QString& userKey, const QString& reference, const QString& description,
              double quantity, platform::Money amount, const QString& chargeSlip,
              qint16 quantityIssued, const QString& patientId);
// Clears the preview slip's lines before a request window writes them again.
void EraseChargePreview(const QString& slipNumber, const QString& patientId,
                        const QString& employeeCode, const QString& hostId);
// One line of a request window's preview slip, written instead of a stock-card line.
struct ChargePreviewRow {
    QString hospitalNumber;
    QString patientId;
    QString itemCode;
    QString slipNumber;
    QVariant quantity;      // the requested quantity as the grid holds it
    platform::Money amount; // the line's amount, as the stock-card line would carry it
    QString employeeCode;
    QString dosage;
    QString doctorCode;
    QString room;
    qint16 shift = 0;
    QString remarks;
    QString amountCell; // the amount cell as shown
    // Out-patient rows: the request number and "O" in place of the amount as shown.
    QString requestNumber;
    QString patientKind;
    QString hostId;
};
// Fills the row's employee (gstrEmployeeCode), workstation (gstrHostID) and shift
// (frmShift::Shift), as a stock-card line takes them.
void FillSessionFields(ChargePreviewRow& row);
// Writes one preview-slip line (stamped with the workstation clock).
void AppendChargePreview(const ChargePreviewRow& row);
// Clears the cash-sale receipt lines of that key (failures come back as
// "mdlMain.DeleteCashPrint").
void DeleteCashPrint(const QString& userKey);

} // namespace mdlMain
