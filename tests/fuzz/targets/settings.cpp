// The settings file and the hospital's hospital.ini, as a person may have edited them: every
// setting of the file, read from any text, as Qt's INI reader (QSettings, which earlier versions
// read the file with) read it, but where SettingsText.h says why it reads otherwise; the two
// readers of the cipher's key and seed (the program's and the tools') read the same from any file;
// the PDF printers a person names read as written, commas, semicolons, quotes and "/" in their
// names and folders; a setting saved into the person's file reads back as it was typed, in this
// session and the next, by the program and by Qt's reader; the save changes that one setting's
// line (or adds it) and leaves every other byte of the file as it was, so every other setting
// reads as before, by either; a deleted one is gone, its lines alone taken out.
//
// Qt's reader is the reference, reading a copy of the file no reading of this process knew, whole
// (allKeys first), a value as an earlier version took it (a list joined by commas). Each setting
// is judged, wherever the file is: a line the program reads otherwise than Qt's reader, as
// SettingsText.h says it does, is written again, for Qt's reader, as the program reads it (the
// target finds such lines by SettingsText.h's rules, written here again: a value without quotes
// holding a comma or a semicolon of its own, a quote open at a line's end, a byte that is no
// UTF-8's or a U+FEFF in a value, a NUL or a "/" in a name, a line with no name); every other line
// is given to Qt's reader as it stands. Where Qt's reader finds a value of the packed forms
// ("@Variant(", "@DateTime("), the program reads nothing. After a save every setting is judged
// again, and against what it read before.
//
// Input: the settings file's text. Each of its lines "printer NAME<tab>FOLDER" also names a PDF
// printer, which is written into a section [PdfPrinters] added at the file's end, its name as
// Qt's writer writes one (%20 for a blank), a comma, a semicolon and a quote put into its folder.
// The last line is also a value saved under one of the program's settings, chosen by the first
// byte (and deleted after).

#include "FuzzSupport.h"

#include "hospitaladmin/DataFolder.h"
#include "platform/Settings.h"
#include "platform/SettingsText.h"
#include "suite/FolderSettings.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QSettings>
#include <QStringDecoder>
#include <optional>

namespace {

struct SettingName {
    const char* section;
    const char* key;
};
// The settings the program reads and a person types.
const SettingName kSettings[] = {
    {"Session", "DataFolder"},  {"Workstation", "HostID"}, {"Printer", "Barcode"},
    {"Printer", "Font"},        {"Printer", "FontSize"},   {"Mute", "Unit"},
    {"PdfPrinters", "Barcode"},
};
const QString kPrinters = QStringLiteral("PdfPrinters");
const QString kNone = QStringLiteral("(none)");

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    fuzz::require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "a scratch file",
                  file.errorString());
    file.write(bytes);
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    fuzz::require(file.open(QIODevice::ReadOnly), "a scratch file read back", file.errorString());
    return file.readAll();
}

QString shown(const QByteArray& bytes) {
    return QString::fromUtf8(bytes);
}

// --- the file's lines as the program reads them (SettingsText.h's rules) ------------------------

