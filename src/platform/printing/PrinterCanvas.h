#pragma once

#include "platform/printing/PrintJob.h"
#include "platform/printing/Printers.h"
#include "platform/report/Barcode.h"
#include "platform/report/PageModel.h"

#include <QImage>
#include <QString>
#include <optional>

namespace platform::printing {

// Twips per point: positions on a canvas are twips (1440 an inch), as the program measures them.
inline constexpr double kTwipsPerPoint = 20;
// The least share of its size a label line is made smaller to: below half its size a line is not
// read from a label printer's print.
inline constexpr double kLeastShare = 0.5;

// The symbology a barcode font draws ("Code 128", "FREE 3 OF 9", "IDAutomationHC39M", …);
// nothing for a text font. No barcode font is installed here, so text in one of these fonts is
// drawn as the symbol itself.
std::optional<report::Symbology> barcodeFontSymbology(const QString& fontName);

// A printer's drawing surface, as the program draws labels on it line by line: a current
// position in twips from the top-left corner of the paper, a current font, lines of text,
// pictures, and the end of the document, which sends everything drawn since the last end as one
// print job. Text fonts resolve like the report engine's ("Arial Narrow" prints in the
// metric-compatible Liberation Sans Narrow).
class PrinterCanvas {
public:
    // Draws for `printer`. A system printer lends its default paper; a PDF printer has none, so
    // its page is a label (3 × 1.5 inches) that grows to hold whatever was drawn beyond it.
    explicit PrinterCanvas(Printer printer = currentPrinter());

    const Printer& printer() const { return printer_; }
    const QString& deviceName() const { return printer_.deviceName; }

    // The name the print job (and a PDF printer's file) goes by.
    void setDocumentName(const QString& name) { documentName_ = name; }

    double currentX() const { return x_; }
    double currentY() const { return y_; }
    void setCurrentX(double twips) { x_ = twips; }
    void setCurrentY(double twips) { y_ = twips; }

    // The font as the printer reports it back.
    const QString& fontName() const { return font_.family; }
    void setFontName(const QString& name);
    double fontSize() const { return font_.size; }
    void setFontSize(double points);
    bool fontBold() const { return font_.bold; }
    void setFontBold(bool bold) { font_.bold = bold; }

    // Prints one line at the current position, then moves to the left edge one line of the
    // current font lower. A text line keeps to the paper (a label, for a PDF printer): one
    // wider than the room from its left to the paper's edge, less a margin, wraps at blanks onto
    // the lines below it, in its own font, and what was drawn below its top moves down by them,
    // as long as the paper holds it all; only where it would not are the lines that wrap made
    // smaller, down to kLeastShare of their size, and at that size a line that still does not fit
    // keeps to the lines the paper holds. In a barcode font the line is the symbol of the text,
    // its bars as high as the font's letters; the 3-of-9 fonts' "*" start and stop characters
    // are dropped from the data because the symbol carries its own. An empty text only moves
    // down. Raises AppError when the barcode cannot carry the text.
    void printLine(const QString& text = QString());

    // Draws a picture into the box (twips); the current position stays.
    void paintPicture(const QImage& picture, double x, double y, double width, double height);

    // The height of one line of the current font, in twips.
    double lineHeight() const;

    // Sends the document as one print job on the printer and starts a new one. With nothing
    // drawn nothing is sent (result not printed). Raises AppError when the printer fails.
    PrintResult endDoc();
    // Throws the document away unprinted.
    void killDoc();

    // What the document holds so far, laid out as endDoc would print it, positions in points.
    report::Page page() const;
    // The document as a page model, as endDoc prints it.
    report::PageModel model() const;

private:
    void reset();
    // The size of the paper in points: the printer's, else the label's.
    double paperWidth() const;
    double paperHeight() const;
    // The document with its text lines fitted to the paper (printLine).
    report::Page layOut() const;

    // A text line of page_: its item and the room to the paper's edge, in points.
    struct Flow {
        qsizetype item = 0;
        double width = 0;
    };

    Printer printer_;
    QString documentName_ = QStringLiteral("Document");
    QSizeF paper_; // points; empty for a PDF printer
    double x_ = 0;
    double y_ = 0;
    report::ReportFont font_;
    report::Page page_;
    QList<Flow> flows_;
};

} // namespace platform::printing
