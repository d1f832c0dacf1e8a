/*
 * Reads exported report files back by running outside programs and parsing what they print.
 * readXls runs an embedded Python script under the system python3 with xlrd; the script prints one
 * JSON object describing a sheet, which is parsed into an XlsSheet. rtfText runs unrtf in text
 * mode and drops its banner lines. Each waits up to sixty seconds; on a timeout or a nonzero exit,
 * readXls fills XlsSheet::error and rtfText returns a note in place of the text. XlsSheet's
 * helpers then search and print rows of the parsed cells.
 */
#include "support/ExportReaders.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace support {
namespace {

// The system's own Python, which has python3-xlrd (another python3 first on PATH may not).
const QString kPython = QStringLiteral("/usr/bin/python3");

// Takes the path as argv[1] and the sheet index as argv[2]. For each cell it records xlrd's type,
// its value, its XF record's format string and whether its font is bold. A column without a
// colinfo entry gets width -1.
const char* const kXlsScript = R"py(
import json, sys, xlrd
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
sheet = book.sheet_by_index(int(sys.argv[2]))
rows = []
for r in range(sheet.nrows):
    row = []
    for c in range(sheet.ncols):
        cell = sheet.cell(r, c)
        xf = book.xf_list[cell.xf_index]
        row.append({"t": cell.ctype, "v": cell.value,
                    "f": book.format_map[xf.format_key].format_str,
                    "b": book.font_list[xf.font_index].bold == 1})
    rows.append(row)
widths = [sheet.colinfo_map[c].width if c in sheet.colinfo_map else -1 for c in range(sheet.ncols)]
print(json.dumps({"name": sheet.name, "rows": rows, "widths": widths, "sheets": book.nsheets}))
)py";

} // namespace

QStringList XlsSheet::rowTexts(int row) const {
    QStringList texts;
    if (row < 0 || row >= rows.size())
        return texts;
    // Text cells give their value as is, and number cells give up to 15 significant digits, so 3.0
    // prints "3" and 1234.5 prints "1234.5". Any other cell type is skipped.
    for (const XlsCell& cell : rows.at(row)) {
        if (cell.type == 1)
            texts << cell.value.toString();
        else if (cell.type == 2)
            texts << QString::number(cell.value.toDouble(), 'g', 15);
    }
    return texts;
}

int XlsSheet::rowWith(const QString& text) const {
    // Only text cells are compared, by exact match, top to bottom and left to right; a number cell
    // never matches.
    for (qsizetype r = 0; r < rows.size(); ++r)
        for (const XlsCell& cell : rows.at(r))
            if (cell.type == 1 && cell.value.toString() == text)
                return int(r);
    return -1;
}

XlsSheet readXls(const QString& path, int index) {
    XlsSheet sheet;
    QProcess p;
    // The script goes in by -c, so no temporary file is written.
    p.start(kPython,
            {QStringLiteral("-c"), QString::fromLatin1(kXlsScript), path, QString::number(index)});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        sheet.error = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
        // A process that never started leaves stderr empty; the fixed note keeps error non-empty
        // on every failure.
        if (sheet.error.isEmpty())
            sheet.error = QStringLiteral("xlrd did not run");
        return sheet;
    }
    // Output that is not a JSON object gives an empty object, so the sheet comes back with no
    // rows, zero sheets and an empty error.
    const QJsonObject o = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    sheet.name = o.value(QStringLiteral("name")).toString();
    sheet.sheets = o.value(QStringLiteral("sheets")).toInt();
    for (const QJsonValue& r : o.value(QStringLiteral("rows")).toArray()) {
        QList<XlsCell> row;
        for (const QJsonValue& c : r.toArray()) {
            const QJsonObject cell = c.toObject();
            // The fields go in XlsCell's declared order: type, value, format, bold. JSON numbers
            // become doubles and text becomes QString.
            row.append({cell.value(QStringLiteral("t")).toInt(),
                        cell.value(QStringLiteral("v")).toVariant(),
                        cell.value(QStringLiteral("f")).toString(),
                        cell.value(QStringLiteral("b")).toBool()});
        }
        sheet.rows.append(row);
    }
    for (const QJsonValue& w : o.value(QStringLiteral("widths")).toArray())
        sheet.widths.append(w.toInt());
    return sheet;
}

QString rtfText(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("unrtf"), {QStringLiteral("--text"), path});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("<unrtf failed: %1>")
            .arg(QString::fromLocal8Bit(p.readAllStandardError()).trimmed());
    QStringList lines;
    for (const QString& line :
         QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (!line.startsWith(QLatin1String("###")))
            lines << line;
    return lines.join(QLatin1Char('\n'));
}

} // namespace support
