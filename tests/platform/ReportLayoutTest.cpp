/*
 * Lays out reports built from JSON definitions and rows written to a test database, then checks
 * the PageModel that Report::layout returns. The tests cover page breaks with page headers,
 * footers and running totals, group bands with their own sums, text that grows or shrinks to fit
 * its item, barcode items, and the error raised when layout comes before fill. ReportLayoutTest
 * adds two helpers to ReportFixture: createRows fills a table and pagedDefinition writes a small
 * paged report that reads it. Each test fills a Report from connection(), lays it out, and finds
 * items by section, by name or by order.
 */
#include "ReportTest.h"

#include "platform/report/Barcode.h"
#include "platform/report/PagePainter.h"
#include "platform/report/TextMeasure.h"

#include <QRegularExpression>

namespace {
using namespace platform::report;
using platform::AppError;
using reporttest::ReportFixture;

class ReportLayoutTest : public ReportFixture {
protected:
    // Creates Inventory.<table> with count rows, N running from 1. Integer division splits Station
    // into thirds: with count 10, rows 1–3 are ER, 4–6 ICU and 7–10 OR. Amount is N × 1.25, so the
    // rows sum to 1.25·n(n+1)/2.
    void createRows(int count, const QString& table = QStringLiteral("tbRows")) {
        connection().execute(
            QStringLiteral("CREATE TABLE Inventory.%1 (N INTEGER, Station TEXT, Amount REAL)")
                .arg(table));
        for (int i = 1; i <= count; ++i)
            connection().execute(
                QStringLiteral("INSERT INTO Inventory.%1 VALUES (?, ?, ?)").arg(table),
                {i,
                 i <= count / 3       ? "ER"
                 : i <= 2 * count / 3 ? "ICU"
                                      : "OR",
                 i * 1.25});
    }

    // Paper 200 high with margins 10: page footer from 170, body 10..170 below the page header.
    QString pagedDefinition() {
        // On page one the report header (30) and the page header (20) leave 110 for 10-high detail
        // rows, which is 11 rows. Later pages lose only the page header and leave 140, which is 14
        // rows. PageTotal in the page footer sums only the rows on its own page.
        return writeDefinition(QStringLiteral("Paged.rpt"), R"({
            "page": {"width": 300, "height": 200, "margins": 10},
            "tables": [{"name": "Rows", "location": "Inventory.dbo.tbRows"}],
            "queries": [{"name": "Rows", "sql": "SELECT N, Amount FROM {Rows} ORDER BY N"}],
            "sections": {
                "reportHeader": {"height": 30, "items": [{"type": "text", "width": 200, "height": 12, "text": "LIST"}]},
                "pageHeader": {"height": 20, "items": [{"type": "text", "name": "Head", "width": 200, "height": 12,
                                                         "text": "Head {#Page}"}]},
                "detail": {"height": 10, "items": [
                    {"type": "field", "width": 50, "height": 10, "field": "N"},
                    {"type": "field", "x": 100, "width": 80, "height": 10, "field": "Amount", "format": "#,##0.00",
                     "align": "right"}]},
                "reportFooter": {"height": 20, "items": [
                    {"type": "sum", "name": "Total", "x": 100, "width": 80, "height": 10, "field": "Amount",
                     "format": "#,##0.00", "align": "right"}]},
                "pageFooter": {"height": 20, "items": [
                    {"type": "text", "name": "Foot", "width": 100, "height": 10, "text": "Page {#Page} of {#Pages}"},
                    {"type": "sum", "name": "PageTotal", "x": 100, "width": 80, "height": 10, "field": "Amount",
                     "format": "0.00"}]}}})");
    }
};

