/*
 * Reads a JSON report definition file into a ReportDefinition, checking every key and value and
 * raising errors that name the file and the JSON path. Reader builds one definition in a fixed
 * order: title, font, page, parameters, tables, queries, then sections and groups. The order
 * matters because query text resolves {?PARAM} and {table} against the lists read before it, and
 * item references resolve against the queries and the detail query. Each distinct query column
 * that an item uses gets one slot in the definition's fields list, and references carry that
 * slot's index. readDefinition keeps each result by path under a mutex. It reuses a kept result
 * while the file's bytes and the pictures it loaded are unchanged.
 */
#include "platform/report/ReportDefinition.h"
#include "platform/report/ReportError.h"
#include "platform/report/TableLocation.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QPageSize>
#include <initializer_list>

namespace platform::report {

// True when any reference in the template has that kind; an empty template gives false.
bool TextTemplate::uses(Reference::Kind kind) const {
    for (const Reference& r : references)
        if (r.kind == kind)
            return true;
    return false;
}

// Besides every item's text template, only the field reference of a Field-type item is looked at.
bool SectionDef::uses(Reference::Kind kind) const {
    for (const ItemDef& item : items)
        if (item.text.uses(kind) || (item.type == ItemDef::Type::Field && item.field.kind == kind))
            return true;
    return false;
}

// Compares names trimmed and upper-cased, so " qty " finds a parameter named "QTY". Returns the
// index of the first match, or -1.
int findParameter(const QVector<ParameterDef>& parameters, const QString& name) {
    const QString wanted = name.trimmed().toUpper();
    for (qsizetype i = 0; i < parameters.size(); ++i)
        if (parameters.at(i).name.trimmed().toUpper() == wanted)
            return int(i);
    return -1;
}

namespace {
// The source name given to every error raised while opening a definition.
const QString kOpenSource = QStringLiteral("Report.Open");

using Keys = std::initializer_list<const char*>;

// Used once per file: read() fills def_ step by step, and any problem leaves through fail(), so no
// partly read definition reaches a caller.
class Reader {
public:
    // file_ is the bare file name used as the error prefix. The definition name drops only the
    // last suffix, so "sales.report.json" is named "sales.report". folder_ is where relative
    // picture paths are resolved.
    explicit Reader(const QString& path) : file_(QFileInfo(path).fileName()) {
        def_.path = path;
        def_.name = QFileInfo(path).completeBaseName();
        folder_ = QFileInfo(path).absoluteDir();
    }

    ReportDefinition read(const QByteArray& bytes);
    // The picture files read, as they were when read.
    struct Picture {
        QString path;
        QDateTime modified;
        qint64 size = 0;
    };
    // Every picture an image item tried to load, in item order, for the cache check in
    // readDefinition.
    const QList<Picture>& pictures() const { return pictures_; }

private:
    // Messages read "file: where: what", for example "sales.json: page: the paper must be wider
    // and higher than 0.".
    [[noreturn]] void fail(const QString& where, const QString& what) const {
        raise(QStringLiteral("%1: %2: %3").arg(file_, where, what), kOpenSource);
    }

    void checkKeys(const QJsonObject& o, const QStringList& allowed, const QString& where) const;
    // Lets callers pass a braced list of C strings instead of building a QStringList.
    void checkKeys(const QJsonObject& o, Keys allowed, const QString& where) const {
        QStringList list;
        for (const char* k : allowed)
            list << QLatin1String(k);
        checkKeys(o, list, where);
    }
    QJsonObject object(const QJsonValue& v, const QString& where) const;
    QJsonArray array(const QJsonValue& v, const QString& where) const;
    double number(const QJsonObject& o, const char* key, double fallback,
                  const QString& where) const;
    QString text(const QJsonObject& o, const char* key, const QString& where,
                 bool required = false) const;
    bool flag(const QJsonObject& o, const char* key, bool fallback, const QString& where) const;
    ReportFont font(const QJsonValue& v, const ReportFont& base, const QString& where) const;

