#include "platform/printing/PrinterCanvas.h"

#include "platform/report/TextMeasure.h"

#include <QFont>
#include <QFontDatabase>
#include <QPageSize>
#include <QPrinterInfo>
#include <mutex>

namespace platform::printing {
namespace {

using report::ItemKind;
using report::PageItem;
using report::ReportFont;
using report::Symbology;

// A label roll's label, for printers without paper of their own.
constexpr QSizeF kPdfLabel(216, 108);
// Room left around what was drawn when a PDF page has to grow.
constexpr double kPdfMargin = 7.2;
// Barcode fonts print one module per this fraction of the font size.
constexpr double kModulesPerPoint = 24;

// The fonts the labels name, where the system lacks them, print in their metric-compatible twins.
void mapMissingFonts() {
    static std::once_flag once;
    std::call_once(once, [] {
        const struct {
            const char* name;
            const char* twin;
        } twins[] = {{"Arial Narrow", "Liberation Sans Narrow"}, {"Arial", "Liberation Sans"}};
        for (const auto& t : twins) {
            const QString name = QString::fromLatin1(t.name);
            const QString twin = QString::fromLatin1(t.twin);
            if (!QFontDatabase::hasFamily(name) && QFontDatabase::hasFamily(twin))
                QFont::insertSubstitution(name, twin);
        }
    });
}

report::TextMeasure& measure() {
    static report::TextMeasure m;
    return m;
}

QString squeezed(const QString& name) {
    QString out;
    for (QChar c : name)
        if (c.isLetterOrNumber())
            out += c.toUpper();
    return out;
}

} // namespace

std::optional<Symbology> barcodeFontSymbology(const QString& fontName) {
    const QString n = squeezed(fontName);
    if (n.isEmpty())
        return std::nullopt;
    if (n.startsWith(QLatin1String("CODE128")) || n.startsWith(QLatin1String("LIBREBARCODE128")) ||
        n.startsWith(QLatin1String("IDAUTOMATIONC128")))
        return Symbology::Code128;
    if (n.contains(QLatin1String("3OF9")) || n.startsWith(QLatin1String("CODE39")) ||
        n.startsWith(QLatin1String("IDAUTOMATIONHC39")) ||
        n.startsWith(QLatin1String("IDAUTOMATIONC39")) ||
        n.startsWith(QLatin1String("LIBREBARCODE39")))
        return Symbology::Code39;
    return std::nullopt;
}

PrinterCanvas::PrinterCanvas(Printer printer) : printer_(std::move(printer)) {
    mapMissingFonts();
    if (!printer_.isPdf() && !printer_.isNull()) {
        const QPageSize size = QPrinterInfo::printerInfo(printer_.deviceName).defaultPageSize();
        paper_ = size.isValid() ? size.size(QPageSize::Point)
                                : QPageSize(QPageSize::Letter).size(QPageSize::Point);
    }
}

void PrinterCanvas::setFontName(const QString& name) {
    font_.family = name;
}

void PrinterCanvas::setFontSize(double points) {
    font_.size = points;
}

double PrinterCanvas::lineHeight() const {
    // A barcode font's line is as high as a text font's of the same size.
    ReportFont f = font_;
    if (barcodeFontSymbology(f.family))
        f.family = QStringLiteral("Arial");
    return measure().metrics(f).lineHeight * kTwipsPerPoint;
}

void PrinterCanvas::printLine(const QString& text) {
    const double left = x_ / kTwipsPerPoint;
    const double top = y_ / kTwipsPerPoint;
    const double advance = lineHeight();
    if (const auto symbology = barcodeFontSymbology(font_.family); symbology && !text.isEmpty()) {
        QString data = text;
        if (*symbology == Symbology::Code39) {
            if (data.startsWith(QLatin1Char('*')))
                data.remove(0, 1);
            if (data.endsWith(QLatin1Char('*')))
                data.chop(1);
        }
        if (!data.isEmpty()) {
            PageItem item;
            item.kind = ItemKind::Barcode;
            item.picture = report::encodeBarcode(*symbology, data);
            item.text = data;
            item.symbology = report::symbologyName(*symbology);
            ReportFont letters = font_;
            letters.family = QStringLiteral("Arial");
            const double module = font_.size / kModulesPerPoint;
            item.rect =
                QRectF(left, top, module * item.picture.width(), measure().metrics(letters).ascent);
            page_.items.append(item);
        }
    } else if (!text.isEmpty()) {
        // The line keeps to the label, as a report item that does not grow keeps to its box: a
        // text wider than the room to the label's edge prints whole in a smaller font, on the
        // lines the line's own height then holds.
        const QSizeF room(paperWidth() - kPdfMargin - left, advance / kTwipsPerPoint);
        const ReportFont font = room.width() > 0 ? measure().fitted(font_, text, room) : font_;
        const auto metrics = measure().metrics(font);
        QStringList lines{text};
        if (room.width() > 0 && measure().width(font, text) > room.width() + 0.01)
            lines = measure().breakLines(font, text, room.width(),
                                         qMax(1, int(room.height() / metrics.lineHeight + 0.001)));
        PageItem item;
        item.kind = ItemKind::Text;
        item.font = font;
        item.text = text;
        item.ascent = metrics.ascent;
        double widest = 0;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // Drawn from the glyphs it was measured by, as the report engine draws its texts.
            auto shaped = measure().shape(font, lines.at(i));
            const double width = shaped->width;
            widest = qMax(widest, width);
            item.runs.append({QRectF(left, top + i * metrics.lineHeight, width, metrics.lineHeight),
                              lines.at(i), std::move(shaped)});
        }
        item.rect = QRectF(left, top, widest, lines.size() * metrics.lineHeight);
        page_.items.append(item);
    }
    x_ = 0;
    y_ += advance;
}

void PrinterCanvas::paintPicture(const QImage& picture, double x, double y, double width,
                                 double height) {
    if (picture.isNull())
        return;
    PageItem item;
    item.kind = ItemKind::Image;
    item.picture = picture;
    item.rect = QRectF(x / kTwipsPerPoint, y / kTwipsPerPoint, width / kTwipsPerPoint,
                       height / kTwipsPerPoint);
    page_.items.append(item);
}

double PrinterCanvas::paperWidth() const {
    return paper_.isEmpty() ? kPdfLabel.width() : paper_.width();
}

report::PageModel PrinterCanvas::model() const {
    report::PageModel m;
    m.name = documentName_;
    m.title = documentName_;
    QSizeF size = paper_;
    if (size.isEmpty()) {
        size = kPdfLabel;
        for (const PageItem& item : page_.items) {
            size.setWidth(qMax(size.width(), item.rect.right() + kPdfMargin));
            size.setHeight(qMax(size.height(), item.rect.bottom() + kPdfMargin));
        }
    }
    m.pageSize = size;
    if (size.width() > size.height())
        m.orientation = QPageLayout::Landscape;
    m.pages.append(page_);
    return m;
}

PrintResult PrinterCanvas::endDoc() {
    if (page_.items.isEmpty()) {
        reset();
        return {};
    }
    const report::PageModel document = model();
    reset(); // a failed job is not printed again with the next document
    return print(document, printer_, false);
}

void PrinterCanvas::killDoc() {
    reset();
}

void PrinterCanvas::reset() {
    page_ = {};
    x_ = 0;
    y_ = 0;
}

} // namespace platform::printing
