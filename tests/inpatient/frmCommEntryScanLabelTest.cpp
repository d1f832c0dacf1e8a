// The round trip of a label: printed by the window, read off the page as a scanner reads its
// bars, typed into the window as a scanner types it, and confirming its own line.

#include "frmCommEntryPostingTest.h"

#include "platform/report/Barcode.h"

using namespace commentrytest;

namespace commentrytest {
namespace {

// The widths (in modules) of bar, space, bar, space, bar, space of each Code 128 value.
const char* const kPatterns[] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212",
    "221213", "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221",
    "223211", "221132", "221231", "213212", "223112", "312131", "311222", "321122", "321221",
    "312212", "322112", "322211", "212123", "212321", "232121", "111323", "131123", "131321",
    "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331", "132131",
    "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131",
    "311123", "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111",
    "111224", "111422", "121124", "121421", "141122", "141221", "112214", "112412", "122114",
    "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111", "111242",
    "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232"};
constexpr int kStartA = 103, kStartB = 104, kStartC = 105;
constexpr int kCodeC = 99, kCodeB = 100, kCodeA = 101;

} // namespace

std::optional<QString> decodeCode128(const QList<int>& dots) {
    // Start, data, check: six runs of 11 modules each; the stop: seven runs of 13.
    if (dots.size() < 19 || (dots.size() - 7) % 6 != 0)
        return std::nullopt;
    const int symbols = int(dots.size() - 7) / 6;
    double total = 0;
    for (int w : dots)
        total += w;
    const double module = total / (11.0 * symbols + 13);
    QList<int> values;
    for (int s = 0; s < symbols; ++s) {
        QString pattern;
        for (int i = 0; i < 6; ++i)
            pattern += QString::number(qRound(dots.at(s * 6 + i) / module));
        const auto it = std::find(std::begin(kPatterns), std::end(kPatterns), pattern);
        if (it == std::end(kPatterns))
            return std::nullopt;
        values << int(it - std::begin(kPatterns));
    }
    int check = values.first();
    for (int i = 1; i < values.size() - 1; ++i)
        check += i * values.at(i);
    if (check % 103 != values.last())
        return std::nullopt;

    QString text;
    int set = values.first();
    if (set != kStartA && set != kStartB && set != kStartC)
        return std::nullopt;
    for (int i = 1; i < values.size() - 1; ++i) {
        const int v = values.at(i);
        if (v == kCodeC || v == kCodeB || v == kCodeA) {
            set = v == kCodeC ? kStartC : v == kCodeB ? kStartB : kStartA;
        } else if (set == kStartC) {
            text += QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
        } else {
            text += QChar(set == kStartB ? v + 32 : (v < 64 ? v + 32 : v - 64));
        }
    }
    return text;
}

QString WardPostingTest::readLabel(const QString& pdf) const {
    // Between the bottom of the patient line and the top of the item's name run the bars.
    const QString bbox = run("pdftotext", {"-bbox", pdf, "-"});
    static const QRegularExpression word(
        R"re(<word xMin="[\d.]+" yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">([^<]*)</word>)re");
    QList<std::pair<double, double>> lines; // top and bottom of each word, in order
    for (auto it = word.globalMatch(bbox); it.hasNext();) {
        const auto m = it.next();
        lines.append({m.captured(1).toDouble(), m.captured(2).toDouble()});
    }
    double patientBottom = 0;
    double nameTop = 0;
    for (const auto& [top, bottom] : lines) {
        if (patientBottom == 0 || top < patientBottom + 1)
            patientBottom = std::max(patientBottom, bottom);
        else if (nameTop == 0)
            nameTop = top;
    }
    if (nameTop <= patientBottom)
        return QString();

    const int dpi = 576;
    const QString stem = QDir(scratch.path()).filePath("label");
    run("pdftoppm", {"-r", QString::number(dpi), "-aa", "no", "-aaVector", "no", "-png",
                     "-singlefile", pdf, stem});
    const QImage page = QImage(stem + ".png").convertToFormat(QImage::Format_Grayscale8);
    if (page.isNull())
        return QString();
    const int y = qRound((patientBottom + nameTop) / 2 * dpi / 72);
    const uchar* row = page.constScanLine(y);
    QList<int> runs;
    int x = 0;
    while (x < page.width() && row[x] >= 128)
        ++x;
    int last = page.width() - 1;
    while (last > x && row[last] >= 128)
        --last;
    while (x <= last) {
        const bool dark = row[x] < 128;
        int end = x;
        while (end <= last && (row[end] < 128) == dark)
            ++end;
        runs << end - x;
        x = end;
    }
    return decodeCode128(runs).value_or(QString());
}

} // namespace commentrytest

namespace {

// The decoder reads what the program's own symbols say.
TEST(Code128Reading, ReadsTheProgramsSymbols) {
    for (const QString& text :
         {QStringLiteral("4800088000012"), QStringLiteral("AB-12 x"), QStringLiteral("0")}) {
        const QImage symbol =
            platform::report::encodeBarcode(platform::report::Symbology::Code128, text);
        QList<int> runs;
        const QImage row = symbol.convertToFormat(QImage::Format_Grayscale8);
        const uchar* line = row.constScanLine(0);
        int x = 0;
        while (x < row.width() && line[x] >= 128)
            ++x;
        while (x < row.width()) {
            const bool dark = line[x] < 128;
            int end = x;
            while (end < row.width() && (line[end] < 128) == dark)
                ++end;
            if (dark || end < row.width())
                runs << end - x;
            x = end;
        }
        EXPECT_EQ(decodeCode128(runs).value_or("<none>"), text);
    }
}

// Each label, read and typed into the line it was printed for, confirms that line; another
// line's label is refused there.
TEST_F(WardPostingTest, PrintedLabelScannedIntoItsLineConfirmsIt) {
    open(kPatient, "ICU");
    button("cmdPrintBarcode")->click();
    const QStringList labels = printed("ItemLabel");
    // Paracetamol once, ceftriaxone once a vial, omeprazole once; the generic line and
    // salbutamol (no barcode) get none.
    ASSERT_EQ(labels.size(), 5);
    keepForLooking(labels.first(), "label-paracetamol");

    const QString first = readLabel(labels.first());
    const QString second = readLabel(labels.at(1));
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    EXPECT_NE(first, second);

    // Line 2's label on line 1 is not accepted; scanning it again is the retry.
    answerCodeNotAccepted("cmdRetry");
    scan(second);
    EXPECT_EQ(modals.shown("frmMessageBoxBarCode"), 1);
    EXPECT_TRUE(pictureIs(1, Col::colLine, GridPictures::imgWrong()));
    keepWindowPicture("frmCommEntry-refused");
    scan(first);
    EXPECT_TRUE(pictureIs(1, Col::colLine, GridPictures::imgCheck()));
    EXPECT_EQ(cell(1, Col::colScanned), "1");
    EXPECT_EQ(entry().Col(), int(Col::colIssued));
    key("6");

    ASSERT_EQ(entry().Row(), 2);
    scan(second);
    EXPECT_TRUE(pictureIs(2, Col::colLine, GridPictures::imgCheck()));
    EXPECT_EQ(cell(2, Col::colFinished), "1");
    EXPECT_EQ(modals.shown("frmMessageBoxBarCode"), 1);
}

} // namespace