    void readPage(const QJsonValue& v);
    void readParameters(const QJsonValue& v);
    void readTables(const QJsonValue& v);
    void readQueries(const QJsonValue& v);
    void readCall(QueryDef& q, const QJsonObject& o, const QString& at) const;
    void readSections(const QJsonValue& v, const QJsonValue& groups);
    SectionDef section(const QJsonValue& v, const QString& where, Keys extra = {});
    ItemDef item(const QJsonValue& v, const QString& where);
    Reference reference(const QString& text, const QString& where);
    TextTemplate textTemplate(const QString& text, const QString& where);
    QVector<QueryDef::Piece> queryPieces(const QString& sql, const QString& where) const;
    int slotOf(int query, const QString& column, const QString& where);

    QString file_;
    QDir folder_;
    ReportDefinition def_;
    QList<Picture> pictures_;
};

void Reader::checkKeys(const QJsonObject& o, const QStringList& allowed,
                       const QString& where) const {
    for (auto it = o.begin(); it != o.end(); ++it) {
        // A "comment" key is accepted in every object. All key matching is case-sensitive, so
        // "Title" is rejected at the root.
        const bool known = it.key() == QLatin1String("comment") || allowed.contains(it.key());
        if (!known)
            fail(where, QStringLiteral("unknown key \"%1\".").arg(it.key()));
    }
}

QJsonObject Reader::object(const QJsonValue& v, const QString& where) const {
    if (!v.isObject())
        fail(where, QStringLiteral("an object {…} is expected."));
    return v.toObject();
}

// A missing key gives an empty list, so absent lists are optional. An explicit null is not
// undefined and fails.
QJsonArray Reader::array(const QJsonValue& v, const QString& where) const {
    if (v.isUndefined())
        return {};
    if (!v.isArray())
        fail(where, QStringLiteral("a list […] is expected."));
    return v.toArray();
}

// A missing key gives the fallback; null, text or true/false in its place fails.
double Reader::number(const QJsonObject& o, const char* key, double fallback,
                      const QString& where) const {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined())
        return fallback;
    if (!v.isDouble())
        fail(where, QStringLiteral("\"%1\" must be a number.").arg(QLatin1String(key)));
    return v.toDouble();
}

QString Reader::text(const QJsonObject& o, const char* key, const QString& where,
                     bool required) const {
    const QJsonValue v = o.value(QLatin1String(key));
    // A required key that is missing falls through to the string check and fails there. An
    // optional key set to null also fails, since only a missing key yields an empty text.
    if (v.isUndefined() && !required)
        return {};
    if (!v.isString())
        fail(where, QStringLiteral("\"%1\" must be a text.").arg(QLatin1String(key)));
    return v.toString();
}

bool Reader::flag(const QJsonObject& o, const char* key, bool fallback,
                  const QString& where) const {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined())
        return fallback;
    if (!v.isBool())
        fail(where, QStringLiteral("\"%1\" must be true or false.").arg(QLatin1String(key)));
    return v.toBool();
}

// Starts from the base font and overrides only the keys given. With base {10, bold} and {"italic":
// true} the result is 10 bold italic. The size check runs only when a font object is present.
ReportFont Reader::font(const QJsonValue& v, const ReportFont& base, const QString& where) const {
    if (v.isUndefined())
        return base;
    const QString at = where + QStringLiteral(".font");
    const QJsonObject o = object(v, at);
    checkKeys(o, {"family", "size", "bold", "italic"}, at);
    ReportFont f = base;
    if (o.contains(QLatin1String("family")))
        f.family = text(o, "family", at);
    f.size = number(o, "size", base.size, at);
    if (f.size <= 0)
        fail(at, QStringLiteral("the size must be above 0."));
    f.bold = flag(o, "bold", base.bold, at);
    f.italic = flag(o, "italic", base.italic, at);
    return f;
}

