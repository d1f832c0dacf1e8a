#pragma once

#include "platform/Money.h"

// Pricing rules of the cash windows (assessment and replacement).
namespace mdlMain {

// Raises an amount with a fraction to the next multiple of `step` within its whole number (with
// 0.25: 10.10 gives 10.25, 10.25 stays, 10.80 gives 11); a whole amount stays.
platform::Money RoundPrice(platform::Money price, platform::Money step);

} // namespace mdlMain
