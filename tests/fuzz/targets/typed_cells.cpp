// Typed grid text through the entry grid's commit rules, as far as they run without a window:
// a quantity typed into a line (conv::leadingNumber, the limits of a line, the large-line
// question) at a unit price (a demo price, or one typed into the price box), the amount the line
// then shows, the labels it prints, the spinner, the save's checks and the total. Properties: a
// quantity is refused exactly when the line could not hold it; a line taken stays within what
// the hospital stores, reads back as the amount it was given, prints its labels; the save's
// checks and the total read the grid as the lines were taken.
//
// Input: one line of the grid per input line, "quantity" or "quantity<TAB>price".

#include "FuzzSupport.h"

#include "core/Conversions.h"
#include "core/ItemHelpers.h"
#include "core/LineLimits.h"
#include "core/PostingChecks.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/entrygrid/ItemLabels.h"
#include "core/frmOverQty.h"
#include "platform/AppError.h"
#include "platform/Money.h"

#include <QTableWidget>
#include <cmath>

using platform::Money;

namespace {

constexpr int kQuantityColumn = 4;
constexpr int kAmountColumn = 6;
// Unit prices of the demo's items.
const qint64 kDemoPrices[] = {250, 38640, 9800, 0, 999999, 123456789, 1449, 5};

struct TakenLine {
    double quantity = 0;
    Money amount;
};

// Whether the line at that price could not hold the quantity, worked out in long double; at the
// very edge of the bound either answer is right.
std::optional<bool> pastTheBound(double quantity, Money price) {
    if (!(std::fabs(quantity) <= 32767))
        return true;
    const long double centavos = std::fabs((long double)quantity * price.centavos());
    if (std::fabs(centavos - 999'999'999'999.5L) < 1)
        return std::nullopt;
    return centavos > 999'999'999'999.5L;
}

void judgeInput(const uint8_t* data, size_t size) {
    fuzz::needGui();
    const QStringList lines = fuzz::lines(fuzz::text(data, size), 30);
    QTableWidget grid(int(lines.size()) + 1, 8);
    QList<TakenLine> taken;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int row = int(i) + 1;
        const QString typed = lines[i].section(QLatin1Char('\t'), 0, 0);
        const QString priceText = lines[i].section(QLatin1Char('\t'), 1);
        Money price = Money::fromCentavos(kDemoPrices[i % std::size(kDemoPrices)]);
        if (!priceText.isEmpty()) {
            // The price box: a number above 0 the hospital stores, for a line of one.
            const std::optional<Money> typedPrice = Money::parse(priceText);
            if (!conv::isNumeric(priceText) || !(conv::numericValue(priceText) > 0) ||
                !limits::PriceRefusal(priceText, 1).isEmpty() || !typedPrice ||
                *typedPrice <= Money())
                continue;
            price = *typedPrice;
            fuzz::check(limits::Storable(price), "a price taken is one the hospital stores",
                        priceText);
        }

        const double quantity = conv::leadingNumber(typed);
        const QString refusal = limits::QuantityRefusal(quantity, price);
        const std::optional<bool> past = pastTheBound(quantity, price);
        fuzz::check(!past || *past == !refusal.isEmpty(),
                    "a quantity is refused exactly when the line cannot hold it",
                    QStringLiteral("\"%1\" at %2: %3")
                        .arg(typed, price.toString(),
                             refusal.isEmpty() ? QStringLiteral("taken") : refusal));
        if (!refusal.isEmpty())
            continue;

        const Money amount = price.times(quantity);
        fuzz::check(limits::Storable(amount), "a line taken has an amount the hospital stores",
                    typed);
        for (const char* pattern : {"###0.00", "######0.00", "#######0.00", "##,###,##0.00"}) {
            const QString shown = amount.format(QLatin1String(pattern));
            fuzz::check(Money::parse(shown) == amount,
                        "the amount shown reads back as the line's amount", shown);
        }
        const QString amountText = amount.format(QStringLiteral("###0.00"));
        fuzz::check(Money::leading(amountText) == amount, "the grid reads the amount shown",
                    amountText);
        (void)frmOverQty::IsLargeLine(quantity, price);
        try {
            const int labels = ItemLabels::UnitLabelCount(typed);
            fuzz::check(labels >= 0 && labels <= 32767, "a line's labels can be counted", typed);
        } catch (const platform::AppError& e) {
            fuzz::fail("a line taken prints its labels",
                       typed + QStringLiteral(": ") + e.description());
        }
        // The spinner counts whole units up and down from what is typed.
        if (std::fabs(quantity) < 1e15) {
            fuzz::check(conv::leadingNumber(EntryGrid::SpinUp(typed)) ==
                            std::nearbyint(quantity) + 1,
                        "the spinner counts up", typed);
            (void)EntryGrid::SpinDown(typed);
        }
        grid.setItem(row, kQuantityColumn, new QTableWidgetItem(typed));
        grid.setItem(row, kAmountColumn, new QTableWidgetItem(amountText));
        taken.append({quantity, amount});
    }

    // The save's checks and the total read the lines as they were taken.
    bool whole = true, withinLimits = true;
    Money total;
    for (const TakenLine& line : std::as_const(taken)) {
        whole = whole && line.quantity == std::trunc(line.quantity);
        withinLimits =
            withinLimits && !(line.quantity > 50) && !(line.amount > Money::fromCentavos(500000));
        total += line.amount;
    }
    fuzz::check(mdlMain::CheckWholeQuantities(grid, kQuantityColumn) == whole,
                "the whole-quantities check reads the quantities taken");
    fuzz::check(mdlMain::CheckQtyAmountLimits(grid, kQuantityColumn, kAmountColumn) == withinLimits,
                "the quantity and amount check reads the lines taken");
    fuzz::check(mdlMain::SumGridColumn(grid, kAmountColumn, 1) == total,
                "the total is the sum of the lines", total.toString());
    fuzz::check(Money::parse(total.format(QStringLiteral("###0.00"))) == total,
                "the total shown reads back", total.toString());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::run(data, size, judgeInput);
}
