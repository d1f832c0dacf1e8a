/*
 * Reads a report's display pattern once into a number or date format and then renders values with
 * it. The constructor picks the kind, and readNumber or readDate fills the fields the renderers
 * use: prefix, suffix, digit counts and grouping for numbers, or a list of token parts for dates.
 * apply routes each value by kind: numbers go through numericValue to an exact Decimal and then
 * number(), dates through date(). A value neither path can read comes back as its plain text.
 */
#include "platform/report/FieldFormat.h"

#include "platform/Money.h"
#include "platform/db/Dates.h"

#include <QLocale>
#include <cfloat>
#include <cmath>
#include <limits>
#include <optional>

namespace platform::report {
namespace {
// The characters of the numeric part of a pattern; the first and last of them bound the prefix and
// the suffix.
bool isNumberChar(QChar c) {
    return c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char(',') ||
           c == QLatin1Char('.');
}

QString twoDigits(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// A value as an exact decimal: money as it is, numbers by their shortest decimal form, numeric
// text as written (thousands commas allowed).
std::optional<Decimal> numericValue(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return Decimal::of(value.toDouble());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        // Whole numbers are exact with scale 0.
        return Decimal{value.toLongLong(), 0};
    case QMetaType::Bool:
        // True reads as -1, false as 0.
        return Decimal{value.toBool() ? -1 : 0, 0};
    default:
        if (value.typeId() == qMetaTypeId<Money>())
            return Decimal{value.value<Money>().centavos(), 2};
        // Any other type is read from its text; when parsing gives no decimal, apply shows the
        // value's text instead.
        return Decimal::parse(value.toString(), true);
    }
}
} // namespace

FieldFormat::FieldFormat(const QString& pattern) : pattern_(pattern) {
    if (pattern.isEmpty())
        return;
    // Any '#' or '0' makes this a number pattern, so a date pattern cannot hold a literal 0.
    if (pattern.contains(QLatin1Char('#')) || pattern.contains(QLatin1Char('0')))
        readNumber();
    else
        readDate();
}

void FieldFormat::readNumber() {
    kind_ = Kind::Number;
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < pattern_.size(); ++i) {
        if (!isNumberChar(pattern_.at(i)))
            continue;
        if (first < 0)
            first = i;
        last = i;
    }
    // readNumber runs only when a '#' or '0' exists, so first is never -1 here. Example "Php
    // #,##0.00": prefix "Php ", suffix empty, integer part "#,##0" (grouping on, one digit always
    // shown), decimals "00" (two shown, at most two).
    prefix_ = pattern_.left(first);
    suffix_ = pattern_.mid(last + 1);
    const QString digits = pattern_.mid(first, last - first + 1);
    const qsizetype dot = digits.indexOf(QLatin1Char('.'));
    const QString integerPart = dot < 0 ? digits : digits.left(dot);
    const QString decimalPart = dot < 0 ? QString() : digits.mid(dot + 1);
    grouping_ = integerPart.contains(QLatin1Char(','));
    minIntegerDigits_ = int(integerPart.count(QLatin1Char('0')));
    minDecimals_ = int(decimalPart.count(QLatin1Char('0')));
    // For "0.0##": one decimal always shown, up to three.
    maxDecimals_ = minDecimals_ + int(decimalPart.count(QLatin1Char('#')));
}

