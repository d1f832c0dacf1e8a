#include "platform/report/ReportLayout.h"

#include "platform/Money.h"

#include "platform/report/ReportError.h"
#include "platform/report/TextMeasure.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

namespace platform::report {
namespace {
// Stands for the page count until the last page is known.
const QString kPagesMark = QStringLiteral("\uE000");

// The rows a band reads: fields come from `row`, totals add up rows [from, to).
struct Scope {
    int row = -1;
    int from = 0;
    int to = 0;
};

struct Band {
    QList<PageItem> items;
    QVector<const ItemDef*> defs;
    double height = 0;
};

// Where the bands stand in their order: the group headers that start at a detail row (outer
// first), its detail band, the group footers that end there (inner first), then the report
// footer.
enum class Phase { Headers, Detail, Footers, ReportFooter, Done };
struct Cursor {
    int row = 0;
    Phase phase = Phase::Headers;
    int group = 0;
};

// Where a page starts: the band that opens it and the rows laid out before it.
struct PageStart {
    Cursor at;
    int nextRow = 0;
    int lastPlacedRow = -1;
};

// Per group level and detail row: where the row's group starts and ends (one past its last
// row). Found once per report; the layouts of a report share them.
struct GroupBounds {
    QVector<QVector<int>> start;
    QVector<QVector<int>> end;
};

// Thrown through a paging pass that is no longer wanted.
struct PagingStopped {};

// A total's share of one value, in millionths: amounts and quantities have fewer decimals, so
// a column adds up exactly (no sum of binary fractions). Text that is no number adds nothing.
__int128 millionthsOf(const QVariant& v) {
    std::optional<Decimal> d;
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        d = Decimal::of(v.toDouble());
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        d = Decimal{v.toLongLong(), 0};
        break;
    default:
        if (v.typeId() == qMetaTypeId<Money>())
            d = Decimal{v.value<Money>().centavos(), 2};
        else
            d = Decimal::parse(v.toString(), true);
    }
    return d ? d->rounded(6) : 0;
}

// Where the items of a band go once its growing items grew, as a growing item pushes down what
// stands below it: an item whose top is at or below a grown item's bottom moves down by what grew
// above it, the most any column of items above it grew, so that two items growing side by side
// push what is under them down once. Growths are added in the order of their items' bottoms.
class Shifts {
public:
    // A growing item from `top` to `bottom` (as defined) that grew by `grown`.
    void add(double top, double bottom, double grown) {
        const double shift = at(top) + grown;
        steps_.push_back({bottom, shift});
    }
    // How far what stands at `y` (as defined) moves down.
    double at(double y) const {
        double shift = 0;
        for (const Step& s : steps_)
            if (s.bottom <= y + 0.01)
                shift = std::max(shift, s.shift);
        return shift;
    }
    bool empty() const { return steps_.empty(); }

private:
    struct Step {
        double bottom;
        double shift;
    };
    std::vector<Step> steps_;
};

// The growths of a band's growing items, `grown[i]` for `defs[i]`, in the order Shifts takes them.
Shifts shiftsOf(const std::vector<std::pair<const ItemDef*, double>>& grown) {
    std::vector<std::pair<const ItemDef*, double>> byBottom;
    for (const auto& g : grown)
        if (g.second > 0.001)
            byBottom.push_back(g);
    std::stable_sort(byBottom.begin(), byBottom.end(), [](const auto& a, const auto& b) {
        return a.first->rect.bottom() < b.first->rect.bottom();
    });
    Shifts shifts;
    for (const auto& [def, by] : byBottom)
        shifts.add(def->rect.top(), def->rect.bottom(), by);
    return shifts;
}

// The layout of a filled report. One pass over every band finds where the pages start
// (measuring only the bands that can grow); a page is then laid out from its start to its end.
// Laying out every page in one go (`layoutAll`) gives the same pages.
class Layouter {
public:
    explicit Layouter(const LayoutInput& in, std::shared_ptr<const GroupBounds> groups = {})
        : in_(in), def_(*in.definition), groups_(std::move(groups)) {
        if (def_.detailQuery >= 0)
            rows_ = &in.data.at(def_.detailQuery).rows();
        n_ = rows_ ? int(rows_->size()) : 0;
        bodyBottom_ = def_.pageSize.height() - def_.margins.bottom() -
                      (def_.pageFooter.present ? def_.pageFooter.height : 0);
        description_.name = def_.name;
        description_.title = in_.title;
        description_.pageSize = def_.pageSize;
        description_.orientation = def_.orientation;
        description_.copies = def_.copies;
        if (!groups_)
            groups_ = computeGroups();
        const auto note = [&](const SectionDef& s) {
            std::vector<Growing>& items = growing_[&s];
            for (const ItemDef& def : s.items)
                if (def.canGrow)
                    items.push_back({&def, measure_.metrics(def.font).lineHeight});
        };
        for (const SectionDef* s : {&def_.reportHeader, &def_.pageHeader, &def_.detail,
                                    &def_.reportFooter, &def_.pageFooter})
            note(*s);
        for (const GroupDef& g : def_.groups) {
            note(g.header);
            note(g.footer);
        }
    }

