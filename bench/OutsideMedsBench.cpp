// One outside-medicine save of 10 lines (the number under the write lock, the lines, the
// counter's advance, the commit) into an outside-medicine stock card that already holds 200,000
// rows, timed save by save beside a raw baseline: the same statements with the same values on the
// bare SQLite C API, on a connection of its own with the program's journal and sync settings. The
// two take turns; before timing, the bench checks that the baseline runs exactly the save's
// statements. Then the posted list of one admission, which must read the Idnum index. The
// baseline being the embedded engine's, the bench runs on a data folder only.
//
//   scripts/bench OutsideMedsBench [--lines 5000000]
// PHARMACY_BENCH_LINES sets the size of the pharmacy's stock card (default 1000000),
// PHARMACY_BENCH_POSTINGS the number of timed saves of each side (default 500),
// PHARMACY_BENCH_DIR where the hospital is made (default the temp folder).

#include "BenchSupport.h"
#include "core/SharedDb.h"
#include "core/frmShift.h"
#include "core/mdlMain.h"
#include "hospitaladmin/BulkInsert.h"
#include "outsidemeds/clsOutsideMeds.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "platform/db/Connection.h"
#include "suite/Component.h"
#include "suite/SessionComponent.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableWidget>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int kLines = 10;
const int kRecordedRows = benchsupport::measuredOrTiny(200'000, 1'000);
const QString kPatient = QStringLiteral("2500001");
const QString kHospNum = QStringLiteral("0035001");
const QString kEmployee = QStringLiteral("1001");
const QString kHost = QStringLiteral("BENCH-01");
const QString kMoment = QStringLiteral("2025-03-14 10:00:00");

db::Connection& connection() {
    return mdlMain::sessionConnection();
}

sqlite3* programHandle() {
    return static_cast<sqlite3*>(connection().nativeHandle());
}

// 200,000 recorded lines over 20,000 admissions, three or so a save, and the counter after them.
void addRecordedLines(db::Connection& c) {
    hospitaldb::BulkInsert rows(
        c, QStringLiteral("Inventory.tbinvOutSideMedsStockCard"),
        {QStringLiteral("SummaryCode"), QStringLiteral("Hospnum"), QStringLiteral("Idnum"),
         QStringLiteral("Itemid"), QStringLiteral("Transdate"), QStringLiteral("Revenueid"),
         QStringLiteral("Refnum"), QStringLiteral("Quantity"), QStringLiteral("UserID"),
         QStringLiteral("DosageID"), QStringLiteral("LocationID"), QStringLiteral("RoomID"),
         QStringLiteral("Shift"), QStringLiteral("HostName")});
    for (int n = 0; n < kRecordedRows; ++n) {
        const QString admission = QString::number(2300000 + n % 20000);
        rows.add({QStringLiteral("PH"), QStringLiteral("H") + admission, admission,
                  QString::number(10001 + n % 300), kMoment, QStringLiteral("PH"),
                  QStringLiteral("OM") + QString::number(n / 3 + 1), QStringLiteral("2"), kEmployee,
                  QStringLiteral("TID"), QStringLiteral("20"), QStringLiteral("MW-101"),
                  QStringLiteral("1"), kHost});
    }
    rows.flush();
    // The counter is one row: the demo's gives way to the history's.
    c.execute(QStringLiteral("DELETE FROM Inventory.tbInvOutsideMedsChargeSlip"));
    c.execute(QStringLiteral(
                  "INSERT INTO Inventory.tbInvOutsideMedsChargeSlip (ChargeslipNumber) VALUES (?)"),
              {kRecordedRows / 3 + 1});
}

// The save's statements as the program's layer words them, prepared once on the raw connection.
class RawSave {
public:
    RawSave(benchsupport::RawConnection& db, const QStringList& items) : db_(db) {
        for (const QString& item : items)
            items_ << item.toUtf8();
        benchsupport::addRawNumbering(db_);
    }

