#include "suite/HospitalNumbers.h"

#include "platform/db/Connection.h"

namespace suite::numbers {
namespace {

// A number taken, as a clerk looks for it once it is saved: should the connection to the server
// be lost as its posting commits, and the server not be asked whether it kept it, the message
// says where to look before posting it again.
QString whereShown(const QString& series, const QString& number) {
    if (series == kDispensingChargeSlip)
        return QStringLiteral("charge slip %1 in the patient's List of Medicines Posted")
            .arg(number);
    if (series == kCreditMemo)
        return QStringLiteral("credit memo %1 in the patient's List of Medicines Posted")
            .arg(number);
    if (series == kAdjustmentSlip)
        return QStringLiteral("adjustment slip %1 in the patient's List of Medicines Posted")
            .arg(number);
    if (series == kCashInvoice)
        return QStringLiteral("cash slip %1 in the day's cash sales (Daily Income Report, Cash "
                              "Sales)")
            .arg(number);
    if (series == kAssessment)
        return QStringLiteral("assessment %1 under Cash, Unpaid Assessments").arg(number);
    if (series == kOutsideMedicine)
        return QStringLiteral("outside medicines slip %1 in the patient's List of Posted Outside "
                              "Medicines")
            .arg(number);
    if (series == kReceipt)
        return QStringLiteral("the replacement of receipt %1 (Others, Cash Adjustment no longer "
                              "offers a receipt replaced)")
            .arg(number);
    return QStringLiteral("%1 %2").arg(series, number);
}

} // namespace

QString take(db::Connection& connection, const QString& series, const QString& shown) {
    const QString number = connection
                               .open(QStringLiteral("SELECT Pharma_TakeNumber(?, ?) AS Number"),
                                     {series, shown.trimmed()})
                               .value(0, 0)
                               .toString();
    connection.nameTransaction(whereShown(series, number.trimmed()));
    return number;
}

void giveBack(db::Connection& connection, const QString& series, const QString& number) {
    connection.open(QStringLiteral("SELECT Pharma_GiveBackNumber(?, ?) AS GivenBack"),
                    {series, number});
}

} // namespace suite::numbers
