// The two longest reports of the viewer on the busiest day of a large hospital (stock card of
// PHARMACY_BENCH_LINES lines): the daily income report (4) and the busiest dispenser's postings
// (11). For each: the time of its data procedure alone (the query), the time from the viewer's
// load to the picture of its first page, paging through every page, the .xls and the .rtf export,
// and the process's peak memory (maxrss) after each step. Each report runs in a process of its
// own (this program, started again with --report), so that one report's peak does not hide the
// other's.

#include "BenchSupport.h"

#include "core/PatientsCategory.h"
#include "core/SharedDb.h"
#include "core/SlipPrinting.h"
#include "platform/db/Dates.h"
#include "platform/report/Export.h"
#include "platform/report/PagePainter.h"
#include "platform/report/Report.h"
#include "platform/report/ReportViewer.h"
#include "reports/ReportTable.h"
#include "reports/frmView.h"
#include "suite/Component.h"

#include <QApplication>
#include <QProcess>
#include <ctime>
#include <sys/resource.h>

namespace {

double peakMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

// Wall-clock and this thread's processor time of a step, in milliseconds: on a shared machine
// the processor time is the steadier figure.
class Timer {
public:
    Timer() { start(); }
    void start() {
        wall_.start();
        cpu_ = cpuNow();
    }
    double wall() const { return double(wall_.nsecsElapsed()) / 1e6; }
    double cpu() const { return (cpuNow() - cpu_) / 1e6; }

private:
    static double cpuNow() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
    }
    QElapsedTimer wall_;
    double cpu_ = 0;
};

struct Step {
    double wall = 0;
    double cpu = 0;
    void take(const Timer& t) {
        wall = t.wall();
        cpu = t.cpu();
    }
};

struct Day {
    QDate day;
    QString dispenser;
};

// The busiest day of the stock card and its busiest dispenser.
Day busiestDay(db::Connection& c) {
    Day d;
    d.day = QDate::fromString(
        c.open(QStringLiteral("SELECT substr(TransDate, 1, 10) AS Day, count(*) AS N FROM "
                              "Inventory.tbInvStockCard GROUP BY substr(TransDate, 1, 10) "
                              "ORDER BY N DESC LIMIT 1"))
            .text(QStringLiteral("Day")),
        Qt::ISODate);
    d.dispenser =
        c.open(QStringLiteral("SELECT UserID, count(*) AS N FROM Inventory.tbInvStockCard "
                              "WHERE TransDate >= ? AND TransDate < ? GROUP BY UserID "
                              "ORDER BY N DESC LIMIT 1"),
               {db::isoDate(d.day), db::isoDate(d.day.addDays(1))})
            .text(QStringLiteral("UserID"));
    return d;
}

// Runs an export; one the engine refuses is told, not fatal.
void exported(qint16 code, const std::function<void()>& write) {
    try {
        write();
    } catch (const platform::AppError& e) {
        std::printf("report %d: the export failed: %s\n", code, qPrintable(e.description()));
    }
}

