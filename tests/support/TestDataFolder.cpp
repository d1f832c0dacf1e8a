#include "support/TestDataFolder.h"

#include "hospitaladmin/DataFolder.h"
#include "hospitaladmin/ServerGrant.h"
#include "hospitaladmin/ServerInstall.h"
#include "hospitaladmin/demo/DemoHospital.h"
#include "hospitaldb/HospitalDb.h"
#include "platform/Cipher.h"
#include "platform/Settings.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "support/LockWaits.h"
#include "support/ServerFunctions.h"
#include "support/Waits.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>
#include <link.h>

namespace support {
namespace {

// The row's values without those left unset: a null string is a column not given.
QVariantMap given(const QVariantMap& row) {
    QVariantMap values;
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        const QVariant& v = it.value();
        if (v.isValid() && !(v.typeId() == QMetaType::QString && v.toString().isNull()))
            values.insert(it.key(), v);
    }
    return values;
}

QVariantMap merged(QVariantMap row, const QVariantMap& more) {
    row.insert(more);
    return row;
}

void checkName(const QString& name) {
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.]*$"));
    if (!identifier.match(name).hasMatch())
        throw std::invalid_argument("not a table or column name: " + name.toStdString());
}

QString templateName(TestDataFolder::Content content) {
    switch (content) {
    case TestDataFolder::Content::Demo:
        return QStringLiteral("demo");
    case TestDataFolder::Content::FullDemo:
        return QStringLiteral("fulldemo");
    default:
        return QStringLiteral("schema");
    }
}

bool hasDemo(TestDataFolder::Content content) {
    return content == TestDataFolder::Content::Demo || content == TestDataFolder::Content::FullDemo;
}

hospitaldb::DemoSize demoSize(TestDataFolder::Content content) {
    return content == TestDataFolder::Content::Demo ? hospitaldb::DemoSize::small()
                                                    : hospitaldb::DemoSize();
}

// What names this build of this test program: the paths and times of the program and of every
// shared library it loaded (a developer's build links the program's own libraries shared, and a
// changed library relinks no test program), so that a template made by an earlier build of a
// library is never taken for this one's.
int addLoadedLibrary(dl_phdr_info* info, size_t, void* files) {
    if (info->dlpi_name && *info->dlpi_name)
        static_cast<QStringList*>(files)->append(QString::fromLocal8Bit(info->dlpi_name));
    return 0;
}

QByteArray programBuild() {
    QStringList files{QCoreApplication::applicationFilePath()};
    dl_iterate_phdr(&addLoadedLibrary, &files);
    QByteArray build;
    for (const QString& file : std::as_const(files)) {
        const QFileInfo f(file);
        build += (f.absoluteFilePath() + f.lastModified().toString(Qt::ISODateWithMs)).toUtf8();
    }
    return QCryptographicHash::hash(build, QCryptographicHash::Sha1).toHex().left(12);
}

// The embedded engine: the hospital is made once per build of each test program, by whichever of
// its processes comes first (CTest runs many), and copied for every test. It is made in a folder
// of its own and renamed into place when whole, so a folder under the name is always complete;
// the folders of earlier builds of the same program go when a new one is made.
QString folderTemplate(TestDataFolder::Content content) {
    static QHash<int, QString> made;
    QString& folder = made[static_cast<int>(content)];
    if (!folder.isEmpty())
        return folder;
    const QDir templates(QDir::temp().filePath(
        QStringLiteral("pharmacy-test-templates-%1").arg(qEnvironmentVariable("USER", "user"))));
    QDir().mkpath(templates.absolutePath());
    const QString program = QString::fromLatin1(
        QCryptographicHash::hash(QCoreApplication::applicationFilePath().toUtf8(),
                                 QCryptographicHash::Sha1)
            .toHex()
            .left(12));
    const QString prefix = templateName(content) + QLatin1Char('_') + program + QLatin1Char('_');
    const QString name = prefix + QString::fromLatin1(programBuild());
    folder = templates.filePath(name);
    if (QFileInfo::exists(folder))
        return folder;

    QTemporaryDir scratch(templates.filePath(name + QStringLiteral(".making-XXXXXX")));
    const QString making = scratch.filePath(QStringLiteral("hospital"));
    hospitaldb::registerStandIns();
    hospitaldb::initDataFolder(making);
    if (hasDemo(content)) {
        auto connection = db::Connection::openFolder(making);
        hospitaldb::fillDemo(*connection, demoSize(content));
    }
    // Another process may have finished first: its folder stands, and this one goes.
    if (QDir().rename(making, folder)) {
        for (const QString& old : templates.entryList({prefix + QLatin1Char('*')}, QDir::Dirs))
            if (old != name && !old.contains(QLatin1String(".making-")))
                QDir(templates.filePath(old)).removeRecursively();
    }
    return folder;
}

