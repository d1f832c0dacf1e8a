/*
 * Checks the conversions the program uses to read numbers, flags and 16-bit integers, and to print
 * numbers in the system's patterns. It also checks the error number and text each refused
 * conversion raises. errorOf turns a raised AppError into its number, so refused inputs can be
 * listed as data next to the number they must raise. The cell-reading case compares
 * conv::leadingNumber with Money::leading, so both readers stay in step.
 */
#include "core/Conversions.h"
#include "platform/AppError.h"
#include "platform/Money.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

// The error number a conversion raises; 0 when it raises none.
long errorOf(const std::function<void()>& conversion) {
    // Only AppError is caught; any other exception leaves errorOf and fails the test instead of
    // reading as 0.
    try {
        conversion();
    } catch (const platform::AppError& e) {
        return e.number();
    }
    return 0;
}

// The numbers AppError::number() must report for each kind of refusal; the first test checks the
// matching description texts.
constexpr long kTypeMismatch = 13;
constexpr long kOverflow = 6;
constexpr long kInvalidUseOfNull = 94;

TEST(Conversions, TheErrorsCarryTheirNumberAndText) {
    const std::pair<std::function<void()>, QString> raisers[] = {
        {[] { conv::raiseTypeMismatch(QStringLiteral("here")); }, QStringLiteral("Type mismatch")},
        {[] { conv::raiseOverflow(QStringLiteral("here")); }, QStringLiteral("Overflow")},
        {[] { conv::raiseInvalidUseOfNull(QStringLiteral("here")); },
         QStringLiteral("Invalid use of Null")},
    };
    // Each raiser has to throw: reaching ADD_FAILURE means it returned normally. The source given
    // as "here" must come back unchanged from source().
    for (const auto& [raise, text] : raisers) {
        try {
            raise();
            ADD_FAILURE() << "nothing raised for " << text.toStdString();
        } catch (const platform::AppError& e) {
            EXPECT_EQ(e.description(), text);
            EXPECT_EQ(e.source(), "here");
        }
    }
}

// A grid cell is one number whether it is read as a number or as money: blanks inside skipped,
// an exponent (e or d) only where a digit follows it at once.
TEST(Conversions, ACellReadsAsTheSameNumberAndAmount) {
    // Worked cases: "- 1 2.5e3 mg" skips its blanks and reads -12.5e3 = -12500. "1e 5" stops at
    // the e because a blank follows it, giving 1. "12.5.3" stops at the second point, giving 12.5.
    // "e5" and "XXX" have no leading digit and read 0.
    const struct {
        const char* text;
        double number;
    } cases[] = {
        {"1d2", 100},     {"2.5E1 mg", 25}, {"1e 5", 1}, {"3 E- 2", 3},   {"- 1 2.5e3 mg", -12500},
        {"12.5.3", 12.5}, {"e5", 0},        {"XXX", 0},  {"1e\u0663", 1}, // an Arabic-Indic digit
                                                                          // is no exponent
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        // Doubles are compared exactly; the money reader must give the very amount fromPesos makes
        // of the same number.
        EXPECT_EQ(conv::leadingNumber(text), c.number) << c.text;
        EXPECT_EQ(platform::Money::leading(text), platform::Money::fromPesos(c.number)) << c.text;
    }
}

