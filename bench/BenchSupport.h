#pragma once

// The large hospital the posting benches run on, made once per run in a data folder or on a
// PostgreSQL server; a raw SQLite connection laid out as the program's for baselines; and the
// median and slowest 1 % of timed runs.

#include "core/frmShift.h"
#include "core/mdlMain.h"
#include "hospitaladmin/DataFolder.h"
#include "hospitaladmin/ServerGrant.h"
#include "hospitaladmin/ServerInstall.h"
#include "hospitaladmin/demo/DemoHospital.h"
#include "hospitaldb/HospitalDb.h"
#include "platform/Settings.h"
#include "platform/WriteLockGuard.h"
#include "platform/db/Connection.h"
#include "suite/Component.h"
#include "suite/SessionComponent.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <functional>
#include <libpq-fe.h>
#include <memory>
#include <sqlite3.h>
#include <stdexcept>
#include <vector>

namespace benchsupport {

// A print, message box or modal window while a write transaction is open stops the bench with
// what it was: it would keep every other workstation waiting (the program refuses it).
inline void guardWriteLock() {
    platform::setWriteLockHandler([](const QString& what) {
        qFatal("A write transaction is open at the %s", qPrintable(what));
    });
    platform::watchModalWindows();
}

// The scratch folder of one run, under PHARMACY_BENCH_DIR when set (it must be on the disk whose
// commits are to be measured; a memory file system makes every sync free), else the temp folder.
inline std::unique_ptr<QTemporaryDir> scratchFolder() {
    const QString base = qEnvironmentVariableIsEmpty("PHARMACY_BENCH_DIR")
                             ? QDir::tempPath()
                             : qEnvironmentVariable("PHARMACY_BENCH_DIR");
    auto dir = std::make_unique<QTemporaryDir>(QDir(base).filePath(QStringLiteral("bench-XXXXXX")));
    if (!dir->isValid())
        throw std::runtime_error("cannot make a scratch folder under " + base.toStdString());
    return dir;
}

// A run of the test command (PHARMACY_BENCH_TINY set): the bench runs once at a tiny size, so
// that one which no longer runs fails; its figures mean nothing.
inline bool tinyRun() {
    return !qEnvironmentVariableIsEmpty("PHARMACY_BENCH_TINY");
}

// A count that sizes the bench (rows of its own, runs, seconds): as measured, or at most `tiny` in
// a tiny run.
template <typename T> T measuredOrTiny(T measured, T tiny) {
    return tinyRun() ? std::min(measured, tiny) : measured;
}

// The stock-card size asked for: PHARMACY_BENCH_LINES, a million when unset (2,000 in a tiny run).
inline qint64 stockCardLines() {
    bool ok = false;
    const qint64 lines = qEnvironmentVariable("PHARMACY_BENCH_LINES").toLongLong(&ok);
    return ok && lines > 0 ? lines : measuredOrTiny<qint64>(1'000'000, 2'000);
}

// The database server the bench runs on: PHARMACY_BENCH_SERVER, the URL of a database to connect
// to while making the bench's own ("postgresql:///postgres?host=/tmp/pg"); empty: a data folder.
// A tiny run takes the test command's server (PHARMACY_TEST_SERVER) when none is named.
inline QString benchServer() {
    const QString named = qEnvironmentVariable("PHARMACY_BENCH_SERVER").trimmed();
    return named.isEmpty() && tinyRun() ? qEnvironmentVariable("PHARMACY_TEST_SERVER").trimmed()
                                        : named;
}

// The exit code of a bench that runs on the embedded engine only, asked to run on a server: a
// skip in a tiny run (the test command's code for it), else a failure that says why.
constexpr int kSkipped = 77;
inline int embeddedEngineOnly(const char* bench) {
    std::fprintf(stderr,
                 "%s runs on the embedded engine only: run it without "
                 "PHARMACY_BENCH_SERVER\n",
                 bench);
    return tinyRun() ? kSkipped : 1;
}

inline const char* engineName() {
    return benchServer().isEmpty() ? "SQLite" : "PostgreSQL";
}

// A server URL whose log-in is `role` (the URL's own user replaced), with `options` (libpq's, as
// "-c name=value") when given.
inline QString urlAs(const QString& url, const QString& role, const QString& options = {}) {
    QUrl changed(url);
    changed.setUserName(QString());
    QUrlQuery query(changed);
    query.removeAllQueryItems(QStringLiteral("user"));
    query.addQueryItem(QStringLiteral("user"), role);
    if (!options.isEmpty()) {
        query.removeAllQueryItems(QStringLiteral("options"));
        query.addQueryItem(QStringLiteral("options"),
                           QString::fromLatin1(QUrl::toPercentEncoding(options)));
    }
    changed.setQuery(query);
    return changed.toString();
}

// The hospital of one run: a data folder in the scratch folder, or a database of its own on the
// bench server (its cipher key in the scratch folder, beside the user settings that useHospital
// points at), dropped when the run ends. On a server the bench's program logs on as a hospital's
// workstation does: as a log-in of its own that the hospital's grant (pharmacy-db grant) made a
// member of the workstations' group, whose every stock-card line the record of who wrote each
// line (Inventory.tbLineWriters) notes. The owner's URL (the bench server's user, who made the
// hospital) is for the bench's own rows and for baselines.
class Hospital {
public:
    explicit Hospital(const QTemporaryDir& scratch) {
        if (benchServer().isEmpty()) {
            location_ = scratch.filePath(QStringLiteral("hospital"));
            owner_ = location_;
            settings_ = hospitaldb::settingsFile(location_);
            return;
        }
        const qint64 pid = QCoreApplication::applicationPid();
        database_ = QStringLiteral("pharmacy_bench_%1").arg(pid);
        group_ = QStringLiteral("pharmacy_bench_%1_workstations").arg(pid);
        QUrl url(benchServer());
        url.setPath(QLatin1Char('/') + database_);
        owner_ = url.toString();
        location_ = owner_;
        settings_ = scratch.filePath(QStringLiteral("hospital.ini"));
        server().executeScript(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(database_));
        server().executeScript(QStringLiteral("CREATE DATABASE %1").arg(database_));
    }
    ~Hospital() {
        if (database_.isEmpty())
            return;
        try {
            server().executeScript(
                QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database_));
            // The roles held rights on the bench's database alone.
            for (const QString& role : std::as_const(logIns_))
                server().executeScript(QStringLiteral("DROP ROLE IF EXISTS %1").arg(role));
            if (!logIns_.isEmpty())
                server().executeScript(QStringLiteral("DROP ROLE IF EXISTS %1").arg(group_));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "cannot drop the bench database or its roles: %s\n", e.what());
        }
    }
    Hospital(const Hospital&) = delete;
    Hospital& operator=(const Hospital&) = delete;

