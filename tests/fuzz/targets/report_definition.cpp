// The report definition reader on any file: a definition is refused with a message that names the
// file, or read whole, every reference it holds pointing at what it names; what it reads is laid
// out with a few rows of every kind of value, and every laid-out item stands at a finite place.
//
// Input: the definition file's bytes.

#include "FuzzSupport.h"

#include "platform/AppError.h"
#include "platform/report/ReportDefinition.h"
#include "platform/report/ReportLayout.h"

#include <QDate>
#include <QFile>
#include <cmath>

using namespace platform::report;

namespace {

// The scratch file's name, which a refused definition's message must contain: the path it is
// written under differs from run to run, the name does not.
const QString kFileName = QStringLiteral("Fuzzed.rpt");

// Only field and parameter references are bounded, each to an index in [0, size) of its list; a
// reference of any other kind passes unchecked.
void checkReference(const Reference& r, const ReportDefinition& def, const QString& where) {
    if (r.kind == Reference::Kind::Field)
        fuzz::check(r.index >= 0 && r.index < def.fields.size(), "a field names a slot", where);
    if (r.kind == Reference::Kind::Parameter)
        fuzz::check(r.index >= 0 && r.index < def.parameters.size(),
                    "a parameter reference names a parameter", where);
}

// Each item of a section is judged on its own: a field or sum item's reference, every reference
// its text holds, that each segment of its text points at one of that same text's references, and
// that its rectangle is finite.
void checkSection(const SectionDef& section, const ReportDefinition& def) {
    for (const ItemDef& item : section.items) {
        if (item.type == ItemDef::Type::Field || item.type == ItemDef::Type::Sum)
            checkReference(item.field, def, item.where);
        for (const Reference& r : item.text.references)
            checkReference(r, def, item.where);
        for (const TextTemplate::Segment& s : item.text.segments)
            fuzz::check(s.reference < item.text.references.size(),
                        "a text's segment names its reference", item.where);
        fuzz::check(std::isfinite(item.rect.x()) && std::isfinite(item.rect.y()) &&
                        std::isfinite(item.rect.width()) && std::isfinite(item.rect.height()),
                    "an item stands at a finite place", item.where);
    }
}

// A definition's indexes point into its own lists. The detail query, a query's procedure and an
// argument's parameter also accept -1, while a slot's query and a query piece's table or parameter
// must be real indexes.
void checkDefinition(const ReportDefinition& def) {
    fuzz::check(def.detailQuery >= -1 && def.detailQuery < def.queries.size(),
                "the detail query is a query");
    for (const FieldSlot& slot : def.fields)
        fuzz::check(slot.query >= 0 && slot.query < def.queries.size(), "a slot names a query",
                    slot.where);
    for (const QueryDef& q : def.queries) {
        fuzz::check(q.procedure >= -1 && q.procedure < def.tables.size(),
                    "a procedure names a table entry", q.name);
        for (const QueryDef::Piece& p : q.pieces) {
            if (p.kind == QueryDef::Piece::Kind::Table)
                fuzz::check(p.index >= 0 && p.index < def.tables.size(),
                            "a query's table is a table entry", q.name);
            if (p.kind == QueryDef::Piece::Kind::Parameter)
                fuzz::check(p.index >= 0 && p.index < def.parameters.size(),
                            "a query's parameter is a parameter", q.name);
        }
        for (const QueryDef::Argument& a : q.arguments)
            fuzz::check(a.parameter >= -1 && a.parameter < def.parameters.size(),
                        "an argument's parameter is a parameter", q.name);
    }
    // The five fixed sections and each group's header and footer are all judged the same way.
    for (const SectionDef* s :
         {&def.reportHeader, &def.pageHeader, &def.detail, &def.reportFooter, &def.pageFooter})
        checkSection(*s, def);
    for (const GroupDef& g : def.groups) {
        checkReference(g.field, def, QStringLiteral("a group"));
        checkSection(g.header, def);
        checkSection(g.footer, def);
    }
}

// A value of each kind a column brings: text, numbers, money, moments, nothing.
QVariant sampleValue(int row, int column) {
    // The kind cycles with row plus column, so every column meets every kind over six rows. For
    // example, row 1 and column 2 give 3, the text "2025-01-11 08:30:00".
    switch ((row + column) % 6) {
    case 0:
        return QStringLiteral("PARACETAMOL 500mg TAB. #%1 Ñ {x}").arg(row);
    case 1:
        return 1250.5 * (row + 1);
    case 2:
        return platform::Money::fromCentavos(-12345 * (row + 1)).toValue();
    case 3:
        return QStringLiteral("2025-01-%1 08:30:00").arg(10 + row);
    case 4:
        return QVariant();
    default:
        // The fifth kind, row minus two, is negative for rows 0 and 1.
        return qlonglong(row - 2);
    }
}

// Parameters alternate, an even index taking the number 20 and an odd one the text "2500024".
PageModel layOut(const ReportDefinition& def, int rows) {
    LayoutInput input;
    input.definition = &def;
    input.title = def.title;
    for (qsizetype i = 0; i < def.parameters.size(); ++i)
        input.parameters.append(i % 2 ? QVariant(QStringLiteral("2500024")) : QVariant(20));
    // Each query returns the columns its slots read.
    QVector<QStringList> names(def.queries.size());
    // Column names are gathered per query without case duplicates, so slots reading "Qty" and
    // "qty" of one query share one column.
    for (const FieldSlot& slot : def.fields)
        if (!names[slot.query].contains(slot.column, Qt::CaseInsensitive))
            names[slot.query].append(slot.column);
    for (qsizetype q = 0; q < def.queries.size(); ++q) {
        QVector<QVector<QVariant>> values;
        for (int r = 0; r < rows; ++r) {
            QVector<QVariant> row;
            for (qsizetype c = 0; c < names[q].size(); ++c)
                row.append(sampleValue(r, int(c)));
            values.append(row);
        }
        // The query's recordset holds exactly the columns its slots read, in the order the slots
        // first name them.
        input.data.append(db::Recordset(names[q], values));
    }
    // Each slot's column position in its query's recordset. Every slot's column was added above,
    // so the search always finds it; with names ["Qty"], a slot reading "qty" gets 0.
    for (const FieldSlot& slot : def.fields) {
        const QStringList& columns = names[slot.query];
        int at = 0;
        while (at < columns.size() && columns[at].compare(slot.column, Qt::CaseInsensitive) != 0)
            ++at;
        input.columns.append(at);
    }
    return layoutReport(input);
}

void judgeInput(const uint8_t* data, size_t size) {
    fuzz::needGui();
    const QString path = fuzz::scratchFolder() + QLatin1Char('/') + kFileName;
    {
        // The file is closed at the end of this block, before the reader opens the same path, so
        // it reads every byte written.
        QFile file(path);
        fuzz::require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "a scratch file");
        file.write(reinterpret_cast<const char*>(data), qsizetype(size));
    }
    ReportDefinition def;
    try {
        def = readDefinition(path);
    } catch (const platform::AppError& e) {
        fuzz::check(e.description().contains(kFileName), "a refused definition names its file",
                    e.description());
        return;
    }
    checkDefinition(def);
    try {
        // From 0 to 4 rows, so a layout with empty recordsets is tried too.
        const PageModel model = layOut(def, int(size % 5));
        for (const Page& page : model.pages)
            for (const PageItem& item : page.items)
                fuzz::check(std::isfinite(item.rect.x()) && std::isfinite(item.rect.y()) &&
                                std::isfinite(item.rect.width()) &&
                                std::isfinite(item.rect.height()),
                            "a laid-out item stands at a finite place", item.name);
    } catch (const platform::AppError& e) {
        // A layout refuses only with a message that says where.
        fuzz::check(!e.description().isEmpty(), "a refused layout says why");
    }
}

} // namespace

// Each input goes through fuzz::run, which is handed judgeInput to call with its bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::run(data, size, judgeInput);
}
