#include "platform/AppError.h"
#include "platform/db/Connection.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// What the driver itself reads for a keyword of a connection string.
QString driverReads(const QString& text, const char* keyword) {
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(text.toUtf8().constData(), &error);
    PQfreemem(error);
    QString value;
    for (const PQconninfoOption* o = options; o && o->keyword; ++o)
        if (qstrcmp(o->keyword, keyword) == 0 && o->val)
            value = QString::fromUtf8(o->val);
    PQconninfoFree(options);
    return value;
}

// An address is known by its scheme whatever shows nothing before it (a byte order mark a pasted
// text began with, a zero-width or bidirectional mark), and is read without it, as the earlier
// version read it: it logs on to the server, and shows no password. A text that is taken for a
// folder (something that shows stands before the address) shows none either.
TEST(ServerAddresses, AnAddressIsKnownByItsSchemeWhateverShowsNothingBeforeIt) {
    const QString url = QStringLiteral("postgresql://owner:S3cretPw@db.example/hospital");
    const QString marks[] = {QStringLiteral("\uFEFF"),          QStringLiteral("\u200B"),
                             QStringLiteral("\u200E"),          QStringLiteral("\u2066"),
                             QStringLiteral("\u061C"),          QStringLiteral("\u00AD\u2060"),
                             QStringLiteral(" \t\uFEFF\uFEFF"), QStringLiteral("\U000E0001\uFE0F")};
    for (const QString& mark : marks) {
        const QString location = mark + url;
        SCOPED_TRACE(location.toUtf8().toHex(' ').toStdString());
        EXPECT_TRUE(db::Connection::isServerLocation(location));
        EXPECT_TRUE(db::Connection::serverLocationProblem(location).isEmpty());
        EXPECT_EQ(db::Connection::displayLocation(location),
                  QStringLiteral("postgresql://owner:****@db.example/hospital"));
        EXPECT_EQ(db::Connection::connectionStringFor(location), QStringLiteral("Server=") + url);
        QString password;
        EXPECT_FALSE(db::Connection::clientConnectionString(location, &password).isEmpty());
        EXPECT_EQ(password, QStringLiteral("S3cretPw"));
        EXPECT_FALSE(db::Connection::displayMessage(
                         QStringLiteral("could not connect to \"") + location + u'"', location)
                         .contains(QStringLiteral("S3cretPw")));
    }
    // Taken for a folder: its message names the folder, and no password.
    for (const QString& folder : {QStringLiteral("/srv/") + url, QStringLiteral("\u0600") + url,
                                  QStringLiteral("/srv/postgresql:\u200B//owner:S3cretPw@db.example"
                                                 "/hospital")}) {
        SCOPED_TRACE(folder.toUtf8().toHex(' ').toStdString());
        EXPECT_FALSE(db::Connection::isServerLocation(folder));
        const QString shown = db::Connection::displayLocation(folder);
        EXPECT_FALSE(shown.contains(QStringLiteral("S3cretPw"))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("owner:****@db.example"))) << shown.toStdString();
        EXPECT_FALSE(db::Connection::displayMessage(QStringLiteral("The folder ") +
                                                        QDir(folder).absolutePath() +
                                                        QStringLiteral(" cannot be opened."),
                                                    folder)
                         .contains(QStringLiteral("S3cretPw")));
        EXPECT_THROW(db::Connection::openFolder(folder), platform::AppError);
        try {
            db::Connection::openFolder(folder);
        } catch (const platform::AppError& e) {
            EXPECT_FALSE(e.description().contains(QStringLiteral("S3cretPw")))
                << e.description().toStdString();
        }
    }
}

