#pragma once

#include <QtGlobal>

// The numbers a line can hold, as the program's windows hold them (core/LineLimits.h) and the
// server holds a workstation's rows to them (WorkstationValues).
namespace hospitaldb::limits {

// The largest amount the hospital stores, in centavos: the server keeps money as NUMERIC(12,2),
// so every amount stays below 10,000,000,000.00.
constexpr qint64 kLargestAmountCentavos = 999'999'999'999;
// The largest quantity of a line: its labels and its credit memo count it as a 16-bit whole
// number.
constexpr double kLargestQuantity = 32767;
// The largest stock on hand the grids show as it is (15 digits; past them a number shows with an
// exponent).
constexpr double kLargestStock = 999'999'999'999'999;

} // namespace hospitaldb::limits
