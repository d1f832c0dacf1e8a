#include "platform/Money.h"

#include "platform/LeadingNumber.h"
#include "platform/report/FieldFormat.h"

#include <QLocale>
#include <cmath>

namespace platform {
namespace {

using Wide = __int128;

// The largest power of ten that a wide number holds with room to spare.
constexpr int kMaxScale = 36;
// The largest power of ten a wide number holds at all.
constexpr int kWideMaxPower = 38;
constexpr Wide kWideLargest = ~(Wide(1) << 127);

// 10^n for 0 <= n <= kWideMaxPower.
Wide power10(int n) {
    Wide p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// numerator / denominator to the nearest whole number, halves away from zero.
Wide divideRounded(Wide numerator, Wide denominator) {
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    const bool negative = numerator < 0;
    const Wide n = negative ? -numerator : numerator;
    const Wide q = n / denominator;
    const Wide r = n % denominator;
    const Wide out = r >= denominator - r ? q + 1 : q; // r * 2 might not fit
    return negative ? -out : out;
}

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// Reads a decimal number from the start of `text`: sign, digits (with thousands commas when
// allowed), a point and decimals, an exponent. `end` is where it stopped; no digit at all is no
// number. Digits past what a wide number holds are dropped from the end (they cannot change a
// centavo).
std::optional<Decimal> readDecimal(QStringView text, bool allowGrouping, qsizetype& end) {
    qsizetype i = 0;
    while (i < text.size() && isBlank(text.at(i)))
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+'))
        negative = text.at(i++) == u'-';
    Decimal d;
    int significant = 0;
    int dropped = 0; // integer digits past the precision, which scale the value up
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c >= u'0' && c <= u'9') {
            digits = true;
            if (significant < 34) {
                d.digits = d.digits * 10 + (c.unicode() - u'0');
                if (d.digits != 0)
                    ++significant;
                if (point)
                    ++d.scale;
            } else if (!point) {
                ++dropped;
            }
        } else if (c == u',' && allowGrouping && !point && digits) {
            continue;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!digits)
        return std::nullopt;
    if (i < text.size() && (text.at(i) == u'e' || text.at(i) == u'E')) {
        qsizetype j = i + 1;
        bool expNegative = false;
        if (j < text.size() && (text.at(j) == u'-' || text.at(j) == u'+'))
            expNegative = text.at(j++) == u'-';
        int exponent = 0;
        bool expDigits = false;
        while (j < text.size() && text.at(j) >= u'0' && text.at(j) <= u'9') {
            exponent = std::min(exponent * 10 + (text.at(j).unicode() - u'0'), 100000);
            expDigits = true;
            ++j;
        }
        if (expDigits) {
            d.scale += expNegative ? exponent : -exponent;
            i = j;
        }
    }
    d.scale -= dropped;
    // Decimals past the last place kept are rounded off (a value too small to reach it reads
    // as 0); a value scaled up is made whole.
    if (d.scale > kMaxScale) {
        d.digits = d.scale - kMaxScale > kWideMaxPower
                       ? 0
                       : divideRounded(d.digits, power10(d.scale - kMaxScale));
        d.scale = kMaxScale;
    }
    while (d.scale < 0) {
        if (d.digits > power10(kMaxScale))
            return std::nullopt; // beyond any amount
        d.digits *= 10;
        ++d.scale;
    }
    if (negative)
        d.digits = -d.digits;
    end = i;
    return d;
}

Money fromWide(Wide centavos) {
    return Money::bounded(centavos);
}

// centavos * a / b, rounded once; a and b are exact decimals.
Money scaled(qint64 centavos, const Decimal& a, const Decimal& b) {
    // centavos * (a.digits / 10^a.scale) / (b.digits / 10^b.scale)
    //   = centavos * a.digits * 10^b.scale / (b.digits * 10^a.scale)
    if (b.digits == 0)
        return Money();
    Wide numerator = 0;
    Wide denominator = 0;
    const bool fits = !__builtin_mul_overflow(Wide(centavos), a.digits, &numerator) &&
                      !__builtin_mul_overflow(numerator, power10(b.scale), &numerator) &&
                      !__builtin_mul_overflow(b.digits, power10(a.scale), &denominator);
    if (fits)
        return fromWide(divideRounded(numerator, denominator));
    // Numbers with more digits than any quantity or rate has: as near as long double gets,
    // and past any amount the largest one of its sign.
    const long double value = (long double)centavos * (long double)a.digits /
                              std::pow(10.0L, a.scale) * std::pow(10.0L, b.scale) /
                              (long double)b.digits;
    if (std::isnan(value))
        return Money();
    if (!(std::fabs(value) < 9.2e18L))
        return fromWide(value < 0 ? -kWideLargest : kWideLargest);
    return fromWide(Wide(std::llround(value)));
}

const Decimal kOne{1, 0};
const Decimal kHundred{100, 0};

// A Money in a QVariant reads as its plain text and as its number where generic code asks
// (grids, exports): the registration runs when the program loads.
const bool kConverters = [] {
    QMetaType::registerConverter<Money, QString>(&Money::toString);
    QMetaType::registerConverter<Money, double>(&Money::toDouble);
    return true;
}();

} // namespace

std::optional<Decimal> Decimal::parse(QStringView text, bool allowGrouping) {
    qsizetype end = 0;
    std::optional<Decimal> d = readDecimal(text, allowGrouping, end);
    if (!d)
        return std::nullopt;
    while (end < text.size() && isBlank(text.at(end)))
        ++end;
    if (end != text.size())
        return std::nullopt;
    return d;
}

std::optional<Decimal> Decimal::of(double value) {
    if (!std::isfinite(value))
        return std::nullopt;
    // Whole centavos, the usual case, without going through text.
    const double hundredths = value * 100.0;
    if (std::fabs(hundredths) < 9e15 && hundredths == std::nearbyint(hundredths) &&
        double(qint64(hundredths)) / 100.0 == value)
        return Decimal{Wide(qint64(hundredths)), 2};
    const QByteArray text = QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
    return parse(QString::fromLatin1(text), false);
}

Wide Decimal::rounded(int decimals) const {
    if (scale <= decimals) {
        // A number too large for that many places is as large as a wide number gets.
        Wide out = digits;
        for (int i = scale; i < decimals; ++i)
            if (__builtin_mul_overflow(out, 10, &out))
                return digits < 0 ? -kWideLargest : kWideLargest;
        return out;
    }
    // Every digit lies past the last place kept: nothing reaches half of it.
    if (scale - decimals > kWideMaxPower)
        return 0;
    return divideRounded(digits, power10(scale - decimals));
}

Money Money::fromPesos(double pesos) {
    const std::optional<Decimal> d = Decimal::of(pesos);
    return d ? fromWide(d->rounded(2)) : Money();
}

std::optional<Money> Money::parse(QStringView text) {
    const std::optional<Decimal> d = Decimal::parse(text, true);
    if (!d)
        return std::nullopt;
    return fromWide(d->rounded(2));
}

Money Money::leading(QStringView text) {
    // The number as the grids read their cells, exactly.
    qsizetype end = 0;
    const std::optional<Decimal> d = readDecimal(leadingNumberText(text), false, end);
    return d ? fromWide(d->rounded(2)) : Money();
}

Money Money::shown(QStringView text) {
    return parse(text).value_or(Money());
}

Money Money::fromValue(const QVariant& value) {
    if (value.isNull() || !value.isValid())
        return Money();
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return fromWide(Wide(value.toLongLong()) * 100);
    case QMetaType::ULongLong:
        return fromWide(Wide(value.toULongLong()) * 100);
    case QMetaType::Double:
    case QMetaType::Float:
        return fromPesos(value.toDouble());
    case QMetaType::Bool:
        return fromCentavos(value.toBool() ? 100 : 0);
    default:
        if (value.typeId() == qMetaTypeId<Money>())
            return value.value<Money>();
        return parse(value.toString()).value_or(Money());
    }
}

