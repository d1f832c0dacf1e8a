// The settings file and the hospital's hospital.ini, as a person may have edited them: every
// setting the program reads, read from any text, as Qt's INI reader (QSettings, which earlier
// versions read the file with) read it, but where SettingsText.h says why it reads otherwise; the
// two readers of the cipher's key and seed (the program's and the tools') read the same from any
// file; the PDF printers a person names read as written, commas, semicolons and quotes in their
// folders; a setting saved into the person's file reads back as it was typed, in this session and
// the next, by the program and by Qt's reader; the save changes that one setting's line (or adds
// it) and leaves every other byte of the file as it was, so every other setting reads as before,
// by either; a deleted one is gone, its lines alone taken out.
//
// Qt's reader is the reference: each value is read by a QSettings of its own on a copy of the
// file no reading of this process knew, as an earlier version read it at its start (a list joined
// by commas). The differences SettingsText.h gives are judged here by what the file holds, not
// by the program's reading of it: a file that is no UTF-8, holds a quote open at a line's end,
// a value without quotes that holds a comma or a semicolon, a NUL in a name, or Qt's packed values
// ("@Variant(") is read by the program alone; a U+FEFF is no difference; where Qt found nothing,
// the program may find what Qt reads once it has read the whole file (Qt, reading afresh, looked a
// key up in one section only).
//
// Input: the settings file's text. Each of its lines "printer NAME<tab>FOLDER" also names a PDF
// printer, which is written into a section [PdfPrinters] added at the file's end, its name as
// Qt's writer writes one (%20 for a blank), a comma, a semicolon and a quote put into its folder.
// The last line is also a value saved under one of the program's settings, chosen by the first
// byte (and deleted after).

#include "FuzzSupport.h"

#include "hospitaladmin/DataFolder.h"
#include "platform/Settings.h"
#include "suite/FolderSettings.h"

#include <QDir>
#include <QFile>
#include <QHash>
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

// --- Qt's reading --------------------------------------------------------------------------

// The file as Qt's reader reads it, each reading on a copy of its own.
class QtReading {
public:
    QtReading(const QByteArray& file, const QString& folder) : file_(file), folder_(folder) {}

    // A value as an earlier version read it: a list joined by commas; nothing where none is set.
    std::optional<QString> value(const QString& path, bool wholeFileRead = false) const {
        QSettings settings(copy(), QSettings::IniFormat);
        if (wholeFileRead)
            (void)settings.allKeys();
        return asText(settings, path);
    }
    // The keys of a section, with their values (read afresh, as an earlier version listed the
    // printers).
    QHash<QString, QString> section(const QString& name) const {
        QSettings settings(copy(), QSettings::IniFormat);
        settings.beginGroup(name);
        QHash<QString, QString> keys;
        for (const QString& key : settings.childKeys())
            if (!key.isEmpty())
                keys.insert(key, asText(settings, key).value_or(kNone));
        return keys;
    }
    QStringList allKeys() const { return QSettings(copy(), QSettings::IniFormat).allKeys(); }

private:
    static std::optional<QString> asText(const QSettings& settings, const QString& key) {
        if (!settings.contains(key))
            return std::nullopt;
        const QVariant value = settings.value(key);
        return value.typeId() == QMetaType::QStringList ? value.toStringList().join(u',')
                                                        : value.toString();
    }
    QString copy() const {
        static int copies = 0;
        const QString path = folder_ + QStringLiteral("/qt%1.ini").arg(++copies);
        writeFile(path, file_);
        return path;
    }
    QByteArray file_;
    QString folder_;
};

// Whether Qt's reader would read a quote on past a line's end: its lines as it reads them (a
// line's text after blanks, a comment from a ";" outside quotes, "\" escaping the next byte).
bool quoteOpenAtLineEnd(const QByteArray& file) {
    const qsizetype n = file.size();
    const auto isBreak = [&](qsizetype i) { return file[i] == '\n' || file[i] == '\r'; };
    for (qsizetype i = file.startsWith("\xEF\xBB\xBF") ? 3 : 0; i < n;) {
        while (i < n && (file[i] == ' ' || file[i] == '\t' || isBreak(i)))
            ++i;
        bool quoted = false;
        bool comment = i < n && file[i] == ';';
        for (; i < n && !isBreak(i); ++i) {
            if (comment)
                continue;
            if (file[i] == '\\') {
                if (++i < n && i + 1 < n && isBreak(i) && isBreak(i + 1) && file[i] != file[i + 1])
                    ++i;
            } else if (file[i] == '"') {
                quoted = !quoted;
            } else if (file[i] == ';' && !quoted) {
                comment = true;
            }
        }
        if (quoted && i < n)
            return true;
    }
    return false;
}

