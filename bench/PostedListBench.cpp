// The list of posted medicines of one admission with 300 lines among a stock card of 1,000,000:
// Find to totals (the patient, the lines bound to the grid, the totals, the senior flag and its
// discount, the Patients Med flag), and the reprint of a 30-line charge slip to a PDF (the
// posted lines read back, the print lines written afresh in one transaction, the slip report
// filled and painted). Each is timed beside a raw baseline: the very statements the program ran,
// with their values, replayed on the bare SQLite C API on a connection of its own with the
// program's journal and sync settings, every row read. The two take turns. The baseline being the
// embedded engine's, the bench runs on a data folder only.
//
//   scripts/bench PostedListBench [--lines 5000000]
// PHARMACY_BENCH_LINES sets the size of the stock card (default 1000000),
// PHARMACY_BENCH_POSTINGS the number of timed runs of each side (default 200),
// PHARMACY_BENCH_DIR where the hospital is made (default the temp folder).

#include "BenchSupport.h"
#include "core/SharedDb.h"
#include "core/SlipPrinting.h"
#include "core/mdlMain.h"
#include "hospitaladmin/BulkInsert.h"
#include "platform/MsgBox.h"
#include "platform/db/Connection.h"
#include "platform/printing/Printers.h"
#include "platform/widgets/ModelGrid.h"
#include "posted/Reprints.h"
#include "posted/frmListPosted.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

// The admitted patient of the bench, chosen while the hospital is made.
QString kPatient;
const QString kSlip = QStringLiteral("BENCH030");
constexpr int kPatientLines = 300;
constexpr int kSlipLines = 30;

db::Connection& connection() {
    return mdlMain::sessionConnection();
}

sqlite3* programHandle() {
    return static_cast<sqlite3*>(connection().nativeHandle());
}

// The admitted patient with the fewest lines gets as many more as bring his list to 300: the
// 30-line slip, issued lines on slips of ten, and at the end 20 returns and 10 corrections.
void addPatientLines(db::Connection& c) {
    const db::Recordset admitted = c.open(QStringLiteral(
        "SELECT IDNum, HospNum FROM Patient_Data.tbPatient WHERE DischargeDate IS NULL"));
    int fewest = -1;
    QString hospNum;
    for (const auto& row : admitted.rows()) {
        const int lines =
            c.open(QStringLiteral("SELECT count(*) FROM Inventory.tbInvStockCard WHERE IdNum = ?"),
                   {row.at(0)})
                .field(0)
                .toInt();
        if (fewest < 0 || lines < fewest) {
            fewest = lines;
            kPatient = row.at(0).toString();
            hospNum = row.at(1).toString();
        }
    }
    hospitaldb::BulkInsert rows(
        c, QStringLiteral("Inventory.tbInvStockCard"),
        {QStringLiteral("HospNum"), QStringLiteral("IdNum"), QStringLiteral("ItemID"),
         QStringLiteral("TransDate"), QStringLiteral("RefNum"), QStringLiteral("Quantity"),
         QStringLiteral("Amount"), QStringLiteral("UserID"), QStringLiteral("DosageID"),
         QStringLiteral("LocationID"), QStringLiteral("SummaryCode"),
         QStringLiteral("TransactionKind"), QStringLiteral("CreditMemoNum")});
    const int added = kPatientLines - fewest;
    for (int n = 0; n < added; ++n) {
        const QString item = QString::number(10001 + n % 200);
        const QString when = QStringLiteral("2026-03-%1 08:%2:00")
                                 .arg(1 + n / 20, 2, 10, QLatin1Char('0'))
                                 .arg(n % 60, 2, 10, QLatin1Char('0'));
        const QString slip = n < kSlipLines ? kSlip : QStringLiteral("BENCH%1").arg(n / 10);
        QVariant kind, memo;
        QString summary = QStringLiteral("PH");
        if (n >= added - 30) {
            kind = n < added - 10 ? 2 : 3;
            memo = (kind == 2 ? QStringLiteral("CMB") : QStringLiteral("ASB")) + QString::number(n);
            summary = QStringLiteral("PC");
        }
        rows.add({hospNum, kPatient, item, when, slip, 2, 20.5, QStringLiteral("1001"),
                  QStringLiteral("TID"), QStringLiteral("20"), summary, kind, memo});
    }
    rows.flush();
}

