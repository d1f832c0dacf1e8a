// The replacement of a paid receipt of 30 items by 30 new lines in the real window, on a hospital
// whose stock card holds a million lines and whose assessments 200,000: the receipt's lookup, and
// the posting (the checks, the test that the receipt was not replaced yet, 30 reversal and 30
// charge lines, the commit). Beside it a raw baseline: the same reads and inserts with the same
// values on the bare SQLite C API, in one transaction, on a connection of its own with the
// program's journal and sync settings. The two take turns, so both meet the same stock card.
//
//   scripts/bench ReplacementBench [--lines 5000000] [--postings 200]
// PHARMACY_BENCH_LINES sets the size of the stock card (default 1000000), PHARMACY_BENCH_POSTINGS
// the number of timed replacements of each side (default 200), PHARMACY_BENCH_DIR where the
// hospital is made (default the temp folder).

#include "BenchSupport.h"
#include "cash/frmCashReplace.h"
#include "core/SharedDb.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/frmShift.h"
#include "core/mdlMain.h"
#include "hospitaladmin/BulkInsert.h"
#include "platform/MsgBox.h"
#include "platform/db/Connection.h"
#include "suite/SessionComponent.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

// Times the cash window's replacement of one paid pharmacy receipt against a hand-written SQLite
// baseline that does the same reads and writes. main builds a scratch hospital through
// addAssessments, which fills the shared Bench with the receipt's items and prices. It then signs
// in and wraps the session connection's native SQLite handle in a raw connection. Each benchmark
// iteration runs replaceInWindow and replaceRaw in alternating order, and forgetReplacement runs
// after each so the next run again finds the receipt unreplaced. Only the window's lookup plus
// posting is reported as the iteration time; raw times feed separate medians and ratios.
constexpr int kItems = 30;
// Filler assessment lines beyond the receipt; benchsupport::measuredOrTiny picks the count from
// the two sizes given.
const int kAssessmentLines = benchsupport::measuredOrTiny(200'000, 1'000);
// Both sides look the receipt up by this ORNumber, and the raw side writes it as RefNum on every
// stock-card line; forgetReplacement deletes by the same value.
const QString kReceipt = QStringLiteral("990001");

// Shared through the global bench pointer by main, addAssessments, both replacement runs and the
// message responder. items and prices are parallel lists filled in ItemID order, so index k names
// the same item in both.
struct Bench {
    QStringList items;
    QList<double> prices;
    int unexpectedMessages = 0;
    std::unique_ptr<benchsupport::RawConnection> raw;
};
// Points at main's stack Bench from setup until just before main returns; every helper
// dereferences it, so none may run outside that span.
Bench* bench = nullptr;

db::Connection& connection() {
    return mdlMain::sessionConnection();
}

int postings() {
    // A missing, non-numeric, zero or negative value falls back to 200; for example "abc" or "0"
    // both give 200.
    bool ok = false;
    const int n = qEnvironmentVariable("PHARMACY_BENCH_POSTINGS").toInt(&ok);
    return ok && n > 0 ? n : 200;
}

// The receipt replaced again next time: its lines off the stock card (untimed).
void forgetReplacement() {
    // The raw side stamps all its reversal and charge lines with kReceipt as RefNum, so one delete
    // clears the whole run and the next already-replaced test passes.
    connection().execute(QStringLiteral("DELETE FROM Inventory.tbInvStockCard WHERE RefNum = ?"),
                         {kReceipt});
}

// --- the program -------------------------------------------------------------------------------

struct ProgramTimes {
    // Nanoseconds from QElapsedTimer; filling the grid between the two phases is left out of both.
    qint64 lookup = 0;
    qint64 posting = 0;
};

ProgramTimes replaceInWindow() {
    // A fresh window each run, so no grid or total state carries over from the previous
    // replacement.
    ProgramTimes times;
    frmCashReplace window;
    window.show();
    QElapsedTimer timer;
    timer.start();
    // A false return means the receipt was not found; throwing stops the benchmark instead of
    // timing an empty replacement.
    if (!window.GetItemToReplace(kReceipt))
        throw std::runtime_error("the bench receipt was not found");
    window.TotalToReplace();
    times.lookup = timer.nsecsElapsed();

    // The new lines as the pharmacist leaves them: one of each item at its price.
    EntryGrid& entry = window.entry();
    // Grid rows are written from 1, so item k goes to row k+1; the amount is formatted to two
    // decimals, for example 12.5 becomes "12.50".
    for (int k = 0; k < kItems; ++k) {
        entry.SetText(k + 1, cash::colCode, bench->items[k]);
        entry.SetText(k + 1, cash::colQuantity, QStringLiteral("1"));
        entry.SetText(k + 1, cash::colAmount, QString::number(bench->prices[k], 'f', 2));
    }
    // The total label is set from the grid's charges before saving, as it would stand when the
    // pharmacist presses Save.
    window.findChild<QLabel*>(QStringLiteral("lblTotal"))->setText(entry.TotalCharges());

    // Restarting drops the untimed grid filling, so posting covers only cmdSave_Click.
    timer.restart();
    window.cmdSave_Click();
    times.posting = timer.nsecsElapsed();
    // A window still shown after saving is taken to mean the posting did not complete.
    if (window.isVisible())
        throw std::runtime_error("the replacement was not posted");
    return times;
}