void Reader::readPage(const QJsonValue& v) {
    const QString at = QStringLiteral("page");
    // Without a page object the paper is Letter in points (612 by 792) with 36-point margins on
    // every side, and copies and orientation keep the definition's own defaults.
    QSizeF size = QPageSize(QPageSize::Letter).size(QPageSize::Point);
    QMarginsF margins(36, 36, 36, 36);
    if (!v.isUndefined()) {
        const QJsonObject o = object(v, at);
        checkKeys(o, {"size", "width", "height", "orientation", "margins", "copies"}, at);
        if (o.contains(QLatin1String("size"))) {
            const QString name = text(o, "size", at);
            bool found = false;
            // Walks every page size id and matches its key ignoring case, so "a4" selects A4. The
            // search stops at the first match.
            for (int id = 0; id <= int(QPageSize::LastPageSize) && !found; ++id) {
                const QPageSize p(static_cast<QPageSize::PageSizeId>(id));
                if (p.key().compare(name, Qt::CaseInsensitive) == 0) {
                    size = p.size(QPageSize::Point);
                    found = true;
                }
            }
            if (!found)
                fail(at, QStringLiteral("unknown paper size \"%1\".").arg(name));
        }
        // Width and height each override the named or default size on their own, so a named size
        // can be adjusted in one dimension.
        size = QSizeF(number(o, "width", size.width(), at), number(o, "height", size.height(), at));
        if (size.width() <= 0 || size.height() <= 0)
            fail(at, QStringLiteral("the paper must be wider and higher than 0."));
        const QString orientation = text(o, "orientation", at).toLower();
        if (orientation == QLatin1String("landscape")) {
            def_.orientation = QPageLayout::Landscape;
            // The transpose comes after width and height are applied, so those are written in
            // portrait terms. A4 at 595 by 842 becomes 842 by 595.
            size.transpose();
        } else if (!orientation.isEmpty() && orientation != QLatin1String("portrait")) {
            fail(at, QStringLiteral("the orientation is \"portrait\" or \"landscape\"."));
        }
        const QJsonValue m = o.value(QLatin1String("margins"));
        // A single number sets all four margins. An object overrides only the sides it names and
        // leaves the others at 36.
        if (m.isDouble()) {
            const double all = m.toDouble();
            margins = QMarginsF(all, all, all, all);
        } else if (!m.isUndefined()) {
            const QString mat = at + QStringLiteral(".margins");
            const QJsonObject mo = object(m, mat);
            checkKeys(mo, {"left", "top", "right", "bottom"}, mat);
            margins = QMarginsF(number(mo, "left", margins.left(), mat),
                                number(mo, "top", margins.top(), mat),
                                number(mo, "right", margins.right(), mat),
                                number(mo, "bottom", margins.bottom(), mat));
        }
        // The number is truncated toward zero, so 2.7 prints two copies and 0.5 becomes 0 and
        // fails.
        def_.copies = int(number(o, "copies", 1, at));
        if (def_.copies < 1)
            fail(at, QStringLiteral("at least one copy is printed."));
    }
    def_.pageSize = size;
    def_.margins = margins;
}

void Reader::readParameters(const QJsonValue& v) {
    const QJsonArray list = array(v, QStringLiteral("parameters"));
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString at = QStringLiteral("parameters[%1]").arg(i);
        const QJsonObject o = object(list.at(i), at);
        checkKeys(o, {"name", "value"}, at);
        ParameterDef p;
        p.name = text(o, "name", at, true);
        // Names are checked trimmed, and duplicates are caught ignoring case and surrounding
        // spaces through findParameter.
        if (p.name.trimmed().isEmpty())
            fail(at, QStringLiteral("the parameter field has no name."));
        if (findParameter(def_.parameters, p.name) >= 0)
            fail(at,
                 QStringLiteral("a second parameter field named \"%1\".").arg(p.name.trimmed()));
        const QJsonValue value = o.value(QLatin1String("value"));
        // A missing value and null both mean no value, and the value is then an empty text.
        p.hasValue = !value.isUndefined() && !value.isNull();
        if (p.hasValue && !value.isString() && !value.isDouble() && !value.isBool())
            fail(at, QStringLiteral("a value is a text, a number, true or false."));
        p.value = p.hasValue ? value.toVariant() : QVariant(QString());
        def_.parameters.append(p);
    }
}

void Reader::readTables(const QJsonValue& v) {
    const QJsonArray list = array(v, QStringLiteral("tables"));
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString at = QStringLiteral("tables[%1]").arg(i);
        const QJsonObject o = object(list.at(i), at);
        checkKeys(o, {"name", "location"}, at);
        // Both keys are required. The name is compared to earlier tables ignoring case but not
        // trimmed.
        TableDef t{text(o, "name", at, true), text(o, "location", at, true)};
        if (t.name.isEmpty())
            fail(at, QStringLiteral("the table has no name."));
        for (const TableDef& other : std::as_const(def_.tables))
            if (other.name.compare(t.name, Qt::CaseInsensitive) == 0)
                fail(at, QStringLiteral("a second table named \"%1\".").arg(t.name));
        if (!isValidLocation(t.location))
            fail(at, QStringLiteral("the table location \"%1\" is not valid: names and dots only, "
                                    "as in \"Inventory.dbo.tbInvMaster\".")
                         .arg(t.location));
        def_.tables.append(t);
    }
}