// The statements the program ran, replayed raw: each prepared once, stepped through every row and
// every column read.
class RawReplay {
public:
    // The server's clock function is the program's own; the baseline asks SQLite for the time.
    RawReplay(benchsupport::RawConnection& db, QStringList statements)
        : db_(db), statements_(std::move(statements)) {
        statements_.replaceInStrings(QStringLiteral("Getdate()"),
                                     QStringLiteral("datetime('now', 'localtime')"));
        // The hospital's function that deletes print lines: the delete it runs is replayed
        // itself, next in the list.
        statements_.removeIf([](const QString& sql) {
            return sql.startsWith(QLatin1String("SELECT Pharma_DeleteLines("));
        });
    }

    void run() {
        for (const QString& sql : std::as_const(statements_)) {
            sqlite3_stmt* st = db_.statement(sql.toUtf8());
            int rc;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW)
                for (int col = 0; col < sqlite3_column_count(st); ++col)
                    benchmark::DoNotOptimize(sqlite3_column_text(st, col));
            if (rc != SQLITE_DONE)
                db_.fail(sql.toUtf8().constData());
        }
    }
    qsizetype size() const { return statements_.size(); }

private:
    benchsupport::RawConnection& db_;
    QStringList statements_;
};

struct Bench {
    std::unique_ptr<frmListPosted> window;
    std::unique_ptr<benchsupport::RawConnection> rawConnection;
    std::unique_ptr<RawReplay> rawFind;
    std::unique_ptr<RawReplay> rawReprint;
    benchsupport::Samples findTimes, rawFindTimes, reprintTimes, rawReprintTimes;
    QString pdfFolder;
};
Bench* bench = nullptr;

void programFind() {
    bench->window->findChild<QLineEdit*>(QStringLiteral("txtFind"))->setText(kPatient);
    bench->window->cmdFind_Click();
}

void programReprint() {
    const posted::ReprintOutcome outcome = posted::GetChargeRecords(
        posted::ListSide::InPatient, kPatient, kSlip,
        {bench->window->lblPatInfo(2)->text(), bench->window->lblPatInfo(3)->text(),
         bench->window->lblPatInfo(5)->text(), bench->window->lblPatInfo(6)->text()});
    if (!outcome.printed)
        throw std::runtime_error("the reprint printed nothing");
}

// The PDF of the last reprint: its size, and a copy where PHARMACY_BENCH_KEEP_PDF names a file
// (to look at, or to hold beside another build's). The printed ones are removed.
void lastReprintPdf() {
    QDir printed(bench->pdfFolder);
    const QFileInfoList files =
        printed.entryInfoList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time);
    if (files.isEmpty())
        return;
    std::printf("the reprint's PDF: %lld bytes\n", static_cast<long long>(files.first().size()));
    const QString keep = qEnvironmentVariable("PHARMACY_BENCH_KEEP_PDF");
    if (!keep.isEmpty()) {
        QFile::remove(keep);
        QFile::copy(files.first().filePath(), keep);
    }
    for (const QFileInfo& file : files)
        QFile::remove(file.filePath());
}

void timeBoth(benchmark::State& state, void (*program)(), RawReplay& raw,
              benchsupport::Samples& programTimes, benchsupport::Samples& rawTimes) {
    qint64 iteration = 0;
    for (auto _ : state) {
        const qint64 ns = benchsupport::timeInTurns(
            iteration++, program, [&raw] { raw.run(); }, programTimes, rawTimes);
        state.SetIterationTime(double(ns) / 1e9);
    }
    state.counters["median_ms"] = programTimes.median();
    state.counters["raw_median_ms"] = rawTimes.median();
    state.counters["ratio_median"] = programTimes.median() / rawTimes.median();
    state.counters["ratio_p99"] = programTimes.p99() / rawTimes.p99();
}