// The test server: one connection per test program to its maintenance database makes and drops
// the tests' databases (one per server, for a test that starts a server of its own).
db::Connection& server() {
    // Kept to the end of the program: the connections' own registry goes before a static would.
    static auto* connections = new QHash<QString, std::shared_ptr<db::Connection>>;
    auto& connection = (*connections)[testServer()];
    if (!connection) {
        connection = db::Connection::openServer(testServer());
        // A database copied or dropped is no statement of the program's: on a machine busy with
        // other work (two cores, the whole suite beside a load) a copy took longer than the
        // program's own 30 s. It may take as long as a program's whole run.
        connection->setCommandTimeout(int(kRunDeadline.count()));
    }
    return *connection;
}

QString databaseUrl(const QString& name) {
    QUrl url(testServer());
    url.setPath(QLatin1Char('/') + name);
    return url.toString();
}

struct Security {
    QString key;
    int seed = -1;
};

// The server's template of one kind, made once for this build of this test program by whichever
// of its processes comes first; the others wait for it on an advisory lock. Its cipher key and
// seed ride in the database's comment, which is written last: a template without one is
// unfinished and made again.
QString serverTemplate(TestDataFolder::Content content, Security& security) {
    const QString name = QStringLiteral("pharmacy_%1_%2")
                             .arg(templateName(content), QString::fromLatin1(programBuild()));
    db::Connection& s = server();
    s.open(QStringLiteral("SELECT pg_advisory_lock(hashtext(?))"), {name});
    const auto unlock = qScopeGuard(
        [&] { s.open(QStringLiteral("SELECT pg_advisory_unlock(hashtext(?))"), {name}); });
    const auto comment = [&] {
        return s.open(
            QStringLiteral("SELECT shobj_description(oid, 'pg_database') FROM pg_database "
                           "WHERE datname = ?"),
            {name});
    };
    db::Recordset made = comment();
    if (made.recordCount() == 0 || made.value(0, 0).isNull()) {
        s.executeScript(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
        s.executeScript(QStringLiteral("CREATE DATABASE %1").arg(name));
        QTemporaryDir scratch;
        const QString settings = scratch.filePath(QStringLiteral("hospital.ini"));
        hospitaldb::registerStandIns();
        hospitaldb::initServer(databaseUrl(name), settings);
        if (hasDemo(content)) {
            auto connection = db::Connection::openServer(databaseUrl(name));
            hospitaldb::fillDemo(*connection, demoSize(content), settings);
        }
        // Every test program's processes log on as the one workstation: no limit. The grant
        // changes the server's shared roles, which two programs making their templates at once
        // must not change together ("tuple concurrently updated").
        s.open(QStringLiteral("SELECT pg_advisory_lock(hashtext('pharmacy_test_roles'))"));
        const auto rolesDone = qScopeGuard([&] {
            s.open(QStringLiteral("SELECT pg_advisory_unlock(hashtext('pharmacy_test_roles'))"));
        });
        hospitaldb::grantWorkstations(databaseUrl(name), kWorkstationGroup, kWorkstationRole, -1);
        // The one log-in stands for every workstation a test plays: each names its own host (its
        // settings), as a log-in the owner never named does.
        auto granted = db::Connection::openServer(databaseUrl(name));
        granted->execute(QStringLiteral("DELETE FROM inventory.tbworkstationhosts WHERE LogIn = ?"),
                         {kWorkstationRole});
        const QSettings ini(settings, QSettings::IniFormat);
        s.executeScript(QStringLiteral("COMMENT ON DATABASE %1 IS '%2;%3'")
                            .arg(name, ini.value(QStringLiteral("Security/CipherKey")).toString())
                            .arg(ini.value(QStringLiteral("Security/CipherSeed")).toInt()));
        made = comment();
    }
    const QStringList parts = made.value(0, 0).toString().split(QLatin1Char(';'));
    security = {parts.value(0), parts.value(1).toInt()};
    return name;
}

} // namespace

