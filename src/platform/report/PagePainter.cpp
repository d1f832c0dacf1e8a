/*
 * Draws laid-out pages onto a QPainter, and uses that to print to a paged device, render one page
 * as a picture or write a PDF. PagePainter scales the painter so that one unit is one point (1/72
 * inch) and draws each item by its kind. It keeps one device font per report font and, when the
 * paint engine is a GlyphPlacer, hands it the measured glyphs instead of drawing the text.
 * paintDocument opens the painter, keeps one PagePainter for the whole run and calls newPage
 * between pages; renderPage snaps barcode bars to whole dots, writePdf does not.
 */
#include "platform/report/PagePainter.h"

#include "platform/report/ReportError.h"
#include "platform/report/TextMeasure.h"

#include <QDir>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <cmath>

namespace platform::report {

PagePainter::PagePainter(QPainter& painter, bool snapBarcodes)
    : painter_(painter), snap_(snapBarcodes) {
    // Saved so that the destructor's restore() undoes the scale and render hints for whoever
    // painted before.
    painter_.save();
    const QPaintDevice* device = painter_.device();
    const double dpiX = device ? device->logicalDpiX() : 72;
    // Without a device both resolutions are 72, so the scale is 1; dpiY_ is kept for deviceFont.
    dpiY_ = device ? device->logicalDpiY() : 72;
    // Example: at 300 dpi the scale is 300/72 ≈ 4.17, so a 72-point item spans 300 dots.
    painter_.scale(dpiX / 72.0, dpiY_ / 72.0);
    // Null for any engine that is not a GlyphPlacer; paintText then always draws with drawText.
    placer_ = dynamic_cast<GlyphPlacer*>(painter_.paintEngine());
    painter_.setRenderHint(QPainter::Antialiasing);
    painter_.setRenderHint(QPainter::TextAntialiasing);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform);
}

PagePainter::~PagePainter() {
    painter_.restore();
}

