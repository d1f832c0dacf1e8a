/*
 * Converts text and QVariant values to numbers, flags and 16-bit integers, and numbers back to
 * plain text. A failed conversion throws platform::AppError: 13 with "Type mismatch", 6 with
 * "Overflow" or 94 with "Invalid use of Null". parseWhole is the one text parser behind isNumeric,
 * numericValue, toFlag and toNumber, so they all agree on what counts as a number.
 */
#include "core/Conversions.h"

#include "platform/AppError.h"
#include "platform/LeadingNumber.h"
#include "platform/report/FieldFormat.h"

#include <cmath>
#include <limits>

namespace conv {

// When the leading part does not parse, the result is 0.
double leadingNumber(const QString& text) {
    const QString number = platform::leadingNumberText(text);
    bool ok = false;
    const double value = number.toDouble(&ok);
    return ok ? value : 0;
}

namespace {

// Trims the text, drops every comma and accepts only finite doubles. For example, " 1,234.5 "
// gives 1234.5, while "", "12abc" and "inf" give false. A null value pointer makes it a test only.
bool parseWhole(const QString& text, double* value) {
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    // Commas are dropped wherever they stand, so "1,2,3" reads as 123.
    t.remove(QLatin1Char(','));
    bool ok = false;
    const double v = t.toDouble(&ok);
    // "nan", "inf" and their kin read as doubles but are no numbers anyone typed.
    if (!ok || !std::isfinite(v))
        return false;
    if (value)
        *value = v;
    return true;
}

// Values of these types go through parseWhole instead of QVariant's own number conversion.
bool isText(const QVariant& value) {
    return value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray ||
           value.typeId() == QMetaType::QChar;
}

} // namespace

void raiseTypeMismatch(const QString& source) {
    throw platform::AppError(13, QStringLiteral("Type mismatch"), source);
}

void raiseOverflow(const QString& source) {
    throw platform::AppError(6, QStringLiteral("Overflow"), source);
}

void raiseInvalidUseOfNull(const QString& source) {
    throw platform::AppError(94, QStringLiteral("Invalid use of Null"), source);
}

bool isNumeric(const QString& text) {
    return parseWhole(text, nullptr);
}

// Text that is not a number gives 0, which cannot be told apart from "0".
double numericValue(const QString& text) {
    double v = 0;
    return parseWhole(text, &v) ? v : 0;
}

QVariant nonNull(const QVariant& value) {
    if (value.isNull())
        raiseInvalidUseOfNull();
    return value;
}

bool toFlag(const QVariant& value) {
    if (value.isNull())
        return false;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    // A non-text value that does not convert to a double falls through to the text rules below.
    if (!isText(value)) {
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (ok)
            return number != 0;
    }
    const QString t = value.toString().trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    // Any other text must be a number: "2" gives true, "0,0" gives false, and "Yes" throws a type
    // mismatch.
    double number = 0;
    if (!parseWhole(t, &number))
        raiseTypeMismatch();
    return number != 0;
}

double toNumber(const QVariant& value) {
    if (value.isNull())
        raiseInvalidUseOfNull();
    // A true bool converts to -1, not 1.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? -1 : 0;
    bool ok = false;
    double number = 0;
    // Text such as " 1,000 " gives 1000, while empty text throws a type mismatch.
    if (isText(value))
        ok = parseWhole(value.toString(), &number);
    else
        number = value.toDouble(&ok);
    if (!ok)
        raiseTypeMismatch();
    return number;
}

qint16 toInteger16(double value) {
    const double rounded = std::nearbyint(value); // halves to the even neighbour
    // The negated test also catches NaN, which fails both comparisons. The range is -32768 to
    // 32767, so 32767.5 rounds to 32768 and overflows.
    if (!(rounded >= std::numeric_limits<qint16>::min() &&
          rounded <= std::numeric_limits<qint16>::max()))
        raiseOverflow();
    return static_cast<qint16>(rounded);
}

qint16 toInteger16(const QVariant& value) {
    // Unlike toNumber, a null value gives 0 here instead of throwing.
    if (value.isNull())
        return 0;
    return toInteger16(toNumber(value));
}

QString plainNumber(double value) {
    if (value == 0)
        return QStringLiteral("0"); // never "-0"
    // Uses 15 significant digits with no trailing zeros: 2.50 gives "2.5", 0.1+0.2 gives "0.3",
    // and 1e20 gives "1e+20".
    return QString::number(value, 'g', 15);
}

QString plainText(const QVariant& value) {
    if (value.isNull())
        return QString();
    bool ok = false;
    const double number = value.toDouble(&ok);
    // A QString keeps its text even when it holds a number; other values that convert print
    // through plainNumber, so an int 5 gives "5".
    return ok && value.typeId() != QMetaType::QString ? plainNumber(number) : value.toString();
}

QString format(double value, const QString& pattern) {
    return platform::report::FieldFormat(pattern).apply(value);
}

} // namespace conv
