#include "ReportTest.h"

#include "fuzz/PdfTextReader.h"

#include "platform/printing/PdfFonts.h"
#include "platform/printing/PdfWritingPrinter.h"
#include "platform/printing/PrintJob.h"
#include "platform/printing/PrinterCanvas.h"
#include "platform/report/PagePainter.h"
#include "support/PdfPrinter.h"
#include "support/Waits.h"

#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>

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

    // Paints lines of 9-point Arial (or another family) into a PDF file with the program's writer
    // or with Qt's. Whether the program's writer left the document to Qt's.
    static bool paintLines(const QString& file, const QStringList& lines, bool own,
                           const char* family = "Arial") {
        PdfWritingPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        printer.setResolution(72);
        printer.setFullPage(true);
        printer.setOwnWriter(own);
        QPainter painter(&printer);
        QFont font(QString::fromLatin1(family));
        font.setPointSizeF(9);
        font.setKerning(true);
        font.setHintingPreference(QFont::PreferNoHinting);
        painter.setFont(font);
        for (int i = 0; i < lines.size(); ++i)
            painter.drawText(QPointF(40.25, 60 + 20 * i), lines[i]);
        painter.end();
        return printer.unsupported();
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

// A slip embeds the glyphs it prints and no others, so its file is smaller than the one Qt's writer
// makes of it.
TEST_F(PrinterTest, PrintedSlipIsSmallerThanQtsWriterMakesIt) {
    createSlipLines();
    for (int i = 1; i <= 30; ++i)
        addSlipLine("U01", "0001234", i, QString("MEDICINE NUMBER %1 500 MG TABLET").arg(i),
                    i % 5 + 1, 12.5 * i);
    auto r = openSlip(slipValues());
    ASSERT_TRUE(r->fill(connection()));
    const PrintResult own = r->print(addPdfPrinter("Slips"), false);
    ASSERT_TRUE(own.printed);
    platform::report::writePdf(r->layout(), path("qt.pdf"));
    EXPECT_LT(QFileInfo(own.file).size(), QFileInfo(path("qt.pdf")).size());
    EXPECT_TRUE(support::pdfText(own.file).contains("MEDICINE NUMBER 30 500 MG TABLET"));
}

// A report's text prints where its layout measured it: every word of one word starts at its
// run's left and ends at its run's right (a right-aligned amount at its column's edge), to two
// hundredths of a point.
TEST_F(PrinterTest, PrintedWordsStandWhereTheLayoutMeasuredThem) {
    createSlipLines();
    for (int i = 1; i <= 12; ++i)
        addSlipLine("U01", "0001234", i, QString("MEDICINE NUMBER %1 WAVY TABLET").arg(i),
                    i % 5 + 1, 1234.5 * i);
    auto r = openSlip(slipValues());
    ASSERT_TRUE(r->fill(connection()));
    const platform::report::PageModel model = r->layout();
    const PrintResult printed = print(model, addPdfPrinter("Slips"), false);
    ASSERT_TRUE(printed.printed);
    const QList<support::PrintedWord> words = support::pdfWords(printed.file);
    int compared = 0;
    for (const platform::report::PageItem& item : model.pages.first().items) {
        for (const platform::report::TextRun& run : item.runs) {
            if (run.text.contains(' ') || run.text.isEmpty())
                continue;
            for (const support::PrintedWord& word : words) {
                if (word.text != run.text ||
                    std::abs(word.box.center().y() - run.rect.center().y()) > run.rect.height())
                    continue;
                ++compared;
                EXPECT_NEAR(word.box.left(), run.rect.left(), 0.02) << run.text.toStdString();
                EXPECT_NEAR(word.box.right(), run.rect.right(), 0.02) << run.text.toStdString();
                break;
            }
        }
    }
    EXPECT_GE(compared, 12);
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

// The print dialog's output file box shows the path from its start, the folder first, however
// long it is: not the end of the file's name.
TEST_F(PrinterTest, ThePrintDialogShowsTheOutputFileFromItsFolder) {
    const Printer out = addPdfPrinter("Out");
    Report r(writeDefinition("AdmissionList.rpt", R"({"title": "ADMISSION LIST",
        "sections": {"reportHeader": {"items": [{"type": "text", "width": 300, "height": 14, "text": "{#Title}"}]}}})"));
    QString shown;
    int cursor = -1;
    platform::interceptModal("QPrintDialog", [&](QDialog& d) {
        d.show();
        for (QLineEdit* box : d.findChildren<QLineEdit*>(QStringLiteral("filename")))
            if (box->isVisible()) {
                shown = box->text();
                cursor = box->cursorPosition();
            }
        return int(QDialog::Rejected);
    });
    r.print(out, true);
    EXPECT_TRUE(shown.startsWith(out.pdfFolder)) << shown.toStdString();
    EXPECT_EQ(cursor, 0);
}

// A PDF embeds the glyphs it prints, as a subset made once and kept: a print of the same characters
// carries the very same subset, other characters another, with another tag; each reads back as
// printed.
TEST_F(PrinterTest, PdfFontSubsetHoldsThePrintedGlyphsAndIsKeptForAReprint) {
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
        support::waitForEnd(fonts, QStringLiteral("pdffonts to end"));
        const QList<QByteArray> rows = fonts.readAllStandardOutput().split('\n');
        EXPECT_EQ(rows.size(), 4) << rows.join('\n').toStdString(); // two heading rows, one font
        return rows.size() > 2 ? rows[2].split(' ').first() : QByteArray();
    };
    const QByteArray first = printed("PARACETAMOL 500 MG TABLET");
    EXPECT_TRUE(first.endsWith("+LiberationSans")) << first.toStdString();
    EXPECT_EQ(printed("TABLET 500 MG PARACETAMOL"), first);
    const QByteArray other = printed("Ω 5 µg – €12.50");
    EXPECT_NE(other, first);
    EXPECT_EQ(printed("€12.50 – µg 5 Ω"), other);
}

// A subset's tag is made from its content: two processes that printed different glyphs of a font
// give their subsets different tags, and the same subset has the same tag in each.
TEST_F(PrinterTest, PdfFontSubsetTagIsMadeFromTheSubset) {
    const QRawFont raw = QRawFont::fromFont(QFont("Arial"));
    // A process printing one document.
    const auto tag = [&](const QString& text) {
        const std::unique_ptr<PdfFonts> fonts = PdfFonts::load(raw);
        QList<quint16> numbers;
        fonts->number(raw.glyphIndexesForString(text), numbers);
        QByteArray drawn;
        for (quint16 n : numbers) {
            drawn.resize(qMax<qsizetype>(drawn.size(), n + 1), 0);
            drawn[n] = 1;
        }
        return fonts->embed(drawn, {})->name;
    };
    EXPECT_EQ(tag("PARACETAMOL Ω"), tag("PARACETAMOL Ω"));
    EXPECT_NE(tag("PARACETAMOL Ω"), tag("PARACETAMOL €"));
    EXPECT_NE(tag("PARACETAMOL"), tag("PARACETAMOL 500"));
}

// The program's PDF writer places every word where Qt's own writer does, and draws it the same:
// kerned Latin text, accented letters (drawn from other glyphs of the font) and text that needs
// another font.
TEST_F(PrinterTest, PdfWriterPlacesWordsAsQtsWriterDoes) {
    const QStringList lines = {"AVATAR To WAVY Yolanda LTD. 1,234.50", "Niño Peñaflor Ê ÿ",
                               "Ω 5 µg – €12.50 ×2"};
    const auto words = [&](bool own) {
        const QString file = path(own ? "own.pdf" : "qt.pdf");
        EXPECT_FALSE(paintLines(file, lines, own));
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

    // Drawn the same: a word's pictures differ at a few edge pixels, not by a glyph part.
    const int dpi = 300;
    const QImage ownPage = support::renderPdf(path("own.pdf"), dpi);
    const QImage qtPage = support::renderPdf(path("qt.pdf"), dpi);
    ASSERT_EQ(ownPage.size(), qtPage.size());
    for (const support::PrintedWord& word : qt) {
        const QRect box =
            QTransform::fromScale(dpi / 72.0, dpi / 72.0).mapRect(word.box).toAlignedRect();
        int dark = 0, differing = 0;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x) {
                const bool inOwn = qGray(ownPage.pixel(x, y)) < 128;
                const bool inQt = qGray(qtPage.pixel(x, y)) < 128;
                dark += inOwn || inQt;
                differing += inOwn != inQt;
            }
        }
        EXPECT_LT(differing, dark * 0.08) << word.text.toStdString();
    }
}

