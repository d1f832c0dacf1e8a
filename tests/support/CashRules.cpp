#include "support/CashRules.h"

#include "support/Figures.h"
#include "support/TestDataFolder.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace support::cashrules {

namespace {

// numerator / denominator rounded to the nearest whole number, a half away from zero.
qint64 roundedQuotient(qint64 numerator, qint64 denominator) {
    const qint64 sign = (numerator < 0) != (denominator < 0) ? -1 : 1;
    const qint64 n = numerator < 0 ? -numerator : numerator;
    const qint64 d = denominator < 0 ? -denominator : denominator;
    return sign * ((2 * n + d) / (2 * d));
}

} // namespace

int rateOf(const QString& shown) {
    QString text = shown.trimmed();
    text.remove(QLatin1Char('%'));
    int end = 0;
    while (end < text.size() && (text.at(end).isDigit() || text.at(end) == QLatin1Char('.')))
        ++end;
    const double rate = text.left(end).toDouble();
    return int(std::nearbyint(rate)); // the default rounding mode sends halves to the even one
}

Money lineAmount(Money unitPrice, double quantity) {
    // The quantity in thousandths of a unit (the grids take no finer), so that the product is
    // exact and rounded once.
    return Money::fromCentavos(
        roundedQuotient(unitPrice.centavos() * std::llround(quantity * 1000), 1000));
}

Money raisedToQuarter(Money amount) {
    const qint64 cents = amount.centavos();
    const qint64 part = ((cents % 100) + 100) % 100;
    if (part == 0)
        return amount;
    return Money::fromCentavos(cents - part + (part + 24) / 25 * 25);
}

Money looked(Money sellingPrice, double quantity) {
    return raisedToQuarter(lineAmount(sellingPrice, quantity));
}

Priced assessmentTypeA(Money sellingPrice, double quantity, int rate) {
    const Money amount = looked(sellingPrice, quantity);
    if (!(amount > Money()))
        return {amount, Money(), false};
    const Money discount =
        raisedToQuarter(Money::fromCentavos(roundedQuotient(amount.centavos() * rate, 100)));
    return {raisedToQuarter(amount - discount), discount, true};
}

Priced saleTypeA(Money full, int rate) {
    const Money discount = Money::fromCentavos(roundedQuotient(full.centavos() * rate, 100));
    return {full - discount, discount, true};
}

Priced saleTypeB(Money full, int first, int second) {
    // 1 - (1 - r1/100)(1 - r2/100) = (100 r1 + 100 r2 - r1 r2) / 10000, exactly.
    const qint64 parts = 100 * qint64(first) + 100 * qint64(second) - qint64(first) * second;
    const Money discount = Money::fromCentavos(roundedQuotient(full.centavos() * parts, 10000));
    return {full - discount, discount, true};
}

QString seniorRemark(double rate) {
    return QStringLiteral("Senior Citizen Discount (%1%)").arg(rate);
}

Money credit(Money amount, double posted, double returned) {
    if (returned == posted)
        return amount;
    if (posted == 0)
        return Money();
    // The returned part in thousandths of a unit, so that the share is rounded once.
    const qint64 part = std::llround(returned * 1000);
    const qint64 whole = std::llround(posted * 1000);
    return Money::fromCentavos(roundedQuotient(amount.centavos() * part, whole));
}

} // namespace support::cashrules

namespace support::cashrules {

std::optional<Money> sellingPrice(TestDataFolder& folder, const QString& code) {
    if (code.trimmed().isEmpty())
        return std::nullopt;
    db::Recordset rs = folder.query("SELECT SellingPriceOut FROM Inventory.tbinvent WHERE ItemID = "
                                    "? AND LocationID = '20'",
                                    {code.trimmed()});
    if (rs.recordCount() == 0)
        return std::nullopt;
    return figures::stored(rs.field("SellingPriceOut"));
}

QString printed(Money amount) {
    return figures::grouped(amount);
}

} // namespace support::cashrules
