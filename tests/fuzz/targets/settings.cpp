// The settings file and the hospital's hospital.ini, as a person may have edited them: every
// setting the program reads, read from any text; the two readers of the cipher's key and seed
// (the program's and the tools') read the same from any file; the PDF printers a person names
// read as written, commas, semicolons and quotes in their names and folders; a setting saved
// into the person's file reads back as it was typed, in this session and the next, and the save
// changes that one setting's line (or adds it) and leaves every other byte of the file as it was,
// so every other setting reads as before; a deleted one is gone, its lines alone taken out.
//
// The lines of the file are judged as the README and the program's documents describe them: a
// line ends at "\n", "\r\n" or "\r"; one beginning (after blanks) with "[" names the section of
// those below it, up to its "]"; one beginning with ";" is a comment; one holding "=" sets the
// key before its first "=" to what follows it; the last line that sets a key counts.
//
// Input: the settings file's text. Each of its lines "printer NAME<tab>FOLDER" also names a PDF
// printer, which is written into a section [PdfPrinters] added at the file's end, a comma, a
// semicolon and a quote put into its name and folder. The last line is also a value saved under
// one of the program's settings, chosen by the first byte (and deleted after).

#include "FuzzSupport.h"

#include "hospitaladmin/DataFolder.h"
#include "hospitaladmin/SecuritySettings.h"
#include "platform/Settings.h"
#include "suite/FolderSettings.h"

#include <QDir>
#include <QFile>
#include <QHash>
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

// Text as the file writes it: a U+FEFF is a character like any other, a byte no character's is
// U+FFFD.
QString asText(const QByteArray& bytes) {
    return QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom |
                                                    QStringDecoder::Flag::Stateless)(bytes);
}

// A line of the file by the rules above: where it stands, and the key it sets in which section.
struct FileLine {
    qsizetype start, textEnd, end;
    QString section;
    std::optional<QString> key;
    qsizetype equals = -1; // where its "=" stands
};

QList<FileLine> fileLines(const QByteArray& file) {
    QList<FileLine> lines;
    QString section;
    for (qsizetype at = file.startsWith("\xEF\xBB\xBF") ? 3 : 0; at < file.size();) {
        FileLine line{at, at, at, section, std::nullopt};
        while (line.textEnd < file.size() && file[line.textEnd] != '\n' &&
               file[line.textEnd] != '\r')
            ++line.textEnd;
        line.end = line.textEnd;
        if (file.mid(line.end, 2) == "\r\n")
            line.end += 2;
        else if (line.end < file.size())
            ++line.end;
        const QByteArray text = file.mid(at, line.textEnd - at);
        const QByteArray trimmed = text.trimmed();
        qsizetype first = 0;
        while (first < text.size() && (text[first] == ' ' || text[first] == '\t'))
            ++first;
        const QByteArray from = text.mid(first);
        if (from.startsWith('[')) {
            const qsizetype close = from.indexOf(']');
            section = asText(from.mid(1, close < 0 ? -1 : close - 1)).trimmed();
            line.section = section;
        } else if (!from.startsWith(';') && text.contains('=')) {
            const QString key = asText(text.left(text.indexOf('='))).trimmed();
            if (!key.isEmpty()) {
                line.key = key;
                line.equals = at + text.indexOf('=');
            }
        }
        lines.append(line);
        at = line.end;
    }
    return lines;
}

// The printers the input names, with a comma, a semicolon and a quote put into each name and
// folder (a name as a person can write one: on one line, without "=", not beginning with "[" or
// ";", no blank at either end; a folder on one line, not beginning with a quote).
QList<std::pair<QString, QString>> printersNamed(const QString& input) {
    QList<std::pair<QString, QString>> printers;
    for (QString line : fuzz::lines(input)) {
        if (!line.startsWith(QLatin1String("printer ")) || printers.size() == 8)
            continue;
        line = line.mid(8).remove(u'\r');
        const qsizetype tab = line.indexOf(u'\t');
        QString name = line.left(tab < 0 ? line.size() : tab).replace(u'=', u'-');
        QString folder = tab < 0 ? QString() : line.mid(tab + 1);
        const auto decorated = [](QString text) {
            text.insert(text.size() / 3, u',');
            text.insert(2 * text.size() / 3, u';');
            text.insert(text.size(), u'"');
            return text.trimmed();
        };
        name = QStringLiteral("P") + decorated(name);
        folder = QStringLiteral("/") + decorated(folder);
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
                                               QStringLiteral("(none)"));
    return read;
}