bool isBreak(char c) {
    return c == '\n' || c == '\r';
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// C's isspace in the C locale: what both readers leave out around a name.
bool isSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

QByteArrayView trimmedSpace(QByteArrayView text) {
    while (!text.isEmpty() && isSpace(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isSpace(text.back()))
        text.chop(1);
    return text;
}

// How many bytes from `at` a "\" escapes together: a line break's both halves ("\r\n", "\n\r").
qsizetype escapedLength(QByteArrayView text, qsizetype at) {
    if (at + 1 < text.size() && isBreak(text[at]) && isBreak(text[at + 1]) &&
        text[at] != text[at + 1])
        return 2;
    return 1;
}

// A section's or key's name as written: blanks around it left out, UTF-8, "%" and two hexadecimal
// digits or "%U" and four the character of that code (the digits as Qt's reader took them), a
// "\" a "/". Qt's reader took the digits only as far as a NUL among them (`asQt`); the program
// reads such an escape as written.
QString nameRead(QByteArrayView written, bool asQt) {
    const QString text = QString::fromUtf8(trimmedSpace(written));
    QString name;
    for (qsizetype i = 0; i < text.size();) {
        if (text[i] == u'\\') {
            name += u'/';
            ++i;
            continue;
        }
        if (text[i] == u'%' && i + 1 < text.size()) {
            const qsizetype digits = text[i + 1] == u'U' ? 4 : 2;
            const qsizetype first = i + 1 + (digits == 4);
            if (first + digits <= text.size()) {
                const QStringView window = QStringView(text).sliced(first, digits);
                bool ok = false;
                const ushort code =
                    asQt || !window.contains(QChar(0)) ? window.toUShort(&ok, 16) : 0;
                if (ok) {
                    name += QChar(code);
                    i = first + digits;
                    continue;
                }
            }
        }
        name += text[i++];
    }
    return name;
}

// The section a heading's text between "[" and "]" names.
QString sectionRead(QByteArrayView written, bool asQt) {
    const QByteArrayView name = trimmedSpace(written);
    if (name.compare("general", Qt::CaseInsensitive) == 0)
        return {};
    if (name.compare("%general", Qt::CaseInsensitive) == 0)
        return QString::fromLatin1(name.sliced(1));
    return nameRead(name, asQt);
}

// A line as the program reads it: physical lines a "\" joins (before any ";" outside quotes), up
// to the break that ends them.
struct Line {
    qsizetype start = 0, text = 0, textEnd = 0, end = 0;
    qsizetype equals = -1;    // the "=" that ends a key's name (nameEndOf)
    qsizetype semicolon = -1; // its first ";" outside quotes
    bool comment = false;     // it begins with ";"
    bool quoteOpen = false;   // a quote open at its break, no ";" before: Qt's reader read on
};

// Where a key's name ends in a line's text (from `text` to `end`): at its first "=" outside
// quotes, a quote that no quote closes on the line being no quote; nowhere where a ";" outside
// quotes that begins the text or follows a blank (a comment) comes first.
qsizetype nameEndOf(QByteArrayView file, qsizetype text, qsizetype end) {
    // The quotes that quote: those outside escapes, but the last of an odd number.
    QList<qsizetype> quotes;
    for (int walk = 0; walk < 2; ++walk) {
        bool quoted = false;
        std::optional<char> last;
        for (qsizetype i = text; i < end; ++i) {
            const char c = file[i];
            if (c == '\\') {
                if (i + 1 < end && isBreak(file[i + 1])) {
                    i += escapedLength(file, i + 1);
                    continue;
                }
                last = i + 1 < end ? file[++i] : c;
                continue;
            }
            if (walk == 0 && c == '"')
                quotes << i;
            if (walk == 1 && quotes.contains(i))
                quoted = !quoted;
            else if (walk == 1 && !quoted && c == '=')
                return i;
            else if (walk == 1 && !quoted && c == ';' && (!last || isBlank(*last)))
                return -1;
            last = c;
        }
        if (quotes.size() % 2)
            quotes.removeLast();
    }
    return -1;
}

QList<Line> programLines(QByteArrayView file) {
    QList<Line> lines;
    for (qsizetype at = file.startsWith("\xEF\xBB\xBF") ? 3 : 0; at < file.size();) {
        Line line;
        line.start = at;
        qsizetype i = at;
        while (i < file.size() && isBlank(file[i]))
            ++i;
        line.text = i;
        line.comment = i < file.size() && file[i] == ';';
        bool quoted = false;
        while (i < file.size() && !isBreak(file[i])) {
            const char c = file[i++];
            if (line.comment || line.semicolon >= 0)
                continue;
            if (c == '\\') {
                if (i < file.size())
                    i += escapedLength(file, i);
            } else if (c == '"') {
                quoted = !quoted;
            } else if (c == ';' && !quoted) {
                line.semicolon = i - 1;
            }
        }
        line.textEnd = std::min(i, file.size());
        if (!line.comment)
            line.equals = nameEndOf(file, line.text, line.textEnd);
        line.quoteOpen = quoted && line.semicolon < 0 && i < file.size();
        line.end = line.textEnd + (file.sliced(line.textEnd).startsWith("\r\n") ? 2
                                   : line.textEnd < file.size()                 ? 1
                                                                                : 0);
        lines << line;
        at = line.end;
    }
    return lines;
}

bool isHeading(QByteArrayView file, const Line& line) {
    return !line.comment && line.text < line.textEnd && file[line.text] == '[';
}

// A heading's text between "[" and "]" (or the end of what is read of it).
QByteArrayView headingName(QByteArrayView file, const Line& line) {
    const qsizetype end = line.semicolon >= 0 ? line.semicolon : line.textEnd;
    QByteArrayView text = file.sliced(line.text + 1, end - line.text - 1);
    if (const qsizetype close = text.indexOf(']'); close >= 0)
        text = text.first(close);
    return text;
}

// A value's text as it stands: lines a "\" continues joined (before a ";" outside quotes), a "\"
// ending it left out, white space around it left out.
QString standing(QByteArrayView value) {
    QByteArray joined;
    bool quoted = false, semicolon = false;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && !semicolon && i + 1 < value.size()) {
            const qsizetype escaped = escapedLength(value, i + 1);
            if (!isBreak(value[i + 1]))
                joined += value.sliced(i, 1 + escaped);
            i += escaped;
            continue;
        }
        if (value[i] == '\\' && !semicolon)
            break;
        quoted = quoted != (value[i] == '"');
        semicolon = semicolon || (value[i] == ';' && !quoted);
        joined += value[i];
    }
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::ConvertInitialBom | QStringDecoder::Flag::Stateless);
    return QString(utf8(joined)).trimmed();
}