// --- the raw baseline --------------------------------------------------------------------------

qint64 replaceRaw() {
    benchsupport::RawConnection& db = *bench->raw;
    QElapsedTimer timer;
    // The raw timing covers everything, lookup included: lookup outside the transaction, then
    // begin, the replaced test, reversals, new lines and commit.
    timer.start();
    const QByteArray receipt = kReceipt.toUtf8();
    struct Row {
        QByteArray item, hospNum, idNum, doctor;
        double quantity, amount;
    };
    std::vector<Row> rows;
    // Mirrors the window's lookup: the receipt's 'PH' lines not marked 'R', and only while no
    // stock-card line carries the receipt number. substr turns a 'YYYY-MM-DD...' PaidDate into
    // 'MM/DD/YYYY'. Of the columns fetched, only 0, 3, 5, 8, 9 and 10 are kept.
    sqlite3_stmt* lookup = db.statement(
        "SELECT c.ItemID, c.Description, c.UnitPrice, c.Quantity, coalesce(c.Discount, 0), "
        "c.Amount, c.DosageID, substr(c.PaidDate, 6, 2) || '/' || substr(c.PaidDate, 9, 2) || '/' "
        "|| substr(c.PaidDate, 1, 4), c.DoctorID, c.HospNum, c.IdNum, c.ORNumber, c.PatientName "
        "FROM Billing.tbCashCommunication c WHERE c.ORNumber = ? AND c.RevenueID = 'PH' AND "
        "coalesce(c.RecordStatus, '') <> 'R' AND NOT EXISTS (SELECT 1 FROM "
        "Inventory.tbInvStockCard s WHERE s.RefNum = c.ORNumber) ORDER BY c.CashCommID");
    sqlite3_bind_text(lookup, 1, receipt.constData(), int(receipt.size()), SQLITE_TRANSIENT);
    // Copies the text at once, because SQLite's pointer is valid only until the next step on the
    // statement.
    const auto column = [](sqlite3_stmt* st, int i) {
        return QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
    };
    while (sqlite3_step(lookup) == SQLITE_ROW)
        rows.push_back({column(lookup, 0), column(lookup, 9), column(lookup, 10), column(lookup, 8),
                        sqlite3_column_double(lookup, 3), sqlite3_column_double(lookup, 5)});

    // The transaction opens after the lookup, so the replaced test and all inserts commit
    // together.
    db.begin();
    sqlite3_stmt* replaced =
        db.statement("SELECT IdNum FROM Inventory.tbInvStockCard WHERE RefNum = ? LIMIT 1");
    sqlite3_bind_text(replaced, 1, receipt.constData(), int(receipt.size()), SQLITE_TRANSIENT);
    // Any stock-card line with this RefNum means the receipt was already replaced;
    // forgetReplacement after each run keeps this from firing.
    if (sqlite3_step(replaced) == SQLITE_ROW)
        throw std::runtime_error("the raw baseline found the receipt replaced");
    // UnitCost is read per line by a subquery on the item, which is why parameter 9 repeats the
    // item; the trailing columns are fixed literals.
    sqlite3_stmt* insert = db.statement(
        "INSERT INTO Inventory.tbInvStockCard (HospNum, IdNum, ItemID, TransDate, RefNum, "
        "Quantity, QtyIssued, Amount, UnitCost, UserID, DosageID, DoctorID, LocationID, "
        "RevenueID, RoomID, Shift, SummaryCode, LineCode, PatientType, HostID) VALUES (?, ?, ?, "
        "?, ?, ?, ?, ?, (SELECT UnitCost FROM Inventory.tbinvent WHERE ItemID = ? AND "
        "LocationID = '20'), ?, '', ?, '20', 'PH', 'OPD', 1, 'PH', 'PH', 'O', 'BENCH-01')");
    // One timestamp serves every line of the run.
    const QByteArray now = QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8();
    const auto write = [&](const Row& r) {
        // Resetting lets the one prepared insert run once per row. SQLITE_TRANSIENT makes SQLite
        // copy each value, which matters because the rows passed in are temporaries.
        sqlite3_reset(insert);
        sqlite3_bind_text(insert, 1, r.hospNum.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, r.idNum.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, r.item.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 4, now.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 5, receipt.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(insert, 6, r.quantity);
        // The quantity goes into both Quantity and QtyIssued.
        sqlite3_bind_double(insert, 7, r.quantity);
        sqlite3_bind_double(insert, 8, r.amount);
        sqlite3_bind_text(insert, 9, r.item.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 10, "1001", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 11, r.doctor.constData(), -1, SQLITE_TRANSIENT);
        db.run(insert);
    };
    // Reversals repeat each found line with its amount negated; a line of 2 at 12.50, amount
    // 25.00, is written with quantity 2 and amount -25.00.
    for (const Row& r : rows)
        write({r.item, r.hospNum, r.idNum, r.doctor, r.quantity, -r.amount});
    // New charge lines: one unit of each bench item at its price, with the patient and doctor
    // taken from the receipt's first line.
    for (int k = 0; k < kItems; ++k)
        write({bench->items[k].toUtf8(), rows.front().hospNum, rows.front().idNum,
               rows.front().doctor, 1, bench->prices[k]});
    db.commit();
    const qint64 elapsed = timer.nsecsElapsed();
    // The count is checked after the timer has stopped, so the check adds nothing to the raw time.
    if (rows.size() != size_t(kItems))
        throw std::runtime_error("the raw lookup did not find the receipt's items");
    return elapsed;
}

// Each iteration replaces the receipt once in the window and once raw, in turns of which goes
// first; the iteration's time is the window's lookup and posting.
void BM_ReplacementBesideRaw(benchmark::State& state) {
    // program holds each iteration's lookup plus posting, so its median is not the sum of the two
    // separate medians.
    benchsupport::Samples lookup, posting, program, raw;
    qint64 iteration = 0;
    for (auto _ : state) {
        ProgramTimes p;
        qint64 r = 0;
        const auto runProgram = [&] {
            p = replaceInWindow();
            forgetReplacement();
        };
        const auto runRaw = [&] {
            r = replaceRaw();
            forgetReplacement();
        };
        // Even iterations run the window first and odd ones run the raw side first. Iteration 0
        // goes program then raw, and iteration 1 goes raw then program.
        if (iteration++ % 2 == 0) {
            runProgram();
            runRaw();
        } else {
            runRaw();
            runProgram();
        }
        lookup.add(p.lookup);
        posting.add(p.posting);
        program.add(p.lookup + p.posting);
        raw.add(r);
        // Manual time in seconds; for example, 40,000,000 ns of lookup plus posting reports 0.04
        // s. The raw run never counts toward it.
        state.SetIterationTime(double(p.lookup + p.posting) / 1e9);
    }
    state.counters["lookup_ms"] = lookup.median();
    state.counters["posting_ms"] = posting.median();
    state.counters["raw_ms"] = raw.median();
    // Above 1 means the window is slower than the raw baseline; the p99 ratio compares the two
    // tails, not per-iteration ratios.
    state.counters["ratio_median"] = program.median() / raw.median();
    state.counters["ratio_p99"] = program.p99() / raw.p99();
    std::printf("\nReplacement of %d items by %d lines beside the raw baseline, %zu each "
                "(%s)\n%-10s %12s %12s\n",
                kItems, kItems, program.size(), qPrintable(bench->raw->settings()), "", "median ms",
                "p99 ms");
    std::printf("%-10s %12.2f %12.2f\n", "lookup", lookup.median(), lookup.p99());
    std::printf("%-10s %12.2f %12.2f\n", "posting", posting.median(), posting.p99());
    std::printf("%-10s %12.2f %12.2f\n", "window", program.median(), program.p99());
    std::printf("%-10s %12.2f %12.2f\n", "raw", raw.median(), raw.p99());
    std::printf("%-10s %12.2f %12.2f\n", "ratio", program.median() / raw.median(),
                program.p99() / raw.p99());
}

// The bench's receipt of 30 stocked items, and 200,000 further assessment lines, most of them
// paid under receipts of their own.
void addAssessments(db::Connection& c) {
    // Takes the first kItems items by ItemID that have a tbinvent row at LocationID '20', PDEA 0,
    // a status other than '1' and a selling price from 1 to 2000. Their order fixes index k for
    // both sides.
    const db::Recordset items = c.open(
        QStringLiteral("SELECT m.ItemID, i.SellingPriceOut FROM Inventory.tbInvMaster m "
                       "JOIN Inventory.tbinvent i ON i.ItemID = m.ItemID AND i.LocationID = '20' "
                       "WHERE m.PDEA = 0 AND coalesce(m.ItemStatus, '0') <> '1' "
                       "AND i.SellingPriceOut BETWEEN 1 AND 2000 ORDER BY m.ItemID LIMIT ?"),
        {kItems});
    hospitaldb::BulkInsert lines(
        c, QStringLiteral("Billing.tbCashCommunication"),
        {QStringLiteral("Refnum"), QStringLiteral("IdNum"), QStringLiteral("HospNum"),
         QStringLiteral("PatientName"), QStringLiteral("ItemID"), QStringLiteral("Description"),
         QStringLiteral("Quantity"), QStringLiteral("UnitPrice"), QStringLiteral("Discount"),
         QStringLiteral("Amount"), QStringLiteral("DoctorID"), QStringLiteral("RevenueID"),
         QStringLiteral("TransDate"), QStringLiteral("ORNumber"), QStringLiteral("PaidDate"),
         QStringLiteral("RecordStatus")});
    // Each item adds one receipt line of quantity 2 at its price with amount 2 × price, paid under
    // kReceipt with status 'Y'. The raw lookup should therefore find kItems lines to reverse.
    for (int r = 0; r < items.recordCount(); ++r) {
        const QString item = items.value(r, 0).toString();
        const double price = items.value(r, 1).toDouble();
        bench->items << item;
        bench->prices << price;
        lines.add({QStringLiteral("PH990001"), QStringLiteral("CASH"), QStringLiteral("CASH"),
                   QStringLiteral("BENCH, BUYER"), item, item, 2, price, 0, 2 * price,
                   QStringLiteral("225"), QStringLiteral("PH"),
                   QStringLiteral("2026-03-11 09:00:00"), kReceipt,
                   QStringLiteral("2026-03-11 09:30:00"), QStringLiteral("Y")});
    }
    // Filler lines cycle through the items and share numbers three at a time. For k = 0, 1 and 2
    // the Refnum is PH100000 and the ORNumber is 500000; k = 3 starts PH100001. Every fifth line
    // (k % 5 == 0) stays unpaid, with null ORNumber, PaidDate and RecordStatus.
    for (int k = 0; k < kAssessmentLines; ++k) {
        const QString item = bench->items[k % bench->items.size()];
        const bool paid = k % 5 != 0;
        lines.add({QStringLiteral("PH%1").arg(100000 + k / 3), QStringLiteral("CASH"),
                   QStringLiteral("CASH"), QStringLiteral("BUYER %1").arg(k / 3), item, item, 1, 10,
                   0, 10, QStringLiteral("225"), QStringLiteral("PH"),
                   QStringLiteral("2025-06-01 09:00:00"),
                   paid ? QVariant(QString::number(500000 + k / 3)) : QVariant(),
                   paid ? QVariant(QStringLiteral("2025-06-01 09:30:00")) : QVariant(),
                   paid ? QVariant(QStringLiteral("Y")) : QVariant()});
    }
    lines.flush();
}

} // namespace

