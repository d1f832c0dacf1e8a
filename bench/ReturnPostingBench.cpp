// A credit memo of 30 lines with their lot copies (the checks of what is left to credit, the
// number probe and series step, the lines, the lot copies, the commit) on a stock card that
// already holds a million lines, timed beside the same statements run as raw SQL in one
// transaction on the bare SQLite C API (a connection of its own with the program's journal and
// sync settings); and the pick queries of one patient: the charge slips, the issues of one slip,
// the quantity issued of one item.
//
//   scripts/bench ReturnPostingBench [--lines 5000000]
// PHARMACY_BENCH_LINES sets the size of the stock card (default 1000000), PHARMACY_BENCH_POSTINGS
// the number of timed postings of each side (default 300), PHARMACY_BENCH_DIR where the hospital
// is made.

#include "BenchSupport.h"
#include "core/SharedDb.h"
#include "core/mdlMain.h"
#include "platform/MsgBox.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "returns/ReturnPosting.h"
#include "suite/ChargeSlipListComponent.h"
#include "suite/Component.h"
#include "suite/DrugComponent.h"
#include "suite/IssuedMedicinesComponent.h"
#include "suite/PatientIssues.h"
#include "suite/SessionComponent.h"

#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int kLines = 30;
const QString kPatient = QStringLiteral("2590001");
const QString kHospNum = QStringLiteral("0059001");
const QString kSlip = QStringLiteral("09900001");
const QString kEmployee = QStringLiteral("1001");
const QString kHost = QStringLiteral("BENCH-01");

db::Connection& connection() {
    return mdlMain::sessionConnection();
}

struct Bench {
    ReturnPosting::Request request;
    QStringList rawStatements;
    std::unique_ptr<benchsupport::RawConnection> raw;
    benchsupport::Samples programTimes;
    benchsupport::Samples rawTimes;
    // Whose picks are timed: 0 the bench's own admission (a few hundred lines), 1 the demo's
    // current admission with the most lines (thousands).
    QString pickPatient[2];
    QString pickSlip[2];
    QString pickItem[2];
};
Bench* bench = nullptr;

QString post() {
    return ReturnPosting::post(connection(), bench->request);
}

// The statements of one program posting, replayed as they ran, each prepared once.
void postRaw() {
    for (const QString& sql : std::as_const(bench->rawStatements)) {
        sqlite3_stmt* st = bench->raw->statement(sql.toUtf8());
        bench->raw->run(st);
    }
}

// Each iteration posts once through the program and once raw, in turns of which goes first; the
// iteration's time is the program's posting.
void BM_CreditMemoBesideRaw(benchmark::State& state) {
    benchsupport::timeBesideRaw(
        state, [] { post(); }, &postRaw, bench->programTimes, bench->rawTimes);
}

void BM_PickChargeSlips(benchmark::State& state) {
    const auto who = size_t(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(suite::openIssues(connection(), bench->pickPatient[who]));
}
BENCHMARK(BM_PickChargeSlips)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);

void BM_PickIssuesOfASlip(benchmark::State& state) {
    const auto who = size_t(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            suite::openIssues(connection(), bench->pickPatient[who], bench->pickSlip[who]));
}
BENCHMARK(BM_PickIssuesOfASlip)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);

void BM_QuantityIssued(benchmark::State& state) {
    const auto who = size_t(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(mdlMain::DrugComponent->Drug.QuantityIssued(
            bench->pickPatient[who], bench->pickItem[who]));
}
BENCHMARK(BM_QuantityIssued)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);

int postings() {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("PHARMACY_BENCH_POSTINGS", &ok);
    return ok && n > 0 ? n : 300;
}