    const PageModel& description() const { return description_; }
    const std::shared_ptr<const GroupBounds>& groups() const { return groups_; }
    int pageCount() const { return int(starts_.size()); }
    const QVector<PageStart>& starts() const { return starts_; }
    const QList<GroupHeading>& headings() const { return headings_; }

    // The paging pass: where each page starts and the group headings. `found` hears of the
    // start of each page after the first as the pass finds it; it may stop the pass by throwing
    // PagingStopped.
    void paginate(const std::function<void(const PageStart&)>& found = {});
    // Page `index` (0-based), which starts at `start`, of a report of `pageCount` pages (-1:
    // not known yet; kCountToFollow prints in its place).
    Page layoutPage(int index, const PageStart& start, int pageCount);
    // Every page in one pass.
    PageModel layoutAll();

private:
    QVariant value(const Reference& r, int row) const;
    QString evaluate(const TextTemplate& t, int row) const;
    double sum(const Reference& r, int from, int to) const;
    QString itemText(const ItemDef& def, const Scope& scope, QVariant& value) const;
    void setText(PageItem& p, const QString& text, const ItemDef& def);
    int lineCount(const ItemDef& def, const QString& text);
    // The font an item that does not grow shows its whole text in: its own, or one made smaller
    // until the text fits the lines its height holds, no word broken.
    ReportFont fitted(const ItemDef& def, const QString& text);
    // How far the items of a band move down once its growing items grew (see Shifts).
    void pushDown(Band& band) const;
    bool grows(const SectionDef& s) const { return !growing_.at(&s).empty(); }
    Band build(const SectionDef& s, SectionKind kind, int group, const Scope& scope);
    double measure(const SectionDef& s, const Scope& scope);
    void append(Band& band, double top);
    bool place(const SectionDef& s, SectionKind kind, int group, const Scope& scope,
               const Cursor& at, double keepWithNext = 0);
    void flow(Cursor at);
    // A pass from `start`, the start of page `index` + 1: laying out items (`layItems`) or only
    // measuring, on past the ends of pages (`paging`) or stopping at the first.
    void run(bool layItems, bool paging, int index, PageStart start);
    void startPage();
    void finishPage();
    void fixPageCounts(int count);
    std::shared_ptr<const GroupBounds> computeGroups() const;

    const LayoutInput& in_;
    const ReportDefinition& def_;
    const QVector<QVector<QVariant>>* rows_ = nullptr;
    int n_ = 0;
    // It keeps the texts it measured whole, with their glyphs: a long report prints the same
    // names and items on many lines.
    TextMeasure measure_;
    // The items of each band that can grow, with their line height.
    struct Growing {
        const ItemDef* def;
        double lineHeight;
    };
    std::unordered_map<const SectionDef*, std::vector<Growing>> growing_;
    PageModel description_;
    double bodyBottom_ = 0;
    std::shared_ptr<const GroupBounds> groups_;

