// The report engine's cost from the database to a PDF: fill, layout and paint of a 30-line slip
// and of grouped lists of growing length (the time should grow in proportion to the lines); the
// exports of the grouped list to Excel and Rich Text; a 10,000-row list from a data-source
// procedure, from opening its file to the picture of its first page (what the viewer shows).

#include "BenchSupport.h"

#include "platform/db/Connection.h"
#include "platform/db/Registry.h"
#include "platform/db/Transaction.h"
#include "platform/report/Export.h"
#include "platform/report/PagePainter.h"
#include "platform/report/Report.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {
using platform::report::Report;

// Benchmarks the report engine on a scratch folder built once by Data: a 30-line slip table and a
// list table holding 1,000, 3,000 and 10,000 lines, told apart by LocationID. Each benchmark loads
// a .rpt definition from the test data folder through definition, sets its parameters, then fills
// from the shared connection, lays out, and paints or exports. The PDF benchmarks time the whole
// path, while the layout-only and export ones fill, and for exports also lay out, before the timed
// loop. BM_ProcedureReportFirstPage rewrites GroupedList.rpt to read through a registered
// procedure. The list benchmarks fit time against list size as O(N).
QString definition(const QString& name) {
    return QDir(QStringLiteral(PHARMACY_SOURCE_DIR "/tests/platform/data")).filePath(name);
}

// One data folder for every run: a slip of 30 lines and lists of 1,000, 3,000 and 10,000 lines.
struct Data {
    // Holds the database folder and every output file; QTemporaryDir removes it when the static
    // Data is destroyed at exit.
    QTemporaryDir dir;
    std::shared_ptr<db::Connection> conn;

    Data() {
        conn = db::Connection::openFolder(dir.path());
        conn->execute(QStringLiteral(
            "CREATE TABLE Inventory.tbSlipLines (UserID TEXT, RefNum TEXT, LineNo INTEGER, "
            "Description TEXT, Quantity REAL, Amount REAL, PostDate TEXT)"));
        conn->execute(QStringLiteral(
            "CREATE TABLE Inventory.tbListLines (LocationID TEXT, Station TEXT, ItemNo "
            "INTEGER, Description TEXT, Amount REAL)"));
        // One transaction around all 14,030 inserts, so they commit once.
        db::Transaction t(*conn);
        // Every slip line has user U01 and reference 0001234, the values BM_Slip30Lines gives its
        // parameters. Quantity runs 1 to 5 (i % 5 + 1) and the amount is 12.5 × i.
        for (int i = 1; i <= 30; ++i)
            conn->execute(
                QStringLiteral(
                    "INSERT INTO Inventory.tbSlipLines VALUES ('U01', '0001234', ?, ?, ?, ?, "
                    "'2026-03-12 14:25:01')"),
                {i, QStringLiteral("MEDICINE NUMBER %1 500 MG TABLET").arg(i), i % 5 + 1,
                 12.5 * i});
        // LocationID is the list size as text, for example "3000", which the report's first
        // parameter selects. Station is i × 12 / size, giving twelve stations per list; in the
        // 1,000 list, i = 500 falls in STATION 6.
        for (int size : {1000, 3000, 10000})
            for (int i = 0; i < size; ++i)
                conn->execute(
                    QStringLiteral("INSERT INTO Inventory.tbListLines VALUES (?, ?, ?, ?, ?)"),
                    {QString::number(size), QStringLiteral("STATION %1").arg(i * 12 / size), i,
                     QStringLiteral("ITEM %1 CAPSULE 250 MG (GENERIC NAME)").arg(i),
                     3.75 * (i % 97)});
        t.commit();
    }
};

Data& data() {
    // Built on the first call, which each benchmark makes before its timed loop, and then shared
    // by all of them.
    static Data d;
    return d;
}

void printToPdf(Report& report, const QString& file) {
    report.fill(*data().conn);
    const auto model = report.layout();
    platform::report::writePdf(model, file);
    // Using the page count keeps the layout from being optimized away.
    benchmark::DoNotOptimize(model.pageCount());
}

void BM_Slip30Lines(benchmark::State& state) {
    const QString file = data().dir.filePath(QStringLiteral("slip.pdf"));
    for (auto _ : state) {
        Report slip(definition(QStringLiteral("SampleSlip.rpt")));
        for (auto& f : slip.parameterFields()) {
            // Names are matched trimmed and upper-cased. INPUTUSERID gets U01 and REFNUM gets
            // 0001234; any other parameter receives its own upper-cased name as value.
            const QString key = f.name().trimmed().toUpper();
            f.setCurrentValue(key == QLatin1String("INPUTUSERID") ? QStringLiteral("U01")
                              : key == QLatin1String("REFNUM")    ? QStringLiteral("0001234")
                                                                  : key);
        }
        slip.tables()[0].setLocation(QStringLiteral("Inventory.dbo.tbSlipLines"));
        printToPdf(slip, file);
    }
}
BENCHMARK(BM_Slip30Lines)->Unit(benchmark::kMillisecond);