void FieldFormat::readDate() {
    kind_ = Kind::Date;
    const QString p = pattern_;
    // Whether the pattern holds `word` at i, ignoring case.
    auto at = [&](qsizetype i, const char* word) {
        return p.mid(i, qsizetype(qstrlen(word)))
                   .compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    };
    // The length of the run of one letter starting at i, ignoring case.
    auto run = [&](qsizetype i) {
        const QChar c = p.at(i).toLower();
        qsizetype n = 1;
        while (i + n < p.size() && p.at(i + n).toLower() == c)
            ++n;
        return n;
    };
    // Index of the last non-literal part, to tell minutes from months.
    auto lastToken = [&]() -> Token {
        for (auto it = parts_.crbegin(); it != parts_.crend(); ++it)
            if (it->token != Token::Literal)
                return it->token;
        return Token::Literal;
    };
    // Indexes into parts_ of one- and two-letter months, which a later seconds token may turn into
    // minutes.
    QVector<qsizetype> monthParts; // months that may turn out to be minutes
    for (qsizetype i = 0; i < p.size();) {
        const QChar c = p.at(i).toLower();
        if (at(i, "am/pm")) {
            // The case of the first letter decides: "AM/PM" and "Am/pm" give upper case, "am/pm"
            // lower.
            parts_.append({p.at(i).isUpper() ? Token::AmPmUpper : Token::AmPmLower, {}});
            twelveHour_ = true;
            i += 5;
            continue;
        }
        const qsizetype n =
            (c == QLatin1Char('y') || c == QLatin1Char('m') || c == QLatin1Char('d') ||
             c == QLatin1Char('h') || c == QLatin1Char('n') || c == QLatin1Char('s'))
                ? run(i)
                : 0;
        // Any letter outside y, m, d, h, n, s joins the current literal part, so "/" or ", " stay
        // as written.
        if (n == 0) {
            if (!parts_.isEmpty() && parts_.last().token == Token::Literal)
                parts_.last().literal += p.at(i);
            else
                parts_.append({Token::Literal, QString(p.at(i))});
            ++i;
            continue;
        }
        Token t = Token::Literal;
        qsizetype used = n;
        if (c == QLatin1Char('y')) {
            t = n >= 4 ? Token::Year4 : Token::Year2;
            // A run longer than a token uses consumes only its letters; the rest is read again on
            // the next pass, so "yyyyyy" gives a four-digit year and then a two-digit one.
            used = n >= 4 ? 4 : 2;
        } else if (c == QLatin1Char('m')) {
            const Token before = lastToken();
            // lastToken skips literals, so in "hh:mm" the ':' does not hide the hour and "mm"
            // becomes minutes; "mmm" after an hour is still a month name.
            if (n <= 2 && (before == Token::Hour1 || before == Token::Hour2))
                t = n == 2 ? Token::Minute2 : Token::Minute1;
            else
                t = n >= 4   ? Token::MonthName
                    : n == 3 ? Token::MonthAbbr
                    : n == 2 ? Token::Month2
                             : Token::Month1;
            used = qMin<qsizetype>(n, 4);
            if (t == Token::Month2 || t == Token::Month1)
                monthParts.append(parts_.size());
        } else if (c == QLatin1Char('d')) {
            t = n >= 4   ? Token::DayName
                : n == 3 ? Token::DayAbbr
                : n == 2 ? Token::Day2
                         : Token::Day1;
            used = qMin<qsizetype>(n, 4);
        } else if (c == QLatin1Char('h')) {
            t = n >= 2 ? Token::Hour2 : Token::Hour1;
            used = qMin<qsizetype>(n, 2);
        } else if (c == QLatin1Char('n')) {
            t = n >= 2 ? Token::Minute2 : Token::Minute1;
            used = qMin<qsizetype>(n, 2);
        } else {
            t = n >= 2 ? Token::Second2 : Token::Second1;
            used = qMin<qsizetype>(n, 2);
            // "mm:ss": the month just before seconds is minutes.
            if (!monthParts.isEmpty()) {
                Part& m = parts_[monthParts.last()];
                bool onlyLiterals = true;
                for (qsizetype k = monthParts.last() + 1; k < parts_.size(); ++k)
                    onlyLiterals = onlyLiterals && parts_.at(k).token == Token::Literal;
                // Only the last recorded month changes, and only when nothing but literals lies
                // between it and the seconds: "mm:ss" turns into minutes, "mm/dd ss" stays a
                // month.
                if (onlyLiterals)
                    m.token = m.token == Token::Month2 ? Token::Minute2 : Token::Minute1;
            }
        }
        parts_.append({t, {}});
        i += used;
    }
}

