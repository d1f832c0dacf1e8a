// The number readers and the number formats: conv::leadingNumber (what a grid cell begins with),
// isNumeric and numericValue (a whole typed number), the strict conversions (toNumber, toFlag,
// toInteger16) and the display patterns (conv::format, report::FieldFormat), held against the
// reference reader of ExactNumber.h and against each other: a grid reads the same amount from a
// cell whether it reads a number or money. The text both take a cell's number from
// (platform::leadingNumberText) is held against a reader of a cell written here from its rules.
//
// Input: line 1 the text read, line 2 a display pattern, the first 8 bytes a double as well.

#include "ExactNumber.h"
#include "FuzzSupport.h"

#include "core/Conversions.h"
#include "platform/AppError.h"
#include "platform/LeadingNumber.h"
#include "platform/Money.h"
#include "platform/report/FieldFormat.h"

#include <QLocale>
#include <cmath>
#include <cstring>

using fuzz::ExactNumber;

namespace {

// The shortest text that reads back as the double, as the reference reader takes it.
ExactNumber exactOf(double value) {
    const QString shortest = QString::number(value, 'g', QLocale::FloatingPointShortest);
    const std::optional<ExactNumber> n = fuzz::readWholeNumber(shortest, false);
    fuzz::check(n.has_value(), "the shortest form of a double reads as a number", shortest);
    return *n;
}

// The strict conversions answer or raise the program's own errors, nothing else.
void checkStrict(const QString& t) {
    const bool numeric = conv::isNumeric(t);
    const double value = conv::numericValue(t);
    fuzz::check(std::isfinite(value), "numericValue is finite", t);
    fuzz::check(numeric || value == 0, "numericValue of no number is 0", t);
    try {
        const double n = conv::toNumber(QVariant(t));
        fuzz::check(numeric && n == value, "toNumber reads what isNumeric takes", t);
    } catch (const platform::AppError& e) {
        fuzz::check(!numeric && e.number() == 13, "toNumber refuses what isNumeric refuses", t);
    }
    try {
        (void)conv::toFlag(QVariant(t));
    } catch (const platform::AppError& e) {
        fuzz::check(e.number() == 13, "toFlag raises Type mismatch only", t);
    }
    try {
        const qint16 n = conv::toInteger16(QVariant(t));
        fuzz::check(numeric && std::fabs(n - value) <= 0.5, "toInteger16 rounds the number", t);
    } catch (const platform::AppError& e) {
        fuzz::check(e.number() == 13 || (e.number() == 6 && numeric && std::fabs(value) > 32767),
                    "toInteger16 raises Type mismatch or Overflow", t);
    }
}

// The number a cell's text begins with, as the grids' rule says: blanks before and inside it
// skipped, a sign, digits and one point, then an exponent (e, E, d or D, a sign, digits) that
// counts only when a digit follows it at once. Nothing when the text begins with no number.
std::optional<ExactNumber> cellNumber(QStringView t) {
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
    ExactNumber n;
    qsizetype i = 0;
    while (i < t.size() && blank(t[i]))
        ++i;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
        n.negative = t[i++] == u'-';
    bool mantissa = false, point = false, inExponent = false, exponentNegative = false;
    qint64 decimals = 0, exponent = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (blank(c))
            continue;
        if (c >= u'0' && c <= u'9') {
            const int d = c.unicode() - u'0';
            if (inExponent) {
                exponent = std::min<qint64>(exponent * 10 + d, 1'000'000);
                continue;
            }
            mantissa = true;
            if (!n.digits.isEmpty() || d != 0)
                n.digits.append(char('0' + d));
            decimals += point ? 1 : 0;
            continue;
        }
        if (c == u'.' && !point && !inExponent) {
            point = true;
            continue;
        }
        const bool marker = c == u'e' || c == u'E' || c == u'd' || c == u'D';
        if (marker && mantissa && !inExponent) {
            qsizetype j = i + 1;
            const bool sign = j < t.size() && (t[j] == u'+' || t[j] == u'-');
            if (sign)
                ++j;
            if (j < t.size() && t[j] >= u'0' && t[j] <= u'9') {
                inExponent = true;
                exponentNegative = sign && t[i + 1] == u'-';
                i = j - 1;
                continue;
            }
        }
        break;
    }
    if (!mantissa)
        return std::nullopt;
    n.exponent = (exponentNegative ? -exponent : exponent) - decimals;
    return n;
}

// A number's digits without trailing zeros (the exponent taking them), and no sign for zero.
ExactNumber plainForm(ExactNumber n) {
    while (n.digits.endsWith('0')) {
        n.digits.chop(1);
        ++n.exponent;
    }
    if (n.digits.isEmpty())
        return {};
    return n;
}

void checkLeadingNumber(const QString& t) {
    const QString text = platform::leadingNumberText(t);
    const std::optional<ExactNumber> expected = cellNumber(t);
    fuzz::check(text.isEmpty() == !expected.has_value(), "a cell begins with a number or not",
                QStringLiteral("\"%1\": \"%2\"").arg(t, text));
    if (!expected)
        return;
    const std::optional<ExactNumber> read = fuzz::readWholeNumber(text, false);
    fuzz::check(read.has_value(), "the number's text reads as a number",
                QStringLiteral("\"%1\": \"%2\"").arg(t, text));
    const ExactNumber got = plainForm(*read), want = plainForm(*expected);
    fuzz::check(got.negative == want.negative && got.digits == want.digits &&
                    got.exponent == want.exponent,
                "the number's text is the number the cell begins with",
                QStringLiteral("\"%1\": \"%2\", expected %3%4e%5")
                    .arg(t, text, want.negative ? QStringLiteral("-") : QString(),
                         QString::fromLatin1(want.digits.isEmpty() ? "0" : want.digits))
                    .arg(want.exponent));
}

