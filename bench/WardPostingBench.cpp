// Print/Save of a 30-line ward request in the real window, from the click to the charge slip
// handed to the printer, on a hospital whose stock card already holds a million lines; and its
// parts one by one: the posting (checks, number, lines, row completions, request updates), the
// item labels, the slip's lines read from the stock card, the slip's layout and its paint.
// Then the Save of a 10-line unit-dose dispensing in its window, beside a raw baseline that
// replays the save's own statements on the bare SQLite C API (data folders only). On a server the
// pharmacist's workstation logs on as a log-in of its own made by the hospital's grant, and the
// bench tells what the record of who wrote each line took of each posting, as the server times
// its triggers' function.
//
//   scripts/bench WardPostingBench [--lines 5000000] [-- --benchmark_repetitions=5]
// PHARMACY_BENCH_LINES changes the size of the stock card (default 1000000), PHARMACY_BENCH_DIR
// where the hospital is made (default the temp folder).

#include "BenchSupport.h"
#include "core/SharedDb.h"
#include "core/SlipPrinting.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/frmShift.h"
#include "core/mdlMain.h"
#include "inpatient/frmCommEntry.h"
#include "platform/MsgBox.h"
#include "platform/Settings.h"
#include "platform/db/Connection.h"
#include "platform/printing/PrintJob.h"
#include "platform/printing/Printers.h"
#include "platform/report/FieldFormat.h"
#include "platform/report/Report.h"
#include "platform/widgets/FlexGrid.h"
#include "suite/Component.h"
#include "suite/SessionComponent.h"
#include "wardorders/frmUDEntry.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

constexpr int kLines = 30;
constexpr int kDoses = 10;
// The bench's own admissions, numbered beyond any of the demo hospital's.
const QString kDosePatient = QStringLiteral("2997002");
constexpr int kFirstRequest = 9700001;
const QString kPatient = QStringLiteral("2997001");
const QString kStation = QStringLiteral("ICU");

struct Bench {
    QString printedFolder;
    QString lastSlip;
    // The postings of the timed window steps (Print/Save, Save) and the Save's times.
    int postings = 0;
    benchsupport::Samples postingTimes;
    int unexpectedMessages = 0;
    std::unique_ptr<benchsupport::RawConnection> raw;
    QList<QByteArray> doseStatements; // one unit-dose save's, its slip number a parameter
    qint64 rawNumber = 0;
    benchsupport::Samples doseTimes, rawDoseTimes;
};
Bench* bench = nullptr;

db::Connection& connection() {
    return mdlMain::sessionConnection();
}

// The request pending again and the window opened on it with every line scanned and issued, as
// the pharmacist leaves it before Print/Save.
std::unique_ptr<frmCommEntry> readyWindow() {
    connection().execute(QStringLiteral("UPDATE Station.tbnursecommunicationfile SET "
                                        "RecordStatus = 'P' WHERE RequestNum BETWEEN ? AND ?"),
                         {kFirstRequest, kFirstRequest + kLines - 1});
    frmCommEntry::setRequestedStationID(kStation);
    frmCommEntry::setPatientID(kPatient);
    auto window = std::make_unique<frmCommEntry>();
    window->show();
    EntryGrid& entry = window->entry();
    const platform::report::FieldFormat amount(QStringLiteral("######.00"));
    for (int row = 1; row < entry.Rows(); ++row) {
        entry.SetText(row, frmCommEntry::colIssued, QStringLiteral("2"));
        entry.SetText(row, frmCommEntry::colAmount,
                      amount.apply(2 * entry.Value(row, frmCommEntry::colSellPriceIn)));
        entry.SetText(row, frmCommEntry::colScanned, QStringLiteral("1"));
        entry.SetText(row, frmCommEntry::colFinished, QStringLiteral("1"));
    }
    if (entry.Rows() - 1 != kLines)
        std::fprintf(stderr, "the window shows %d lines, not %d\n", entry.Rows() - 1, kLines);
    return window;
}

void clearPrinted() {
    QDir dir(bench->printedFolder);
    for (const QString& f : dir.entryList({QStringLiteral("*.pdf")}, QDir::Files))
        dir.remove(f);
}

// Times one step of the window; the rest of the iteration is set-up.
template <typename Step>
void timeWindowStep(benchmark::State& state, Step step, bool posts,
                    benchsupport::Samples* kept = nullptr) {
    benchsupport::Samples times;
    for (auto _ : state) {
        auto window = readyWindow();
        clearPrinted();
        QElapsedTimer timer;
        timer.start();
        step(*window);
        times.add(timer.nsecsElapsed());
        if (kept)
            kept->add(timer.nsecsElapsed());
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        bench->lastSlip = window->lblPatInfo(5)->text().trimmed();
        if (posts)
            ++bench->postings;
    }
    state.counters["median_ms"] = times.median();
    state.counters["p99_ms"] = times.p99();
}