void BM_GroupedList(benchmark::State& state) {
    const QString file = data().dir.filePath(QStringLiteral("list.pdf"));
    for (auto _ : state) {
        Report list(definition(QStringLiteral("GroupedList.rpt")));
        // The list size as text selects the matching LocationID rows written by Data.
        list.parameterFields()[0].setCurrentValue(QString::number(state.range(0)));
        printToPdf(list, file);
    }
    // Lets Complexity(oN) fit the timings against the list length.
    state.SetComplexityN(state.range(0));
    state.counters["pdf_kB"] = double(QFileInfo(file).size()) / 1024;
}
BENCHMARK(BM_GroupedList)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// Layout alone, to tell it from painting.
void BM_GroupedListLayoutOnly(benchmark::State& state) {
    // The fill happens once outside the loop, so only layout of the 10,000 lines is timed.
    Report list(definition(QStringLiteral("GroupedList.rpt")));
    list.parameterFields()[0].setCurrentValue(QStringLiteral("10000"));
    list.fill(*data().conn);
    for (auto _ : state)
        benchmark::DoNotOptimize(list.layout().pageCount());
}
BENCHMARK(BM_GroupedListLayoutOnly)->Unit(benchmark::kMillisecond);

// The grouped list laid out once, exported in each iteration.
void exportList(benchmark::State& state,
                void (*write)(const platform::report::PageModel&, const QString&),
                const QString& name) {
    Report list(definition(QStringLiteral("GroupedList.rpt")));
    list.parameterFields()[0].setCurrentValue(QString::number(state.range(0)));
    list.fill(*data().conn);
    // The same page model is written each iteration, overwriting one file; the kB counter reads
    // the last write.
    const auto model = list.layout();
    const QString file = data().dir.filePath(name);
    for (auto _ : state)
        write(model, file);
    state.SetComplexityN(state.range(0));
    state.counters["kB"] = double(QFileInfo(file).size()) / 1024;
}

void BM_ExportXls(benchmark::State& state) {
    exportList(state, &platform::report::writeXls, QStringLiteral("list.xls"));
}
BENCHMARK(BM_ExportXls)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_ExportRtf(benchmark::State& state) {
    exportList(state, &platform::report::writeRtf, QStringLiteral("list.rtf"));
}
BENCHMARK(BM_ExportRtf)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The grouped list's layout over a data-source procedure that returns the 10,000 lines.
void BM_ProcedureReportFirstPage(benchmark::State& state) {
    // Serves the list lines for the LocationID passed as the first argument, ordered as the
    // original inline SQL orders them.
    db::Registry::addProcedure(
        QStringLiteral("Inventory.Bench_RptLines"), [](db::Connection& c, const QVariantList& a) {
            return c.open(QStringLiteral("SELECT Station, ItemNo, Description, Amount FROM "
                                         "Inventory.tbListLines WHERE LocationID = ? "
                                         "ORDER BY Station, ItemNo"),
                          {a.value(0)});
        });
    QFile grouped(definition(QStringLiteral("GroupedList.rpt")));
    grouped.open(QIODevice::ReadOnly);
    QString json = QString::fromUtf8(grouped.readAll());
    // Swaps the definition's inline SQL for a procedure call. If the text no longer matches
    // exactly, nothing is replaced, and the check below skips the benchmark rather than timing the
    // SQL version.
    json.replace(QStringLiteral("\"sql\": \"SELECT Station, ItemNo, Description, Amount FROM "
                                "{Lines} WHERE LocationID = {?@LOCATIONID} ORDER BY Station, "
                                "ItemNo\""),
                 QStringLiteral("\"procedure\": \"Lines\", \"arguments\": [\"?@LOCATIONID\"]"));
    json.replace(QStringLiteral("Inventory.dbo.tbListLines"),
                 QStringLiteral("OldServer.dbo.Bench_RptLines"));
    if (!json.contains(QStringLiteral("\"procedure\""))) {
        state.SkipWithError("GroupedList.rpt no longer reads its lines as this benchmark expects");
        return;
    }
    const QString path = data().dir.filePath(QStringLiteral("ProcedureList.rpt"));
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(json.toUtf8());
    out.close();
    int pages = 0;
    for (auto _ : state) {
        Report list(path);
        list.parameterFields()[0].setCurrentValue(QStringLiteral("10000"));
        // Points the table at the registered procedure's name.
        list.tables()[0].setLocation(QStringLiteral("Inventory.dbo.Bench_RptLines"));
        list.fill(*data().conn);
        const auto model = list.layout();
        // Only the first page is painted, as the viewer would show it.
        benchmark::DoNotOptimize(platform::report::renderPage(model, 0, 96).width());
        pages = model.pageCount();
    }
    // The page count from the last iteration.
    state.counters["pages"] = pages;
}
BENCHMARK(BM_ProcedureReportFirstPage)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv) {
    // Offscreen is set only when unset, so a platform chosen by the caller stands.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchsupport::guardWriteLock();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