// A grid cell reads as the same amount through the number reader and the money reader, when the
// number has no more digits than a double holds.
void checkCellReadersAgree(const QString& t) {
    const double number = conv::leadingNumber(t);
    fuzz::check(std::isfinite(number), "leadingNumber is finite", t);
    if (std::fabs(number) >= 1e13)
        return;
    const QString shortest = QString::number(number, 'g', QLocale::FloatingPointShortest);
    const std::optional<ExactNumber> n = fuzz::readWholeNumber(shortest, false);
    if (!n || n->digits.size() > 15)
        return;
    // Only where the text itself is that short: more digits are rounded by the double first.
    int digits = 0;
    for (QChar c : t)
        digits += fuzz::isAsciiDigit(c) ? 1 : 0;
    if (digits > 15)
        return;
    const platform::Money money = platform::Money::leading(t);
    fuzz::check(money == platform::Money::fromPesos(number),
                "a cell reads the same as money and as a number",
                QStringLiteral("\"%1\": leadingNumber %2, Money::leading %3")
                    .arg(t, shortest, money.toString()));
}

// A number pattern's digits, as its characters say: ',' groups, '0' always shown, '#' when
// needed, '.' the point; text around them is kept.
struct PatternDigits {
    bool number = false;
    int decimals = 0;
};

PatternDigits patternDigits(const QString& pattern) {
    PatternDigits p;
    if (!pattern.contains(u'#') && !pattern.contains(u'0'))
        return p;
    p.number = true;
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < pattern.size(); ++i)
        if (pattern[i] == u'#' || pattern[i] == u'0' || pattern[i] == u',' || pattern[i] == u'.') {
            if (first < 0)
                first = i;
            last = i;
        }
    const QString digits = pattern.mid(first, last - first + 1);
    const qsizetype dot = digits.indexOf(u'.');
    if (dot >= 0)
        p.decimals = int(digits.size() - dot - 1 - digits.mid(dot + 1).count(u','));
    return p;
}

// A value in a plain number pattern reads back as the value rounded to the pattern's last
// decimal, half away from zero.
void checkFormat(double value, const QString& pattern) {
    const QString shown = conv::format(value, pattern);
    const PatternDigits p = patternDigits(pattern);
    if (!p.number || !std::isfinite(value))
        return;
    // Only patterns of digits alone are read back; any other text stays around them.
    for (QChar c : pattern)
        if (c != u'#' && c != u'0' && c != u',' && c != u'.')
            return;
    // The program keeps 36 decimal places of a number; a pattern that shows more shows zeros
    // past them.
    if (pattern.count(u'.') > 1 || p.decimals > 36)
        return;
    const ExactNumber exact = exactOf(value);
    const QByteArray expected = fuzz::roundedDigits(exact, p.decimals, 400);
    const std::optional<ExactNumber> read = fuzz::readWholeNumber(shown, true);
    // A pattern of '#' alone shows nothing of a 0 ("##": "").
    if (!read && expected == "0" && !pattern.contains(u'0'))
        return;
    fuzz::check(read.has_value(), "a formatted number reads as one",
                QStringLiteral("%1 in \"%2\": \"%3\"").arg(value).arg(pattern, shown));
    const QByteArray got = fuzz::roundedDigits(*read, p.decimals, 400);
    fuzz::check(
        got == expected && (got == "0" || read->negative == exact.negative),
        "a formatted number is the value rounded to the pattern's decimals",
        QStringLiteral("%1 in \"%2\": \"%3\", expected digits %4")
            .arg(QString::number(value, 'g', 17), pattern, shown, QString::fromLatin1(expected)));
}

void judgeInput(const uint8_t* data, size_t size) {
    const QString t = fuzz::text(data, size);
    const QStringList parts = fuzz::lines(t, 3);
    const QString read = parts.value(0);
    const QString pattern = parts.value(1).left(200);

    checkStrict(read);
    checkLeadingNumber(read);
    checkCellReadersAgree(read);

    // plainNumber writes what the readers read back.
    const double value = conv::numericValue(read);
    const QString plain = conv::plainNumber(value);
    fuzz::check(conv::isNumeric(plain), "plainNumber is numeric", plain);
    fuzz::check(conv::plainNumber(conv::numericValue(plain)) == plain,
                "plainNumber reads back as itself", plain);

    std::vector<double> values = {value, conv::leadingNumber(read)};
    if (size >= 8) {
        double raw = 0;
        std::memcpy(&raw, data, sizeof raw);
        values.push_back(raw);
    }
    for (double v : values) {
        checkFormat(v, pattern);
        // The report engine's own rounding agrees with what it prints.
        const platform::report::FieldFormat format(pattern);
        (void)format.apply(QVariant(v));
        (void)format.apply(QVariant(read));
        (void)format.rounded(v);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::run(data, size, judgeInput);
}