    // Where the bench's program works: the data folder, or the server database's URL with the
    // first workstation's log-in (once made).
    const QString& location() const { return location_; }
    // The data folder, or the server database's URL as its owner.
    const QString& ownerLocation() const { return owner_; }
    bool onServer() const { return !database_.isEmpty(); }
    // The URL of workstation `n` (0-based; the data folder on the embedded engine).
    QString workstationLocation(int n) const {
        return onServer() ? urlAs(owner_, logIns_.value(n)) : location_;
    }
    // The owner's URL whose sessions run with the record's triggers off (session_replication_role
    // replica, which the bench server's superuser may set): what the same work costs without the
    // record. Empty on the embedded engine, or when the owner may not switch the triggers off.
    QString withoutRecordLocation() const {
        if (!onServer() ||
            server().open(QStringLiteral("SELECT CASE WHEN rolsuper THEN 1 ELSE 0 END FROM "
                                         "pg_roles WHERE rolname = current_user"))
                    .value(0, 0)
                    .toInt() != 1)
            return {};
        return urlAs(owner_,
                     server().open(QStringLiteral("SELECT current_user")).value(0, 0).toString(),
                     QStringLiteral("-c session_replication_role=replica"));
    }

    // Makes the demo hospital of `size` (stock card: stockCardLines()); `addData` adds the bench's
    // own rows while it is being filled. On a server, `workstations` log-ins are made then by the
    // hospital's grant, as pharmacy-db grant --role GROUP --workstation NAME makes them.
    void make(hospitaldb::DemoSize size, const std::function<void(db::Connection&)>& addData = {},
              int workstations = 1) {
        hospitaldb::registerStandIns();
        if (database_.isEmpty())
            hospitaldb::initDataFolder(location_);
        else
            hospitaldb::initServer(owner_, settings_);
        size.stockCardLines = stockCardLines();
        QElapsedTimer timer;
        timer.start();
        auto filling = db::Connection::openLocation(owner_);
        hospitaldb::fillDemo(*filling, size, settings_);
        if (addData)
            addData(*filling);
        hospitaldb::analyzeServer(*filling); // as pharmacy-db init --server ends
        filling.reset();
        std::fprintf(stderr, "%s demo hospital with %lld stock-card lines made in %.1f s\n",
                     engineName(), static_cast<long long>(size.stockCardLines),
                     timer.elapsed() / 1000.0);
        if (!onServer())
            return;
        for (int n = 0; n < workstations; ++n) {
            const QString logIn = QStringLiteral("pharmacy_bench_%1_ws%2")
                                      .arg(QCoreApplication::applicationPid())
                                      .arg(n + 1);
            logIns_ << logIn;
            // Each workstation a host of its own, as the hospital's IT person gives them: the
            // first the one the single-workstation benches post under (BENCH-01).
            hospitaldb::grantWorkstations(owner_, group_, logIn,
                                          hospitaldb::kWorkstationConnections,
                                          QStringLiteral("BENCH-%1").arg(n + 1, 2, 10, QChar('0')));
        }
        location_ = workstationLocation(0);
        std::fprintf(stderr, "workstations log on as %s (the grant's log-ins of group %s)\n",
                     qPrintable(logIns_.join(QStringLiteral(", "))), qPrintable(group_));
    }

private:
    static db::Connection& server() {
        static const auto connection = [] {
            auto made = db::Connection::openServer(benchServer());
            // A tiny run may share a busy machine, where a database made or dropped can take
            // longer than the program's own 30 s.
            if (tinyRun())
                made->setCommandTimeout(300);
            return made;
        }();
        return *connection;
    }