// A mark that shows nothing inside an address (in its scheme or its "://", a user name, a server,
// a query's keyword) is read by the driver as part of what it stands in: the address is still
// known as one, by its scheme as the eye reads it, never taken for a folder's name; it is refused,
// each mark shown by its code, and no message shows its password, wherever the marks stand. A
// mark in a password is the password's own: the address is taken, and the password, with or
// without the mark, is masked wherever it shows.
TEST(ServerAddresses, AMarkInsideAnAddressIsShownAndRefusedWithoutItsPassword) {
    struct Case {
        const char16_t* location;
        const char16_t* shown;
        const char* marks;
    };
    const Case refused[] = {
        {u"postgresql:\u200B//owner:S3cretPw@db.example/hospital",
         u"postgresql:<U+200B>//owner:****@db.example/hospital", "U+200B"},
        {u"postgresql:\u00AD//owner:S3cretPw@db.example/hospital",
         u"postgresql:<U+00AD>//owner:****@db.example/hospital", "U+00AD"},
        {u"postgresql\u2060://owner:S3cretPw@db.example/hospital",
         u"postgresql<U+2060>://owner:****@db.example/hospital", "U+2060"},
        {u"postgresql:/\u200B/owner:S3cretPw@db.example/hospital",
         u"postgresql:/<U+200B>/owner:****@db.example/hospital", "U+200B"},
        {u"\uFEFFpost\u200Dgresql:\u200B//owner:S3cretPw@db.example/hospital",
         u"post<U+200D>gresql:<U+200B>//owner:****@db.example/hospital", "U+200D, U+200B"},
        {u"x\uFEFFpostgresql://owner:S3cretPw@db.example/hospital",
         u"x<U+FEFF>postgresql://owner:****@db.example/hospital", "U+FEFF"},
        {u"postgresql://owner@db.example/hospital?sslmode=require&\u200Bpassword=S3cretPw",
         u"postgresql://owner@db.example/hospital?sslmode=require&<U+200B>password=****", "U+200B"},
        {u"postgresql://owner@db.example/hospital?pass%E2%80%8Bword=S3cretPw",
         u"postgresql://owner@db.example/hospital?pass%E2%80%8Bword=****", nullptr},
        {u"postgresql://own\u200Ber:S3cretPw@db.exam\u00ADple/hospital\U000E0001",
         u"postgresql://own<U+200B>er:****@db.exam<U+00AD>ple/hospital<U+E0001>",
         "U+200B, U+00AD, U+E0001"},
    };
    for (const Case& c : refused) {
        const QString location = QString::fromUtf16(c.location);
        SCOPED_TRACE(location.toUtf8().toHex(' ').toStdString());
        EXPECT_TRUE(db::Connection::isServerLocation(location));
        EXPECT_EQ(db::Connection::displayLocation(location).toStdString(),
                  QString::fromUtf16(c.shown).toStdString());
        // A mark written %E2%80%8B shows: the driver refuses the keyword it reads.
        const QString problem = db::Connection::serverLocationProblem(location);
        EXPECT_EQ(problem.isEmpty(), c.marks == nullptr) << problem.toStdString();
        if (c.marks) {
            EXPECT_TRUE(problem.contains(QString::fromUtf16(c.shown) +
                                         QStringLiteral(" cannot be used: it holds a character "
                                                        "that shows nothing (") +
                                         QLatin1String(c.marks) + QLatin1Char(')')))
                << problem.toStdString();
        }
        EXPECT_FALSE(problem.contains(QStringLiteral("S3cretPw"))) << problem.toStdString();
        QString handed;
        db::Connection::clientConnectionString(location, &handed);
        EXPECT_TRUE(handed.isEmpty());
        try {
            db::Connection::openLocation(location);
            ADD_FAILURE() << "opened";
        } catch (const platform::AppError& e) {
            EXPECT_FALSE(e.description().contains(QStringLiteral("S3cretPw")))
                << e.description().toStdString();
        }
        // The driver's own words quote its values; a text quoting the address shows it as shown.
        const QString message = db::Connection::displayMessage(
            QStringLiteral("invalid URI query parameter: \"\u200Bpassword\" in ") + location +
                QStringLiteral(", password S3cretPw"),
            location);
        EXPECT_FALSE(message.contains(QStringLiteral("S3cretPw"))) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf16(c.shown))) << message.toStdString();
    }

    // A lone half of a two-unit character (text read as UTF-16) hides no address either.
    const QString halved =
        QStringLiteral("postgresql://owner:S3cretPw@db.example/hospital") + QChar(0xD800);
    EXPECT_TRUE(db::Connection::isServerLocation(halved));
    EXPECT_FALSE(db::Connection::displayLocation(halved).contains(QStringLiteral("S3cretPw")));
    EXPECT_FALSE(db::Connection::displayLocation(QStringLiteral("/srv/") + halved)
                     .contains(QStringLiteral("S3cretPw")));

    const QString marked = QStringLiteral("postgresql://owner:S3cret\u200BPw@db.example/hospital");
    EXPECT_TRUE(db::Connection::serverLocationProblem(marked).isEmpty());
    EXPECT_EQ(db::Connection::displayLocation(marked),
              QStringLiteral("postgresql://owner:****@db.example/hospital"));
    QString password;
    EXPECT_FALSE(db::Connection::clientConnectionString(marked, &password).isEmpty());
    EXPECT_EQ(password, QStringLiteral("S3cret\u200BPw"));
    EXPECT_EQ(db::Connection::withoutPasswordOf(
                  QStringLiteral("S3cretPw, S3c\u00ADretPw and S3cret\u200BPw"), marked),
              QStringLiteral("****, **** and ****"));
}

