#pragma once

// Amounts as the windows show them and the slips print them, read and written by the tests' own
// code, in whole centavos. An oracle that read or wrote figures through the program's money type
// would agree with the program wherever both are wrong.

#include "platform/Money.h"

#include <QString>
#include <QStringView>
#include <QVariant>
#include <optional>

namespace support::figures {

using platform::Money;

// The whole text as an amount: blanks around it, a leading minus, thousands commas between groups
// of three digits, at most two decimals ("1,234.57", " 27.25", "8", "-0.50", ".5"). Anything else
// is none: no digit, another character, a misplaced comma or a fraction of a centavo ("26.664").
std::optional<Money> read(QStringView text);
// The amount a label or cell shows, where a blank one shows nothing owed (0); else as read().
std::optional<Money> shown(QStringView text);
// The amount a cell begins with, as a grid takes its number ("12.5 mg" 12.50, "XXX" 0): the
// figure before the first character that cannot belong to one, read as above; none when that
// figure is malformed or holds a fraction of a centavo.
std::optional<Money> leading(QStringView text);

// An amount as the database gives it back: NULL is 0; a number of pesos (the embedded engine keeps
// pesos as binary fractions) to the nearest centavo, which a stored amount is (every test that
// posts can check that with support::expectWholeCentavos); text as read() reads it, 0 when it
// reads none. The program's own amount, where a stand-in hands one back, is taken as it is.
Money stored(const QVariant& value);

// The number a cell or a printed quantity begins with, as the tests type and the windows show
// them: blanks before it, a minus, digits, a point and its decimals ("2.5", "12.5 mg" is 12.5,
// "3 TABS" 3); 0 when the text begins with none ("XXX", ""). Commas are not read: take them out.
double number(QStringView text);

// The amount written with two decimals: grouped by thousands as a slip prints it ("1,234.57",
// "-0.50"), or plain ("1234.57").
QString grouped(Money amount);
QString plain(Money amount);

} // namespace support::figures