    QString location_;
    QString owner_;
    QString settings_;
    QString database_;
    QString group_;
    QStringList logIns_;
};

// The record of who wrote each line as the server times it: how often the function of its
// triggers ran, and for how long in all (pg_stat_user_functions, with the server's function
// statistics on for the bench's database from before the workstations log on). A session tells
// the server its figures when it ends or at most once a second, so a reading waits for what the
// sessions that ended have told; one still running may not have told its last second. Nothing on
// the embedded engine, which keeps no record.
class RecordTime {
public:
    struct Reading {
        qint64 calls = 0;
        double ms = 0;
    };
    explicit RecordTime(const Hospital& hospital) {
        if (!hospital.onServer())
            return;
        try {
            owner_ = db::Connection::openServer(hospital.ownerLocation());
            owner_->executeScript(QStringLiteral("ALTER DATABASE %1 SET track_functions = 'pl'")
                                      .arg(QUrl(hospital.ownerLocation()).path().mid(1)));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "the record's time is not measured: %s\n", e.what());
            owner_.reset();
        }
    }
    bool onServer() const { return owner_ != nullptr; }
    // What the record took so far; `atLeast` waits up to two seconds for that many calls.
    Reading read(qint64 atLeast = 0) {
        Reading r;
        if (!owner_)
            return r;
        QElapsedTimer waited;
        waited.start();
        do {
            owner_->open(QStringLiteral("SELECT pg_stat_clear_snapshot()"));
            const db::Recordset rs = owner_->open(QStringLiteral(
                "SELECT coalesce(sum(calls), 0) AS Calls, coalesce(sum(total_time), 0) AS Ms "
                "FROM pg_stat_user_functions WHERE funcname = 'pharma_recordwriters'"));
            r = {rs.value(0, 0).toLongLong(), rs.value(0, 1).toDouble()};
            if (r.calls >= atLeast)
                break;
            QThread::msleep(50);
        } while (waited.elapsed() < 2000);
        return r;
    }

private:
    std::shared_ptr<db::Connection> owner_;
};

