#include "platform/report/ReportLayout.h"

#include "platform/report/ReportError.h"
#include "platform/report/TextMeasure.h"

#include <QFileInfo>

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

double numberOf(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Float:
        return v.toDouble();
    default: {
        QString t = v.toString().trimmed();
        t.remove(QLatin1Char(','));
        return t.toDouble();
    }
    }
}

class Layouter {
public:
    explicit Layouter(const LayoutInput& in) : in_(in), def_(*in.definition) {
        if (def_.detailQuery >= 0)
            rows_ = &in.data.at(def_.detailQuery).rows();
        n_ = rows_ ? int(rows_->size()) : 0;
        bodyBottom_ = def_.pageSize.height() - def_.margins.bottom() -
                      (def_.pageFooter.present ? def_.pageFooter.height : 0);
    }

    PageModel run();

private:
    QVariant value(const Reference& r, int row) const;
    QString evaluate(const TextTemplate& t, int row) const;
    double sum(const Reference& r, int from, int to) const;
    void setText(PageItem& p, const QString& text, const ItemDef& def);
    Band build(const SectionDef& s, SectionKind kind, int group, const Scope& scope);
    void append(Band& band, double top);
    void place(const SectionDef& s, SectionKind kind, int group, const Scope& scope,
               double keepWithNext = 0);
    void startPage();
    void finishPage();
    void computeGroups();

    const LayoutInput& in_;
    const ReportDefinition& def_;
    const QVector<QVector<QVariant>>* rows_ = nullptr;
    int n_ = 0;
    TextMeasure measure_;
    PageModel model_;
    double y_ = 0;
    double bodyBottom_ = 0;
    bool bodyUsed_ = false;
    int nextRow_ = 0;
    int lastPlacedRow_ = -1;
    int pageFirstRow_ = 0;
    // Per group level and row: where the row's group starts and ends (one past its last row).
    QVector<QVector<int>> groupStart_;
    QVector<QVector<int>> groupEnd_;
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
        return int(model_.pages.size());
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
    double total = 0;
    for (int i = from; i < to; ++i)
        total += numberOf(rows_->at(i).at(column));
    return total;
}

void Layouter::setText(PageItem& p, const QString& text, const ItemDef& def) {
    p.text = text;
    p.runs.clear();
    const TextMeasure::Metrics m = measure_.metrics(def.font);
    p.ascent = m.ascent;
    if (text.isEmpty())
        return;
    const double lineHeight = m.lineHeight;
    QStringList lines;
    QVector<double> widths;
    const double whole = text.contains(QLatin1Char('\n')) ? -1 : measure_.width(def.font, text);
    if (whole >= 0 && whole <= p.rect.width() + 0.01) {
        lines.append(text);
        widths.append(whole);
    } else {
        const int maxLines = def.canGrow ? 0 : qMax(1, int(def.rect.height() / lineHeight + 0.001));
        lines = measure_.breakLines(def.font, text, p.rect.width(), maxLines);
        for (const QString& line : std::as_const(lines))
            widths.append(measure_.width(def.font, line));
    }
    if (def.canGrow)
        p.rect.setHeight(qMax(def.rect.height(), lines.size() * lineHeight));
    p.runs.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const double w = widths.at(i);
        double x = p.rect.left();
        if (def.alignment & Qt::AlignRight)
            x = p.rect.right() - w;
        else if (def.alignment & Qt::AlignHCenter)
            x = p.rect.left() + (p.rect.width() - w) / 2;
        p.runs.append({QRectF(x, p.rect.top() + i * lineHeight, w, lineHeight), lines.at(i)});
    }
}

Band Layouter::build(const SectionDef& s, SectionKind kind, int group, const Scope& scope) {
    using Type = ItemDef::Type;
    Band band;
    band.height = s.height;
    band.items.reserve(s.items.size());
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
            setText(p, evaluate(def.text, scope.row), def);
            break;
        case Type::Field:
            p.value = value(def.field, scope.row);
            setText(p, def.format.apply(p.value), def);
            break;
        case Type::Sum:
        case Type::Count:
            p.value = def.type == Type::Sum ? QVariant(sum(def.field, scope.from, scope.to))
                                            : QVariant(scope.to - scope.from);
            setText(p, def.format.apply(p.value), def);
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
        if (def.canGrow)
            band.height = qMax(band.height, p.rect.bottom());
        band.items.append(std::move(p));
        band.defs.append(&def);
    }
    return band;
}

void Layouter::append(Band& band, double top) {
    const QPointF offset(def_.margins.left(), top);
    Page& page = model_.pages.last();
    for (qsizetype i = 0; i < band.items.size(); ++i) {
        PageItem& p = band.items[i];
        p.rect.translate(offset);
        for (TextRun& run : p.runs)
            run.rect.translate(offset);
        if (p.text.contains(kPagesMark))
            pageCountFixups_.append(
                {int(model_.pages.size() - 1), page.items.size(), band.defs.at(i)});
        page.items.append(std::move(p));
    }
}