// The bench's admission: 30 items charged on one slip in quantities no run uses up, and 99
// earlier slips of three of them each.
void addPatient(db::Connection& c) {
    db::Transaction transaction(c);
    c.execute(QStringLiteral("INSERT INTO Patient_Data.tbMaster (HospNum, LastName, FirstName) "
                             "VALUES (?, 'BENCH', 'PATIENT')"),
              {kHospNum});
    c.execute(QStringLiteral("INSERT INTO Patient_Data.tbPatient (IDNum, HospNum, AdmDate) "
                             "VALUES (?, ?, '2025-03-10 08:00:00')"),
              {kPatient, kHospNum});
    const db::Recordset items = c.open(
        QStringLiteral("SELECT m.ItemID FROM Inventory.tbInvMaster m JOIN Inventory.tbinvent i ON "
                       "i.ItemID = m.ItemID AND i.LocationID = '20' ORDER BY m.ItemID LIMIT ?"),
        {kLines});
    for (int r = 0; r < items.recordCount(); ++r)
        c.execute(QStringLiteral("INSERT INTO Inventory.tbInvStockCard (HospNum, IdNum, ItemID, "
                                 "TransDate, RefNum, Quantity, Amount, LocationID, RevenueID, "
                                 "SummaryCode, Lotnumber) VALUES (?, ?, ?, "
                                 "'2025-03-10 09:00:00', ?, 1000000, 2500000, '20', 'PH', 'PH', "
                                 "'LOT-B')"),
                  {kHospNum, kPatient, items.value(r, 0), kSlip});
    for (int slip = 1; slip < 100; ++slip)
        for (int i = 0; i < 3; ++i)
            c.execute(QStringLiteral("INSERT INTO Inventory.tbInvStockCard (HospNum, IdNum, "
                                     "ItemID, TransDate, RefNum, Quantity, Amount, LocationID, "
                                     "RevenueID, SummaryCode) VALUES (?, ?, ?, "
                                     "'2025-03-09 09:00:00', ?, 2, 5, '20', 'PH', 'PH')"),
                      {kHospNum, kPatient, items.value((slip * 3 + i) % items.recordCount(), 0),
                       QStringLiteral("099%1").arg(slip, 5, 10, QLatin1Char('0'))});
    transaction.commit();
}

