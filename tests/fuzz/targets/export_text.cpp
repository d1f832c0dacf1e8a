// The .xls and .rtf writers' cell text: a page of printed texts (any characters, any length,
// numbers among them) written to both files and read back by readers written here from the file
// formats (the compound file and BIFF8's shared strings with their CONTINUE records; RTF's groups,
// control words and \u escapes), as strict as the spreadsheet and word processing programs: every
// piece of UTF-16 text, the sheet's name and each record's part of a shared string on its own,
// and every run of \u escapes, is well-formed (no lone half of a two-unit character). Every
// printed text comes back where it printed: a sheet cell holds the text as printed (up to the
// 32,767 characters a cell holds, a lone half of a character as U+FFFD) or, for a value printed
// as a number, that number; a Rich Text line holds its texts in order, control characters as
// blanks; the sheet is named after the report as a sheet's name may be.
//
// Input: the first line names the report; every further line is a printed text, placed in rows of
// up to three columns (the first byte picks how many). A line "*N text" prints text N times over.

#include "FuzzSupport.h"

#include "platform/AppError.h"
#include "platform/report/Export.h"

#include <QFile>
#include <QtEndian>
#include <map>

using namespace platform::report;

namespace {

// --- reading the workbook back -----------------------------------------------------------------

struct SheetCell {
    bool number = false;
    double value = 0;
    QString text;
};

struct Workbook {
    QString error;
    QString sheetName;
    std::map<std::pair<int, int>, SheetCell> cells; // by (row, column)
};

quint32 le32(const QByteArray& b, qsizetype at) {
    return at + 4 <= b.size() ? qFromLittleEndian<quint32>(b.constData() + at) : 0xFFFFFFFF;
}
quint16 le16(const QByteArray& b, qsizetype at) {
    return at + 2 <= b.size() ? qFromLittleEndian<quint16>(b.constData() + at) : 0xFFFF;
}
int byteAt(const QByteArray& b, qsizetype at) {
    return at < b.size() ? quint8(b.at(at)) : 0;
}

// The stream named "Workbook" of a compound file with 512-byte sectors.
QByteArray workbookStream(const QByteArray& file, QString& error) {
    const auto sector = [&](quint32 n) { return file.mid(512 + qsizetype(n) * 512, 512); };
    if (!file.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")) || le16(file, 30) != 9) {
        error = QStringLiteral("not a compound file of 512-byte sectors");
        return {};
    }
    // The allocation table: its sectors are listed in the header, then in the DIFAT sectors.
    QList<quint32> fatSectors;
    const quint32 fatCount = le32(file, 44);
    for (quint32 i = 0; i < 109 && quint32(fatSectors.size()) < fatCount; ++i)
        fatSectors.append(le32(file, 76 + i * 4));
    for (quint32 d = le32(file, 68), guard = 0; d < 0xFFFFFFFA && guard < 1000; ++guard) {
        const QByteArray s = sector(d);
        for (int i = 0; i < 127 && quint32(fatSectors.size()) < fatCount; ++i)
            fatSectors.append(le32(s, i * 4));
        d = le32(s, 127 * 4);
    }
    QByteArray fat;
    for (quint32 s : std::as_const(fatSectors))
        fat += sector(s);
    const auto chain = [&](quint32 start, qint64 size) {
        QByteArray out;
        for (quint32 s = start, guard = 0; s < 0xFFFFFFFA && guard < 2'000'000 && out.size() < size;
             ++guard) {
            out += sector(s);
            s = le32(fat, qsizetype(s) * 4);
        }
        return out.left(size);
    };
    const QByteArray directory = chain(le32(file, 48), 1 << 20);
    for (qsizetype at = 0; at + 128 <= directory.size(); at += 128) {
        const int nameBytes = le16(directory, at + 64);
        QString name;
        for (int i = 0; i + 2 < nameBytes && i < 64; i += 2)
            name += QChar(le16(directory, at + i));
        if (name == QLatin1String("Workbook") && directory.at(at + 66) == 2) {
            const quint32 size = le32(directory, at + 120);
            if (size < 4096) {
                error = QStringLiteral("a workbook in the small-stream area");
                return {};
            }
            return chain(le32(directory, at + 116), size);
        }
    }
    error = QStringLiteral("no Workbook stream");
    return {};
}

// BIFF8 shared strings: a record and its CONTINUE records, read across their boundaries.
class Segments {
public:
    void add(const QByteArray& body) { parts_.append(body); }
    bool atEnd() const { return part_ >= parts_.size(); }
    int u8() {
        skipEmpty();
        if (atEnd())
            return -1;
        return quint8(parts_[part_][pos_++]);
    }
    int u16() {
        const int lo = u8(), hi = u8();
        return lo < 0 || hi < 0 ? -1 : lo | (hi << 8);
    }
    // Characters; where a record ends inside them, the next begins with their new width. Each
    // record's part is decoded as text of its own, so it must be well-formed by itself.
    bool chars(int count, bool wide, QString& out) {
        QString piece;
        while (count > 0) {
            if (pos_ >= parts_.value(part_).size()) {
                if (!fuzz::wellFormed(piece))
                    return false;
                out += piece;
                piece.clear();
                ++part_;
                pos_ = 0;
                if (atEnd())
                    return false;
                wide = quint8(parts_[part_][pos_++]) & 1;
            }
            const int c = wide ? (u8() | (u8() << 8)) : u8();
            if (c < 0)
                return false;
            piece += QChar(char16_t(c));
            --count;
        }
        out += piece;
        return fuzz::wellFormed(piece);
    }

private:
    void skipEmpty() {
        while (!atEnd() && pos_ >= parts_[part_].size()) {
            ++part_;
            pos_ = 0;
        }
    }
    QList<QByteArray> parts_;
    qsizetype part_ = 0;
    qsizetype pos_ = 0;
};

Workbook readWorkbook(const QString& path) {
    Workbook book;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        book.error = QStringLiteral("cannot open the file");
        return book;
    }
    const QByteArray stream = workbookStream(file.readAll(), book.error);
    if (!book.error.isEmpty())
        return book;
    QStringList strings;
    Segments sst;
    bool inSst = false;
    int sheets = 0;
    const auto readStrings = [&] {
        sst.u16(); // total references, 4 bytes
        sst.u16();
        const int count = sst.u16() | (sst.u16() << 16);
        for (int i = 0; i < count; ++i) {
            const int length = sst.u16();
            const int flags = sst.u8();
            QString s;
            if (length < 0 || flags < 0 || (flags & 0x0C) || !sst.chars(length, flags & 1, s)) {
                book.error =
                    QStringLiteral("shared string %1 cannot be read (or holds half a character)")
                        .arg(i);
                return;
            }
            strings.append(s);
        }
    };
    for (qsizetype at = 0; at + 4 <= stream.size();) {
        const int type = le16(stream, at);
        const int length = le16(stream, at + 2);
        const QByteArray body = stream.mid(at + 4, length);
        at += 4 + length;
        if (inSst && type != 0x003C) {
            readStrings();
            inSst = false;
            if (!book.error.isEmpty())
                return book;
        }
        if (type == 0x00FC) {
            inSst = true;
            sst.add(body);
        } else if (type == 0x003C && inSst) {
            sst.add(body);
        } else if (type == 0x0085 && sheets++ == 0) {
            const int chars = byteAt(body, 6);
            const bool wide = byteAt(body, 7) & 1;
            for (int i = 0; i < chars; ++i)
                book.sheetName += wide ? QChar(le16(body, 8 + i * 2)) : QChar(byteAt(body, 8 + i));
            if (!fuzz::wellFormed(book.sheetName)) {
                book.error = QStringLiteral("the sheet's name holds half a character");
                return book;
            }
        } else if (type == 0x00FD) {
            const quint32 index = le32(body, 6);
            if (index >= quint32(strings.size())) {
                book.error = QStringLiteral("a cell names shared string %1 of %2")
                                 .arg(index)
                                 .arg(strings.size());
                return book;
            }
            book.cells[{le16(body, 0), le16(body, 2)}] = {false, 0, strings.at(index)};
        } else if (type == 0x0203) {
            book.cells[{le16(body, 0), le16(body, 2)}] = {
                true, qFromLittleEndian<double>(body.constData() + 6), {}};
        }
    }
    return book;
}

