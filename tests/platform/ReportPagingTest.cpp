// A report laid out page by page, as the viewer, printing and the exports read it: the same
// pages, headings and files as the whole layout, whatever order the pages are asked for in.

#include "ReportTest.h"

#include "platform/db/Dates.h"
#include "platform/db/Transaction.h"
#include "platform/report/Export.h"
#include "platform/report/ReportLayout.h"

#include <QTest>
#include <atomic>

namespace {
using namespace platform::report;
using reporttest::ReportFixture;

class ReportPagingTest : public ReportFixture {
protected:
    // Two shifts of three stations; every seventh description runs over two or three lines of
    // its growing column, one holds a line break.
    std::unique_ptr<Report> filledReport(int rows) {
        // The table is made once per call, so each test calls filledReport once.
        connection().execute(
            QStringLiteral("CREATE TABLE Inventory.tbLines (Shift TEXT, Station TEXT, N INTEGER, "
                           "Description TEXT, Amount REAL, PostDate TEXT)"));
        // All inserts go through one transaction, committed before the report reads the table.
        db::Transaction t(connection());
        for (int i = 0; i < rows; ++i) {
            QString description = QStringLiteral("ITEM %1").arg(i);
            if (i % 7 == 3)
                description += QStringLiteral(" PARACETAMOL 500 MG TABLET FOR FEVER AND PAIN");
            if (i % 7 == 5)
                description +=
                    QStringLiteral(" AMOXICILLIN 500 MG CAPSULE, TAKEN THREE TIMES A DAY "
                                   "FOR SEVEN DAYS AFTER MEALS");
            if (i == 40)
                description += QStringLiteral("\nSECOND LINE");
            // Shift is i·2/rows+1 and Station is i·6/rows. With 400 rows, each shift takes 200
            // rows and each station a run of about 67. Stations 0–2 fall in shift 1 and stations
            // 3–5 in shift 2, which gives the 2 + 6 group headings checked later. The time cycles
            // through hours 8–19 and minutes 0–59.
            connection().execute(
                QStringLiteral("INSERT INTO Inventory.tbLines VALUES (?, ?, ?, ?, ?, ?)"),
                {QStringLiteral("SHIFT %1").arg(i * 2 / rows + 1),
                 QStringLiteral("STATION %1").arg(i * 6 / rows), i, description, 1.5 * i,
                 QStringLiteral("2026-03-12 %1:%2:00")
                     .arg(8 + i % 12, 2, 10, QLatin1Char('0'))
                     .arg(i % 60, 2, 10, QLatin1Char('0'))});
        }
        t.commit();
        auto r = std::make_unique<Report>(writeDefinition(QStringLiteral("Lines.rpt"), R"({
            "page": {"width": 400, "height": 300, "margins": 12},
            "tables": [{"name": "Lines", "location": "Inventory.dbo.tbLines"}],
            "queries": [{"name": "Lines",
                         "sql": "SELECT Shift, Station, N, Description, Amount, PostDate FROM {Lines} ORDER BY N"}],
            "groups": [
                {"field": "Shift",
                 "header": {"height": 14, "items": [{"type": "field", "width": 200, "height": 12, "field": "Shift"}]},
                 "footer": {"height": 14, "items": [
                     {"type": "text", "width": 100, "height": 12, "text": "Shift total"},
                     {"type": "sum", "x": 250, "width": 80, "height": 12, "field": "Amount", "format": "#,##0.00",
                      "align": "right"}]}},
                {"field": "Station",
                 "header": {"height": 14, "items": [
                     {"type": "field", "width": 120, "height": 12, "field": "Station"},
                     {"type": "text", "x": 130, "width": 120, "height": 12, "text": "from page {#Page}"}]},
                 "footer": {"height": 14, "items": [
                     {"type": "count", "width": 100, "height": 12, "format": "#,##0 lines"},
                     {"type": "sum", "x": 250, "width": 80, "height": 12, "field": "Amount", "format": "#,##0.00",
                      "align": "right"}]}}],
            "sections": {
                "reportHeader": {"height": 30, "items": [
                    {"type": "text", "width": 200, "height": 12, "text": "LINES, {#Pages} PAGES"},
                    {"type": "count", "y": 14, "width": 100, "height": 12}]},
                "pageHeader": {"height": 16, "items": [
                    {"type": "text", "width": 100, "height": 12, "text": "N"},
                    {"type": "text", "x": 60, "width": 100, "height": 12, "text": "Description"},
                    {"type": "line", "y": 14, "width": 370, "height": 0}]},
                "detail": {"height": 12, "items": [
                    {"type": "field", "width": 50, "height": 12, "field": "N"},
                    {"type": "field", "x": 60, "width": 120, "height": 12, "field": "Description", "canGrow": true},
                    {"type": "field", "x": 185, "width": 60, "height": 12, "field": "PostDate",
                     "format": "mm/dd/yyyy h:nn AM/PM", "canGrow": true},
                    {"type": "field", "x": 250, "width": 80, "height": 12, "field": "Amount", "format": "#,##0.00",
                     "align": "right"}]},
                "reportFooter": {"height": 20, "items": [
                    {"type": "sum", "x": 250, "width": 80, "height": 12, "field": "Amount", "format": "#,##0.00",
                     "align": "right"}]},
                "pageFooter": {"height": 14, "items": [
                    {"type": "text", "width": 150, "height": 12, "text": "Page {#Page} of {#Pages}"},
                    {"type": "sum", "x": 250, "width": 80, "height": 12, "field": "Amount", "format": "0.00"}]}}})"));
        r->tables()[0].setLocation(QStringLiteral("Inventory.dbo.tbLines"));
        // gtest's ASSERT macros need a void function, so a helper that returns a value checks fill
        // with EXPECT.
        EXPECT_TRUE(r->fill(connection()));
        return r;
    }