TEST_F(ReportLayoutTest, DetailRowsBreakIntoPagesWithHeadersFootersAndTotals) {
    // Page 1 holds 11 rows below the report and page headers, later pages 14; the report footer
    // (20 high) follows the last row, or moves to the next page when no room is left.
    const struct {
        int rows;
        int pages;
    } cases[] = {{0, 1}, {9, 1}, {10, 2}, {12, 2}, {50, 4}, {53, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        // Tables stay in the database for the whole test, so each case writes its own table and
        // points the report's only table at it.
        const QString table = QStringLiteral("tbRows%1").arg(c.rows);
        createRows(c.rows, table);
        Report r(pagedDefinition());
        r.tables()[0].setLocation("Inventory.dbo." + table);
        ASSERT_TRUE(r.fill(connection()));
        const PageModel model = r.layout();
        ASSERT_EQ(model.pageCount(), c.pages);

        // expectedRow carries across pages, so detail rows must come out in order with none lost
        // or repeated at a break. pageSum gathers each page's amounts to check that page's
        // PageTotal.
        int expectedRow = 0;
        double grand = 0;
        for (int p = 0; p < model.pageCount(); ++p) {
            int heads = 0, feet = 0;
            double pageSum = 0;
            QString pageTotal;
            for (const PageItem& item : model.pages[p].items) {
                // The branches are tried in order. The N field is matched by its name, so the
                // Amount field item falls to the next detail branch, and the report header's text
                // matches no branch.
                if (item.section == SectionKind::PageHeader) {
                    ++heads;
                    EXPECT_EQ(item.text, QStringLiteral("Head %1").arg(p + 1));
                } else if (item.name == "Foot") {
                    ++feet;
                    EXPECT_EQ(item.text, QStringLiteral("Page %1 of %2").arg(p + 1).arg(c.pages));
                    // The footer's top is the page height 200 less the margin 10 and the footer
                    // height 20, however full the body above it is.
                    EXPECT_DOUBLE_EQ(item.rect.top(), 170);
                } else if (item.name == "PageTotal") {
                    pageTotal = item.text;
                } else if (item.section == SectionKind::Detail && item.name == "N") {
                    EXPECT_EQ(item.row, expectedRow);
                    EXPECT_EQ(item.value.toInt(), expectedRow + 1);
                    // The 0.001 allows for floating error in bottoms built up by adding row
                    // heights.
                    EXPECT_LE(item.rect.bottom(), 170.001);
                    ++expectedRow;
                } else if (item.section == SectionKind::Detail) {
                    pageSum += item.value.toDouble();
                } else if (item.name == "Total") {
                    EXPECT_EQ(p, c.pages - 1);
                    EXPECT_LE(item.rect.bottom(), 170.001);
                }
            }
            EXPECT_EQ(heads, 1) << "page " << p + 1;
            EXPECT_EQ(feet, 1) << "page " << p + 1;
            // The page footer's 0.00 format matches two fixed decimals. A page holding only the
            // report footer has no detail rows and must print 0.00.
            EXPECT_EQ(pageTotal, QString::number(pageSum, 'f', 2)) << "page " << p + 1;
            grand += pageSum;
        }
        EXPECT_EQ(expectedRow, c.rows);
        const auto& last = model.pages.last().items;
        const auto total = std::find_if(last.begin(), last.end(),
                                        [](const PageItem& i) { return i.name == "Total"; });
        ASSERT_NE(total, last.end());
        // The grand total must equal 1.25·n(n+1)/2 under the footer's format. For example, 12 rows
        // give 97.5, shown as 97.50.
        EXPECT_EQ(total->text, FieldFormat("#,##0.00").apply(1.25 * c.rows * (c.rows + 1) / 2));
    }
}

TEST_F(ReportLayoutTest, GroupsHaveHeadersFootersAndTheirOwnTotals) {
    connection().execute(
        "CREATE TABLE Inventory.tbListLines (LocationID TEXT, Station TEXT, ItemNo INTEGER, "
        "Description TEXT, Amount REAL)");
    const QStringList stations = {"EMERGENCY ROOM", "ICU", "OPERATING ROOM"};
    QHash<QString, double> totals;
    // i*3/300 puts rows 0–99, 100–199 and 200–299 in the three stations in order. The extra row at
    // location 17 must not appear: the header and total checks below would fail on a fourth
    // station.
    for (int i = 0; i < 300; ++i) {
        const QString station = stations.at(i * 3 / 300);
        connection().execute("INSERT INTO Inventory.tbListLines VALUES ('20', ?, ?, ?, ?)",
                             {station, i, QStringLiteral("Item %1").arg(i), 10.0 + i});
        totals[station] += 10.0 + i;
    }
    connection().execute("INSERT INTO Inventory.tbListLines VALUES ('17', 'ELSEWHERE', 1, 'x', 1)");
    Report r(reporttest::dataFile("GroupedList.rpt"));
    r.parameterFields()[0].setCurrentValue("20");
    ASSERT_TRUE(r.fill(connection()));
    const PageModel model = r.layout();
    ASSERT_GT(model.pageCount(), 3);

    QStringList headers;
    QStringList footerTotals;
    for (const Page& page : model.pages) {
        for (qsizetype i = 0; i < page.items.size(); ++i) {
            const PageItem& item = page.items[i];
            if (item.section == SectionKind::GroupHeader) {
                headers << item.text;
                // Never left alone at the foot of a page: a detail row of its group follows.
                ASSERT_LT(i + 1, page.items.size());
                EXPECT_EQ(page.items[i + 1].section, SectionKind::Detail);
            }
            // Only footer text items that carry a valid value are collected as totals, so footer
            // items without a value are skipped.
            if (item.section == SectionKind::GroupFooter && item.kind == ItemKind::Text &&
                item.value.isValid())
                footerTotals << item.text;
        }
    }
    // The headers must come out once per station and in query order, even though a group runs over
    // several pages.
    EXPECT_EQ(headers, stations);
    QStringList expected;
    for (const QString& s : stations)
        expected << FieldFormat("#,##0.00").apply(totals.value(s));
    EXPECT_EQ(footerTotals, expected);
    const QString lastPage = reporttest::pageTexts(model).last();
    EXPECT_TRUE(lastPage.contains("300 lines")) << lastPage.toStdString();
    // 300 rows of 10+i sum to 300·10 + 299·300/2 = 3000 + 44850 = 47,850.00. The division is exact
    // because 299·300 is even.
    EXPECT_TRUE(lastPage.contains(FieldFormat("#,##0.00").apply(300 * 10.0 + 299 * 300 / 2)))
        << lastPage.toStdString();
}

TEST_F(ReportLayoutTest, LongDescriptionsGrowTheirRowAndPushTheNextOneDown) {
    createSlipLines();
    const QString longText = "AMOXICILLIN 500 MG CAPSULE (AMOXIL) TAKE ONE CAPSULE THREE TIMES A "
                             "DAY FOR SEVEN DAYS AFTER MEALS";
    addSlipLine("U01", "0001234", 1, longText, 21, 147);
    addSlipLine("U01", "0001234", 2, "PARACETAMOL 500 MG TABLET", 10, 25);
    auto r = openSlip(slipValues());
    ASSERT_TRUE(r->fill(connection()));
    const PageModel model = r->layout();
    QList<PageItem> descriptions;
    for (const PageItem& item : model.pages[0].items)
        if (item.name == "Description")
            descriptions << item;
    ASSERT_EQ(descriptions.size(), 2);
    const PageItem& first = descriptions[0];
    // The long text wraps into several runs, each within the item's width and starting no further
    // left than the item. Joined with single spaces they give back the whole text, so wrapping
    // neither drops nor splits a word.
    ASSERT_GE(first.runs.size(), 2);
    QStringList words;
    for (const TextRun& run : first.runs) {
        EXPECT_LE(run.rect.width(), first.rect.width() + 0.01);
        EXPECT_GE(run.rect.left(), first.rect.left());
        words << run.text;
    }
    EXPECT_EQ(words.join(' '), longText);
    // The grown row is taller than one line, the next row starts no higher than its bottom, and
    // that next row's short text stays on one run.
    EXPECT_GT(first.rect.height(), 11);
    EXPECT_GE(descriptions[1].rect.top(), first.rect.bottom());
    EXPECT_EQ(descriptions[1].runs.size(), 1);
}

// A text that grows pushes down what stands below it in its band: the rows under it, the line
// under them, the box around them (which stretches), and the band's end; two texts growing side
// by side push what is under them down once, by the more of the two. What stands beside a growing
// text stays. The pages a report is laid out in one at a time are the same.
TEST_F(ReportLayoutTest, AGrowingTextPushesWhatStandsBelowItDown) {
    // Name and Doctor can grow and sit side by side at y 4, and Adm beside them cannot grow.
    // Below, the Rule line and the unnamed box sit under or around them.
    const QString path = writeDefinition(QStringLiteral("Grows.rpt"), R"({
        "page": {"width": 300, "height": 400, "margins": 10},
        "parameters": [{"name": "NAME"}, {"name": "DOCTOR"}, {"name": "ADMNUM"}],
        "sections": {
            "reportHeader": {"height": 60, "items": [
                {"type": "box", "x": 0, "y": 0, "width": 280, "height": 50},
                {"type": "text", "name": "Name", "x": 4, "y": 4, "width": 100, "height": 10,
                 "text": "{?NAME}", "canGrow": true},
                {"type": "text", "name": "Doctor", "x": 110, "y": 4, "width": 100, "height": 10,
                 "text": "{?DOCTOR}", "canGrow": true},
                {"type": "text", "name": "Adm", "x": 220, "y": 4, "width": 56, "height": 10,
                 "text": "{?ADMNUM}"},
                {"type": "text", "name": "Below", "x": 4, "y": 16, "width": 100, "height": 10,
                 "text": "Hosp. No."},
                {"type": "line", "name": "Rule", "x": 0, "y": 30, "width": 280, "height": 0}]},
            "pageFooter": {"height": 12, "items": [
                {"type": "text", "name": "Foot", "width": 100, "height": 10, "text": "Page {#Page}"}]}}})");
    Report r(path);
    const QString name = "DELA CRUZ-SANTISTEBAN Y MAGSAYSAY-ARELLANO, MARIA CONCEPCION B.";
    const QString doctor = "BAUTISTA-VILLANUEVA, MARIO LUNA";
    for (auto& field : r.parameterFields())
        field.setCurrentValue(field.name() == "NAME"     ? name
                              : field.name() == "DOCTOR" ? doctor
                                                         : QString("2500004"));
    // This definition names no tables or queries, and it is laid out without a fill.
    const PageModel model = r.layout();
    QHash<QString, PageItem> at;
    for (const PageItem& item : model.pages[0].items)
        at.insert(item.name, item);
    // The box has no name, so it is taken as the page's first item. That works because the report
    // header's items come out in the order the definition lists them.
    at.insert("Box", model.pages[0].items.first());
    const PageItem& grown = at.value("Name");
    ASSERT_GE(grown.runs.size(), 3);
    // by is how far Name grew past its height of 10. Positions include the margin of 10: Adm stays
    // at 4+10 = 14, Below moves from 26 to 26+by, and the rule moves from 40 to 40+by. The box
    // keeps its top at 10 while its height of 50 stretches by the same amount. Doctor grew less
    // than Name, so only Name's growth counts.
    const double by = grown.rect.height() - 10;
    EXPECT_GE(at.value("Doctor").runs.size(), 2);
    EXPECT_GT(grown.runs.size(), at.value("Doctor").runs.size());
    EXPECT_DOUBLE_EQ(at.value("Adm").rect.top(), 14);
    EXPECT_DOUBLE_EQ(at.value("Below").rect.top(), 26 + by);
    EXPECT_GE(at.value("Below").rect.top(), grown.rect.bottom());
    EXPECT_DOUBLE_EQ(at.value("Rule").rect.top(), 40 + by);
    EXPECT_DOUBLE_EQ(at.value("Box").rect.top(), 10);
    EXPECT_DOUBLE_EQ(at.value("Box").rect.height(), 50 + by);

    // Paged one at a time, the page is the same.
    const std::shared_ptr<PageSource> pages = r.pages();
    ASSERT_EQ(pages->pageCount(), 1);
    ASSERT_EQ(pages->page(0).items.size(), model.pages[0].items.size());
    for (qsizetype i = 0; i < model.pages[0].items.size(); ++i)
        EXPECT_EQ(pages->page(0).items[i].rect, model.pages[0].items[i].rect) << i;
}

