#pragma once

#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QRectF>
#include <QStringList>
#include <QVariant>

namespace platform::report {

// The bands a laid-out item came from; exports use them to tell detail rows from headings.
enum class SectionKind {
    ReportHeader,
    PageHeader,
    GroupHeader,
    Detail,
    GroupFooter,
    ReportFooter,
    PageFooter,
};

enum class ItemKind { Text, Line, Box, Image, Barcode };

struct ReportFont {
    QString family = QStringLiteral("Arial");
    double size = 10; // points
    bool bold = false;
    bool italic = false;

    friend bool operator==(const ReportFont&, const ReportFont&) = default;
};
size_t qHash(const ReportFont& font, size_t seed = 0);

// One line of text as laid out: the box of its glyphs (width as measured, height one line).
struct TextRun {
    QRectF rect;
    QString text;
};

// One positioned item of a page. Positions are points (1/72 inch) from the paper's top-left
// corner, so a page paints the same on a printer, a PDF or a preview picture.
struct PageItem {
    ItemKind kind = ItemKind::Text;
    QRectF rect;
    QString name; // the item's name in the definition (for exports: the column)

    // Where it came from: the band, the group level of a group band, the detail row (0-based
    // index into the detail query's rows; -1 outside detail bands).
    SectionKind section = SectionKind::Detail;
    int group = -1;
    int row = -1;

    // Text: the whole text and the runs it was laid out in, one a line, each placed where it
    // prints (aligned in the item; `ascent` down from a run's top is its baseline).
    QString text;
    QList<TextRun> runs;
    double ascent = 0;
    ReportFont font;
    Qt::Alignment alignment = Qt::AlignLeft;
    // The value behind a field or total before formatting (numbers stay numbers for exports).
    QVariant value;

    // Lines and boxes: pen width in points. For a line, rect runs from its start to its end.
    double pen = 0;

    // Images and barcodes: the picture. A barcode's picture holds one pixel per module
    // (one row for linear symbols); `text` holds the encoded data, `symbology` its kind.
    QImage picture;
    QString symbology;
};

struct Page {
    QList<PageItem> items;
};

struct PageModel {
    QString name;    // the definition's file name without its folder and suffix
    QString title;   // the report-level text
    QSizeF pageSize; // points, as the paper lies (landscape: wider than high)
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    int copies = 1;
    QList<Page> pages;

    int pageCount() const { return int(pages.size()); }
};

} // namespace platform::report