// Where the comment after a value's text begins (its ";"), else its end: in a value beginning
// with a quote at a ";" outside quotes; in any other, at one that begins the value or follows a
// blank.
qsizetype commentAt(QByteArrayView value) {
    const bool quotedValue = standing(value).startsWith(u'"');
    bool quoted = false;
    std::optional<char> last; // the last character of the value's text read, lines joined
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\\') {
            if (i + 1 < value.size() && isBreak(value[i + 1])) {
                i += escapedLength(value, i + 1);
                continue;
            }
            last = i + 1 < value.size() ? value[++i] : c;
            continue;
        }
        if (c == ';' && !quoted && (quotedValue || !last || isBlank(*last)))
            return i;
        quoted = quoted != (c == '"');
        if (!isBlank(c) || last)
            last = c;
    }
    return value.size();
}

// How a value's text ends for Qt's reader, where no ";" outside quotes ended it: in a quote left
// open, or in a "\" that escapes what follows it. Qt's reader then reads on over the line break.
struct ValueEnd {
    bool quoteOpen = false, escapes = false;
};

ValueEnd valueEnd(QByteArrayView value) {
    ValueEnd end;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == '\\') {
            end.escapes = i + 1 == value.size();
            i += i + 1 < value.size() ? escapedLength(value, i + 1) : 0;
        } else if (value[i] == '"') {
            end.quoteOpen = !end.quoteOpen;
        } else if (value[i] == ';' && !end.quoteOpen) {
            return {};
        }
    }
    return end;
}

// A value's text without its comment as the program reads it as it stands (a comma, or a ";" of
// its own, without a quote first), else none.
std::optional<QString> readAsItStands(QByteArrayView value) {
    const QString text = standing(value.first(commentAt(value)));
    if (text.startsWith(u'"') || (!text.contains(u',') && !text.contains(u';')))
        return std::nullopt;
    return text;
}

// --- what Qt's reader reads of it --------------------------------------------------------------

// A name as Qt's writer writes one (the target's own printers and the lines written again).
QByteArray nameWritten(const QString& name) {
    QByteArray written;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9'))
            written += char(u);
        else if (u <= 0xFF)
            written += QStringLiteral("%%1").arg(u, 2, 16, QLatin1Char('0')).toLatin1();
        else
            written += QStringLiteral("%U%1").arg(u, 4, 16, QLatin1Char('0')).toLatin1();
    }
    return written;
}

// A character as Qt's reader reads an escape of it, whatever follows ("\z" reads as nothing).
QByteArray escaped(char16_t u) {
    return "\\x" + QByteArray::number(u, 16) + "\\z";
}

// Text in quotes that Qt's reader reads as `text`.
QByteArray quotedForQt(const QString& text) {
    QByteArray written = text.startsWith(u'@') ? "\"@" : "\"";
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '"' || u == '\\')
            written += QByteArray("\\") + char(u);
        else if (u < 0x20 || u >= 0x7F)
            written += escaped(u);
        else
            written += char(u);
    }
    return written + '"';
}

// A value's text with each stretch of bytes beyond ASCII that holds a U+FEFF or a byte that is no
// UTF-8's written as Qt's reader reads it as the program does (U+FFFD where such a byte stands,
// U+FEFF as a character); a byte a "\" escapes as it stands.
QByteArray marksEscaped(QByteArrayView value) {
    QByteArray written;
    for (qsizetype i = 0; i < value.size();) {
        if (value[i] == '\\') {
            const qsizetype length = i + 1 < value.size() ? 1 + escapedLength(value, i + 1) : 1;
            written += value.sliced(i, length);
            i += length;
            continue;
        }
        if (uchar(value[i]) < 0x80) {
            written += value[i++];
            continue;
        }
        qsizetype end = i;
        while (end < value.size() && uchar(value[end]) >= 0x80)
            ++end;
        const QString read = QStringDecoder(
            QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom |
                                      QStringDecoder::Flag::Stateless)(value.sliced(i, end - i));
        if (read.contains(QChar(0xFEFF)) || read.contains(QChar::ReplacementCharacter)) {
            for (const QChar c : read)
                written += escaped(c.unicode());
        } else {
            written += value.sliced(i, end - i);
        }
        i = end;
    }
    return written;
}

// The file as Qt's reader reads it as the program does, and the same with an "x" before every
// value (through which Qt's reader tells a value of a packed form without unpacking it); a "/"
// in a name is the mark, which Qt's reader takes for no section.
struct Translation {
    QByteArray file, marked;
    QChar mark;
};

