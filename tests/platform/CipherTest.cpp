#include "platform/Cipher.h"

#include <gtest/gtest.h>

namespace {
const QString kKey = QStringLiteral("QWERTYUIOPASD");
constexpr int kSeed = 0x5A;

TEST(Cipher, EmptyTextIsJustTheSeed) {
    const QString e = platform::cipherText("E", kKey, "", kSeed);
    EXPECT_EQ(e, "5A");
    EXPECT_EQ(platform::cipherText("D", kKey, e, kSeed), "");
}

// Whatever the seed: a running value of 255 once deciphered a y-umlaut as a NUL.
TEST(Cipher, EveryCodeRoundTrips) {
    QString all;
    for (int c = 1; c <= 255; ++c)
        all += QChar(char16_t(c));
    for (int seed : {kSeed, 0, 254, 255}) {
        SCOPED_TRACE(seed);
        for (const QString& text : {all, QString(3, QChar(char16_t(255)))}) {
            const QString e = platform::cipherText("E", kKey, text, seed);
            ASSERT_EQ(e.size(), 2 + 2 * text.size());
            EXPECT_EQ(platform::cipherText("D", kKey, e, seed), text);
        }
    }
}

TEST(Cipher, SmallValuesArePaddedWithABlank) {
    // Pick a character whose value comes out below 16: (code + seed) % 255 ^ 'Q' < 16.
    const int target = 0x05 ^ int('Q');
    const QChar c(char16_t((target - kSeed + 255) % 255));
    const QString e = platform::cipherText("E", kKey, QString(c), kSeed);
    EXPECT_EQ(e.mid(2), " 5");
    EXPECT_EQ(platform::cipherText("D", kKey, e, kSeed), QString(c));
}

TEST(Cipher, OtherModesGiveNothing) {
    for (const char* mode : {"e", "d", "X", "", "EE"})
        EXPECT_EQ(platform::cipherText(mode, kKey, "secret", kSeed), "") << mode;
}

TEST(Cipher, KeyCyclesAfterThirteenLetters) {
    const QString text = QString(14, QLatin1Char('A'));
    const QString e = platform::cipherText("E", kKey, text, kSeed);
    ASSERT_EQ(e.size(), 30);
    auto pair = [&](int n) { return e.mid(2 * n, 2).trimmed().toInt(nullptr, 16); };
    // Pair n (1-based) = ((code + pair n-1) % 255) XOR key letter; the 14th uses the first letter.
    EXPECT_EQ(pair(1), ((int('A') + kSeed) % 255) ^ int(kKey.at(0).unicode()));
    EXPECT_EQ(pair(13), ((int('A') + pair(12)) % 255) ^ int(kKey.at(12).unicode()));
    EXPECT_EQ(pair(14), ((int('A') + pair(13)) % 255) ^ int(kKey.at(0).unicode()));
}
} // namespace