// Splits query text into pieces: plain SQL text, and Parameter or Table pieces that carry an index
// into the definition's parameters or tables. "SELECT * FROM {Inv} WHERE id = {?ID}" gives SQL
// "SELECT * FROM ", table Inv, SQL " WHERE id = ", parameter ID. Braces inside single- or
// double-quoted text stay literal.
QVector<QueryDef::Piece> Reader::queryPieces(const QString& sql, const QString& where) const {
    QVector<QueryDef::Piece> pieces;
    QString chunk;
    QChar quote;
    auto flush = [&] {
        if (!chunk.isEmpty())
            pieces.append({QueryDef::Piece::Kind::Sql, chunk, -1});
        chunk.clear();
    };
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            chunk += c;
            // A quote closes at the next identical character. A doubled quote such as '' closes
            // and at once reopens, so the text is kept unchanged.
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            chunk += c;
            continue;
        }
        if (c != QLatin1Char('{')) {
            chunk += c;
            continue;
        }
        // The reference runs to the first "}" after the "{", and its text is trimmed.
        const qsizetype close = sql.indexOf(QLatin1Char('}'), i);
        if (close < 0)
            fail(where, QStringLiteral("a \"{\" without its \"}\" in the query."));
        const QString ref = sql.mid(i + 1, close - i - 1).trimmed();
        flush();
        // A leading "?" names a parameter. Any other reference must be a table name, matched
        // ignoring case.
        if (ref.startsWith(QLatin1Char('?'))) {
            const int p = findParameter(def_.parameters, ref.mid(1));
            if (p < 0)
                fail(where, QStringLiteral("the query names the parameter field \"%1\", which the "
                                           "report does not have.")
                                .arg(ref.mid(1).trimmed()));
            pieces.append({QueryDef::Piece::Kind::Parameter, {}, p});
        } else {
            int t = -1;
            for (qsizetype k = 0; k < def_.tables.size() && t < 0; ++k)
                if (def_.tables.at(k).name.compare(ref, Qt::CaseInsensitive) == 0)
                    t = int(k);
            if (t < 0)
                fail(where,
                     QStringLiteral("the query names the table \"%1\", which the report does "
                                    "not have.")
                         .arg(ref));
            pieces.append({QueryDef::Piece::Kind::Table, {}, t});
        }
        // Setting i to the "}" lets the loop's ++i continue just past it.
        i = close;
    }
    flush();
    return pieces;
}

void Reader::readQueries(const QJsonValue& v) {
    const QJsonArray list = array(v, QStringLiteral("queries"));
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString at = QStringLiteral("queries[%1]").arg(i);
        const QJsonObject o = object(list.at(i), at);
        checkKeys(o, {"name", "sql", "procedure", "arguments"}, at);
        QueryDef q;
        q.name = text(o, "name", at, true);
        // Names may not hold dots because a field reference "query.column" splits at its first
        // dot.
        if (q.name.isEmpty() || q.name.contains(QLatin1Char('.')))
            fail(at, QStringLiteral("a query needs a name without dots."));
        for (const QueryDef& other : std::as_const(def_.queries))
            if (other.name.compare(q.name, Qt::CaseInsensitive) == 0)
                fail(at, QStringLiteral("a second query named \"%1\".").arg(q.name));
        const bool isCall = o.contains(QLatin1String("procedure"));
        // Exactly one of "sql" and "procedure" is required; having both or neither fails.
        if (isCall == o.contains(QLatin1String("sql")))
            fail(at, QStringLiteral("a query has either \"sql\" or \"procedure\"."));
        if (!isCall) {
            if (o.contains(QLatin1String("arguments")))
                fail(at, QStringLiteral("only a procedure takes \"arguments\"."));
            q.sql = text(o, "sql", at, true);
            q.pieces = queryPieces(q.sql, at);
        } else {
            readCall(q, o, at);
        }
        def_.queries.append(q);
    }
}