    // What a pass makes: `emit_` lays out items onto pages_; `paging_` goes on past the end of
    // a page (noting where each starts) instead of stopping there.
    bool emit_ = false;
    bool paging_ = false;
    QList<Page> pages_;
    QVector<PageStart> starts_;
    std::function<void(const PageStart&)> found_;
    QList<GroupHeading> headings_;
    qsizetype itemsPerPage_ = 0;

    // The state of the pass.
    int pageNumber_ = 0; // 1-based, of the page being laid out
    double y_ = 0;
    bool bodyUsed_ = false;
    int nextRow_ = 0;
    int lastPlacedRow_ = -1;
    int pageFirstRow_ = 0;
    struct Fixup {
        int page;
        qsizetype item;
        const ItemDef* def;
    };
    QVector<Fixup> pageCountFixups_;
};

QVariant Layouter::value(const Reference& r, int row) const {
    switch (r.kind) {
    case Reference::Kind::Parameter:
        return in_.parameters.at(r.index);
    case Reference::Kind::Page:
        return pageNumber_;
    case Reference::Kind::Pages:
        return kPagesMark;
    case Reference::Kind::Title:
        return in_.title;
    case Reference::Kind::Field:
        break;
    }
    const FieldSlot& slot = def_.fields.at(r.index);
    const int column = in_.columns.at(r.index);
    if (slot.query == def_.detailQuery)
        return row >= 0 && row < n_ ? rows_->at(row).at(column) : QVariant();
    const db::Recordset& rs = in_.data.at(slot.query);
    return rs.recordCount() > 0 ? rs.value(0, column) : QVariant();
}

QString Layouter::evaluate(const TextTemplate& t, int row) const {
    static const FieldFormat plain;
    QString out;
    for (const TextTemplate::Segment& s : t.segments)
        out += s.reference < 0 ? s.literal : plain.apply(value(t.references.at(s.reference), row));
    return out;
}

double Layouter::sum(const Reference& r, int from, int to) const {
    const int column = in_.columns.at(r.index);
    __int128 total = 0;
    for (int i = from; i < to; ++i)
        total += millionthsOf(rows_->at(i).at(column));
    // The nearest double to the exact total, which every format shows as it is.
    return double(total) / 1e6;
}

// The text a text, field, sum or count item prints; `value` gets a field's or total's value.
QString Layouter::itemText(const ItemDef& def, const Scope& scope, QVariant& value) const {
    using Type = ItemDef::Type;
    switch (def.type) {
    case Type::Text:
        return evaluate(def.text, scope.row);
    case Type::Field:
        value = this->value(def.field, scope.row);
        return def.format.apply(value);
    case Type::Sum:
    case Type::Count:
        value = def.type == Type::Sum ? QVariant(sum(def.field, scope.from, scope.to))
                                      : QVariant(scope.to - scope.from);
        return def.format.apply(value);
    default:
        return {};
    }
}

// How many lines a growing item shows its text in (the text is not empty), as setText breaks it.
int Layouter::lineCount(const ItemDef& def, const QString& text) {
    if (!text.contains(QLatin1Char('\n')) &&
        measure_.width(def.font, text) <= def.rect.width() + 0.01)
        return 1;
    return int(measure_.breakLines(def.font, text, def.rect.width(), 0).size());
}

ReportFont Layouter::fitted(const ItemDef& def, const QString& text) {
    return measure_.fitted(def.font, text, def.rect.size());
}

void Layouter::setText(PageItem& p, const QString& text, const ItemDef& def) {
    p.text = text;
    p.runs.clear();
    const ReportFont font = def.canGrow || text.isEmpty() ? def.font : fitted(def, text);
    p.font = font;
    const TextMeasure::Metrics m = measure_.metrics(font);
    p.ascent = m.ascent;
    if (text.isEmpty())
        return;
    const double lineHeight = m.lineHeight;
    QStringList lines;
    QList<std::shared_ptr<const ShapedText>> shaped;
    auto whole = text.contains(QLatin1Char('\n')) ? nullptr : measure_.shape(font, text);
    if (whole && whole->width <= p.rect.width() + 0.01) {
        lines.append(text);
        shaped.append(std::move(whole));
    } else {
        // A text that does not even fit at the smallest size keeps to the lines its height holds.
        const int maxLines = def.canGrow ? 0 : qMax(1, int(def.rect.height() / lineHeight + 0.001));
        lines = measure_.breakLines(font, text, p.rect.width(), maxLines);
        for (const QString& line : std::as_const(lines))
            shaped.append(measure_.shape(font, line));
    }
    if (def.canGrow)
        p.rect.setHeight(qMax(def.rect.height(), lines.size() * lineHeight));
    p.runs.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const double w = shaped.at(i)->width;
        double x = p.rect.left();
        if (def.alignment & Qt::AlignRight)
            x = p.rect.right() - w;
        else if (def.alignment & Qt::AlignHCenter)
            x = p.rect.left() + (p.rect.width() - w) / 2;
        p.runs.append(
            {QRectF(x, p.rect.top() + i * lineHeight, w, lineHeight), lines.at(i), shaped.at(i)});
    }
}

