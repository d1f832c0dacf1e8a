// "&Save" of a 30-line manual out-patient posting in the real window, for a registered visit and
// for a walk-in (whose save also makes the new visit), on a hospital whose stock card already
// holds a million lines, timed save by save beside a raw baseline on the embedded engine: the
// same writes (the number probe and series step, the walk-in's visit, the lines with the stock
// on hand each takes off, each line whole with its completion mark and lot) on the bare SQLite C
// API, in one transaction on a connection of its own with the program's journal and sync settings.
// The two take turns, so that both meet the same checkpoints and the same growing stock card. The
// window is opened, the patient looked up and the lines keyed before each save, untimed.
//
//   scripts/bench ManualOutPatientBench [--lines 5000000]
// PHARMACY_BENCH_LINES sets the size of the stock card (default 1000000), PHARMACY_BENCH_POSTINGS
// the number of timed saves of each kind (default 200), PHARMACY_BENCH_DIR where the hospital is
// made. On a server (PHARMACY_BENCH_SERVER) the saves are timed without the baseline.

#include "BenchSupport.h"
#include "core/SharedDb.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/mdlMain.h"
#include "outpatient/frmEntryOP.h"
#include "platform/Clock.h"
#include "platform/Modal.h"
#include "platform/MsgBox.h"
#include "platform/db/Connection.h"
#include "platform/db/Dates.h"
#include "suite/PickListDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

// Each save carries this many lines: readyWindow fills grid rows 1 to kLines, rawSave inserts as
// many stock-card lines, benchItems asks for as many items, and the items-processed counter
// multiplies by it.
constexpr int kLines = 30;
// IDNum of the registered visit that addPatients inserts. The visit bench types it into the
// hospital-number box, and rawSave uses it as the lines' IdNum. Inside rawSave the name means this
// QString, not statements::kVisit.
const QString kVisit = QStringLiteral("BENCH01B");
const QString kVisitHospNum = QStringLiteral("BENCH01");
const QString kWalkInHospNum = QStringLiteral("BENCH02");
const QString kAccount = QStringLiteral("P0001");

// State shared through the global pointer bench, which main points at a local before any benchmark
// runs and clears before it returns. raw exists only on SQLite. The four sample sets are filled by
// saveBesideRaw and read by printSummary.
struct Bench {
    QStringList items;
    std::unique_ptr<benchsupport::RawConnection> raw;
    int unexpectedMessages = 0;
    benchsupport::Samples visitTimes, visitRaw, walkInTimes, walkInRaw;
};
Bench* bench = nullptr;

// The signed-in session's connection, so it is valid only after signInAtBench succeeds in main.
db::Connection& connection() {
    return mdlMain::sessionConnection();
}

// --- the program's save -----------------------------------------------------------------------

// The window with the patient looked up and 30 complete lines, as the pharmacist leaves it before
// "&Save".
std::unique_ptr<frmEntryOP> readyWindow(const QString& patient) {
    auto window = std::make_unique<frmEntryOP>();
    window->show();
    // The number goes into the box and the lookup is clicked, as a pharmacist would. Any pick list
    // this opens is answered by the interception set in main.
    auto* box = window->findChild<QLineEdit*>(QStringLiteral("txtHospNum"));
    box->setText(patient);
    window->cmdHospNum_Click();
    if (!window->acceptedPatient())
        throw std::runtime_error("the patient was not accepted: " + patient.toStdString());
    EntryGrid& entry = window->entry();
    // Grid rows start at 1 and items at 0, hence row - 1. Each line dispenses 2 at 50.00, the same
    // quantity and amount the raw baseline writes and the stock move of -2 takes off.
    for (int row = 1; row <= kLines; ++row) {
        const QString& item = bench->items.at(row - 1);
        entry.SetText(row, frmEntryOP::colCode, item);
        entry.SetText(row, frmEntryOP::colDescription, item);
        entry.SetText(row, frmEntryOP::colDosage, QStringLiteral("TID"));
        entry.SetText(row, frmEntryOP::colQuantity, QStringLiteral("2"));
        entry.SetText(row, frmEntryOP::colAmount, QStringLiteral("50.00"));
        entry.SetText(row, frmEntryOP::colBaseAmount, QStringLiteral("50.00"));
    }
    // Checked before any timing, so an incomplete grid stops the bench instead of timing a save
    // the window would refuse.
    if (!entry.CanSave())
        throw std::runtime_error("the lines cannot be saved");
    return window;
}

