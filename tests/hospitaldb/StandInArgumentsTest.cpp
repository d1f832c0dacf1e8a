#include "hospitaldb/Module.h"
#include "platform/AppError.h"

#include <gtest/gtest.h>

namespace {

using hospitaldb::argInteger;
using hospitaldb::argKey;
using hospitaldb::argNumber;
using hospitaldb::argText;
using hospitaldb::argValue;

TEST(StandInArguments, TextAndKeys) {
    const QVariantList call = {QStringLiteral(" 2599005 "), QVariant(), 12, QString()};
    EXPECT_EQ(argText(call, 0), " 2599005 ");
    EXPECT_EQ(argKey(call, 0), "2599005");
    // NULL and arguments the call leaves out read as empty text.
    for (int index : {1, 3, 4, -1}) {
        EXPECT_EQ(argText(call, index), "") << index;
        EXPECT_EQ(argKey(call, index), "") << index;
    }
    EXPECT_EQ(argText(call, 2), "12");
    EXPECT_TRUE(argValue(call, 1).isNull());
    EXPECT_TRUE(argValue(call, 9).isNull());
    EXPECT_EQ(argValue(call, 2), QVariant(12));
}

TEST(StandInArguments, NumbersAsTypedParameters) {
    const QVariantList call = {2.5,        QStringLiteral(" 12.75 "), QStringLiteral("  "),
                               QVariant(), QStringLiteral("-3.9"),    7};
    EXPECT_EQ(argNumber(call, 0), QVariant(2.5));
    EXPECT_EQ(argNumber(call, 1), QVariant(12.75));
    for (int index : {2, 3, 6}) {
        EXPECT_TRUE(argNumber(call, index).isNull()) << index;
        EXPECT_TRUE(argInteger(call, index).isNull()) << index;
    }
    // A whole number is cut toward 0, as the server converts a float to an int.
    EXPECT_EQ(argInteger(call, 0), QVariant(2));
    EXPECT_EQ(argInteger(call, 4), QVariant(-3));
    EXPECT_EQ(argInteger(call, 5), QVariant(7));
    // Text that is no number fails the call instead of reading as 0.
    for (const char* text : {"XXX", "12 mg", "nan", "inf", "1e400"}) {
        const QVariantList bad = {QString::fromLatin1(text)};
        EXPECT_THROW(argNumber(bad, 0), platform::AppError) << text;
        EXPECT_THROW(argInteger(bad, 0), platform::AppError) << text;
    }
    EXPECT_THROW(argInteger(QVariantList{1e12}, 0), platform::AppError);
}

} // namespace