QString Money::toString() const {
    const qint64 whole = centavos_ / 100;
    const qint64 cents = centavos_ % 100;
    QString out = QString::number(whole < 0 ? -whole : whole) + u'.' +
                  QString::number(cents < 0 ? -cents : cents).rightJustified(2, u'0');
    return centavos_ < 0 ? u'-' + out : out;
}

QString Money::plain() const {
    QString out = toString();
    while (out.endsWith(u'0'))
        out.chop(1);
    if (out.endsWith(u'.'))
        out.chop(1);
    return out == QLatin1String("-0") ? QStringLiteral("0") : out;
}

QString Money::format(const QString& pattern) const {
    return report::FieldFormat(pattern).apply(toValue());
}

Money Money::times(double quantity) const {
    const std::optional<Decimal> q = Decimal::of(quantity);
    return q ? scaled(centavos_, *q, kOne) : Money();
}

Money Money::percent(double rate) const {
    const std::optional<Decimal> r = Decimal::of(rate);
    return r ? scaled(centavos_, *r, kHundred) : Money();
}

Money Money::share(double part, double whole) const {
    const std::optional<Decimal> p = Decimal::of(part);
    const std::optional<Decimal> w = Decimal::of(whole);
    return p && w ? scaled(centavos_, *p, *w) : Money();
}

} // namespace platform