Translation translated(QByteArrayView file) {
    const QList<Line> lines = programLines(file);
    Translation t;
    // A character no name holds stands for "/" in the names written again.
    QString names;
    for (const Line& line : lines)
        if (isHeading(file, line))
            names += sectionRead(headingName(file, line), false);
        else if (line.equals >= 0)
            names += nameRead(file.sliced(line.text, line.equals - line.text), false);
    t.mark = QChar(0xE000);
    while (names.contains(t.mark))
        t.mark = QChar(t.mark.unicode() + 1);
    // A name Qt's reader reads otherwise (a "/" in it, a ";" or a quote of its own) written as
    // Qt's writer writes one; a NUL written as the escape the program reads it as.
    const auto nameOut = [&](const QString& name, QByteArrayView written) {
        if (name.contains(u'/') || written.contains(';') || written.contains('"'))
            return nameWritten(QString(name).replace(u'/', t.mark));
        return written.toByteArray().replace('\0', "%00");
    };
    for (const Line& line : lines) {
        const QByteArrayView lineBreak = file.sliced(line.textEnd, line.end - line.textEnd);
        QByteArray out, marked;
        if (isHeading(file, line)) {
            const QByteArrayView written = headingName(file, line);
            const QString name = sectionRead(written, false);
            // A heading that names no section names the one above the first: Qt's reader took it
            // for one whose keys no path finds.
            const bool general = trimmedSpace(written).compare("general", Qt::CaseInsensitive) == 0;
            if (name.contains(u'/') || (name.isEmpty() && !general)) {
                out = '[' + (name.isEmpty() ? "General" : nameOut(name, written)) + ']';
            } else {
                out = file.sliced(line.text, line.textEnd - line.text).toByteArray();
                out.replace('\0', "%00");
                if (line.quoteOpen)
                    out += written.size() + 1 < line.textEnd - line.text &&
                                   file[line.text + 1 + written.size()] == ']'
                               ? "\""
                               : "]\"";
            }
            marked = out;
        } else if (line.equals >= 0 && !line.comment) {
            const QByteArrayView written = file.sliced(line.text, line.equals - line.text);
            const QString name = nameRead(written, false);
            const QByteArrayView value =
                file.sliced(line.equals + 1, line.textEnd - line.equals - 1);
            if (!name.isEmpty()) {
                qsizetype blanks = 0;
                while (blanks < value.size() && isBlank(value[blanks]))
                    ++blanks;
                const qsizetype comment = commentAt(value);
                QByteArray text;
                if (const std::optional<QString> asItStands = readAsItStands(value))
                    text = quotedForQt(*asItStands);
                else
                    text = marksEscaped(value.sliced(blanks, comment - blanks));
                // Where the program's line ends at its break (a ";" in the name before), neither a
                // quote open at its end nor a "\" there takes the next line in: the quote ends
                // there and the "\" escapes nothing (one that reads as nothing, as the last one).
                const ValueEnd end = valueEnd(value);
                if (line.textEnd < file.size() && end.escapes && !readAsItStands(value))
                    text = text.chopped(1) + "\\z";
                if (line.textEnd < file.size() && end.quoteOpen && !readAsItStands(value))
                    text += '"';
                const QByteArray before =
                    nameOut(name, written) + '=' + value.first(blanks).toByteArray();
                const QByteArray after = value.sliced(comment).toByteArray();
                out = before + text + after;
                marked = before + 'x' + text + after;
            }
        } else if (!line.quoteOpen) {
            out = file.sliced(line.start, line.textEnd - line.start).toByteArray();
            marked = out;
        }
        t.file += out + lineBreak.toByteArray();
        t.marked += marked + lineBreak.toByteArray();
    }
    return t;
}

QString copyOf(const QByteArray& file, const QString& folder) {
    static int copies = 0;
    const QString path = folder + QStringLiteral("/qt%1.ini").arg(++copies);
    writeFile(path, file);
    return path;
}

// A value as an earlier version took it: a list joined by commas.
QString asText(const QVariant& value) {
    return value.typeId() == QMetaType::QStringList ? value.toStringList().join(u',')
                                                    : value.toString();
}

using Reading = QMap<std::pair<QString, QString>, QString>;

QString shownReading(const Reading& reading, const std::pair<QString, QString>& key) {
    return key.first + u'/' + key.second + QStringLiteral(" = ") +
           (reading.contains(key) ? u'"' + reading[key] + u'"' : kNone);
}

// Every setting of the file as Qt's reader reads it where it reads it as the program does.
Reading qtReading(const Translation& t, const QString& folder) {
    QSettings settings(copyOf(t.file, folder), QSettings::IniFormat);
    QSettings marked(copyOf(t.marked, folder), QSettings::IniFormat);
    Reading reading;
    const QStringList keys = settings.allKeys();
    (void)marked.allKeys();
    for (const QString& path : keys) {
        const qsizetype slash = path.indexOf(u'/');
        QString section = slash < 0 ? QString() : path.left(slash);
        QString key = path.mid(slash + 1);
        const QVariant packed = marked.value(path);
        const QString text = packed.typeId() == QMetaType::QString ? packed.toString() : QString();
        const bool isPacked = (text.startsWith(QLatin1String("x@Variant(")) ||
                               text.startsWith(QLatin1String("x@DateTime("))) &&
                              text.endsWith(u')');
        reading[{section.replace(t.mark, u'/'), key.replace(t.mark, u'/')}] =
            isPacked ? QString() : asText(settings.value(path));
    }
    return reading;
}

