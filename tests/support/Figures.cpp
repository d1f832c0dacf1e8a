/*
 * Parses and writes peso amounts as whole centavos with its own character-by-character code
 * instead of the program's money type. read is the strict parser; shown and leading wrap it for
 * blank text and for text after a figure. stored converts database values, number reads a plain
 * leading decimal as a double, and grouped and plain format amounts through writtenFigure. All
 * parsing trims the text first and takes only the ASCII digits 0 to 9.
 */
#include "support/Figures.h"

#include <QMetaType>
#include <cmath>

namespace support::figures {
namespace {

bool isFigureDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Writes the centavos of `amount` with two decimals, thousands between commas or not.
QString writtenFigure(Money amount, bool commas) {
    const qint64 cents = amount.centavos();
    // The magnitude as an unsigned number: the most negative amount has none as a signed one.
    const quint64 magnitude = cents < 0 ? 0 - quint64(cents) : quint64(cents);
    QString whole = QString::number(magnitude / 100);
    if (commas)
        for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
            whole.insert(at, u',');
    const quint64 part = magnitude % 100;
    return (cents < 0 ? QStringLiteral("-") : QString()) + whole + u'.' +
           QChar(u'0' + int(part / 10)) + QChar(u'0' + int(part % 10));
}

} // namespace

std::optional<Money> read(QStringView text) {
    const QStringView t = text.trimmed();
    qsizetype at = 0;
    const bool negative = at < t.size() && t[at] == u'-';
    if (negative)
        ++at;
    // The pesos: digits, with a comma before each group of three when there are commas at all.
    qint64 pesos = 0;
    int digits = 0;
    int sinceComma = -1; // digits since the last comma; -1 before any comma
    for (; at < t.size() && (isFigureDigit(t[at]) || t[at] == u','); ++at) {
        if (t[at] == u',') {
            // A comma is refused before any digit, after a group that is not exactly three digits,
            // or after a leading group longer than three. "1234,567" fails on the last of these.
            if (digits == 0 || (sinceComma >= 0 && sinceComma != 3) ||
                (sinceComma < 0 && digits > 3))
                return std::nullopt;
            sinceComma = 0;
            continue;
        }
        // The check runs before each new digit, so pesos stays at most about 9e14 and pesos * 100
        // + cents cannot overflow qint64.
        if (pesos > 90'000'000'000'000LL)
            return std::nullopt; // beyond any amount the program keeps
        pesos = pesos * 10 + (t[at].unicode() - u'0');
        ++digits;
        if (sinceComma >= 0)
            ++sinceComma;
    }
    // The last group after a comma must also have three digits: "1,23" is refused.
    if (sinceComma >= 0 && sinceComma != 3)
        return std::nullopt;
    // The centavos: at most two decimals.
    qint64 cents = 0;
    int decimals = 0;
    if (at < t.size() && t[at] == u'.') {
        for (++at; at < t.size() && isFigureDigit(t[at]); ++at) {
            if (++decimals > 2)
                return std::nullopt;
            cents = cents * 10 + (t[at].unicode() - u'0');
        }
        if (decimals == 1)
            cents *= 10;
    }
    // Trailing characters are refused, and so is a text with no digit at all, such as "-" or ".".
    if (at != t.size() || digits + decimals == 0)
        return std::nullopt;
    const qint64 total = pesos * 100 + cents;
    return Money::fromCentavos(negative ? -total : total);
}

std::optional<Money> shown(QStringView text) {
    return text.trimmed().isEmpty() ? std::optional<Money>(Money()) : read(text);
}

std::optional<Money> leading(QStringView text) {
    const QStringView t = text.trimmed();
    qsizetype end = 0;
    if (end < t.size() && t[end] == u'-')
        ++end;
    // The figure runs while characters can belong to one, so "12.5 mg" gives "12.5" (1250
    // centavos). "1.2.3" is passed whole to read, which refuses it.
    while (end < t.size() && (isFigureDigit(t[end]) || t[end] == u',' || t[end] == u'.'))
        ++end;
    const QStringView figure = t.first(end);
    bool anyDigit = false;
    for (QChar c : figure)
        anyDigit = anyDigit || isFigureDigit(c);
    return anyDigit ? read(figure) : std::optional<Money>(Money());
}

Money stored(const QVariant& value) {
    if (value.isNull() || !value.isValid())
        return Money();
    // The program's money type is checked first because its type id is not among the standard ids
    // in the switch.
    if (value.typeId() == qMetaTypeId<Money>())
        return value.value<Money>();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // Rounded to the nearest centavo: 26.664 pesos gives 2666 centavos.
        return Money::fromCentavos(std::llround(value.toDouble() * 100.0));
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        // Integer values are whole pesos: 8 gives 800 centavos.
        return Money::fromCentavos(value.toLongLong() * 100);
    default:
        return read(value.toString()).value_or(Money());
    }
}

double number(QStringView text) {
    const QStringView t = text.trimmed();
    qsizetype end = 0;
    if (end < t.size() && t[end] == u'-')
        ++end;
    const qsizetype digitsFrom = end;
    while (end < t.size() && isFigureDigit(t[end]))
        ++end;
    if (end < t.size() && t[end] == u'.')
        for (++end; end < t.size() && isFigureDigit(t[end]);)
            ++end;
    bool anyDigit = false;
    for (QChar c : t.sliced(digitsFrom, end - digitsFrom))
        anyDigit = anyDigit || isFigureDigit(c);
    // Only the minus, digits, one point and its decimals are passed on: "3 TABS" reads 3, and
    // "1,234" stops at the comma and reads 1.
    return anyDigit ? t.first(end).toString().toDouble() : 0.0;
}

QString grouped(Money amount) {
    return writtenFigure(amount, true);
}

QString plain(Money amount) {
    return writtenFigure(amount, false);
}

} // namespace support::figures
