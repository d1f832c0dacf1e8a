#include "suite/ChargeSlipSeries.h"

#include "platform/db/Connection.h"
#include "suite/Component.h"

namespace suite {
namespace {

const QString kDispensing = QStringLiteral("DispensingChargeSlip");
const QString kCreditMemo = QStringLiteral("CreditMemo");
const QString kAdjustment = QStringLiteral("AdjustmentSlip");

struct Start {
    QString prefix;
    int digits;
};

// How a series starts on a hospital that has never used it.
Start startOf(const QString& series) {
    if (series == kCreditMemo)
        return {QStringLiteral("CM"), 6};
    if (series == kAdjustment)
        return {QStringLiteral("AS"), 6};
    return {QString(), 8};
}

void ensureRow(db::Connection& c, const QString& series) {
    const Start start = startOf(series);
    c.execute(QStringLiteral("INSERT INTO Inventory.tbPharmaSeries "
                             "(SeriesID, Prefix, NextNumber, Digits) VALUES (?, ?, 1, ?) "
                             "ON CONFLICT DO NOTHING"),
              {series, start.prefix, start.digits});
}

} // namespace

QString ChargeSlipSeries::current(const QString& series) const {
    db::Connection& c = owner_.connection();
    db::Recordset rs = c.open(QStringLiteral("SELECT Prefix, NextNumber, Digits FROM "
                                             "Inventory.tbPharmaSeries WHERE SeriesID = ?"),
                              {series});
    if (rs.recordCount() == 0) {
        ensureRow(c, series);
        rs = c.open(QStringLiteral("SELECT Prefix, NextNumber, Digits FROM "
                                   "Inventory.tbPharmaSeries WHERE SeriesID = ?"),
                    {series});
    }
    // A number wider than the series' width stays whole.
    return rs.text(QStringLiteral("Prefix")) +
           QString::number(rs.field(QStringLiteral("NextNumber")).toLongLong())
               .rightJustified(rs.field(QStringLiteral("Digits")).toInt(), QLatin1Char('0'));
}

// One statement whose answer a posting need not wait for (executeLater): the series steps on, and
// one the hospital has never used is begun and stepped at once.
void ChargeSlipSeries::advance(const QString& series) {
    const Start start = startOf(series);
    owner_.connection().executeLater(
        QStringLiteral(
            "INSERT INTO Inventory.tbPharmaSeries (SeriesID, Prefix, NextNumber, Digits) "
            "VALUES (?, ?, 2, ?) ON CONFLICT (SeriesID) DO UPDATE SET NextNumber = "
            "tbPharmaSeries.NextNumber + 1"),
        {series, start.prefix, start.digits});
}

QString ChargeSlipSeries::CurrentDispensingChargeSlip() const {
    return current(kDispensing);
}
void ChargeSlipSeries::UpdateDispensingChargeSlip() {
    advance(kDispensing);
}
QString ChargeSlipSeries::CurrentCreditMemo() const {
    return current(kCreditMemo);
}
void ChargeSlipSeries::UpdateCreditMemo() {
    advance(kCreditMemo);
}
QString ChargeSlipSeries::CurrentAdjustmentSlip() const {
    return current(kAdjustment);
}
void ChargeSlipSeries::UpdateAdjustmentSlip() {
    advance(kAdjustment);
}

} // namespace suite