// The settings the two readings give otherwise (a few of them).
QStringList differences(const Reading& program, const Reading& qt) {
    QStringList differ;
    QSet<std::pair<QString, QString>> keys(qt.keyBegin(), qt.keyEnd());
    keys.unite(QSet<std::pair<QString, QString>>(program.keyBegin(), program.keyEnd()));
    for (const auto& key : std::as_const(keys))
        if (program.value(key, kNone) != qt.value(key, kNone) && differ.size() < 8)
            differ << shownReading(program, key) + QStringLiteral(", Qt ") +
                          (qt.contains(key) ? u'"' + qt[key] + u'"' : kNone);
    return differ;
}

// --- the lines that set a setting, as each reader finds them -----------------------------------

// A line of the file as Qt's reader read it (QSettings' readIniLine): from its first character
// but blanks and line breaks, up to a line break outside quotes or a ";" outside quotes, a
// comment line left out; "\" escapes the character after it.
struct QtLine {
    qsizetype start = 0, end = 0, equals = -1;
};

QList<QtLine> qtLines(QByteArrayView data) {
    QList<QtLine> lines;
    const qsizetype n = data.size();
    for (qsizetype at = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;;) {
        QtLine line;
        line.start = at;
        while (line.start < n && (isBlank(data[line.start]) || isBreak(data[line.start])))
            ++line.start;
        qsizetype i = line.start;
        bool quoted = false;
        while (i < n) {
            const char c = data[i++];
            if (c == '=') {
                if (!quoted && line.equals < 0)
                    line.equals = i - 1;
            } else if (isBreak(c)) {
                if (i == line.start + 1) {
                    ++line.start;
                } else if (!quoted) {
                    --i;
                    break;
                }
            } else if (c == '\\') {
                if (i < n) {
                    const char e = data[i++];
                    if (i < n && ((e == '\n' && data[i] == '\r') || (e == '\r' && data[i] == '\n')))
                        ++i;
                }
            } else if (c == '"') {
                quoted = !quoted;
            } else if (c == ';') {
                if (i == line.start + 1) {
                    while (i < n && !isBreak(data[i]))
                        ++i;
                    while (i < n && (isBlank(data[i]) || isBreak(data[i])))
                        ++i;
                    line.start = i;
                } else if (!quoted) {
                    --i;
                    break;
                }
            }
        }
        line.end = i;
        if (line.end <= line.start)
            return lines;
        lines << line;
        at = i;
    }
}

// Whether Qt's reader reads section/key from the lines the program reads it from, each of them
// alone (no quote open at its end taking lines after it in): then it reads the same of them.
bool readFromTheSameLines(QByteArrayView file, const QString& section, const QString& key) {
    QSet<qsizetype> program, qt;
    QHash<qsizetype, qsizetype> lineEnds; // a line's "=", and where the program's line ends
    QString current;
    for (const Line& line : programLines(file)) {
        if (isHeading(file, line)) {
            current = sectionRead(headingName(file, line), false);
        } else if (line.equals >= 0 && !line.comment) {
            lineEnds.insert(line.equals, line.textEnd);
            if (current == section &&
                nameRead(file.sliced(line.text, line.equals - line.text), false) == key)
                program << line.equals;
        }
    }
    // Qt's reader keeps a key under its section's name and its own, joined by "/".
    const QString path = section + u'/' + key;
    current.clear();
    for (const QtLine& line : qtLines(file)) {
        if (file[line.start] == '[') {
            QByteArrayView name = file.sliced(line.start + 1, line.end - line.start - 1);
            if (const qsizetype close = name.indexOf(']'); close >= 0)
                name = name.first(close);
            current = sectionRead(name, true);
        } else if (line.equals >= 0 &&
                   (current.isEmpty() ? QString() : current + u'/') +
                           nameRead(file.sliced(line.start, line.equals - line.start), true) ==
                       path) {
            if (line.end > lineEnds.value(line.equals, -1))
                return false;
            qt << line.equals;
        }
    }
    return program == qt;
}

// --- the printers and the save -------------------------------------------------------------

