// The request board on a busy day: 10,000 pending request lines over 500 admitted patients, in a
// hospital whose history holds a stock card of a million lines (PHARMACY_BENCH_LINES) and one past
// admission, with its discharge notice, per 40 of them; in a data folder, or on the server that
// PHARMACY_BENCH_SERVER names.
// On a server the board logs on as a workstation's log-in made by the hospital's grant.
// Building the tree and reloading the list (one station, all stations) are measured beside the
// list's query alone, through the program's layer and raw (the same statement and values on the
// bare engine, every row read); the whole reload should stay within three times the raw query
// and under 100 ms, and no timer tick should hold the window for more than 50 ms.

#include "BenchSupport.h"
#include "board/RequestListModel.h"
#include "board/frmPharma.h"
#include "core/mdlMain.h"
#include "hospitaladmin/demo/DemoHospital.h"
#include "platform/AgentCharacter.h"
#include "platform/Settings.h"
#include "platform/Speech.h"
#include "platform/db/Connection.h"
#include "suite/Component.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

struct BusyBoard {
    std::unique_ptr<QTemporaryDir> dir = benchsupport::scratchFolder();
    benchsupport::Hospital hospital{*dir};
    std::unique_ptr<benchsupport::RecordTime> record;
    benchsupport::RecordTime::Reading recordBefore;
    frmPharma* board = nullptr;
    QString busiestStation;

    BusyBoard() {
        hospitaldb::DemoSize size;
        size.admittedPatients = 500;
        size.outPatients = 60;
        size.pendingRequests = 10000;
        hospital.make(size);
        record = std::make_unique<benchsupport::RecordTime>(hospital);
        recordBefore = record->read();
        benchsupport::useHospital(*dir, hospital.location());
        platform::setSpeechObserver([](const platform::SpeechCall&) {});

        if (!mdlMain::CreateComponents())
            qFatal("cannot create the components");
        QString message;
        mdlMain::SessionComponent->PasswordDeptCode = QStringLiteral("15");
        if (!mdlMain::SessionComponent->logOn(QStringLiteral("1001"), QStringLiteral("PHARMA"),
                                              message))
            qFatal("log-on refused: %s", qPrintable(message));
        mdlMain::ConnectAll();
        mdlMain::LoadHospitalInfo();
        mdlMain::gstrEmployeeCode = mdlMain::SessionComponent->EmployeeCode;
        mdlMain::gstrEmployeeName = mdlMain::SessionComponent->EmployeeName;

        const db::Recordset busiest = mdlMain::SessionComponent->SQLConnection().open(
            QStringLiteral("SELECT StationID, count(*) AS n FROM Station.tbnursecommunicationfile "
                           "WHERE RecordStatus = 'P' AND PatientType = 'I' GROUP BY StationID "
                           "ORDER BY n DESC LIMIT 1"));
        busiestStation = busiest.text(QStringLiteral("StationID"));

        board = new frmPharma();
        board->show();
        // Only what a benchmark calls runs: no timer fires behind its back.
        for (QTimer* t : {&board->timerDetect, &board->timerB, &board->tmrNotice, &board->tmrMerlin,
                          &board->tmrFOQuery, &board->tmrFOBlink})
            t->stop();
        QCoreApplication::processEvents();
    }
};

BusyBoard& busy() {
    static BusyBoard b;
    return b;
}

void selectNode(const QString& key) {
    QTreeWidget* tree = busy().board->findChild<QTreeWidget*>(QStringLiteral("treCategory"));
    QSignalBlocker quiet(tree);
    tree->setCurrentItem(busy().board->node(key));
}

void BM_TreeBuild(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(busy().board->LoadTreeView());
}
BENCHMARK(BM_TreeBuild)->Unit(benchmark::kMillisecond);