// The procedure names one of the report's tables, matched ignoring case, and its index is stored.
// Each argument is "?NAME" for a parameter field, null, or a literal text, number or true/false. A
// text not starting with "?" is taken literally.
void Reader::readCall(QueryDef& q, const QJsonObject& o, const QString& at) const {
    const QString table = text(o, "procedure", at, true);
    for (qsizetype k = 0; k < def_.tables.size() && q.procedure < 0; ++k)
        if (def_.tables.at(k).name.compare(table, Qt::CaseInsensitive) == 0)
            q.procedure = int(k);
    if (q.procedure < 0)
        fail(at,
             QStringLiteral("the procedure \"%1\" is not one of the report's tables.").arg(table));
    const QString argsAt = at + QStringLiteral(".arguments");
    const QJsonArray args = array(o.value(QLatin1String("arguments")), argsAt);
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QJsonValue a = args.at(i);
        QueryDef::Argument argument;
        if (a.isString() && a.toString().startsWith(QLatin1Char('?'))) {
            argument.parameter = findParameter(def_.parameters, a.toString().mid(1));
            if (argument.parameter < 0)
                fail(argsAt, QStringLiteral("the procedure is given the parameter field \"%1\", "
                                            "which the report does not have.")
                                 .arg(a.toString().mid(1).trimmed()));
        } else if (a.isNull()) {
            argument.value = QVariant();
        } else if (a.isString() || a.isDouble() || a.isBool()) {
            argument.value = a.toVariant();
        } else {
            fail(argsAt, QStringLiteral("an argument is \"?FIELD\", a text, a number, true, false "
                                        "or null."));
        }
        q.arguments.append(argument);
    }
}

// Gives one slot per query and column pair, ignoring case, so "Qty" and "QTY" of the same query
// share a slot. A new pair is appended with the place where it was first used.
int Reader::slotOf(int query, const QString& column, const QString& where) {
    for (qsizetype i = 0; i < def_.fields.size(); ++i)
        if (def_.fields.at(i).query == query &&
            def_.fields.at(i).column.compare(column, Qt::CaseInsensitive) == 0)
            return int(i);
    def_.fields.append({query, column, where});
    return int(def_.fields.size() - 1);
}

// Reads a reference in one of three forms: "?NAME" for a parameter field, "#Page", "#Pages" or
// "#Title" in any letter case, or a field. A field is "query.column", or a bare column of the
// detail query. "Orders.Total" selects query Orders and column Total. The stored text is trimmed,
// so "{ qty }" is recorded as "qty".
Reference Reader::reference(const QString& written, const QString& where) {
    Reference r;
    r.text = written.trimmed();
    if (r.text.startsWith(QLatin1Char('?'))) {
        r.kind = Reference::Kind::Parameter;
        r.index = findParameter(def_.parameters, r.text.mid(1));
        if (r.index < 0)
            fail(where,
                 QStringLiteral("unknown parameter field \"%1\".").arg(r.text.mid(1).trimmed()));
        return r;
    }
    if (r.text.startsWith(QLatin1Char('#'))) {
        const QString name = r.text.mid(1).toLower();
        if (name == QLatin1String("page"))
            r.kind = Reference::Kind::Page;
        else if (name == QLatin1String("pages"))
            r.kind = Reference::Kind::Pages;
        else if (name == QLatin1String("title"))
            r.kind = Reference::Kind::Title;
        else
            fail(where, QStringLiteral("unknown special field \"%1\" (#Page, #Pages or #Title).")
                            .arg(r.text));
        return r;
    }
    r.kind = Reference::Kind::Field;
    int query = def_.detailQuery;
    QString column = r.text;
    const qsizetype dot = r.text.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        const QString queryName = r.text.left(dot);
        column = r.text.mid(dot + 1);
        // An unknown query prefix fails here rather than falling back to the detail query.
        query = -1;
        for (qsizetype i = 0; i < def_.queries.size() && query < 0; ++i)
            if (def_.queries.at(i).name.compare(queryName, Qt::CaseInsensitive) == 0)
                query = int(i);
        if (query < 0)
            fail(where, QStringLiteral("unknown field \"%1\": the report has no query \"%2\".")
                            .arg(r.text, queryName));
    }
    if (column.isEmpty())
        fail(where, QStringLiteral("a field reference without a name."));
    // Reached for a bare column when the report has no queries, since detailQuery is then -1.
    if (query < 0)
        fail(where, QStringLiteral("unknown field \"%1\": the report has no query.").arg(r.text));
    r.index = slotOf(query, column, where);
    return r;
}

