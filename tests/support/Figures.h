#pragma once

// Amounts as the windows show them and the slips print them, read and written by the tests' own
// code, in whole centavos. An oracle that read or wrote figures through the program's money type
// would agree with the program wherever both are wrong.

#include "platform/Money.h"

#include <QString>
#include <QStringView>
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

// The amount written with two decimals: grouped by thousands as a slip prints it ("1,234.57",
// "-0.50"), or plain ("1234.57").
QString grouped(Money amount);
QString plain(Money amount);

} // namespace support::figures