// --- reading the Rich Text back ------------------------------------------------------------------

// The text of the body: groups that hold no text (fonts, information) left out, "\par" a line
// break, "\tab" a tab, "\page" a page break, "\uN" a UTF-16 unit with its stand-in skipped.
QString rtfBodyText(const QByteArray& rtf, QString& error) {
    QString out;
    char16_t high = 0; // a \u escape's first half of a character, waiting for its second
    int depth = 0;
    int skipUntilDepth = -1; // inside a group that holds no text
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (c == '{') {
            ++depth;
            continue;
        }
        if (c == '}') {
            if (depth == skipUntilDepth)
                skipUntilDepth = -1;
            --depth;
            continue;
        }
        if (c == '\r' || c == '\n')
            continue;
        const bool text = skipUntilDepth < 0;
        if (c != '\\') {
            if (text)
                out += QLatin1Char(c);
            continue;
        }
        if (i + 1 >= rtf.size()) {
            error = QStringLiteral("a backslash at the end");
            return out;
        }
        const char next = rtf[i + 1];
        if (next == '\\' || next == '{' || next == '}') {
            if (text)
                out += QLatin1Char(next);
            ++i;
            continue;
        }
        // A control word, its number and the blank that ends it.
        qsizetype j = i + 1;
        while (j < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[j])))
            ++j;
        const QByteArray word = rtf.mid(i + 1, j - i - 1);
        qsizetype k = j;
        if (k < rtf.size() && rtf[k] == '-')
            ++k;
        while (k < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[k])))
            ++k;
        const QByteArray number = rtf.mid(j, k - j);
        if (k < rtf.size() && rtf[k] == ' ')
            ++k;
        i = k - 1;
        if (word.isEmpty()) {
            error = QStringLiteral("a control symbol the writer does not write: \\%1").arg(next);
            return out;
        }
        if (word == "fonttbl" || word == "info")
            skipUntilDepth = depth;
        // A character of two units is two \u escapes in a row, wherever they stand.
        if (word == "u") {
            const auto unit = char16_t(number.toInt());
            if (QChar::isLowSurrogate(unit) != (high != 0)) {
                error = QStringLiteral("a \\u escape of half a character alone");
                return out;
            }
            high = QChar::isHighSurrogate(unit) ? unit : 0;
            const bool stand = i + 1 < rtf.size() && rtf[i + 1] == '?';
            if (high && (!stand || i + 3 >= rtf.size() || rtf.mid(i + 2, 2) != "\\u")) {
                error = QStringLiteral("a \\u escape of half a character alone");
                return out;
            }
        } else if (high) {
            error = QStringLiteral("a \\u escape of half a character alone");
            return out;
        }
        if (!text)
            continue;
        if (word == "par")
            out += QLatin1Char('\n');
        else if (word == "tab")
            out += QLatin1Char('\t');
        else if (word == "page")
            out += QLatin1Char('\f');
        else if (word == "u") {
            out += QChar(char16_t(number.toInt()));
            if (i + 1 < rtf.size() && rtf[i + 1] == '?')
                ++i; // the stand-in for readers without Unicode (\uc1)
        }
    }
    if (depth != 0)
        error = QStringLiteral("groups left open: %1").arg(depth);
    return out;
}