// Only the click on "&Save" is timed. Building the window happens before the timer starts, and
// destroying it happens on return, after the time is taken.
qint64 programSave(const QString& patient) {
    auto window = readyWindow(patient);
    QElapsedTimer timer;
    timer.start();
    window->cmdSave_Click();
    const qint64 ns = timer.nsecsElapsed();
    // A save that posted leaves the window without an accepted patient. One still accepted means
    // the save did not go through.
    if (window->acceptedPatient())
        throw std::runtime_error("the save did not post");
    return ns;
}

// --- the raw baseline -------------------------------------------------------------------------

namespace statements {
// The dispensing slip's number is built from this row. For example, Prefix P, NextNumber 42 and
// Digits 6 give P000042.
const QByteArray kSeries =
    "SELECT Prefix, NextNumber, Digits FROM Inventory.tbPharmaSeries WHERE SeriesID = ?";
// A slip number already present on the stock card is taken, so the series must move on.
const QByteArray kProbe = "Select IdNum from INVENTORY.tbInvStockCard Where RefNum = ? LIMIT 1";
const QByteArray kStep =
    "UPDATE Inventory.tbPharmaSeries SET NextNumber = NextNumber + 1 WHERE SeriesID = ?";
// Walk-in only: finds a line of this slip and patient written earlier in the same save, whose
// IdNum is the visit the save made.
const QByteArray kEarlierLine =
    "SELECT IdNum FROM Inventory.tbInvStockCard WHERE RefNum = ? AND HospNum = ? LIMIT 1";
// The number is bumped first and then read back; the largest LastNumber is the one just taken.
const QByteArray kTakeNumber = "UPDATE Patient_Data.tbOPDNumber SET LastNumber = LastNumber + 1";
const QByteArray kReadNumber =
    "SELECT LastNumber FROM Patient_Data.tbOPDNumber ORDER BY LastNumber DESC";
const QByteArray kVisit = "INSERT INTO Patient_Data.tbOutPatient (IDNum, HospNum, AdmDate, "
                          "AccountNum, PatientType) VALUES (?, ?, ?, ?, 'O')";
// The line whole: its completion mark (Remarks) and lot, Rx and S2 numbers with it.
const QByteArray kLine =
    "INSERT INTO Inventory.tbInvStockCard (HospNum, IdNum, ItemID, TransDate, RefNum, "
    "Quantity, QtyIssued, Amount, UnitCost, UserID, DosageID, DoctorID, LocationID, "
    "RevenueID, RoomID, Shift, SummaryCode, LineCode, PatientType, Discount, HostID, AccountNum, "
    "Remarks, Lotnumber, RxNumber, s2number) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
    "(SELECT UnitCost FROM Inventory.tbinvent WHERE ItemID = ? AND LocationID = ?), "
    "?, ?, ?, ?, 'PH', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
// The sign is the caller's: each line binds -2 to take the dispensed quantity off the stock on
// hand at location 20.
const QByteArray kStockMove = "UPDATE Inventory.tbinvent SET StockOnHand = StockOnHand + ? "
                              "WHERE ItemID = ? AND LocationID = ?";
} // namespace statements

