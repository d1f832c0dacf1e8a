#include "core/CashPricing.h"

namespace mdlMain {

platform::Money RoundPrice(platform::Money price, platform::Money step) {
    const qint64 cents = price.centavos();
    const qint64 by = step.centavos();
    // The whole number not above the price, in centavos.
    const qint64 whole = cents >= 0 ? cents / 100 * 100 : -((-cents + 99) / 100 * 100);
    const qint64 fraction = cents - whole;
    if (fraction == 0 || by <= 0)
        return price;
    const qint64 raised = (fraction + by - 1) / by * by;
    return platform::Money::fromCentavos(whole + raised);
}

} // namespace mdlMain