// One report, in this process: prints its figures.
int measureReport(qint16 code, const QString& scratch, const QString& location) {
    platform::settings::setFilePath(QDir(scratch).filePath(QStringLiteral("user.ini")));
    qputenv("PHARMACY_DATA", location.toLocal8Bit());
    hospitaldb::registerStandIns();
    suite::registerComponents();
    if (!benchsupport::signInAtBench())
        return 1;
    SlipPrinting::setReportsFolder(QStringLiteral(PHARMACY_REPORTS_DIR));
    db::Connection& c = mdlMain::sessionConnection();
    const Day day = busiestDay(c);

    // The data procedure alone, as the report calls it (its second run, as warm as the viewer's).
    const QString procedure = code == 4
                                  ? QStringLiteral("Inventory.dbo.Pharma_RptIncomeReport")
                                  : QStringLiteral("Inventory.dbo.Pharma_RptPostedByDispenser");
    const QVariantList arguments =
        code == 4 ? QVariantList{db::mdy(day.day)} : QVariantList{day.dispenser, db::mdy(day.day)};
    qint64 lines = 0;
    Step query;
    for (int run = 0; run < 2; ++run) {
        Timer timer;
        lines = c.call(procedure, arguments).recordCount();
        query.take(timer);
    }
    const double before = peakMb();

    door::ReportInputs inputs;
    inputs.ReportDate = day.day.startOfDay();
    inputs.DispenserCode = day.dispenser;

    // The engine's part of the first page, as the viewer's load runs it: fill (the query), the
    // layout up to the first page, its picture.
    Step fill, layout, picture, shown;
    {
        const reports::ReportRow* row = reports::reportRow(code);
        platform::report::Report report(SlipPrinting::reportPath(QStringLiteral("\\") + row->file));
        const reports::ParameterValues values =
            reports::reportParameters(code, inputs, PatientsCategory());
        for (platform::report::ParameterField& field : report.parameterFields())
            for (const auto& [name, value] : values)
                if (field.name().trimmed().toUpper() == name)
                    field.setCurrentValue(value);
        SlipPrinting::RepointReportTables(report, row->database);
        Timer step;
        report.fill(c);
        fill.take(step);
        step.start();
        const auto pages = report.pages();
        layout.take(step);
        step.start();
        benchmark::DoNotOptimize(platform::report::renderPage(*pages, 0, 96));
        picture.take(step);
        platform::report::ReportViewer viewer;
        viewer.resize(1200, 800);
        step.start();
        viewer.setReport(pages);
        shown.take(step);
    }
    static_cast<door::ReportInputs&>(frmView::state()) = inputs;
    frmView::state().WhatReport = code;
    Timer timer;
    auto window = std::make_unique<frmView>();
    window->show();
    if (!window->hasReport() || window->viewer()->pagePicture().isNull()) {
        std::fprintf(stderr, "report %d did not show\n", code);
        return 1;
    }
    Step firstPage;
    firstPage.take(timer);
    const double afterFirst = peakMb();
    platform::report::ReportViewer& viewer = *window->viewer();
    const int pages = viewer.pageCount();

    timer.start();
    for (int p = 1; p < pages; ++p)
        viewer.showPage(p);
    Step paging;
    paging.take(timer);
    const double afterPaging = peakMb();

    const QString xls = QDir(scratch).filePath(QStringLiteral("report%1.xls").arg(code));
    const QString rtf = QDir(scratch).filePath(QStringLiteral("report%1.rtf").arg(code));
    timer.start();
    exported(code, [&] { platform::report::streamXls(viewer.pages(), xls); });
    Step xlsTime;
    xlsTime.take(timer);
    const double afterXls = peakMb();
    timer.start();
    exported(code, [&] { platform::report::streamRtf(viewer.pages(), rtf); });
    Step rtfTime;
    rtfTime.take(timer);
    const double afterRtf = peakMb();

    const auto both = [](const Step& step) {
        return QStringLiteral("%1 ms (cpu %2)").arg(step.wall, 0, 'f', 1).arg(step.cpu, 0, 'f', 1);
    };
    std::printf("report %d: %lld lines, %d pages\n"
                "  query (its procedure)      %s\n"
                "  engine: fill               %s\n"
                "          layout to page 1   %s\n"
                "          page 1's picture   %s\n"
                "          set in a viewer    %s\n"
                "  viewer: first page shown   %s\n"
                "          every page shown   %s\n"
                "  export: .xls               %s\n"
                "          .rtf               %s\n"
                "  peak MB (maxrss): before %.0f, first page %.0f, every page %.0f, .xls %.0f, "
                ".rtf %.0f\n",
                code, static_cast<long long>(lines), pages, qPrintable(both(query)),
                qPrintable(both(fill)), qPrintable(both(layout)), qPrintable(both(picture)),
                qPrintable(both(shown)), qPrintable(both(firstPage)), qPrintable(both(paging)),
                qPrintable(both(xlsTime)), qPrintable(both(rtfTime)), before, afterFirst,
                afterPaging, afterXls, afterRtf);
    std::fflush(stdout);
    window.reset();
    mdlMain::releaseAll();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchsupport::guardWriteLock();
    const QStringList args = app.arguments();
    if (args.size() == 5 && args.at(1) == QLatin1String("--report"))
        return measureReport(qint16(args.at(2).toInt()), args.at(3), args.at(4));

    const auto scratch = benchsupport::scratchFolder();
    int status = 0;
    {
        benchsupport::Hospital hospital(*scratch);
        benchsupport::makeHospital(hospital);
        {
            auto c = db::Connection::openLocation(hospital.location());
            const Day day = busiestDay(*c);
            std::fprintf(stderr, "%s, busiest day %s, dispenser %s\n", benchsupport::engineName(),
                         qPrintable(db::mdy(day.day)), qPrintable(day.dispenser));
        }
        for (const qint16 code : {4, 11}) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedChannels);
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--report"), QString::number(code), scratch->path(),
                         hospital.location()});
            // Far past what the report of this size takes (an hour for the largest hospital's,
            // three minutes in a tiny run): one that has not ended then never will, and goes
            // with the bench.
            const int minutes = benchsupport::measuredOrTiny(60, 3);
            if (!child.waitForFinished(minutes * 60 * 1000)) {
                std::fprintf(stderr, "report %d did not end within %d minutes\n", code, minutes);
                status = 1;
            } else if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
                std::fprintf(stderr, "report %d failed\n", code);
                status = 1;
            }
        }
    }
    return status;
}
