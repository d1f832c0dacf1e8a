// A hospital on a PostgreSQL server: made empty, or copied from a data folder.

#include "hospitaladmin/ServerInstall.h"

#include "hospitaladmin/BulkInsert.h"
#include "hospitaladmin/DataFolder.h"
#include "hospitaladmin/SecuritySettings.h"
#include "hospitaladmin/StopSignals.h"
#include "hospitaldb/Schema.h"
#include "platform/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace hospitaldb {
namespace {

[[noreturn]] void refuseInstall(const QString& text) {
    throw platform::AppError(platform::AppError::kDatabaseError, text,
                             QStringLiteral("hospitaldb.initServer"));
}

std::shared_ptr<db::Connection> emptyServer(const QString& url) {
    if (!db::Connection::isServerLocation(url))
        refuseInstall(QStringLiteral("%1 is not a server's URL (postgresql://host/database).")
                          .arg(db::Connection::displayLocation(url)));
    auto connection = db::Connection::openServer(url);
    const db::Recordset tables =
        connection->open(QStringLiteral("SELECT count(*) FROM information_schema.tables "
                                        "WHERE table_schema = ?"),
                         {QStringLiteral("inventory")});
    if (tables.value(0, 0).toInt() > 0)
        refuseInstall(QStringLiteral("The database %1 already holds a hospital.")
                          .arg(db::Connection::displayLocation(url)));
    return connection;
}

QString settingsFor(const QString& url, const QString& settings) {
    const QString file = settings.isEmpty() ? settingsFile(url) : settings;
    if (QFileInfo::exists(file))
        refuseInstall(
            QStringLiteral("%1 already exists; name another settings file for this hospital.")
                .arg(QDir::toNativeSeparators(file)));
    return file;
}

// Rows of a table in pages, so that a stock card of millions of lines never sits in memory
// whole: by the generated key where the table has one.
void copyTable(db::Connection& from, db::Connection& to, const QString& table,
               const std::function<void(qint64)>& copied) {
    QString key;
    for (const auto& [t, column] : schema::generatedKeys())
        if (t == table)
            key = column;
    constexpr int kPage = 20000;
    QVariant after = std::numeric_limits<qint64>::min();
    for (;;) {
        const db::Recordset rows =
            key.isEmpty()
                ? from.open(QStringLiteral("SELECT * FROM %1").arg(table))
                : from.open(QStringLiteral("SELECT * FROM %1 WHERE %2 > ? ORDER BY %2 LIMIT %3")
                                .arg(table, key)
                                .arg(kPage),
                            {after});
        if (rows.recordCount() == 0)
            return;
        BulkInsert insert(to, table, rows.fieldNames());
        for (const auto& row : rows.rows())
            insert.add(QVariantList(row.cbegin(), row.cend()));
        insert.flush();
        copied(rows.recordCount());
        if (key.isEmpty() || rows.recordCount() < kPage)
            return;
        after = rows.value(rows.recordCount() - 1, rows.fieldIndex(key));
    }
}

// Makes the hospital in the new database `to` in one transaction, `make` running in it after
// the settings file `file` is written with `key` and `seed`: rolled back, and the file taken out
// again, when anything fails or a signal stops it before the commit.
void makeOnServer(db::Connection& to, const QString& file, const QString& key, int seed,
                  const std::function<void()>& make, QString* left) {
    bool written = false;
    try {
        const StopSignals::Statements stop(to);
        db::Transaction transaction(to);
        writeSecurity(file, key, seed);
        written = true;
        make();
        analyzeServer(to);
        StopSignals::stopHere();
        transaction.commit();
    } catch (...) {
        if (const QString standing = written ? removeWrittenSettings(file) : QString();
            left && !standing.isEmpty())
            *left = QStringLiteral("it was rolled back, but %1").arg(standing);
        throw;
    }
}

} // namespace

void initServer(const QString& url, const QString& settings, const HospitalFill& fill,
                QString* left) {
    auto connection = emptyServer(url);
    const QString file = settingsFor(url, settings);
    makeOnServer(
        *connection, file, newCipherKey(), newCipherSeed(),
        [&] {
            applySchema(*connection);
            if (fill)
                fill(*connection, file);
        },
        left);
}

void copyToServer(const QString& folder, const QString& url, const QString& settings,
                  const Progress& progress, QString* left) {
    const QString key = cipherKey(folder);
    const int seed = cipherSeed(folder);
    if (key.isEmpty() || seed < 0 ||
        !QFileInfo::exists(QDir(folder).filePath(QStringLiteral("PASSWORD.db"))))
        refuseInstall(QStringLiteral("The folder %1 does not hold a hospital database.")
                          .arg(QDir::toNativeSeparators(QDir(folder).absolutePath())));
    auto to = emptyServer(url);
    const QString file = settingsFor(url, settings);
    auto from = db::Connection::openFolder(folder);
    // A folder of an earlier version is brought up to this one first, so that what is copied is
    // what this version keeps.
    QString upgraded;
    {
        const StopSignals::Statements stop(*from);
        if (const schema::Upgrade done = schema::upgrade(*from); !done.changedNothing())
            upgraded = QStringLiteral("the data folder was brought up from version %1 to %2 "
                                      "first, as the program brings it up when it opens it")
                           .arg(done.from)
                           .arg(schema::kVersion);
    }
    try {
        makeOnServer(
            *to, file, key, seed,
            [&] {
                applySchema(*to);
                // The rows counted first, so that the copy can tell how far it has come.
                qint64 total = 0;
                for (const QString& table : schema::tables())
                    total += from->open(QStringLiteral("SELECT count(*) FROM %1").arg(table))
                                 .value(0, 0)
                                 .toLongLong();
                qint64 done = 0;
                const QString step = QStringLiteral("Copying the rows");
                if (progress)
                    progress(step, 0, total);
                for (const QString& table : schema::tables())
                    copyTable(*from, *to, table, [&](qint64 rows) {
                        done += rows;
                        if (progress)
                            progress(step, done, total);
                    });
                if (progress)
                    progress(QStringLiteral("Saving the copy"), 0, 0);
                schema::syncGeneratedKeys(*to);
                if (progress)
                    progress(QStringLiteral("Gathering the server's statistics"), 0, 0);
            },
            left);
    } catch (...) {
        // Of what was done, the folder's upgrade stands (as the program would have made it).
        if (left && !upgraded.isEmpty())
            *left = left->isEmpty()
                        ? QStringLiteral("the copy was rolled back, but %1").arg(upgraded)
                        : QStringLiteral("%1; %2").arg(*left, upgraded);
        throw;
    }
}

void analyzeServer(db::Connection& connection) {
    if (connection.engine() == db::Engine::PostgreSQL)
        connection.executeScript(QStringLiteral("ANALYZE"));
}

} // namespace hospitaldb
