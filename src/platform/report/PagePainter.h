#pragma once

#include "platform/report/PageModel.h"
#include "platform/report/TextMeasure.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <functional>

class QPainter;
class QPagedPaintDevice;
class QRawFont;

namespace platform::report {

// A paint engine that places a run's glyphs as the layout measured them (the program's PDF
// writer): the page painter hands it those instead of drawing the text, which would shape it
// again.
class GlyphPlacer {
public:
    virtual ~GlyphPlacer() = default;
    // The glyphs of `shaped` (of `raw`, at any size) at `size` points, the first on the baseline
    // at `origin`, each advanced as measured, under the painter's `transform`; `text` is what they
    // read, one character a glyph. False when it cannot place them (the painter draws the text).
    virtual bool placeGlyphs(const QTransform& transform, const QRawFont& raw, double size,
                             const QPointF& origin, const ShapedText& shaped,
                             const QString& text) = 0;
};

// The paint pass: draws laid-out pages with a painter whose device origin is the paper's
// top-left corner. Where the device prints dots (printers, pictures) the bars of barcodes snap
// to whole dots so that every bar keeps its width; on a PDF they are drawn exactly.
class PagePainter {
public:
    PagePainter(QPainter& painter, bool snapBarcodes);
    ~PagePainter();
    PagePainter(const PagePainter&) = delete;
    PagePainter& operator=(const PagePainter&) = delete;

    void paint(const Page& page);

private:
    void paintText(const PageItem& item);
    void paintBarcode(const PageItem& item);

    QPainter& painter_;
    double dpiY_ = 72;
    bool snap_ = false;
    GlyphPlacer* placer_ = nullptr;
    TextMeasure measure_;
    QHash<ReportFont, QFont> fonts_;
    const ReportFont* currentFont_ = nullptr;
};

// The paper of a model as a device's page layout, without margins (positions are absolute).
QPageLayout pageLayout(const PageModel& model);

// Paints pages `from` to `to` (0-based, inclusive) `copies` times onto a paged device already
// given the model's page layout. Raises AppError when the device cannot be painted on.
void paintDocument(QPagedPaintDevice& device, PageSource& pages, int from, int to, int copies,
                   bool snapBarcodes);
// The same on any device, `newPage` starting each page after the first.
void paintDocument(QPaintDevice& device, const std::function<void()>& newPage, PageSource& pages,
                   int from, int to, int copies, bool snapBarcodes);
void paintDocument(QPagedPaintDevice& device, const PageModel& model, int from, int to, int copies,
                   bool snapBarcodes);

// One page as a picture at `dpi` dots per inch (the preview).
QImage renderPage(PageSource& pages, int page, double dpi);
QImage renderPage(const PageModel& model, int page, double dpi);

// Every page as a PDF file. Raises AppError when the file cannot be written.
void writePdf(PageSource& pages, const QString& path);
void writePdf(const PageModel& model, const QString& path);

} // namespace platform::report
