// One posting of 30 lines (the checks, the number probe and series step, the lines, their row
// completion and print lines, the commit) into a stock card that already holds a million lines,
// timed posting by posting beside a raw baseline: the same statements with the same values on
// the bare SQLite C API, on a connection of its own with the program's journal and sync settings.
// The two take turns, so that both meet the same checkpoints and the same growing stock card;
// before timing, the bench checks that the baseline runs exactly the posting's statements.
//
//   scripts/bench PostingBench [--lines 5000000]
//   build-release/bench/PostingBench [--benchmark_filter=...]
// PHARMACY_BENCH_LINES sets the size of the stock card (default 1000000), PHARMACY_BENCH_POSTINGS
// the number of timed postings of each side (default 1000), PHARMACY_BENCH_DIR where the hospital
// is made (default the temp folder; it must be on the disk to be measured).

#include "BenchSupport.h"
#include "core/Posting.h"
#include "core/PostingChecks.h"
#include "core/SharedDb.h"
#include "core/SlipPrintLines.h"
#include "core/StockCard.h"
#include "core/mdlMain.h"
#include "platform/MsgBox.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "suite/Component.h"
#include "suite/DrugComponent.h"
#include "suite/SessionComponent.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableWidget>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int kLines = 30;
const QString kPatient = QStringLiteral("2500001");
const QString kHospNum = QStringLiteral("0035001");
const QString kEmployee = QStringLiteral("1001");
const QString kHost = QStringLiteral("BENCH-01");

db::Connection& connection() {
    return mdlMain::sessionConnection();
}

// --- the program's posting ------------------------------------------------------------------

struct ProgramPosting {
    QStringList items;
    std::unique_ptr<QTableWidget> grid;

    mdlMain::StockCardLine lineFor(const QString& item) const {
        mdlMain::StockCardLine line;
        line.hospitalNumber = kHospNum;
        line.patientId = kPatient;
        line.itemCode = item;
        line.postingTime = QStringLiteral("03/14/2025 10:00:00");
        line.quantity = 2;
        line.amount = 25;
        line.employeeCode = kEmployee;
        line.dosage = QStringLiteral("TID");
        line.doctorCode = QStringLiteral("101");
        line.room = QStringLiteral("ICU-01");
        line.shift = 1;
        line.remarks = QString();
        line.requestNumber = QString();
        line.requestSource = mdlMain::RequestSource::StationRequest;
        line.creditMemoNumber = item;
        line.hostId = kHost;
        return line;
    }

    // The checks a manual posting runs before its save, then the posting; returns its number.
    QString post() {
        using namespace mdlMain;
        if (!PostingChecks::RegulatedItems(QStringLiteral("101"), *grid) ||
            !PostingChecks::WholeQuantities(*grid, 5) ||
            !PostingChecks::QtyAmountLimits(*grid, 5, 7))
            throw std::runtime_error("a check refused the posting");
        gblnLimitsConfirmed = false;
        Posting posting(connection(), SlipNumberKind::DispensingChargeSlip);
        EraseCharge(kEmployee, kPatient, posting.number());
        for (const QString& item : std::as_const(items)) {
            posting.append(lineFor(item));
            UpdateStockCardLot(QStringLiteral("LOT-1"), posting.number(), item, kPatient, kHospNum,
                               QStringLiteral("RX-1"), QString());
            AppendCharge(kEmployee, posting.number(), item, 2, 25, kPatient, item,
                         QStringLiteral("TID"));
        }
        posting.commit();
        return posting.number();
    }
};

// --- the raw baseline -----------------------------------------------------------------------

// The posting's statements as the program's layer words them, prepared once on the raw
// connection, values bound from buffers made once.
class RawPosting {
public:
    RawPosting(benchsupport::RawConnection& db, const QStringList& items, QByteArray pdeaFilter)
        : db_(db), pdeaFilter_(std::move(pdeaFilter)) {
        for (const QString& item : items)
            items_ << item.toUtf8();
        // The server function that the regulated-items check asks for its query, as the
        // database's own function: it answers the same text.
        sqlite3_create_function_v2(
            db_.handle(), "Fn_Inv_PDEASQL", 1, SQLITE_UTF8, &pdeaFilter_,
            [](sqlite3_context* context, int, sqlite3_value**) {
                const auto* text = static_cast<const QByteArray*>(sqlite3_user_data(context));
                sqlite3_result_text(context, text->constData(), int(text->size()), SQLITE_STATIC);
            },
            nullptr, nullptr, nullptr);
        QByteArray marks;
        for (int i = 0; i < items_.size(); ++i)
            marks += i ? ",?" : "?";
        regulatedTail_ = " and b.itemid in (" + marks + ")  order by b.itemname ";
    }

