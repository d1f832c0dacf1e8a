/*
 * Tests two utilities of UtilityClasses. GetWord is checked over a table of texts and separators.
 * GenerateQR is checked by reading each picture it writes back as pixels: the size of a module,
 * the quiet zone, the top-left finder pattern and the symbol's module count must all fit a QR
 * symbol.
 */
#include "suite/UtilityClasses.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct WordCase {
    const char* text;
    const char* separator;
    const char* word;
};
// Lets gtest name a failing case by its text and separator instead of printing raw bytes.
void PrintTo(const WordCase& c, std::ostream* os) {
    *os << '"' << c.text << "\" by \"" << c.separator << '"';
}

class UtilityGetWord : public ::testing::TestWithParam<WordCase> {};

TEST_P(UtilityGetWord, GivesTheTextBeforeTheFirstSeparator) {
    const WordCase c = GetParam();
    suite::UtilityClasses utility;
    EXPECT_EQ(utility.GetWord(c.text, c.separator), c.word);
}

// A text without the separator comes back whole, as does any text with an empty separator; a
// leading separator gives an empty word.
INSTANTIATE_TEST_SUITE_P(Cases, UtilityGetWord,
                         ::testing::Values(WordCase{"AMOX500-20-1", "-", "AMOX500"},
                                           WordCase{"A::B::C", "::", "A"},
                                           WordCase{"NOSEPARATOR", "-", "NOSEPARATOR"},
                                           WordCase{"-LEADING", "-", ""}, WordCase{"", "-", ""},
                                           WordCase{"TEXT", "", "TEXT"}));

bool dark(const QImage& image, int x, int y) {
    return qGray(image.pixel(x, y)) < 128;
}

// Reads the symbol's geometry back from the picture: the quiet zone, the module size, and the
// top-left finder pattern (a 7-module dark ring around a 3-module dark square).
void expectReadableQr(const QString& path) {
    QImage image(path);
    ASSERT_FALSE(image.isNull()) << path.toStdString();
    ASSERT_EQ(image.width(), image.height());
    // Walking down the diagonal from the top-left corner, the first dark pixel is the outer corner
    // of the finder pattern, so `offset` is the quiet zone's width in pixels.
    int offset = 0;
    while (offset < image.width() && !dark(image, offset, offset))
        ++offset;
    ASSERT_LT(offset, image.width());
    // The dark run along that top row is the finder's 7-module edge; a 28-pixel run, for example,
    // gives 4-pixel modules.
    int ring = offset;
    while (ring < image.width() && dark(image, ring, offset))
        ++ring;
    const int module = (ring - offset) / 7;
    ASSERT_GE(module, 2) << "modules too small to scan";
    EXPECT_EQ(ring - offset, 7 * module);
    EXPECT_GE(offset, 4 * module) << "no quiet zone";
    // Samples the centre pixel of module (mx, my) counted from the finder's corner, away from the
    // edges where anti-aliasing could blur.
    auto at = [&](int mx, int my) {
        return dark(image, offset + mx * module + module / 2, offset + my * module + module / 2);
    };
    for (int i = 0; i < 7; ++i) {
        EXPECT_TRUE(at(i, 0) && at(i, 6) && at(0, i) && at(6, i)) << i;
    }
    // Ring 1, inside the dark outer ring, must be light on its top row and left column; the
    // 3-module centre square is dark.
    for (int i = 1; i < 6; ++i)
        EXPECT_FALSE(at(i, 1) || at(1, i)) << i;
    EXPECT_TRUE(at(3, 3));
    const int modules = (image.width() - 2 * offset) / module;
    // QR symbols are 21 + 4k modules across, so 25 modules passes and 23 fails.
    EXPECT_EQ((modules - 21) % 4, 0) << "not a QR symbol size: " << modules;
}

TEST(UtilityGenerateQR, WritesAPictureByTheSuffix) {
    QTemporaryDir dir;
    suite::UtilityClasses utility;
    for (const char* name : {"label.png", "label.bmp"}) {
        const QString path = dir.filePath(name);
        ASSERT_TRUE(utility.objBarcode.GenerateQR(path, "0000123456|AMOXICILLIN 500MG|CS-00042"));
        expectReadableQr(path);
    }
    QImage png(dir.filePath("label.png")), bmp(dir.filePath("label.bmp"));
    // The suffix chooses only the file format, so both files hold the same symbol at the same
    // size.
    EXPECT_EQ(png.size(), bmp.size());
}

TEST(UtilityGenerateQR, LongerTextMakesALargerSymbol) {
    QTemporaryDir dir;
    suite::UtilityClasses utility;
    ASSERT_TRUE(utility.objBarcode.GenerateQR(dir.filePath("short.png"), "A"));
    ASSERT_TRUE(utility.objBarcode.GenerateQR(dir.filePath("long.png"), QString(200, 'X')));
    EXPECT_LT(QImage(dir.filePath("short.png")).width(), QImage(dir.filePath("long.png")).width());
}

TEST(UtilityGenerateQR, FailsWithoutTextOrWritableFolder) {
    QTemporaryDir dir;
    suite::UtilityClasses utility;
    EXPECT_FALSE(utility.objBarcode.GenerateQR(dir.filePath("empty.png"), ""));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("empty.png")));
    EXPECT_FALSE(utility.objBarcode.GenerateQR(dir.filePath("no/such/folder/qr.bmp"), "TEXT"));
    // 8,000 characters is more than even the largest QR symbol can hold, so the call must fail.
    EXPECT_FALSE(utility.objBarcode.GenerateQR(dir.filePath("huge.png"), QString(8000, 'X')));
}

} // namespace
