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
        // Laid out with the whole document (layOut): the line's room is known only then.
        PageItem item;
        item.kind = ItemKind::Text;
        item.font = font_;
        item.text = text;
        item.rect = QRectF(left, top, 0, advance / kTwipsPerPoint);
        flows_.append({page_.items.size(), paperWidth() - kPdfMargin - left});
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

double PrinterCanvas::paperHeight() const {
    return paper_.isEmpty() ? kPdfLabel.height() : paper_.height();
}

report::Page PrinterCanvas::page() const {
    return layOut();
}

// The text lines find their room together. Each is drawn in its own font, on as many lines as its
// width takes, and what stands below its top moves down by what it takes beyond its own line, as
// long as the whole stays on the paper (a PDF printer's label; never beyond what was drawn
// without that). Where it would not, the lines that wrap are made smaller a quarter point at a
// time, no smaller than kLeastShare of their size; at that size a line keeps to the lines the
// paper still holds.
report::Page PrinterCanvas::layOut() const {
    report::Page laidOut = page_;
    const qsizetype count = flows_.size();
    if (count == 0)
        return laidOut;
    QVector<ReportFont> fonts(count);
    QVector<QStringList> lines(count);
    QVector<int> most(count, 0); // the lines a line may take at the least size; 0: all
    for (qsizetype i = 0; i < count; ++i)
        fonts[i] = page_.items.at(flows_.at(i).item).font;

    const auto breakAll = [&] {
        for (qsizetype i = 0; i < count; ++i) {
            const Flow& flow = flows_.at(i);
            const QString& text = page_.items.at(flow.item).text;
            lines[i] = flow.width > 0 && measure().width(fonts.at(i), text) > flow.width + 0.01
                           ? measure().breakLines(fonts.at(i), text, flow.width, most.at(i))
                           : QStringList{text};
        }
    };
    // How far each item moves down, and where the lowest one ends.
    QVector<double> shifts(page_.items.size());
    const auto place = [&](bool wrapped) {
        shifts.fill(0);
        for (qsizetype i = 0; i < count; ++i) {
            const PageItem& line = page_.items.at(flows_.at(i).item);
            const double height =
                wrapped ? lines.at(i).size() * measure().metrics(fonts.at(i)).lineHeight : 0;
            const double beyond = height - line.rect.height();
            if (beyond <= 0)
                continue;
            for (qsizetype j = 0; j < page_.items.size(); ++j)
                if (page_.items.at(j).rect.top() > line.rect.top() + 0.001)
                    shifts[j] += beyond;
        }
        double bottom = 0;
        for (qsizetype j = 0; j < page_.items.size(); ++j)
            bottom = qMax(bottom, page_.items.at(j).rect.bottom() + shifts.at(j));
        for (qsizetype i = 0; i < count; ++i)
            if (wrapped)
                bottom = qMax(bottom,
                              page_.items.at(flows_.at(i).item).rect.top() +
                                  shifts.at(flows_.at(i).item) +
                                  lines.at(i).size() * measure().metrics(fonts.at(i)).lineHeight);
        return bottom;
    };
    const double limit = qMax(paperHeight(), place(false) + kPdfMargin);
    const auto fits = [&] { return place(true) + kPdfMargin <= limit + 0.001; };

    breakAll();
    while (!fits()) {
        bool smaller = false;
        for (qsizetype i = 0; i < count; ++i) {
            const double least = page_.items.at(flows_.at(i).item).font.size * kLeastShare;
            if (lines.at(i).size() > 1 && fonts.at(i).size - 0.25 >= least - 1e-9) {
                fonts[i].size -= 0.25;
                smaller = true;
            }
        }
        if (!smaller) {
            // At the least size: the last line that wraps gives up its last line, until the
            // paper holds them all.
            qsizetype longest = -1;
            for (qsizetype i = count - 1; i >= 0 && longest < 0; --i)
                if (lines.at(i).size() > 1)
                    longest = i;
            if (longest < 0)
                break;
            most[longest] = int(lines.at(longest).size()) - 1;
        }
        breakAll();
    }
    place(true);

    for (qsizetype j = 0; j < laidOut.items.size(); ++j)
        laidOut.items[j].rect.translate(0, shifts.at(j));
    for (qsizetype i = 0; i < count; ++i) {
        PageItem& item = laidOut.items[flows_.at(i).item];
        item.font = fonts.at(i);
        const auto metrics = measure().metrics(item.font);
        item.ascent = metrics.ascent;
        item.runs.clear();
        double widest = 0;
        const double left = item.rect.left();
        const double top = item.rect.top();
        for (qsizetype n = 0; n < lines.at(i).size(); ++n) {
            // Drawn from the glyphs it was measured by, as the report engine draws its texts.
            auto shaped = measure().shape(item.font, lines.at(i).at(n));
            const double width = shaped->width;
            widest = qMax(widest, width);
            item.runs.append({QRectF(left, top + n * metrics.lineHeight, width, metrics.lineHeight),
                              lines.at(i).at(n), std::move(shaped)});
        }
        item.rect = QRectF(left, top, widest, lines.at(i).size() * metrics.lineHeight);
    }
    return laidOut;
}

report::PageModel PrinterCanvas::model() const {
    report::PageModel m;
    m.name = documentName_;
    m.title = documentName_;
    const report::Page laidOut = layOut();
    QSizeF size = paper_;
    if (size.isEmpty()) {
        size = kPdfLabel;
        for (const PageItem& item : laidOut.items) {
            size.setWidth(qMax(size.width(), item.rect.right() + kPdfMargin));
            size.setHeight(qMax(size.height(), item.rect.bottom() + kPdfMargin));
        }
    }
    m.pageSize = size;
    if (size.width() > size.height())
        m.orientation = QPageLayout::Landscape;
    m.pages.append(laidOut);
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
    flows_.clear();
    x_ = 0;
    y_ = 0;
}

} // namespace platform::printing