    QByteArray post() {
        regulatedItems();
        for (const char* key : {"14", "15"}) {
            sqlite3_stmt* st = db_.statement("Select ifnull(KeyValue,0) KeyValue from "
                                             "Inventory.tbPharmaSwitch Where IDKey = ?");
            bind(st, 1, key);
            db_.run(st);
        }

        db_.run(db_.statement("BEGIN IMMEDIATE"));
        slip_ = currentNumber();
        while (posted(slip_)) {
            advance();
            slip_ = currentNumber();
        }
        sqlite3_stmt* erase = db_.statement("DELETE FROM Inventory.tbPharmaChargePrint WHERE "
                                            "UserID = ? AND IdNum = ? AND RefNum = ?");
        bind(erase, 1, kEmployee8), bind(erase, 2, kPatient8), bind(erase, 3, slip_);
        db_.run(erase);

        bool first = true;
        for (const QByteArray& item : std::as_const(items_)) {
            addLine(item);
            if (first)
                advance();
            first = false;
            completeRow(item);
            addPrintLine(item);
        }
        db_.run(db_.statement("COMMIT"));
        return slip_;
    }

private:
    static void bind(sqlite3_stmt* st, int i, const QByteArray& text) {
        sqlite3_bind_text(st, i, text.constData(), int(text.size()), SQLITE_STATIC);
    }
    static void bind(sqlite3_stmt* st, int i, const char* text) {
        sqlite3_bind_text(st, i, text, -1, SQLITE_STATIC);
    }

    void regulatedItems() {
        sqlite3_stmt* filter = db_.statement(" select Fn_Inv_PDEASQL(?) as PDEA ");
        bind(filter, 1, "('20')");
        if (sqlite3_step(filter) != SQLITE_ROW)
            db_.fail("Fn_Inv_PDEASQL");
        const QByteArray query(reinterpret_cast<const char*>(sqlite3_column_text(filter, 0)),
                               sqlite3_column_bytes(filter, 0));
        sqlite3_reset(filter);
        sqlite3_stmt* regulated = db_.statement(query + regulatedTail_);
        for (int i = 0; i < items_.size(); ++i)
            bind(regulated, i + 1, items_.at(i));
        int rc;
        int rows = 0;
        while ((rc = sqlite3_step(regulated)) == SQLITE_ROW)
            ++rows;
        if (rc != SQLITE_DONE || rows > 0)
            db_.fail("regulated items");
    }