// The file after a save differs from the file before at one place: the value of the line that
// set the key (from its "=" on) written anew, or, where no line set it, whole lines put in
// between two lines: the key's, and its section's heading before it, and blank lines.
void checkOnlyItsLine(const QByteArray& before, const QByteArray& after, const QString& section,
                      const QString& key) {
    const QString where =
        QStringLiteral("%1/%2\nbefore:\n%3\nafter:\n%4")
            .arg(section, key, QString::fromUtf8(before), QString::fromUtf8(after));
    std::optional<FileLine> set;
    for (const FileLine& line : fileLines(before))
        if (line.key == key && line.section == section)
            set = line;
    if (set) {
        const qsizetype tail = before.size() - set->textEnd;
        const QByteArray middle = after.mid(set->equals, after.size() - tail - set->equals);
        fuzz::check(after.size() - tail >= set->equals &&
                        after.startsWith(before.left(set->equals)) &&
                        after.endsWith(before.mid(set->textEnd)) && !middle.contains('\n') &&
                        !middle.contains('\r'),
                    "a save rewrites its own line from its \"=\" on, and nothing else", where);
        return;
    }
    QList<qsizetype> starts;
    for (const FileLine& line : fileLines(before))
        starts << line.start;
    starts << before.size();
    const qsizetype added = after.size() - before.size();
    bool found = false;
    for (const qsizetype at : std::as_const(starts)) {
        if (added <= 0 || !after.startsWith(before.left(at)) ||
            after.mid(at + added) != before.mid(at))
            continue;
        // What was put in, as lines (after a break of the last line, where it had none).
        QByteArray put = after.mid(at, added);
        if (at == before.size() && !before.isEmpty() && !before.endsWith('\n') &&
            !before.endsWith('\r')) {
            if (put.startsWith("\r\n"))
                put.remove(0, 2);
            else if (put.startsWith('\n') || put.startsWith('\r'))
                put.remove(0, 1);
        }
        int keys = 0;
        bool onlyThose = true;
        for (const FileLine& line : fileLines(put)) {
            const QByteArray text = put.mid(line.start, line.textEnd - line.start).trimmed();
            if (line.key == key)
                ++keys;
            else if (!text.isEmpty() && text != "[" + section.toUtf8() + "]")
                onlyThose = false;
        }
        found = found || (keys == 1 && onlyThose &&
                          (put.endsWith('\n') || put.endsWith('\r') || at == before.size()));
    }
    fuzz::check(found, "a save adds whole lines of its own, the key's and its section's", where);
}

// The file after the deletion of a key: the file before without the lines that set it.
void checkOnlyItsLinesTakenOut(const QByteArray& before, const QByteArray& after,
                               const QString& section, const QString& key) {
    QByteArray expected;
    for (const FileLine& line : fileLines(before))
        if (!(line.key == key && line.section == section))
            expected += before.mid(line.start, line.end - line.start);
    if (before.startsWith("\xEF\xBB\xBF"))
        expected.prepend("\xEF\xBB\xBF");
    fuzz::check(after == expected, "a deletion takes out the key's lines and nothing else",
                QString::fromUtf8(before) + QStringLiteral("\n->\n") + QString::fromUtf8(after));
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
        file += "\n[PdfPrinters]\n";
        for (const auto& [name, folderOf] : printers)
            file += (name + QStringLiteral(" = ") + folderOf + u'\n').toUtf8();
    }
    const QString settingsFile = folder + QStringLiteral("/PharmacyDispensing.ini");
    writeFile(settingsFile, file);
    writeFile(folder + QStringLiteral("/hospital.ini"), bytes);
    platform::settings::setFilePath(settingsFile);

    // Every setting the program reads, from whatever the file holds.
    const QStringList read = everySetting();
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
        platform::settings::SaveSetting(section, name, value);
        const QByteArray saved = readFile(settingsFile);
        fuzz::check(platform::settings::GetSetting(section, name) == value,
                    "a saved setting reads back as typed",
                    QStringLiteral("%1/%2 = \"%3\": \"%4\"")
                        .arg(section, name, value, platform::settings::GetSetting(section, name)));
        checkOnlyItsLine(file, saved, section, name);
        // Every other setting reads as it did.
        QStringList expected = read;
        expected[chosen] = value;
        fuzz::check(everySetting() == expected, "a save leaves the other settings as they read",
                    read.join(u'|') + QStringLiteral(" -> ") + everySetting().join(u'|'));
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
                    QStringLiteral("%1/%2 = \"%3\": \"%4\"")
                        .arg(section, name, value, platform::settings::GetSetting(section, name)));
        platform::settings::setFilePath(settingsFile);
        platform::settings::DeleteSetting(section, name);
        fuzz::check(platform::settings::GetSetting(section, name, QStringLiteral("gone")) ==
                        QLatin1String("gone"),
                    "a deleted setting is gone");
        checkOnlyItsLinesTakenOut(saved, readFile(settingsFile), section, name);
    }
    QDir(folder).removeRecursively();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::run(data, size, judgeInput);
}
