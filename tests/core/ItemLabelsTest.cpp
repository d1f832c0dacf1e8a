#include "ItemLabelsTest.h"

#include "platform/AppError.h"
#include "platform/report/Barcode.h"

namespace {
using namespace labeltest;
using platform::printing::currentPrinter;
using platform::printing::defaultPrinter;
using platform::printing::Printer;

// --- choosing the label printer ---------------------------------------------------------------

struct PrinterCase {
    const char* setting; // nullptr: not stored
    const char* printerName;
    bool selected;
    bool renameMessage;
};

void PrintTo(const PrinterCase& c, std::ostream* os) {
    *os << "setting " << (c.setting ? c.setting : "none") << ", printer " << c.printerName;
}

class SelectBarcodePrinterTest : public ItemLabelsTest,
                                 public ::testing::WithParamInterface<PrinterCase> {};

TEST_P(SelectBarcodePrinterTest, ChoosesThePrinterNamedBarcodeOnlyWhenTheSettingIsOne) {
    const PrinterCase& c = GetParam();
    if (c.setting)
        platform::settings::SaveSetting("Printer", "Barcode", c.setting);
    const Printer named{c.printerName, scratch.filePath("named")};
    platform::settings::SaveSetting(platform::printing::kPdfPrintersSection, c.printerName,
                                    named.pdfFolder);
    const Printer before = currentPrinter();
    ASSERT_EQ(before, defaultPrinter());
    if (c.renameMessage)
        messages.expect("Rename printer to 'Barcode'");

    ItemLabels::SelectBarcodePrinter();

    EXPECT_EQ(currentPrinter(), c.selected ? named : before);
    if (c.renameMessage) {
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.shown().first().icon, 0);
        EXPECT_EQ(messages.shown().first().buttons, platform::vbOKOnly);
        EXPECT_EQ(messages.shown().first().title, platform::applicationTitle());
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, SelectBarcodePrinterTest,
                         ::testing::Values(PrinterCase{"1", "Barcode", true, false},
                                           PrinterCase{"1", "barcode", false,
                                                       true}, // letter case counts
                                           PrinterCase{"1", "Zebra", false, true},
                                           PrinterCase{"0", "Barcode", false, false},
                                           PrinterCase{nullptr, "Barcode", false, false},
                                           PrinterCase{"2", "Barcode", false, false},
                                           PrinterCase{"yes", "Barcode", false, false}));

// The choice holds for the rest of the run; a later load finding no "Barcode" printer leaves the
// one chosen before.
TEST_F(ItemLabelsTest, ChosenLabelPrinterStaysForTheRun) {
    platform::settings::SaveSetting("Printer", "Barcode", "1");
    useBarcodePrinter();
    platform::printing::resetCurrentPrinter();
    ItemLabels::SelectBarcodePrinter();
    const Printer chosen = currentPrinter();
    EXPECT_EQ(chosen.deviceName, "Barcode");
    platform::settings::SaveSetting("Printer", "Barcode", "0");
    ItemLabels::SelectBarcodePrinter();
    EXPECT_EQ(currentPrinter(), chosen);
}

// --- how many labels ------------------------------------------------------------------------

TEST(UnitLabelCount, RoundsTheQuantityHalvesToEven) {
    const struct {
        const char* quantity;
        int count;
    } cases[] = {{"3", 3}, {"2.5", 2}, {"3.5", 4}, {"0", 0},      {"-2", 0},
                 {"", 0},  {"XXX", 0}, {"0.4", 0}, {"4 tabs", 4}, {"0.6", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(ItemLabels::UnitLabelCount(c.quantity), c.count) << c.quantity;
    EXPECT_THROW(ItemLabels::UnitLabelCount("40000"), platform::AppError);
}

TEST_F(ItemLabelsTest, OneLabelPerUnitOrPerLineAsTheItemMasterSays) {
    useBarcodePrinter();
    addLine(kCeftriaxone.code, "3");                     // 3 labels, numbered
    addLine(kParacetamol.code, "2");                     // 1 label
    addLine(kCeftriaxone.code, "4", "CANCELLED");        // none
    addLine(kNoBarcode.code, "1");                       // none: empty barcode
    addLine(kNullBarcode.code, "1");                     // none: no barcode
    addLine("NOT-ON-FILE", "1");                         // none: not in the item master
    addLine(kCeftriaxone.code, "2.5", "DELAYED");        // none: not given out
    addLine(kCeftriaxone.code, "0");                     // none
    addLine(kParacetamol.code, "0", "QID", "for fever"); // 1 label showing 0

    ItemLabels::PrintBarcodes(controls);

    const QStringList labels = printedLabels();
    const QStringList expected = {
        "Qty.: 1 of 3 Dosage TID", "Qty.: 2 of 3 Dosage TID", "Qty.: 3 of 3 Dosage TID",
        "Qty.: 2 Dosage TID",      "Qty.: 0 Dosage QID",
    };
    ASSERT_EQ(labels.size(), expected.size());
    for (int i = 0; i < labels.size(); ++i)
        EXPECT_TRUE(pdfText(labels[i]).contains(expected[i]))
            << i << ": " << pdfText(labels[i]).toStdString();
}

TEST_F(ItemLabelsTest, BarcodeLabelShowsPatientItemAndScannableBars) {
    useBarcodePrinter();
    addLine(kParacetamol.code, "2");
    ItemLabels::PrintBarcodes(controls);
    const QStringList labels = printedLabels();
    ASSERT_EQ(labels.size(), 1);

    // The lines in their order; the quantity line keeps its six blanks before "Dosage".
    const QString raw = support::pdfLines(labels[0], support::PdfLines::Raw);
    EXPECT_EQ(raw.trimmed().split('\n'),
              QStringList({"DELA CRUZ, JUAN(45) Room: 3W - 301", "PARACETAMOL", "500mg tablet",
                           "Qty.: 2 Dosage TID", "03/12/2026 08:15:00", "after meals"}))
        << raw.toStdString();

    // The bars, read back off the printed page, are the Code 128 symbol of the item's barcode,
    // starting 200 twips from the left edge.
    const int dpi = 576; // 8 dots a point
    const QImage page = renderPdf(labels[0], dpi);
    ASSERT_FALSE(page.isNull());
    const QList<support::PrintedWord> w = pdfWords(labels[0]);
    const auto box = [&](const QString& word) { return boxOf(w, word); };
    const double barsTop = box("Room:").bottom();
    const double itemTop = box("PARACETAMOL").top();
    ASSERT_LT(barsTop + 6, itemTop);
    // Six blanks part the quantity from "Dosage".
    EXPECT_NEAR(box("Dosage").left() - box("Qty.:").right(), 7 * 6 * 0.278 + 6 * 0.556, 1);
    const int y = qRound((barsTop + itemTop) / 2 * dpi / 72);
    const QImage symbol =
        platform::report::encodeBarcode(platform::report::Symbology::Code128, kParacetamol.barcode);
    const QList<int> expected = darkRuns(symbol, 0);
    const QList<int> dots = darkRuns(page, y);
    const double module = 25.0 / 24 * dpi / 72;
    EXPECT_EQ(inModules(dots, module), expected);
    int firstDark = 0;
    while (page.constScanLine(y)[firstDark] >= 128)
        ++firstDark;
    EXPECT_NEAR(firstDark, 10.0 * dpi / 72, 2);
}

struct FontCase {
    const char* font;      // stored "Font"; nullptr: not stored
    const char* symbology; // nullptr: printed as text
};

void PrintTo(const FontCase& c, std::ostream* os) {
    *os << "font " << (c.font ? c.font : "none");
}

class BarcodeFontTest : public ItemLabelsTest, public ::testing::WithParamInterface<FontCase> {};

// The barcode line in the configured font: barcode fonts give their symbol (the 3-of-9 fonts
// framed by their start and stop characters), a text font the digits.
TEST_P(BarcodeFontTest, BarcodeLineFollowsTheFontSetting) {
    const FontCase& c = GetParam();
    if (c.font)
        platform::settings::SaveSetting("Printer", "Font", c.font);
    platform::settings::SaveSetting("Printer", "FontSize", "20");
    useBarcodePrinter();
    addLine(kParacetamol.code, "1");
    ItemLabels::PrintBarcodes(controls);
    const QStringList labels = printedLabels();
    ASSERT_EQ(labels.size(), 1);

    const bool digits = pdfText(labels[0]).contains(kParacetamol.barcode);
    EXPECT_EQ(digits, c.symbology == nullptr);
    if (!c.symbology)
        return;
    const int dpi = 576;
    const QImage page = renderPdf(labels[0], dpi);
    const auto symbology = platform::report::symbologyFromName(c.symbology);
    const QList<int> expected =
        darkRuns(platform::report::encodeBarcode(*symbology, kParacetamol.barcode), 0);
    const double module = 20.0 / 24 * dpi / 72;
    // Some row between the patient line and the item's name crosses the bars.
    bool found = false;
    for (int y = 10 * dpi / 72; y < 30 * dpi / 72 && !found; y += 4)
        found = inModules(darkRuns(page, y), module) == expected;
    EXPECT_TRUE(found) << c.symbology;
}

INSTANTIATE_TEST_SUITE_P(Fonts, BarcodeFontTest,
                         ::testing::Values(FontCase{nullptr, "code128"}, FontCase{"", "code128"},
                                           FontCase{"Code 128", "code128"},
                                           FontCase{"FREE 3 OF 9", "code39"},
                                           FontCase{"IDAutomationHC39M", "code39"},
                                           FontCase{"Arial", nullptr}));

// A size that is no number stops the run with the error; labels already printed stay.
TEST_F(ItemLabelsTest, FailureStopsTheRunAndKeepsWhatWasPrinted) {
    useBarcodePrinter();
    addLine(kParacetamol.code, "1");
    addLine(kCeftriaxone.code, "40000"); // too many labels to count
    addLine(kParacetamol.code, "1");
    messages.expect("Overflow");
    ItemLabels::PrintBarcodes(controls);
    EXPECT_EQ(printedLabels().size(), 1);

    platform::settings::SaveSetting("Printer", "FontSize", "large");
    messages.expect("Type mismatch");
    ItemLabels::PrintBarcodes(controls);
    EXPECT_EQ(printedLabels().size(), 1);
    EXPECT_EQ(messages.shown().last().title, platform::applicationTitle());
}

// The labels go to the application's printer, whichever it is.
TEST_F(ItemLabelsTest, LabelsPrintOnTheCurrentPrinter) {
    addLine(kParacetamol.code, "1");
    ItemLabels::PrintBarcodes(controls);
    const Printer printer = currentPrinter();
    if (!printer.isPdf())
        GTEST_SKIP() << "printed on the system's printer";
    const QStringList files = QDir(printer.pdfFolder).entryList({"ItemLabel-*.pdf"});
    EXPECT_EQ(files.size(), 1);
}

} // namespace