// Whether some line (lines a "\" continues joined) writes after an "=" a value without quotes
// holding a comma or a semicolon.
bool unquotedListOrSemicolon(QByteArray file) {
    for (const char* escaped : {"\\\r\n", "\\\n\r", "\\\n", "\\\r"})
        file.replace(escaped, "");
    file.replace('\r', '\n');
    for (const QByteArray& line : file.split('\n')) {
        const QByteArray text = line.trimmed();
        if (text.startsWith(';') || text.startsWith('['))
            continue;
        for (qsizetype equals = line.indexOf('='); equals >= 0;
             equals = line.indexOf('=', equals + 1)) {
            const QByteArray value = line.mid(equals + 1).trimmed();
            if (!value.startsWith('"') && (value.contains(',') || value.contains(';')))
                return true;
        }
    }
    return false;
}

// Whether a NUL byte stands in a section's or a key's name (a heading, or before a line's "=").
bool nulInAName(QByteArray file) {
    file.replace('\r', '\n');
    for (const QByteArray& line : file.split('\n')) {
        const QByteArray text = line.trimmed();
        const qsizetype equals = text.indexOf('=');
        if ((text.startsWith('[') ? text : text.left(equals < 0 ? 0 : equals)).contains('\0'))
            return true;
    }
    return false;
}