// The printers the input names, a comma, a semicolon and a quote put into each folder (a name as
// a person can write one: on one line; a folder on one line, not beginning with a quote, no ";"
// that would begin a comment).
QList<std::pair<QString, QString>> printersNamed(const QString& input) {
    QList<std::pair<QString, QString>> printers;
    for (QString line : fuzz::lines(input)) {
        if (!line.startsWith(QLatin1String("printer ")) || printers.size() == 8)
            continue;
        line = line.mid(8).remove(u'\r');
        const qsizetype tab = line.indexOf(u'\t');
        const QString name = QStringLiteral("P") + line.left(tab < 0 ? line.size() : tab);
        QString folder = tab < 0 ? QString() : line.mid(tab + 1);
        folder.insert(folder.size() / 3, u',');
        folder.insert(2 * folder.size() / 3, u';');
        folder = QStringLiteral("/") + (folder + u'"').trimmed();
        if (fuzz::wellFormed(name) && fuzz::wellFormed(folder) &&
            commentAt(folder.toUtf8()) == folder.toUtf8().size())
            printers.append({name, folder});
    }
    return printers;
}

// Every setting as the program reads it: each section's keys, of the sections given.
Reading everySetting(const QSet<QString>& sections) {
    Reading reading;
    for (const QString& section : sections)
        for (const auto& [key, value] : platform::settings::GetAllSettings(section))
            reading[{section, key}] = value;
    return reading;
}

// The sections a reading holds, the program's own reading of the file's, and the printers'.
QSet<QString> sectionsOf(const QByteArray& file, const Reading& reading) {
    QSet<QString> sections{kPrinters};
    for (const auto& [section, key] : reading.keys())
        sections << section;
    for (const platform::settings::SettingLine& line : platform::settings::settingLines(file))
        sections << line.section;
    return sections;
}

// Every setting of the file the program reads against Qt's reading of it, and the program's
// settings by name; what the program reads.
Reading checkEverySettingAsQtRead(const QByteArray& file, const QString& folder,
                                  const char* property) {
    const Translation t = translated(file);
    const Reading qt = qtReading(t, folder);
    const Reading program = everySetting(sectionsOf(file, qt));
    const QStringList differ = differences(program, qt);
    fuzz::check(differ.isEmpty(), property,
                differ.join(u'\n') + QStringLiteral("\nin\n") + shown(file) +
                    QStringLiteral("\nas Qt's reader was given it:\n") + shown(t.file));
    for (const SettingName& s : kSettings) {
        const std::pair<QString, QString> key{QLatin1String(s.section), QLatin1String(s.key)};
        const QString read = platform::settings::GetSetting(key.first, key.second, kNone);
        fuzz::check(read == qt.value(key, kNone), "a setting reads as Qt's reader read it",
                    shownReading(qt, key) + QStringLiteral(": program \"%1\"").arg(read));
    }
    return program;
}

// The file's physical lines, each with its break.
QList<QByteArray> physicalLines(const QByteArray& file) {
    QList<QByteArray> lines;
    for (qsizetype at = file.startsWith("\xEF\xBB\xBF") ? 3 : 0; at < file.size();) {
        qsizetype end = at;
        while (end < file.size() && !isBreak(file[end]))
            ++end;
        end += file.mid(end, 2) == "\r\n" ? 2 : end < file.size() ? 1 : 0;
        lines << file.mid(at, end - at);
        at = end;
    }
    return lines;
}

// The file after a save differs from the file before at one place: on the line that set the key,
// from after an "=" on, a value on one line written in place of the value (which a "\" may have
// continued over lines); or, where no line set it, whole lines put in between two lines: the
// key's, and its section's heading before it, and blank lines.
void checkOnlyItsLine(const QByteArray& before, const QByteArray& after, const QString& section,
                      const QString& key, bool wasSet) {
    const QString where = QStringLiteral("%1/%2\nbefore:\n%3\nafter:\n%4")
                              .arg(section, key, shown(before), shown(after));
    qsizetype prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    if (wasSet) {
        const QByteArray was = before.mid(prefix, before.size() - prefix - suffix);
        const QByteArray put = after.mid(prefix, after.size() - prefix - suffix);
        // The stretch changed lies after an "=" of its line, and what was there crossed only
        // breaks a "\" escaped.
        qsizetype lineStart = prefix;
        while (lineStart > 0 && !isBreak(before[lineStart - 1]))
            --lineStart;
        bool escapedBreaksOnly = true;
        for (qsizetype i = 0; i < was.size(); ++i) {
            if (!isBreak(was[i]))
                continue;
            const QByteArray beforeIt = before.left(prefix + i);
            escapedBreaksOnly =
                escapedBreaksOnly &&
                (beforeIt.endsWith('\\') || beforeIt.endsWith("\\\r") || beforeIt.endsWith("\\\n"));
        }
        // (Or nothing changed: the value was written so already.)
        fuzz::check(before == after ||
                        (before.mid(lineStart, prefix - lineStart).contains('=') &&
                         escapedBreaksOnly && !put.contains('\n') && !put.contains('\r')),
                    "a save rewrites its own line's value, and nothing else", where);
        return;
    }
    // Whole lines put in where a line began (after a break of the last line, where it had none).
    QList<qsizetype> starts;
    qsizetype at = before.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    for (const QByteArray& line : physicalLines(before)) {
        starts << at;
        at += line.size();
    }
    starts << before.size();
    const qsizetype added = after.size() - before.size();
    bool found = false;
    for (const qsizetype start : std::as_const(starts)) {
        if (added <= 0 || !after.startsWith(before.left(start)) ||
            after.mid(start + added) != before.mid(start))
            continue;
        QByteArray lines = after.mid(start, added);
        if (start == before.size() && !before.isEmpty() && !isBreak(before.back())) {
            if (lines.startsWith("\r\n"))
                lines.remove(0, 2);
            else if (!lines.isEmpty() && isBreak(lines.front()))
                lines.remove(0, 1);
        }
        int keys = 0;
        bool onlyThose = true;
        for (const QByteArray& line : physicalLines(lines)) {
            const QByteArray text = line.trimmed();
            if (text.startsWith(nameWritten(key) + '='))
                ++keys;
            else if (!text.isEmpty() && text != '[' + nameWritten(section) + ']')
                onlyThose = false;
        }
        found = found || (keys == 1 && onlyThose &&
                          (lines.endsWith('\n') || lines.endsWith('\r') || start == before.size()));
    }
    fuzz::check(found, "a save adds whole lines of its own, the key's and its section's", where);
}