QString testServer() {
    return qEnvironmentVariable("PHARMACY_TEST_SERVER").trimmed();
}

QString urlAs(const QString& url, const QString& role) {
    QUrl changed(url);
    changed.setUserName(QString());
    QUrlQuery query(changed);
    query.removeAllQueryItems(QStringLiteral("user"));
    query.addQueryItem(QStringLiteral("user"), role);
    changed.setQuery(query);
    return changed.toString();
}

QString noSuchTableText() {
    return testEngine() == db::Engine::SQLite ? QStringLiteral("no such table")
                                              : QStringLiteral("does not exist");
}

db::Engine testEngine() {
    return testServer().isEmpty() ? db::Engine::SQLite : db::Engine::PostgreSQL;
}

TestDataFolder::TestDataFolder(Content content) {
    // Once per test program, so that a test's own stand-ins stay in place.
    static const bool registered = [] {
        hospitaldb::registerStandIns();
        return true;
    }();
    Q_UNUSED(registered)
    previousSettings_ = platform::settings::filePath();
    platform::settings::setFilePath(dir_.filePath(QStringLiteral("user.ini")));

    if (testEngine() == db::Engine::SQLite) {
        location_ = dir_.filePath(QStringLiteral("hospital"));
        const QDir to(location_);
        QDir().mkpath(to.absolutePath());
        if (content != Content::Bare) {
            const QDir from(folderTemplate(content));
            for (const QString& file : from.entryList(QDir::Files))
                if (!QFile::copy(from.filePath(file), to.filePath(file)))
                    ADD_FAILURE() << "cannot copy " << file.toStdString();
        }
    } else {
        // The test support's own waits on the server (for another test program's template, a role
        // grant, a copy) are no save of the program's: they wait in silence, however long the
        // machine takes, while the handler the test set stays for the program's own.
        const LockWaitHandling silent({});
        static int made = 0;
        database_ = QStringLiteral("pharmacy_test_%1_%2")
                        .arg(QCoreApplication::applicationPid())
                        .arg(++made);
        ownerLocation_ = databaseUrl(database_);
        location_ =
            content == Content::Bare ? ownerLocation_ : urlAs(ownerLocation_, kWorkstationRole);
        server().executeScript(
            QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database_));
        if (content == Content::Bare) {
            server().executeScript(QStringLiteral("CREATE DATABASE %1").arg(database_));
            auto bare = db::Connection::openServer(location_);
            for (const QString& name : db::kDatabases)
                bare->executeScript(QStringLiteral("CREATE SCHEMA %1").arg(name));
            bare->executeScript(
                QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext SCHEMA public"));
        } else {
            Security security;
            const QString from = serverTemplate(content, security);
            // A copy of the template's files: cheaper than writing the whole template through
            // the server's log, and the tests' server keeps nothing on disk anyway. A copy gets
            // the server's default rights on the database, not the template's.
            server().executeScript(
                QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY FILE_COPY")
                    .arg(database_, from));
            server().executeScript(
                QStringLiteral("REVOKE TEMPORARY ON DATABASE %1 FROM PUBLIC").arg(database_));
            QSettings ini(hospitaldb::settingsFile(location_), QSettings::IniFormat);
            ini.setValue(QStringLiteral("Security/CipherKey"), security.key);
            ini.setValue(QStringLiteral("Security/CipherSeed"), QString::number(security.seed));
            // Its clock is the owner's to fix: it follows the tests' fixed clock.
            followFixedClock(ownerLocation_);
        }
    }
    qputenv("PHARMACY_DATA", location_.toLocal8Bit());
}

