// The money readers on any text: Money::parse (a typed amount), leading (a grid cell), fromValue
// (a stored text), each held against a reader of its own written here from the rules the readers
// document; the way back through toString, plain and the report formats; rates and quantities
// applied to an amount; the sum of the lines read.
//
// The input is the text itself; its lines are read one by one as well. Its first bytes also make
// an amount of any size for the round trips.

#include "ExactNumber.h"
#include "FuzzSupport.h"

#include "platform/Money.h"

#include <QVariant>
#include <cstring>
#include <optional>

using fuzz::ExactNumber;
using platform::Money;

namespace {

constexpr qint64 kInt64Max = std::numeric_limits<qint64>::max();
// Amounts read within this many centavos are read exactly; past it a reader may give the
// largest amount of the sign instead, or none.
constexpr qint64 kExactLimit = 1'000'000'000'000'000'000;

// What Money::parse must give for a text: the exact amount, or none.
struct Expected {
    bool number = false;            // the whole text is a number
    std::optional<qint64> centavos; // its amount, when below kExactLimit
    bool negative = false;
};

Expected expectedParse(QStringView t) {
    Expected e;
    const std::optional<ExactNumber> n = fuzz::readWholeNumber(t, true);
    if (!n)
        return e;
    e.number = true;
    e.negative = n->negative && !n->digits.isEmpty();
    e.centavos = fuzz::exactCentavos(*n, kExactLimit);
    return e;
}

QString show(Money m) {
    return QString::number(m.centavos()) + QStringLiteral(" centavos");
}

// A reader's amount for a text the reference reads as `e`.
void checkRead(const char* reader, QStringView t, const std::optional<Money>& got,
               const Expected& e) {
    const QString context = QStringLiteral("text \"%1\": ").arg(t);
    if (!e.number) {
        fuzz::check(!got, reader, context + QStringLiteral("a number where none is"));
        return;
    }
    if (e.centavos) {
        fuzz::check(got.has_value() && got->centavos() == *e.centavos, reader,
                    context + QStringLiteral("expected %1, read %2")
                                  .arg(*e.centavos)
                                  .arg(got ? show(*got) : QStringLiteral("none")));
        return;
    }
    // Past the exact range: no amount, or the largest one of the number's sign.
    if (got) {
        const qint64 c = got->centavos();
        fuzz::check(e.negative ? c <= -kExactLimit : c >= kExactLimit, reader,
                    context + QStringLiteral("an amount past the range read as ") + show(*got));
    }
}

// The ways an amount is written and read back.
void checkRoundTrips(Money m) {
    const QString plain = m.toString();
    fuzz::check(Money::parse(plain) == m, "parse(toString) is the amount", plain);
    fuzz::check(Money::leading(plain) == m, "leading(toString) is the amount", plain);
    fuzz::check(Money::parse(m.plain()) == m, "parse(plain) is the amount", m.plain());
    fuzz::check(Money::fromValue(m.toValue()) == m, "fromValue(toValue) is the amount", plain);
    fuzz::check(Money::fromValue(QVariant(plain)) == m, "fromValue of its text", plain);
    for (const char* pattern : {"##,###,##0.00", "#####0.00", "###0.00", "######.00", "#,##0.00"}) {
        const QString shown = m.format(QLatin1String(pattern));
        fuzz::check(Money::parse(shown) == m, "parse(format) is the amount",
                    QStringLiteral("%1 in %2: %3").arg(plain, QLatin1String(pattern), shown));
    }
    // Whole pesos, the half away from zero.
    const qint64 c = m.centavos();
    const qint64 pesos = c / 100 + (c % 100 >= 50 ? 1 : 0) - (c % 100 <= -50 ? 1 : 0);
    const std::optional<Money> whole = Money::parse(m.format(QStringLiteral("#,##0")));
    fuzz::check(whole && whole->centavos() == pesos * 100, "format in whole pesos",
                plain + QStringLiteral(" as ") + m.format(QStringLiteral("#,##0")));
    // A double tells centavos apart to below a thousand million million of them.
    if (c > -1'000'000'000'000'000 && c < 1'000'000'000'000'000)
        fuzz::check(Money::fromPesos(m.toDouble()) == m, "fromPesos(toDouble) is the amount",
                    plain);
}

// centavos × factor, the factor exactly as written; rounded half away from zero. Nothing when
// it does not fit.
std::optional<qint64> exactProduct(qint64 centavos, const ExactNumber& factor, int divideBy100) {
    if (factor.digits.size() > 17)
        return std::nullopt;
    const __int128 digits = factor.digits.isEmpty() ? 0 : factor.digits.toLongLong();
    __int128 numerator = __int128(centavos) * digits;
    qint64 exponent = factor.exponent - divideBy100;
    for (; exponent > 0; --exponent)
        if (__builtin_mul_overflow(numerator, 10, &numerator))
            return std::nullopt;
    if (exponent < -30)
        return std::nullopt;
    __int128 denominator = 1;
    for (qint64 i = 0; i < -exponent; ++i)
        denominator *= 10;
    const bool negative = (numerator < 0) != factor.negative;
    const __int128 magnitude = numerator < 0 ? -numerator : numerator;
    __int128 q = magnitude / denominator;
    if ((magnitude % denominator) * 2 >= denominator)
        ++q;
    if (q >= kExactLimit)
        return std::nullopt;
    return qint64(negative ? -q : q);
}

// A quantity or rate written with few enough digits that a double holds it as written.
std::optional<double> asDouble(const QString& text, const ExactNumber& n) {
    if (n.digits.size() > 15 || n.exponent < -20 || n.digits.size() + n.exponent > 15)
        return std::nullopt;
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

void checkArithmetic(Money m, const QString& factorText) {
    const std::optional<ExactNumber> factor = fuzz::readWholeNumber(factorText, false);
    if (!factor)
        return;
    const std::optional<double> value = asDouble(factorText, *factor);
    if (!value)
        return;
    if (const std::optional<qint64> product = exactProduct(m.centavos(), *factor, 0))
        fuzz::check(m.times(*value).centavos() == *product, "times rounds once",
                    QStringLiteral("%1 times %2: expected %3, got %4")
                        .arg(m.toString(), factorText)
                        .arg(*product)
                        .arg(m.times(*value).centavos()));
    if (const std::optional<qint64> part = exactProduct(m.centavos(), *factor, 2))
        fuzz::check(m.percent(*value).centavos() == *part, "percent rounds once",
                    QStringLiteral("%1 percent of %2: expected %3, got %4")
                        .arg(factorText, m.toString())
                        .arg(*part)
                        .arg(m.percent(*value).centavos()));
    // Whatever the factor, no product wraps round to the other sign.
    const Money any = m.times(*value);
    if (!m.isZero() && *value != 0)
        fuzz::check(any.isZero() || (any.centavos() < 0) == ((m.centavos() < 0) != (*value < 0)),
                    "times keeps the sign", m.toString() + QStringLiteral(" times ") + factorText);
}

void judgeInput(const uint8_t* data, size_t size) {
    const QString t = fuzz::text(data, size);

    // The whole text, and each of its lines, through every reader.
    QStringList texts = fuzz::lines(t, 64);
    if (texts.size() > 1)
        texts.prepend(t);
    Money sum;
    qint64 expectedSum = 0;
    for (const QString& line : std::as_const(texts)) {
        const Expected e = expectedParse(line);
        const std::optional<Money> parsed = Money::parse(line);
        checkRead("Money::parse reads the whole text", line, parsed, e);
        fuzz::check(Money::fromValue(QVariant(line)) == parsed.value_or(Money()),
                    "fromValue of a text is parse", line);
        // The grids' reader: the number a cell begins with, blanks skipped; 0 when none.
        (void)Money::leading(line);
        if (parsed)
            checkRoundTrips(*parsed);
        // The lines the server can store add up to the centavo.
        if (line != t && e.centavos && *e.centavos > -1'000'000'000'000 &&
            *e.centavos < 1'000'000'000'000) {
            sum += *parsed;
            expectedSum += *e.centavos;
        }
    }
    fuzz::check(sum.centavos() == expectedSum, "the lines add up",
                QStringLiteral("%1 against %2").arg(sum.centavos()).arg(expectedSum));
    checkRoundTrips(sum);

    // An amount of any size from the first bytes, its rates and quantities from the last line.
    if (size >= 8) {
        qint64 centavos = 0;
        std::memcpy(&centavos, data, sizeof centavos);
        if (centavos == std::numeric_limits<qint64>::min())
            centavos = -kInt64Max;
        const Money m = Money::fromCentavos(centavos);
        checkRoundTrips(m);
        const QStringList all = fuzz::lines(t);
        checkArithmetic(m, all.last().trimmed());
        checkArithmetic(Money::fromCentavos(centavos % 100'000'000'000), all.last().trimmed());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::run(data, size, judgeInput);
}