void PagePainter::paint(const Page& page) {
    // Each page starts with no font assumed, so its first text item sets the font and pen again.
    currentFont_ = nullptr;
    for (const PageItem& item : page.items) {
        switch (item.kind) {
        case ItemKind::Text:
            paintText(item);
            break;
        case ItemKind::Line:
            // A pen of zero or less draws nothing; the line runs corner to corner of the rect, so
            // a horizontal rule has zero height.
            if (item.pen > 0) {
                painter_.setPen(QPen(Qt::black, item.pen, Qt::SolidLine, Qt::FlatCap));
                painter_.drawLine(item.rect.topLeft(), item.rect.bottomRight());
            }
            break;
        case ItemKind::Box:
            if (item.pen > 0) {
                painter_.setPen(
                    QPen(Qt::black, item.pen, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
                painter_.setBrush(Qt::NoBrush);
                painter_.drawRect(item.rect);
            }
            break;
        case ItemKind::Image:
            if (!item.picture.isNull()) {
                // Example: a 200×100 picture in a 50×50 rect becomes 50×25, centred, 12.5 points
                // below the rect's top.
                QSizeF size =
                    QSizeF(item.picture.size()).scaled(item.rect.size(), Qt::KeepAspectRatio);
                QRectF target(QPointF(), size);
                target.moveCenter(item.rect.center());
                painter_.drawImage(target, item.picture);
            }
            break;
        case ItemKind::Barcode:
            paintBarcode(item);
            break;
        }
    }
}

void PagePainter::paintText(const PageItem& item) {
    if (item.runs.isEmpty())
        return;
    // The font changes only when this item's report font differs from the last one set; fonts_
    // makes each device font once per painter.
    if (!currentFont_ || !(*currentFont_ == item.font)) {
        auto it = fonts_.find(item.font);
        if (it == fonts_.end())
            it = fonts_.insert(item.font, deviceFont(item.font, dpiY_));
        painter_.setFont(*it);
        painter_.setPen(Qt::black);
        currentFont_ = &item.font;
    }
    for (const TextRun& run : item.runs) {
        // Runs are positioned by their top, and text is drawn from the baseline, one ascent lower.
        const QPointF origin(run.rect.left(), run.rect.top() + item.ascent);
        // Falls back to drawText when there is no placer, no shaped glyphs, or placeGlyphs returns
        // false.
        if (placer_ && run.shaped && !run.shaped->glyphs.isEmpty() &&
            placer_->placeGlyphs(painter_.combinedTransform(), measure_.rawFont(item.font),
                                 item.font.size, origin, *run.shaped, run.text))
            continue;
        painter_.drawText(origin, run.text);
    }
}

void PagePainter::paintBarcode(const PageItem& item) {
    const QImage& modules = item.picture;
    if (modules.isNull())
        return;
    // A picture with more than one row is a square symbol; a single row is a linear barcode whose
    // bars fill the item's height.
    const bool square = modules.height() > 1;
    QRectF target = item.rect;
    if (square) {
        const double side = qMin(target.width(), target.height());
        target = QRectF(0, 0, side, side);
        target.moveCenter(item.rect.center());
    }
    painter_.save();
    // Example: 95 modules across 300 device dots give floor(3.16) = 3 dots a module, 285 dots
    // wide, with the left edge rounded so the symbol stays centred.
    if (snap_) {
        // Whole device dots per module, centred in the item.
        const QRectF device = painter_.transform().mapRect(target);
        const double across = square ? std::min(device.width(), device.height()) : device.width();
        const double module = std::max(1.0, std::floor(across / modules.width()));
        const QSizeF size(module * modules.width(),
                          square ? module * modules.height() : device.height());
        target = QRectF(QPointF(std::round(device.center().x() - size.width() / 2),
                                std::round(device.center().y() - size.height() / 2)),
                        size);
        // From here target is in device dots, so the scale is dropped; antialiasing is off so that
        // bar edges do not blur.
        painter_.resetTransform();
        painter_.setRenderHint(QPainter::Antialiasing, false);
    }
    const double mw = target.width() / modules.width();
    const double mh = target.height() / modules.height();
    QPainterPath bars;
    // Winding fill keeps touching or overlapping rectangles filled instead of cancelling where
    // they overlap.
    bars.setFillRule(Qt::WindingFill);
    for (int y = 0; y < modules.height(); ++y) {
        const uchar* line = modules.constScanLine(y);
        for (int x = 0; x < modules.width();) {
            // A module byte below 128 is a bar; each run of adjacent bars on a row becomes one
            // rectangle.
            if (line[x] >= 128) {
                ++x;
                continue;
            }
            int end = x;
            while (end < modules.width() && line[end] < 128)
                ++end;
            bars.addRect(QRectF(target.left() + x * mw, target.top() + y * mh, (end - x) * mw, mh));
            x = end;
        }
    }
    painter_.fillPath(bars, Qt::black);
    painter_.restore();
}

QPageLayout pageLayout(const PageModel& model) {
    QSizeF paper = model.pageSize;
    if (model.orientation == QPageLayout::Landscape)
        paper.transpose();
    // The size is transposed for landscape, so an 842×595 landscape paper becomes a 595×842 page
    // size in landscape orientation; no margins, as item positions are absolute.
    return QPageLayout(QPageSize(paper, QPageSize::Point), model.orientation, QMarginsF());
}

void paintDocument(QPagedPaintDevice& device, PageSource& pages, int from, int to, int copies,
                   bool snapBarcodes) {
    paintDocument(
        device, [&device] { device.newPage(); }, pages, from, to, copies, snapBarcodes);
}

void paintDocument(QPaintDevice& device, const std::function<void()>& newPage, PageSource& pages,
                   int from, int to, int copies, bool snapBarcodes) {
    QPainter painter;
    if (!painter.begin(&device))
        raise(QStringLiteral("The report \"%1\" cannot be printed: the output did not open.")
                  .arg(pages.description().name),
              QStringLiteral("Report.Print"));
    // One PagePainter for the whole run, so fonts are made once for every page and copy.
    PagePainter painted(painter, snapBarcodes);
    bool first = true;
    for (int copy = 0; copy < copies; ++copy) {
        // Pages past the source's count are skipped. Example: from 0 to 2 with two copies of a
        // five-page report paints pages 1, 2, 3, 1, 2, 3 with five newPage calls.
        for (int i = from; i <= to && i < pages.pageCount(); ++i) {
            if (!first)
                newPage();
            first = false;
            painted.paint(pages.page(i));
        }
    }
}

void paintDocument(QPagedPaintDevice& device, const PageModel& model, int from, int to, int copies,
                   bool snapBarcodes) {
    ModelPages pages(model);
    paintDocument(device, pages, from, to, copies, snapBarcodes);
}

QImage renderPage(PageSource& pages, int page, double dpi) {
    const QSizeF paper = pages.description().pageSize;
    // Rounded up. Example: 595×842 points at 96 dpi gives 794×1123 pixels.
    const QSize size(qCeil(paper.width() * dpi / 72), qCeil(paper.height() * dpi / 72));
    QImage image(size, QImage::Format_RGB32);
    // Sets the image's logical resolution from the same dpi, so PagePainter's scale maps points
    // onto these pixels.
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    // A page the source does not have leaves the picture blank white.
    if (pages.hasPage(page)) {
        QPainter painter(&image);
        PagePainter(painter, true).paint(pages.page(page));
    }
    return image;
}

QImage renderPage(const PageModel& model, int page, double dpi) {
    ModelPages pages(model);
    return renderPage(pages, page, dpi);
}

void writePdf(PageSource& pages, const QString& path) {
    const PageModel& model = pages.description();
    QPdfWriter writer(path);
    // At 72 dots per inch one device unit is one point, so PagePainter's scale is 1.
    writer.setResolution(72);
    writer.setTitle(model.title.isEmpty() ? model.name : model.title);
    writer.setCreator(QStringLiteral("Pharmacy Dispensing"));
    writer.setPageLayout(pageLayout(model));
    // With no pages nothing is painted.
    if (pages.pageCount() == 0)
        return;
    paintDocument(writer, pages, 0, pages.pageCount() - 1, 1, false);
}

void writePdf(const PageModel& model, const QString& path) {
    ModelPages pages(model);
    writePdf(pages, path);
}

} // namespace platform::report
