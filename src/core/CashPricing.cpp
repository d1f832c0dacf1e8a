#include "core/CashPricing.h"

#include <cmath>

namespace mdlMain {

double RoundPrice(double dblPrice, double dblRound) {
    const long long cents = std::llround(dblPrice * 100.0);
    const long long step = std::llround(dblRound * 100.0);
    // The whole number not above the price, in cents.
    const long long whole = cents >= 0 ? cents / 100 * 100 : -((-cents + 99) / 100 * 100);
    const long long fraction = cents - whole;
    if (fraction == 0 || step <= 0)
        return double(cents) / 100.0;
    const long long raised = (fraction + step - 1) / step * step;
    return double(whole + raised) / 100.0;
}

} // namespace mdlMain