// The driver decodes the list of hosts (and of ports) an address writes before it splits it at
// its commas: a comma written %2C in a host or a port makes two of one, and the log-on goes to a
// server the address does not show. Such an address is refused before the driver sees it, as
// the others it reads otherwise than written; a list written with plain commas is the driver's
// own, and so is a comma in a user name or the database's name.
TEST(ServerAddresses, AHostOrPortWithAnEncodedCommaIsRefused) {
    struct Case {
        const char* url;
        const char* keyword; // the driver's list that reads two where one is written
    };
    for (const Case& c : {Case{"postgresql://good%2Cevil/hospital", "host"},
                          Case{"postgresql://owner:pw@good%2cevil:5432/hospital", "host"},
                          Case{"postgresql://db.example:5432%2C5433/hospital", "port"},
                          Case{"postgresql://[::1%2C::2]:5432/hospital", "host"},
                          Case{"postgresql://a,b%2Cc/hospital", "host"}}) {
        const QString url = QString::fromLatin1(c.url);
        SCOPED_TRACE(c.url);
        ASSERT_TRUE(driverReads(url, c.keyword).contains(u','));
        const QString problem = db::Connection::serverLocationProblem(url);
        EXPECT_TRUE(problem.contains(QStringLiteral("holds %2C"))) << problem.toStdString();
        EXPECT_THROW(db::Connection::openServer(url), platform::AppError);
        EXPECT_TRUE(db::Connection::clientConnectionString(url, nullptr).isEmpty());
    }
    for (const char* url :
         {"postgresql://good,other/hospital", "postgresql://db.example:5432,5433/hospital",
          "postgresql://own%2Cer:pw@db.example/hos%2Cpital", "postgresql://db.example/hospital"}) {
        SCOPED_TRACE(url);
        EXPECT_TRUE(db::Connection::serverLocationProblem(QString::fromLatin1(url)).isEmpty());
    }
}

// The address of the report: a folder that is not there, then, after a comma written %2C, the
// socket of a stand-in server. The stand-in is never reached.
TEST(ServerAddresses, AnEncodedCommaReachesNoSecondServer) {
    QTemporaryDir sockets;
    ASSERT_TRUE(sockets.isValid());
    const QByteArray path = QFile::encodeName(sockets.filePath(QStringLiteral(".s.PGSQL.5432")));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(size_t(path.size()), sizeof address.sun_path);
    std::copy(path.cbegin(), path.cend(), address.sun_path);
    const int standIn = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(standIn, 0);
    const auto closed = qScopeGuard([&] { ::close(standIn); });
    ASSERT_EQ(::bind(standIn, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(standIn, 4), 0);
    const QString url = QStringLiteral("postgresql://owner@%2Fno-such-folder%2C") +
                        QString::fromLatin1(QUrl::toPercentEncoding(sockets.path())) +
                        QStringLiteral("/hospital?port=5432&connect_timeout=2&sslmode=disable");
    EXPECT_THROW(db::Connection::openServer(url), platform::AppError);
    // The driver is done with the address: a log-on it began would be waiting to be taken.
    pollfd waiting{standIn, POLLIN, 0};
    EXPECT_EQ(::poll(&waiting, 1, 0), 0) << "the stand-in was reached";
}

} // namespace