// Makes the demo hospital with a stock card of stockCardLines() lines; `addData` adds the bench's
// own rows while the hospital is being filled.
inline void makeHospital(Hospital& hospital,
                         const std::function<void(db::Connection&)>& addData = {},
                         int workstations = 1) {
    hospital.make(hospitaldb::DemoSize(), addData, workstations);
}

// Points the program at the hospital: its user settings in the scratch folder, its location,
// and the suite's components ready to be created.
inline void useHospital(const QTemporaryDir& scratch, const QString& location) {
    platform::settings::setFilePath(scratch.filePath(QStringLiteral("user.ini")));
    qputenv("PHARMACY_DATA", location.toLocal8Bit());
    suite::registerComponents();
}

// The program's components made and pharmacist 1001 logged on at workstation BENCH-01, first
// shift, as the log-on window leaves them. False (told on stderr) when that fails.
inline bool signInAtBench() {
    if (!mdlMain::CreateComponents())
        return false;
    mdlMain::SessionComponent->PasswordDeptCode = QStringLiteral("15");
    QString message;
    if (!mdlMain::SessionComponent->logOn(QStringLiteral("1001"), QStringLiteral("PHARMA"),
                                          message) ||
        !mdlMain::ConnectAll()) {
        std::fprintf(stderr, "cannot log on: %s\n", qPrintable(message));
        return false;
    }
    mdlMain::gstrEmployeeCode = mdlMain::SessionComponent->EmployeeCode;
    mdlMain::gstrEmployeeInitial = mdlMain::SessionComponent->Initial;
    mdlMain::gstrHostID = QStringLiteral("BENCH-01");
    mdlMain::LoadHospitalInfo();
    frmShift::setShift(1);
    return true;
}

// Times of single runs and their median and slowest 1 % (the 99th percentile, nearest rank).
class Samples {
public:
    void add(qint64 nanoseconds) { ms_.push_back(double(nanoseconds) / 1e6); }
    size_t size() const { return ms_.size(); }
    double median() const { return rank(0.50); }
    double p99() const { return rank(0.99); }
    double max() const { return ms_.empty() ? 0 : *std::max_element(ms_.begin(), ms_.end()); }

private:
    double rank(double fraction) const {
        if (ms_.empty())
            return 0;
        std::vector<double> sorted = ms_;
        std::sort(sorted.begin(), sorted.end());
        const size_t at = size_t(std::ceil(fraction * double(sorted.size())));
        return sorted[std::clamp<size_t>(at, 1, sorted.size()) - 1];
    }
    std::vector<double> ms_;
};

// One iteration per run of each side: the program's `program` and the baseline's `raw`, taking
// turns at going first so that both meet the same checkpoints and the same growing tables. The
// iteration's time is the program's run; the counters compare the two sides' times.
inline void timeBesideRaw(benchmark::State& state, const std::function<void()>& program,
                          const std::function<void()>& raw, Samples& programTimes,
                          Samples& rawTimes) {
    qint64 iteration = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        qint64 programNs = 0;
        qint64 rawNs = 0;
        const auto timeProgram = [&] {
            timer.start();
            program();
            programNs = timer.nsecsElapsed();
        };
        const auto timeRaw = [&] {
            timer.start();
            raw();
            rawNs = timer.nsecsElapsed();
        };
        if (iteration++ % 2 == 0) {
            timeProgram();
            timeRaw();
        } else {
            timeRaw();
            timeProgram();
        }
        programTimes.add(programNs);
        rawTimes.add(rawNs);
        state.SetIterationTime(double(programNs) / 1e9);
    }
    state.counters["median_ms"] = programTimes.median();
    state.counters["p99_ms"] = programTimes.p99();
    state.counters["raw_median_ms"] = rawTimes.median();
    state.counters["raw_p99_ms"] = rawTimes.p99();
    state.counters["ratio_median"] = programTimes.median() / rawTimes.median();
    state.counters["ratio_p99"] = programTimes.p99() / rawTimes.p99();
}

