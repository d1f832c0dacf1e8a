#pragma once

// Pricing rules of the cash windows (assessment and replacement).
namespace mdlMain {

// Raises an amount with a fraction to the next multiple of `dblRound` within its whole number
// (with 0.25: 10.10 gives 10.25, 10.25 stays, 10.80 gives 11); a whole amount stays. The rule
// works in whole cents, so that an amount computed as 7.000000000000001 is the 7.00 it stands
// for and stays 7.
double RoundPrice(double dblPrice, double dblRound);

} // namespace mdlMain
