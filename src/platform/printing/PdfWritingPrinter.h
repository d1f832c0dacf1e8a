#pragma once

#include <QPrinter>
#include <memory>

namespace platform::printing {

class PdfEngine;

// A printer whose PDF output is written by the program itself: pages of lines, rectangles,
// filled paths, pictures and text, each font embedded as a subset of the glyphs the document
// draws, kept for the next document that draws the same glyphs (so a reprint does not make and
// compress its fonts afresh). On a system printer, or when told to, it is the ordinary printer.
// Text in a font that cannot be embedded that way (not TrueType) or with a character no font has
// makes the document unsupported: it is then printed again with the ordinary printer.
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