    QByteArray currentNumber() {
        sqlite3_stmt* st = db_.statement("SELECT Prefix, NextNumber, Digits FROM "
                                         "Inventory.tbPharmaSeries WHERE SeriesID = ?");
        bind(st, 1, kSeries);
        if (sqlite3_step(st) != SQLITE_ROW)
            db_.fail("no DispensingChargeSlip series");
        const QByteArray number = reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) +
                                  QByteArray::number(sqlite3_column_int64(st, 1))
                                      .rightJustified(sqlite3_column_int(st, 2), '0');
        sqlite3_reset(st);
        return number;
    }

    bool posted(const QByteArray& number) {
        sqlite3_stmt* st =
            db_.statement("Select IdNum from INVENTORY.tbInvStockCard Where RefNum = ? LIMIT 1");
        bind(st, 1, number);
        const int rc = sqlite3_step(st);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            db_.fail("probe");
        sqlite3_reset(st);
        return rc == SQLITE_ROW;
    }

    void advance() {
        sqlite3_stmt* ensure =
            db_.statement("INSERT OR IGNORE INTO Inventory.tbPharmaSeries (SeriesID, Prefix, "
                          "NextNumber, Digits) VALUES (?, ?, 1, ?)");
        bind(ensure, 1, kSeries), bind(ensure, 2, ""), sqlite3_bind_int(ensure, 3, 8);
        db_.run(ensure);
        sqlite3_stmt* step = db_.statement(
            "UPDATE Inventory.tbPharmaSeries SET NextNumber = NextNumber + 1 WHERE SeriesID = ?");
        bind(step, 1, kSeries);
        db_.run(step);
    }

    void addLine(const QByteArray& item) {
        sqlite3_stmt* st = db_.statement(
            "INSERT INTO Inventory.tbInvStockCard (HospNum, IdNum, ItemID, TransDate, RefNum, "
            "Quantity, QtyIssued, Amount, UnitCost, UserID, DosageID, DoctorID, LocationID, "
            "RevenueID, RoomID, Shift, SummaryCode, LineCode, TransMark, CreditFlag, Remarks, "
            "RequestNum, PatientType, RequestSource, TransactionKind, CreditMemoNum, "
            "RequestItemID, HostID, AccountNum) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
            "(SELECT UnitCost FROM Inventory.tbinvent WHERE ItemID = ? AND LocationID = ?), "
            "?, ?, ?, ?, 'PH', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        sqlite3_clear_bindings(st); // the NULLs
        bind(st, 1, kHospNum8), bind(st, 2, kPatient8), bind(st, 3, item);
        bind(st, 4, "2025-03-14 10:00:00"), bind(st, 5, slip_);
        sqlite3_bind_double(st, 6, 2), sqlite3_bind_double(st, 7, 0);
        sqlite3_bind_double(st, 8, 25);
        bind(st, 9, item), bind(st, 10, "20");
        bind(st, 11, kEmployee8), bind(st, 12, "TID"), bind(st, 13, "101"), bind(st, 14, "20");
        bind(st, 15, "ICU-01"), sqlite3_bind_int(st, 16, 1), bind(st, 17, "PH"), bind(st, 18, "PH");
        bind(st, 21, ""), bind(st, 22, "");       // 19, 20 NULL
        sqlite3_bind_int(st, 24, 1);              // 23 NULL
        bind(st, 27, item), bind(st, 28, kHost8); // 25, 26, 29 NULL
        db_.run(st);
    }

    void completeRow(const QByteArray& item) {
        sqlite3_stmt* st = db_.statement(
            " update inventory.tbinvstockcard  set lotnumber = ?  ,RxNumber = ?  ,s2number = ? "
            " where SummaryCode = 'PH' and refnum = ?  and itemid = ?  and +idnum = ? and "
            "+hospnum = ?");
        bind(st, 1, "LOT-1"), bind(st, 2, "RX-1"), bind(st, 3, ""), bind(st, 4, slip_);
        bind(st, 5, item), bind(st, 6, kPatient8), bind(st, 7, kHospNum8);
        db_.run(st);
    }

    void addPrintLine(const QByteArray& item) {
        sqlite3_stmt* st = db_.statement(
            "INSERT INTO Inventory.tbPharmaChargePrint (UserID, RefNum, Description, Quantity, "
            "Amount, IdNum, ItemID, Dosage) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        bind(st, 1, kEmployee8), bind(st, 2, slip_), bind(st, 3, item);
        sqlite3_bind_double(st, 4, 2), sqlite3_bind_double(st, 5, 25);
        bind(st, 6, kPatient8), bind(st, 7, item), bind(st, 8, "TID");
        db_.run(st);
    }

    const QByteArray kSeries = "DispensingChargeSlip";
    const QByteArray kPatient8 = kPatient.toUtf8();
    const QByteArray kHospNum8 = kHospNum.toUtf8();
    const QByteArray kEmployee8 = kEmployee.toUtf8();
    const QByteArray kHost8 = kHost.toUtf8();

    benchsupport::RawConnection& db_;
    QByteArray pdeaFilter_;
    QByteArray regulatedTail_;
    QList<QByteArray> items_;
    QByteArray slip_;
};

// --- the benchmarks -------------------------------------------------------------------------

struct Bench {
    ProgramPosting program;
    std::unique_ptr<benchsupport::RawConnection> rawConnection;
    std::unique_ptr<RawPosting> raw;
    benchsupport::Samples programTimes;
    benchsupport::Samples rawTimes;
};
Bench* bench = nullptr;

// The statements of one posting of each side, each side's slip number masked: they must match.
bool sameStatements() {
    return benchsupport::sameStatements(
        connection().handle(), [] { return bench->program.post(); }, bench->rawConnection->handle(),
        [] { return bench->raw->post(); });
}

// Each iteration posts once through the program and once raw, in turns of which goes first; the
// iteration's time is the program's posting.
void BM_PostingBesideRaw(benchmark::State& state) {
    qint64 iteration = 0;
    for (auto _ : state) {
        const qint64 programNs = benchsupport::timeInTurns(
            iteration++, [] { bench->program.post(); }, [] { bench->raw->post(); },
            bench->programTimes, bench->rawTimes);
        state.SetIterationTime(double(programNs) / 1e9);
    }
    const auto& p = bench->programTimes;
    const auto& r = bench->rawTimes;
    state.counters["median_ms"] = p.median();
    state.counters["p99_ms"] = p.p99();
    state.counters["raw_median_ms"] = r.median();
    state.counters["raw_p99_ms"] = r.p99();
    state.counters["ratio_median"] = p.median() / r.median();
    state.counters["ratio_p99"] = p.p99() / r.p99();
    state.SetItemsProcessed(state.iterations() * kLines);
}

void BM_ChecksOnly(benchmark::State& state) {
    using namespace mdlMain;
    for (auto _ : state) {
        PostingChecks::RegulatedItems(QStringLiteral("101"), *bench->program.grid);
        PostingChecks::WholeQuantities(*bench->program.grid, 5);
        PostingChecks::QtyAmountLimits(*bench->program.grid, 5, 7);
        gblnLimitsConfirmed = false;
    }
}
BENCHMARK(BM_ChecksOnly)->Unit(benchmark::kMillisecond);

void BM_PrintLinesOnly(benchmark::State& state) {
    using namespace mdlMain;
    for (auto _ : state) {
        db::Transaction t(connection());
        for (const QString& item : std::as_const(bench->program.items))
            AppendCharge(kEmployee, QStringLiteral("X"), item, 2, 25, kPatient, item,
                         QStringLiteral("TID"));
        t.commit();
    }
}
BENCHMARK(BM_PrintLinesOnly)->Unit(benchmark::kMillisecond);

int postings() {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("PHARMACY_BENCH_POSTINGS", &ok);
    return ok && n > 0 ? n : 1000;
}

void printSummary(const QString& settings) {
    const auto& p = bench->programTimes;
    const auto& r = bench->rawTimes;
    if (p.size() == 0)
        return;
    std::printf("\nPosting of %d lines beside the raw baseline: %zu postings each, stock card of "
                "%lld lines\n(%s)\n",
                kLines, p.size(), static_cast<long long>(benchsupport::stockCardLines()),
                qPrintable(settings));
    std::printf("%-10s %12s %16s %12s\n", "", "median ms", "slowest 1 % ms", "max ms");
    std::printf("%-10s %12.2f %16.2f %12.2f\n", "posting", p.median(), p.p99(), p.max());
    std::printf("%-10s %12.2f %16.2f %12.2f\n", "raw", r.median(), r.p99(), r.max());
    std::printf("%-10s %12.2f %16.2f\n", "ratio", p.median() / r.median(), p.p99() / r.p99());
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    const auto scratch = benchsupport::scratchFolder();
    const QString folder = scratch->filePath(QStringLiteral("hospital"));
    benchsupport::makeHospital(folder);
    benchsupport::useHospital(*scratch, folder);
    mdlMain::SessionComponent =
        suite::createComponentAs<suite::SessionComponent>(QStringLiteral("SessionComponent"));
    mdlMain::SessionComponent->PasswordDeptCode = QStringLiteral("15");
    QString message;
    if (!mdlMain::SessionComponent->logOn(kEmployee, QStringLiteral("PHARMA"), message)) {
        std::fprintf(stderr, "cannot log on: %s\n", qPrintable(message));
        return 1;
    }
    mdlMain::DrugComponent =
        suite::createComponentAs<suite::DrugComponent>(QStringLiteral("DrugComponent"));
    mdlMain::DrugComponent->InitConnect(connection().connectionString());
    mdlMain::gstrEmployeeCode = kEmployee;
    mdlMain::gstrHostID = kHost;
    // Any question is answered Yes: nobody sits at the bench.
    platform::setMsgBoxResponder([](const platform::MessageBoxCall&) { return platform::vbYes; });

    Bench state;
    const db::Recordset items = connection().open(
        QStringLiteral("SELECT m.ItemID FROM Inventory.tbInvMaster m JOIN Inventory.tbinvent i ON "
                       "i.ItemID = m.ItemID AND i.LocationID = '20' WHERE m.PDEA = 0 LIMIT ?"),
        {kLines});
    for (int r = 0; r < items.recordCount(); ++r)
        state.program.items << items.value(r, 0).toString();
    state.program.grid = std::make_unique<QTableWidget>(kLines + 1, 8);
    for (int r = 0; r < state.program.items.size(); ++r) {
        state.program.grid->setItem(r + 1, 1, new QTableWidgetItem(state.program.items.at(r)));
        state.program.grid->setItem(r + 1, 5, new QTableWidgetItem(QStringLiteral("2")));
        state.program.grid->setItem(r + 1, 7, new QTableWidgetItem(QStringLiteral("25.00")));
    }
    bench = &state;

    int result = 0;
    try {
        state.rawConnection = std::make_unique<benchsupport::RawConnection>(connection().handle());
        const QByteArray pdea =
            connection()
                .open(QStringLiteral("SELECT Fn_Inv_PDEASQL(?)"), {QStringLiteral("('20')")})
                .value(0, 0)
                .toString()
                .toUtf8();
        state.raw = std::make_unique<RawPosting>(*state.rawConnection, state.program.items, pdea);
        if (!sameStatements()) {
            result = 1;
        } else {
            benchmark::RegisterBenchmark("BM_PostingBesideRaw", BM_PostingBesideRaw)
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(postings());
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
    mdlMain::releaseAll();
    return result;
}