void BM_PrintSave(benchmark::State& state) {
    timeWindowStep(
        state, [](frmCommEntry& w) { w.cmdPrintSave_Click(); }, true);
}

void BM_Posting(benchmark::State& state) {
    timeWindowStep(
        state, [](frmCommEntry& w) { w.cmdSave_Click(); }, true, &bench->postingTimes);
}

void BM_Labels(benchmark::State& state) {
    timeWindowStep(
        state, [](frmCommEntry& w) { w.cmdPrintBarcode_Click(); }, false);
}

// The final slip of the last posting, its parameters set and its tables pointed at Inventory.
std::unique_ptr<platform::report::Report> openSlip() {
    auto report = std::make_unique<platform::report::Report>(
        SlipPrinting::reportPath(QStringLiteral("\\ChargeSlip.rpt")));
    for (auto& field : report->parameterFields()) {
        const QString name = field.name().trimmed().toUpper();
        if (name == QLatin1String("REFNUM"))
            field.setCurrentValue(bench->lastSlip);
        else if (name == QLatin1String("INPUTUSERID"))
            field.setCurrentValue(mdlMain::gstrHostID);
        else
            field.setCurrentValue(name);
    }
    report->setPromptForParameters(false);
    SlipPrinting::RepointReportTables(*report, QStringLiteral("Inventory"));
    return report;
}

void BM_SlipLines(benchmark::State& state) {
    for (auto _ : state) {
        auto report = openSlip();
        report->fill(connection());
        benchmark::DoNotOptimize(report);
    }
}

void BM_SlipLayout(benchmark::State& state) {
    auto report = openSlip();
    report->fill(connection());
    for (auto _ : state)
        benchmark::DoNotOptimize(report->layout());
}

void BM_SlipPaint(benchmark::State& state) {
    auto report = openSlip();
    report->fill(connection());
    const platform::report::PageModel model = report->layout();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            platform::printing::print(model, platform::printing::currentPrinter(), false));
        state.PauseTiming();
        clearPrinted();
        state.ResumeTiming();
    }
}

// Each iteration of these opens the window afresh (untimed), so they run a fixed number; the
// others run for some seconds. A tiny run runs each briefly.
const int kWindowRuns = benchsupport::measuredOrTiny(40, 2);
const double kSeconds = benchsupport::measuredOrTiny(2.0, 0.001);
BENCHMARK(BM_PrintSave)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kWindowRuns);
BENCHMARK(BM_Posting)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kWindowRuns);
BENCHMARK(BM_Labels)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kWindowRuns);
BENCHMARK(BM_SlipLines)->Unit(benchmark::kMillisecond)->MinTime(kSeconds);
BENCHMARK(BM_SlipLayout)->Unit(benchmark::kMillisecond)->MinTime(kSeconds);
BENCHMARK(BM_SlipPaint)->Unit(benchmark::kMillisecond)->MinTime(kSeconds);

// --- the unit-dose save
// ---------------------------------------------------------------------------

sqlite3* programHandle() {
    return static_cast<sqlite3*>(connection().nativeHandle());
}

// The window open on the bench's unit-dose patient, as the pharmacist finds it. Returns the time
// of its Save, from the click until the window closed, and its slip number.
qint64 unitDoseSave(QString* slip = nullptr) {
    frmUDEntry::setPatientID(kDosePatient);
    frmUDEntry window;
    window.show();
    if (window.entry().Rows() - 1 != kDoses)
        throw std::runtime_error("the unit-dose window does not list the bench's orders");
    QElapsedTimer timer;
    timer.start();
    window.cmdSave_Click();
    const qint64 ns = timer.nsecsElapsed();
    if (window.isVisible())
        throw std::runtime_error("the unit-dose save did not go through");
    if (slip)
        *slip = window.lblPatInfo(5)->text().trimmed();
    return ns;
}

// The statements of one save, traced with their values, its slip number made a parameter: the
// raw baseline runs them prepared once, each time under a number of its own.
void captureDoseStatements() {
    QString slip;
    QStringList run = benchsupport::statementsRun(programHandle(), [&] { unitDoseSave(&slip); });
    benchsupport::withoutNumberingCalls(run);
    const QString quoted = QLatin1Char('\'') + slip + QLatin1Char('\'');
    for (QString sql : run)
        bench->doseStatements << sql.replace(quoted, QStringLiteral("?")).toUtf8();
    std::printf("unit-dose save: %lld statements for %d lines\n",
                static_cast<long long>(run.size()), kDoses);
}