// As timeBesideRaw, for sides that time only part of their run themselves (each returns the
// nanoseconds of its timed part: the set-up before it is left out).
inline void timeMeasuredBesideRaw(benchmark::State& state, const std::function<qint64()>& program,
                                  const std::function<qint64()>& raw, Samples& programTimes,
                                  Samples& rawTimes) {
    qint64 iteration = 0;
    for (auto _ : state) {
        qint64 programNs = 0;
        qint64 rawNs = 0;
        if (iteration++ % 2 == 0) {
            programNs = program();
            rawNs = raw();
        } else {
            rawNs = raw();
            programNs = program();
        }
        programTimes.add(programNs);
        rawTimes.add(rawNs);
        state.SetIterationTime(double(programNs) / 1e9);
    }
    state.counters["median_ms"] = programTimes.median();
    state.counters["raw_median_ms"] = rawTimes.median();
    state.counters["ratio_median"] = programTimes.median() / rawTimes.median();
    state.counters["ratio_p99"] = programTimes.p99() / rawTimes.p99();
}

// The statements run on `handle` while `work` runs, in order, with their values written in.
inline QStringList statementsRun(sqlite3* handle, const std::function<void()>& work) {
    QStringList statements;
    sqlite3_trace_v2(
        handle, SQLITE_TRACE_STMT,
        [](unsigned, void* context, void* statement, void* text) -> int {
            if (QByteArray(static_cast<const char*>(text)).startsWith("--"))
                return 0; // a trigger's program, not a statement
            char* expanded = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
            static_cast<QStringList*>(context)->append(QString::fromUtf8(expanded).simplified());
            sqlite3_free(expanded);
            return 0;
        },
        &statements);
    work();
    sqlite3_trace_v2(handle, 0, nullptr, nullptr);
    return statements;
}

// Whether one run of the program's side and one of the raw baseline run the same statements, each
// side's own number (a slip or reference number, written in as a quoted value) masked. When they
// differ, the first difference goes to stderr.
inline bool sameStatements(sqlite3* programHandle, const std::function<QString()>& program,
                           sqlite3* rawHandle, const std::function<QByteArray()>& raw) {
    QString programNumber;
    QByteArray rawNumber;
    QStringList programRun = statementsRun(programHandle, [&] { programNumber = program(); });
    QStringList rawRun = statementsRun(rawHandle, [&] { rawNumber = raw(); });
    const QString mask = QStringLiteral("'<number>'");
    programRun.replaceInStrings(QLatin1Char('\'') + programNumber + QLatin1Char('\''), mask);
    rawRun.replaceInStrings(QLatin1Char('\'') + QString::fromUtf8(rawNumber) + QLatin1Char('\''),
                            mask);
    if (programRun == rawRun)
        return true;
    std::fprintf(stderr, "The raw baseline does not run the program's statements:\n");
    for (qsizetype i = 0; i < std::max(programRun.size(), rawRun.size()); ++i) {
        if (programRun.value(i) == rawRun.value(i))
            continue;
        std::fprintf(stderr, "statement %lld\n  program: %s\n  raw:     %s\n",
                     static_cast<long long>(i + 1), qPrintable(programRun.value(i)),
                     qPrintable(rawRun.value(i)));
        break;
    }
    return false;
}

// One timed run of each side, taking turns at going first (`turn` counts the runs), each time added
// to its samples. Returns the program's time in nanoseconds.
inline qint64 timeInTurns(qint64 turn, const std::function<void()>& program,
                          const std::function<void()>& raw, Samples& programTimes,
                          Samples& rawTimes) {
    QElapsedTimer timer;
    qint64 programNs = 0;
    qint64 rawNs = 0;
    const auto timeProgram = [&] {
        timer.start();
        program();
        programNs = timer.nsecsElapsed();
    };
    const auto timeRaw = [&] {
        timer.start();
        raw();
        rawNs = timer.nsecsElapsed();
    };
    if (turn % 2 == 0) {
        timeProgram();
        timeRaw();
    } else {
        timeRaw();
        timeProgram();
    }
    programTimes.add(programNs);
    rawTimes.add(rawNs);
    return programNs;
}

