#pragma once

#include "platform/report/Barcode.h"
#include "platform/report/FieldFormat.h"
#include "platform/report/PageModel.h"

#include <QImage>
#include <QMarginsF>
#include <QVector>

namespace platform::report {

// A value an item or a query refers to, read from the definition once:
// "?NAME" a parameter field, "Column" a column of the detail query, "Query.Column" a column of
// another query (its first row), "#Page", "#Pages", "#Title" values of the printed report.
struct Reference {
    enum class Kind { Parameter, Field, Page, Pages, Title };
    Kind kind = Kind::Field;
    QString text;   // as written, for messages
    int index = -1; // parameter: its position; field: its slot in ReportDefinition::fields
};

// A column that items read; fill() finds its position in the query's result.
struct FieldSlot {
    int query = -1;
    QString column;
    QString where; // the first place that names it, for messages
};

// Text with references in braces: "Slip No. {?REFNUM}"; "{{" and "}}" stand for braces.
struct TextTemplate {
    struct Segment {
        QString literal;
        int reference = -1; // into references, or -1 for literal text
    };
    QVector<Segment> segments;
    QVector<Reference> references;

    bool uses(Reference::Kind kind) const;
};

struct ItemDef {
    enum class Type { Text, Field, Sum, Count, Line, Box, Image, Barcode };
    Type type = Type::Text;
    QString name;
    QString where; // "sections.detail.items[2]"
    QRectF rect;   // points, from the band's top-left corner (inside the left margin)
    ReportFont font;
    Qt::Alignment alignment = Qt::AlignLeft;
    bool canGrow = false;
    TextTemplate text; // text items; a barcode's data
    Reference field;   // field and sum items
    FieldFormat format;
    double pen = 0.75;
    QImage image;
    Symbology symbology = Symbology::Code128;
};

struct SectionDef {
    bool present = false;
    double height = 0;
    QVector<ItemDef> items;

    bool uses(Reference::Kind kind) const;
};

struct GroupDef {
    Reference field; // a column of the detail query
    SectionDef header;
    SectionDef footer;
};

struct ParameterDef {
    QString name; // as the report knows it: letter case and blanks as written
    QVariant value;
    bool hasValue = false;
};

struct TableDef {
    QString name;
    QString location;
};

// A query: its text cut into SQL, table references and parameter references; or a call of the
// data-source procedure that a table entry locates, with its arguments.
struct QueryDef {
    struct Piece {
        enum class Kind { Sql, Table, Parameter };
        Kind kind = Kind::Sql;
        QString sql;
        int index = -1;
    };
    // An argument of a procedure: a parameter field's current value, or a value written out.
    struct Argument {
        int parameter = -1;
        QVariant value;
    };
    QString name;
    QString sql;
    QVector<Piece> pieces;
    int procedure = -1; // the table entry naming the procedure; -1 for an SQL query
    QVector<Argument> arguments;
};

struct ReportDefinition {
    QString path;
    QString name; // file name without folder and suffix
    QString title;
    QSizeF pageSize; // as the paper lies
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins;
    int copies = 1;
    ReportFont font;
    bool promptForParameters = false;

    QVector<ParameterDef> parameters;
    QVector<TableDef> tables;
    QVector<QueryDef> queries;
    QVector<FieldSlot> fields;
    int detailQuery = -1;

    SectionDef reportHeader;
    SectionDef pageHeader;
    QVector<GroupDef> groups;
    SectionDef detail;
    SectionDef reportFooter;
    SectionDef pageFooter;
};

// Reads a definition file; any fault (missing file, bad JSON, unknown key, reference or table
// location) raises an AppError that names the file and the place. A definition read before is
// kept while its file and pictures stay as they were, and not parsed again.
ReportDefinition readDefinition(const QString& path);

// The index of the parameter field whose trimmed, upper-cased name is `name`
// (trimmed and upper-cased too), or -1.
int findParameter(const QVector<ParameterDef>& parameters, const QString& name);

} // namespace platform::report