// Whether taking a line out may join the lone carriage return that ends the line before it and
// the line feed of a blank line after it into one line break: no bytes can keep both lines then.
bool loneReturnBeforeFeeds(const QByteArray& file) {
    for (qsizetype at = file.indexOf('\r'); at >= 0; at = file.indexOf('\r', at + 1))
        if (file.mid(at + 1, 1) != "\n" && file.contains('\n'))
            return true;
    return false;
}

// The file after the deletion of a key: the file before without some of its lines (where a line
// ends in a lone carriage return and a blank line's feed follows the line taken out, the two
// breaks become one, which loses that blank line).
void checkOnlyLinesTakenOut(const QByteArray& before, const QByteArray& after) {
    if (loneReturnBeforeFeeds(before))
        return;
    const QList<QByteArray> was = physicalLines(before), is = physicalLines(after);
    qsizetype kept = 0;
    for (const QByteArray& line : was)
        if (kept < is.size() && is[kept] == line)
            ++kept;
    fuzz::check(kept == is.size() &&
                    before.startsWith("\xEF\xBB\xBF") == after.startsWith("\xEF\xBB\xBF"),
                "a deletion takes out whole lines and nothing else",
                shown(before) + QStringLiteral("\n->\n") + shown(after));
}

// What Qt's reader reads of `path` in the file, read whole; nothing where it finds none.
std::optional<QString> qtValue(const QByteArray& file, const QString& folder, const QString& path) {
    QSettings settings(copyOf(file, folder), QSettings::IniFormat);
    (void)settings.allKeys();
    return settings.contains(path) ? std::optional(asText(settings.value(path))) : std::nullopt;
}

