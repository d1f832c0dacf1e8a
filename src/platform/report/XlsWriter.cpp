// The Excel 8.0 export: the report's printed lines as the cells of one BIFF8 worksheet, in the
// compound-file container Excel opens. Only what a sheet of texts and numbers needs is written:
// fonts, cell formats, one sheet, the shared strings with their index, rows and cells.

#include "platform/report/Export.h"
#include "platform/report/ExportSupport.h"
#include "platform/report/ReportError.h"

#include <QHash>
#include <QRegularExpression>
#include <QtEndian>
#include <cmath>
#include <map>

namespace platform::report {
namespace {

const QString kSource = QStringLiteral("Report.Export");

// --- little-endian bytes ----------------------------------------------------------------------

class Bytes {
public:
    void u8(int v) { data_.append(char(v & 0xFF)); }
    void u16(int v) {
        u8(v);
        u8(v >> 8);
    }
    void u32(quint32 v) {
        u16(int(v & 0xFFFF));
        u16(int(v >> 16));
    }
    void f64(double v) {
        char b[8];
        qToLittleEndian(v, b);
        data_.append(b, 8);
    }
    void raw(const QByteArray& b) { data_.append(b); }
    void zeros(qsizetype n) { data_.append(QByteArray(n, '\0')); }
    qsizetype size() const { return data_.size(); }
    void patch32(qsizetype at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            data_[at + i] = char((v >> (8 * i)) & 0xFF);
    }
    const QByteArray& data() const { return data_; }

private:
    QByteArray data_;
};

// Whether a text can be stored one byte a character (BIFF8's "compressed" strings).
bool fitsLatin1(const QString& s) {
    for (QChar c : s)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}

// A BIFF8 string with an 8-bit (short) or 16-bit length.
void writeString(Bytes& out, const QString& s, bool shortLength) {
    if (shortLength)
        out.u8(int(s.size()));
    else
        out.u16(int(s.size()));
    const bool latin = fitsLatin1(s);
    out.u8(latin ? 0 : 1);
    for (QChar c : s) {
        if (latin)
            out.u8(c.unicode());
        else
            out.u16(c.unicode());
    }
}

// --- the workbook stream ----------------------------------------------------------------------

constexpr int kMaxRecord = 8224; // the longest record body BIFF8 allows

void record(Bytes& out, int type, const Bytes& body) {
    out.u16(type);
    out.u16(int(body.size()));
    out.raw(body.data());
}

void bof(Bytes& out, int kind) {
    Bytes b;
    b.u16(0x0600); // BIFF8
    b.u16(kind);   // 0x0005 workbook globals, 0x0010 worksheet
    b.u16(0x0DBB);
    b.u16(0x07CC);
    b.u32(0);
    b.u32(6);
    record(out, 0x0809, b);
}

void eof(Bytes& out) {
    record(out, 0x000A, Bytes());
}

// One cell of the sheet.
struct Cell {
    bool isNumber = false;
    double number = 0;
    int string = -1; // index into the shared strings
    int xf = 15;
};

// The cell formats the export uses, after the 15 style formats and the default cell format.
struct CellFormats {
    // font 0 plain, 5 bold (BIFF8 has no font number 4); number format ids are Excel's own.
    QList<QPair<int, int>> list; // (font, number format)
    int of(bool bold, int numberFormat) {
        const QPair<int, int> key(bold ? 5 : 0, numberFormat);
        const qsizetype at = list.indexOf(key);
        if (at >= 0)
            return 16 + int(at);
        list.append(key);
        return 16 + int(list.size() - 1);
    }
};

void fontRecord(Bytes& out, bool bold) {
    Bytes b;
    b.u16(200);          // 10 points in twentieths
    b.u16(bold ? 1 : 0); // readers look at this bit as well as at the weight
    b.u16(0x7FFF);       // the window text colour
    b.u16(bold ? 700 : 400);
    b.u16(0);
    b.u8(0);
    b.u8(0);
    b.u8(0);
    b.u8(0);
    writeString(b, QStringLiteral("Arial"), true);
    record(out, 0x0031, b);
}

void xfRecord(Bytes& out, int font, int numberFormat, bool style) {
    Bytes b;
    b.u16(font);
    b.u16(numberFormat);
    b.u16(style ? 0xFFF5 : 0x0001); // style: locked, parent none; cell: locked, parent Normal
    b.u8(0x20);                     // bottom aligned
    b.u8(0);
    b.u8(0);
    b.u8(style ? 0 : 0x0C); // a cell format sets its own font and number format
    b.u32(0);
    b.u32(0);
    b.u16(0x20C0); // automatic pattern colours
    record(out, 0x00E0, b);
}

// The shared-string table, split into CONTINUE records where it outgrows one, with the index
// (EXTSST) Excel uses to find strings in it.
void sharedStrings(Bytes& out, const QStringList& strings, int references) {
    const int perBucket = std::max(8, int(std::ceil(strings.size() / 128.0)));
    struct Bucket {
        quint32 streamPos;
        int recordOffset;
    };
    QList<Bucket> buckets;

    Bytes body;
    body.u32(quint32(references));
    body.u32(quint32(strings.size()));
    int type = 0x00FC;
    auto flush = [&] {
        record(out, type, body);
        body = Bytes();
        type = 0x003C; // CONTINUE
    };
    for (qsizetype i = 0; i < strings.size(); ++i) {
        const QString& s = strings.at(i);
        const bool latin = fitsLatin1(s);
        const int charBytes = latin ? 1 : 2;
        // The length and flags never split; start the string afresh when they and one character
        // do not fit.
        if (body.size() + 3 + charBytes > kMaxRecord)
            flush();
        // The pending record will start where the stream ends now.
        if (i % perBucket == 0)
            buckets.append({quint32(out.size() + 4 + body.size()), int(4 + body.size())});
        body.u16(int(s.size()));
        body.u8(latin ? 0 : 1);
        for (QChar c : s) {
            if (body.size() + charBytes > kMaxRecord) {
                flush();
                body.u8(latin ? 0 : 1); // the characters go on in a CONTINUE record
            }
            if (latin)
                body.u8(c.unicode());
            else
                body.u16(c.unicode());
        }
    }
    flush();

    Bytes ext;
    ext.u16(perBucket);
    for (const Bucket& b : std::as_const(buckets)) {
        ext.u32(b.streamPos);
        ext.u16(b.recordOffset);
        ext.u16(0);
    }
    record(out, 0x00FF, ext);
}

// --- the compound-file container ----------------------------------------------------------------

constexpr quint32 kFree = 0xFFFFFFFF;
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFatSector = 0xFFFFFFFD;
constexpr quint32 kDifatSector = 0xFFFFFFFC;
constexpr int kSector = 512;

void directoryEntry(Bytes& out, const QString& name, int type, quint32 child, quint32 start,
                    quint32 size) {
    Bytes e;
    for (QChar c : name)
        e.u16(c.unicode());
    e.u16(0);
    e.zeros(64 - e.size());
    e.u16(int((name.size() + 1) * 2));
    e.u8(type); // 5 root, 2 stream
    e.u8(1);    // black
    e.u32(kFree);
    e.u32(kFree);
    e.u32(child);
    e.zeros(16 + 4 + 16); // class id, state bits, times
    e.u32(start);
    e.u32(size);
    e.u32(0);
    out.raw(e.data());
}

// One stream named "Workbook" in a version-3 compound file of 512-byte sectors. The stream is
// padded to 4,096 bytes so that it never goes into the small-stream area.
QByteArray compoundFile(QByteArray workbook) {
    if (workbook.size() < 4096)
        workbook.append(QByteArray(4096 - workbook.size(), '\0'));
    const quint32 streamSize = quint32(workbook.size());
    const quint32 streamSectors = (streamSize + kSector - 1) / kSector;
    workbook.append(QByteArray(streamSectors * kSector - streamSize, '\0'));

    // The stream, one directory sector, then the allocation table and, past 109 table
    // sectors, the sectors that list the further ones.
    const quint32 entriesPerSector = kSector / 4;
    quint32 fatSectors = 1;
    quint32 difatSectors = 0;
    for (;;) {
        const quint32 total = streamSectors + 1 + fatSectors + difatSectors;
        const quint32 neededFat = (total + entriesPerSector - 1) / entriesPerSector;
        const quint32 neededDifat =
            neededFat > 109 ? (neededFat - 109 + entriesPerSector - 2) / (entriesPerSector - 1) : 0;
        if (neededFat == fatSectors && neededDifat == difatSectors)
            break;
        fatSectors = neededFat;
        difatSectors = neededDifat;
    }
    const quint32 directorySector = streamSectors;
    const quint32 firstFat = directorySector + 1;
    const quint32 firstDifat = firstFat + fatSectors;

    QList<quint32> fat(fatSectors * entriesPerSector, kFree);
    for (quint32 i = 0; i < streamSectors; ++i)
        fat[i] = i + 1 < streamSectors ? i + 1 : kEndOfChain;
    fat[directorySector] = kEndOfChain;
    for (quint32 i = 0; i < fatSectors; ++i)
        fat[firstFat + i] = kFatSector;
    for (quint32 i = 0; i < difatSectors; ++i)
        fat[firstDifat + i] = kDifatSector;

    Bytes header;
    header.raw(QByteArray::fromHex("D0CF11E0A1B11AE1"));
    header.zeros(16);
    header.u16(0x003E);
    header.u16(0x0003);
    header.u16(0xFFFE);
    header.u16(9); // 512-byte sectors
    header.u16(6); // 64-byte small sectors
    header.zeros(6);
    header.u32(0); // directory sectors (always 0 in version 3)
    header.u32(fatSectors);
    header.u32(directorySector);
    header.u32(0);
    header.u32(4096);
    header.u32(kEndOfChain); // no small-sector table
    header.u32(0);
    header.u32(difatSectors ? firstDifat : kEndOfChain);
    header.u32(difatSectors);
    for (quint32 i = 0; i < 109; ++i)
        header.u32(i < fatSectors ? firstFat + i : kFree);

    Bytes file;
    file.raw(header.data());
    file.raw(workbook);
    directoryEntry(file, QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0);
    directoryEntry(file, QStringLiteral("Workbook"), 2, kFree, 0, streamSize);
    for (int i = 0; i < 2; ++i) {
        Bytes empty;
        empty.zeros(64);
        empty.u16(0);
        empty.u8(0);
        empty.u8(0);
        empty.u32(kFree);
        empty.u32(kFree);
        empty.u32(kFree);
        empty.zeros(36);
        empty.u32(0);
        empty.u32(0);
        empty.u32(0);
        file.raw(empty.data());
    }
    for (quint32 entry : std::as_const(fat))
        file.u32(entry);
    for (quint32 d = 0; d < difatSectors; ++d) {
        for (quint32 i = 0; i < entriesPerSector - 1; ++i) {
            const quint32 fatIndex = 109 + d * (entriesPerSector - 1) + i;
            file.u32(fatIndex < fatSectors ? firstFat + fatIndex : kFree);
        }
        file.u32(d + 1 < difatSectors ? firstDifat + d + 1 : kEndOfChain);
    }
    return file.data();
}

// --- from the page model to the sheet --------------------------------------------------------

bool isNumeric(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// Whether a value printed as a number: a count printed as "12 lines" stays a text, and so does
// a code printed with its leading zeros ("00042").
bool printsNumber(const QString& printed) {
    static const QRegularExpression number(QStringLiteral("^\\s*-?[0-9,]*\\.?[0-9]+\\s*$"));
    static const QRegularExpression code(QStringLiteral("^\\s*0[0-9]"));
    return number.match(printed).hasMatch() && !code.match(printed).hasMatch();
}

// Excel's own number format for a printed number: "#,##0.00", "#,##0", or General.
int numberFormatOf(const QString& printed) {
    static const QRegularExpression number(QStringLiteral("^-?[0-9,]*(?:\\.([0-9]+))?$"));
    const QRegularExpressionMatch m = number.match(printed.trimmed());
    if (!m.hasMatch())
        return 0;
    if (m.captured(1).size() == 2)
        return 4;
    if (m.captured(1).isEmpty() && printed.contains(QLatin1Char(',')))
        return 3;
    return 0;
}

QString sheetName(const QString& name) {
    QString s = name;
    static const QRegularExpression forbidden(QStringLiteral("[\\[\\]:*?/\\\\]"));
    s.replace(forbidden, QStringLiteral("_"));
    s = s.left(31);
    return s.isEmpty() ? QStringLiteral("Report") : s;
}

} // namespace

void writeXls(const PageModel& model, const QString& path) {
    // The lines that go into the sheet: headings once, no page footers.
    QList<QList<const PageItem*>> rows;
    QList<double> lefts;
    QList<double> allLefts;
    for (qsizetype p = 0; p < model.pages.size(); ++p) {
        QList<const PageItem*> items;
        for (const PageItem& item : model.pages.at(p).items) {
            // A detail column stays a column where all its values are empty, so that its
            // heading keeps a cell of its own.
            if (item.kind == ItemKind::Text && item.section == SectionKind::Detail &&
                item.text.isEmpty())
                lefts.append(item.rect.left());
            if (item.kind != ItemKind::Text || item.text.isEmpty() ||
                item.section == SectionKind::PageFooter ||
                (item.section == SectionKind::PageHeader && p > 0))
                continue;
            items.append(&item);
            (item.section == SectionKind::Detail ? lefts : allLefts).append(item.rect.left());
        }
        const auto lines =
            exporting::printedLines(items, [](const PageItem* i) { return i->rect; });
        for (const auto& line : lines)
            rows.append(line.pieces);
    }
    if (rows.size() > 65536)
        raise(QStringLiteral("The report has %1 lines; a sheet holds 65,536 at most.")
                  .arg(rows.size()),
              kSource);

    // Columns start where the detail items stand (or, without detail rows, every item).
    if (lefts.isEmpty())
        lefts = allLefts;
    std::sort(lefts.begin(), lefts.end());
    QList<double> columns;
    for (double x : std::as_const(lefts))
        if (columns.isEmpty() || x > columns.last() + 1)
            columns.append(x);
    if (columns.isEmpty())
        columns.append(0);
    if (columns.size() > 256)
        columns.resize(256);
    // An item belongs to the column its aligned edge stands in: a right-aligned total under
    // the column it closes, anything else (a centred heading too) where it begins.
    auto columnOf = [&](const PageItem& item) {
        double x = item.rect.left();
        if (item.alignment & Qt::AlignRight)
            x = item.rect.right() - 2;
        int c = 0;
        while (c + 1 < columns.size() && columns.at(c + 1) <= x + 1)
            ++c;
        return c;
    };
    QList<double> rights(columns.size(), 0);

    QStringList strings;
    QHash<QString, int> stringIndex;
    int references = 0;
    CellFormats formats;
    QList<std::map<int, Cell>> cells(rows.size());
    for (qsizetype r = 0; r < rows.size(); ++r) {
        std::map<int, QList<const PageItem*>> byColumn;
        for (const PageItem* item : std::as_const(rows.at(r))) {
            const int c = columnOf(*item);
            rights[c] = std::max(rights.at(c), item->rect.right());
            byColumn[c].append(item);
        }
        for (const auto& [c, items] : byColumn) {
            Cell cell;
            const PageItem* first = items.first();
            if (items.size() == 1 && isNumeric(first->value) && printsNumber(first->text)) {
                cell.isNumber = true;
                cell.number = first->value.toDouble();
                cell.xf = formats.of(first->font.bold, numberFormatOf(first->text));
            } else {
                // Texts that share a column on one line share its cell.
                QStringList texts;
                for (const PageItem* item : items)
                    texts << item->text;
                const QString text = texts.join(QLatin1Char(' '));
                auto found = stringIndex.constFind(text);
                if (found == stringIndex.cend()) {
                    stringIndex.insert(text, int(strings.size()));
                    strings.append(text);
                    cell.string = int(strings.size() - 1);
                } else {
                    cell.string = found.value();
                }
                cell.xf = formats.of(first->font.bold, 0);
                ++references;
            }
            cells[r][c] = cell;
        }
    }

    Bytes globals;
    bof(globals, 0x0005);
    {
        Bytes b;
        b.u16(1200); // UTF-16
        record(globals, 0x0042, b);
    }
    {
        Bytes b;
        b.u16(0);
        b.u16(0);
        b.u16(0x4000);
        b.u16(0x2000);
        b.u16(0x0038);
        b.u16(0);
        b.u16(0);
        b.u16(1);
        b.u16(0x0258);
        record(globals, 0x003D, b);
    }
    for (int i = 0; i < 4; ++i)
        fontRecord(globals, false);
    fontRecord(globals, true);
    for (int i = 0; i < 15; ++i)
        xfRecord(globals, 0, 0, true);
    xfRecord(globals, 0, 0, false);
    for (const auto& [font, numberFormat] : std::as_const(formats.list))
        xfRecord(globals, font, numberFormat, false);
    {
        Bytes b;
        b.u16(0x8000); // the built-in Normal style on format 0
        b.u8(0);
        b.u8(0xFF);
        record(globals, 0x0293, b);
    }
    const qsizetype boundSheetAt = globals.size() + 4;
    {
        Bytes b;
        b.u32(0); // where the sheet starts, set below
        b.u16(0);
        writeString(b, sheetName(model.name), true);
        record(globals, 0x0085, b);
    }
    sharedStrings(globals, strings, references);
    eof(globals);
    globals.patch32(boundSheetAt, quint32(globals.size()));

    Bytes sheet;
    bof(sheet, 0x0010);
    {
        Bytes b;
        b.u32(0);
        b.u32(quint32(rows.size()));
        b.u16(0);
        b.u16(int(columns.size()));
        b.u16(0);
        record(sheet, 0x0200, b);
    }
    for (qsizetype c = 0; c < columns.size(); ++c) {
        const double end = c + 1 < columns.size() ? columns.at(c + 1) : rights.at(c);
        const double points = std::max(12.0, end - columns.at(c));
        Bytes b;
        b.u16(int(c));
        b.u16(int(c));
        // Widths count 1/256 of the width of a digit of the sheet's font (Arial 10: 5.25 points);
        // a little room keeps a printed value whole.
        b.u16(std::min(255 * 256, int(std::lround((points + 4) / 5.25 * 256))));
        b.u16(15);
        b.u16(0);
        b.u16(0);
        record(sheet, 0x007D, b);
    }
    for (qsizetype block = 0; block < rows.size(); block += 32) {
        const qsizetype end = std::min(rows.size(), block + 32);
        for (qsizetype r = block; r < end; ++r) {
            if (cells.at(r).empty())
                continue;
            Bytes b;
            b.u16(int(r));
            b.u16(cells.at(r).begin()->first);
            b.u16(cells.at(r).rbegin()->first + 1);
            b.u16(255);
            b.u16(0);
            b.u16(0);
            b.u16(0x0100);
            b.u16(15);
            record(sheet, 0x0208, b);
        }
        for (qsizetype r = block; r < end; ++r) {
            for (const auto& [c, cell] : cells.at(r)) {
                Bytes b;
                b.u16(int(r));
                b.u16(c);
                b.u16(cell.xf);
                if (cell.isNumber) {
                    b.f64(cell.number);
                    record(sheet, 0x0203, b);
                } else {
                    b.u32(quint32(cell.string));
                    record(sheet, 0x00FD, b);
                }
            }
        }
    }
    {
        Bytes b;
        b.u16(0x06B6);
        b.u16(0);
        b.u16(0);
        b.u16(0x40);
        b.u16(0);
        b.u16(0);
        b.u16(0);
        b.u32(0);
        record(sheet, 0x023E, b);
    }
    eof(sheet);

    QByteArray workbook = globals.data();
    workbook.append(sheet.data());
    exporting::saveFile(path, compoundFile(workbook));
}

} // namespace platform::report
