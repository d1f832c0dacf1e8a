// What init makes, on each engine, is what the hospital's version recorded
// (tests/hospitaldb/SchemaVersions.txt): a change to the tables, functions, rules or rights that
// init and upgrade make, with the version kept as it was, fails here, so that every program knows
// the hospital it opens by its version. docs/DEVELOPING.md ("The hospital's version") says when
// the record may be replaced and when the version must be raised instead.

#include "WorkstationAttacker.h"
#include "hospitaladmin/DataFolder.h"
#include "hospitaladmin/ServerGrant.h"
#include "hospitaladmin/ServerInstall.h"
#include "hospitaldb/Schema.h"
#include "hospitaldb/SchemaFingerprint.h"
#include "platform/AppError.h"
#include "platform/db/Connection.h"
#include "support/TestDataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kRecordFile = QStringLiteral(PHARMACY_SCHEMA_VERSIONS);
const QString kRecordCommand =
    QStringLiteral("PHARMACY_RECORD_SCHEMA=1 scripts/test -R SchemaRecord (both engines)");

// The record of one version: its lines per engine ("server function public.f() 0123...") and
// whether it was released.
struct VersionRecord {
    bool found = false;
    bool released = false;
    QStringList lines; // of the engine asked for, without the engine
};

QStringList recordFileLines() {
    QFile file(kRecordFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
}

const QRegularExpression& versionHeader() {
    static const QRegularExpression header(
        QStringLiteral("^version (\\d+) (released|unreleased)$"));
    return header;
}

VersionRecord recordOf(int version, const QString& engine) {
    VersionRecord record;
    int current = -1;
    for (const QString& line : recordFileLines()) {
        if (const auto m = versionHeader().match(line); m.hasMatch()) {
            current = m.captured(1).toInt();
            if (current == version) {
                record.found = true;
                record.released = m.captured(2) == QLatin1String("released");
            }
            continue;
        }
        if (current == version && line.startsWith(engine + QLatin1Char(' ')))
            record.lines << line.mid(engine.size() + 1);
    }
    return record;
}

// Replaces the lines of `engine` under `version` (made unreleased when new). The file keeps its
// opening comment, then each version's header and its lines in order.
void record(int version, const QString& engine, const QStringList& lines) {
    QStringList opening;
    QMap<int, QString> headers;
    QMap<int, QStringList> recorded;
    int current = -1;
    for (const QString& line : recordFileLines()) {
        if (const auto m = versionHeader().match(line); m.hasMatch()) {
            current = m.captured(1).toInt();
            headers.insert(current, line);
        } else if (current < 0) {
            opening << line;
        } else if (!line.isEmpty() &&
                   !(current == version && line.startsWith(engine + QLatin1Char(' ')))) {
            recorded[current] << line;
        }
    }
    if (!headers.contains(version))
        headers.insert(version, QStringLiteral("version %1 unreleased").arg(version));
    for (const QString& line : lines)
        recorded[version] << engine + QLatin1Char(' ') + line;
    while (!opening.isEmpty() && opening.last().isEmpty())
        opening.removeLast();
    QStringList out = opening;
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
        QStringList section = recorded.value(it.key());
        section.sort();
        out << it.value() << section;
    }
    QFile file(kRecordFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << kRecordFile.toStdString();
    file.write((out.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

// What differs between a record and what was made, by object: "made kind name", "changed ...",
// "removed ..." (what the record holds and the engine no longer makes).
QStringList differences(const QStringList& recorded, const QStringList& made) {
    const auto byObject = [](const QStringList& lines) {
        QMap<QString, QString> objects;
        for (const QString& line : lines)
            objects.insert(line.section(QLatin1Char(' '), 0, 1), line.section(QLatin1Char(' '), 2));
        return objects;
    };
    const auto was = byObject(recorded);
    const auto is = byObject(made);
    QStringList found;
    for (auto it = is.cbegin(); it != is.cend(); ++it)
        if (!was.contains(it.key()))
            found << QStringLiteral("made ") + it.key();
        else if (was.value(it.key()) != it.value())
            found << QStringLiteral("changed ") + it.key();
    for (auto it = was.cbegin(); it != was.cend(); ++it)
        if (!is.contains(it.key()))
            found << QStringLiteral("no longer made ") + it.key();
    return found;
}

// The hospital init makes on the test's engine, in a place of its own: a data folder, or on a
// server a bare database with the workstations' group granted (grant's rights are the version's
// too). Its fingerprint, with the group named by its part.
hospitaldb::schema::Fingerprint whatInitMakes() {
    if (support::testEngine() == db::Engine::SQLite) {
        QTemporaryDir scratch;
        const QString folder = QDir(scratch.path()).filePath(QStringLiteral("hospital"));
        hospitaldb::initDataFolder(folder, {});
        return hospitaldb::schema::fingerprint(*db::Connection::openFolder(folder));
    }
    support::TestDataFolder hospital(support::TestDataFolder::Content::Bare);
    QTemporaryDir scratch;
    hospitaldb::initServer(hospital.path(),
                           QDir(scratch.path()).filePath(QStringLiteral("hospital.ini")));
    const QString group = attacker::roleOfItsOwn(QStringLiteral("recorded_group"));
    hospitaldb::grantWorkstations(hospital.path(), group, {}, 6, {});
    const auto made = hospitaldb::schema::fingerprint(hospital.connection(),
                                                      {{group, QStringLiteral("WORKSTATIONS")}});
    attacker::dropRoles(hospital.connection(), {group});
    return made;
}

TEST(SchemaRecord, WhatInitMakesIsWhatItsVersionRecorded) {
    const int version = hospitaldb::schema::kVersion;
    const QString engine = support::testEngine() == db::Engine::SQLite ? QStringLiteral("folder")
                                                                       : QStringLiteral("server");
    const QStringList made = whatInitMakes().lines();
    ASSERT_FALSE(made.isEmpty());
    const VersionRecord recorded = recordOf(version, engine);
    const QStringList differ = differences(recorded.lines, made);
    const bool recording = qEnvironmentVariableIsSet("PHARMACY_RECORD_SCHEMA");
    if (recording && !recorded.released) {
        record(version, engine, made);
        EXPECT_EQ(recordOf(version, engine).lines, made);
        return;
    }
    if (differ.isEmpty() && recorded.found)
        return;
    const QString what =
        QStringLiteral("What init makes in a %1 is not what version %2 of the hospital recorded "
                       "in %3: %4.")
            .arg(engine == QLatin1String("folder") ? QStringLiteral("data folder")
                                                   : QStringLiteral("server's database"))
            .arg(version)
            .arg(kRecordFile,
                 recorded.found ? differ.mid(0, 12).join(QStringLiteral(", ")) +
                                      (differ.size() > 12
                                           ? QStringLiteral(" and %1 more").arg(differ.size() - 12)
                                           : QString())
                                : QStringLiteral("the file holds no record of it"));
    const QString raise =
        QStringLiteral("raise hospitaldb::schema::kVersion (src/hospitaldb/Schema.h) and "
                       "db::kServerLockVersion to %1, have the upgrade bring a hospital of "
                       "version %2 to it, and record version %1 with %3")
            .arg(version + 1)
            .arg(version)
            .arg(kRecordCommand);
    if (recorded.released)
        FAIL() << what.toStdString()
               << QStringLiteral(" Version %1 was released (the file marks it so): its record "
                                 "stands as the hospitals of that version were made, so %2.")
                      .arg(version)
                      .arg(raise)
                      .toStdString();
    FAIL() << what.toStdString()
           << QStringLiteral(" Version %1 is not released yet (the file marks it unreleased): "
                             "while it is not, its record is replaced with %2, and the file "
                             "committed. Had it been released, its record must not change: %3.")
                  .arg(version)
                  .arg(kRecordCommand, raise)
                  .toStdString();
}

} // namespace
