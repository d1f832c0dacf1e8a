#pragma once

#include <QString>

// The lines of a slip about to be printed are kept on the server, under a user key, a patient id
// and a reference, for the slip report to read. A window erases the lines of its key, appends one
// line per item where it prints lines it holds itself, then prints the slip with the same key.
namespace mdlMain {

// Clears the charge and assessment print lines of that key, patient and reference.
void EraseCharge(const QString& userKey, const QString& patientId, const QString& reference);
// Clears the credit-memo and adjustment print lines of that key, patient and reference.
void EraseCM(const QString& userKey, const QString& patientId, const QString& reference);
// Adds one charge or assessment print line; the description is cut to 90 characters.
void AppendCharge(const QString& userKey, const QString& reference, const QString& description,
                  double quantity, double amount, const QString& patientId, const QString& itemCode,
                  const QString& dosage);
// Adds one credit-memo or adjustment print line; the description is cut to 90 characters.
void AppendCM(const QString& userKey, const QString& reference, const QString& description,
              double quantity, double amount, const QString& chargeSlip, qint16 quantityIssued,
              const QString& patientId);
// Clears the preview slip's lines before a request window writes them again.
void EraseChargePreview(const QString& slipNumber, const QString& patientId,
                        const QString& employeeCode, const QString& hostId);
// Clears the cash-sale receipt lines of that key (failures come back as
// "mdlMain.DeleteCashPrint").
void DeleteCashPrint(const QString& userKey);

} // namespace mdlMain