// --- the page --------------------------------------------------------------------------------

struct Printed {
    QString text;
    QVariant value;
    int line = 0;
    int column = 0;
};

QString expandedLine(const QString& line) {
    // "*N text": the text N times over, for texts longer than a record or a length field.
    if (!line.startsWith(QLatin1Char('*')))
        return line;
    const qsizetype blank = line.indexOf(QLatin1Char(' '));
    bool ok = false;
    const int times = line.mid(1, blank - 1).toInt(&ok);
    if (!ok || blank < 0 || times < 0 || times > 70000)
        return line;
    return line.mid(blank + 1).repeated(times).left(300000);
}

// A text as a file can hold it: a lone half of a two-unit character as U+FFFD.
QString asFileHolds(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair = i + 1 < text.size() && QChar::isHighSurrogate(text[i].unicode()) &&
                          QChar::isLowSurrogate(text[i + 1].unicode());
        if (pair) {
            out += text[i];
            out += text[++i];
        } else {
            out += QChar::isSurrogate(text[i].unicode()) ? QChar(0xFFFD) : text[i];
        }
    }
    return out;
}

// The first `units` units of a text, a two-unit character whole (one unit fewer then).
QString leftOfWholeCharacters(const QString& text, qsizetype units) {
    if (text.size() > units && QChar::isLowSurrogate(text[units].unicode()) &&
        QChar::isHighSurrogate(text[units - 1].unicode()))
        --units;
    return text.left(units);
}

// What a sheet cell keeps of a text: its first 32,767 characters, a surrogate pair whole.
QString asCellHolds(const QString& text) {
    return leftOfWholeCharacters(asFileHolds(text), 32767);
}

// The sheet's name for a report's: [ ] : * ? / \ as "_", at most 31 units, "Report" for none.
QString asSheetName(const QString& report) {
    QString name = asFileHolds(report);
    for (QChar& c : name)
        if (QStringLiteral("[]:*?/\\").contains(c))
            c = QLatin1Char('_');
    name = leftOfWholeCharacters(name, 31);
    return name.isEmpty() ? QStringLiteral("Report") : name;
}

// What a text prints as in the Rich Text: control characters as blanks, a tab as a tab.
QString asRtfPrints(const QString& text) {
    QString out = asFileHolds(text);
    for (QChar& c : out)
        if (c.unicode() < 0x20 && c != u'\t')
            c = QLatin1Char(' ');
    return out;
}