// A connection of the baseline's own on the bare SQLite C API, laid out as the program's
// connection is: the same main database and attached files under the same names, each with the
// journal mode and synchronous setting the program's connection uses for it. Its commits thus
// cost what the program's cost.
class RawConnection {
public:
    explicit RawConnection(sqlite3* program) {
        struct Database {
            QByteArray name, file;
        };
        std::vector<Database> databases;
        sqlite3_stmt* list = nullptr;
        sqlite3_prepare_v2(program, "PRAGMA database_list", -1, &list, nullptr);
        while (sqlite3_step(list) == SQLITE_ROW)
            databases.push_back({reinterpret_cast<const char*>(sqlite3_column_text(list, 1)),
                                 reinterpret_cast<const char*>(sqlite3_column_text(list, 2))});
        sqlite3_finalize(list);

        const auto main = std::find_if(databases.begin(), databases.end(),
                                       [](const Database& d) { return d.name == "main"; });
        const QByteArray mainFile =
            main == databases.end() || main->file.isEmpty() ? QByteArray(":memory:") : main->file;
        if (sqlite3_open_v2(mainFile.constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK)
            fail("open");
        sqlite3_busy_timeout(db_, 30000);
        for (const Database& d : databases) {
            if (d.name == "main" || d.name == "temp")
                continue;
            exec("ATTACH DATABASE '" + QByteArray(d.file).replace('\'', "''") + "' AS " + d.name);
        }
        for (const Database& d : databases) {
            if (d.name == "temp")
                continue;
            const QByteArray journal = pragma(program, d.name, "journal_mode");
            const QByteArray sync = pragma(program, d.name, "synchronous");
            exec("PRAGMA " + d.name + ".journal_mode=" + journal);
            exec("PRAGMA " + d.name + ".synchronous=" + sync);
            if (pragma(db_, d.name, "journal_mode") != journal ||
                pragma(db_, d.name, "synchronous") != sync)
                throw std::runtime_error("the baseline cannot take the settings of " +
                                         d.name.toStdString());
            settings_ << QStringLiteral("%1 %2/%3")
                             .arg(QString::fromLatin1(d.name), QString::fromLatin1(journal),
                                  QString::fromLatin1(syncName(sync)));
        }
    }
    ~RawConnection() {
        for (sqlite3_stmt* st : std::as_const(statements_))
            sqlite3_finalize(st);
        sqlite3_close_v2(db_);
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    sqlite3* handle() const { return db_; }
    // A write transaction begun and committed as the program's connection does it: the hospital's
    // write lock (Main.db's) taken at the start, each file joining with its first write.
    void begin() {
        run(statement("BEGIN"));
        run(statement("UPDATE main.WriteLock SET Taken = Taken WHERE 0"));
    }
    void commit() { run(statement("COMMIT")); }
    // "Inventory wal/NORMAL, ..." for each database.
    QString settings() const { return settings_.join(QStringLiteral(", ")); }

    // The statement prepared once and kept, reset and ready for its values.
    sqlite3_stmt* statement(const QByteArray& sql) {
        sqlite3_stmt*& st = statements_[sql];
        if (!st) {
            if (sqlite3_prepare_v3(db_, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                   &st, nullptr) != SQLITE_OK)
                fail(sql.constData());
        } else {
            sqlite3_reset(st);
        }
        return st;
    }
    // Steps a statement to its end.
    void run(sqlite3_stmt* st) {
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE)
            fail(sqlite3_sql(st));
    }
    void exec(const QByteArray& sql) {
        if (sqlite3_exec(db_, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(sql.constData());
    }
    [[noreturn]] void fail(const char* what) const {
        throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db_));
    }

private:
    static QByteArray pragma(sqlite3* db, const QByteArray& database, const char* name) {
        const QByteArray sql = "PRAGMA " + database + "." + name;
        sqlite3_stmt* st = nullptr;
        QByteArray value;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            value = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        return value;
    }
    static const char* syncName(const QByteArray& level) {
        static const char* const names[] = {"OFF", "NORMAL", "FULL", "EXTRA"};
        const int n = level.toInt();
        return n >= 0 && n <= 3 ? names[n] : "?";
    }

    sqlite3* db_ = nullptr;
    QHash<QByteArray, sqlite3_stmt*> statements_;
    QStringList settings_;
};

// The hospital's numbering on the raw connection, as the embedded engine's function runs it
// (hospitaldb/NumberTaking.cpp): Pharma_TakeNumber(series, '') with the same statements, so that
// the baseline takes its number as the program does. For a number series and the outside medicines.
inline void addRawNumbering(RawConnection& raw) {
    sqlite3_create_function_v2(
        raw.handle(), "Pharma_TakeNumber", 2, SQLITE_UTF8, &raw,
        [](sqlite3_context* context, int, sqlite3_value** values) {
            auto& db = *static_cast<RawConnection*>(sqlite3_user_data(context));
            const QByteArray series(reinterpret_cast<const char*>(sqlite3_value_text(values[0])));
            const bool outside = series == "OutsideMedicine";
            const auto text = [](sqlite3_stmt* st, int i, const QByteArray& value) {
                sqlite3_bind_text(st, i, value.constData(), int(value.size()), SQLITE_TRANSIENT);
            };
            sqlite3_stmt* read = db.statement(
                outside ? "SELECT coalesce(max(ChargeslipNumber), 0) + 1, count(*) FROM "
                          "Inventory.tbInvOutsideMedsChargeSlip"
                        : "SELECT max(NextNumber), count(*), max(Prefix), max(Digits) "
                          "FROM Inventory.tbPharmaSeries WHERE lower(SeriesID) = ?");
            if (!outside)
                text(read, 1, series.toLower());
            if (sqlite3_step(read) != SQLITE_ROW)
                db.fail("the counter");
            qint64 number = sqlite3_column_int64(read, 0);
            const QByteArray prefix =
                outside ? QByteArray("OM")
                        : QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(read, 2)));
            const int digits = outside ? 0 : sqlite3_column_int(read, 3);
            sqlite3_reset(read);
            const QByteArray table =
                outside ? "Inventory.tbinvOutSideMedsStockCard" : "Inventory.tbInvStockCard";
            const QByteArray column = outside                            ? "Refnum"
                                      : series == "DispensingChargeSlip" ? "RefNum"
                                                                         : "CreditMemoNum";
            const int width = std::max<int>(digits, int(QByteArray::number(number).size()));
            sqlite3_stmt* used =
                db.statement("SELECT " + column + " AS c FROM " + table + " WHERE " + column +
                             " >= ? AND " + column +
                             " <= ? UNION SELECT Number FROM Inventory.tbPharmaNumbersTaken WHERE "
                             "SeriesID = ? AND Number >= ? AND Number <= ?");
            const QByteArray lo = prefix + QByteArray::number(number).rightJustified(width, '0');
            const QByteArray hi = prefix + QByteArray(width, '9');
            text(used, 1, lo), text(used, 2, hi), text(used, 3, series), text(used, 4, lo);
            text(used, 5, hi);
            QSet<qint64> held;
            while (sqlite3_step(used) == SQLITE_ROW) {
                const QByteArray c(reinterpret_cast<const char*>(sqlite3_column_text(used, 0)));
                if (c.size() == lo.size())
                    held.insert(c.mid(prefix.size()).toLongLong());
            }
            sqlite3_reset(used);
            while (held.contains(number))
                ++number;
            sqlite3_stmt* advance = db.statement(
                outside ? "UPDATE Inventory.tbInvOutsideMedsChargeSlip SET ChargeslipNumber = ? "
                          "WHERE coalesce(ChargeslipNumber, 0) < ?"
                        : "UPDATE Inventory.tbPharmaSeries SET NextNumber = ? WHERE "
                          "lower(SeriesID) = ? AND NextNumber < ?");
            const qint64 stored = outside ? number : number + 1;
            sqlite3_bind_int64(advance, 1, stored);
            if (outside) {
                sqlite3_bind_int64(advance, 2, stored);
            } else {
                text(advance, 2, series.toLower());
                sqlite3_bind_int64(advance, 3, stored);
            }
            db.run(advance);
            const QByteArray taken =
                prefix + QByteArray::number(number).rightJustified(digits, '0');
            sqlite3_stmt* record =
                db.statement("INSERT INTO Inventory.tbPharmaNumbersTaken (SeriesID, Number) VALUES "
                             "(?, ?) ON CONFLICT (SeriesID, Number) DO NOTHING");
            text(record, 1, series), text(record, 2, taken);
            db.run(record);
            sqlite3_result_text(context, taken.constData(), int(taken.size()), SQLITE_TRANSIENT);
        },
        nullptr, nullptr, nullptr);
}

