#include "ReportTest.h"

#include "platform/printing/PrinterCanvas.h"
#include "platform/report/Barcode.h"
#include "support/FixedClock.h"
#include "support/PdfPrinter.h"
#include "support/Waits.h"

#include <QFontInfo>
#include <QProcess>

namespace {
using namespace platform::printing;
using platform::report::ItemKind;
using platform::report::Symbology;
using reporttest::ReportFixture;

class PrinterCanvasTest : public ReportFixture {};

TEST(BarcodeFonts, NamesOfBarcodeFontsGiveTheirSymbology) {
    const struct {
        const char* font;
        std::optional<Symbology> symbology;
    } cases[] = {
        {"Code 128", Symbology::Code128},
        {"Code128", Symbology::Code128},
        {"code 128", Symbology::Code128},
        {"FREE 3 OF 9", Symbology::Code39},
        {"Free 3 of 9 Extended", Symbology::Code39},
        {"IDAUTOMATIONHC39M", Symbology::Code39},
        {"IDAutomationHC39M", Symbology::Code39},
        {"Arial", std::nullopt},
        {"Arial Narrow", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(barcodeFontSymbology(c.font), c.symbology) << c.font;
}

TEST_F(PrinterCanvasTest, LinesMoveDownByTheirFontAndBackToTheLeftEdge) {
    PrinterCanvas canvas(addPdfPrinter("Labels"));
    canvas.setFontName("Arial");
    canvas.setFontSize(6);
    canvas.setCurrentY(50);
    canvas.setCurrentX(200);
    canvas.printLine("DELA CRUZ, JUAN");
    const double oneLine = canvas.lineHeight();
    EXPECT_NEAR(oneLine, 6 * 1.15 * 20, 6); // Arial's line spacing
    EXPECT_EQ(canvas.currentX(), 0);
    EXPECT_DOUBLE_EQ(canvas.currentY(), 50 + oneLine);
    canvas.setFontSize(4);
    canvas.printLine(); // an empty line only moves down
    EXPECT_LT(canvas.currentY(), 50 + 2 * oneLine);

    const platform::report::Page page = canvas.page();
    ASSERT_EQ(page.items.size(), 1);
    const auto& text = page.items.first();
    EXPECT_EQ(text.kind, ItemKind::Text);
    EXPECT_EQ(text.text, "DELA CRUZ, JUAN");
    EXPECT_DOUBLE_EQ(text.rect.left(), 10); // 200 twips
    EXPECT_DOUBLE_EQ(text.rect.top(), 2.5); // 50 twips
    EXPECT_EQ(text.font.size, 6);
}

// No barcode font is installed: a line in one is drawn as the symbol of its text, and the 3-of-9
// fonts' start and stop characters are left to the symbol.
TEST_F(PrinterCanvasTest, BarcodeFontsDrawTheSymbol) {
    PrinterCanvas canvas(addPdfPrinter("Labels"));
    const struct {
        const char* font;
        const char* text;
        Symbology symbology;
        const char* data;
    } cases[] = {
        {"Code 128", "4800011112230", Symbology::Code128, "4800011112230"},
        {"FREE 3 OF 9", "*4800011112230*", Symbology::Code39, "4800011112230"},
        {"IDAUTOMATIONHC39M", "AB-12", Symbology::Code39, "AB-12"},
    };
    for (const auto& c : cases) {
        canvas.killDoc();
        canvas.setFontName(c.font);
        canvas.setFontSize(25);
        canvas.setCurrentX(200);
        canvas.printLine(c.text);
        const platform::report::Page page = canvas.page();
        ASSERT_EQ(page.items.size(), 1) << c.font;
        const auto& bars = page.items.first();
        EXPECT_EQ(bars.kind, ItemKind::Barcode) << c.font;
        EXPECT_EQ(bars.text, c.data) << c.font;
        EXPECT_EQ(bars.picture, platform::report::encodeBarcode(c.symbology, c.data)) << c.font;
        EXPECT_DOUBLE_EQ(bars.rect.left(), 10) << c.font;
        EXPECT_NEAR(bars.rect.width(), bars.picture.width() * 25.0 / 24, 1e-9) << c.font;
        EXPECT_GT(bars.rect.height(), 18) << c.font; // as high as 25-point letters
    }
    canvas.setFontName("Code 128");
    EXPECT_THROW(canvas.printLine(QString(QChar(0x4E2D))), platform::AppError);
}

TEST_F(PrinterCanvasTest, EachEndedDocumentIsOneJob) {
    const Printer labels = addPdfPrinter("Labels");
    PrinterCanvas canvas(labels);
    canvas.setDocumentName("ItemLabel");
    EXPECT_FALSE(canvas.endDoc().printed); // nothing drawn, nothing sent

    canvas.setFontName("Arial Narrow");
    canvas.setFontSize(8);
    canvas.printLine("cefTRIAXONE 1g vial");
    QImage dot(4, 4, QImage::Format_RGB32);
    dot.fill(Qt::black);
    canvas.paintPicture(dot, 50, 500, 912, 955);
    const PrintResult first = canvas.endDoc();
    ASSERT_TRUE(first.printed);
    EXPECT_TRUE(canvas.page().items.isEmpty());
    EXPECT_EQ(canvas.currentY(), 0);
    EXPECT_TRUE(QFileInfo(first.file).fileName().startsWith("ItemLabel-"));
    EXPECT_TRUE(support::pdfLines(first.file).contains("cefTRIAXONE 1g vial"));

    canvas.printLine("thrown away");
    canvas.killDoc();
    canvas.printLine("second");
    const QString second = canvas.endDoc().file;
    const QString text = support::pdfLines(second);
    EXPECT_TRUE(text.contains("second"));
    EXPECT_FALSE(text.contains("thrown away"));
    EXPECT_EQ(QDir(labels.pdfFolder).entryList({"*.pdf"}).size(), 2);
}

// A PDF printer has no paper: its page is a label that grows to what was drawn beyond it.
TEST_F(PrinterCanvasTest, PdfPageIsALabelThatGrowsToItsContents) {
    PrinterCanvas canvas(addPdfPrinter("Labels"));
    canvas.setFontName("Arial");
    canvas.setFontSize(6);
    canvas.printLine("short");
    EXPECT_EQ(canvas.model().pageSize, QSizeF(216, 108));
    canvas.setCurrentY(3000);
    canvas.setCurrentX(4600);
    canvas.printLine("far out");
    const QSizeF grown = canvas.model().pageSize;
    EXPECT_GT(grown.width(), 230 + 15);
    EXPECT_GT(grown.height(), 150 + 6);
}

// A line wider than the room to the label's edge wraps at blanks onto the lines below it, in its
// own font, and what stands below moves down by them: the label has the room.
TEST_F(PrinterCanvasTest, ALineWiderThanTheLabelWrapsInItsOwnSize) {
    const QString name = "BETAMETHASONE DIPROPIONATE + CLOTRIMAZOLE + GENTAMICIN SULFATE";
    const struct {
        QString text;
        int lines;
    } cases[] = {{name, 2}, {name + " " + name, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        PrinterCanvas canvas(addPdfPrinter("Labels"));
        canvas.setFontName("Arial");
        canvas.setFontSize(6);
        canvas.setCurrentX(200);
        const double below = canvas.lineHeight();
        canvas.printLine(c.text);
        EXPECT_DOUBLE_EQ(canvas.currentY(), below);
        canvas.printLine("Qty.: 2");
        const platform::report::Page page = canvas.page();
        ASSERT_EQ(page.items.size(), 2);
        const auto& item = page.items.first();
        EXPECT_EQ(item.font.size, 6);
        ASSERT_EQ(item.runs.size(), c.lines);
        QStringList printed;
        for (const auto& run : item.runs) {
            printed << run.text;
            EXPECT_LE(run.rect.right(), 216 - 7.2 + 0.01);
        }
        EXPECT_EQ(printed.join(' '), c.text);
        // The next line stands under the last of them.
        EXPECT_NEAR(page.items.at(1).rect.top(), item.runs.last().rect.bottom(), 0.01);
        EXPECT_EQ(canvas.model().pageSize, QSizeF(216, 108));
    }
}

// Where the label has no room for the lines a text needs at its size, the lines that wrap are
// made smaller together, never below half their size; at half size a text the label still does
// not hold keeps to the lines it holds. The label keeps its size throughout.
TEST_F(PrinterCanvasTest, ALineIsMadeSmallerOnlyWhereTheLabelHasNoRoomAndNeverBelowHalf) {
    const QString word = "CLOTRIMAZOLE ";
    const struct {
        int words;
        bool smaller;
        bool whole;
    } cases[] = {{20, false, true}, {60, true, true}, {400, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        PrinterCanvas canvas(addPdfPrinter("Labels"));
        canvas.setFontName("Arial");
        canvas.setFontSize(6);
        canvas.setCurrentY(1000); // half the label taken
        const QString text = word.repeated(c.words).trimmed();
        canvas.printLine(text);
        canvas.printLine("Qty.: 2");
        const platform::report::Page page = canvas.page();
        ASSERT_EQ(page.items.size(), 2);
        const auto& item = page.items.first();
        EXPECT_EQ(item.font.size < 6, c.smaller);
        EXPECT_GE(item.font.size, 3);
        QStringList printed;
        for (const auto& run : item.runs)
            printed << run.text;
        EXPECT_EQ(printed.join(' ') == text, c.whole);
        EXPECT_TRUE(text.startsWith(printed.join(' ')));
        EXPECT_LE(page.items.at(1).rect.bottom(), 108 - 7.2 + 0.01);
        EXPECT_EQ(canvas.model().pageSize, QSizeF(216, 108));
    }
}

TEST_F(PrinterCanvasTest, ArialNarrowPrintsInItsMetricTwin) {
    PrinterCanvas canvas(addPdfPrinter("Labels"));
    QFont narrow("Arial Narrow");
    EXPECT_EQ(QFontInfo(narrow).family(), "Liberation Sans Narrow");
    canvas.setFontName("Arial Narrow");
    canvas.setFontSize(8);
    canvas.printLine("paracetamol 500mg tablet");
    const PrintResult r = canvas.endDoc();
    QProcess fonts;
    fonts.start("pdffonts", {r.file});
    ASSERT_TRUE(support::waitForEnd(fonts, QStringLiteral("pdffonts to end")));
    const QByteArray listed = fonts.readAllStandardOutput();
    EXPECT_TRUE(listed.contains("LiberationSansNarrow")) << listed.toStdString();
}

// The tests' PDF printer: its prints read back in printing order, also when a frozen clock gives
// every job the same moment, and the settings and current printer as they were once it is gone.
TEST_F(PrinterCanvasTest, TestPdfPrinterReadsBackItsPrintsAndLeavesNothingBehind) {
    platform::settings::SaveSetting(kPdfPrintersSection, "Slips", path("elsewhere"));
    const Printer before = currentPrinter();
    {
        support::FixedClock clock(QDateTime(QDate(2026, 3, 12), QTime(9, 30)));
        support::PdfPrinter slips(path("slips"));
        EXPECT_EQ(currentPrinter(), slips.printer());
        EXPECT_EQ(findPrinter("Slips"), slips.printer());
        for (const char* job : {"Zeta:first", "Alpha:second", "Zeta:R&D <third>"}) {
            PrinterCanvas canvas(currentPrinter());
            canvas.setDocumentName(QString(job).section(':', 0, 0));
            canvas.printLine(QString(job).section(':', 1));
            ASSERT_TRUE(canvas.endDoc().printed);
        }
        EXPECT_EQ(slips.texts(), (QStringList{"first", "second", "R&D <third>"}));
        EXPECT_EQ(slips.prints("Zeta").size(), 2);
        EXPECT_EQ(slips.lastText(), "R&D <third>");
        EXPECT_FALSE(support::boxOf(slips.lastWords(), "<third>").isEmpty());
        EXPECT_EQ(slips.newPrints(), slips.prints());
        EXPECT_TRUE(slips.newPrints().isEmpty());
    }
    EXPECT_EQ(currentPrinter(), before);
    EXPECT_EQ(findPrinter("Slips")->pdfFolder, path("elsewhere"));
}

} // namespace