QString FieldFormat::apply(const QVariant& value) const {
    // Null is empty whatever the kind.
    if (value.isNull())
        return {};
    switch (kind_) {
    case Kind::Number: {
        const std::optional<Decimal> d = numericValue(value);
        return d ? number(*d) : value.toString();
    }
    case Kind::Date:
        return date(value);
    case Kind::None:
        break;
    }
    // With no pattern, a double shows at most 15 significant digits.
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

double FieldFormat::rounded(double value) const {
    const std::optional<Decimal> d = Decimal::of(value);
    // A value with no more decimals than the pattern shows is shown as it is.
    if (!d || d->scale <= maxDecimals_)
        return value;
    return double(d->rounded(maxDecimals_)) / std::pow(10.0, maxDecimals_);
}

// The number rounded to the pattern's last decimal, half away from zero, from its exact decimal.
QString FieldFormat::number(const Decimal& value) const {
    // The sign is split off so rounding works on the magnitude; it is put back only when the
    // result is nonzero, so -0.001 with "0.00" shows "0.00", not "-0.00".
    const bool negative = value.digits < 0;
    const Decimal magnitude{negative ? -value.digits : value.digits, value.scale};
    // Rounded where it has more decimals than the pattern shows; the pattern's further decimals
    // are zeros, however many it has.
    const int places = std::min(maxDecimals_, std::max(magnitude.scale, 0));
    const __int128 scaled = magnitude.rounded(places);
    QString digits;
    if (scaled <= __int128(std::numeric_limits<qint64>::max())) {
        digits = QString::number(qint64(scaled));
    } else {
        for (__int128 rest = scaled; rest > 0; rest /= 10)
            digits.prepend(QChar(u'0' + int(rest % 10)));
    }
    digits += QString(maxDecimals_ - places, QLatin1Char('0'));
    // Padding leaves at least one integer digit before the split: 0.05 with "#.##" gives "5", then
    // "005", integer "0", decimals "05".
    while (digits.size() <= maxDecimals_)
        digits.prepend(QLatin1Char('0'));
    QString integer = digits.left(digits.size() - maxDecimals_);
    QString decimals = digits.right(maxDecimals_);
    // Trailing zeros go only down to the decimals always shown: "0.0##" with 1.5 trims "500" to
    // "5".
    while (decimals.size() > minDecimals_ && decimals.endsWith(QLatin1Char('0')))
        decimals.chop(1);
    // Strip leading zeros, then pad to the digits the pattern always shows.
    qsizetype lead = 0;
    while (lead < integer.size() && integer.at(lead) == QLatin1Char('0'))
        ++lead;
    // A zero integer part with no '0' in the pattern vanishes: 0.5 with "#.##" shows ".5", and
    // zero with "#" shows nothing between prefix and suffix.
    integer = integer.mid(lead);
    while (integer.size() < minIntegerDigits_)
        integer.prepend(QLatin1Char('0'));
    if (grouping_)
        for (qsizetype at = integer.size() - 3; at > 0; at -= 3)
            integer.insert(at, QLatin1Char(','));
    QString out = prefix_ + integer;
    if (!decimals.isEmpty())
        out += QLatin1Char('.') + decimals;
    out += suffix_;
    return negative && scaled != 0 ? QLatin1Char('-') + out : out;
}

QString FieldFormat::date(const QVariant& value) const {
    QDate d;
    QTime t;
    // Moments from the database are ISO text: read straight, without the time zone.
    if (value.typeId() != QMetaType::QString || !db::readIso(value.toString().trimmed(), d, t)) {
        const QDateTime moment = db::parseDateTime(value);
        if (!moment.isValid())
            return value.toString();
        d = moment.date();
        t = moment.time();
    }
    // The C locale keeps month and day names in English whatever the system's locale.
    const QLocale c = QLocale::c();
    int hour = t.hour();
    if (twelveHour_) {
        // On a twelve-hour clock 0 shows as 12 and 13 as 1; AM/PM still reads the 24-hour hour.
        hour %= 12;
        if (hour == 0)
            hour = 12;
    }
    QString out;
    for (const Part& part : parts_) {
        switch (part.token) {
        case Token::Literal:
            out += part.literal;
            break;
        case Token::Year4:
            out += QString::number(d.year());
            break;
        case Token::Year2:
            out += twoDigits(d.year() % 100);
            break;
        case Token::MonthName:
            out += c.monthName(d.month());
            break;
        case Token::MonthAbbr:
            out += c.monthName(d.month(), QLocale::ShortFormat);
            break;
        case Token::Month2:
            out += twoDigits(d.month());
            break;
        case Token::Month1:
            out += QString::number(d.month());
            break;
        case Token::DayName:
            out += c.dayName(d.dayOfWeek());
            break;
        case Token::DayAbbr:
            out += c.dayName(d.dayOfWeek(), QLocale::ShortFormat);
            break;
        case Token::Day2:
            out += twoDigits(d.day());
            break;
        case Token::Day1:
            out += QString::number(d.day());
            break;
        case Token::Hour2:
            out += twoDigits(hour);
            break;
        case Token::Hour1:
            out += QString::number(hour);
            break;
        case Token::Minute2:
            out += twoDigits(t.minute());
            break;
        case Token::Minute1:
            out += QString::number(t.minute());
            break;
        case Token::Second2:
            out += twoDigits(t.second());
            break;
        case Token::Second1:
            out += QString::number(t.second());
            break;
        case Token::AmPmUpper:
            out += t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            break;
        case Token::AmPmLower:
            out += t.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
            break;
        }
    }
    return out;
}

} // namespace platform::report