void BM_ListQueryAlone_AllStations(benchmark::State& state) {
    busy();
    std::int64_t rows = 0;
    for (auto _ : state)
        rows = mdlMain::PatientComponent
                   ->LoadCommunication(QString(), QString(), 2, 2, QStringLiteral("I"))
                   .recordCount();
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_ListQueryAlone_AllStations)->Unit(benchmark::kMillisecond);

void BM_ListReload_AllStations(benchmark::State& state) {
    selectNode(QStringLiteral("_1.1"));
    for (auto _ : state)
        busy().board->ClickTreeView();
    state.counters["rows"] = double(busy().board->listRows() - 1);
}
BENCHMARK(BM_ListReload_AllStations)->Unit(benchmark::kMillisecond);

// The same with the window laid out and painted afterwards, as the pharmacist sees it.
void BM_ListReloadAndPaint_AllStations(benchmark::State& state) {
    selectNode(QStringLiteral("_1.1"));
    for (auto _ : state) {
        busy().board->ClickTreeView();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_ListReloadAndPaint_AllStations)->Unit(benchmark::kMillisecond);

void BM_ListQueryAlone_OneStation(benchmark::State& state) {
    const QString station = busy().busiestStation;
    std::int64_t rows = 0;
    for (auto _ : state)
        rows = mdlMain::PatientComponent
                   ->LoadCommunication(station, QString(), 1, 2, QStringLiteral("I"))
                   .recordCount();
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_ListQueryAlone_OneStation)->Unit(benchmark::kMillisecond);

void BM_ListReload_OneStation(benchmark::State& state) {
    selectNode(QLatin1Char('@') + busy().busiestStation);
    for (auto _ : state)
        busy().board->ClickTreeView();
    state.counters["rows"] = double(busy().board->listRows() - 1);
}
BENCHMARK(BM_ListReload_OneStation)->Unit(benchmark::kMillisecond);

// The same with the window laid out and painted afterwards, as the pharmacist sees it.
void BM_ListReloadAndPaint_OneStation(benchmark::State& state) {
    selectNode(QLatin1Char('@') + busy().busiestStation);
    for (auto _ : state) {
        busy().board->ClickTreeView();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_ListReloadAndPaint_OneStation)->Unit(benchmark::kMillisecond);

// --- the list's statement on the bare engine
// ------------------------------------------------------

struct Statement {
    QString sql;
    QVariantList params;
};

// The statement of the requests that a reload of the list at `node` runs, with its values.
Statement listStatement(const QString& node) {
    selectNode(node);
    db::Connection& c = mdlMain::SessionComponent->SQLConnection();
    QList<Statement> seen;
    c.setTrace([&](const QString& sql, const QVariantList& params) {
        if (sql.contains(QLatin1String("tbnursecommunicationfile"), Qt::CaseInsensitive))
            seen.append({sql, params});
    });
    busy().board->ClickTreeView();
    c.setTrace({});
    if (seen.size() != 1)
        qFatal("the reload ran %d statements of the requests", int(seen.size()));
    return seen.first();
}

// Runs the statement on the program's own engine handle without the layer: prepared once,
// values bound, every value of every row read as text. Returns the rows.
class RawQuery {
public:
    explicit RawQuery(Statement statement) : statement_(std::move(statement)) {
        db::Connection& c = mdlMain::SessionComponent->SQLConnection();
        const QByteArray sql = db::normalizeNames(statement_.sql).toUtf8();
        for (const QVariant& v : std::as_const(statement_.params))
            texts_ << v.toString().toUtf8();
        if (c.engine() == db::Engine::SQLite) {
            lite_ = static_cast<sqlite3*>(c.nativeHandle());
            if (sqlite3_prepare_v3(lite_, sql.constData(), -1, SQLITE_PREPARE_PERSISTENT, &st_,
                                   nullptr) != SQLITE_OK)
                qFatal("%s", sqlite3_errmsg(lite_));
        } else {
            pg_ = static_cast<PGconn*>(c.nativeHandle());
            name_ = "bench_raw_" + QByteArray::number(++made_);
            PGresult* res = PQprepare(pg_, name_.constData(),
                                      benchsupport::numbered(sql).constData(), 0, nullptr);
            if (PQresultStatus(res) != PGRES_COMMAND_OK)
                qFatal("%s", PQerrorMessage(pg_));
            PQclear(res);
        }
    }
    ~RawQuery() {
        if (st_)
            sqlite3_finalize(st_);
        if (pg_)
            PQclear(PQexec(pg_, ("DEALLOCATE " + name_).constData()));
    }
    RawQuery(const RawQuery&) = delete;
    RawQuery& operator=(const RawQuery&) = delete;

    int run() {
        int rows = 0;
        qsizetype bytes = 0;
        if (st_) {
            sqlite3_reset(st_);
            for (int i = 0; i < texts_.size(); ++i)
                sqlite3_bind_text(st_, i + 1, texts_.at(i).constData(), int(texts_.at(i).size()),
                                  SQLITE_STATIC);
            const int columns = sqlite3_column_count(st_);
            while (sqlite3_step(st_) == SQLITE_ROW) {
                ++rows;
                for (int col = 0; col < columns; ++col) {
                    sqlite3_column_text(st_, col);
                    bytes += sqlite3_column_bytes(st_, col);
                }
            }
        } else {
            std::vector<const char*> values;
            for (const QByteArray& t : std::as_const(texts_))
                values.push_back(t.constData());
            PGresult* res = PQexecPrepared(pg_, name_.constData(), int(values.size()),
                                           values.data(), nullptr, nullptr, 0);
            rows = PQntuples(res);
            const int columns = PQnfields(res);
            for (int r = 0; r < rows; ++r)
                for (int col = 0; col < columns; ++col)
                    bytes += PQgetlength(res, r, col) + (PQgetvalue(res, r, col) ? 0 : 1);
            PQclear(res);
        }
        benchmark::DoNotOptimize(bytes);
        return rows;
    }

private:
    Statement statement_;
    QList<QByteArray> texts_;
    sqlite3* lite_ = nullptr;
    sqlite3_stmt* st_ = nullptr;
    PGconn* pg_ = nullptr;
    QByteArray name_;
    static inline int made_ = 0;
};

void BM_ListQueryRaw_AllStations(benchmark::State& state) {
    RawQuery query(listStatement(QStringLiteral("_1.1")));
    int rows = 0;
    for (auto _ : state)
        rows = query.run();
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_ListQueryRaw_AllStations)->Unit(benchmark::kMillisecond);

void BM_ListQueryRaw_OneStation(benchmark::State& state) {
    RawQuery query(listStatement(QLatin1Char('@') + busy().busiestStation));
    int rows = 0;
    for (auto _ : state)
        rows = query.run();
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_ListQueryRaw_OneStation)->Unit(benchmark::kMillisecond);

// The reload beside its raw query, median of taking turns, both measured in this one run.
void printReloadSummary() {
    std::printf("\n%s: list reload beside its raw query (median of 30 turns)\n",
                benchsupport::engineName());
    std::printf("%-14s %8s %12s %14s %8s\n", "", "rows", "reload ms", "raw query ms", "ratio");
    struct Case {
        const char* what;
        QString node;
    };
    const Case cases[] = {{"all stations", QStringLiteral("_1.1")},
                          {"one station", QLatin1Char('@') + busy().busiestStation}};
    for (const Case& c : cases) {
        RawQuery query(listStatement(c.node));
        benchsupport::Samples reload, raw;
        int rows = 0;
        for (int turn = 0; turn < 30; ++turn) {
            QElapsedTimer timer;
            timer.start();
            busy().board->ClickTreeView();
            reload.add(timer.nsecsElapsed());
            timer.start();
            rows = query.run();
            raw.add(timer.nsecsElapsed());
        }
        std::printf("%-14s %8d %12.2f %14.2f %8.2f\n", c.what, rows, reload.median(), raw.median(),
                    reload.median() / raw.median());
    }
}

// The list itself with every pending line as a row: binding stays independent of the rows.
void BM_ListBind_AllPendingLines(benchmark::State& state) {
    const db::Recordset lines = mdlMain::SessionComponent->SQLConnection().open(
        QStringLiteral("SELECT HospNum, IdNum, UserID, Quantity, DosageID, RequestDate, StationID, "
                       "StationID, ItemID, Remarks FROM Station.tbnursecommunicationfile "
                       "WHERE RecordStatus = 'P'"));
    QTableView view;
    board::RequestListModel model;
    view.setModel(&model);
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.resize(1000, 600);
    view.show();
    for (auto _ : state) {
        model.bind(lines);
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = double(lines.recordCount());
}
BENCHMARK(BM_ListBind_AllPendingLines)->Unit(benchmark::kMillisecond);

// The node click as the pharmacist makes it: alerts reset, commands set, list reloaded.
void BM_NodeClick_AllStations(benchmark::State& state) {
    frmPharma* board = busy().board;
    selectNode(QStringLiteral("_1.1"));
    for (auto _ : state) {
        board->treCategory_NodeClick(board->node(QStringLiteral("_1.1")));
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_NodeClick_AllStations)->Unit(benchmark::kMillisecond);

void BM_Tick_PendingDetection(benchmark::State& state) {
    frmPharma* board = busy().board;
    for (auto _ : state) {
        board->timerDetect_Timer();
        board->timerB.stop();
    }
}
BENCHMARK(BM_Tick_PendingDetection)->Unit(benchmark::kMillisecond);

void BM_Tick_BannerAndSpeech(benchmark::State& state) {
    for (auto _ : state)
        busy().board->timerB_Timer();
}
BENCHMARK(BM_Tick_BannerAndSpeech)->Unit(benchmark::kMicrosecond);

void BM_Tick_DischargeNotices(benchmark::State& state) {
    frmPharma* board = busy().board;
    for (auto _ : state) {
        board->tmrNotice_Timer();
        board->agent().stopAll();
        board->tmrNotice.stop();
        board->tmrMerlin.stop();
    }
}
BENCHMARK(BM_Tick_DischargeNotices)->Unit(benchmark::kMillisecond);

// One frame of the character's animation, painted over the list.
void BM_Tick_CharacterFrame(benchmark::State& state) {
    platform::AgentCharacter& agent = busy().board->agent();
    agent.stopAll();
    agent.showCharacter();
    agent.play(QStringLiteral("announce"));
    for (auto _ : state)
        agent.repaint();
    agent.stopAll();
    agent.hideCharacter();
}
BENCHMARK(BM_Tick_CharacterFrame)->Unit(benchmark::kMillisecond);

// The critical-stock check runs on the 60th tick; one iteration is that tick.
void BM_Tick_CriticalStock(benchmark::State& state) {
    frmPharma* board = busy().board;
    for (auto _ : state) {
        state.PauseTiming();
        while (board->criticalStockTicks() != 59)
            board->tmrFOQuery_Timer();
        state.ResumeTiming();
        board->tmrFOQuery_Timer();
    }
    board->tmrFOBlink.stop();
}
BENCHMARK(BM_Tick_CriticalStock)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchsupport::guardWriteLock();
    ::benchmark::Initialize(&argc, argv);
    busy();
    ::benchmark::RunSpecifiedBenchmarks();
    printReloadSummary();
    ::benchmark::Shutdown();
    // The workstation's session ends, which tells the server its last figures.
    mdlMain::releaseAll();
    if (busy().record->onServer()) {
        const benchsupport::RecordTime::Reading after = busy().record->read();
        std::printf("The record of who wrote each line, as the workstation's log-in: %lld runs of "
                    "its triggers' function, %.2f ms in all (the board writes no stock-card "
                    "line)\n",
                    static_cast<long long>(after.calls - busy().recordBefore.calls),
                    after.ms - busy().recordBefore.ms);
    }
    return 0;
}
