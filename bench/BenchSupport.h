#pragma once

// The large hospital the posting benches run on, made once per run; a raw SQLite connection laid
// out as the program's for baselines; and the median and slowest 1 % of timed runs.

#include "hospitaldb/HospitalDb.h"
#include "hospitaldb/demo/DemoHospital.h"
#include "platform/Settings.h"
#include "platform/db/Connection.h"
#include "suite/Component.h"

#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <sqlite3.h>
#include <stdexcept>
#include <vector>

namespace benchsupport {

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

// The stock-card size asked for: PHARMACY_BENCH_LINES, a million when unset.
inline qint64 stockCardLines() {
    bool ok = false;
    const qint64 lines = qEnvironmentVariable("PHARMACY_BENCH_LINES").toLongLong(&ok);
    return ok && lines > 0 ? lines : 1'000'000;
}

// Makes the demo hospital in `folder` with a stock card of stockCardLines() lines; `addData` adds
// the bench's own rows while the hospital is being filled.
inline void makeHospital(const QString& folder,
                         const std::function<void(db::Connection&)>& addData = {}) {
    hospitaldb::registerStandIns();
    hospitaldb::initDataFolder(folder);
    hospitaldb::DemoSize size;
    size.stockCardLines = stockCardLines();
    QElapsedTimer timer;
    timer.start();
    auto filling = db::Connection::openFolder(folder);
    hospitaldb::fillDemo(*filling, size);
    if (addData)
        addData(*filling);
    std::fprintf(stderr, "demo hospital with %lld stock-card lines made in %.1f s\n",
                 static_cast<long long>(size.stockCardLines), timer.elapsed() / 1000.0);
}

// Points the program at the hospital: its user settings in the scratch folder, its data folder,
// and the suite's components ready to be created.
inline void useHospital(const QTemporaryDir& scratch, const QString& folder) {
    platform::settings::setFilePath(scratch.filePath(QStringLiteral("user.ini")));
    qputenv("PHARMACY_DATA", folder.toLocal8Bit());
    suite::registerComponents();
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

} // namespace benchsupport