void judgeInput(const uint8_t* data, size_t size) {
    fuzz::needCore();
    // A folder for each input.
    static int count = 0;
    const QString folder = fuzz::scratchFolder() + QStringLiteral("/%1").arg(++count);
    QDir().mkpath(folder);
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString input = fuzz::text(data, size);
    const QList<std::pair<QString, QString>> printers = printersNamed(input);
    QByteArray file = bytes;
    if (!printers.isEmpty()) {
        // After a blank line: a "\\" that ends the input takes the first break into its line.
        file += "\n\n[PdfPrinters]\n";
        for (const auto& [name, folderOf] : printers)
            file += nameWritten(name) + " = " + folderOf.toUtf8() + '\n';
    }
    const QString settingsFile = folder + QStringLiteral("/PharmacyDispensing.ini");
    writeFile(settingsFile, file);
    writeFile(folder + QStringLiteral("/hospital.ini"), bytes);
    platform::settings::setFilePath(settingsFile);

    // Every setting, from whatever the file holds, as Qt read it.
    const Reading read =
        checkEverySettingAsQtRead(file, folder, "every setting reads as Qt's reader read it");
    const QList<std::pair<QString, QString>> sectionRead =
        platform::settings::GetAllSettings(kPrinters);
    (void)suite::configuredDataFolder();

    // The printers named read as written.
    if (!printers.isEmpty()) {
        QHash<QString, QString> written;
        for (const auto& [name, folderOf] : printers)
            written.insert(name, folderOf);
        for (auto it = written.cbegin(); it != written.cend(); ++it) {
            const auto found =
                std::find_if(sectionRead.cbegin(), sectionRead.cend(),
                             [&](const auto& printer) { return printer.first == it.key(); });
            fuzz::check(found != sectionRead.cend() && found->second == it.value(),
                        "a printer reads with its name and folder as written",
                        QStringLiteral("%1 = %2: %3")
                            .arg(it.key(), it.value(),
                                 found == sectionRead.cend() ? QStringLiteral("(not read)")
                                                             : found->second));
        }
    }

    // The program and the tools read one key and one seed.
    const QString key = suite::folderCipherKey(folder);
    fuzz::check(key == hospitaldb::cipherKey(folder), "both readers read the same cipher key",
                key + QStringLiteral(" against ") + hospitaldb::cipherKey(folder));
    const std::optional<int> seed = suite::folderCipherSeed(folder);
    const int toolSeed = hospitaldb::cipherSeed(folder);
    fuzz::check(!seed || (*seed >= 0 && *seed <= 255), "the seed is a byte");
    fuzz::check(seed ? toolSeed == *seed : (toolSeed < 0 || toolSeed > 255),
                "both readers read the same seed",
                QStringLiteral("program %1, tools %2")
                    .arg(seed ? QString::number(*seed) : QStringLiteral("none"))
                    .arg(toolSeed));

    // A value typed into a setting, saved into the person's file.
    const QString value = fuzz::lines(input).last();
    if (fuzz::wellFormed(value)) {
        const qsizetype chosen = size > 0 ? data[0] % std::size(kSettings) : 0;
        const SettingName& s = kSettings[chosen];
        const QString section = QLatin1String(s.section), name = QLatin1String(s.key);
        const QString path = section + u'/' + name;
        const auto setting = [&](const QString& unset) {
            return platform::settings::GetSetting(section, name, unset);
        };
        const bool wasSet = setting(QStringLiteral("\x01a")) != QStringLiteral("\x01a") ||
                            setting(QStringLiteral("\x01b")) != QStringLiteral("\x01b");
        platform::settings::SaveSetting(section, name, value);
        const QByteArray saved = readFile(settingsFile);
        fuzz::check(platform::settings::GetSetting(section, name) == value,
                    "a saved setting reads back as typed",
                    QStringLiteral("%1 = \"%2\": \"%3\"")
                        .arg(path, value, platform::settings::GetSetting(section, name)));
        // Qt's reader reads it back where it reads the setting from the lines the program does
        // (no quote left open before it taking its line into another, no name read otherwise).
        const bool qtReadsItsLines = readFromTheSameLines(saved, section, name);
        if (qtReadsItsLines) {
            const std::optional<QString> byQt = qtValue(saved, folder, path);
            fuzz::check(byQt == value, "a saved setting reads back as typed by Qt's reader",
                        QStringLiteral("%1 = \"%2\": \"%3\"\n%4")
                            .arg(path, value, byQt.value_or(kNone), shown(saved)));
        }
        checkOnlyItsLine(file, saved, section, name, wasSet);
        // Every setting reads as Qt's reader reads it, and every other as it did.
        const Reading after = checkEverySettingAsQtRead(
            saved, folder, "after a save, every setting reads as Qt's reader read it");
        Reading expected = read;
        expected[{section, name}] = value;
        QSet<QString> sections = sectionsOf(saved, after);
        for (const auto& [was, unused] : read.keys())
            sections << was;
        const QStringList changed = differences(everySetting(sections), expected);
        fuzz::check(changed.isEmpty(), "a save leaves the other settings as they read",
                    QStringLiteral("%1 = \"%2\":\n").arg(path, value) + changed.join(u'\n') +
                        QStringLiteral("\nbefore:\n%1\nafter:\n%2").arg(shown(file), shown(saved)));
        QList<std::pair<QString, QString>> printersAfter = sectionRead;
        if (section == kPrinters) {
            const auto same = std::find_if(printersAfter.begin(), printersAfter.end(),
                                           [&](const auto& p) { return p.first == name; });
            if (same == printersAfter.end())
                printersAfter.append({name, value});
            else
                same->second = value;
        }
        fuzz::check(platform::settings::GetAllSettings(kPrinters) == printersAfter,
                    "a save leaves the printers as they read, in their order");

        // The next session reads the file afresh: a copy no reading of this process knew.
        const QString next = folder + QStringLiteral("/next.ini");
        fuzz::require(QFile::copy(settingsFile, next), "a copy of the file");
        platform::settings::setFilePath(next);
        fuzz::check(platform::settings::GetSetting(section, name) == value,
                    "a saved setting reads back as typed in the next session",
                    QStringLiteral("%1 = \"%2\": \"%3\"")
                        .arg(path, value, platform::settings::GetSetting(section, name)));
        platform::settings::setFilePath(settingsFile);
        platform::settings::DeleteSetting(section, name);
        const QByteArray deleted = readFile(settingsFile);
        fuzz::check(platform::settings::GetSetting(section, name, QStringLiteral("gone")) ==
                            QLatin1String("gone") &&
                        (!qtReadsItsLines || !qtValue(deleted, folder, path)),
                    "a deleted setting is gone", shown(deleted));
        checkOnlyLinesTakenOut(saved, deleted);
    }
    QDir(folder).removeRecursively();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::run(data, size, judgeInput);
}