qint64 rawDoseSave() {
    const QByteArray number = "R" + QByteArray::number(++bench->rawNumber).rightJustified(7, '0');
    QElapsedTimer timer;
    timer.start();
    for (const QByteArray& sql : std::as_const(bench->doseStatements)) {
        sqlite3_stmt* st = bench->raw->statement(sql);
        for (int i = 1; i <= sqlite3_bind_parameter_count(st); ++i)
            sqlite3_bind_text(st, i, number.constData(), int(number.size()), SQLITE_STATIC);
        bench->raw->run(st);
    }
    return timer.nsecsElapsed();
}

void BM_UnitDoseSaveBesideRaw(benchmark::State& state) {
    benchsupport::timeMeasuredBesideRaw(
        state, [] { return unitDoseSave(); }, &rawDoseSave, bench->doseTimes, bench->rawDoseTimes);
    state.counters["p99_ms"] = bench->doseTimes.p99();
}

// An admitted patient of the bench with standing orders of 10 oral drugs.
void addUnitDoseOrders(db::Connection& c) {
    c.execute(QStringLiteral("INSERT INTO Patient_Data.tbMaster (HospNum, LastName, FirstName, "
                             "MiddleName, Sex) VALUES ('9097002', 'BENCH', 'DOSE', 'W', 'M')"));
    c.execute(
        QStringLiteral(
            "INSERT INTO Patient_Data.tbPatient (IDNum, HospNum, AdmDate, RoomID, StationID, "
            "DoctorID, Age, SeniorCitizen) SELECT ?, '9097002', '2026-03-08 10:00:00', RoomID, "
            "StationID, NULL, '64', 0 FROM Build_File.tbCoRoom ORDER BY RoomID LIMIT 1"),
        {kDosePatient});
    const db::Recordset items = c.open(
        QStringLiteral("SELECT m.ItemID, i.SellingPriceIn FROM Inventory.tbInvMaster m "
                       "JOIN Inventory.tbinvent i ON i.ItemID = m.ItemID AND i.LocationID = '20' "
                       "WHERE m.Route = 'O' AND m.PDEA = 0 AND m.ItemStatus = '0' "
                       "AND i.SellingPriceIn > 0 ORDER BY m.ItemID LIMIT ?"),
        {kDoses});
    for (int r = 0; r < items.recordCount(); ++r) {
        const QString item = items.value(r, 0).toString();
        // Enough for every save of the run.
        c.execute(QStringLiteral("UPDATE Inventory.tbinvent SET StockOnHand = 1000000 "
                                 "WHERE ItemID = ? AND LocationID = '20'"),
                  {item});
        c.execute(QStringLiteral("INSERT INTO Station.tbNurseUnitDose (IdNum, ItemID, DosageID, "
                                 "Quantity, Amount, Remark, StationID, StartDate, RecordStatus) "
                                 "VALUES (?, ?, 'TID', 3, ?, '', 'MW', '2026-03-09', 'A')"),
                  {kDosePatient, item, 3 * items.value(r, 1).toDouble()});
    }
}