// A text that does not grow shows its whole value all the same: where it does not fit its item,
// its font is made smaller until it does, on the lines the item's height holds and with no word
// (no amount) broken; a text that fits keeps its font.
TEST_F(ReportLayoutTest, ATextThatDoesNotGrowIsMadeSmallerToShowWhole) {
    const QString path = writeDefinition(QStringLiteral("Fits.rpt"), R"({
        "page": {"width": 300, "height": 200, "margins": 10},
        "font": {"size": 8},
        "parameters": [{"name": "AMOUNT"}, {"name": "NAME"}, {"name": "SHORT"}],
        "sections": {
            "reportHeader": {"height": 60, "items": [
                {"type": "text", "name": "Amount", "width": 40, "height": 11, "text": "{?AMOUNT}",
                 "align": "right"},
                {"type": "text", "name": "Name", "y": 20, "width": 100, "height": 22, "text": "{?NAME}"},
                {"type": "text", "name": "Short", "y": 44, "width": 100, "height": 11, "text": "{?SHORT}"}]}}})");
    Report r(path);
    const QString amount = "9,999,999,999.99";
    const QString name = "DELA CRUZ-SANTISTEBAN Y MAGSAYSAY-ARELLANO, MARIA CONCEPCION B.";
    for (auto& field : r.parameterFields())
        field.setCurrentValue(field.name() == "AMOUNT" ? amount
                              : field.name() == "NAME" ? name
                                                       : QString("2500004"));
    const PageModel model = r.layout();
    QHash<QString, PageItem> at;
    for (const PageItem& item : model.pages[0].items)
        at.insert(item.name, item);

    // The amount is one word, so it stays a single run and its font drops below 8 until its width
    // is at most 40. The item keeps its height of 11.
    const PageItem& fitted = at.value("Amount");
    ASSERT_EQ(fitted.runs.size(), 1);
    EXPECT_EQ(fitted.runs[0].text, amount);
    EXPECT_LT(fitted.font.size, 8);
    EXPECT_LE(fitted.runs[0].rect.width(), 40.01);
    EXPECT_DOUBLE_EQ(fitted.rect.height(), 11);

    // The name wraps into lines at a smaller font, each line inside the 22-high box, and together
    // the lines give back the full text. Short fits as it is and keeps the report's size 8.
    const PageItem& name2 = at.value("Name");
    QStringList lines;
    for (const TextRun& run : name2.runs) {
        lines << run.text;
        EXPECT_LE(run.rect.bottom(), name2.rect.bottom() + 0.01);
        EXPECT_LE(run.rect.width(), 100.01);
    }
    EXPECT_EQ(lines.join(' '), name);
    EXPECT_LT(name2.font.size, 8);

    EXPECT_DOUBLE_EQ(at.value("Short").font.size, 8);
}