TEST(Conversions, NotANumberAndInfinityAreNoNumbers) {
    // "1e999" overflows a double to infinity, so it is refused just like the spelled-out
    // infinities. Blanks around "inf" do not make it a number either.
    for (const char* text : {"nan", "NaN", "NAN", "-nan", "+nan", "inf", "INF", "-inf", "+Inf",
                             "infinity", "-Infinity", " inf ", "1e999", "-1e999"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(conv::isNumeric(QString::fromLatin1(text)));
        EXPECT_EQ(conv::numericValue(QString::fromLatin1(text)), 0);
        // So they never reach an integer conversion as a number.
        EXPECT_EQ(errorOf([&] { conv::toInteger16(QVariant(QString::fromLatin1(text))); }),
                  kTypeMismatch);
    }
    // Surrounding blanks, a thousands comma and an exponent are all numeric; numericValue drops
    // the comma, so "1,234.50" reads 1234.5.
    for (const char* text : {"12", " 12.50 ", "-3", "1,234.50", "1e3"})
        EXPECT_TRUE(conv::isNumeric(QString::fromLatin1(text))) << text;
    EXPECT_EQ(conv::numericValue("1,234.50"), 1234.5);
}

TEST(Conversions, FlagsReadNullAsFalseAndRefuseWhatIsNoFlag) {
    // Null reads false without raising. Any nonzero number is true, -1 and 2.5 included. Text is
    // trimmed and compared without case, or read as a number, so " 0.0 " is false.
    const std::pair<QVariant, bool> flags[] = {
        {QVariant(), false},          {QVariant(0), false},       {QVariant(1), true},
        {QVariant(-1), true},         {QVariant(0.0), false},     {QVariant(2.5), true},
        {QVariant(true), true},       {QVariant(false), false},   {QVariant("True"), true},
        {QVariant(" false "), false}, {QVariant("TRUE"), true},   {QVariant("1"), true},
        {QVariant("0"), false},       {QVariant(" 0.0 "), false},
    };
    for (const auto& [value, flag] : flags)
        EXPECT_EQ(conv::toFlag(value), flag) << value.toString().toStdString();
    // Empty text, other words, nan and inf raise a type mismatch instead of reading as false.
    for (const char* text : {"", "yes", "abc", "nan", "inf"})
        EXPECT_EQ(errorOf([&] { conv::toFlag(QVariant(QString::fromLatin1(text))); }),
                  kTypeMismatch)
            << text;
}

TEST(Conversions, SixteenBitIntegersRoundHalvesToEvenAndRefuseWhatDoesNotFit) {
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2. Anything past a
    // half goes up, so 2.51 gives 3. Text may carry blanks and a thousands comma, and true
    // converts to -1.
    const std::pair<QVariant, qint16> values[] = {
        {QVariant(), 0},
        {QVariant(2.5), 2},
        {QVariant(3.5), 4},
        {QVariant(-2.5), -2},
        {QVariant(2.51), 3},
        {QVariant("7"), 7},
        {QVariant(" 15.5 "), 16},
        {QVariant("1,000"), 1000},
        {QVariant(32767), 32767},
        {QVariant(-32768), -32768},
        {QVariant(32767.4), 32767},
        {QVariant(true), -1},
    };
    for (const auto& [value, number] : values)
        EXPECT_EQ(conv::toInteger16(value), number) << value.toString().toStdString();

    // The range is checked after rounding: 32767.5 rounds to the even 32768 and overflows.
    // Infinity and NaN raise overflow. Text with anything beyond a number, such as "12 mg", raises
    // a type mismatch; nothing trailing is ignored, unlike leadingNumber.
    const std::pair<QVariant, long> refused[] = {
        {QVariant(32768), kOverflow},
        {QVariant(-32769), kOverflow},
        {QVariant(32767.5), kOverflow}, // rounds to 32768
        {QVariant("40000"), kOverflow},
        {QVariant(std::numeric_limits<double>::infinity()), kOverflow},
        {QVariant(std::numeric_limits<double>::quiet_NaN()), kOverflow},
        {QVariant(""), kTypeMismatch},
        {QVariant("12 mg"), kTypeMismatch},
        {QVariant("abc"), kTypeMismatch},
    };
    for (const auto& [value, error] : refused)
        EXPECT_EQ(errorOf([&] { conv::toInteger16(value); }), error)
            << value.toString().toStdString();
}

// Unlike leadingNumber, toNumber refuses trailing units and infinity with a type mismatch, and
// refuses null with its own error.
TEST(Conversions, NumbersAndNonNullValuesAreReadStrictly) {
    EXPECT_EQ(conv::toNumber(QVariant(12)), 12);
    EXPECT_EQ(conv::toNumber(QVariant(" 2.25 ")), 2.25);
    EXPECT_EQ(errorOf([] { conv::toNumber(QVariant()); }), kInvalidUseOfNull);
    EXPECT_EQ(errorOf([] { conv::toNumber(QVariant("12 mg")); }), kTypeMismatch);
    EXPECT_EQ(errorOf([] { conv::toNumber(QVariant("inf")); }), kTypeMismatch);
    EXPECT_EQ(conv::nonNull(QVariant("x")), QVariant("x"));
    EXPECT_EQ(errorOf([] { conv::nonNull(QVariant()); }), kInvalidUseOfNull);
}

TEST(Conversions, NumbersInTheSystemsPatterns) {
    // In these patterns a 0 forces a digit and a # shows one only if the value needs it. So 0.5
    // prints ".50" under "######.00" but "0.50" under "#####0.00". Group commas appear only where
    // digits reach them, and 2.346 rounds to 2.35.
    const std::tuple<double, const char*, const char*> cases[] = {
        {12.5, "#####0.00", "12.50"},   {0.5, "######.00", ".50"},
        {0.5, "#####0.00", "0.50"},     {1234567.891, "##,###,##0.00", "1,234,567.89"},
        {75, "###0.00", "75.00"},       {3, "######0", "3"},
        {2.346, "#######0.00", "2.35"}, {0, "##,###,##0.00", "0.00"},
    };
    for (const auto& [value, pattern, text] : cases)
        EXPECT_EQ(conv::format(value, QString::fromLatin1(pattern)), QString::fromLatin1(text))
            << pattern;
    EXPECT_EQ(conv::plainNumber(2.5), "2.5");
    EXPECT_EQ(conv::plainNumber(26.664), "26.664");
    // Negative zero prints without a sign, and whole values print without a decimal point.
    EXPECT_EQ(conv::plainNumber(-0.0), "0");
    EXPECT_EQ(conv::plainNumber(150), "150");
}

} // namespace