Band Layouter::build(const SectionDef& s, SectionKind kind, int group, const Scope& scope) {
    using Type = ItemDef::Type;
    Band band;
    band.height = s.height;
    band.items.reserve(s.items.size());
    band.defs.reserve(s.items.size());
    for (const ItemDef& def : s.items) {
        PageItem p;
        p.rect = def.rect;
        p.name = def.name;
        p.section = kind;
        p.group = group;
        p.row = kind == SectionKind::Detail ? scope.row : -1;
        p.font = def.font;
        p.alignment = def.alignment;
        switch (def.type) {
        case Type::Text:
        case Type::Field:
        case Type::Sum:
        case Type::Count:
            setText(p, itemText(def, scope, p.value), def);
            break;
        case Type::Line:
        case Type::Box:
            p.kind = def.type == Type::Line ? ItemKind::Line : ItemKind::Box;
            p.pen = def.pen;
            break;
        case Type::Image:
            p.kind = ItemKind::Image;
            p.picture = def.image;
            break;
        case Type::Barcode:
            p.kind = ItemKind::Barcode;
            p.symbology = symbologyName(def.symbology);
            p.text = evaluate(def.text, scope.row);
            if (!p.text.isEmpty()) {
                try {
                    p.picture = encodeBarcode(def.symbology, p.text);
                } catch (const AppError& e) {
                    raise(QStringLiteral("%1: %2: %3")
                              .arg(QFileInfo(def_.path).fileName(), def.where, e.description()),
                          QStringLiteral("Report.Layout"));
                }
            }
            break;
        }
        band.items.append(std::move(p));
        band.defs.append(&def);
    }
    if (grows(s))
        pushDown(band);
    return band;
}

void Layouter::pushDown(Band& band) const {
    using Type = ItemDef::Type;
    std::vector<std::pair<const ItemDef*, double>> grown;
    for (qsizetype i = 0; i < band.items.size(); ++i)
        if (band.defs.at(i)->canGrow)
            grown.push_back(
                {band.defs.at(i), band.items.at(i).rect.height() - band.defs.at(i)->rect.height()});
    const Shifts shifts = shiftsOf(grown);
    const double sectionBottom = band.height;
    for (qsizetype i = 0; i < band.items.size(); ++i) {
        PageItem& p = band.items[i];
        const ItemDef& def = *band.defs.at(i);
        const double down = shifts.empty() ? 0 : shifts.at(def.rect.top());
        p.rect.translate(0, down);
        for (TextRun& run : p.runs)
            run.rect.translate(0, down);
        // A box or a line that reaches below a grown item stretches with it.
        if ((def.type == Type::Box || def.type == Type::Line) && def.rect.height() > 0)
            p.rect.setBottom(def.rect.bottom() + shifts.at(def.rect.bottom()));
        if (def.canGrow)
            band.height = qMax(band.height, p.rect.bottom());
    }
    band.height = qMax(band.height, sectionBottom + shifts.at(sectionBottom));
}

