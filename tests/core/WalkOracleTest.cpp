// The walks' oracles read and write figures and price cash lines with arithmetic of their own:
// what they say must be right on its own, not because it agrees with the program.

#include "support/CashRules.h"
#include "support/Figures.h"
#include "support/Pesos.h"
#include "support/RandomWalk.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

using platform::Money;
namespace figures = support::figures;

TEST(WalkOracleTest, FiguresAreReadWholeToTheCentavo) {
    const struct {
        const char* text;
        std::optional<qint64> centavos;
    } cases[] = {
        {"1,234.57", 123457},
        {" 27.25 ", 2725},
        {"8", 800},
        {"-0.50", -50},
        {".5", 50},
        {"0.05", 5},
        {"1234567.89", 123456789},
        {"12,345,678.90", 1234567890},
        {"26.664", std::nullopt},
        {"1,23.00", std::nullopt},
        {"1234,567", std::nullopt},
        {"12.5 mg", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"1,", std::nullopt},
        {"XXX", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<Money> read = figures::read(QString::fromLatin1(c.text));
        EXPECT_EQ(read.has_value(), c.centavos.has_value()) << c.text;
        if (read && c.centavos) {
            EXPECT_EQ(read->centavos(), *c.centavos) << c.text;
        }
    }
    // A cell's leading figure: the number before its text, none for a malformed one.
    EXPECT_EQ(figures::leading(u"12.5 mg"), 12.50_php);
    EXPECT_EQ(figures::leading(u"XXX"), Money());
    EXPECT_EQ(figures::leading(u" 7.125 TABS"), std::nullopt);
    // A blank label or cell shows nothing owed.
    EXPECT_EQ(figures::shown(u" "), Money());
    EXPECT_EQ(figures::shown(u"1,234.57"), 1234.57_php);
    EXPECT_EQ(figures::grouped(Money::fromCentavos(123456789)), "1,234,567.89");
    EXPECT_EQ(figures::grouped(Money::fromCentavos(-5)), "-0.05");
    EXPECT_EQ(figures::plain(Money::fromCentavos(100000)), "1000.00");
}

// A price times a quantity is rounded once, half away from zero, from the exact product.
TEST(WalkOracleTest, CashLinesAreRoundedOnce) {
    namespace rules = support::cashrules;
    EXPECT_EQ(rules::lineAmount(0.05_php, 2.5), 0.13_php); // 0.125
    EXPECT_EQ(rules::lineAmount(33.33_php, 3), 99.99_php);
    EXPECT_EQ(rules::lineAmount(1234.57_php, 2.5), 3086.43_php); // 3086.425
    EXPECT_EQ(rules::lineAmount(17.99_php, 0), Money());
    EXPECT_EQ(rules::printed(3086.43_php), "3,086.43");
}

// A save that posted none of the lines it had to names one of the window's refusals.
TEST(WalkOracleTest, ASaveThatPostsNothingNamesItsRefusal) {
    using Box = support::WalkMessages::Box;
    const auto box = [](const char* prompt, int buttons, int answer) {
        Box b;
        b.call.prompt = QString::fromLatin1(prompt);
        b.call.buttons = buttons;
        b.answer = answer;
        return b;
    };
    const QStringList refusals = {"Entries has incomplete information.", "Proceed?"};
    support::expectNamedRefusal({box("Entries has incomplete information.  Please check.",
                                     platform::vbOKOnly, platform::vbOK)},
                                refusals, "a save");
    support::expectNamedRefusal({box("Proceed?", platform::vbYesNo, platform::vbNo)}, refusals,
                                "a save");
    support::expectNamedRefusal(
        {box("The bill closed. Nothing was saved.", platform::vbOKOnly, platform::vbOK)}, refusals,
        "a save");
    EXPECT_NONFATAL_FAILURE(support::expectNamedRefusal({}, refusals, "a save"),
                            "named no refusal");
    EXPECT_NONFATAL_FAILURE(
        support::expectNamedRefusal({box("Proceed?", platform::vbYesNo, platform::vbYes)}, refusals,
                                    "a save"),
        "named no refusal");
    EXPECT_NONFATAL_FAILURE(
        support::expectNamedRefusal({box("Saved.", platform::vbOKOnly, platform::vbOK)}, refusals,
                                    "a save"),
        "named no refusal");
}

} // namespace