// Splits text into literal segments (index -1) and reference segments that point into the
// template's references. "{{" and "}}" give a single literal brace, and a lone "}" is kept as it
// is. "Page {#Page} of {#Pages}" gives "Page ", reference 0, " of ", reference 1.
TextTemplate Reader::textTemplate(const QString& text, const QString& where) {
    TextTemplate t;
    QString literal;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
        if ((c == QLatin1Char('{') || c == QLatin1Char('}')) && next == c) {
            literal += c;
            ++i;
            continue;
        }
        if (c != QLatin1Char('{')) {
            literal += c;
            continue;
        }
        // The reference runs to the first "}" after the "{", so any "{" between them becomes part
        // of the reference text.
        const qsizetype close = text.indexOf(QLatin1Char('}'), i);
        if (close < 0)
            fail(where, QStringLiteral("a \"{\" without its \"}\" in \"%1\".").arg(text));
        if (!literal.isEmpty())
            t.segments.append({literal, -1});
        literal.clear();
        t.references.append(reference(text.mid(i + 1, close - i - 1), where));
        t.segments.append({{}, int(t.references.size() - 1)});
        i = close;
    }
    if (!literal.isEmpty())
        t.segments.append({literal, -1});
    return t;
}

ItemDef Reader::item(const QJsonValue& v, const QString& where) {
    using Type = ItemDef::Type;
    const QJsonObject o = object(v, where);
    ItemDef it;
    it.where = where;
    const QString type = text(o, "type", where, true);
    // Each type with the keys it takes besides type, name, x, y, width and height.
    struct TypeKeys {
        const char* name;
        Type type;
        QStringList keys;
    };
    // Built once. Each type lists the keys it takes, so checkKeys rejects, for example, "pen" on a
    // text item.
    static const TypeKeys kTypes[] = {
        {"text", Type::Text, {"text", "font", "align", "canGrow"}},
        {"field", Type::Field, {"field", "format", "font", "align", "canGrow"}},
        {"sum", Type::Sum, {"field", "format", "font", "align"}},
        {"count", Type::Count, {"format", "font", "align"}},
        {"line", Type::Line, {"pen"}},
        {"box", Type::Box, {"pen"}},
        {"image", Type::Image, {"file"}},
        {"barcode", Type::Barcode, {"symbology", "data"}},
    };
    const TypeKeys* kind = nullptr;
    for (const TypeKeys& k : kTypes)
        if (type == QLatin1String(k.name))
            kind = &k;
    if (!kind)
        fail(where, QStringLiteral("unknown item type \"%1\".").arg(type));
    it.type = kind->type;
    // The six common keys are allowed for every type.
    QStringList allowed = {"type", "name", "x", "y", "width", "height"};
    allowed += kind->keys;
    checkKeys(o, allowed, where);
    it.name = text(o, "name", where);
    it.rect = QRectF(number(o, "x", 0, where), number(o, "y", 0, where),
                     number(o, "width", 0, where), number(o, "height", 0, where));
    // Font, canGrow, pen, format and alignment are read for every type. For types that may not
    // carry these keys, checkKeys has already rejected them, so they keep their defaults: the
    // report font, false, 0.75, no format and left alignment.
    it.font = font(o.value(QLatin1String("font")), def_.font, where);
    it.canGrow = flag(o, "canGrow", false, where);
    it.pen = number(o, "pen", 0.75, where);
    it.format = FieldFormat(text(o, "format", where));

    const QString align = text(o, "align", where).toLower();
    if (align.isEmpty() || align == QLatin1String("left"))
        it.alignment = Qt::AlignLeft;
    else if (align == QLatin1String("center"))
        it.alignment = Qt::AlignHCenter;
    else if (align == QLatin1String("right"))
        it.alignment = Qt::AlignRight;
    else
        fail(where, QStringLiteral("\"align\" is \"left\", \"center\" or \"right\"."));

    // Line items skip the size check, so a line may have zero width or height. Every other type
    // needs both above 0.
    const bool sized = it.rect.width() > 0 && (it.rect.height() > 0 || it.type == Type::Line);
    if (!sized && it.type != Type::Line)
        fail(where, QStringLiteral("the item needs a width and a height above 0."));

    switch (it.type) {
    case Type::Text:
        it.text = textTemplate(text(o, "text", where), where);
        break;
    case Type::Field:
    case Type::Sum:
        it.field = reference(text(o, "field", where, true), where);
        // The field's slot records its query, which must be the detail query; a parameter or
        // special reference also fails.
        if (it.type == Type::Sum && (it.field.kind != Reference::Kind::Field ||
                                     def_.fields.at(it.field.index).query != def_.detailQuery))
            fail(where, QStringLiteral("a sum adds up a field of the detail query, not \"%1\".")
                            .arg(it.field.text));
        // A field or sum without a name takes its reference text, for example "qty".
        if (it.name.isEmpty())
            it.name = it.field.text;
        break;
    case Type::Image: {
        const QString file = text(o, "file", where, true);
        // Relative paths are resolved against the definition's folder. The picture's time and size
        // are recorded before loading for the cache check.
        const QString path = folder_.absoluteFilePath(file);
        const QFileInfo picture(path);
        pictures_.append({path, picture.lastModified(), picture.size()});
        if (!it.image.load(path))
            fail(where, QStringLiteral("the picture \"%1\" cannot be read.").arg(file));
        break;
    }
    case Type::Barcode: {
        const auto s = symbologyFromName(text(o, "symbology", where, true));
        if (!s)
            fail(where, QStringLiteral("the symbology is \"code128\", \"code39\" or \"qr\"."));
        it.symbology = *s;
        // The barcode data is a text template, so it may combine literal text with field and
        // parameter references.
        it.text = textTemplate(text(o, "data", where, true), where);
        break;
    }
    case Type::Count:
    case Type::Line:
    case Type::Box:
        break;
    }
    return it;
}

