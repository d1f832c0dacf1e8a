#pragma once

#include <QPageLayout>
#include <QPrinter>
#include <memory>

class QFile;

namespace platform::printing {

class PdfEngine;

// The program's own PDF output: pages of lines, rectangles, filled paths, pictures and text, each
// font embedded as a subset of the glyphs the document draws, kept for the next document that
// draws the same glyphs (so a reprint does not make and compress its fonts afresh). A report's
// text is placed glyph by glyph as its layout measured it (report::GlyphPlacer). Text in a font
// that cannot be embedded that way (not TrueType) or with a character no font has makes the
// document unsupported: it must then be printed again with Qt's own PDF output.

// A PDF document written into a file the caller opened: no printer is made or looked up for it.
class PdfDocument : public QPaintDevice {
public:
    PdfDocument(QFile& file, const QPageLayout& layout, const QString& title,
                const QString& creator);
    ~PdfDocument() override;

    // Starts the next page.
    void newPage();
    // After a document: whether it needed what the writer does not do, and why it failed.
    bool unsupported() const;
    QString error() const;

    QPaintEngine* paintEngine() const override;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QPageLayout layout_;
    std::unique_ptr<PdfEngine> engine_;
};

// A printer whose PDF output (a print to a file chosen in the print dialog) is the program's own;
// on a system printer, or when told to, it is the ordinary printer.
class PdfWritingPrinter : public QPrinter {
public:
    explicit PdfWritingPrinter(PrinterMode mode = ScreenResolution);
    PdfWritingPrinter(const QPrinterInfo& printer, PrinterMode mode);
    ~PdfWritingPrinter() override;

    // Whether PDF output goes through the program's writer (the default).
    void setOwnWriter(bool own) { own_ = own; }

    // After a document: whether it needed what the writer does not do, and why it failed.
    bool unsupported() const;
    QString error() const;

    bool newPage() override;
    QPaintEngine* paintEngine() const override;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    bool writesPdf() const { return own_ && outputFormat() == PdfFormat; }

    bool own_ = true;
    std::unique_ptr<PdfEngine> engine_;
};

} // namespace platform::printing
