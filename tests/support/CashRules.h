#pragma once

// The cash windows' pricing, written once for the tests from the rules of the cash assessment,
// the cash sale, the replacement and the returns, in whole centavos. Nothing here calls the
// windows or the program's pricing: a walk says with these what each line and total must be.

#include "platform/Money.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace support::cashrules {

using platform::Money;

// A rate as a rate list shows it ("10%", "12.5%") counts as a whole percent, a half going to the
// even neighbour (12.5 counts as 12); an empty list or text is 0.
int rateOf(const QString& shown);

// A unit price times a quantity, rounded once to the centavo, half away from zero.
Money lineAmount(Money unitPrice, double quantity);

// The cash quarter rule: an amount with a part of a peso goes up to the next multiple of 0.25
// within its peso (10.10 to 10.25, 10.76 to 11.00); a whole amount stays.
Money raisedToQuarter(Money amount);

// A line's amount with the discount taken off it (`discounted` false: none was taken).
struct Priced {
    Money amount;
    Money discount;
    bool discounted = false;
};

// --- the assessment and the replacement ---------------------------------------------------------

// A line looked up when it already has a quantity (and an assessment line from a station
// request): the selling price times the quantity, raised to the quarter.
Money looked(Money sellingPrice, double quantity);
// The assessment's type A discount at `rate`: the line priced afresh from its selling price and
// raised, its discount raised, and the net raised; a line without an amount takes none.
Priced assessmentTypeA(Money sellingPrice, double quantity, int rate);

// --- the cash sale ------------------------------------------------------------------------------

// Type A at `rate` off the full amount of a line: the discount rounded once.
Priced saleTypeA(Money full, int rate);
// Type B: `first` percent off, then `second` percent off what is left; the two together taken
// off the full amount and rounded once (10 % and 5 % of 200.00 is 29.00).
Priced saleTypeB(Money full, int first, int second);

// The remark of the cash receipt: the cash senior rate is only named there, since no cash window
// takes a senior discount off a line.
QString seniorRemark(double rate);

// --- returns ------------------------------------------------------------------------------------

// What a return of `returned` of a posted line of `posted` units and `amount` credits: the whole
// line its posted amount exactly, a part its share of that amount rounded once.
Money credit(Money amount, double posted, double returned);

} // namespace support::cashrules

namespace support {
class TestDataFolder;
}

namespace support::cashrules {

// The item's out-patient selling price at the pharmacy ("20"), read from its stock row; nothing
// when the code names no item there.
std::optional<Money> sellingPrice(TestDataFolder& folder, const QString& code);

// --- what was printed ---------------------------------------------------------------------------

// Money as a slip prints it: "1,234.50".
QString printed(Money amount);

} // namespace support::cashrules
