#pragma once

#include <QMetaType>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <compare>
#include <limits>
#include <optional>

namespace platform {

// An amount of money in whole centavos. Every amount the program shows, posts, prints, sums or
// exports is one of these: arithmetic is on whole numbers, and a rate or a quantity is applied
// and rounded once (half away from zero) where a line's amount or discount is computed, so that
// a total is exactly the sum of the lines it lists.
//
// Money comes in through the readers below (typed text, grid cells, database values) and goes
// out through toValue() (bound parameters, report fields) and the text writers; nowhere else is
// an amount turned into a binary fraction.
class Money {
public:
    constexpr Money() = default;
    static constexpr Money fromCentavos(qint64 centavos) {
        Money m;
        m.centavos_ = centavos;
        return m;
    }
    constexpr qint64 centavos() const { return centavos_; }

    // --- reading --------------------------------------------------------------------------------

    // A number of pesos, to the nearest centavo (half away from zero) of the shortest decimal
    // that reads back as the same double: 2.675 is the 2.675 it was typed as and gives 2.68, and
    // 33.33 * 0.8 (26.664000000000001) gives 26.66. Not a finite number: 0.
    static Money fromPesos(double pesos);
    // The whole text as an amount: blanks around it, a sign, thousands commas and any decimals
    // ("1,234.5", "-3", " 7.125 " is 7.13). Nothing else: no value.
    static std::optional<Money> parse(QStringView text);
    // The amount a grid cell begins with ("26.66", "12.5 mg" 12.50); 0 when it begins with none.
    static Money leading(QStringView text);
    // A database or report value: NULL is 0; numbers as they are; text by parse (0 when none).
    static Money fromValue(const QVariant& value);
    // An amount read back from where the program showed it (a total label, a box it filled): the
    // whole text as shown, thousands commas included ("1,474.48" is 1474.48, never 1); a blank
    // text reads 0, and so does a text that is not wholly an amount.
    static Money shown(QStringView text);

    // --- writing --------------------------------------------------------------------------------

    // The value to bind or to hand to a report: the amount itself, which the database layer
    // writes exactly (a decimal on the server, whole centavos on the embedded engine) and the
    // report engine formats and sums exactly.
    QVariant toValue() const { return QVariant::fromValue(*this); }
    // Plain, always two decimals, no grouping: "1234.50", "-0.50", "0.00".
    QString toString() const;
    // As a number would print shortest: "7", "26.6", "26.66" (how the grids show numbers).
    QString plain() const;
    // In a display pattern ("#####0.00", "##,###,##0.00", "#,##0"), as report fields are.
    QString format(const QString& pattern) const;
    // The amount as a double, for an interface that speaks doubles only (a chart, a spin box).
    // Never sum or store what this returns.
    double toDouble() const { return double(centavos_) / 100.0; }

    // --- arithmetic -----------------------------------------------------------------------------

    // This price times a quantity, rounded once to the centavo.
    Money times(double quantity) const;
    // `rate` percent of this amount, rounded once to the centavo (20 % of 33.33 is 6.67).
    Money percent(double rate) const;
    // `part` of `whole` of this amount (a returned part of a posted line), rounded once. A whole
    // of 0 gives 0.
    Money share(double part, double whole) const;

    // Whole centavos of any width: past what a Money holds (92,233,720,368,547,758.07 either
    // way), the largest amount of its sign.
    template <typename Whole> static constexpr Money bounded(Whole centavos) {
        return fromCentavos(centavos > Whole(kMostCentavos)    ? kMostCentavos
                            : centavos < -Whole(kMostCentavos) ? -kMostCentavos
                                                               : qint64(centavos));
    }

    constexpr bool isZero() const { return centavos_ == 0; }
    constexpr Money operator-() const { return fromCentavos(-centavos_); }
    // A sum past what a Money holds (92,233,720,368,547,758.07 either way) stays at the largest
    // amount of its sign, as every amount read past it does: a total of absurd lines is shown as
    // that, never wrapped round.
    constexpr Money operator+(Money other) const {
        qint64 sum = 0;
        return __builtin_add_overflow(centavos_, other.centavos_, &sum)
                   ? fromCentavos(largestOfSign(centavos_))
                   : bounded(sum);
    }
    constexpr Money operator-(Money other) const {
        qint64 difference = 0;
        return __builtin_sub_overflow(centavos_, other.centavos_, &difference)
                   ? fromCentavos(largestOfSign(centavos_))
                   : bounded(difference);
    }
    constexpr Money& operator+=(Money other) { return *this = *this + other; }
    constexpr Money& operator-=(Money other) { return *this = *this - other; }
    constexpr auto operator<=>(const Money&) const = default;

private:
    static constexpr qint64 kMostCentavos = std::numeric_limits<qint64>::max();
    static constexpr qint64 largestOfSign(qint64 centavos) {
        return centavos < 0 ? -kMostCentavos : kMostCentavos;
    }

    qint64 centavos_ = 0;
};

// The pattern an amount is shown in wherever a window, list or print gives none of its own:
// "1,234.50", "0.50".
inline const QString kShownAmount = QStringLiteral("###,###,##0.00");

// A number exactly as a decimal: `digits` / 10^`scale`, read from its text or from a double's
// shortest form. The money readers and the report engine's totals use it, so that a column of
// amounts adds up to the centavo.
struct Decimal {
    __int128 digits = 0;
    int scale = 0;

    static std::optional<Decimal> parse(QStringView text, bool allowGrouping);
    static std::optional<Decimal> of(double value);
    // Rounded to `decimals` places, half away from zero, as a whole number of those places.
    __int128 rounded(int decimals) const;
};

} // namespace platform

Q_DECLARE_METATYPE(platform::Money)
