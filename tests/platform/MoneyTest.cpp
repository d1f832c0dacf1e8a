#include "platform/Money.h"

#include <QVariant>
#include <gtest/gtest.h>

using platform::Money;

namespace {

Money c(qint64 centavos) {
    return Money::fromCentavos(centavos);
}

} // namespace

TEST(MoneyTest, ReadsTextToTheCentavoHalvesAwayFromZero) {
    const struct {
        const char* text;
        std::optional<qint64> centavos;
    } cases[] = {
        {"26.66", 2666},         {" 1,234.5 ", 123450},   {"-3", -300},       {"7.125", 713},
        {"-7.125", -713},        {"45.045", 4505},        {"0.004", 0},       {"0.005", 1},
        {"2.675", 268},          {"1e2", 10000},          {"", std::nullopt}, {"abc", std::nullopt},
        {"12 mg", std::nullopt}, {"1.2.3", std::nullopt}, {"+.5", 50},        {"-", std::nullopt},
    };
    for (const auto& k : cases) {
        const std::optional<Money> m = Money::parse(QString::fromLatin1(k.text));
        ASSERT_EQ(m.has_value(), k.centavos.has_value()) << k.text;
        if (m) {
            EXPECT_EQ(m->centavos(), *k.centavos) << k.text;
        }
    }
}

TEST(MoneyTest, GridCellsAndDatabaseValues) {
    EXPECT_EQ(Money::leading(QStringLiteral("12.5 mg")), c(1250));
    EXPECT_EQ(Money::leading(QStringLiteral("XXX")), c(0));
    EXPECT_EQ(Money::leading(QStringLiteral(" 1 234.5")), c(123450));
    EXPECT_EQ(Money::fromValue(QVariant()), c(0));
    EXPECT_EQ(Money::fromValue(QVariant(qlonglong(12))), c(1200));
    EXPECT_EQ(Money::fromValue(QVariant(26.664)), c(2666));
    EXPECT_EQ(Money::fromValue(QVariant(33.33 * 0.8)), c(2666)); // 26.664000000000001
    EXPECT_EQ(Money::fromValue(QVariant(QStringLiteral("70.93"))), c(7093));
    EXPECT_EQ(Money::fromValue(c(5).toValue()), c(5));
    EXPECT_EQ(Money::fromPesos(0.1 + 0.2), c(30));
    EXPECT_EQ(Money::fromPesos(std::numeric_limits<double>::quiet_NaN()), c(0));
}

TEST(MoneyTest, RatesAndQuantitiesAreAppliedAndRoundedOnce) {
    // Senior discount of a price changed to 33.33: 6.67 off, 26.66 charged.
    EXPECT_EQ(c(3333).percent(20), c(667));
    EXPECT_EQ(c(3333) - c(3333).percent(20), c(2666));
    EXPECT_EQ(c(5533).percent(20), c(1107)); // 11.066
    EXPECT_EQ(c(5005).percent(10), c(501));  // 5.005: the half goes up
    EXPECT_EQ(c(-5005).percent(10), c(-501));
    EXPECT_EQ(c(250).times(6), c(1500));
    EXPECT_EQ(c(333).times(0.5), c(167));
    EXPECT_EQ(c(1).times(0.1 + 0.2), c(0));
    EXPECT_EQ(c(1000).percent(12.5), c(125));
    // A returned part of a posted line: 2 of 3 units of 10.00.
    EXPECT_EQ(c(1000).share(2, 3), c(667));
    EXPECT_EQ(c(1000).share(1, 0), c(0));
}

TEST(MoneyTest, WritesExactText) {
    EXPECT_EQ(c(123450).toString(), QStringLiteral("1234.50"));
    EXPECT_EQ(c(-50).toString(), QStringLiteral("-0.50"));
    EXPECT_EQ(c(0).toString(), QStringLiteral("0.00"));
    EXPECT_EQ(c(700).plain(), QStringLiteral("7"));
    EXPECT_EQ(c(2660).plain(), QStringLiteral("26.6"));
    EXPECT_EQ(c(-1).plain(), QStringLiteral("-0.01"));
    EXPECT_EQ(c(123456789).format(QStringLiteral("##,###,##0.00")), QStringLiteral("1,234,567.89"));
    EXPECT_EQ(c(7093).format(QStringLiteral("#####0.00")), QStringLiteral("70.93"));
    EXPECT_EQ(c(250).format(QStringLiteral("#,##0")), QStringLiteral("3"));
    EXPECT_EQ(c(-250).format(QStringLiteral("#,##0")), QStringLiteral("-3"));
    // A Money in a QVariant reads as text and as a number where generic code asks.
    EXPECT_EQ(c(2666).toValue().toString(), QStringLiteral("26.66"));
    EXPECT_DOUBLE_EQ(c(2666).toValue().toDouble(), 26.66);
}

// A total read back from the label that shows it is the whole figure, thousands commas included,
// never the part before the first comma; a blank label is 0, and so is a text that is no amount.
TEST(MoneyTest, ShownFiguresReadWhole) {
    const struct {
        const char* text;
        qint64 centavos;
    } cases[] = {
        {"1,474.48", 147448},
        {" 1,190.60 ", 119060},
        {"123,456,789.01", 12345678901},
        {"-1,000.00", -100000},
        {"999.99", 99999},
        {"", 0},
        {"   ", 0},
        {"12.5 mg", 0},
        {"1.00 (reprint)", 0},
    };
    for (const auto& k : cases)
        EXPECT_EQ(Money::shown(QString::fromLatin1(k.text)), c(k.centavos)) << k.text;
}

// Adding or taking away past what a Money holds stays at the largest amount of the result's sign,
// with every operator: a total of absurd lines never wraps round, nor turns to the other sign.
TEST(MoneyTest, SumsAndDifferencesPastTheBoundStayAtTheLargestOfTheirSign) {
    const qint64 most = std::numeric_limits<qint64>::max();
    const struct {
        qint64 a;
        char op;
        qint64 b;
        qint64 result;
    } cases[] = {
        {most, '+', 1, most},
        {most, '+', most, most},
        {1, '+', most, most},
        {-most, '+', -1, -most},
        {-most, '+', -most, -most},
        {-1, '+', -most, -most},
        {most, '-', -1, most},
        {1, '-', -most, most},
        {most, '-', -most, most},
        {-most, '-', 1, -most},
        {-2, '-', most, -most},
        {-most, '-', most, -most},
        // Up to the bound, and back from it, exactly.
        {most - 1, '+', 1, most},
        {-most + 1, '-', 1, -most},
        {most, '+', -most, 0},
        {most, '-', most, 0},
        {-most, '-', -most, 0},
        {-most, '+', 1, -most + 1},
        {0, '-', -most, most},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.a << ' ' << k.op << ' ' << k.b);
        Money compound = c(k.a);
        if (k.op == '+') {
            EXPECT_EQ(c(k.a) + c(k.b), c(k.result));
            EXPECT_EQ(compound += c(k.b), c(k.result));
        } else {
            EXPECT_EQ(c(k.a) - c(k.b), c(k.result));
            EXPECT_EQ(compound -= c(k.b), c(k.result));
        }
        EXPECT_EQ(compound, c(k.result)) << "the compound operator changes the amount it acts on";
    }
}
