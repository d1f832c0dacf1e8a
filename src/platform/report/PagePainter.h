#pragma once

#include "platform/report/PageModel.h"

#include <QFont>
#include <QHash>
#include <QImage>

class QPainter;
class QPagedPaintDevice;

namespace platform::report {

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
    QHash<ReportFont, QFont> fonts_;
    const ReportFont* currentFont_ = nullptr;
};

// The paper of a model as a device's page layout, without margins (positions are absolute).
QPageLayout pageLayout(const PageModel& model);

// Paints pages `from` to `to` (0-based, inclusive) `copies` times onto a paged device already
// given the model's page layout. Raises AppError when the device cannot be painted on.
void paintDocument(QPagedPaintDevice& device, PageSource& pages, int from, int to, int copies,
                   bool snapBarcodes);
void paintDocument(QPagedPaintDevice& device, const PageModel& model, int from, int to, int copies,
                   bool snapBarcodes);

// One page as a picture at `dpi` dots per inch (the preview).
QImage renderPage(PageSource& pages, int page, double dpi);
QImage renderPage(const PageModel& model, int page, double dpi);

// Every page as a PDF file. Raises AppError when the file cannot be written.
void writePdf(PageSource& pages, const QString& path);
void writePdf(const PageModel& model, const QString& path);

} // namespace platform::report
