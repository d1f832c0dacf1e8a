// The request board on a busy day: 10,000 pending request lines over 500 admitted patients, in a
// hospital whose history holds a stock card of a million lines (PHARMACY_BENCH_LINES) and one past
// admission, with its discharge notice, per 40 of them.
// Building the tree and reloading the list (one station, all stations) are measured beside the
// list's query alone; the whole reload should stay within three times the query and under
// 100 ms, and no timer tick should hold the window for more than 50 ms.

#include "BenchSupport.h"
#include "board/RequestListModel.h"
#include "board/frmPharma.h"
#include "core/mdlMain.h"
#include "hospitaldb/HospitalDb.h"
#include "platform/AgentCharacter.h"
#include "platform/Settings.h"
#include "platform/Speech.h"
#include "platform/db/Connection.h"
#include "suite/Component.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

struct BusyBoard {
    std::unique_ptr<QTemporaryDir> dir = benchsupport::scratchFolder();
    frmPharma* board = nullptr;
    QString busiestStation;

    BusyBoard() {
        const QString folder = dir->filePath(QStringLiteral("hospital"));
        hospitaldb::registerStandIns();
        hospitaldb::initDataFolder(folder);
        {
            auto connection = db::Connection::openFolder(folder);
            hospitaldb::DemoSize size;
            size.admittedPatients = 500;
            size.outPatients = 60;
            size.pendingRequests = 10000;
            size.stockCardLines = benchsupport::stockCardLines();
            hospitaldb::fillDemo(*connection, size);
        }
        qputenv("PHARMACY_DATA", folder.toLocal8Bit());
        platform::settings::setFilePath(dir->filePath(QStringLiteral("user.ini")));
        platform::setSpeechObserver([](const platform::SpeechCall&) {});

        suite::registerComponents();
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
    ::benchmark::Initialize(&argc, argv);
    busy();
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    mdlMain::releaseAll();
    return 0;
}
