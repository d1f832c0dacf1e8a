// A hospital on a PostgreSQL server: made empty, or copied from a data folder.

#include "hospitaladmin/ServerInstall.h"

#include "hospitaladmin/BulkInsert.h"
#include "hospitaladmin/DataFolder.h"
#include "hospitaladmin/SecuritySettings.h"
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

} // namespace

void initServer(const QString& url, const QString& settings) {
    auto connection = emptyServer(url);
    const QString file = settingsFor(url, settings);
    writeSecurity(file, newCipherKey(), newCipherSeed());
    try {
        applySchema(*connection);
    } catch (...) {
        QFile::remove(file);
        throw;
    }
}

void copyToServer(const QString& folder, const QString& url, const QString& settings,
                  const Progress& progress) {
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
    schema::upgrade(*from);
    {
        // All or nothing: a copy that fails leaves the database as empty as it was.
        db::Transaction transaction(*to);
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
        transaction.commit();
    }
    writeSecurity(file, key, seed);
    if (progress)
        progress(QStringLiteral("Gathering the server's statistics"), 0, 0);
    analyzeServer(*to);
}

void analyzeServer(db::Connection& connection) {
    if (connection.engine() == db::Engine::PostgreSQL)
        connection.executeScript(QStringLiteral("ANALYZE"));
}

} // namespace hospitaldb
