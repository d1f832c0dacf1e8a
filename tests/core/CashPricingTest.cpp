// The cash windows' rounding of amounts to the quarter.

#include "core/CashPricing.h"

#include <gtest/gtest.h>

namespace {

TEST(CashPricing, RoundPriceRaisesAFractionToTheNextQuarter) {
    const struct {
        double price;
        double rounded;
    } cases[] = {
        // Amounts come to the rule to the centavo: a product a hair above its centavos is those
        // centavos.
        {10.10, 10.25},
        {10.25, 10.25},
        {10.30, 10.5},
        {10.76, 11},
        {30.30, 30.5},
        {7, 7},
        {0.01, 0.25},
        {0.5, 0.5},
        {12.30, 12.5},
        {99.99, 100},
        {7.0 / 100.0 * 100.0, 7},
        {0.07 * 100.0, 7},
        {3.05 + 1e-12, 3.25},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mdlMain::RoundPrice(platform::Money::fromPesos(c.price),
                                      platform::Money::fromCentavos(25)),
                  platform::Money::fromPesos(c.rounded))
            << c.price;
}

} // namespace