// SQLITE_TRANSIENT makes SQLite copy the bytes, so temporaries such as kAccount.toUtf8() or the
// converted string literals may die as soon as the call returns.
void bind(sqlite3_stmt* st, int i, const QByteArray& text) {
    sqlite3_bind_text(st, i, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

// The text is copied together with its byte count. A NULL column gives a null pointer and 0 bytes,
// which yields an empty QByteArray.
QByteArray column(sqlite3_stmt* st, int i) {
    return QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                      sqlite3_column_bytes(st, i));
}

// The timestamp is formatted before the timer starts. The timer covers everything from begin to
// commit, in a single transaction on the raw connection.
qint64 rawSave(const QByteArray& hospNum, bool walkIn) {
    benchsupport::RawConnection& db = *bench->raw;
    const QByteArray now =
        db::toIso(QDateTime::currentDateTime().toString(QStringLiteral("MM/dd/yyyy hh:mm:ss")))
            .toUtf8();
    QElapsedTimer timer;
    timer.start();
    db.begin();
    const auto current = [&] {
        sqlite3_stmt* st = db.statement(statements::kSeries);
        bind(st, 1, "DispensingChargeSlip");
        if (sqlite3_step(st) != SQLITE_ROW)
            db.fail("series");
        const QByteArray number =
            column(st, 0) + QByteArray::number(sqlite3_column_int64(st, 1))
                                .rightJustified(sqlite3_column_int(st, 2), '0');
        sqlite3_reset(st);
        return number;
    };
    const auto posted = [&](const QByteArray& number) {
        sqlite3_stmt* st = db.statement(statements::kProbe);
        bind(st, 1, number);
        const bool found = sqlite3_step(st) == SQLITE_ROW;
        sqlite3_reset(st);
        return found;
    };
    const auto step = [&] {
        sqlite3_stmt* st = db.statement(statements::kStep);
        bind(st, 1, "DispensingChargeSlip");
        db.run(st);
    };
    // The series is stepped until its number is not yet on the stock card. If slip P000042 already
    // has lines, the series moves to 43 and the probe runs again.
    QByteArray slip = current();
    while (posted(slip)) {
        step();
        slip = current();
    }
    // A registered visit reuses its fixed IDNum. A walk-in starts with no IdNum and gets one on
    // its first line.
    QByteArray id = walkIn ? QByteArray() : kVisit.toUtf8();
    for (int line = 0; line < kLines; ++line) {
        const QByteArray item = bench->items.at(line).toUtf8();
        if (walkIn) {
            sqlite3_stmt* earlier = db.statement(statements::kEarlierLine);
            bind(earlier, 1, slip), bind(earlier, 2, hospNum);
            const bool found = sqlite3_step(earlier) == SQLITE_ROW;
            if (found)
                id = column(earlier, 0);
            sqlite3_reset(earlier);
            if (!found) {
                db.run(db.statement(statements::kTakeNumber));
                sqlite3_stmt* read = db.statement(statements::kReadNumber);
                if (sqlite3_step(read) != SQLITE_ROW)
                    db.fail("out-patient number");
                // The visit number is the out-patient number with B appended, for example 1234
                // gives 1234B, the same shape as kVisit.
                id = QByteArray::number(sqlite3_column_int64(read, 0)) + "B";
                sqlite3_reset(read);
                sqlite3_stmt* visit = db.statement(statements::kVisit);
                bind(visit, 1, id), bind(visit, 2, hospNum), bind(visit, 3, now);
                bind(visit, 4, kAccount.toUtf8());
                db.run(visit);
            }
        }
        sqlite3_stmt* st = db.statement(statements::kLine);
        bind(st, 1, hospNum), bind(st, 2, id), bind(st, 3, item), bind(st, 4, now);
        bind(st, 5, slip), sqlite3_bind_double(st, 6, 2), sqlite3_bind_double(st, 7, 0);
        sqlite3_bind_double(st, 8, 50), bind(st, 9, item), bind(st, 10, "20");
        bind(st, 11, mdlMain::gstrEmployeeCode.toUtf8()), bind(st, 12, "TID");
        bind(st, 13, "101"), bind(st, 14, "20"), bind(st, 15, "OPD");
        sqlite3_bind_int(st, 16, 1), bind(st, 17, "PH"), bind(st, 18, "O");
        sqlite3_bind_double(st, 19, 0), bind(st, 20, mdlMain::gstrHostID.toUtf8());
        bind(st, 21, kAccount.toUtf8()), bind(st, 22, "Partially");
        bind(st, 23, ""), bind(st, 24, ""), bind(st, 25, "");
        db.run(st);
        sqlite3_stmt* move = db.statement(statements::kStockMove);
        sqlite3_bind_double(move, 1, -2), bind(move, 2, item), bind(move, 3, "20");
        db.run(move);
        // The series is stepped once, after the first line holds the slip number, so the next
        // save's probe starts from a fresh number.
        if (line == 0)
            step();
    }
    db.commit();
    return timer.nsecsElapsed();
}

// --- the benchmarks ---------------------------------------------------------------------------

void saveBesideRaw(benchmark::State& state, const QString& patient, const QString& hospNum,
                   bool walkIn, benchsupport::Samples& times, benchsupport::Samples& rawTimes) {
    // With a raw connection, both savers go to timeMeasuredBesideRaw, which fills times and
    // rawTimes. Without one, only the program's save is timed, with manual time per iteration, and
    // its median and slowest percent are reported as counters.
    if (bench->raw) {
        benchsupport::timeMeasuredBesideRaw(
            state, [&] { return programSave(patient); },
            [&] { return rawSave(hospNum.toUtf8(), walkIn); }, times, rawTimes);
    } else {
        for (auto _ : state) {
            const qint64 ns = programSave(patient);
            times.add(ns);
            state.SetIterationTime(double(ns) / 1e9);
        }
        state.counters["median_ms"] = times.median();
        state.counters["p99_ms"] = times.p99();
    }
    // Saves × 30 lines, so the reported rate reads as lines per second.
    state.SetItemsProcessed(state.iterations() * kLines);
}

void BM_SaveVisit(benchmark::State& state) {
    saveBesideRaw(state, kVisit, kVisitHospNum, false, bench->visitTimes, bench->visitRaw);
}

// The walk-in has no visit yet, so its hospital number serves as both the typed text and the
// stock-card HospNum.
void BM_SaveWalkIn(benchmark::State& state) {
    saveBesideRaw(state, kWalkInHospNum, kWalkInHospNum, true, bench->walkInTimes,
                  bench->walkInRaw);
}

// An unset, non-numeric, zero or negative PHARMACY_BENCH_POSTINGS falls back to 200.
int postings() {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("PHARMACY_BENCH_POSTINGS", &ok);
    return ok && n > 0 ? n : 200;
}

// Prints nothing without program samples. The raw and ratio rows appear only when raw samples
// exist. For example, a 12 ms median save beside a 4 ms raw median gives a ratio of 3.00.
void printSummary(const char* what, const benchsupport::Samples& p,
                  const benchsupport::Samples& r) {
    if (p.size() == 0)
        return;
    std::printf("\n%s: manual out-patient save of %d lines, %s: %zu saves, stock card of %lld "
                "lines\n",
                benchsupport::engineName(), kLines, what, p.size(),
                static_cast<long long>(benchsupport::stockCardLines()));
    std::printf("%-10s %12s %16s %12s\n", "", "median ms", "slowest 1 % ms", "max ms");
    std::printf("%-10s %12.2f %16.2f %12.2f\n", "save", p.median(), p.p99(), p.max());
    if (r.size() == 0)
        return;
    std::printf("%-10s %12.2f %16.2f %12.2f\n", "raw", r.median(), r.p99(), r.max());
    std::printf("%-10s %12.2f %16.2f\n", "ratio", p.median() / r.median(), p.p99() / r.p99());
}

// A visit of today and a patient of the master file only, and 30 stocked, active, unregulated
// items.
void addPatients(db::Connection& c) {
    // Both patients share account P0001, which the raw baseline writes as AccountNum.
    c.execute(QStringLiteral("INSERT INTO Patient_Data.tbMaster (HospNum, LastName, FirstName, "
                             "MiddleName, Sex, MasterAccountCode) VALUES (?, 'BENCH', 'VISITOR', "
                             "'O', 'F', ?), (?, 'BENCH', 'WALKIN', 'W', 'M', ?)"),
              {kVisitHospNum, kAccount, kWalkInHospNum, kAccount});
    // AdmDate is now, so the visit is of today.
    c.execute(
        QStringLiteral("INSERT INTO Patient_Data.tbOutPatient (IDNum, HospNum, AdmDate, "
                       "StationID, DoctorID, AccountNum, Age, PatientType) VALUES (?, ?, ?, "
                       "'OPD', '101', ?, '44', 'O')"),
        {kVisit, kVisitHospNum,
         db::toIso(QDateTime::currentDateTime().toString(QStringLiteral("MM/dd/yyyy hh:mm:ss"))),
         kAccount});
}

// Items are taken in ItemID order, limited to 30, from those stocked at location 20 with PDEA 0
// and status other than '1'. main refuses to run with fewer than 30.
QStringList benchItems() {
    QStringList items;
    const db::Recordset rs = connection().open(
        QStringLiteral("SELECT m.ItemID FROM Inventory.tbInvMaster m JOIN Inventory.tbinvent i "
                       "ON i.ItemID = m.ItemID AND i.LocationID = '20' WHERE m.PDEA = 0 "
                       "AND coalesce(m.ItemStatus, '0') <> '1' ORDER BY m.ItemID LIMIT ?"),
        {kLines});
    for (int r = 0; r < rs.recordCount(); ++r)
        items << rs.value(r, 0).toString();
    return items;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchsupport::guardWriteLock();
    benchmark::Initialize(&argc, argv);

    const auto scratch = benchsupport::scratchFolder();
    benchsupport::Hospital hospital(*scratch);
    // addPatients adds the bench's patients and visit to the made hospital.
    benchsupport::makeHospital(hospital, addPatients);
    benchsupport::useHospital(*scratch, hospital.location());
    // Lives until main returns; the responder and the savers reach it only through bench.
    Bench state;
    bench = &state;
    // Nobody sits at the bench: a box that shows up is counted, and answered Yes.
    platform::setMsgBoxResponder([](const platform::MessageBoxCall& call) {
        ++bench->unexpectedMessages;
        std::fprintf(stderr, "message: %s\n", qPrintable(call.prompt));
        return int(platform::vbYes);
    });
    // The previous-out-patient list: the walk-in's master-file row, picked by its number.
    platform::interceptModal(QStringLiteral("PickListDialog"), [](QDialog& list) {
        list.show();
        list.findChild<QLineEdit*>(QStringLiteral("txtSearch"))->setText(kWalkInHospNum);
        // The visits the earlier saves made for the patient come first.
        auto& pick = static_cast<suite::PickListDialog&>(list);
        auto* search = list.findChild<QLineEdit*>(QStringLiteral("txtSearch"));
        // Starts at row 1, so there are at most visibleRows - 1 presses. It stops early once the
        // current row's code is the walk-in's number.
        for (int row = 1; row < pick.visibleRows() && pick.currentCode() != kWalkInHospNum; ++row) {
            QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
            QApplication::sendEvent(search, &down);
        }
        list.findChild<QAbstractButton*>(QStringLiteral("cmdOk"))->click();
        // The list's own result after OK is returned, so the lookup goes on with the picked row.
        return list.result();
    });
    if (!benchsupport::signInAtBench())
        return 1;

    int result = 0;
    try {
        state.items = benchItems();
        if (state.items.size() != kLines)
            throw std::runtime_error("the hospital has too few items for the bench");
        // The raw baseline is built on the session connection's native sqlite3 handle. Other
        // engines get no baseline.
        if (connection().engine() == db::Engine::SQLite)
            state.raw = std::make_unique<benchsupport::RawConnection>(
                static_cast<sqlite3*>(connection().nativeHandle()));
        // Both benchmarks run a fixed number of saves with manually reported times, in
        // milliseconds.
        for (auto* fn : {&BM_SaveVisit, &BM_SaveWalkIn})
            benchmark::RegisterBenchmark(fn == &BM_SaveVisit ? "BM_SaveVisit" : "BM_SaveWalkIn", fn)
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(postings());
        benchmark::RunSpecifiedBenchmarks();
        printSummary("a registered visit", state.visitTimes, state.visitRaw);
        printSummary("a walk-in, its visit made", state.walkInTimes, state.walkInRaw);
        if (state.raw)
            std::printf("(raw: %s)\n", qPrintable(state.raw->settings()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        result = 1;
    }
    benchmark::Shutdown();
    if (state.unexpectedMessages > 0)
        std::fprintf(stderr, "%d message boxes were shown\n", state.unexpectedMessages);
    // raw goes before mdlMain::releaseAll, because it works on the session connection's handle.
    state.raw.reset();
    bench = nullptr;
    mdlMain::releaseAll();
    // Any error, or any message box that appeared during the run, makes the exit status 1.
    return result != 0 || state.unexpectedMessages > 0 ? 1 : 0;
}
