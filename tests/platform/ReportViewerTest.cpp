// The viewer control: pages, zoom and the group tree of a laid-out report.

#include "ReportTest.h"

#include "platform/db/Transaction.h"

#include "platform/report/ReportViewer.h"

#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <cmath>

namespace {
using namespace platform::report;
using reporttest::ReportFixture;

class ReportViewerTest : public ReportFixture {
protected:
    PageModel groupedList(int perStation, const QString& station = QStringLiteral("STATION")) {
        return groupedReport(perStation, station)->layout();
    }
    std::unique_ptr<Report> groupedReport(int perStation,
                                          const QString& station = QStringLiteral("STATION")) {
        connection().execute(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS Inventory.tbListLines (LocationID TEXT, Station TEXT, "
            "ItemNo INTEGER, Description TEXT, Amount REAL)"));
        db::Transaction rows(connection());
        for (int i = 0; i < 3 * perStation; ++i)
            connection().execute(
                QStringLiteral("INSERT INTO Inventory.tbListLines VALUES ('20', ?, ?, ?, ?)"),
                {QStringLiteral("%1 %2").arg(station).arg(i / perStation), i,
                 QStringLiteral("ITEM %1").arg(i), 10.0});
        rows.commit();
        auto r = std::make_unique<Report>(reporttest::dataFile("GroupedList.rpt"));
        r->parameterFields()[0].setCurrentValue("20");
        r->tables()[0].setLocation("Inventory.dbo.tbListLines");
        EXPECT_TRUE(r->fill(connection()));
        return r;
    }
    template <typename T> static T* part(ReportViewer& v, const char* name) {
        T* found = v.findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
};

TEST_F(ReportViewerTest, PagesMoveByButtonAndKeyAndTheLabelFollows) {
    ReportViewer viewer;
    viewer.resize(900, 700);
    viewer.show();
    EXPECT_FALSE(part<QToolButton>(viewer, "btnPrint")->isEnabled());
    viewer.setReport(groupedList(60));
    const int pages = viewer.pageCount();
    ASSERT_GE(pages, 4);
    auto* label = part<QLabel>(viewer, "lblPage");
    EXPECT_EQ(label->text(), QStringLiteral("Page 1 of %1").arg(pages));
    EXPECT_FALSE(part<QToolButton>(viewer, "btnPreviousPage")->isEnabled());

    part<QToolButton>(viewer, "btnNextPage")->click();
    EXPECT_EQ(viewer.currentPage(), 1);
    part<QToolButton>(viewer, "btnLastPage")->click();
    EXPECT_EQ(label->text(), QStringLiteral("Page %1 of %1").arg(pages));
    EXPECT_FALSE(part<QToolButton>(viewer, "btnNextPage")->isEnabled());
    QTest::keyClick(&viewer, Qt::Key_PageUp);
    EXPECT_EQ(viewer.currentPage(), pages - 2);
    QTest::keyClick(&viewer, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(viewer.currentPage(), 0);
    part<QToolButton>(viewer, "btnPreviousPage")->click(); // disabled: nothing happens
    EXPECT_EQ(viewer.currentPage(), 0);

    // Zoom: the picture grows with it; "Page Width" fits the page into the view.
    viewer.setZoom(100);
    const int at100 = viewer.pagePicture().width();
    viewer.setZoom(200);
    EXPECT_NEAR(viewer.pagePicture().width(), 2 * at100, 2);
    EXPECT_EQ(part<QComboBox>(viewer, "cboZoom")->currentText(), "200%");
    viewer.setZoom(0);
    EXPECT_LT(viewer.pagePicture().width(), viewer.width());

    // The toolbar asks the owner to print and export.
    QSignalSpy print(&viewer, &ReportViewer::printRequested);
    QSignalSpy exports(&viewer, &ReportViewer::exportRequested);
    part<QToolButton>(viewer, "btnPrint")->click();
    part<QToolButton>(viewer, "btnExportRtf")->click();
    EXPECT_EQ(print.count(), 1);
    ASSERT_EQ(exports.count(), 1);
    EXPECT_EQ(exports.at(0).at(0).value<ExportFormat>(), ExportFormat::RichText);

    viewer.clear();
    EXPECT_TRUE(label->text().isEmpty());
    EXPECT_TRUE(viewer.pagePicture().isNull());
}

TEST_F(ReportViewerTest, GroupHeadingsOpenTheirPagesUnlessTheTreeIsSwitchedOff) {
    ReportViewer viewer;
    viewer.resize(900, 700);
    viewer.show();
    viewer.setReport(groupedList(60));
    auto* tree = part<QTreeWidget>(viewer, "treGroups");
    ASSERT_TRUE(tree->isVisible());
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    EXPECT_EQ(root->text(0), "Issued Medicines by Station");
    ASSERT_EQ(root->childCount(), 3);
    EXPECT_EQ(root->child(2)->text(0), "STATION 2");

    // Station 2 starts on the page whose items print its heading.
    int expected = -1;
    for (int p = 0; p < viewer.pageCount() && expected < 0; ++p)
        for (const PageItem& item : viewer.report().pages.at(p).items)
            if (item.section == SectionKind::GroupHeader && item.text == "STATION 2")
                expected = p;
    ASSERT_GT(expected, 0);
    emit tree->itemClicked(root->child(2), 0);
    EXPECT_EQ(viewer.currentPage(), expected);

    viewer.setDisplayGroupTree(false);
    EXPECT_FALSE(tree->isVisible());
    EXPECT_FALSE(part<QToolButton>(viewer, "btnGroupTree")->isEnabled());
}

// A page at 100 % in a viewer 1280 wide, upright or lying, beside a tree of a station's heading:
// the tree gives the page the room it needs, so that the whole paper shows, its right margin too,
// and the heading shows whole beside it. Headings too long for both: the tree leaves the page what
// it prints (its margin may hide behind the tree, never a column). Where the page cannot fit
// (200 %) the tree keeps its own width.
TEST_F(ReportViewerTest, TheTreeLeavesThePageItsWidthWhereBothFit) {
    const struct {
        bool lying;
        QString heading;
        bool paperWhole;
    } cases[] = {
        {false, QStringLiteral("STATION: Intensive Care Unit"), true},
        {true, QStringLiteral("STATION: Intensive Care Unit"), true},
        {true, QStringLiteral("STATION OF THE SOUTH WING FOR MEDICAL AND SURGICAL CASES"), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE((c.lying ? "landscape " : "portrait ") + c.heading.toStdString());
        ReportViewer viewer;
        viewer.resize(1280, 900);
        viewer.show();
        PageModel model = groupedList(3, c.heading);
        if (c.lying != (model.pageSize.width() > model.pageSize.height()))
            model.pageSize = model.pageSize.transposed();
        viewer.setReport(std::move(model));
        auto* tree = part<QTreeWidget>(viewer, "treGroups");
        ASSERT_TRUE(tree->isVisible());
        auto* scroll = viewer.findChild<QScrollArea*>();
        ASSERT_NE(scroll, nullptr);
        ASSERT_EQ(viewer.zoom(), 100);
        // What the page prints (its margin aside), and the paper with its border around it,
        // against what the view shows of it from the left.
        double printed = 0;
        for (const PageItem& item : viewer.report().pages.at(0).items)
            printed = std::max(printed, item.rect.right());
        const double paper = viewer.report().pageSize.width();
        const auto hidden = [&](double points, int border) {
            return border + int(std::ceil(points * 96 / 72 * viewer.zoom() / 100.0)) -
                   scroll->viewport()->width();
        };
        EXPECT_LE(hidden(printed, 12), 0) << "tree " << tree->width();
        if (c.paperWhole) {
            EXPECT_LE(hidden(paper, 24), 0) << "tree " << tree->width();
            QTreeWidgetItem* station = tree->topLevelItem(0)->child(0);
            ASSERT_NE(station, nullptr);
            EXPECT_LE(tree->visualItemRect(station).left() +
                          tree->fontMetrics().horizontalAdvance(station->text(0)),
                      tree->viewport()->width())
                << "the heading is cut";
        }
        EXPECT_GE(tree->width(), 160);

        viewer.setZoom(200);
        EXPECT_GT(hidden(paper, 24), 0);
        if (!c.paperWhole) {
            EXPECT_GT(tree->width(), 280) << "the headings are long: the tree takes its own width";
        }
    }
}

// A report whose pages are still being found until the test lets the search end (or someone
// waits for the count): the pages themselves come from the report laid out page by page.
class PagesStillFound final : public PageSource {
public:
    explicit PagesStillFound(std::shared_ptr<PageSource> pages) : pages_(std::move(pages)) {}
    const PageModel& description() const override { return pages_->description(); }
    int pageCount() const override {
        finish();
        return pages_->pageCount();
    }
    int knownPageCount() const override { return done_ ? pages_->pageCount() : -1; }
    bool hasPage(int index) const override { return pages_->hasPage(index); }
    void whenPaged(std::function<void()> done) override {
        if (done_)
            done();
        else
            waiting_.push_back(std::move(done));
    }
    const Page& page(int index) override { return pages_->page(index); }
    QList<GroupHeading> groupHeadings() override {
        finish();
        return pages_->groupHeadings();
    }

    // The search ends, as it does once someone waits for the count.
    void finish() const {
        done_ = true;
        for (const auto& f : std::exchange(waiting_, {}))
            f();
    }

private:
    std::shared_ptr<PageSource> pages_;
    mutable bool done_ = false;
    mutable std::vector<std::function<void()>> waiting_;
};

// Page 1 shows before the count and the tree are known; they show once they are, and the last
// page waits for them.
TEST_F(ReportViewerTest, ThePageCountAndTheTreeFollowTheFirstPage) {
    const auto report = groupedReport(60);
    const int pages = report->pages()->pageCount();
    ASSERT_GE(pages, 4);
    ReportViewer viewer;
    viewer.resize(900, 700);
    viewer.show();
    auto* label = part<QLabel>(viewer, "lblPage");
    auto* tree = part<QTreeWidget>(viewer, "treGroups");
    auto* treeButton = part<QToolButton>(viewer, "btnGroupTree");

    auto found = std::make_shared<PagesStillFound>(report->pages(Paging::OnAThread));
    viewer.setReport(found);
    EXPECT_FALSE(viewer.pagePicture().isNull());
    EXPECT_EQ(label->text(), "Page 1 of ...");
    EXPECT_TRUE(part<QToolButton>(viewer, "btnNextPage")->isEnabled());
    EXPECT_TRUE(part<QToolButton>(viewer, "btnLastPage")->isEnabled());
    EXPECT_FALSE(tree->isVisible());
    EXPECT_FALSE(treeButton->isEnabled());
    QTest::keyClick(&viewer, Qt::Key_PageDown);
    EXPECT_EQ(viewer.currentPage(), 1);
    EXPECT_EQ(label->text(), "Page 2 of ...");

    found->finish();
    EXPECT_TRUE(QTest::qWaitFor([&] { return tree->isVisible(); }));
    EXPECT_EQ(label->text(), QStringLiteral("Page 2 of %1").arg(pages));
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 3);
    EXPECT_TRUE(treeButton->isEnabled());

    // The last page asked for before the count is known: the viewer waits for it.
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey);
        found = std::make_shared<PagesStillFound>(report->pages(Paging::OnAThread));
        viewer.setReport(found);
        EXPECT_EQ(label->text(), "Page 1 of ...");
        if (byKey)
            QTest::keyClick(&viewer, Qt::Key_End, Qt::ControlModifier);
        else
            part<QToolButton>(viewer, "btnLastPage")->click();
        EXPECT_EQ(viewer.currentPage(), pages - 1);
        EXPECT_EQ(label->text(), QStringLiteral("Page %1 of %1").arg(pages));
        EXPECT_FALSE(part<QToolButton>(viewer, "btnNextPage")->isEnabled());
        EXPECT_TRUE(QTest::qWaitFor([&] { return tree->isVisible(); }));
        EXPECT_EQ(tree->topLevelItem(0)->childCount(), 3);
    }

    // News of a report no longer shown does not wait for the one shown now.
    found = std::make_shared<PagesStillFound>(report->pages(Paging::OnAThread));
    viewer.setReport(found);
    auto shown = std::make_shared<PagesStillFound>(report->pages(Paging::OnAThread));
    viewer.setReport(shown);
    found->finish();
    QTest::qWait(0);
    EXPECT_EQ(label->text(), "Page 1 of ...");
    EXPECT_FALSE(tree->isVisible());
}

} // namespace