TestDataFolder::~TestDataFolder() {
    connection_.reset();
    if (!database_.isEmpty()) {
        stopFollowingFixedClock(ownerLocation_);
        const LockWaitHandling silent({}); // as the waits above
        try {
            server().executeScript(
                QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database_));
        } catch (const std::exception& e) {
            ADD_FAILURE() << "cannot drop the test database: " << e.what();
        }
    }
    qunsetenv("PHARMACY_DATA");
    platform::settings::setFilePath(previousSettings_);
}

QString TestDataFolder::path() const {
    return location_;
}

db::Engine TestDataFolder::engine() const {
    return testEngine();
}

db::Connection& TestDataFolder::connection() {
    if (!connection_)
        connection_ =
            db::Connection::openLocation(ownerLocation_.isEmpty() ? location_ : ownerLocation_);
    return *connection_;
}

std::shared_ptr<db::Connection> TestDataFolder::connect() const {
    return db::Connection::openLocation(location_);
}

int TestDataFolder::exec(const QString& sql, const QVariantList& params) {
    return connection().execute(sql, params);
}

db::Recordset TestDataFolder::query(const QString& sql, const QVariantList& params) {
    return connection().open(sql, params);
}

void TestDataFolder::addRow(const QString& table, const QVariantMap& values) {
    checkName(table);
    QStringList columns, marks;
    QVariantList params;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        checkName(it.key());
        columns << it.key();
        marks << QStringLiteral("?");
        params << it.value();
    }
    exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
             .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
         params);
}

void TestDataFolder::refuse(const QString& name, const QString& table, const QString& event,
                            const QString& message, const QString& when) {
    checkName(name);
    checkName(table);
    QString text = message;
    text.replace(QLatin1Char('\''), QStringLiteral("''"));
    const QString database = table.section(QLatin1Char('.'), 0, 0);
    const QString tableName = table.section(QLatin1Char('.'), 1);
    if (engine() == db::Engine::SQLite) {
        connection().executeScript(
            QStringLiteral(
                "CREATE TRIGGER %1.%2 BEFORE %3 ON %4 %5 BEGIN SELECT RAISE(ABORT, '%6'); END")
                .arg(database, name, event, tableName,
                     when.isEmpty() ? QString() : QStringLiteral("WHEN ") + when, text));
    } else {
        connection().executeScript(
            QStringLiteral(
                "CREATE OR REPLACE FUNCTION %1.%2() RETURNS trigger LANGUAGE plpgsql AS "
                "$$ BEGIN RAISE EXCEPTION '%3'; END $$; "
                "CREATE TRIGGER %2 BEFORE %4 ON %5 FOR EACH ROW %6 EXECUTE FUNCTION %1.%2()")
                .arg(database, name, text, event, table,
                     when.isEmpty() ? QString() : QStringLiteral("WHEN (%1)").arg(when)));
    }
}

