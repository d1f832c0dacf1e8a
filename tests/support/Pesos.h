#pragma once

#include "platform/Money.h"

#include <ostream>

namespace platform {
// Test failures print amounts as pesos.
inline void PrintTo(const Money& money, std::ostream* os) {
    *os << money.toString().toStdString();
}
} // namespace platform

// An amount written in pesos in a test: 12.50_php, 20_php.
inline platform::Money operator""_php(long double pesos) {
    return platform::Money::fromPesos(double(pesos));
}
inline platform::Money operator""_php(unsigned long long pesos) {
    return platform::Money::fromCentavos(qint64(pesos) * 100);
}
