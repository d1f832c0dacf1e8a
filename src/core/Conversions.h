#pragma once

#include <QString>
#include <QVariant>

// How the program has always read numbers and flags out of text: grid cells hold numbers as text,
// and database flags come back as numbers or words.
namespace conv {

// The number a text begins with, 0 when it begins with none ("12.5 mg" is 12.5, "XXX" is 0).
// Blanks before and inside the number are skipped, as the grids have always done.
double leadingNumber(const QString& text);

// True when the whole trimmed text is a number ("1,234.50" included).
bool isNumeric(const QString& text);
// The value of a text for which isNumeric holds (0 otherwise).
double numericValue(const QString& text);

// A value read as a flag: numbers are true when not 0; the words True and False in any case;
// numeric text by its value. Anything else (NULL included) cannot be read: `ok` turns false and
// the result is false.
bool toFlag(const QVariant& value, bool* ok = nullptr);

} // namespace conv
