#pragma once

// The pricing rules of the dispensing windows, written once for the tests and calling none of
// the program's pricing: what a line and a total must come to, in whole centavos. The walks say
// with them what each line shows, posts and prints; a rule the program gets wrong fails here.
//
// Every amount is rounded once, to the centavo, half away from zero, from the exact product of
// the price, the quantity and the rate.

#include "platform/Money.h"

#include <QList>
#include <QString>

namespace support {

class TestDataFolder;

namespace pricing {

using platform::Money;

// An item's selling prices at the pharmacy ("20"), as its stock row holds them, and whether its
// master marks it for the senior-citizen and employee discounts.
struct ItemPrices {
    bool found = false;
    Money in;  // the in-patient price
    Money out; // the out-patient price
    bool takesDiscount = false;
};
ItemPrices itemPrices(TestDataFolder& folder, const QString& code);

// A line priced: before its discount, the discount, and what is charged.
struct Line {
    Money gross;
    Money discount;
    Money amount;

    QString text() const;
};

// `rate` percent of `price` times `quantity`, rounded once. Quantities are read to the thousandth
// and rates to the hundredth of a percent, as the windows take them.
Money rateOf(Money price, double quantity, double rate);

// A line at its unit price, no discount.
Line atPrice(Money price, double quantity);

// A request line (ward or out-patient request): with the S.C. mark its discount is the
// senior-citizen rate of the price times the quantity, rounded once, and it is charged what that
// leaves of the full amount (as every discount of the windows is given: where the rate's part
// falls on half a centavo, the patient is given the centavo).
Line requestLine(Money price, double quantity, double rate, bool seniorMark);

// A line of the manual out-patient window with the type A discount: the full amount, less the
// rate of it rounded once.
Line typeALine(Money price, double quantity, double rate, bool discounted);

// An employee's medicine: every line at the in-patient price less the employee rate, whether or
// not its item takes the discount: its discount d/100*P*q rounded once, its amount what is left
// of P*q, (P - P*d/100)*q, so that a line's amount and discount always make up its gross (where
// both fall on half a centavo, rounding each on its own would charge a centavo more than P*q).
Line employeeLine(Money priceIn, double quantity, double rate);

// A price typed into the price dialog is taken when it is not below the line's list price.
bool priceTaken(Money listPrice, Money typed);

// The sums of lines.
Line total(const QList<Line>& lines);

} // namespace pricing
} // namespace support
