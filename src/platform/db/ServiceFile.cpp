// The service an address names (?service=NAME, or PGSERVICE), read from the service files as the
// server's client library reads them, to tell what the service itself says: the library reports
// a setting the service gives and the same setting left to its default alike.

#include "platform/db/Backend.h"

#include <QFile>
#include <QFileInfo>
#include <pwd.h>
#include <unistd.h>
#include <vector>

#ifndef PHARMACY_PG_SYSCONFDIR
#define PHARMACY_PG_SYSCONFDIR "/etc/postgresql-common"
#endif

namespace db {
namespace {

// The user's own service file: PGSERVICEFILE, else .pg_service.conf in the user's home folder as
// the library finds it: HOME from the environment, and only where that is unset or empty the home
// folder of the user the program runs as (the system's passwd entry).
QString userServiceFile() {
    if (qEnvironmentVariableIsSet("PGSERVICEFILE"))
        return qEnvironmentVariable("PGSERVICEFILE");
    QString home = QFile::decodeName(qgetenv("HOME"));
    if (home.isEmpty()) {
        std::vector<char> buffer(16384);
        passwd entry{};
        passwd* found = nullptr;
        if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
            return {};
        home = QFile::decodeName(found->pw_dir);
    }
    return home + QStringLiteral("/.pg_service.conf");
}

QString systemServiceFile() {
    const QString folder = qEnvironmentVariableIsSet("PGSYSCONFDIR")
                               ? qEnvironmentVariable("PGSYSCONFDIR")
                               : QStringLiteral(PHARMACY_PG_SYSCONFDIR);
    return folder + QStringLiteral("/pg_service.conf");
}

// C's isspace in the C locale: the blanks the library drops around a line.
bool blank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The lines of the service's group in `file`, as the library takes them: bytes, read up to each
// line feed, a line ending at a NUL (the library reads it as a C string; what follows the NUL up to
// the line feed is lost), blanks at either end of a line dropped (a byte order mark is no blank),
// comments and empty lines passed over, a group from its "[NAME]" to the next "[". Whether the
// group is there at all goes into `found`.
QList<QByteArray> groupLines(const QString& file, const QString& service, bool& found) {
    found = false;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray heading = '[' + service.toUtf8() + ']';
    QList<QByteArray> lines;
    bool inGroup = false;
    while (!f.atEnd()) {
        QByteArray line = f.readLine();
        if (const qsizetype nul = line.indexOf('\0'); nul >= 0)
            line.truncate(nul);
        while (!line.isEmpty() && blank(line.back()))
            line.chop(1);
        qsizetype start = 0;
        while (start < line.size() && blank(line[start]))
            ++start;
        line.remove(0, start);
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (line.startsWith('[')) {
            if (inGroup)
                break;
            inGroup = line.startsWith(heading);
            found = found || inGroup;
            continue;
        }
        if (inGroup)
            lines << line;
    }
    return lines;
}

} // namespace

std::optional<QString> serviceSetting(const QString& url, const QString& keyword) {
    QString service = postgresUrlFields(url).value(QStringLiteral("service"));
    if (service.isEmpty())
        service = qEnvironmentVariable("PGSERVICE");
    if (service.isEmpty())
        return std::nullopt;
    // The user's file first; the system's only when the user's has no such group. A file
    // PGSERVICEFILE names that is not there is the library's failure to log on: no setting.
    if (qEnvironmentVariableIsSet("PGSERVICEFILE") && !QFileInfo::exists(userServiceFile()))
        return std::nullopt;
    for (const QString& file : {userServiceFile(), systemServiceFile()}) {
        if (file.isEmpty() || !QFileInfo::exists(file))
            continue;
        bool found = false;
        const QList<QByteArray> lines = groupLines(file, service, found);
        if (!found)
            continue;
        // The first line that sets the keyword counts.
        for (const QByteArray& line : lines) {
            const qsizetype equals = line.indexOf('=');
            if (equals > 0 && line.left(equals) == keyword.toUtf8())
                return QString::fromUtf8(line.mid(equals + 1));
        }
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace db