    QByteArray save() {
        db_.begin();
        QByteArray number;
        for (const QByteArray& item : std::as_const(items_)) {
            if (number.isEmpty())
                number = nextNumber();
            sqlite3_stmt* st = db_.statement(
                "Insert into inventory.tbinvOutSideMedsStockCard (SummaryCode, Hospnum, Idnum, "
                "Itemid, Transdate, Revenueid, Refnum, Quantity, UserID, DosageID, LocationID, "
                "RoomID, Shift, HostName) values ('PH', ?, ?, ?, ?, 'PH', ?, ?, ?, ?, "
                "'20', ?, ?, ?)");
            bind(st, 1, hospNum_), bind(st, 2, patient_), bind(st, 3, item);
            bind(st, 4, moment_), bind(st, 5, number), bind(st, 6, "2");
            bind(st, 7, employee_), bind(st, 8, "TID"), bind(st, 9, "MW-101"), bind(st, 10, "1");
            bind(st, 11, host_);
            db_.run(st);
        }
        db_.commit();
        return number;
    }

private:
    static void bind(sqlite3_stmt* st, int i, const QByteArray& text) {
        sqlite3_bind_text(st, i, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    static void bind(sqlite3_stmt* st, int i, const char* text) {
        sqlite3_bind_text(st, i, text, -1, SQLITE_STATIC);
    }

    // Taken from the hospital's numbering, as the save takes it.
    QByteArray nextNumber() {
        sqlite3_stmt* st =
            db_.statement("SELECT Pharma_TakeNumber('OutsideMedicine', '') AS Number");
        if (sqlite3_step(st) != SQLITE_ROW)
            db_.fail("no number taken");
        const QByteArray number(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_reset(st);
        return number;
    }

    benchsupport::RawConnection& db_;
    QList<QByteArray> items_;
    const QByteArray patient_ = kPatient.toUtf8();
    const QByteArray hospNum_ = kHospNum.toUtf8();
    const QByteArray employee_ = kEmployee.toUtf8();
    const QByteArray host_ = kHost.toUtf8();
    const QByteArray moment_ = kMoment.toUtf8();
};

struct Bench {
    std::unique_ptr<QTableWidget> grid;
    QStringList items;
    std::unique_ptr<benchsupport::RawConnection> rawConnection;
    std::unique_ptr<RawSave> raw;
    benchsupport::Samples programTimes;
    benchsupport::Samples rawTimes;
};
Bench* bench = nullptr;

QString programSave() {
    clsOutsideMeds record;
    if (!record.Save(*bench->grid, kHospNum, kPatient, QStringLiteral("MW-101")))
        throw std::runtime_error("the save failed");
    return record.SavedNumber();
}

// The statements of one save of each side, each side's number masked: they must match.
bool sameStatements() {
    return benchsupport::sameStatements(programHandle(), &programSave,
                                        bench->rawConnection->handle(),
                                        [] { return bench->raw->save(); });
}

// Each iteration saves once through the program and once raw, in turns of which goes first; the
// iteration's time is the program's save.
void BM_SaveBesideRaw(benchmark::State& state) {
    qint64 iteration = 0;
    for (auto _ : state) {
        const qint64 programNs = benchsupport::timeInTurns(
            iteration++, [] { programSave(); }, [] { bench->raw->save(); }, bench->programTimes,
            bench->rawTimes);
        state.SetIterationTime(double(programNs) / 1e9);
    }
    const auto& p = bench->programTimes;
    const auto& r = bench->rawTimes;
    state.counters["median_ms"] = p.median();
    state.counters["raw_median_ms"] = r.median();
    state.counters["ratio_median"] = p.median() / r.median();
    state.counters["ratio_p99"] = p.p99() / r.p99();
}

// The posted list of an admission among 20,000, read by the Idnum index.
void BM_ListOfPosted(benchmark::State& state) {
    int rows = 0;
    for (auto _ : state)
        rows = clsOutsideMeds().ListOfPosted(QStringLiteral("2301234")).recordCount();
    state.counters["rows"] = rows;
}
BENCHMARK(BM_ListOfPosted)->Unit(benchmark::kMicrosecond);

// The plan of the posted list must use the Idnum index.
bool listReadsTheIndex() {
    const QStringList statements = benchsupport::statementsRun(
        programHandle(), [] { clsOutsideMeds().ListOfPosted(QStringLiteral("2301234")); });
    for (const QString& sql : statements) {
        const db::Recordset plan = connection().open(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
        for (const auto& row : plan.rows()) {
            const QString detail = row.value(3).toString();
            if (detail.contains(QLatin1String("ixOutsideMedsIdnum"))) {
                std::printf("posted list: %s\n", qPrintable(detail));
                return true;
            }
        }
    }
    std::fprintf(stderr, "the posted list does not read the Idnum index\n");
    return false;
}

int saves() {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("PHARMACY_BENCH_POSTINGS", &ok);
    return ok && n > 0 ? n : 500;
}

void printSummary(const QString& settings) {
    const auto& p = bench->programTimes;
    const auto& r = bench->rawTimes;
    if (p.size() == 0)
        return;
    std::printf("\nOutside-medicine save of %d lines beside the raw baseline: %zu saves each, "
                "%d recorded lines before\n(%s)\n",
                kLines, p.size(), kRecordedRows, qPrintable(settings));
    std::printf("%-10s %12s %16s %12s\n", "", "median ms", "slowest 1 % ms", "max ms");
    std::printf("%-10s %12.2f %16.2f %12.2f\n", "save", p.median(), p.p99(), p.max());
    std::printf("%-10s %12.2f %16.2f %12.2f\n", "raw", r.median(), r.p99(), r.max());
    std::printf("%-10s %12.2f %16.2f\n", "ratio", p.median() / r.median(), p.p99() / r.p99());
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchsupport::guardWriteLock();
    benchmark::Initialize(&argc, argv);

    // The raw baseline is the embedded engine's C API.
    if (!benchsupport::benchServer().isEmpty())
        return benchsupport::embeddedEngineOnly("OutsideMedsBench");
    const auto scratch = benchsupport::scratchFolder();
    benchsupport::Hospital hospital(*scratch);
    benchsupport::makeHospital(hospital, &addRecordedLines);
    benchsupport::useHospital(*scratch, hospital.location());
    mdlMain::SessionComponent =
        suite::createComponentAs<suite::SessionComponent>(QStringLiteral("SessionComponent"));
    mdlMain::SessionComponent->PasswordDeptCode = QStringLiteral("15");
    QString message;
    if (!mdlMain::SessionComponent->logOn(kEmployee, QStringLiteral("PHARMA"), message)) {
        std::fprintf(stderr, "cannot log on: %s\n", qPrintable(message));
        return 1;
    }
    mdlMain::gstrEmployeeCode = kEmployee;
    mdlMain::gstrHostID = kHost;
    frmShift::setShift(1);
    // One server moment for both sides, so that their statements read the same.
    platform::clock::setFixed(
        QDateTime::fromString(kMoment, QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    platform::setMsgBoxResponder([](const platform::MessageBoxCall&) { return platform::vbYes; });

    Bench state;
    state.grid = std::make_unique<QTableWidget>(kLines + 1, 12);
    for (int r = 1; r <= kLines; ++r) {
        const QString item = QString::number(10001 + r);
        state.items << item;
        state.grid->setItem(r, 1, new QTableWidgetItem(item));
        state.grid->setItem(r, 3, new QTableWidgetItem(QStringLiteral("TID")));
        state.grid->setItem(r, 4, new QTableWidgetItem(QStringLiteral("2")));
    }
    bench = &state;

    int result = 0;
    try {
        state.rawConnection = std::make_unique<benchsupport::RawConnection>(programHandle());
        state.raw = std::make_unique<RawSave>(*state.rawConnection, state.items);
        if (!sameStatements() || !listReadsTheIndex()) {
            result = 1;
        } else {
            benchmark::RegisterBenchmark("BM_SaveBesideRaw", BM_SaveBesideRaw)
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(saves());
            benchmark::RunSpecifiedBenchmarks();
            printSummary(state.rawConnection->settings());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        result = 1;
    }
    benchmark::Shutdown();
    state.raw.reset();
    state.rawConnection.reset();
    bench = nullptr;
    platform::clock::reset();
    mdlMain::releaseAll();
    return result;
}
