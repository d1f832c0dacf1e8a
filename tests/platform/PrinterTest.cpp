#include "ReportTest.h"

#include "platform/printing/PdfWritingPrinter.h"
#include "platform/printing/PrintJob.h"
#include "platform/printing/PrinterCanvas.h"
#include "support/PdfPrinter.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>

namespace {
using namespace platform::printing;
using platform::AppError;
using platform::report::Report;
using reporttest::ReportFixture;

class PrinterTest : public ReportFixture {
protected:
    static QStringList pdfFiles(const QString& folder) {
        return QDir(folder).entryList({"*.pdf"}, QDir::Files, QDir::Name);
    }
};

TEST_F(PrinterTest, PdfPrintersFromTheSettingsAndTheDefaultPdfPrinter) {
    const Printer barcode = addPdfPrinter("Barcode");
    const QList<Printer> list = printers();
    EXPECT_TRUE(list.contains(barcode));
    EXPECT_EQ(findPrinter("BARCODE"), barcode);
    EXPECT_FALSE(findPrinter("Rename printer to 'Barcode'").has_value());

    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        // No printer on the system: the default writes PDF files into the user's data folder.
        const Printer fallback{kDefaultPdfPrinterName, path("printed")};
        EXPECT_EQ(list.last(), fallback);
        EXPECT_EQ(defaultPrinter(), fallback);
    } else {
        EXPECT_FALSE(defaultPrinter().isPdf());
    }

    // The label printer is chosen once and stays the current printer.
    EXPECT_EQ(currentPrinter(), defaultPrinter());
    setCurrentPrinter(barcode);
    EXPECT_EQ(currentPrinter(), barcode);
    resetCurrentPrinter();
    EXPECT_EQ(currentPrinter(), defaultPrinter());
}

TEST_F(PrinterTest, PrintedSlipIsANewPdfHoldingItsValues) {
    createSlipLines();
    addSlipLine("U01", "0001234", 1, "AMOXICILLIN 500 MG CAPSULE", 21, 1234.5);
    addSlipLine("U01", "0001234", 2, "PARACETAMOL 500 MG TABLET", 10, 25);
    const Printer slips = addPdfPrinter("Slips");
    auto r = openSlip(slipValues());
    ASSERT_TRUE(r->fill(connection()));
    const PrintResult first = r->print(slips, false);
    ASSERT_TRUE(first.printed);
    ASSERT_TRUE(QFileInfo::exists(first.file));
    EXPECT_EQ(QFileInfo(first.file).absolutePath(), QDir(slips.pdfFolder).absolutePath());
    EXPECT_TRUE(QFileInfo(first.file).fileName().startsWith("SampleSlip-"));

    const QString text = support::pdfLines(first.file);
    for (const char* expected :
         {"SAINT LUKE GENERAL HOSPITAL", "12 Rizal Avenue, Quezon City", "CHARGE SLIP",
          "DELA CRUZ, JUAN", "0001234", "03/12/2026", "AMOXICILLIN 500 MG CAPSULE", "1,234.50",
          "25.00", "1,259.50", "Encoded by: Maria Santos", "Page 1 of 1"})
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();

    const PrintResult second = r->print(slips, false);
    EXPECT_NE(second.file, first.file);
    EXPECT_EQ(pdfFiles(slips.pdfFolder).size(), 2);
}

TEST_F(PrinterTest, ReportWithoutParametersOrTablesPrintsAsItIs) {
    Report r(writeDefinition("Notice.rpt", R"({
        "page": {"size": "A5"},
        "sections": {"reportHeader": {"items": [
            {"type": "text", "width": 300, "height": 14, "text": "Pharmacy closes at 10 PM on {{holidays}}."}]}}})"));
    EXPECT_TRUE(r.parameterFields().empty());
    EXPECT_TRUE(r.tables().empty());
    const PrintResult result = r.print(defaultPrinter(), false);
    if (!defaultPrinter().isPdf())
        GTEST_SKIP() << "printed on the system's printer";
    EXPECT_TRUE(support::pdfLines(result.file).contains("Pharmacy closes at 10 PM on {holidays}."));
}