// A replay of the program's statements leaves out its calls of the hospital's numbering: the
// statements the function ran are replayed themselves, after them.
inline void withoutNumberingCalls(QStringList& statements) {
    statements.removeIf([](const QString& sql) {
        return sql.startsWith(QLatin1String("SELECT Pharma_TakeNumber(")) ||
               sql.startsWith(QLatin1String("SELECT Pharma_GiveBackNumber("));
    });
}

} // namespace benchsupport

namespace benchsupport {

// "?" placeholders as the server numbers them ("$1", ...); the bench's statements hold no "?"
// inside their quotes.
inline QByteArray numbered(const QByteArray& sql) {
    QByteArray out;
    int n = 0;
    for (const char c : sql) {
        if (c == '?')
            out += '$' + QByteArray::number(++n);
        else
            out += c;
    }
    return out;
}

// A connection of the baseline's own on the bare libpq API to the program's server database:
// statements prepared once, values sent as text, results read as text.
class RawPgConnection {
public:
    explicit RawPgConnection(const QString& url) {
        const QByteArray dbname = url.toUtf8();
        const char* keys[] = {"dbname", "client_encoding", nullptr};
        const char* values[] = {dbname.constData(), "UTF8", nullptr};
        conn_ = PQconnectdbParams(keys, values, 1);
        if (PQstatus(conn_) != CONNECTION_OK)
            fail("connect");
        PQsetNoticeProcessor(
            conn_, [](void*, const char*) {}, nullptr);
    }
    ~RawPgConnection() { PQfinish(conn_); }
    RawPgConnection(const RawPgConnection&) = delete;
    RawPgConnection& operator=(const RawPgConnection&) = delete;