// The height build() gives the band, without making its items: only the items that can grow
// are measured.
double Layouter::measure(const SectionDef& s, const Scope& scope) {
    using Type = ItemDef::Type;
    std::vector<std::pair<const ItemDef*, double>> grown;
    for (const Growing& g : growing_.at(&s)) {
        const ItemDef& def = *g.def;
        double height = def.rect.height();
        if (def.type == Type::Text || def.type == Type::Field || def.type == Type::Sum ||
            def.type == Type::Count) {
            QVariant value;
            const QString text = itemText(def, scope, value);
            if (!text.isEmpty())
                height = qMax(height, lineCount(def, text) * g.lineHeight);
        }
        grown.push_back({&def, height - def.rect.height()});
    }
    // As build() and pushDown() place them.
    const Shifts shifts = shiftsOf(grown);
    double height = s.height;
    for (const auto& [def, by] : grown)
        height = qMax(height, def->rect.bottom() + shifts.at(def->rect.top()) + qMax(by, 0.0));
    return qMax(height, s.height + shifts.at(s.height));
}

void Layouter::append(Band& band, double top) {
    const QPointF offset(def_.margins.left(), top);
    Page& page = pages_.last();
    for (qsizetype i = 0; i < band.items.size(); ++i) {
        PageItem& p = band.items[i];
        p.rect.translate(offset);
        for (TextRun& run : p.runs)
            run.rect.translate(offset);
        if (p.text.contains(kPagesMark))
            pageCountFixups_.append({int(pages_.size() - 1), page.items.size(), band.defs.at(i)});
        page.items.append(std::move(p));
    }
}

// Places a band where the page has got to, or on a new page when it does not fit. False when
// the page is full and the pass stops at its end.
bool Layouter::place(const SectionDef& s, SectionKind kind, int group, const Scope& scope,
                     const Cursor& at, double keepWithNext) {
    if (!s.present)
        return true;
    const bool built = emit_ || grows(s);
    Band band;
    double height = s.height;
    if (emit_)
        band = build(s, kind, group, scope);
    if (built)
        height = emit_ ? band.height : measure(s, scope);
    if (bodyUsed_ && y_ + height + keepWithNext > bodyBottom_ + 0.001) {
        finishPage();
        if (!paging_)
            return false;
        starts_.append({at, nextRow_, lastPlacedRow_});
        if (found_)
            found_(starts_.last());
        startPage();
        if (s.uses(Reference::Kind::Page)) {
            if (emit_)
                band = build(s, kind, group, scope);
            if (built)
                height = emit_ ? band.height : measure(s, scope);
        }
    }
    if (emit_) {
        append(band, y_);
    } else if (kind == SectionKind::GroupHeader) {
        // The group tree lists the headings with their pages.
        collectGroupHeadings(build(s, kind, group, scope).items, pageNumber_ - 1, headings_);
    }
    y_ += height;
    bodyUsed_ = true;
    return true;
}

void Layouter::startPage() {
    ++pageNumber_;
    if (emit_) {
        pages_.append(Page());
        pages_.last().items.reserve(itemsPerPage_);
    }
    y_ = def_.margins.top();
    bodyUsed_ = false;
    pageFirstRow_ = nextRow_;
    const auto head = [&](const SectionDef& s, SectionKind kind, const Scope& scope) {
        if (emit_) {
            Band band = build(s, kind, -1, scope);
            append(band, y_);
            y_ += band.height;
        } else {
            y_ += grows(s) ? measure(s, scope) : s.height;
        }
    };
    if (pageNumber_ == 1 && def_.reportHeader.present) {
        head(def_.reportHeader, SectionKind::ReportHeader, {n_ > 0 ? 0 : -1, 0, n_});
        bodyUsed_ = true;
    }
    if (def_.pageHeader.present) {
        const int row = nextRow_ < n_ ? nextRow_ : lastPlacedRow_;
        head(def_.pageHeader, SectionKind::PageHeader, {row, nextRow_, nextRow_});
    }
}