void Layouter::place(const SectionDef& s, SectionKind kind, int group, const Scope& scope,
                     double keepWithNext) {
    if (!s.present)
        return;
    Band band = build(s, kind, group, scope);
    if (bodyUsed_ && y_ + band.height + keepWithNext > bodyBottom_ + 0.001) {
        finishPage();
        startPage();
        if (s.uses(Reference::Kind::Page))
            band = build(s, kind, group, scope);
    }
    append(band, y_);
    y_ += band.height;
    bodyUsed_ = true;
}

void Layouter::startPage() {
    model_.pages.append(Page());
    y_ = def_.margins.top();
    bodyUsed_ = false;
    pageFirstRow_ = nextRow_;
    if (model_.pages.size() == 1 && def_.reportHeader.present) {
        Band band =
            build(def_.reportHeader, SectionKind::ReportHeader, -1, {n_ > 0 ? 0 : -1, 0, n_});
        append(band, y_);
        y_ += band.height;
        bodyUsed_ = true;
    }
    if (def_.pageHeader.present) {
        const int row = nextRow_ < n_ ? nextRow_ : lastPlacedRow_;
        Band band = build(def_.pageHeader, SectionKind::PageHeader, -1, {row, nextRow_, nextRow_});
        append(band, y_);
        y_ += band.height;
    }
}

void Layouter::finishPage() {
    if (!def_.pageFooter.present)
        return;
    Band band = build(def_.pageFooter, SectionKind::PageFooter, -1,
                      {lastPlacedRow_, pageFirstRow_, nextRow_});
    append(band, def_.pageSize.height() - def_.margins.bottom() - def_.pageFooter.height);
}

void Layouter::computeGroups() {
    const int levels = int(def_.groups.size());
    groupStart_ = QVector<QVector<int>>(levels, QVector<int>(n_));
    groupEnd_ = QVector<QVector<int>>(levels, QVector<int>(n_));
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
            groupStart_[g][r] = g >= changed ? r : groupStart_[g][r - 1];
    }
    for (int g = 0; g < levels; ++g)
        for (int r = n_ - 1; r >= 0; --r)
            groupEnd_[g][r] = r + 1 < n_ && groupStart_[g][r + 1] == groupStart_[g][r]
                                  ? groupEnd_[g][r + 1]
                                  : r + 1;
}

PageModel Layouter::run() {
    model_.name = def_.name;
    model_.title = in_.title;
    model_.pageSize = def_.pageSize;
    model_.orientation = def_.orientation;
    model_.copies = def_.copies;
    computeGroups();
    const int levels = int(def_.groups.size());

    startPage();
    for (int r = 0; r < n_; ++r) {
        nextRow_ = r;
        for (int g = 0; g < levels; ++g) {
            if (groupStart_[g][r] != r)
                continue;
            // Kept with the inner headers and the first detail row that follow it.
            double keep = def_.detail.present ? def_.detail.height : 0;
            for (int inner = g + 1; inner < levels; ++inner)
                keep += def_.groups[inner].header.present ? def_.groups[inner].header.height : 0;
            place(def_.groups[g].header, SectionKind::GroupHeader, g, {r, r, groupEnd_[g][r]},
                  keep);
        }
        place(def_.detail, SectionKind::Detail, -1, {r, r, r + 1});
        lastPlacedRow_ = r;
        nextRow_ = r + 1;
        for (int g = levels - 1; g >= 0; --g)
            if (groupEnd_[g][r] == r + 1)
                place(def_.groups[g].footer, SectionKind::GroupFooter, g,
                      {r, groupStart_[g][r], r + 1});
    }
    nextRow_ = n_;
    place(def_.reportFooter, SectionKind::ReportFooter, -1, {n_ - 1, 0, n_});
    finishPage();

    const QString count = QString::number(model_.pages.size());
    for (const Fixup& f : std::as_const(pageCountFixups_)) {
        PageItem& p = model_.pages[f.page].items[f.item];
        const QPointF at = p.rect.topLeft();
        p.rect.moveTopLeft(f.def->rect.topLeft());
        if (p.value == kPagesMark)
            p.value = model_.pages.size();
        setText(p, QString(p.text).replace(kPagesMark, count), *f.def);
        const QPointF shift = at - p.rect.topLeft();
        p.rect.translate(shift);
        for (TextRun& run : p.runs)
            run.rect.translate(shift);
    }
    return std::move(model_);
}
} // namespace

PageModel layoutReport(const LayoutInput& input) {
    return Layouter(input).run();
}

} // namespace platform::report