// The smaller font is the largest quarter point at which the text fits (an amount, one word:
// where its width is at most the item's). A text too long for its item even at the smallest size
// keeps to the lines the item's height holds and prints nothing over what stands below it.
TEST_F(ReportLayoutTest, ATextMadeSmallerTakesTheLargestSizeThatFitsAndKeepsToItsItem) {
    // Each width needs a different shrink of the same amount. An item named W<width> is spliced
    // into the JSON for each one, and its trailing comma joins it to the items written after the
    // splice.
    const double widths[] = {40, 31, 22.5, 13};
    QByteArray items;
    for (const double width : widths)
        items += QStringLiteral(R"({"type": "text", "name": "W%1", "width": %1, "height": 11,
                                    "text": "{?AMOUNT}"},)")
                     .arg(width)
                     .toUtf8();
    const QString path = writeDefinition(QStringLiteral("Smallest.rpt"), R"({
        "page": {"width": 300, "height": 200, "margins": 10},
        "font": {"size": 8},
        "parameters": [{"name": "AMOUNT"}, {"name": "NAME"}],
        "sections": {
            "reportHeader": {"height": 60, "items": [)" + items + R"(
                {"type": "text", "name": "Tiny", "y": 20, "width": 4, "height": 2, "text": "{?NAME}"},
                {"type": "text", "name": "Below", "y": 22, "width": 100, "height": 10, "text": "Hosp. No."}]}}})");
    Report r(path);
    const QString amount = "9,999,999,999.99";
    for (auto& field : r.parameterFields())
        field.setCurrentValue(
            field.name() == "AMOUNT" ? amount : QString("DELA CRUZ-SANTISTEBAN, MARIA B."));
    const PageModel model = r.layout();
    QHash<QString, PageItem> at;
    for (const PageItem& item : model.pages[0].items)
        at.insert(item.name, item);

    TextMeasure measure;
    for (const double width : widths) {
        SCOPED_TRACE(width);
        const PageItem& item = at.value(QStringLiteral("W%1").arg(width));
        ReportFont font = item.font;
        ASSERT_LT(font.size, 8);
        // The size must be a whole number of quarter points and the largest that fits: one quarter
        // point more makes the amount wider than the item.
        EXPECT_DOUBLE_EQ(font.size * 4, std::floor(font.size * 4));
        EXPECT_LE(measure.width(font, amount), width + 0.01);
        font.size += 0.25;
        EXPECT_GT(measure.width(font, amount), width + 0.01);
    }

    // Tiny is 4 wide and 2 high, too small for the name at any size, so it ends at size 1. Its
    // lines must still stop above the top of Below, which starts at y 22.
    const PageItem& tiny = at.value("Tiny");
    EXPECT_DOUBLE_EQ(tiny.font.size, 1);
    ASSERT_FALSE(tiny.runs.isEmpty());
    for (const TextRun& run : tiny.runs)
        EXPECT_LE(run.rect.bottom(), at.value("Below").rect.top() + 0.01) << run.text.toStdString();
}

