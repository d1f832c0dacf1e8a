#include "platform/Settings.h"

#include "platform/db/Connection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringDecoder>
#include <cctype>
#include <optional>

namespace platform::settings {
namespace {
QString overridePath;

QSettings open() {
    return QSettings(filePath(), QSettings::IniFormat);
}

// A settings file the program makes is its owner's alone: it is made empty with that mode before
// anything is written, and the writer keeps the mode of a file that is there. (A file made by
// anything else is left as it is.)
void makePrivateFile(const QString& file) {
    if (QFileInfo::exists(file) || !makeFolderOf(file))
        return;
    QFile made(file);
    if (made.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        made.close();
}
QString keyOf(const QString& section, const QString& key) {
    return section + QLatin1Char('/') + key;
}

// The text after "=" on the last line of the file that sets `name` in `section` ("General" for
// a key outside any section), as it stands there: blanks and all, up to the line's end; nothing
// when no line does.
std::optional<QString> writtenValue(const QString& file, const QString& section,
                                    const QString& name) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    std::optional<QString> found;
    QString current = QStringLiteral("General");
    while (!in.atEnd()) {
        QString written = QString::fromUtf8(in.readLine());
        if (written.endsWith(QLatin1Char('\n')))
            written.chop(1);
        const QString line = written.trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            current = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype equals = written.indexOf(QLatin1Char('='));
        if (equals > 0 && current == section && written.left(equals).trimmed() == name)
            found = written.mid(equals + 1);
    }
    return found;
}

// QSettings reads a value's text with one reader of UTF-8, which takes the bytes EF BB BF at the
// start of the first run of plain text it reads (at the value's start, or right after an escaped
// character or a quote) for a byte order mark and leaves them out: a value that begins with
// U+FEFF, or has it right after such a character, would lose it in the next session. Such a
// value is read here as QSettings reads the rest: its escapes, its quotes, the blanks before it
// and (unquoted) after it left out. Nothing for a value QSettings reads right, or a list.
std::optional<QString> valueWithItsMark(const QByteArray& written) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    const qsizetype n = written.size();
    qsizetype i = 0;
    const auto skipBlanks = [&] {
        while (i < n && (written.at(i) == ' ' || written.at(i) == '\t'))
            ++i;
    };
    // An escaped character's value: `value` and the digits of `base` (8 or 16) from i on.
    const auto escaped = [&](int base, char16_t value) {
        for (; i < n; ++i) {
            const char d = written.at(i);
            const int digit = d >= '0' && d <= '7'                    ? d - '0'
                              : base == 16 && d >= '8' && d <= '9'    ? d - '0'
                              : base == 16 && std::isxdigit(uchar(d)) ? (d | 0x20) - 'a' + 10
                                                                      : -1;
            if (digit < 0)
                break;
            value = char16_t(value * base + digit);
        }
        return QChar(value);
    };
    // Each escape letter followed by what it stands for ("?\?" keeps the compiler from reading a
    // trigraph).
    static const QByteArray kEscapes = "a\ab\bf\fn\nr\rt\tv\v\"\"?\?''\\\\";
    QString value;
    qsizetype chopFrom = 0;
    bool quoted = false, anyQuote = false, runRead = false, markLeftOut = false;
    skipBlanks();
    while (i < n) {
        const char c = written.at(i);
        if (c == '\\') {
            if (++i == n)
                break;
            const char e = written.at(i++);
            const qsizetype code = kEscapes.indexOf(e);
            if (code >= 0 && code % 2 == 0)
                value += QLatin1Char(kEscapes.at(code + 1));
            else if (e == 'x' && i < n && std::isxdigit(static_cast<unsigned char>(written.at(i))))
                value += escaped(16, 0);
            else if (e >= '0' && e <= '7')
                value += escaped(8, char16_t(e - '0'));
            chopFrom = value.size();
        } else if (c == '"') {
            ++i;
            anyQuote = true;
            quoted = !quoted;
            if (!quoted)
                skipBlanks();
        } else if (c == ',' && !quoted) {
            return std::nullopt;
        } else {
            qsizetype end = i + 1;
            while (end < n && written.at(end) != '\\' && written.at(end) != '"' &&
                   written.at(end) != ',')
                ++end;
            const QByteArray run = written.mid(i, end - i);
            if (!runRead)
                markLeftOut = run.startsWith("\xEF\xBB\xBF");
            runRead = true;
            value += utf8(run);
            i = end;
        }
    }
    if (!markLeftOut)
        return std::nullopt;
    while (!anyQuote && value.size() > chopFrom &&
           (value.endsWith(QLatin1Char(' ')) || value.endsWith(QLatin1Char('\t'))))
        value.chop(1);
    return value;
}
} // namespace

QString valueAsWritten(const QSettings& settings, const QString& key, const QString& defaultValue) {
    const QVariant value = settings.value(key, defaultValue);
    QString path = settings.group().isEmpty() ? key : settings.group() + QLatin1Char('/') + key;
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString section = slash < 0 ? QStringLiteral("General") : path.left(slash);
    const std::optional<QString> written =
        writtenValue(settings.fileName(), section, path.mid(slash + 1));
    if (written && !written->trimmed().startsWith(QLatin1Char('"')) &&
        (written->contains(QLatin1Char(',')) || written->contains(QLatin1Char(';'))))
        return written->trimmed();
    if (written)
        if (const std::optional<QString> marked = valueWithItsMark(written->toUtf8()))
            return *marked;
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

QString filePath() {
    if (!overridePath.isEmpty())
        return overridePath;
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(dir).filePath(QStringLiteral("PharmacyDispensing/PharmacyDispensing.ini"));
}

void setFilePath(const QString& path) {
    overridePath = path;
}

bool makeFolderOf(const QString& file) {
    const QFileInfo folder(QFileInfo(file).absolutePath());
    if (folder.isDir())
        return true;
    if (!QDir().mkpath(folder.absolutePath()))
        return false;
    const QFile::Permissions ownerOnly =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    // Made by another program meanwhile: that one's as it is.
    return QDir(folder.absolutePath()).mkdir(folder.fileName(), ownerOnly) ||
           QFileInfo(folder.absoluteFilePath()).isDir();
}

QString hospitalSettingsFile(const QString& location) {
    const QString name = QStringLiteral("hospital.ini");
    if (db::Connection::isServerLocation(location))
        return QFileInfo(filePath()).dir().filePath(name);
    return QDir(location).filePath(name);
}

QString GetSetting(const QString& section, const QString& key, const QString& defaultValue) {
    return valueAsWritten(open(), keyOf(section, key), defaultValue);
}

void SaveSetting(const QString& section, const QString& key, const QString& value) {
    makePrivateFile(filePath());
    auto s = open();
    s.setValue(keyOf(section, key), value);
}

void DeleteSetting(const QString& section, const QString& key) {
    // Nothing to delete from a file that is not there (and nothing made for it).
    if (!QFileInfo::exists(filePath()))
        return;
    auto s = open();
    s.remove(keyOf(section, key));
}

} // namespace platform::settings