// Whether the program reads the file as Qt does: where none of the differences SettingsText.h
// gives can apply.
bool readAlike(const QByteArray& file) {
    QStringDecoder strict(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = strict.decode(file);
    return !strict.hasError() && !quoteOpenAtLineEnd(file) && !unquotedListOrSemicolon(file) &&
           !nulInAName(file) && !file.contains("@Variant(") && !file.contains("@DateTime(");
}

QString withoutMarks(QString text) {
    return text.remove(QChar(0xFEFF));
}

// The program's value of section/key against Qt's.
void checkAsQtRead(const QtReading& qt, const QString& section, const QString& key,
                   const char* property) {
    const QString path = section + u'/' + key;
    const QString program = platform::settings::GetSetting(section, key, kNone);
    const std::optional<QString> afresh = qt.value(path);
    const auto same = [&](const std::optional<QString>& q) {
        return withoutMarks(q.value_or(kNone)) == withoutMarks(program);
    };
    fuzz::check(
        same(afresh) || (!afresh && (program == kNone || same(qt.value(path, true)))), property,
        QStringLiteral("%1: program \"%2\", Qt \"%3\"").arg(path, program, afresh.value_or(kNone)));
}

// Every setting the program reads, the printers, and every key Qt finds, against Qt's reading.
void checkEverySettingAsQtRead(const QtReading& qt) {
    for (const SettingName& s : kSettings)
        checkAsQtRead(qt, QLatin1String(s.section), QLatin1String(s.key),
                      "a setting reads as Qt's reader read it");
    QStringList sections{kPrinters};
    int checked = 0;
    for (const QString& path : qt.allKeys()) {
        const qsizetype slash = path.indexOf(u'/');
        if (slash <= 0 || slash == path.size() - 1 || path.indexOf(u'/', slash + 1) >= 0 ||
            ++checked > 16)
            continue;
        checkAsQtRead(qt, path.left(slash), path.mid(slash + 1),
                      "any key of a section reads as Qt's reader read it");
        if (!sections.contains(path.left(slash)))
            sections << path.left(slash);
    }
    for (const QString& section : std::as_const(sections)) {
        QHash<QString, QString> program;
        for (const auto& [key, value] : platform::settings::GetAllSettings(section))
            program.insert(key, withoutMarks(value));
        QHash<QString, QString> read = qt.section(section);
        for (QString& value : read)
            value = withoutMarks(value);
        fuzz::check(program == read, "a section's keys read as Qt's reader listed them",
                    section + QStringLiteral(": program ") +
                        QStringList(program.keys()).join(u'|') + QStringLiteral(", Qt ") +
                        QStringList(read.keys()).join(u'|'));
    }
}

// --- the printers and the save -------------------------------------------------------------

// A name as Qt's writer writes one.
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

// The printers the input names, a comma, a semicolon and a quote put into each folder (a name as
// a person can write one: on one line, no "/"; a folder on one line, not beginning with a quote).
QList<std::pair<QString, QString>> printersNamed(const QString& input) {
    QList<std::pair<QString, QString>> printers;
    for (QString line : fuzz::lines(input)) {
        if (!line.startsWith(QLatin1String("printer ")) || printers.size() == 8)
            continue;
        line = line.mid(8).remove(u'\r');
        const qsizetype tab = line.indexOf(u'\t');
        const QString name =
            QStringLiteral("P") +
            line.left(tab < 0 ? line.size() : tab).replace(u'/', u'-').replace(u'\\', u'-');
        QString folder = tab < 0 ? QString() : line.mid(tab + 1);
        folder.insert(folder.size() / 3, u',');
        folder.insert(2 * folder.size() / 3, u';');
        folder = QStringLiteral("/") + (folder + u'"').trimmed();
        if (fuzz::wellFormed(name) && fuzz::wellFormed(folder))
            printers.append({name, folder});
    }
    return printers;
}

// What every setting reads: the program's, and the printers.
QStringList everySetting() {
    QStringList read;
    for (const SettingName& s : kSettings)
        read << platform::settings::GetSetting(QLatin1String(s.section), QLatin1String(s.key),
                                               kNone);
    return read;
}

QStringList everySettingByQt(const QtReading& qt) {
    QStringList read;
    for (const SettingName& s : kSettings)
        read << qt.value(QLatin1String(s.section) + u'/' + QLatin1String(s.key)).value_or(kNone);
    return read;
}

bool isBreak(char c) {
    return c == '\n' || c == '\r';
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

    // Every setting the program reads, from whatever the file holds, as Qt read it.
    const QStringList read = everySetting();
    const QList<std::pair<QString, QString>> sectionRead =
        platform::settings::GetAllSettings(kPrinters);
    (void)suite::configuredDataFolder();
    const QtReading qt(file, folder);
    const bool alike = readAlike(file);
    if (alike)
        checkEverySettingAsQtRead(qt);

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
        const QStringList qtRead = alike ? everySettingByQt(qt) : QStringList();
        platform::settings::SaveSetting(section, name, value);
        const QByteArray saved = readFile(settingsFile);
        const QtReading qtSaved(saved, folder);
        fuzz::check(platform::settings::GetSetting(section, name) == value,
                    "a saved setting reads back as typed",
                    QStringLiteral("%1 = \"%2\": \"%3\"")
                        .arg(path, value, platform::settings::GetSetting(section, name)));
        // Qt's reader reads it back where it reads the file's lines as the program does (a quote
        // left open on the last line goes on over the lines a save adds, also where a "\" ends the
        // file and so continues that line onto the save's first, an empty one).
        const bool quoteGoesOn = quoteOpenAtLineEnd(file + "\n\n");
        fuzz::check(quoteGoesOn || qtSaved.value(path, true) == value,
                    "a saved setting reads back as typed by Qt's reader",
                    QStringLiteral("%1 = \"%2\": \"%3\"\n%4")
                        .arg(path, value, qtSaved.value(path, true).value_or(kNone), shown(saved)));
        checkOnlyItsLine(file, saved, section, name, wasSet);
        // Every other setting reads as it did, by the program and (where it read the file as the
        // program did) by Qt.
        QStringList expected = read;
        expected[chosen] = value;
        fuzz::check(everySetting() == expected, "a save leaves the other settings as they read",
                    read.join(u'|') + QStringLiteral(" -> ") + everySetting().join(u'|'));
        if (alike && !quoteGoesOn) {
            QStringList qtExpected = qtRead;
            qtExpected[chosen] = value;
            QStringList qtAfter = everySettingByQt(qtSaved);
            qtAfter[chosen] = value; // judged above, read with the whole file
            fuzz::check(qtAfter == qtExpected,
                        "a save leaves the other settings as Qt's reader read them",
                        qtRead.join(u'|') + QStringLiteral(" -> ") + qtAfter.join(u'|'));
        }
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
                    "a save leaves the printers as they read");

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
                        (!alike || !QtReading(deleted, folder).value(path)),
                    "a deleted setting is gone", shown(deleted));
        checkOnlyLinesTakenOut(saved, deleted);
    }
    QDir(folder).removeRecursively();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::run(data, size, judgeInput);
}