void BM_FindToTotals(benchmark::State& state) {
    timeBoth(state, &programFind, *bench->rawFind, bench->findTimes, bench->rawFindTimes);
    state.counters["rows"] = bench->window->flexMSHList().Rows() - 1;
}

void BM_ReprintToPdf(benchmark::State& state) {
    timeBoth(state, &programReprint, *bench->rawReprint, bench->reprintTimes,
             bench->rawReprintTimes);
}

int runs() {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("PHARMACY_BENCH_POSTINGS", &ok);
    return ok && n > 0 ? n : 200;
}

void printSummary() {
    std::printf("\nPosted list of %d lines among %lld (%s)\n", kPatientLines,
                static_cast<long long>(benchsupport::stockCardLines()),
                qPrintable(bench->rawConnection->settings()));
    std::printf("%-22s %12s %16s %12s\n", "", "median ms", "slowest 1 % ms", "max ms");
    const auto line = [](const char* name, const benchsupport::Samples& s) {
        std::printf("%-22s %12.2f %16.2f %12.2f\n", name, s.median(), s.p99(), s.max());
    };
    line("find to totals", bench->findTimes);
    line("  raw statements", bench->rawFindTimes);
    line("reprint 30 lines (PDF)", bench->reprintTimes);
    line("  raw statements", bench->rawReprintTimes);
    std::printf("ratios (median): find %.2f, reprint %.2f\n",
                bench->findTimes.median() / bench->rawFindTimes.median(),
                bench->reprintTimes.median() / bench->rawReprintTimes.median());
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchsupport::guardWriteLock();
    benchmark::Initialize(&argc, argv);
    if (!benchsupport::benchServer().isEmpty())
        return benchsupport::embeddedEngineOnly("PostedListBench");
    const auto scratch = benchsupport::scratchFolder();
    benchsupport::Hospital hospital(*scratch);
    benchsupport::makeHospital(hospital, &addPatientLines);
    benchsupport::useHospital(*scratch, hospital.location());
    if (!benchsupport::signInAtBench())
        return 1;
    SlipPrinting::setReportsFolder(QStringLiteral(PHARMACY_REPORTS_DIR));
    platform::setMsgBoxResponder([](const platform::MessageBoxCall& call) {
        std::fprintf(stderr, "message: %s\n", qPrintable(call.prompt));
        return platform::vbOK;
    });
    const QString pdf = scratch->filePath(QStringLiteral("pdf"));
    QDir().mkpath(pdf);
    platform::printing::setCurrentPrinter({QStringLiteral("BenchPDF"), pdf});

    Bench state;
    bench = &state;
    state.pdfFolder = pdf;
    int result = 0;
    try {
        frmListPosted::state().IDNum.clear();
        state.window = std::make_unique<frmListPosted>();
        state.window->show();
        state.rawConnection = std::make_unique<benchsupport::RawConnection>(programHandle());
        // What each side replays: the statements of one run of the program.
        state.rawFind = std::make_unique<RawReplay>(
            *state.rawConnection, benchsupport::statementsRun(programHandle(), &programFind));
        state.rawReprint = std::make_unique<RawReplay>(
            *state.rawConnection, benchsupport::statementsRun(programHandle(), &programReprint));
        std::printf("find: %lld statements, %d lines listed; reprint: %lld statements\n",
                    static_cast<long long>(state.rawFind->size()),
                    state.window->flexMSHList().Rows() - 1,
                    static_cast<long long>(state.rawReprint->size()));
        benchmark::RegisterBenchmark("BM_FindToTotals", BM_FindToTotals)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(runs());
        benchmark::RegisterBenchmark("BM_ReprintToPdf", BM_ReprintToPdf)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(runs());
        benchmark::RunSpecifiedBenchmarks();
        printSummary();
        lastReprintPdf();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        result = 1;
    }
    benchmark::Shutdown();
    state.rawFind.reset();
    state.rawReprint.reset();
    state.rawConnection.reset();
    state.window.reset();
    bench = nullptr;
    mdlMain::releaseAll();
    return result;
}