void Layouter::finishPage() {
    if (emit_ && def_.pageFooter.present) {
        Band band = build(def_.pageFooter, SectionKind::PageFooter, -1,
                          {lastPlacedRow_, pageFirstRow_, nextRow_});
        append(band, def_.pageSize.height() - def_.margins.bottom() - def_.pageFooter.height);
    }
    if (emit_)
        itemsPerPage_ = std::max(itemsPerPage_, pages_.last().items.size());
}

// Places the bands from `at` on, to the end of the report or, where the pass stops at a page's
// end, to the end of the page.
void Layouter::flow(Cursor at) {
    const int levels = int(def_.groups.size());
    const QVector<QVector<int>>& groupStart = groups_->start;
    const QVector<QVector<int>>& groupEnd = groups_->end;
    while (at.phase != Phase::Done) {
        const int r = at.row;
        switch (at.phase) {
        case Phase::Headers:
            if (r >= n_) {
                at = {n_, Phase::ReportFooter, 0};
                break;
            }
            nextRow_ = r;
            if (at.group >= levels) {
                at.phase = Phase::Detail;
                break;
            }
            if (const int g = at.group; groupStart[g][r] == r) {
                // Kept with the inner headers and the first detail row that follow it.
                double keep = def_.detail.present ? def_.detail.height : 0;
                for (int inner = g + 1; inner < levels; ++inner)
                    keep +=
                        def_.groups[inner].header.present ? def_.groups[inner].header.height : 0;
                if (!place(def_.groups[g].header, SectionKind::GroupHeader, g,
                           {r, r, groupEnd[g][r]}, at, keep))
                    return;
            }
            ++at.group;
            break;
        case Phase::Detail:
            nextRow_ = r;
            if (!place(def_.detail, SectionKind::Detail, -1, {r, r, r + 1}, at))
                return;
            lastPlacedRow_ = r;
            nextRow_ = r + 1;
            at = {r, Phase::Footers, levels - 1};
            break;
        case Phase::Footers:
            nextRow_ = r + 1;
            if (at.group < 0) {
                at = {r + 1, Phase::Headers, 0};
                break;
            }
            if (const int g = at.group;
                groupEnd[g][r] == r + 1 && !place(def_.groups[g].footer, SectionKind::GroupFooter,
                                                  g, {r, groupStart[g][r], r + 1}, at))
                return;
            --at.group;
            break;
        case Phase::ReportFooter:
            nextRow_ = n_;
            if (!place(def_.reportFooter, SectionKind::ReportFooter, -1, {n_ - 1, 0, n_}, at))
                return;
            at.phase = Phase::Done;
            break;
        case Phase::Done:
            break;
        }
    }
    finishPage();
}

// Puts the page count where the pages mark stands (kCountToFollow while it is not known).
void Layouter::fixPageCounts(int pageCount) {
    const QString count = pageCount < 0 ? kCountToFollow : QString::number(pageCount);
    for (const Fixup& f : std::as_const(pageCountFixups_)) {
        PageItem& p = pages_[f.page].items[f.item];
        const QPointF at = p.rect.topLeft();
        p.rect.moveTopLeft(f.def->rect.topLeft());
        if (p.value == kPagesMark)
            p.value = pageCount < 0 ? QVariant(kCountToFollow) : QVariant(pageCount);
        setText(p, QString(p.text).replace(kPagesMark, count), *f.def);
        const QPointF shift = at - p.rect.topLeft();
        p.rect.translate(shift);
        for (TextRun& run : p.runs)
            run.rect.translate(shift);
    }
    pageCountFixups_.clear();
}

