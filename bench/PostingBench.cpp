// One posting of 30 lines (the checks, the number, the lines, their row completion and print
// lines) into a stock card that already holds a million lines, side by side with the same 30
// lines written as raw inserts and completion updates in one transaction.
//
//   build/bench/PostingBench [--benchmark_repetitions=5]
// PHARMACY_BENCH_LINES changes the size of the stock card (default 1000000).

#include "BenchSupport.h"
#include "core/ItemHelpers.h"
#include "core/Posting.h"
#include "core/PostingChecks.h"
#include "core/SharedDb.h"
#include "core/SlipPrintLines.h"
#include "core/StockCard.h"
#include "core/mdlMain.h"
#include "hospitaldb/HospitalDb.h"
#include "platform/MsgBox.h"
#include "platform/Settings.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "suite/Component.h"
#include "suite/DrugComponent.h"
#include "suite/SessionComponent.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int kLines = 30;
const QString kPatient = QStringLiteral("2500001");
const QString kHospNum = QStringLiteral("0035001");

struct Bench {
    QStringList items;
    std::unique_ptr<QTableWidget> grid;
    int rawSlip = 90000000;
};
Bench* bench = nullptr;

db::Connection& connection() {
    return mdlMain::sessionConnection();
}

mdlMain::StockCardLine lineFor(const QString& item) {
    mdlMain::StockCardLine line;
    line.hospitalNumber = kHospNum;
    line.patientId = kPatient;
    line.itemCode = item;
    line.postingTime = QStringLiteral("03/14/2025 10:00:00");
    line.quantity = 2;
    line.amount = 25;
    line.employeeCode = QStringLiteral("1001");
    line.dosage = QStringLiteral("TID");
    line.doctorCode = QStringLiteral("101");
    line.room = QStringLiteral("ICU-01");
    line.shift = 1;
    line.remarks = QString();
    line.requestNumber = QString();
    line.requestSource = mdlMain::RequestSource::StationRequest;
    line.creditMemoNumber = item;
    line.hostId = mdlMain::gstrHostID;
    return line;
}

