// The Excel 8.0 export: the report's printed lines as the cells of one BIFF8 worksheet, in the
// compound-file container Excel opens. Only what a sheet of texts and numbers needs is written:
// fonts, cell formats, one sheet, the shared strings with their index, rows and cells.

#include "platform/Money.h"
#include "platform/report/Export.h"
#include "platform/report/ExportSupport.h"
#include "platform/report/ReportError.h"

#include <QDataStream>
#include <QHash>
#include <QRegularExpression>
#include <QtEndian>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <vector>

namespace platform::report {
namespace {

const QString kExportSource = QStringLiteral("Report.Export");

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
        // A two-unit character never splits: a reader reads each record's part of a string as
        // text of its own.
        const auto unitsAt = [&](qsizetype k) {
            return !latin && s.at(k).isHighSurrogate() && k + 1 < s.size() &&
                           s.at(k + 1).isLowSurrogate()
                       ? 2
                       : 1;
        };
        // The length and flags never split; start the string afresh when they and its first
        // character do not fit.
        if (body.size() + 3 + (s.isEmpty() ? 1 : unitsAt(0)) * charBytes > kMaxRecord)
            flush();
        // The pending record will start where the stream ends now.
        if (i % perBucket == 0)
            buckets.append({quint32(out.size() + 4 + body.size()), int(4 + body.size())});
        body.u16(int(s.size()));
        body.u8(latin ? 0 : 1);
        for (qsizetype k = 0; k < s.size();) {
            const int units = unitsAt(k);
            if (body.size() + units * charBytes > kMaxRecord) {
                flush();
                body.u8(latin ? 0 : 1); // the characters go on in a CONTINUE record
            }
            for (const qsizetype end = k + units; k < end; ++k) {
                if (latin)
                    body.u8(s.at(k).unicode());
                else
                    body.u16(s.at(k).unicode());
            }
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

// One stream named "Workbook" in a version-3 compound file of 512-byte sectors: the header,
// the stream, one directory sector, then the allocation table and, past 109 table sectors, the
// sectors that list the further ones. The stream is padded to 4,096 bytes so that it never goes
// into the small-stream area; `streamSize` counts that padding.
class Container {
public:
    explicit Container(quint32 streamSize)
        : streamSize_(streamSize), streamSectors_((streamSize + kSector - 1) / kSector) {
        for (;;) {
            const quint32 total = streamSectors_ + 1 + fatSectors_ + difatSectors_;
            const quint32 neededFat = (total + kEntriesPerSector - 1) / kEntriesPerSector;
            const quint32 neededDifat =
                neededFat > 109
                    ? (neededFat - 109 + kEntriesPerSector - 2) / (kEntriesPerSector - 1)
                    : 0;
            if (neededFat == fatSectors_ && neededDifat == difatSectors_)
                break;
            fatSectors_ = neededFat;
            difatSectors_ = neededDifat;
        }
    }

    // What comes before the stream.
    QByteArray head() const {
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
        header.u32(fatSectors_);
        header.u32(directorySector());
        header.u32(0);
        header.u32(4096);
        header.u32(kEndOfChain); // no small-sector table
        header.u32(0);
        header.u32(difatSectors_ ? firstDifat() : kEndOfChain);
        header.u32(difatSectors_);
        for (quint32 i = 0; i < 109; ++i)
            header.u32(i < fatSectors_ ? firstFat() + i : kFree);
        return header.data();
    }

    // The stream's last sector filled up, the directory and the tables.
    QByteArray tail() const {
        Bytes file;
        file.zeros(streamSectors_ * kSector - streamSize_);
        directoryEntry(file, QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0);
        directoryEntry(file, QStringLiteral("Workbook"), 2, kFree, 0, streamSize_);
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
        QList<quint32> fat(fatSectors_ * kEntriesPerSector, kFree);
        for (quint32 i = 0; i < streamSectors_; ++i)
            fat[i] = i + 1 < streamSectors_ ? i + 1 : kEndOfChain;
        fat[directorySector()] = kEndOfChain;
        for (quint32 i = 0; i < fatSectors_; ++i)
            fat[firstFat() + i] = kFatSector;
        for (quint32 i = 0; i < difatSectors_; ++i)
            fat[firstDifat() + i] = kDifatSector;
        for (quint32 entry : std::as_const(fat))
            file.u32(entry);
        for (quint32 d = 0; d < difatSectors_; ++d) {
            for (quint32 i = 0; i < kEntriesPerSector - 1; ++i) {
                const quint32 fatIndex = 109 + d * (kEntriesPerSector - 1) + i;
                file.u32(fatIndex < fatSectors_ ? firstFat() + fatIndex : kFree);
            }
            file.u32(d + 1 < difatSectors_ ? firstDifat() + d + 1 : kEndOfChain);
        }
        return file.data();
    }

private:
    static constexpr quint32 kEntriesPerSector = kSector / 4;
    quint32 directorySector() const { return streamSectors_; }
    quint32 firstFat() const { return directorySector() + 1; }
    quint32 firstDifat() const { return firstFat() + fatSectors_; }

    quint32 streamSize_;
    quint32 streamSectors_;
    quint32 fatSectors_ = 1;
    quint32 difatSectors_ = 0;
};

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
        // An amount handed to the report as money (a total the window passes) is a number too.
        return v.typeId() == qMetaTypeId<Money>();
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

// A sheet's name: at most 31 units, a two-unit character kept whole, none of []:*?/\.
QString sheetName(const QString& name) {
    QString s = exporting::wholeCharacters(name);
    static const QRegularExpression forbidden(QStringLiteral("[\\[\\]:*?/\\\\]"));
    s.replace(forbidden, QStringLiteral("_"));
    s = exporting::leftWhole(s, 31);
    return s.isEmpty() ? QStringLiteral("Report") : s;
}

// A printed piece of a sheet's line as the cells need it, kept in a scratch file between
// reading the pages and writing the sheet (the columns come from every page's items).
struct XlsPiece {
    double left = 0;
    double right = 0;
    bool alignRight = false;
    bool bold = false;
    bool number = false; // a value printed as a number
    double value = 0;
    int numberFormat = 0;
    QString text;
};

QDataStream& operator<<(QDataStream& out, const XlsPiece& p) {
    return out << p.left << p.right << p.alignRight << p.bold << p.number << p.value
               << qint32(p.numberFormat) << p.text;
}

QDataStream& operator>>(QDataStream& in, XlsPiece& p) {
    qint32 numberFormat = 0;
    in >> p.left >> p.right >> p.alignRight >> p.bold >> p.number >> p.value >> numberFormat >>
        p.text;
    p.numberFormat = numberFormat;
    return in;
}

constexpr qint64 kSheetRows = 65536;

// A cell holds at most 32,767 characters (what a spreadsheet program keeps of a cell, and what
// the string's length field may count); a longer text is cut there, never inside a surrogate
// pair.
constexpr qsizetype kXlsCellCharacters = 32767;
QString xlsCellText(const QString& text) {
    return exporting::leftWhole(exporting::wholeCharacters(text), kXlsCellCharacters);
}

// The name of the sheet `index` (0-based): the report's, then "Name (2)", "Name (3)", ...
QString sheetName(const QString& name, qint64 index) {
    if (index == 0)
        return sheetName(name);
    const QString suffix = QStringLiteral(" (%1)").arg(index + 1);
    return exporting::leftWhole(sheetName(name), 31 - suffix.size()) + suffix;
}

} // namespace

void streamXls(PageSource& pages, const QString& path) {
    const PageModel& model = pages.description();
    // The lines that go into the sheets, page by page into the scratch file: headings once, no
    // page footers.
    exporting::ScratchFile lines;
    QDataStream linesOut(lines.device());
    qint64 rowCount = 0;
    std::set<double> lefts;
    std::set<double> allLefts;
    for (int p = 0; p < pages.pageCount(); ++p) {
        QList<const PageItem*> items;
        for (const PageItem& item : pages.page(p).items) {
            // A detail column stays a column where all its values are empty, so that its
            // heading keeps a cell of its own.
            if (item.kind == ItemKind::Text && item.section == SectionKind::Detail &&
                item.text.isEmpty())
                lefts.insert(item.rect.left());
            if (item.kind != ItemKind::Text || item.text.isEmpty() ||
                item.section == SectionKind::PageFooter ||
                (item.section == SectionKind::PageHeader && p > 0))
                continue;
            items.append(&item);
            (item.section == SectionKind::Detail ? lefts : allLefts).insert(item.rect.left());
        }
        const auto printed =
            exporting::printedLines(items, [](const PageItem* i) { return i->rect; });
        for (const auto& line : printed) {
            linesOut << qint32(line.pieces.size());
            for (const PageItem* item : line.pieces) {
                const bool number = isNumeric(item->value) && printsNumber(item->text);
                linesOut << XlsPiece{item->rect.left(),
                                     item->rect.right(),
                                     bool(item->alignment & Qt::AlignRight),
                                     item->font.bold,
                                     number,
                                     number ? item->value.toDouble() : 0,
                                     number ? numberFormatOf(item->text) : 0,
                                     item->text};
            }
        }
        rowCount += printed.size();
    }
    lines.rewind();

    // Columns start where the detail items stand (or, without detail rows, every item).
    if (lefts.empty())
        lefts = allLefts;
    QList<double> columns;
    for (double x : lefts)
        if (columns.isEmpty() || x > columns.last() + 1)
            columns.append(x);
    if (columns.isEmpty())
        columns.append(0);
    if (columns.size() > 256)
        columns.resize(256);
    // An item belongs to the column its aligned edge stands in: a right-aligned total under
    // the column it closes, anything else (a centred heading too) where it begins.
    auto columnOf = [&](const XlsPiece& piece) {
        double x = piece.left;
        if (piece.alignRight)
            x = piece.right - 2;
        int c = 0;
        while (c + 1 < columns.size() && columns.at(c + 1) <= x + 1)
            ++c;
        return c;
    };
    QList<double> rights(columns.size(), 0);

    // The cells, 32 rows at a time, into the scratch file of the sheets' rows; where each sheet's
    // rows end there.
    QStringList strings;
    QHash<QString, int> stringIndex;
    int references = 0;
    CellFormats formats;
    exporting::ScratchFile sheetRows;
    QList<qint64> sheetEnds;
    Bytes block;
    std::vector<std::map<int, Cell>> cells;
    cells.reserve(32);
    const auto flushBlock = [&](qint64 firstRow) {
        for (size_t i = 0; i < cells.size(); ++i) {
            if (cells.at(i).empty())
                continue;
            Bytes b;
            b.u16(int((firstRow + qint64(i)) % kSheetRows));
            b.u16(cells.at(i).begin()->first);
            b.u16(cells.at(i).rbegin()->first + 1);
            b.u16(255);
            b.u16(0);
            b.u16(0);
            b.u16(0x0100);
            b.u16(15);
            record(block, 0x0208, b);
        }
        for (size_t i = 0; i < cells.size(); ++i) {
            for (const auto& [c, cell] : cells.at(i)) {
                Bytes b;
                b.u16(int((firstRow + qint64(i)) % kSheetRows));
                b.u16(c);
                b.u16(cell.xf);
                if (cell.isNumber) {
                    b.f64(cell.number);
                    record(block, 0x0203, b);
                } else {
                    b.u32(quint32(cell.string));
                    record(block, 0x00FD, b);
                }
            }
        }
        if (sheetRows.device()->write(block.data()) != block.size())
            raise(QStringLiteral("The export's scratch file failed: %1")
                      .arg(sheetRows.device()->errorString()),
                  kExportSource);
        block = Bytes();
        cells.clear();
    };
    QDataStream linesIn(lines.device());
    for (qint64 r = 0; r < rowCount; ++r) {
        qint32 count = 0;
        linesIn >> count;
        std::map<int, QList<XlsPiece>> byColumn;
        for (qint32 i = 0; i < count; ++i) {
            XlsPiece piece;
            linesIn >> piece;
            const int c = columnOf(piece);
            rights[c] = std::max(rights.at(c), piece.right);
            byColumn[c].append(std::move(piece));
        }
        std::map<int, Cell>& row = cells.emplace_back();
        for (const auto& [c, pieces] : byColumn) {
            Cell cell;
            const XlsPiece& first = pieces.first();
            if (pieces.size() == 1 && first.number) {
                cell.isNumber = true;
                cell.number = first.value;
                cell.xf = formats.of(first.bold, first.numberFormat);
            } else {
                // Texts that share a column on one line share its cell.
                QStringList texts;
                for (const XlsPiece& piece : pieces)
                    texts << piece.text;
                const QString text = xlsCellText(texts.join(QLatin1Char(' ')));
                auto found = stringIndex.constFind(text);
                if (found == stringIndex.cend()) {
                    stringIndex.insert(text, int(strings.size()));
                    strings.append(text);
                    cell.string = int(strings.size() - 1);
                } else {
                    cell.string = found.value();
                }
                cell.xf = formats.of(first.bold, 0);
                ++references;
            }
            row[c] = cell;
        }
        if (cells.size() == 32 || r + 1 == rowCount || (r + 1) % kSheetRows == 0)
            flushBlock(r + 1 - qint64(cells.size()));
        if ((r + 1) % kSheetRows == 0 || r + 1 == rowCount)
            sheetEnds.append(sheetRows.device()->pos());
    }
    if (sheetEnds.isEmpty())
        sheetEnds.append(0);
    sheetRows.rewind();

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
    QList<qsizetype> boundSheets;
    for (qsizetype i = 0; i < sheetEnds.size(); ++i) {
        boundSheets.append(globals.size() + 4);
        Bytes b;
        b.u32(0); // where the sheet starts, set below
        b.u16(0);
        writeString(b, sheetName(model.name, i), true);
        record(globals, 0x0085, b);
    }
    sharedStrings(globals, strings, references);
    eof(globals);

    // Each sheet: its dimensions and columns, its rows, its window and end.
    const auto sheetHead = [&](qsizetype index) {
        Bytes sheet;
        bof(sheet, 0x0010);
        const qint64 first = qint64(index) * kSheetRows;
        Bytes b;
        b.u32(0);
        b.u32(quint32(std::min(kSheetRows, rowCount - first)));
        b.u16(0);
        b.u16(int(columns.size()));
        b.u16(0);
        record(sheet, 0x0200, b);
        for (qsizetype c = 0; c < columns.size(); ++c) {
            const double end = c + 1 < columns.size() ? columns.at(c + 1) : rights.at(c);
            const double points = std::max(12.0, end - columns.at(c));
            Bytes w;
            w.u16(int(c));
            w.u16(int(c));
            // Widths count 1/256 of the width of a digit of the sheet's font (Arial 10: 5.25
            // points); a little room keeps a printed value whole.
            w.u16(std::min(255 * 256, int(std::lround((points + 4) / 5.25 * 256))));
            w.u16(15);
            w.u16(0);
            w.u16(0);
            record(sheet, 0x007D, w);
        }
        return sheet;
    };
    const auto sheetTail = [](qsizetype index) {
        Bytes sheet;
        Bytes b;
        b.u16(index == 0 ? 0x06B6 : 0x00B6); // the first sheet is the one selected
        b.u16(0);
        b.u16(0);
        b.u16(0x40);
        b.u16(0);
        b.u16(0);
        b.u16(0);
        b.u32(0);
        record(sheet, 0x023E, b);
        eof(sheet);
        return sheet;
    };
    qint64 streamSize = globals.size();
    for (qsizetype i = 0; i < sheetEnds.size(); ++i) {
        globals.patch32(boundSheets.at(i), quint32(streamSize));
        const qint64 rowBytes = sheetEnds.at(i) - (i > 0 ? sheetEnds.at(i - 1) : 0);
        streamSize += sheetHead(i).size() + rowBytes + sheetTail(i).size();
    }
    if (streamSize > qint64(std::numeric_limits<quint32>::max()) - 2 * 1024 * 1024)
        raise(QStringLiteral("The report is too long for one workbook."), kExportSource);
    const qint64 padded = std::max<qint64>(streamSize, 4096);

    const Container container{quint32(padded)};
    exporting::OutputFile file(path);
    file.write(container.head());
    file.write(globals.data());
    for (qsizetype i = 0; i < sheetEnds.size(); ++i) {
        file.write(sheetHead(i).data());
        qint64 left = sheetEnds.at(i) - (i > 0 ? sheetEnds.at(i - 1) : 0);
        while (left > 0) {
            const QByteArray chunk = sheetRows.device()->read(std::min<qint64>(left, 1 << 20));
            if (chunk.isEmpty())
                raise(QStringLiteral("The export's scratch file failed: %1")
                          .arg(sheetRows.device()->errorString()),
                      kExportSource);
            file.write(chunk);
            left -= chunk.size();
        }
        file.write(sheetTail(i).data());
    }
    file.write(QByteArray(padded - streamSize, '\0'));
    file.write(container.tail());
    file.commit();
}

void writeXls(const PageModel& model, const QString& path) {
    ModelPages pages(model);
    streamXls(pages, path);
}

} // namespace platform::report