// Text in other scripts reads back as printed: each cluster of characters reads through the glyphs
// it gave (Arabic letters in their joined forms, a character beyond 16 bits), and so does a glyph
// that the common Latin letters draw as their part (the dotless i of "í").
TEST_F(PrinterTest, PdfWriterReadsBackTextInOtherScripts) {
    const QStringList lines = {"ΠΑΠΑΔΟΠΟΥΛΟΣ-ИВАНОВ عربي", "☃ 😀 ﬁnal", "Işıl Ďurčo"};
    ASSERT_FALSE(paintLines(path("scripts.pdf"), lines, true));
    // The reader marks where right-to-left text starts and ends.
    const QString read = support::pdfText(path("scripts.pdf"))
                             .remove(QRegularExpression("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}]"));
    EXPECT_EQ(read.toStdString(), lines.join(' ').toStdString());
}

// A mark that shows nothing between two letters (a zero-width space, a bidirectional mark) prints
// nothing and reads as nothing: the layout draws it as an empty glyph, often the blank's, which
// would read as a blank. A letter a font lacks, drawn from another font, reads as itself.
TEST_F(PrinterTest, PdfWriterReadsBackWhatWasPrintedAndNothingElse) {
    for (const char* family : {"Arial", "Liberation Serif", "DejaVu Sans", "Courier New"}) {
        SCOPED_TRACE(family);
        const QStringList lines = {"a\u061Cb a\u200Bb a\u200Eb a\u2066b\u2069c a\uFEFFb "
                                   "a\u200E\u200Bb a\u200Db a\uFE0Fb b\u00ADcb\u2069c",
                                   "\u0268 i\u0268i \u0268", "ffR\u0644ffR\u0308ffR\u0308",
                                   // Right to left the layout gives the point's glyph first, and
                                   // it reads for both there; left to right it reads as nothing.
                                   "\u05D0\u20B1\u05B8", "\u20B1\u05B8"};
        const QString file = path("marks.pdf");
        ASSERT_FALSE(paintLines(file, lines, true, family));
        // Read as a search or a copy takes it: the strings the page shows, in order, through
        // their fonts' maps to text.
        QFile printed(file);
        ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
        QString error;
        const QString read = fuzz::pdf::firstPageText(printed.readAll(), error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_EQ(read.toStdString(), "ab ab ab abc ab ab ab ab bcbc\u0268 i\u0268i \u0268"
                                      "ffR\u0644ffR\u0308ffR\u0308\u05D0\u20B1\u05B8\u20B1\u05B8");
    }
}

// Each letter and mark drawn reads, and nothing that was not drawn, for the format's reader and
// for a viewer's (which guesses a character for a glyph whose font's map says nothing of it):
// a mark the layout set on the empty glyph of a zero-width joiner or space, a character after a
// paragraph separator (which the layout draws as nothing), an Arabic letter with a Latin mark
// beside it (a cluster whose second glyph has a width of its own).
TEST_F(PrinterTest, PdfWriterReadsBackEveryLetterAndMarkDrawn) {
    struct Case {
        const char* family;
        const char16_t* line;
    };
    const Case cases[] = {
        {"Arial", u"a\u200D\u0339 a\u200B\u0301"},
        {"Liberation Serif", u"a\u200D\u0339 a\u200B\u0301"},
        {"DejaVu Sans Mono", u"x\u2029\u2615\u2615 x\u2029a\u00E1"},
        {"DejaVu Sans Mono", u"\u0642\u0333"},
        {"DejaVu Sans Mono", u"a\u0642\u0333b"},
    };
    for (const Case& c : cases) {
        const QString line = QString::fromUtf16(c.line);
        SCOPED_TRACE(std::string(c.family) + ": " + line.toStdString());
        const QString file = path("drawn.pdf");
        ASSERT_FALSE(paintLines(file, {line}, true, c.family));
        QFile printed(file);
        ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
        QString error;
        const QString read = fuzz::pdf::firstPageText(printed.readAll(), error);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        QString drawn = line;
        drawn.remove(QRegularExpression("[\\x{200B}\\x{200D}\\x{2029}]"));
        EXPECT_EQ(read.toStdString(), drawn.toStdString());
        // The viewer's reader marks where right-to-left text starts and ends, and orders and
        // spaces it as it sees fit: its letters and marks are the ones drawn.
        const auto letters = [](QString text) {
            text.remove(QRegularExpression("[\\s\\x{200E}\\x{200F}\\x{202A}-\\x{202E}]"));
            text = text.normalized(QString::NormalizationForm_D);
            std::sort(text.begin(), text.end());
            return text.toStdString();
        };
        EXPECT_EQ(letters(support::pdfText(file)), letters(drawn));
    }
}

// A character that no font has would print as a glyph that reads as nothing: the program's writer
// leaves such a document to Qt's, and the print job's file holds the rest of its text.
TEST_F(PrinterTest, TextThatNoFontHasIsPrintedByQtsWriter) {
    // A character of the private use area: no font a machine may have draws it, where a CJK
    // character is drawn by whatever fallback font a package brought along.
    const QString noGlyph = QString(QChar(0xE000));
    EXPECT_TRUE(paintLines(path("own.pdf"), {"ΠΑΠΑΔΟΠΟΥΛΟΣ " + noGlyph}, true));

    PrinterCanvas canvas(addPdfPrinter("Slips"));
    canvas.setFontName("Arial");
    canvas.printLine("ΠΑΠΑΔΟΠΟΥΛΟΣ " + noGlyph + " ИВАНОВ");
    const PrintResult printed = canvas.endDoc();
    ASSERT_TRUE(printed.printed);
    const QStringList words = support::pdfText(printed.file).split(' ');
    EXPECT_TRUE(words.contains("ΠΑΠΑΔΟΠΟΥΛΟΣ") && words.contains("ИВАНОВ"))
        << words.join(' ').toStdString();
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