// A missing section comes back empty with present false. Extra lists keys allowed besides height
// and items, such as the detail section's "query".
SectionDef Reader::section(const QJsonValue& v, const QString& where, Keys extra) {
    SectionDef s;
    if (v.isUndefined())
        return s;
    const QJsonObject o = object(v, where);
    QStringList allowed = {"height", "items"};
    for (const char* k : extra)
        allowed << QLatin1String(k);
    checkKeys(o, allowed, where);
    s.present = true;
    const QJsonArray items =
        array(o.value(QLatin1String("items")), where + QStringLiteral(".items"));
    double bottom = 0;
    for (qsizetype i = 0; i < items.size(); ++i) {
        s.items.append(item(items.at(i), QStringLiteral("%1.items[%2]").arg(where).arg(i)));
        bottom = qMax(bottom, s.items.last().rect.bottom());
    }
    // Without a height, the section is as high as its lowest item bottom: items ending at 20 and
    // 35 give 35.
    s.height = number(o, "height", bottom, where);
    if (s.height < 0)
        fail(where, QStringLiteral("the height cannot be below 0."));
    return s;
}

void Reader::readSections(const QJsonValue& v, const QJsonValue& groups) {
    const QString at = QStringLiteral("sections");
    const QJsonObject o = v.isUndefined() ? QJsonObject() : object(v, at);
    checkKeys(o, {"reportHeader", "pageHeader", "detail", "reportFooter", "pageFooter"}, at);

    // The detail query comes first: the other sections' fields default to it.
    const QJsonValue detail = o.value(QLatin1String("detail"));
    // By default the detail query is the first query, or -1 when there are none.
    def_.detailQuery = def_.queries.isEmpty() ? -1 : 0;
    if (detail.isObject() && detail.toObject().contains(QLatin1String("query"))) {
        const QString name = text(detail.toObject(), "query", at + QStringLiteral(".detail"));
        // Names are unique ignoring case, so at most one query matches.
        def_.detailQuery = -1;
        for (qsizetype i = 0; i < def_.queries.size(); ++i)
            if (def_.queries.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
                def_.detailQuery = int(i);
        if (def_.detailQuery < 0)
            fail(at + QStringLiteral(".detail"), QStringLiteral("unknown query \"%1\".").arg(name));
    }

    def_.reportHeader =
        section(o.value(QLatin1String("reportHeader")), at + QStringLiteral(".reportHeader"));
    def_.pageHeader =
        section(o.value(QLatin1String("pageHeader")), at + QStringLiteral(".pageHeader"));
    def_.detail = section(detail, at + QStringLiteral(".detail"), {"query"});
    def_.reportFooter =
        section(o.value(QLatin1String("reportFooter")), at + QStringLiteral(".reportFooter"));
    def_.pageFooter =
        section(o.value(QLatin1String("pageFooter")), at + QStringLiteral(".pageFooter"));

    // Groups are read after the sections, because each group's field must belong to the detail
    // query resolved above.
    const QJsonArray list = array(groups, QStringLiteral("groups"));
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString gat = QStringLiteral("groups[%1]").arg(i);
        const QJsonObject g = object(list.at(i), gat);
        checkKeys(g, {"field", "header", "footer"}, gat);
        GroupDef group;
        group.field = reference(text(g, "field", gat, true), gat);
        if (group.field.kind != Reference::Kind::Field ||
            def_.fields.at(group.field.index).query != def_.detailQuery)
            fail(gat, QStringLiteral("a group follows a field of the detail query, not \"%1\".")
                          .arg(group.field.text));
        group.header = section(g.value(QLatin1String("header")), gat + QStringLiteral(".header"));
        group.footer = section(g.value(QLatin1String("footer")), gat + QStringLiteral(".footer"));
        def_.groups.append(group);
    }
}