int main(int argc, char** argv) {
    // Offscreen lets the window be shown and its widgets used without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchsupport::guardWriteLock();
    benchmark::Initialize(&argc, argv);

    Bench state;
    bench = &state;
    const auto scratch = benchsupport::scratchFolder();
    // With a bench server configured, the program leaves through embeddedEngineOnly, because the
    // raw side needs the embedded engine's sqlite3 handle.
    if (!benchsupport::benchServer().isEmpty())
        return benchsupport::embeddedEngineOnly("ReplacementBench");
    benchsupport::Hospital hospital(*scratch);
    // addAssessments runs as the hospital is made and fills state.items and state.prices.
    benchsupport::makeHospital(hospital, addAssessments);
    benchsupport::useHospital(*scratch, hospital.location());
    // Both sides index items 0 to kItems-1, so any other count stops the bench with exit code 1.
    if (state.items.size() != kItems) {
        std::fprintf(stderr, "the demo hospital has %lld items to sell, not %d\n",
                     static_cast<long long>(state.items.size()), kItems);
        return 1;
    }
    // Nobody sits at the bench: a box that shows up is counted, and answered Yes.
    platform::setMsgBoxResponder([](const platform::MessageBoxCall& call) {
        // Any counted message makes the final exit code 1.
        ++bench->unexpectedMessages;
        std::fprintf(stderr, "message: %s\n", qPrintable(call.prompt));
        return int(platform::vbYes);
    });
    if (!benchsupport::signInAtBench())
        return 1;
    // Wraps the signed-in session's own handle, so it must be made after sign-in and reset before
    // mdlMain::releaseAll.
    state.raw = std::make_unique<benchsupport::RawConnection>(
        static_cast<sqlite3*>(connection().nativeHandle()));

    // A fixed iteration count from postings(), and manual time so that SetIterationTime's
    // window-only figure is the reported time.
    benchmark::RegisterBenchmark("BM_ReplacementBesideRaw", BM_ReplacementBesideRaw)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(postings());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (state.unexpectedMessages > 0)
        std::fprintf(stderr, "%d message boxes were shown\n", state.unexpectedMessages);
    state.raw.reset();
    bench = nullptr;
    mdlMain::releaseAll();
    return state.unexpectedMessages > 0 ? 1 : 0;
}