void BM_Posting(benchmark::State& state) {
    using namespace mdlMain;
    for (auto _ : state) {
        // The checks a manual posting runs before its save.
        if (!PostingChecks::RegulatedItems(QStringLiteral("101"), *bench->grid) ||
            !PostingChecks::WholeQuantities(*bench->grid, 5) ||
            !PostingChecks::QtyAmountLimits(*bench->grid, 5, 7)) {
            state.SkipWithError("a check refused the posting");
            break;
        }
        gblnLimitsConfirmed = false;
        Posting posting(connection(), SlipNumberKind::DispensingChargeSlip);
        EraseCharge(gstrEmployeeCode, kPatient, posting.number());
        for (const QString& item : bench->items) {
            posting.append(lineFor(item));
            UpdateStockCardLot(QStringLiteral("LOT-1"), posting.number(), item, kPatient, kHospNum,
                               QStringLiteral("RX-1"), QString());
            AppendCharge(gstrEmployeeCode, posting.number(), item, 2, 25, kPatient, item,
                         QStringLiteral("TID"));
        }
        posting.commit();
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

void BM_RawInserts(benchmark::State& state) {
    db::Connection& c = connection();
    for (auto _ : state) {
        db::Transaction transaction(c);
        const QString slip = QString::number(++bench->rawSlip);
        for (const QString& item : bench->items) {
            c.execute(
                QStringLiteral(
                    "INSERT INTO Inventory.tbInvStockCard (HospNum, IdNum, ItemID, TransDate, "
                    "RefNum, Quantity, QtyIssued, Amount, UserID, DosageID, DoctorID, "
                    "LocationID, RevenueID, RoomID, Shift, SummaryCode, LineCode, "
                    "RequestSource, RequestItemID, HostID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                    "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {kHospNum,
                 kPatient,
                 item,
                 QStringLiteral("2025-03-14 10:00:00"),
                 slip,
                 2.0,
                 0.0,
                 25.0,
                 QStringLiteral("1001"),
                 QStringLiteral("TID"),
                 QStringLiteral("101"),
                 QStringLiteral("20"),
                 QStringLiteral("PH"),
                 QStringLiteral("ICU-01"),
                 1,
                 QStringLiteral("PH"),
                 QStringLiteral("PH"),
                 1,
                 item,
                 mdlMain::gstrHostID});
            c.execute(QStringLiteral("UPDATE Inventory.tbInvStockCard SET Lotnumber = ?, RxNumber "
                                     "= ?, s2number = ? WHERE SummaryCode = 'PH' AND RefNum = ? "
                                     "AND ItemID = ? AND +IdNum = ? AND +HospNum = ?"),
                      {QStringLiteral("LOT-1"), QStringLiteral("RX-1"), QString(), slip, item,
                       kPatient, kHospNum});
        }
        transaction.commit();
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

void BM_ChecksOnly(benchmark::State& state) {
    using namespace mdlMain;
    for (auto _ : state) {
        PostingChecks::RegulatedItems(QStringLiteral("101"), *bench->grid);
        PostingChecks::WholeQuantities(*bench->grid, 5);
        PostingChecks::QtyAmountLimits(*bench->grid, 5, 7);
        gblnLimitsConfirmed = false;
    }
}
void BM_PrintLinesOnly(benchmark::State& state) {
    using namespace mdlMain;
    for (auto _ : state) {
        db::Transaction t(connection());
        for (const QString& item : bench->items)
            AppendCharge(gstrEmployeeCode, QStringLiteral("X"), item, 2, 25, kPatient, item,
                         QStringLiteral("TID"));
        t.commit();
    }
}
BENCHMARK(BM_ChecksOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintLinesOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Posting)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_RawInserts)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    QTemporaryDir scratch;
    const QString folder = scratch.filePath(QStringLiteral("hospital"));
    benchsupport::makeHospital(folder);
    benchsupport::useHospital(scratch, folder);
    mdlMain::SessionComponent =
        suite::createComponentAs<suite::SessionComponent>(QStringLiteral("SessionComponent"));
    mdlMain::SessionComponent->PasswordDeptCode = QStringLiteral("15");
    QString message;
    if (!mdlMain::SessionComponent->logOn(QStringLiteral("1001"), QStringLiteral("PHARMA"),
                                          message)) {
        std::fprintf(stderr, "cannot log on: %s\n", qPrintable(message));
        return 1;
    }
    mdlMain::DrugComponent =
        suite::createComponentAs<suite::DrugComponent>(QStringLiteral("DrugComponent"));
    mdlMain::DrugComponent->InitConnect(connection().connectionString());
    mdlMain::gstrEmployeeCode = QStringLiteral("1001");
    mdlMain::gstrHostID = QStringLiteral("BENCH-01");
    // Any question is answered Yes: nobody sits at the bench.
    platform::setMsgBoxResponder([](const platform::MessageBoxCall&) { return platform::vbYes; });

    Bench state;
    const db::Recordset items = connection().open(
        QStringLiteral("SELECT m.ItemID FROM Inventory.tbInvMaster m JOIN Inventory.tbinvent i ON "
                       "i.ItemID = m.ItemID AND i.LocationID = '20' WHERE m.PDEA = 0 LIMIT ?"),
        {kLines});
    for (int r = 0; r < items.recordCount(); ++r)
        state.items << items.value(r, 0).toString();
    state.grid = std::make_unique<QTableWidget>(kLines + 1, 8);
    for (int r = 0; r < state.items.size(); ++r) {
        state.grid->setItem(r + 1, 1, new QTableWidgetItem(state.items.at(r)));
        state.grid->setItem(r + 1, 5, new QTableWidgetItem(QStringLiteral("2")));
        state.grid->setItem(r + 1, 7, new QTableWidgetItem(QStringLiteral("25.00")));
    }
    bench = &state;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench = nullptr;
    mdlMain::releaseAll();
    return 0;
}
