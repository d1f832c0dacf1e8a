#pragma once

#include <QString>
#include <QVariant>

// How the program reads numbers and flags out of text and database values, and how it writes
// numbers in its display patterns. Grid cells hold numbers as text, and database flags come back
// as numbers or words.
//
// Two kinds of reading: the lenient one of the grids (leadingNumber: what a text begins with,
// 0 when nothing) and the strict one of the typed values (toFlag, toNumber, toInteger16), which
// refuse what they cannot read with the program's conversion errors.
namespace conv {

// The conversion errors, each raised from here only.
[[noreturn]] void raiseTypeMismatch(const QString& source = {});     // 13 "Type mismatch"
[[noreturn]] void raiseOverflow(const QString& source = {});         // 6 "Overflow"
[[noreturn]] void raiseInvalidUseOfNull(const QString& source = {}); // 94 "Invalid use of Null"

// The number a text begins with, 0 when it begins with none ("12.5 mg" is 12.5, "XXX" is 0).
// Blanks before and inside the number are skipped, as the grids have always done.
double leadingNumber(const QString& text);

// True when the whole trimmed text is a finite number ("1,234.50" included; "nan", "inf" and
// numbers too large for a double are not numbers).
bool isNumeric(const QString& text);
// The value of a text for which isNumeric holds (0 otherwise).
double numericValue(const QString& text);

// A value that must not be NULL: the value itself, or "Invalid use of Null".
QVariant nonNull(const QVariant& value);

// A flag: NULL is false; numbers are true when not 0; the words True and False in any case;
// numeric text by its value. Anything else is "Type mismatch".
bool toFlag(const QVariant& value);

// A number: numbers as they are, numeric text (isNumeric) by its value. NULL is "Invalid use of
// Null"; anything else "Type mismatch".
double toNumber(const QVariant& value);

// A value converted to a 16-bit integer: NULL is 0; fractions round to the nearest whole number,
// halves to the even one; text that is no number is "Type mismatch"; a value outside -32768 to
// 32767 is "Overflow".
qint16 toInteger16(const QVariant& value);
qint16 toInteger16(double value);

// A number as the grids show it: plain, no padding, up to 15 significant digits ("12.5", "0").
QString plainNumber(double value);
// A database value as the grids show it: a number plainly (plainNumber), text as it stands,
// NULL as nothing.
QString plainText(const QVariant& value);

// A number in one of the system's display patterns ("#####0.00", "##,###,##0.00", "###0.00",
// "######.00", …): '0' a digit always shown, '#' one shown only when needed, ',' thousands.
QString format(double value, const QString& pattern);

} // namespace conv