void printSummary() {
    const auto& p = bench->programTimes;
    const auto& r = bench->rawTimes;
    if (p.size() == 0)
        return;
    std::printf("\nCredit memo of %d lines beside its raw statements: %zu postings each, stock "
                "card of %lld lines\n(%s)\n",
                kLines, p.size(), static_cast<long long>(benchsupport::stockCardLines()),
                qPrintable(bench->raw->settings()));
    std::printf("%-10s %12s %16s %12s\n", "", "median ms", "slowest 1 % ms", "max ms");
    std::printf("%-10s %12.2f %16.2f %12.2f\n", "posting", p.median(), p.p99(), p.max());
    std::printf("%-10s %12.2f %16.2f %12.2f\n", "raw", r.median(), r.p99(), r.max());
    std::printf("%-10s %12.2f %16.2f\n", "ratio", p.median() / r.median(), p.p99() / r.p99());
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchsupport::guardWriteLock();
    benchmark::Initialize(&argc, argv);

    const auto scratch = benchsupport::scratchFolder();
    benchsupport::Hospital hospital(*scratch);
    benchsupport::makeHospital(hospital, &addPatient);
    benchsupport::useHospital(*scratch, hospital.location());
    using namespace mdlMain;
    SessionComponent =
        suite::createComponentAs<suite::SessionComponent>(QStringLiteral("SessionComponent"));
    SessionComponent->PasswordDeptCode = QStringLiteral("15");
    QString message;
    if (!SessionComponent->logOn(kEmployee, QStringLiteral("PHARMA"), message)) {
        std::fprintf(stderr, "cannot log on: %s\n", qPrintable(message));
        return 1;
    }
    const QString cs = connection().connectionString();
    DrugComponent = suite::createComponentAs<suite::DrugComponent>(QStringLiteral("DrugComponent"));
    DrugComponent->InitConnect(cs);
    IssuedMedicinesComponent = suite::createComponentAs<suite::IssuedMedicinesComponent>(
        QStringLiteral("IssuedMedicinesComponent"));
    IssuedMedicinesComponent->InitConnection(cs);
    gstrEmployeeCode = kEmployee;
    gstrHostID = kHost;
    platform::setMsgBoxResponder([](const platform::MessageBoxCall&) { return platform::vbYes; });

    Bench state;
    bench = &state;
    state.request.returns = true;
    state.request.patientId = kPatient;
    state.request.hospitalNumber = kHospNum;
    state.request.room = QStringLiteral("ICU-01");
    state.request.doctorCode = QStringLiteral("101");
    const db::Recordset charged = connection().open(
        QStringLiteral("SELECT ItemID FROM Inventory.tbInvStockCard WHERE IdNum = ? AND RefNum = ? "
                       "ORDER BY ItemID"),
        {kPatient, kSlip});
    for (int r = 0; r < charged.recordCount(); ++r)
        state.request.lines.append({r + 1, kSlip, charged.value(r, 0).toString(), 1, 1000000,
                                    platform::Money::fromCentavos(250)});

    // The pick queries run for the current admission with the most charge lines.
    const db::Recordset busiest = connection().open(
        QStringLiteral("SELECT s.IdNum, s.RefNum, s.ItemID, x.n FROM Inventory.tbInvStockCard s "
                       "JOIN (SELECT c.IdNum AS IdNum, count(*) AS n FROM "
                       "Inventory.tbInvStockCard c JOIN Patient_Data.tbPatient p ON p.IDNum = "
                       "c.IdNum WHERE p.DischargeDate IS NULL AND c.IdNum <> ? GROUP BY c.IdNum "
                       "ORDER BY n DESC LIMIT 1) x ON x.IdNum = s.IdNum "
                       "WHERE s.SummaryCode = 'PH' ORDER BY s.TransDate DESC LIMIT 1"),
        {kPatient});
    state.pickPatient[0] = kPatient;
    state.pickSlip[0] = kSlip;
    state.pickItem[0] = state.request.lines.first().itemCode;
    state.pickPatient[1] = busiest.value(0, 0).toString();
    state.pickSlip[1] = busiest.value(0, 1).toString();
    state.pickItem[1] = busiest.value(0, 2).toString();
    for (int who : {0, 1})
        std::fprintf(
            stderr, "pick queries %d for %s: %lld open issues\n", who,
            qPrintable(state.pickPatient[who]),
            static_cast<long long>(suite::openIssues(connection(), state.pickPatient[who]).size()));

    int result = 0;
    try {
        // The raw side replays what one posting of the program ran, in one transaction, on the
        // embedded engine's C API (on a server only the pick queries are timed).
        if (connection().engine() != db::Engine::SQLite) {
            benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
            bench = nullptr;
            mdlMain::releaseAll();
            return 0;
        }
        auto* handle = static_cast<sqlite3*>(connection().nativeHandle());
        state.raw = std::make_unique<benchsupport::RawConnection>(handle);
        state.rawStatements = benchsupport::statementsRun(handle, [] { post(); });
        if (state.rawStatements.isEmpty() ||
            !state.rawStatements.first().startsWith(QLatin1String("BEGIN")))
            throw std::runtime_error("the posting ran outside one transaction");
        benchsupport::withoutNumberingCalls(state.rawStatements);
        std::fprintf(stderr, "one posting runs %lld statements\n",
                     static_cast<long long>(state.rawStatements.size()));
        benchmark::RegisterBenchmark("BM_CreditMemoBesideRaw", BM_CreditMemoBesideRaw)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(postings());
        benchmark::RunSpecifiedBenchmarks();
        printSummary();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        result = 1;
    }
    benchmark::Shutdown();
    state.raw.reset();
    bench = nullptr;
    mdlMain::releaseAll();
    return result;
}
