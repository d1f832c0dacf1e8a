// The service an address names is read from the files the server's client library reads: the
// library itself, asked where a service sends it, is the judge.

#include "platform/db/Backend.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <optional>

namespace {

// The host the client library takes from the service (empty: it found no such service). A socket
// folder no server listens in, so that nothing is looked up on the network.
QString libraryHost(const QString& service) {
    PGconn* c = PQconnectStart(QStringLiteral("service=%1").arg(service).toUtf8().constData());
    const QString host = c && PQhost(c) ? QString::fromUtf8(PQhost(c)) : QString();
    PQfinish(c);
    return host;
}

// An environment variable set (or unset) for the scope, put back as it was after it.
class Environment {
public:
    Environment(const char* name, const std::optional<QByteArray>& value) : name_(name) {
        if (qEnvironmentVariableIsSet(name))
            before_ = qgetenv(name);
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~Environment() {
        if (before_)
            qputenv(name_, *before_);
        else
            qunsetenv(name_);
    }
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

private:
    const char* name_;
    std::optional<QByteArray> before_;
};

void writeFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(text);
}

// HOME from the environment, the passwd entry's home only where HOME is unset or empty,
// PGSERVICEFILE before either, and the system's file where the user's has no such group: each
// as the library reads it.
TEST(ServiceFile, TheServiceIsReadWhereTheClientLibraryReadsIt) {
    const QString service =
        QStringLiteral("pharmacy_service_test_%1").arg(QCoreApplication::applicationPid());
    QTemporaryDir scratch;
    const QDir dir(scratch.path());
    for (const char* folder : {"home", "bare", "other", "system"})
        ASSERT_TRUE(dir.mkpath(QLatin1String(folder)));
    const auto group = [&](const char* host) {
        return QStringLiteral("[%1]\nhost=/nonexistent/%2\n")
            .arg(service, QLatin1String(host))
            .toUtf8();
    };
    writeFile(dir.filePath("home/.pg_service.conf"), group("home"));
    writeFile(dir.filePath("other/.pg_service.conf"), "[another]\nhost=/nonexistent/another\n");
    writeFile(dir.filePath("system/pg_service.conf"), group("system"));
    writeFile(dir.filePath("named.conf"), group("named"));
    const Environment noService("PGSERVICE", std::nullopt);
    const Environment system("PGSYSCONFDIR", QFile::encodeName(dir.filePath("system")));

    struct Case {
        const char* home;        // nullptr: unset
        const char* serviceFile; // nullptr: unset
        const char* expected;    // where the library goes ("": nowhere; nullptr: not said)
    };
    const Case cases[] = {
        {"home", nullptr, "home"}, {"bare", nullptr, "system"},  {"other", nullptr, "system"},
        {"", nullptr, nullptr},    {nullptr, nullptr, nullptr},  {"home", "named.conf", "named"},
        {"bare", "", ""},          {"home", "missing.conf", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("HOME ") + (c.home ? c.home : "unset") + ", PGSERVICEFILE " +
                     (c.serviceFile ? c.serviceFile : "unset"));
        const Environment home("HOME", c.home ? std::optional<QByteArray>(QFile::encodeName(
                                                    *c.home ? dir.filePath(c.home) : QString()))
                                              : std::nullopt);
        const Environment file("PGSERVICEFILE",
                               c.serviceFile
                                   ? std::optional<QByteArray>(QFile::encodeName(
                                         *c.serviceFile ? dir.filePath(c.serviceFile) : QString()))
                                   : std::nullopt);
        const QString library = libraryHost(service);
        if (c.expected) {
            EXPECT_EQ(library.toStdString(),
                      *c.expected ? "/nonexistent/" + std::string(c.expected) : std::string());
        }
        const std::optional<QString> read = db::serviceSetting(
            QStringLiteral("postgresql:///?service=") + service, QStringLiteral("host"));
        EXPECT_EQ(read.value_or(QString()).toStdString(), library.toStdString());
    }
}

// The lines of a group are read as the library reads them: bytes, blanks (C's) dropped at either
// end of a line but no other character (a no-break space is part of the value), the first line
// that sets a keyword counting, a byte order mark before the first group making it no group, and
// a NUL ending its line (the blanks before it dropped as at the line's end).
TEST(ServiceFile, ItsLinesAreReadAsTheClientLibraryReadsThem) {
    const QString service =
        QStringLiteral("pharmacy_service_lines_%1").arg(QCoreApplication::applicationPid());
    QTemporaryDir scratch;
    const QDir dir(scratch.path());
    ASSERT_TRUE(dir.mkpath(QStringLiteral("system")));
    writeFile(dir.filePath("system/pg_service.conf"),
              "[" + service.toUtf8() + "]\nhost=/nonexistent/system\n");
    const Environment noService("PGSERVICE", std::nullopt);
    const Environment system("PGSYSCONFDIR", QFile::encodeName(dir.filePath("system")));
    const QByteArray heading = "[" + service.toUtf8() + "]";
    const QByteArray files[] = {
        heading + "\r\n  host=/nonexistent/spaced\xC2\xA0 \t\r\n# host=/nonexistent/comment\n",
        "# first\n" + heading + "\nhost=/nonexistent/first\nhost=/nonexistent/second\n",
        "\xEF\xBB\xBF" + heading + "\nhost=/nonexistent/marked\n",
        "[other]\nhost=/nonexistent/other\n" + heading + " \nhost=/nonexistent/after\n",
        heading + "\nhost=/nonexistent/cut" + QByteArray(1, '\0') + "/more\n",
        heading + "\nhost=/nonexistent/blank \t" + QByteArray(1, '\0') + "x\nport=5433\n",
    };
    for (const QByteArray& text : files) {
        SCOPED_TRACE(text.toStdString());
        writeFile(dir.filePath("named.conf"), text);
        const Environment file("PGSERVICEFILE", QFile::encodeName(dir.filePath("named.conf")));
        const QString library = libraryHost(service);
        ASSERT_FALSE(library.isEmpty());
        const std::optional<QString> read = db::serviceSetting(
            QStringLiteral("postgresql:///?service=") + service, QStringLiteral("host"));
        EXPECT_EQ(read.value_or(QString()).toStdString(), library.toStdString());
    }
}

} // namespace
