#pragma once

#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QRectF>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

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

// A text as the layout measured it, in its font: plain Latin text as its glyphs and each glyph's
// advance (points), which the PDF writer places as they are, without shaping the text again; any
// other text has no glyphs here, only its width.
struct ShapedText {
    QList<quint32> glyphs;
    QList<double> advances;
    double width = 0;
};

// One line of text as laid out: the box of its glyphs (width as measured, height one line), and
// the glyphs measured (none for a run made without the layout).
struct TextRun {
    QRectF rect;
    QString text;
    std::shared_ptr<const ShapedText> shaped = {};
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

// A group heading as the group tree lists it: its text, its level (0 the outermost) and the
// page (0-based) it prints on.
struct GroupHeading {
    QString text;
    int level = 0;
    int page = 0;
};

// The group headings among laid-out items, in order: the heading items that follow each other
// at one level, side by side, are one heading.
void collectGroupHeadings(const QList<PageItem>& items, int page, QList<GroupHeading>& out);

// How a report laid out page by page finds where its pages start: a short report at once, a
// long one on a thread of its own while its first pages are shown; or on the thread whatever its
// length.
enum class Paging { ShortAtOnce, OnAThread };

// What a page prints for the page count while the count is still being found.
inline const QString kCountToFollow = QStringLiteral("...");

// The pages of a laid-out report, wherever they come from: a whole page model, or a report
// laid out page by page as the pages are asked for (see PagedReport). Printing, the preview
// and the exports read them one at a time.
//
// A source may find where its pages start while its first pages are already shown: then the page
// count and the group headings follow. pageCount() and groupHeadings() wait for them; the page
// count known so far, hasPage() and whenPaged() do not wait longer than needed.
class PageSource {
public:
    virtual ~PageSource() = default;
    // What the report is (name, title, paper, copies); its `pages` may be empty.
    virtual const PageModel& description() const = 0;
    // Waits until the count is known.
    virtual int pageCount() const = 0;
    // The page count, or -1 while it is still being found.
    virtual int knownPageCount() const { return pageCount(); }
    // Whether the report has page `index`: waits only until its pages are found that far.
    virtual bool hasPage(int index) const { return index >= 0 && index < pageCount(); }
    // Calls `done` once the page count and the group headings are known: at once when they
    // are, else on the thread that finds them.
    virtual void whenPaged(std::function<void()> done) { done(); }
    // The page (0 <= index, hasPage(index)); the reference holds until the next call. Texts
    // that print the page count show kCountToFollow in its place while it is not known.
    virtual const Page& page(int index) = 0;
    // Every group heading of the report, in printing order (waits until they are known).
    virtual QList<GroupHeading> groupHeadings();
    // Every page at once.
    PageModel whole();
};

// The pages of a page model laid out whole.
class ModelPages final : public PageSource {
public:
    explicit ModelPages(PageModel model) : model_(std::move(model)) {}
    const PageModel& description() const override { return model_; }
    int pageCount() const override { return model_.pageCount(); }
    const Page& page(int index) override { return model_.pages.at(index); }

private:
    PageModel model_;
};

} // namespace platform::report