    // Returns an empty array when the file cannot be opened, so an export that was never written
    // fails the byte comparison rather than throwing.
    static QByteArray bytes(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// Compares a page laid out alone with the same page of the whole layout, item by item and run by
// run. It stops at a size mismatch, since the indexes would then no longer pair up.
void expectSamePage(const Page& paged, const Page& whole) {
    ASSERT_EQ(paged.items.size(), whole.items.size());
    for (qsizetype i = 0; i < whole.items.size(); ++i) {
        SCOPED_TRACE(i);
        const PageItem& a = paged.items.at(i);
        const PageItem& b = whole.items.at(i);
        EXPECT_EQ(a.kind, b.kind);
        EXPECT_EQ(a.rect, b.rect);
        EXPECT_EQ(a.text, b.text);
        EXPECT_EQ(a.section, b.section);
        EXPECT_EQ(a.group, b.group);
        EXPECT_EQ(a.row, b.row);
        EXPECT_EQ(a.value, b.value);
        ASSERT_EQ(a.runs.size(), b.runs.size());
        for (qsizetype k = 0; k < a.runs.size(); ++k) {
            EXPECT_EQ(a.runs.at(k).text, b.runs.at(k).text);
            EXPECT_EQ(a.runs.at(k).rect, b.runs.at(k).rect);
        }
    }
}

TEST_F(ReportPagingTest, PagesAskedForInAnyOrderAreThoseOfTheWholeLayout) {
    const auto report = filledReport(400);
    const PageModel whole = report->layout();
    // With at least 20 pages, the orders below jump well past the pages already asked for.
    ASSERT_GE(whole.pageCount(), 20);
    const auto paged = report->pages();
    ASSERT_EQ(paged->pageCount(), whole.pageCount());
    EXPECT_EQ(paged->description().name, whole.name);
    EXPECT_EQ(paged->description().pageSize, whole.pageSize);

    // The last page first, then back and forth: each page is laid out afresh from its start.
    const int last = whole.pageCount() - 1;
    // The order starts far from page 0, then steps by 7 modulo the page count. That visits every
    // page when 7 and the count share no factor and repeats some pages otherwise, and a page asked
    // for twice must come out the same.
    QList<int> order{last, 0, last / 2, 1, last - 1};
    for (int p = 0; p <= last; ++p)
        order << (p * 7) % (last + 1);
    for (int p : std::as_const(order)) {
        SCOPED_TRACE(p);
        expectSamePage(paged->page(p), whole.pages.at(p));
    }
    // The page footer still comes last on the final page, after the report footer.
    EXPECT_EQ(paged->page(last).items.last().section, SectionKind::PageFooter);

    ModelPages wholePages(whole);
    const QList<GroupHeading> expected = wholePages.groupHeadings();
    const QList<GroupHeading> headings = paged->groupHeadings();
    ASSERT_EQ(headings.size(), expected.size());
    // There are two shift headings and six station headings.
    ASSERT_EQ(headings.size(), 2 + 6);
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(headings.at(i).text, expected.at(i).text);
        EXPECT_EQ(headings.at(i).level, expected.at(i).level);
        EXPECT_EQ(headings.at(i).page, expected.at(i).page);
    }
}

// A long report finds its pages on a thread while the first are asked for: each page as soon as
// its start is found, the count and the headings once every page is, a page laid out before the
// count again with it.
TEST_F(ReportPagingTest, PagesFoundOnAThreadAreThoseOfTheWholeLayout) {
    const auto report = filledReport(400);
    const PageModel whole = report->layout();
    const int last = whole.pageCount() - 1;
    for (const QList<int>& order : {QList<int>{0, 1, last, 2}, QList<int>{last, 0}}) {
        SCOPED_TRACE(order.first());
        const auto paged = report->pages(Paging::OnAThread);
        std::atomic<int> told = 0;
        paged->whenPaged([&told] { ++told; });
        // hasPage is true for a page whose start has been found, even before the thread has found
        // every page.
        EXPECT_TRUE(paged->hasPage(order.first()));
        // Laid out before the count is known, a page prints "..." for it.
        const Page first = paged->page(order.first());
        ASSERT_EQ(first.items.size(), whole.pages.at(order.first()).items.size());
        const QString pageOf = QStringLiteral("Page %1 of ").arg(order.first() + 1);
        // The page-count text is the second-last item, because the page footer's sum is placed
        // after it.
        const QString footer = first.items.at(first.items.size() - 2).text;
        // Either text passes: the thread may already have found every page by the time this page
        // is laid out.
        EXPECT_TRUE(footer == pageOf + "..." || footer == pageOf + QString::number(last + 1))
            << footer.toStdString();

        // pageCount gives the full count while paging runs on the thread, and knownPageCount
        // agrees with it afterwards.
        EXPECT_EQ(paged->pageCount(), whole.pageCount());
        EXPECT_EQ(paged->knownPageCount(), whole.pageCount());
        // The callback fires exactly once, which is why the counter is atomic. qWaitFor keeps
        // processing events while it waits for the callback.
        EXPECT_TRUE(QTest::qWaitFor([&told] { return told == 1; }));
        EXPECT_FALSE(paged->hasPage(last + 1));
        EXPECT_FALSE(paged->hasPage(-1));
        for (int p : order) {
            SCOPED_TRACE(p);
            expectSamePage(paged->page(p), whole.pages.at(p));
        }
        ModelPages wholePages(whole);
        const QList<GroupHeading> expected = wholePages.groupHeadings();
        const QList<GroupHeading> headings = paged->groupHeadings();
        ASSERT_EQ(headings.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(headings.at(i).text, expected.at(i).text);
            EXPECT_EQ(headings.at(i).page, expected.at(i).page);
        }
        // A callback registered after paging has finished is called at once, before whenPaged
        // returns.
        bool toldAtOnce = false;
        paged->whenPaged([&toldAtOnce] { toldAtOnce = true; });
        EXPECT_TRUE(toldAtOnce);
        // A streamed export over threaded pages must run through without throwing.
        EXPECT_NO_THROW(streamXls(*paged, path("paged.xls")));
    }
    // A report dropped while its pages are being found stops the search.
    EXPECT_NO_THROW(report->pages(Paging::OnAThread).reset());
}

TEST_F(ReportPagingTest, ExportsWrittenPageByPageAreTheFilesOfTheWholeLayout) {
    const auto report = filledReport(400);
    const PageModel whole = report->layout();
    // Each writer must give the same bytes whether it is fed the whole model or pages asked for
    // one at a time.
    const auto paged = report->pages();
    writeXls(whole, path("whole.xls"));
    streamXls(*paged, path("paged.xls"));
    EXPECT_FALSE(bytes(path("whole.xls")).isEmpty());
    EXPECT_EQ(bytes(path("paged.xls")), bytes(path("whole.xls")));
    writeRtf(whole, path("whole.rtf"));
    streamRtf(*paged, path("paged.rtf"));
    EXPECT_FALSE(bytes(path("whole.rtf")).isEmpty());
    EXPECT_EQ(bytes(path("paged.rtf")), bytes(path("whole.rtf")));
}

TEST_F(ReportPagingTest, AReportWithoutRowsHasItsOnePage) {
    // With no rows the report still lays out its one page, and no group value is ever seen, so
    // there are no headings.
    const auto report = filledReport(0);
    const PageModel whole = report->layout();
    const auto paged = report->pages();
    ASSERT_EQ(whole.pageCount(), 1);
    ASSERT_EQ(paged->pageCount(), 1);
    expectSamePage(paged->page(0), whole.pages.at(0));
    EXPECT_TRUE(paged->groupHeadings().isEmpty());
}

// The database's ISO moments are read straight from their digits; they read as the general
// forms read them, and whatever is not one of them goes on to those forms.
TEST(IsoDates, ReadStraightAsTheGeneralFormsReadThem) {
    // Each text is checked against QDateTime::fromString with the given form. readIso must accept
    // exactly the texts that have a form and give the same date and time, and parseDateTime and
    // parseDate must agree with it. A T with minutes only and a one-digit fraction are rejected.
    const struct {
        const char* text;
        const char* form; // as QDateTime reads it; nullptr: not an ISO moment
    } cases[] = {
        {"2026-03-12", "yyyy-MM-dd"},
        {"2026-03-12 14:25", "yyyy-MM-dd hh:mm"},
        {"2026-03-12 14:25:01", "yyyy-MM-dd hh:mm:ss"},
        {"2026-03-12 14:25:01.250", "yyyy-MM-dd hh:mm:ss.zzz"},
        {"2026-03-12T14:25:01", "yyyy-MM-ddThh:mm:ss"},
        {"2024-02-29 00:00:00", "yyyy-MM-dd hh:mm:ss"},
        {"2026-02-29", nullptr},          // no such day
        {"2026-03-12 24:00:00", nullptr}, // no such hour
        {"2026-13-01", nullptr},
        {"2026-03-12T14:25", nullptr},
        {"2026/03/12", nullptr},
        {"03/12/2026", nullptr},
        {"2026-03-1x", nullptr},
        {"2026-03-12 14:25:01.2", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        QDate date;
        QTime time;
        const bool read = db::readIso(text, date, time);
        EXPECT_EQ(read, c.form != nullptr);
        if (c.form) {
            const QDateTime general = QDateTime::fromString(text, QLatin1String(c.form));
            ASSERT_TRUE(general.isValid());
            EXPECT_EQ(date, general.date());
            EXPECT_EQ(time, general.time());
            EXPECT_EQ(db::parseDateTime(text), general);
            EXPECT_EQ(db::parseDate(text), general.date());
        }
    }
    // The other forms still read.
    EXPECT_EQ(db::parseDateTime(QStringLiteral("03/12/2026 14:25:01")),
              QDateTime(QDate(2026, 3, 12), QTime(14, 25, 1)));
    EXPECT_EQ(db::parseDate(QStringLiteral("3/2/2026")), QDate(2026, 3, 2));
    // An ISO-shaped text naming a day that does not exist is invalid in the general forms too.
    EXPECT_FALSE(db::parseDateTime(QStringLiteral("2026-02-29 10:00:00")).isValid());
    // A year with a sign is no date: the text goes on as typed.
    EXPECT_FALSE(db::parseDate(QStringLiteral("2/1/-9999")).isValid());
    EXPECT_FALSE(db::parseDateTime(QStringLiteral("2/1/-2026 10:00")).isValid());
    // toIso returns text it cannot read unchanged.
    EXPECT_EQ(db::toIso(QStringLiteral("2/1/-9999")), QStringLiteral("2/1/-9999"));
}

} // namespace
