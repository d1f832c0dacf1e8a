// Save and Print of a 30-line out-patient request in the real window, from the click to the
// charge slip handed to the printer, on a hospital whose stock card already holds a million
// lines; and its parts one by one: the posting (checks, number, lines, row completions, request
// updates), the print lines rebuilt from the posted lines, the item labels (the label report),
// the slip's layout and its paint.
//
//   scripts/bench OutPatientPostingBench [--lines 5000000] [-- --benchmark_repetitions=5]
// PHARMACY_BENCH_LINES changes the size of the stock card (default 1000000), PHARMACY_BENCH_DIR
// where the hospital is made (default the temp folder).

#include "BenchSupport.h"
#include "core/SharedDb.h"
#include "core/SlipPrinting.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/frmShift.h"
#include "core/mdlMain.h"
#include "outpatient/ChargePrintLines.h"
#include "outpatient/frmCommEntryOP.h"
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
constexpr int kFirstRequest = 9800001;
const QString kPatient = QStringLiteral("69001B");
const QString kStation = QStringLiteral("ER");

struct Bench {
    QString printedFolder;
    QString lastSlip;
    int unexpectedMessages = 0;
};
Bench* bench = nullptr;

db::Connection& connection() {
    return mdlMain::sessionConnection();
}

// The request pending again and the window opened on it with every line scanned and issued, as
// the pharmacist leaves it before Save and Print.
std::unique_ptr<frmCommEntryOP> readyWindow() {
    connection().execute(QStringLiteral("UPDATE Station.tbnursecommunicationfile SET "
                                        "RecordStatus = 'P' WHERE RequestNum BETWEEN ? AND ?"),
                         {kFirstRequest, kFirstRequest + kLines - 1});
    frmCommEntryOP::State& s = frmCommEntryOP::state();
    s.RequestedStationID = kStation;
    s.StationName = QStringLiteral("EMERGENCY ROOM");
    s.PatientID = kPatient;
    auto window = std::make_unique<frmCommEntryOP>();
    window->show();
    EntryGrid& entry = window->entry();
    const platform::report::FieldFormat amount(QStringLiteral("######.00"));
    for (int row = 1; row < entry.Rows(); ++row) {
        entry.SetText(row, frmCommEntryOP::colIssued, QStringLiteral("2"));
        entry.SetText(row, frmCommEntryOP::colAmount,
                      amount.apply(2 * entry.Value(row, frmCommEntryOP::colSellPriceIn)));
        entry.SetText(row, frmCommEntryOP::colScanned, QStringLiteral("1"));
        entry.SetText(row, frmCommEntryOP::colFinished, QStringLiteral("1"));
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
template <typename Step> void timeWindowStep(benchmark::State& state, Step step) {
    benchsupport::Samples times;
    for (auto _ : state) {
        auto window = readyWindow();
        clearPrinted();
        QElapsedTimer timer;
        timer.start();
        step(*window);
        times.add(timer.nsecsElapsed());
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        bench->lastSlip = window->lblPatInfo(5)->text().trimmed();
    }
    state.counters["median_ms"] = times.median();
    state.counters["p99_ms"] = times.p99();
}

void BM_PrintSave(benchmark::State& state) {
    timeWindowStep(state, [](frmCommEntryOP& w) { w.cmdPrintSave_Click(); });
}

void BM_Posting(benchmark::State& state) {
    timeWindowStep(state, [](frmCommEntryOP& w) { w.cmdSave_Click(); });
}

// The label report of the slip posted last: one label a line.
void BM_Labels(benchmark::State& state) {
    const QString slip = bench->lastSlip;
    timeWindowStep(state, [&](frmCommEntryOP& w) {
        w.lblPatInfo(5)->setText(QStringLiteral(" ") + slip);
        w.cmdPrintBarcode_Click();
    });
    bench->lastSlip = slip;
    // Its window is left unsaved.
    frmCommEntryOP::state().CancelledForm = true;
}

void BM_PrintLines(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(outpatient::RebuildChargePrint(kPatient, bench->lastSlip));
}

// The final slip of the last posting, its parameters set and its tables pointed at Inventory.
std::unique_ptr<platform::report::Report> openSlip() {
    auto report = std::make_unique<platform::report::Report>(
        SlipPrinting::reportPath(QStringLiteral("\\OPDChargeSlip.rpt")));
    for (auto& field : report->parameterFields()) {
        const QString name = field.name().trimmed().toUpper();
        if (name == QLatin1String("REFNUM") || name == QLatin1String("@REFNUMBER"))
            field.setCurrentValue(bench->lastSlip);
        else if (name == QLatin1String("INPUTUSERID") || name == QLatin1String("@VARUSERID"))
            field.setCurrentValue(mdlMain::gstrEmployeeCode);
        else if (name == QLatin1String("@IDNUM"))
            field.setCurrentValue(kPatient);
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
const int kLabelRuns = benchsupport::measuredOrTiny(10, 2);
const double kSeconds = benchsupport::measuredOrTiny(2.0, 0.001);
BENCHMARK(BM_PrintSave)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kWindowRuns);
BENCHMARK(BM_Posting)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kWindowRuns);
BENCHMARK(BM_Labels)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kLabelRuns);
BENCHMARK(BM_PrintLines)->Unit(benchmark::kMillisecond)->MinTime(kSeconds);
BENCHMARK(BM_SlipLines)->Unit(benchmark::kMillisecond)->MinTime(kSeconds);
BENCHMARK(BM_SlipLayout)->Unit(benchmark::kMillisecond)->MinTime(kSeconds);
BENCHMARK(BM_SlipPaint)->Unit(benchmark::kMillisecond)->MinTime(kSeconds);

// An out-patient of the bench with 30 pending requests from the emergency room, for stocked,
// active, unregulated items with a barcode, labelled once a line.
void addRequest(db::Connection& c) {
    c.execute(QStringLiteral("INSERT INTO Patient_Data.tbMaster (HospNum, LastName, FirstName, "
                             "MiddleName, Sex) VALUES ('BENCH-OP1', 'BENCH', 'OUTPATIENT', 'W', "
                             "'F')"));
    c.execute(QStringLiteral("INSERT INTO Patient_Data.tbOutPatient (IDNum, HospNum, AdmDate, "
                             "StationID, DoctorID, AccountNum, Age, PatientType) SELECT ?, "
                             "'BENCH-OP1', '2026-03-12 08:00:00', 'ER', DoctorID, 'P0001', '51', "
                             "'O' FROM Build_File.tbcodoctor WHERE DoctorID <> '225' "
                             "ORDER BY DoctorID LIMIT 1"),
              {kPatient});
    const db::Recordset items = c.open(
        QStringLiteral("SELECT m.ItemID FROM Inventory.tbInvMaster m JOIN Inventory.tbinvent i "
                       "ON i.ItemID = m.ItemID AND i.LocationID = '20' WHERE m.PDEA = 0 "
                       "AND coalesce(m.ItemStatus, '0') <> '1' "
                       "AND coalesce(i.ItemStatus, '0') <> '1' "
                       "AND coalesce(m.Barcode, '') <> '' AND i.StockOnHand >= 2 "
                       "AND i.SellingPriceOut BETWEEN 0.5 AND 2000 AND m.ItemType = 'D' "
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
                      "(?, ?, 'BENCH-OP1', 'O', ?, 0, 2, 'TID', '101', ?, 'PH', 'P', "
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
    benchsupport::makeHospital(hospital, addRequest);
    benchsupport::useHospital(*scratch, hospital.location());
    Bench state;
    bench = &state;
    // Nobody sits at the bench: a box that shows up is counted, and answered Yes.
    platform::setMsgBoxResponder([](const platform::MessageBoxCall& call) {
        ++bench->unexpectedMessages;
        std::fprintf(stderr, "message: %s\n", qPrintable(call.prompt));
        return int(platform::vbYes);
    });
    if (!mdlMain::CreateComponents())
        return 1;
    mdlMain::SessionComponent->PasswordDeptCode = QStringLiteral("15");
    QString message;
    if (!mdlMain::SessionComponent->logOn(QStringLiteral("1001"), QStringLiteral("PHARMA"),
                                          message) ||
        !mdlMain::ConnectAll()) {
        std::fprintf(stderr, "cannot log on: %s\n", qPrintable(message));
        return 1;
    }
    mdlMain::gstrEmployeeCode = mdlMain::SessionComponent->EmployeeCode;
    mdlMain::gstrEmployeeInitial = mdlMain::SessionComponent->Initial;
    mdlMain::gstrHostID = QStringLiteral("BENCH-01");
    mdlMain::LoadHospitalInfo();
    frmShift::setShift(1);

    SlipPrinting::setReportsFolder(QStringLiteral(PHARMACY_REPORTS_DIR));
    state.printedFolder = scratch->filePath(QStringLiteral("printed"));
    const platform::printing::Printer printer{QStringLiteral("Bench"), state.printedFolder};
    platform::settings::SaveSetting(platform::printing::kPdfPrintersSection, printer.deviceName,
                                    printer.pdfFolder);
    platform::printing::setCurrentPrinter(printer);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (state.unexpectedMessages > 0)
        std::fprintf(stderr, "%d message boxes were shown\n", state.unexpectedMessages);
    bench = nullptr;
    mdlMain::releaseAll();
    return state.unexpectedMessages > 0 ? 1 : 0;
}