std::shared_ptr<const GroupBounds> Layouter::computeGroups() const {
    const int levels = int(def_.groups.size());
    auto bounds = std::make_shared<GroupBounds>();
    QVector<QVector<int>>& groupStart = bounds->start;
    QVector<QVector<int>>& groupEnd = bounds->end;
    groupStart = QVector<QVector<int>>(levels, QVector<int>(n_));
    groupEnd = QVector<QVector<int>>(levels, QVector<int>(n_));
    QVector<int> columns;
    for (const GroupDef& g : def_.groups)
        columns.append(in_.columns.at(g.field.index));
    for (int r = 0; r < n_; ++r) {
        // The outermost level whose value changes here; every inner group starts with it.
        int changed = r == 0 ? 0 : levels;
        for (int g = 0; g < levels && changed == levels; ++g)
            if (rows_->at(r).at(columns.at(g)) != rows_->at(r - 1).at(columns.at(g)))
                changed = g;
        for (int g = 0; g < levels; ++g)
            groupStart[g][r] = g >= changed ? r : groupStart[g][r - 1];
    }
    for (int g = 0; g < levels; ++g)
        for (int r = n_ - 1; r >= 0; --r)
            groupEnd[g][r] =
                r + 1 < n_ && groupStart[g][r + 1] == groupStart[g][r] ? groupEnd[g][r + 1] : r + 1;
    return bounds;
}

void Layouter::run(bool layItems, bool paging, int index, PageStart start) {
    emit_ = layItems;
    paging_ = paging;
    pages_.clear();
    pageNumber_ = index;
    nextRow_ = start.nextRow;
    lastPlacedRow_ = start.lastPlacedRow;
    startPage();
    flow(start.at);
}

void Layouter::paginate(const std::function<void(const PageStart&)>& found) {
    starts_ = {PageStart{}};
    headings_.clear();
    found_ = found;
    run(false, true, 0, {});
    found_ = nullptr;
    const QString count = QString::number(pageCount());
    for (GroupHeading& h : headings_)
        h.text.replace(kPagesMark, count);
}

Page Layouter::layoutPage(int index, const PageStart& start, int pageCount) {
    run(true, false, index, start);
    fixPageCounts(pageCount);
    Page page = std::move(pages_.first());
    pages_.clear();
    return page;
}

PageModel Layouter::layoutAll() {
    starts_ = {PageStart{}};
    run(true, true, 0, {});
    fixPageCounts(int(pages_.size()));
    PageModel model = description_;
    model.pages = std::move(pages_);
    pages_.clear();
    return model;
}
} // namespace

PageModel layoutReport(const LayoutInput& input) {
    return Layouter(input).layoutAll();
}

// --- page by page ------------------------------------------------------------------------------

namespace {
// Reports of up to this many detail rows are paged at once (a few milliseconds); longer ones on
// a thread of their own while their first pages are shown.
constexpr int kPagedAtOnce = 5000;
constexpr qsizetype kKeptPages = 4;
} // namespace

struct PagedReport::Impl {
    explicit Impl(LayoutInput in) : definition(*in.definition), input(std::move(in)) {
        input.definition = &definition;
    }
    ~Impl() {
        stopping = true;
        if (pager.joinable())
            pager.join();
    }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    void page(Paging paging);
    // The paging pass on a thread of its own, with a layouter of its own.
    void pageOnAThread(std::shared_ptr<const GroupBounds> groups);
    // Ends the paging: publishes its outcome and tells whoever waits.
    void paged(QList<GroupHeading> found, std::exception_ptr failed);

    ReportDefinition definition; // the report's own copy: the pages outlive nothing they read
    LayoutInput input;
    // Lays out the pages asked for, on the thread that asks.
    std::optional<Layouter> layouter;

    // What the paging pass has found so far.
    mutable std::mutex mutex;
    mutable std::condition_variable progress;
    QVector<PageStart> starts;
    QList<GroupHeading> headings;
    bool done = false;
    std::exception_ptr failure;
    std::vector<std::function<void()>> whenDone;
    std::atomic<bool> stopping = false;
    std::thread pager;

    // The pages laid out last, most recent first, and whether they know the page count.
    struct Kept {
        int index;
        bool counted;
        Page page;
    };
    QList<Kept> kept;
};