TEST_F(ReportLayoutTest, BarcodeItemsCarryTheSymbolAsAPicture) {
    createSlipLines();
    addSlipLine("U01", "CS-0001234", 1, "ITEM", 1, 1);
    auto r = openSlip(slipValues("CS-0001234"));
    ASSERT_TRUE(r->fill(connection()));
    const PageModel model = r->layout();
    const auto& items = model.pages[0].items;
    const auto it = std::find_if(items.begin(), items.end(),
                                 [](const PageItem& i) { return i.name == "SlipBarcode"; });
    ASSERT_NE(it, items.end());
    EXPECT_EQ(it->kind, ItemKind::Barcode);
    EXPECT_EQ(it->text, "CS-0001234");
    EXPECT_EQ(it->symbology, "code128");
    ASSERT_FALSE(it->picture.isNull());
    // The symbol is a single row of bars, 1 pixel high and more than 60 wide.
    EXPECT_EQ(it->picture.height(), 1);
    EXPECT_GT(it->picture.width(), 60);
    EXPECT_EQ(it->picture.pixelColor(0, 0), Qt::black); // a symbol starts with a bar

    // The preview paints the bars inside the item's box.
    const double dpi = 144;
    const QImage page = renderPage(model, 0, dpi);
    // Page coordinates are in points, so the item's rectangle is scaled by dpi/72 into pixels.
    // Counting dark-to-light changes along the box's middle row finds the painted bars, and more
    // than 40 changes shows bars rather than one filled block.
    const QRect box = QRectF(it->rect.topLeft() * dpi / 72, it->rect.size() * dpi / 72).toRect();
    int edges = 0;
    const int y = box.center().y();
    for (int x = box.left() + 1; x <= box.right(); ++x)
        edges += (qGray(page.pixel(x, y)) < 128) != (qGray(page.pixel(x - 1, y)) < 128);
    EXPECT_GT(edges, 40);

    // A QR symbol is square and at least 21 modules a side, the smallest QR size. abc-123 encodes
    // in Code 39, but '~' raises an AppError whose message names the symbology and the text.
    const QImage qr = encodeBarcode(Symbology::QrCode, "PH0001234|AMOXICILLIN");
    EXPECT_EQ(qr.width(), qr.height());
    EXPECT_GE(qr.width(), 21);
    EXPECT_FALSE(encodeBarcode(Symbology::Code39, "abc-123").isNull());
    try {
        encodeBarcode(Symbology::Code39, "50% ~off");
        ADD_FAILURE() << "Code 39 took a '~'";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.description().startsWith("The code39 barcode cannot carry \"50% ~off\""))
            << e.description().toStdString();
    }
}

TEST_F(ReportLayoutTest, LayoutNeedsTheDataFirst) {
    createSlipLines();
    auto r = openSlip(slipValues());
    try {
        // Calling layout before fill throws an AppError that names the report.
        r->layout();
        ADD_FAILURE() << "laid out without data";
    } catch (const AppError& e) {
        EXPECT_EQ(e.description(),
                  "The report \"SampleSlip\" has not been filled from the database.");
    }
}
} // namespace
