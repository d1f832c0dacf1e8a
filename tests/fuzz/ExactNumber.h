#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <optional>

// A reference reader of decimal numbers for the fuzz targets' properties, written from the rules
// the program's readers document and sharing no code with them: digits and an exponent, rounded
// by hand on the digits.
namespace fuzz {

// digits × 10^exponent, the digits without leading zeros (empty for zero).
struct ExactNumber {
    bool negative = false;
    QByteArray digits;
    qint64 exponent = 0;
};

inline bool isNumberBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

inline bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Blanks, a sign, digits (commas between them when `grouping`, before the point), a point and
// decimals, an exponent ("e5", "E-2") that counts only when digits follow it. `end` is where the
// number stops; no digit is no number.
inline std::optional<ExactNumber> readExactNumber(QStringView t, bool grouping, qsizetype& end) {
    qsizetype i = 0;
    while (i < t.size() && isNumberBlank(t[i]))
        ++i;
    ExactNumber n;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        n.negative = t[i++] == u'-';
    bool sawDigit = false, point = false;
    qint64 decimals = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (isAsciiDigit(c)) {
            sawDigit = true;
            if (!n.digits.isEmpty() || c != u'0')
                n.digits.append(char(c.unicode()));
            if (point)
                ++decimals;
        } else if (c == u',' && grouping && !point && sawDigit) {
            continue;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!sawDigit)
        return std::nullopt;
    qint64 exponent = 0;
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        qsizetype j = i + 1;
        bool minus = false;
        if (j < t.size() && (t[j] == u'-' || t[j] == u'+'))
            minus = t[j++] == u'-';
        const qsizetype first = j;
        while (j < t.size() && isAsciiDigit(t[j])) {
            exponent = std::min<qint64>(exponent * 10 + (t[j].unicode() - u'0'), 1'000'000);
            ++j;
        }
        if (j > first) {
            i = j;
            if (minus)
                exponent = -exponent;
        } else {
            exponent = 0;
        }
    }
    n.exponent = exponent - decimals;
    end = i;
    return n;
}

// The whole text as a number (blanks around it allowed).
inline std::optional<ExactNumber> readWholeNumber(QStringView t, bool grouping) {
    qsizetype end = 0;
    std::optional<ExactNumber> n = readExactNumber(t, grouping, end);
    while (n && end < t.size() && isNumberBlank(t[end]))
        ++end;
    if (!n || end != t.size())
        return std::nullopt;
    return n;
}

// The number rounded to `places` decimals, half away from zero, as the digits of a whole number
// of those places (no leading zeros; "0" for zero). Empty when it has more than `maxDigits`.
inline QByteArray roundedDigits(const ExactNumber& n, qint64 places, qsizetype maxDigits) {
    if (n.digits.isEmpty())
        return "0";
    const qint64 shift = n.exponent + places;
    QByteArray whole;
    int next = 0;
    if (shift >= 0) {
        if (n.digits.size() + shift > maxDigits)
            return {};
        whole = n.digits + QByteArray(shift, '0');
    } else {
        const qint64 cut = n.digits.size() + shift;
        if (cut >= 0) {
            whole = n.digits.left(cut);
            if (cut < n.digits.size())
                next = n.digits.at(cut) - '0';
        }
    }
    if (next >= 5) {
        // Add one to the digits by hand.
        qsizetype i = whole.size() - 1;
        while (i >= 0 && whole[i] == '9')
            whole[i--] = '0';
        if (i >= 0)
            whole[i] = char(whole[i] + 1);
        else
            whole.prepend('1');
    }
    qsizetype lead = 0;
    while (lead < whole.size() && whole[lead] == '0')
        ++lead;
    whole = whole.mid(lead);
    if (whole.isEmpty())
        return "0";
    if (whole.size() > maxDigits)
        return {};
    return whole;
}

// The number as whole centavos, half away from zero; nothing when its magnitude reaches `limit`.
inline std::optional<qint64> exactCentavos(const ExactNumber& n, qint64 limit) {
    const QByteArray digits = roundedDigits(n, 2, 18);
    if (digits.isEmpty())
        return std::nullopt;
    const qint64 value = digits.toLongLong();
    if (value >= limit)
        return std::nullopt;
    return n.negative ? -value : value;
}

} // namespace fuzz
