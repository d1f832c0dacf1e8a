/*
 * Reads the number a series would give next from Inventory.tbPharmaSeries, for display, with a
 * default for series that have no row yet. Take and GiveBack pass straight to suite::numbers on
 * the owner's connection, which alone changes the series.
 */
#include "suite/ChargeSlipSeries.h"

#include "platform/db/Connection.h"
#include "suite/Component.h"
#include "suite/HospitalNumbers.h"

namespace suite {
namespace {

struct Start {
    QString prefix;
    int digits;
};

// How a series starts on a hospital that has never used it (the hospital's numbering begins it
// so at its first posting).
Start startOf(const QString& series) {
    // Credit memos start at "CM000001" and adjustment slips at "AS000001". Any other series, the
    // dispensing slips included, starts at "00000001" with no prefix.
    if (series == numbers::kCreditMemo)
        return {QStringLiteral("CM"), 6};
    if (series == numbers::kAdjustmentSlip)
        return {QStringLiteral("AS"), 6};
    return {QString(), 8};
}

} // namespace

// Read only, so two workstations may show the same number. connection() throws AppError 3709 when
// the owner is not connected.
QString ChargeSlipSeries::current(const QString& series) const {
    const db::Recordset rs = owner_.connection().open(
        QStringLiteral(
            "SELECT Prefix, NextNumber, Digits FROM Inventory.tbPharmaSeries WHERE SeriesID = ?"),
        {series});
    // With a row, Prefix "CM", NextNumber 42 and Digits 6 give "CM000042".
    if (rs.recordCount() == 0) {
        const Start start = startOf(series);
        return start.prefix + QStringLiteral("1").rightJustified(start.digits, QLatin1Char('0'));
    }
    // A number wider than the series' width stays whole.
    return rs.text(QStringLiteral("Prefix")) +
           QString::number(rs.field(QStringLiteral("NextNumber")).toLongLong())
               .rightJustified(rs.field(QStringLiteral("Digits")).toInt(), QLatin1Char('0'));
}

QString ChargeSlipSeries::CurrentDispensingChargeSlip() const {
    return current(numbers::kDispensingChargeSlip);
}
QString ChargeSlipSeries::CurrentCreditMemo() const {
    return current(numbers::kCreditMemo);
}
QString ChargeSlipSeries::CurrentAdjustmentSlip() const {
    return current(numbers::kAdjustmentSlip);
}

QString ChargeSlipSeries::Take(const QString& series, const QString& shown) {
    return numbers::take(owner_.connection(), series, shown);
}

void ChargeSlipSeries::GiveBack(const QString& series, const QString& number) {
    numbers::giveBack(owner_.connection(), series, number);
}

} // namespace suite