void TestDataFolder::allow(const QString& name, const QString& table) {
    checkName(name);
    checkName(table);
    if (engine() == db::Engine::SQLite)
        connection().executeScript(QStringLiteral("DROP TRIGGER IF EXISTS %1.%2")
                                       .arg(table.section(QLatin1Char('.'), 0, 0), name));
    else
        connection().executeScript(
            QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2").arg(name, table));
}

QString TestDataFolder::encipher(const QString& plain) const {
    return platform::cipherText(QStringLiteral("E"), hospitaldb::cipherKey(path()), plain,
                                hospitaldb::cipherSeed(path()));
}

void TestDataFolder::addEmployee(const QString& employeeId, const QString& departmentId,
                                 const QString& password, const QString& name,
                                 const QString& initials, const QString& rights) {
    addRow(QStringLiteral("PASSWORD.tbpasswordmain"),
           {{QStringLiteral("EmployeeID"), employeeId},
            {QStringLiteral("DepartmentID"), departmentId},
            {QStringLiteral("Password"), encipher(password)},
            {QStringLiteral("Name"), name},
            {QStringLiteral("Initials"), initials},
            {QStringLiteral("Rights"), rights}});
}

double TestDataFolder::stockOnHand(const QString& itemId, const QString& location) {
    return query(QStringLiteral("SELECT StockOnHand FROM Inventory.tbinvent WHERE ItemID = ? AND "
                                "LocationID = ?"),
                 {itemId, location})
        .field(QStringLiteral("StockOnHand"))
        .toDouble();
}

void TestDataFolder::addItem(const Item& item) {
    addRow(QStringLiteral("Inventory.tbInvMaster"),
           given(merged({{QStringLiteral("ItemID"), item.id},
                         {QStringLiteral("ItemName"), item.name},
                         {QStringLiteral("ItemDesc"), item.desc},
                         {QStringLiteral("Barcode"), item.barcode},
                         {QStringLiteral("GenericID"), item.generic},
                         {QStringLiteral("ItemStatus"), item.inactive ? "1" : "0"},
                         {QStringLiteral("PDEA"), item.regulated ? 1 : 0},
                         {QStringLiteral("LabelPerUnit"), item.labelPerUnit ? 1 : 0}},
                        item.master)));
    for (const QString& location : item.locations)
        addRow(QStringLiteral("Inventory.tbinvent"),
               given(merged(
                   {{QStringLiteral("ItemID"), item.id},
                    {QStringLiteral("LocationID"), location},
                    {QStringLiteral("StockOnHand"), item.stock},
                    {QStringLiteral("SellingPriceIn"), item.priceIn},
                    {QStringLiteral("SellingPriceOut"), item.priceOut.value_or(item.priceIn)}},
                   item.stockRow)));
}

void TestDataFolder::addAdmission(const Admission& a) {
    const QString hospNum = a.hospNum.isNull() ? QStringLiteral("H") + a.id : a.hospNum;
    if (!a.last.isNull())
        addRow(QStringLiteral("Patient_Data.tbMaster"),
               given(merged({{QStringLiteral("HospNum"), hospNum},
                             {QStringLiteral("LastName"), a.last},
                             {QStringLiteral("FirstName"), a.first},
                             {QStringLiteral("MiddleName"), a.middle},
                             {QStringLiteral("Sex"), a.sex}},
                            a.master)));
    addRow(QStringLiteral("Patient_Data.tbPatient"),
           given(merged({{QStringLiteral("IDNum"), a.id},
                         {QStringLiteral("HospNum"), hospNum},
                         {QStringLiteral("AdmDate"), a.admitted},
                         {QStringLiteral("RoomID"), a.room},
                         {QStringLiteral("StationID"), a.station},
                         {QStringLiteral("DoctorID"), a.doctor},
                         {QStringLiteral("AccountNum"), a.account},
                         {QStringLiteral("Age"), a.age},
                         {QStringLiteral("PackageID"), a.package},
                         {QStringLiteral("BillingDate"), a.billed},
                         {QStringLiteral("LateCharges"), a.lateCharges ? 1 : 0},
                         {QStringLiteral("CashBasis"), a.cashBasis ? 1 : 0},
                         {QStringLiteral("SeniorCitizen"), a.senior ? 1 : 0}},
                        a.admission)));
}

} // namespace support