    // Runs a statement written with "?" (prepared on first use) with its values (nullptr: NULL);
    // the caller clears the result.
    PGresult* run(const QByteArray& sql, const std::vector<const char*>& values) {
        QByteArray& name = statements_[sql];
        if (name.isEmpty()) {
            name = "raw" + QByteArray::number(statements_.size());
            PGresult* prepared =
                PQprepare(conn_, name.constData(), numbered(sql).constData(), 0, nullptr);
            const bool ok = PQresultStatus(prepared) == PGRES_COMMAND_OK;
            PQclear(prepared);
            if (!ok)
                fail(sql.constData());
        }
        if (trace_) {
            QStringList texts;
            for (const char* v : values)
                texts << (v ? QString::fromUtf8(v) : QStringLiteral("NULL"));
            trace_->append(QString::fromUtf8(sql) + QStringLiteral(" | ") +
                           texts.join(QStringLiteral(", ")));
        }
        PGresult* res = PQexecPrepared(conn_, name.constData(), int(values.size()), values.data(),
                                       nullptr, nullptr, 0);
        const ExecStatusType status = PQresultStatus(res);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            PQclear(res);
            fail(sql.constData());
        }
        return res;
    }
    void exec(const char* sql) {
        PGresult* res = PQexec(conn_, sql);
        const ExecStatusType status = PQresultStatus(res);
        PQclear(res);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            fail(sql);
    }
    [[noreturn]] void fail(const char* what) const {
        throw std::runtime_error(std::string(what) + ": " + PQerrorMessage(conn_));
    }
    // Records each statement run as "sql | values" while set.
    void setTrace(QStringList* trace) { trace_ = trace; }
    PGconn* handle() const { return conn_; }

private:
    PGconn* conn_ = nullptr;
    QHash<QByteArray, QByteArray> statements_;
    QStringList* trace_ = nullptr;
};

// The statements the program's connection runs while `work` runs, as "sql | values" with the
// names as the server reads them.
inline QStringList programStatements(db::Connection& connection,
                                     const std::function<void()>& work) {
    QStringList statements;
    connection.setTrace([&](const QString& sql, const QVariantList& params) {
        QStringList texts;
        for (const QVariant& v : params)
            texts << (v.isNull() ? QStringLiteral("NULL")
                      : v.typeId() == QMetaType::Double
                          ? QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest)
                          : v.toString());
        statements << db::normalizeNames(sql) + QStringLiteral(" | ") +
                          texts.join(QStringLiteral(", "));
    });
    work();
    connection.setTrace({});
    return statements;
}

} // namespace benchsupport
