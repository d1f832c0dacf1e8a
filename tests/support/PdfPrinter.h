#pragma once

#include "platform/printing/Printers.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace support {

// --- reading a printed PDF back ---------------------------------------------------------------

// A printed word and its box in points, as pdftotext reads it.
struct PrintedWord {
    QString text;
    QRectF box;
};

// The text of a printed PDF, blanks and line breaks made single blanks.
QString pdfText(const QString& pdf);
// The text line by line: with its layout kept (a report's row stays on one line), or raw (in the
// order it was drawn, each blank as printed).
enum class PdfLines { Layout, Raw };
QString pdfLines(const QString& pdf, PdfLines how = PdfLines::Layout);
// The words of a printed PDF in reading order, and the box of the first word that reads `text`
// (an empty box, and a test failure, when none does).
QList<PrintedWord> pdfWords(const QString& pdf);
QRectF boxOf(const QList<PrintedWord>& words, const QString& text);
// What of `text` a printed PDF does not print whole: empty when its words are printed in their
// order (other words may stand between them, as a row's other columns do beside a text broken
// over lines), else the text from its first word not printed after the ones before it.
QString notPrintedInOrder(const QString& pdf, const QString& text);
// The first page as a grey picture of `dpi` dots per inch, without smoothing, so that bars keep
// their edges.
QImage renderPdf(const QString& pdf, int dpi);
// Widths of the alternating dark and light runs along row `y` of a grey picture, from its first
// dark pixel at or after `from` to its last dark pixel.
QList<int> darkRuns(const QImage& picture, int y, int from = 0);
// Decodes one row of Code 128 bars given as `darkRuns`; nothing when the row is no valid symbol.
std::optional<QString> decodeCode128(const QList<int>& runs);
// What a scanner reads off a printed item label: the Code 128 symbol between the patient line and
// the item's name. Empty when there is none.
QString scanLabel(const QString& pdf);

// Keeps a copy of a printed PDF as <name>.pdf in lookingFolder(subfolder), to look at it.
void keepForLooking(const QString& pdf, const QString& name, const QString& subfolder = {});

// --- a PDF printer of the test's own ------------------------------------------------------------

// A PDF printer named in the settings and made the program's current printer while it lives;
// afterwards the settings entry and the current printer are what they were before. It reads back
// what it printed: every file in printing order, the text and the words of the last print and of
// all of them.
class PdfPrinter {
public:
    explicit PdfPrinter(const QString& folder, const QString& name = QStringLiteral("Slips"));
    ~PdfPrinter();
    PdfPrinter(const PdfPrinter&) = delete;
    PdfPrinter& operator=(const PdfPrinter&) = delete;

    const platform::printing::Printer& printer() const { return printer_; }
    // Prints on it again (after the program chose another printer).
    void makeCurrent() const;

    // Every PDF it wrote, in printing order; or those of one report ("ChargeSlip", "ItemLabel").
    QStringList prints(const QString& report = {}) const;
    // The PDFs written since the last call of either (or since it was set up).
    QStringList newPrints();
    // The text of the one PDF written since then; a note saying how many when not exactly one.
    QString newPrintText();
    // The last PDF written; empty (and a test failure) when nothing was printed.
    QString last() const;
    QString lastText() const;
    QList<PrintedWord> lastWords() const;
    // The text of every print, in printing order.
    QStringList texts() const;

private:
    platform::printing::Printer printer_;
    platform::printing::Printer previousCurrent_;
    bool previousWasDefault_ = false;
    QString settingsFile_;
    std::optional<QString> previousEntry_;
    QSet<QString> seen_;
};

} // namespace support