void judgeInput(const uint8_t* data, size_t size) {
    fuzz::needCore();
    const QStringList lines = fuzz::lines(fuzz::text(data, size), 65);
    const int columns = size > 0 ? 1 + data[0] % 3 : 1;

    PageModel model;
    model.name = lines.value(0).left(200);
    model.title = model.name;
    model.pageSize = QSizeF(612, 792);
    Page page;
    QList<Printed> printed;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        Printed p;
        p.text = expandedLine(lines.at(i));
        p.line = int((i - 1) / columns);
        p.column = int((i - 1) % columns);
        bool number = false;
        const double value = p.text.toDouble(&number);
        p.value = number ? QVariant(value) : QVariant(p.text);
        printed.append(p);
        PageItem item;
        item.kind = ItemKind::Text;
        item.section = SectionKind::Detail;
        item.rect = QRectF(p.column * 150.0, 40.0 + p.line * 14.0, 140, 12);
        item.name = QStringLiteral("c%1").arg(p.column);
        item.text = p.text;
        item.value = p.value;
        item.font.bold = p.column == 1;
        item.runs.append({item.rect, p.text});
        page.items.append(item);
    }
    model.pages.append(page);

    const QString xls = fuzz::scratchFolder() + QStringLiteral("/page.xls");
    const QString rtf = fuzz::scratchFolder() + QStringLiteral("/page.rtf");
    try {
        writeXls(model, xls);
        writeRtf(model, rtf);
    } catch (const platform::AppError& e) {
        fuzz::fail("the exports write the page", e.description());
    }

    // The printed lines, in order, those with no text left out.
    std::map<int, std::map<int, const Printed*>> byLine;
    for (const Printed& p : std::as_const(printed))
        if (!p.text.isEmpty())
            byLine[p.line][p.column] = &p;

    const Workbook book = readWorkbook(xls);
    fuzz::check(book.error.isEmpty(), "the workbook reads back", book.error);
    fuzz::check(book.sheetName == asSheetName(model.name),
                "the sheet is named after the report as a sheet's name may be",
                QStringLiteral("report \"%1\": sheet \"%2\"").arg(model.name, book.sheetName));
    int row = 0;
    std::size_t cells = 0;
    for (const auto& [line, items] : byLine) {
        for (const auto& [column, p] : items) {
            const auto found = book.cells.find({row, column});
            const QString where = QStringLiteral("row %1 column %2, \"%3\"")
                                      .arg(row)
                                      .arg(column)
                                      .arg(p->text.left(200));
            fuzz::check(found != book.cells.end(), "every printed text has its cell", where);
            const SheetCell& cell = found->second;
            if (cell.number)
                fuzz::check(p->value.typeId() == QMetaType::Double &&
                                cell.value == p->value.toDouble(),
                            "a number cell holds the value printed", where);
            else
                fuzz::check(cell.text == asCellHolds(p->text), "a text cell holds the text printed",
                            where + QStringLiteral(": the cell holds %1 characters, \"%2\"")
                                        .arg(cell.text.size())
                                        .arg(cell.text.left(200)));
            ++cells;
        }
        ++row;
    }
    fuzz::check(book.cells.size() == cells, "no cell but the printed ones");

    QFile rtfFile(rtf);
    fuzz::require(rtfFile.open(QIODevice::ReadOnly), "the Rich Text file");
    QString error;
    const QString body = rtfBodyText(rtfFile.readAll(), error);
    fuzz::check(error.isEmpty(), "the Rich Text reads back", error);
    // The leftmost column that prints prints at the margin, the others after a tab.
    int first = 3;
    for (const auto& [line, items] : byLine)
        first = std::min(first, items.begin()->first);
    QStringList expected;
    for (const auto& [line, items] : byLine) {
        QString text;
        for (const auto& [column, p] : items)
            text += (column > first ? QStringLiteral("\t") : QString()) + asRtfPrints(p->text);
        expected << text;
    }
    QStringList got = body.split(QLatin1Char('\n'));
    if (!got.isEmpty() && got.last().isEmpty())
        got.removeLast();
    fuzz::check(got == expected, "every Rich Text line holds its texts in order",
                QStringLiteral("expected %1 lines, read %2; first difference at line %3")
                    .arg(expected.size())
                    .arg(got.size())
                    .arg([&] {
                        qsizetype i = 0;
                        while (i < expected.size() && i < got.size() && expected[i] == got[i])
                            ++i;
                        return i;
                    }()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::run(data, size, judgeInput);
}