TEST_F(PrinterTest, PrintDialogDecidesCopiesOrCancelsTheJob) {
    const Printer out = addPdfPrinter("Out");
    Report r(writeDefinition("Note.rpt", R"({"title": "TRANSCRIPTION NOTE",
        "sections": {"reportHeader": {"items": [{"type": "text", "width": 300, "height": 14, "text": "{#Title}"}]}}})"));

    platform::interceptModal("QPrintDialog", [](QDialog&) { return int(QDialog::Rejected); });
    const PrintResult cancelled = r.print(out, true);
    EXPECT_FALSE(cancelled.printed);
    EXPECT_TRUE(pdfFiles(out.pdfFolder).isEmpty());

    // The file the dialog offers is not there yet: the dialog asks no overwrite question.
    bool offeredFileExists = true;
    platform::interceptModal("QPrintDialog", [&](QDialog& d) {
        QPrinter* p = static_cast<QPrintDialog&>(d).printer();
        offeredFileExists = QFile::exists(p->outputFileName());
        p->setCopyCount(2);
        return int(QDialog::Accepted);
    });
    const PrintResult printed = r.print(out, true);
    ASSERT_TRUE(printed.printed);
    EXPECT_FALSE(offeredFileExists);
    const QString text = support::pdfLines(printed.file);
    EXPECT_EQ(text.count("TRANSCRIPTION NOTE"), 2);
    EXPECT_EQ(text.count('\f'), 2); // two pages
}

// A PDF embeds each font as a subset made once and kept: the next print with the same characters
// carries the very same subset; a character it lacks makes it grow, and it reads back as printed.
TEST_F(PrinterTest, PdfFontSubsetIsKeptBetweenPrintsAndGrowsForNewCharacters) {
    const Printer labels = addPdfPrinter("Labels");
    const auto printed = [&](const QString& line) {
        PrinterCanvas canvas(labels);
        canvas.setFontName("Arial");
        canvas.setFontSize(9);
        canvas.printLine(line);
        const PrintResult r = canvas.endDoc();
        EXPECT_EQ(support::pdfText(r.file), line);
        QProcess fonts;
        fonts.start("pdffonts", {r.file});
        EXPECT_TRUE(fonts.waitForFinished(30000));
        const QList<QByteArray> rows = fonts.readAllStandardOutput().split('\n');
        EXPECT_EQ(rows.size(), 4) << rows.join('\n').toStdString(); // two heading rows, one font
        return rows.size() > 2 ? rows[2].split(' ').first() : QByteArray();
    };
    const QByteArray first = printed("PARACETAMOL 500 MG TABLET");
    EXPECT_TRUE(first.endsWith("+LiberationSans")) << first.toStdString();
    EXPECT_EQ(printed("Amoxicillin 250 mg/5 mL, 60 mL"), first);
    const QByteArray grown = printed("Ω 5 µg – €12.50");
    EXPECT_NE(grown, first);
    EXPECT_EQ(printed("Cefuroxime 1.5 g vial – ×2"), grown);
}

// The program's PDF writer places every word where Qt's own writer does: kerned Latin text,
// accented letters and text that needs another font.
TEST_F(PrinterTest, PdfWriterPlacesWordsAsQtsWriterDoes) {
    const QStringList lines = {"AVATAR To WAVY Yolanda LTD. 1,234.50", "Niño Peñaflor Ê ÿ",
                               "Ω 5 µg – €12.50 ×2"};
    const auto words = [&](bool own) {
        const QString file = path(own ? "own.pdf" : "qt.pdf");
        PdfWritingPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        printer.setResolution(72);
        printer.setFullPage(true);
        printer.setOwnWriter(own);
        QPainter painter(&printer);
        QFont font("Arial");
        font.setPointSizeF(9);
        font.setKerning(true);
        font.setHintingPreference(QFont::PreferNoHinting);
        painter.setFont(font);
        for (int i = 0; i < lines.size(); ++i)
            painter.drawText(QPointF(40.25, 60 + 20 * i), lines[i]);
        painter.end();
        return support::pdfWords(file);
    };
    const QList<support::PrintedWord> own = words(true);
    const QList<support::PrintedWord> qt = words(false);
    ASSERT_EQ(own.size(), qt.size());
    ASSERT_EQ(own.size(), 16);
    for (qsizetype i = 0; i < own.size(); ++i) {
        EXPECT_EQ(own[i].text, qt[i].text);
        EXPECT_NEAR(own[i].box.left(), qt[i].box.left(), 0.05) << own[i].text.toStdString();
        EXPECT_NEAR(own[i].box.right(), qt[i].box.right(), 0.05) << own[i].text.toStdString();
        EXPECT_NEAR(own[i].box.top(), qt[i].box.top(), 0.05) << own[i].text.toStdString();
    }
}

TEST_F(PrinterTest, MissingPrinterRaisesAnError) {
    try {
        print({}, {"No Such Printer", {}}, false);
        ADD_FAILURE() << "printed on a printer that does not exist";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), kPrinterError);
        EXPECT_EQ(e.description(), "The printer \"No Such Printer\" is not available.");
    }
}
} // namespace