// An admitted patient of the bench with 30 pending requests from the ICU, for stocked, active,
// unregulated items with a barcode, labelled once a line.
void addRequest(db::Connection& c) {
    c.execute(QStringLiteral("INSERT INTO Patient_Data.tbMaster (HospNum, LastName, FirstName, "
                             "MiddleName, Sex) VALUES ('9097001', 'BENCH', 'PATIENT', 'W', 'F')"));
    c.execute(
        QStringLiteral(
            "INSERT INTO Patient_Data.tbPatient (IDNum, HospNum, AdmDate, RoomID, StationID, "
            "DoctorID, Age, SeniorCitizen) SELECT ?, '9097001', '2026-03-08 10:00:00', RoomID, "
            "StationID, (SELECT DoctorID FROM Build_File.tbcodoctor WHERE DoctorID <> '225' "
            "ORDER BY DoctorID LIMIT 1), '51', 0 FROM Build_File.tbCoRoom ORDER BY RoomID LIMIT 1"),
        {kPatient});
    const db::Recordset items =
        c.open(QStringLiteral(
                   "SELECT m.ItemID FROM Inventory.tbInvMaster m JOIN Inventory.tbinvent i "
                   "ON i.ItemID = m.ItemID AND i.LocationID = '20' WHERE m.PDEA = 0 "
                   "AND coalesce(m.ItemStatus, '0') <> '1' AND coalesce(i.ItemStatus, '0') <> '1' "
                   "AND coalesce(m.Barcode, '') <> '' AND i.StockOnHand >= 2 "
                   "AND i.SellingPriceIn BETWEEN 0.5 AND 2000 AND m.ItemType = 'D' "
                   "ORDER BY m.ItemID LIMIT ?"),
               {kLines});
    for (int r = 0; r < items.recordCount(); ++r) {
        const QString item = items.value(r, 0).toString();
        c.execute(QStringLiteral("UPDATE Inventory.tbInvMaster SET LabelPerUnit = 0 "
                                 "WHERE ItemID = ?"),
                  {item});
        c.execute(QStringLiteral(
                      "INSERT INTO Station.tbnursecommunicationfile (RequestNum, IdNum, HospNum, "
                      "PatientType, ItemID, IsGeneric, Quantity, DosageID, DoctorID, StationID, "
                      "RevenueID, RecordStatus, RequestDate, UserID, Remarks, Amount) VALUES "
                      "(?, ?, '9097001', 'I', ?, 0, 2, 'TID', '101', ?, 'PH', 'P', "
                      "'2026-03-12 08:00:00', '3001', '', 0)"),
                  {kFirstRequest + r, kPatient, item, kStation});
    }
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchsupport::guardWriteLock();
    benchmark::Initialize(&argc, argv);

    const auto scratch = benchsupport::scratchFolder();
    benchsupport::Hospital hospital(*scratch);
    benchsupport::makeHospital(hospital, [](db::Connection& c) {
        addRequest(c);
        addUnitDoseOrders(c);
    });
    // On a server, the record's time is measured from before the workstation logs on.
    benchsupport::RecordTime record(hospital);
    const benchsupport::RecordTime::Reading recordBefore = record.read();
    benchsupport::useHospital(*scratch, hospital.location());
    Bench state;
    bench = &state;
    // Nobody sits at the bench: a box that shows up is counted, and answered Yes.
    platform::setMsgBoxResponder([](const platform::MessageBoxCall& call) {
        ++bench->unexpectedMessages;
        std::fprintf(stderr, "message: %s\n", qPrintable(call.prompt));
        return int(platform::vbYes);
    });
    if (!benchsupport::signInAtBench())
        return 1;

    SlipPrinting::setReportsFolder(QStringLiteral(PHARMACY_REPORTS_DIR));
    state.printedFolder = scratch->filePath(QStringLiteral("printed"));
    const platform::printing::Printer printer{QStringLiteral("Bench"), state.printedFolder};
    platform::settings::SaveSetting(platform::printing::kPdfPrintersSection, printer.deviceName,
                                    printer.pdfFolder);
    platform::printing::setCurrentPrinter(printer);

    // The unit-dose save beside its raw baseline, on the embedded engine only.
    if (benchsupport::benchServer().isEmpty()) {
        try {
            state.raw = std::make_unique<benchsupport::RawConnection>(programHandle());
            captureDoseStatements();
            benchmark::RegisterBenchmark("BM_UnitDoseSaveBesideRaw", BM_UnitDoseSaveBesideRaw)
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(benchsupport::measuredOrTiny(100, 2));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
    }

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (state.doseTimes.size() > 0)
        std::printf("\nUnit-dose save of %d lines: median %.2f ms, slowest 1 %% %.2f ms; raw "
                    "median %.2f ms; ratio %.2f\n",
                    kDoses, state.doseTimes.median(), state.doseTimes.p99(),
                    state.rawDoseTimes.median(),
                    state.doseTimes.median() / state.rawDoseTimes.median());
    state.raw.reset();
    if (state.unexpectedMessages > 0)
        std::fprintf(stderr, "%d message boxes were shown\n", state.unexpectedMessages);
    bench = nullptr;
    // The workstation's session ends, which tells the server its last figures.
    mdlMain::releaseAll();
    if (record.onServer() && state.postings > 0) {
        const benchsupport::RecordTime::Reading after =
            record.read(recordBefore.calls + qint64(state.postings) * kLines);
        const double perPosting = (after.ms - recordBefore.ms) / state.postings;
        std::printf(
            "\nThe record of who wrote each line, as the workstation's log-in: %lld runs of "
            "its triggers' function, %.2f ms a posting of %d lines = %.0f %% of the "
            "Save's median %.2f ms\n",
            static_cast<long long>(after.calls - recordBefore.calls), perPosting, kLines,
            100.0 * perPosting / state.postingTimes.median(), state.postingTimes.median());
    }
    return state.unexpectedMessages > 0 ? 1 : 0;
}
