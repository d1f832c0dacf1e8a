// The viewer's reports on a hospital with a million stock-card lines (PHARMACY_BENCH_LINES), each
// timed from the viewer's load to the picture of its first page, as the pharmacist waits for it:
// the daily income report and a dispenser's postings of the busiest day, one item's distribution
// and PDEA report over a year, a dispenser's and every item's distribution over a month, and the
// income summary of a month, rebuilt first.

#include "BenchSupport.h"

#include "core/SharedDb.h"
#include "core/SlipPrinting.h"
#include "platform/db/Dates.h"
#include "platform/report/PagePainter.h"
#include "platform/report/ReportViewer.h"
#include "reports/frmView.h"

#include <QApplication>

namespace {

struct Reports {
    std::unique_ptr<QTemporaryDir> dir = benchsupport::scratchFolder();
    benchsupport::Hospital hospital{*dir};
    QDate day;        // the busiest day of the stock card
    QString user;     // the busiest dispenser of that day
    QString item;     // the item with the most lines at the pharmacy
    QString location; // the pharmacy

    Reports() {
        benchsupport::makeHospital(hospital);
        benchsupport::useHospital(*dir, hospital.location());
        if (!benchsupport::signInAtBench())
            qFatal("cannot sign in");
        SlipPrinting::setReportsFolder(QStringLiteral(PHARMACY_REPORTS_DIR));
        db::Connection& c = mdlMain::sessionConnection();
        day = QDate::fromString(
            c.open(QStringLiteral("SELECT substr(TransDate, 1, 10) AS Day, count(*) AS N FROM "
                                  "Inventory.tbInvStockCard GROUP BY substr(TransDate, 1, 10) "
                                  "ORDER BY N DESC LIMIT 1"))
                .text(QStringLiteral("Day")),
            Qt::ISODate);
        const QString from = db::isoDate(day), to = db::isoDate(day.addDays(1));
        user = c.open(QStringLiteral("SELECT UserID, count(*) AS N FROM Inventory.tbInvStockCard "
                                     "WHERE TransDate >= ? AND TransDate < ? GROUP BY UserID "
                                     "ORDER BY N DESC LIMIT 1"),
                      {from, to})
                   .text(QStringLiteral("UserID"));
        item = c.open(QStringLiteral("SELECT ItemID, count(*) AS N FROM Inventory.tbInvStockCard "
                                     "WHERE LocationID = '20' GROUP BY ItemID ORDER BY N DESC "
                                     "LIMIT 1"))
                   .text(QStringLiteral("ItemID"));
        location = QStringLiteral("20");
        std::fprintf(stderr, "busiest day %s, dispenser %s, item %s\n", qPrintable(db::mdy(day)),
                     qPrintable(user), qPrintable(item));
    }
};

Reports& reports() {
    static Reports r;
    return r;
}

// Opens the report as a showing of the viewer does and paints its first page; the rows printed.
int showFirstPage(benchmark::State& state, qint16 code, const door::ReportInputs& inputs) {
    static_cast<door::ReportInputs&>(frmView::state()) = inputs;
    frmView::state().WhatReport = code;
    frmView window;
    window.show();
    if (!window.hasReport()) {
        state.SkipWithError("the report did not load");
        return 0;
    }
    const auto& model = window.viewer()->report();
    benchmark::DoNotOptimize(platform::report::renderPage(model, 0, 96));
    return int(model.pages.size());
}

void timeReport(benchmark::State& state, qint16 code, const door::ReportInputs& inputs,
                const std::function<void()>& before = {}) {
    int pages = 0;
    for (auto _ : state) {
        if (before)
            before();
        pages = showFirstPage(state, code, inputs);
    }
    state.counters["pages"] = pages;
}

door::ReportInputs aDay() {
    door::ReportInputs in;
    in.ReportDate = reports().day.startOfDay();
    in.DispenserCode = reports().user;
    return in;
}

// A range ending on the busiest day.
door::ReportInputs aRange(int months) {
    door::ReportInputs in;
    in.StartDate = db::mdy(reports().day.addMonths(-months).addDays(1));
    in.EndDate = db::mdy(reports().day);
    in.DrugCode = in.ItemID = reports().item;
    in.DrugName = in.ItemName = reports().item;
    in.LocationID = reports().location;
    in.DispenserCode = reports().user;
    return in;
}

void BM_IncomeReport_Day(benchmark::State& state) {
    timeReport(state, 4, aDay());
}
BENCHMARK(BM_IncomeReport_Day)->Unit(benchmark::kMillisecond);

void BM_PostedByDispenser_Day(benchmark::State& state) {
    timeReport(state, 11, aDay());
}
BENCHMARK(BM_PostedByDispenser_Day)->Unit(benchmark::kMillisecond);

void BM_Distribution_ItemYear(benchmark::State& state) {
    timeReport(state, 7, aRange(12));
}
BENCHMARK(BM_Distribution_ItemYear)->Unit(benchmark::kMillisecond);

void BM_PDEA_ItemYear(benchmark::State& state) {
    timeReport(state, 25, aRange(12));
}
BENCHMARK(BM_PDEA_ItemYear)->Unit(benchmark::kMillisecond);

void BM_DispenserDistribution_Month(benchmark::State& state) {
    timeReport(state, 20, aRange(1));
}
BENCHMARK(BM_DispenserDistribution_Month)->Unit(benchmark::kMillisecond);

void BM_AllItemsDistribution_Month(benchmark::State& state) {
    timeReport(state, 21, aRange(1));
}
BENCHMARK(BM_AllItemsDistribution_Month)->Unit(benchmark::kMillisecond);

// The rebuild the range window runs before the income summary, timed with it.
void BM_IncomeSummary_MonthRebuilt(benchmark::State& state) {
    const door::ReportInputs in = aRange(1);
    timeReport(state, 6, in, [&] {
        db::Connection& c = mdlMain::sessionConnection();
        c.call(QStringLiteral("Inventory.dbo.PharmaIncomeSummary_Delete"));
        c.call(QStringLiteral("Inventory.dbo.PharmaIncomeSummary_Load"),
               {in.StartDate, in.EndDate});
        c.call(QStringLiteral("Inventory.dbo.PharmaIncomeSummary_Load_Two"),
               {in.StartDate, in.EndDate});
    });
}
BENCHMARK(BM_IncomeSummary_MonthRebuilt)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchsupport::guardWriteLock();
    ::benchmark::Initialize(&argc, argv);
    reports();
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    mdlMain::releaseAll();
    return 0;
}