ReportDefinition Reader::read(const QByteArray& bytes) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        const int line = int(bytes.left(error.offset).count('\n')) + 1;
        raise(QStringLiteral("%1: line %2: not a valid report definition: %3.")
                  .arg(file_)
                  .arg(line)
                  .arg(error.errorString()),
              kOpenSource);
    }
    if (!doc.isObject())
        raise(QStringLiteral("%1: not a valid report definition: an object {…} is expected.")
                  .arg(file_),
              kOpenSource);
    const QJsonObject root = doc.object();
    checkKeys(root,
              {"title", "page", "font", "promptForParameters", "parameters", "tables", "queries",
               "groups", "sections"},
              QStringLiteral("the definition"));
    def_.title = text(root, "title", QStringLiteral("title"));
    def_.font =
        font(root.value(QLatin1String("font")), ReportFont(), QStringLiteral("the definition"));
    def_.promptForParameters =
        flag(root, "promptForParameters", false, QStringLiteral("the definition"));
    readPage(root.value(QLatin1String("page")));
    readParameters(root.value(QLatin1String("parameters")));
    readTables(root.value(QLatin1String("tables")));
    readQueries(root.value(QLatin1String("queries")));
    readSections(root.value(QLatin1String("sections")), root.value(QLatin1String("groups")));
    return def_;
}
} // namespace

namespace {
// A definition read before, kept while its file and its pictures stay as they were.
struct KeptDefinition {
    // The exact file contents, the pictures loaded while reading, and the resulting definition.
    QByteArray bytes;
    QList<Reader::Picture> pictures;
    ReportDefinition definition;

    // The kept definition is stale when the bytes differ or when any picture's modification time
    // or size has changed. A removed picture counts as changed because its time and size no longer
    // match.
    bool unchanged(const QByteArray& now) const {
        if (now != bytes)
            return false;
        for (const Reader::Picture& picture : pictures) {
            const QFileInfo current(picture.path);
            if (current.lastModified() != picture.modified || current.size() != picture.size)
                return false;
        }
        return true;
    }
};

// Guards kept, so readDefinition can be called from several threads.
QMutex keptMutex;
QHash<QString, KeptDefinition> kept; // by path
} // namespace

// The file is read on every call. The kept definition is reused only if unchanged() holds for
// those bytes. Parsing runs outside the lock, so two threads may read the same file together and
// the later insert replaces the earlier one. A definition that fails to read raises before insert
// and is not kept.
ReportDefinition readDefinition(const QString& path) {
    QFile f(path);
    if (!f.exists())
        raise(QStringLiteral("The report file \"%1\" does not exist.")
                  .arg(QDir::toNativeSeparators(path)),
              kOpenSource);
    if (!f.open(QIODevice::ReadOnly))
        raise(QStringLiteral("The report file \"%1\" cannot be read: %2")
                  .arg(QDir::toNativeSeparators(path), f.errorString()),
              kOpenSource);
    const QByteArray bytes = f.readAll();
    {
        const QMutexLocker lock(&keptMutex);
        const auto it = kept.constFind(path);
        if (it != kept.cend() && it->unchanged(bytes))
            return it->definition;
    }
    Reader reader(path);
    ReportDefinition definition = reader.read(bytes);
    const QMutexLocker lock(&keptMutex);
    kept.insert(path, {bytes, reader.pictures(), definition});
    return definition;
}

} // namespace platform::report