void PagedReport::Impl::page(Paging paging) {
    layouter.emplace(input);
    const int rows =
        definition.detailQuery >= 0 ? int(input.data.at(definition.detailQuery).recordCount()) : 0;
    if (paging == Paging::ShortAtOnce && rows <= kPagedAtOnce) {
        layouter->paginate();
        starts = layouter->starts();
        headings = layouter->headings();
        done = true;
        return;
    }
    starts = {PageStart{}}; // every report has its first page
    pager = std::thread([this, groups = layouter->groups()] { pageOnAThread(groups); });
}

void PagedReport::Impl::pageOnAThread(std::shared_ptr<const GroupBounds> groups) {
    QList<GroupHeading> found;
    std::exception_ptr failed;
    try {
        Layouter pass(input, std::move(groups));
        pass.paginate([this](const PageStart& start) {
            if (stopping)
                throw PagingStopped();
            {
                const std::lock_guard lock(mutex);
                starts.append(start);
            }
            progress.notify_all();
        });
        found = pass.headings();
    } catch (const PagingStopped&) {
        return;
    } catch (...) {
        failed = std::current_exception();
    }
    paged(std::move(found), failed);
}

void PagedReport::Impl::paged(QList<GroupHeading> found, std::exception_ptr failed) {
    std::vector<std::function<void()>> tell;
    {
        const std::lock_guard lock(mutex);
        headings = std::move(found);
        failure = failed;
        done = true;
        tell.swap(whenDone);
    }
    progress.notify_all();
    for (const std::function<void()>& f : tell)
        f();
}

PagedReport::PagedReport(LayoutInput input, Paging paging)
    : d_(std::make_unique<Impl>(std::move(input))) {
    d_->page(paging);
}

PagedReport::~PagedReport() = default;

const PageModel& PagedReport::description() const {
    return d_->layouter->description();
}

int PagedReport::pageCount() const {
    std::unique_lock lock(d_->mutex);
    d_->progress.wait(lock, [this] { return d_->done; });
    if (d_->failure)
        std::rethrow_exception(d_->failure);
    return int(d_->starts.size());
}

int PagedReport::knownPageCount() const {
    const std::lock_guard lock(d_->mutex);
    return d_->done && !d_->failure ? int(d_->starts.size()) : -1;
}

bool PagedReport::hasPage(int index) const {
    if (index < 0)
        return false;
    std::unique_lock lock(d_->mutex);
    d_->progress.wait(lock, [&] { return d_->done || index < d_->starts.size(); });
    return index < d_->starts.size();
}

void PagedReport::whenPaged(std::function<void()> done) {
    {
        const std::lock_guard lock(d_->mutex);
        if (!d_->done) {
            d_->whenDone.push_back(std::move(done));
            return;
        }
    }
    done();
}

const Page& PagedReport::page(int index) {
    const int count = knownPageCount();
    QList<Impl::Kept>& kept = d_->kept;
    for (qsizetype i = 0; i < kept.size(); ++i) {
        // A page laid out before the count was known is laid out again once it is.
        if (kept.at(i).index != index || (count >= 0 && !kept.at(i).counted))
            continue;
        if (i > 0)
            kept.move(i, 0);
        return kept.first().page;
    }
    if (!hasPage(index))
        raise(QStringLiteral("The report \"%1\" has no page %2.")
                  .arg(description().name)
                  .arg(index + 1),
              QStringLiteral("Report.Layout"));
    PageStart start;
    int pages = -1;
    {
        const std::lock_guard lock(d_->mutex);
        start = d_->starts.at(index);
        if (d_->done && !d_->failure)
            pages = int(d_->starts.size());
    }
    Page laid = d_->layouter->layoutPage(index, start, pages);
    kept.removeIf([index](const Impl::Kept& k) { return k.index == index; });
    if (kept.size() >= kKeptPages)
        kept.removeLast();
    kept.prepend({index, pages >= 0, std::move(laid)});
    return kept.first().page;
}

QList<GroupHeading> PagedReport::groupHeadings() {
    pageCount(); // waits for the paging pass (and tells its failure)
    const std::lock_guard lock(d_->mutex);
    return d_->headings;
}

} // namespace platform::report
