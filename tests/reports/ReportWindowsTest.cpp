// The report date windows: captions and report types, the pickers, the income summary's rebuild
// and the senior-citizen report's supplier; and pictures of the report input windows.

#include "core/SharedDb.h"
#include "core/mdlMain.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "platform/db/Connection.h"
#include "platform/db/Registry.h"
#include "platform/db/Transaction.h"
#include "reports/frmLookup.h"
#include "reports/frmReports.h"
#include "reports/frmReportsRange.h"
#include "reports/frmView.h"
#include "support/CutText.h"
#include "support/PharmacyTest.h"
#include "support/Screenshot.h"
#include "support/SignIn.h"
#include "support/TestDataFolder.h"
#include "support/Waits.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <future>

namespace {

const QDateTime kNow(QDate(2026, 3, 15), QTime(10, 30));

class ReportWindowsTest : public support::PharmacyTest {
protected:
    void SetUp() override {
        PharmacyTest::SetUp();
        platform::clock::setFixed(kNow);
        support::signIn({.allComponents = false});
        // Each viewer showing, as "report inputs": what the viewer was asked to show.
        modals.on("frmView", [this](QDialog&) {
            const frmView::State& s = frmView::state();
            shown << QStringLiteral("%1 %2 %3-%4 [%5]")
                         .arg(s.WhatReport)
                         .arg(s.ReportDate.isValid() ? s.ReportDate.toString("yyyy-MM-dd") : "-")
                         .arg(s.StartDate, s.EndDate, s.SupplierID);
            if (onViewer)
                onViewer();
            return int(QDialog::Rejected);
        });
    }

    // A line this workstation's summary kept from an earlier range.
    static void addStaleSummaryLine() {
        mdlMain::sessionConnection().execute(
            "INSERT INTO Inventory.tbPharmaIncomeSummary (HostID, SummaryDate, CashSales) "
            "VALUES (Host_ID(), '2025-01-01', 5)");
    }

    // A charge line of an admission posted at that moment.
    void addCharge(const QString& when, double amount) {
        folder.addRow("Inventory.tbInvStockCard", {{"IdNum", "900001"},
                                                   {"ItemID", "99001"},
                                                   {"TransDate", when},
                                                   {"SummaryCode", "PH"},
                                                   {"LocationID", "20"},
                                                   {"Quantity", 1},
                                                   {"Amount", amount}});
    }

    template <typename Window> std::unique_ptr<Window> open(qint16 type) {
        Window::setReportType(type);
        auto w = std::make_unique<Window>();
        w->show();
        return w;
    }

    support::TestDataFolder folder;
    QStringList shown;
    std::function<void()> onViewer;
};

// Each report type: its caption and the viewer's report it asks for with the picked date; 6 and
// unknown types show nothing. The window stays open for the next report.
TEST_F(ReportWindowsTest, ReportDateWindowAsksTheViewerForItsTypesReport) {
    const QList<std::tuple<qint16, QString, QString>> cases = {
        {1, "Daily Income Report", "4 2026-03-14 - []"},
        {2, "Daily Discharge Report", "2 2026-03-14 - []"},
        {3, "Patients for Discharge", "14 2026-03-14 - []"},
        {4, "OPD Daily Income Report", "5 2026-03-14 - []"},
        {5, "Cash Daily Income Report", "8 2026-03-14 - []"},
        {6, "Reports", ""},
        {7, "Reports", "12 2026-03-14 - []"},
        {8, "Reports", "13 2026-03-14 - []"},
        {27, "Reports", ""},
    };
    for (const auto& [type, caption, request] : cases) {
        SCOPED_TRACE(type);
        shown.clear();
        auto w = open<frmReports>(type);
        EXPECT_EQ(w->windowTitle(), caption);
        auto* picker = w->findChild<QDateEdit*>("dpReportDate");
        EXPECT_EQ(picker->date(), kNow.date());
        picker->setDate(kNow.date().addDays(1)); // no later day than today
        EXPECT_EQ(picker->date(), kNow.date());
        picker->setDate(kNow.date().addDays(-1));
        w->findChild<QPushButton*>("cmdGenerate")->click();
        EXPECT_EQ(shown.join(""), request);
        EXPECT_TRUE(w->isVisible());
    }
}

// A date typed past today is refused with a word and the box keeps its date (the plain box took
// the day typed before the refused digit): at once when its year is typed, where the typing stops
// (Enter) when a day alone was typed, as the year may still follow; the calendar draws the days
// it will not take as disabled, the others as days to pick.
TEST_F(ReportWindowsTest, DateBoxesRefuseWhatTheyCannotTakeAndShowIt) {
    auto reports = open<frmReports>(3);
    auto range = open<frmReportsRange>(1);
    for (QDateEdit* picker :
         {reports->findChild<QDateEdit*>("dpReportDate"),
          range->findChild<QDateEdit*>("dpStartDate"), range->findChild<QDateEdit*>("dpEndDate")}) {
        SCOPED_TRACE(picker->objectName().toStdString());
        const struct {
            QDateTimeEdit::Section section;
            const char* typed;
            bool enter; // Enter after the digits
            const char* refused;
        } cases[] = {
            {QDateTimeEdit::DaySection, "16", true, "03/16/2026"},
            {QDateTimeEdit::YearSection, "2027", false, "03/15/2027"},
        };
        for (const auto& c : cases) {
            picker->setDate(kNow.date());
            picker->setFocus();
            picker->setSelectedSection(c.section);
            messages.expect(QStringLiteral("%1 cannot be chosen: the latest date is 03/15/2026.")
                                .arg(c.refused));
            QTest::keyClicks(picker, c.typed);
            if (c.enter)
                QTest::keyClick(picker, Qt::Key_Return);
            messages.verify();
            EXPECT_EQ(messages.shown().last().icon, platform::vbExclamation);
            EXPECT_EQ(picker->date(), kNow.date());
            EXPECT_EQ(picker->text(), "03/15/2026");
        }
        // A day that can be taken is taken without a word, also on leaving the box (the first Tab
        // is the move to the year the typing made).
        picker->setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClicks(picker, "12");
        QTest::keyClick(picker, Qt::Key_Tab);
        QTest::keyClick(picker, Qt::Key_Tab);
        EXPECT_EQ(picker->date(), QDate(2026, 3, 12));
        EXPECT_EQ(picker->maximumDate(), kNow.date());

        // The pop-up: the 20th (after today) looks disabled beside the 12th (a weekday too).
        QCalendarWidget* calendar = picker->calendarWidget();
        ASSERT_NE(calendar, nullptr);
        calendar->setCurrentPage(2026, 3);
        calendar->resize(320, 220);
        auto* days = calendar->findChild<QTableView*>();
        ASSERT_NE(days, nullptr);
        const QImage drawn = calendar->grab().toImage();
        const auto darkest = [&](int day) {
            for (int r = 0; r < days->model()->rowCount(); ++r)
                for (int c = 0; c < days->model()->columnCount(); ++c) {
                    const QModelIndex at = days->model()->index(r, c);
                    if (at.data().toString() != QString::number(day))
                        continue;
                    QRect cell = days->visualRect(at);
                    cell.moveTopLeft(days->viewport()->mapTo(calendar, cell.topLeft()));
                    int least = 255;
                    for (int y = cell.top(); y <= cell.bottom(); ++y)
                        for (int x = cell.left(); x <= cell.right(); ++x)
                            least = std::min(least, qGray(drawn.pixel(x, y)));
                    return least;
                }
            ADD_FAILURE() << "no day " << day;
            return 0;
        };
        EXPECT_GT(darkest(20), darkest(12) + 40);
    }
}

// The income summary: both pickers on today, no supplier frame, and each Generate rebuilds the
// figures for the range before the report shows them.
TEST_F(ReportWindowsTest, IncomeSummaryIsRebuiltBeforeEachShowing) {
    auto w = open<frmReportsRange>(1);
    EXPECT_EQ(w->windowTitle(), "Income Summary Report");
    EXPECT_FALSE(w->findChild<QWidget*>("frameSupplier")->isVisible());
    auto* start = w->findChild<QDateEdit*>("dpStartDate");
    auto* end = w->findChild<QDateEdit*>("dpEndDate");
    EXPECT_EQ(start->date(), kNow.date());
    end->setDate(kNow.date().addDays(3));
    EXPECT_EQ(end->date(), kNow.date());
    start->setDate(QDate(2026, 3, 1));

    // A line left from an earlier range, and a charge of the range.
    addStaleSummaryLine();
    addCharge("2026-03-10 08:00:00", 125.5);
    QStringList lines;
    onViewer = [&] {
        const db::Recordset rs = folder.query("SELECT SummaryDate, InPatientCharges FROM "
                                              "Inventory.tbPharmaIncomeSummary ORDER BY "
                                              "SummaryDate");
        for (int r = 0; r < rs.recordCount(); ++r)
            lines << rs.value(r, 0).toString() + " " + rs.value(r, 1).toString();
    };
    w->findChild<QPushButton*>("cmdGenerate")->click();
    EXPECT_EQ(shown, QStringList({"6 - 03/01/2026-03/15/2026 []"}));
    EXPECT_TRUE(lines.contains("2026-03-10 125.5")) << lines.join(", ").toStdString();
    EXPECT_FALSE(lines.join(",").contains("2025-01-01"));

    // Again: the lines are made anew, never added up twice.
    lines.clear();
    addCharge("2026-03-10 09:00:00", 10);
    w->findChild<QPushButton*>("cmdGenerate")->click();
    EXPECT_EQ(shown.size(), 2);
    EXPECT_TRUE(lines.contains("2026-03-10 135.5")) << lines.join(", ").toStdString();
    EXPECT_TRUE(w->isVisible());

    // Any other type: "Reports", and Generate shows nothing.
    auto other = open<frmReportsRange>(6);
    EXPECT_EQ(other->windowTitle(), "Reports");
    EXPECT_FALSE(other->findChild<QWidget*>("frameSupplier")->isVisible());
    other->findChild<QPushButton*>("cmdGenerate")->click();
    EXPECT_EQ(shown.size(), 2);
}

// A failing rebuild shows its description, no report, and leaves the figures as they were.
TEST_F(ReportWindowsTest, FailingRebuildShowsItsErrorAndNoReport) {
    addStaleSummaryLine();
    folder.refuse("nospace", "Inventory.tbPharmaIncomeSummary", "INSERT", "The disk is full.");
    addCharge("2026-03-15 08:00:00", 1);
    messages.expect("The disk is full.", platform::vbOK,
                    [](const platform::MessageBoxCall& c) { EXPECT_EQ(c.icon, 0); });
    auto w = open<frmReportsRange>(1);
    w->findChild<QPushButton*>("cmdGenerate")->click();
    messages.verify();
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(
        folder.query("SELECT count(*) FROM Inventory.tbPharmaIncomeSummary").value(0, 0).toInt(),
        1);
    EXPECT_TRUE(w->isVisible());
}

// A rebuild that takes long shows its progress while no write transaction of the window's own
// thread is open (the rebuild holds the write lock on a connection of its own); a Cancel taken
// between its steps rolls it back, leaves the figures as they were and shows no report.
TEST_F(ReportWindowsTest, CancelledRebuildLeavesTheFiguresAsTheyWere) {
    addStaleSummaryLine();
    addCharge("2026-03-15 08:00:00", 1);
    auto w = open<frmReportsRange>(1);
    const QString load = "Inventory.PharmaIncomeSummary_Load";
    const db::Registry::Procedure original = db::Registry::procedure(load);
    bool sawProgress = false;
    // The second step goes on once the window has shown its progress (as it does past a
    // second) and the user has cancelled there.
    db::Registry::addProcedure(load, [&](db::Connection& c, const QVariantList& args) {
        if (QThread::currentThread() == w->thread()) {
            ADD_FAILURE() << "the rebuild holds the write lock on the window's thread";
            return original(c, args);
        }
        const auto cancelled = std::make_shared<std::promise<void>>();
        QMetaObject::invokeMethod(
            w.get(),
            [&, cancelled] {
                auto* progress = w->findChild<QProgressDialog*>("dlgProgress");
                if (progress) {
                    EXPECT_FALSE(db::writeTransactionOpen());
                    EXPECT_FALSE(mdlMain::sessionConnection().inTransaction());
                    progress->show();
                    sawProgress = progress->isVisible();
                    QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
                }
                cancelled->set_value();
            },
            Qt::QueuedConnection);
        // A window that ran no events while it waited would never show its progress.
        support::waitFor(cancelled->get_future(),
                         QStringLiteral("the window to show its progress while it waits"));
        return original(c, args);
    });
    w->findChild<QPushButton*>("cmdGenerate")->click();
    db::Registry::addProcedure(load, original);
    EXPECT_TRUE(sawProgress);
    EXPECT_TRUE(shown.isEmpty());
    const db::Recordset rows =
        folder.query("SELECT SummaryDate FROM Inventory.tbPharmaIncomeSummary");
    ASSERT_EQ(rows.recordCount(), 1);
    EXPECT_EQ(rows.value(0, 0).toString().left(10), "2025-01-01");
    EXPECT_TRUE(w->isVisible());
}

// The senior-citizen report: the supplier frame, the supplier search and the supplier the window
// names passed: a blank box is every supplier, a code typed and not searched is searched first,
// and one the search does not take gives no report.
TEST_F(ReportWindowsTest, SeniorCitizenReportTakesTheSupplierGiven) {
    auto w = open<frmReportsRange>(27);
    EXPECT_EQ(w->windowTitle(), "Senior Citizen Dispensed Report");
    EXPECT_TRUE(w->findChild<QWidget*>("frameSupplier")->isVisible());
    auto* code = w->findChild<QLineEdit*>("txtSupplierCode");
    auto* name = w->findChild<QLabel*>("lblSupplierName");
    auto* generate = w->findChild<QPushButton*>("cmdGenerate");
    modals.on("frmLookup", [](QDialog&) { return int(QDialog::Rejected); });

    generate->click();
    code->setText(" 77 ");
    generate->click();
    EXPECT_EQ(modals.shown("frmLookup"), 1);
    EXPECT_EQ(code->text(), " 77 ");
    EXPECT_EQ(name->text(), "");

    code->setText("bayview");
    w->cmdSearch_Click(); // one match: no window
    EXPECT_EQ(code->text(), "2");
    EXPECT_EQ(name->text(), "BAYVIEW PHARMA TRADING CORP.");
    generate->click();

    // Several matches: the window; cancelled, the name stays and the code box shows its
    // supplier's code again, never a code the report would take under another's name.
    code->setText("M");
    w->cmdSearch_Click();
    EXPECT_EQ(modals.shown("frmLookup"), 2);
    EXPECT_EQ(code->text(), "2");
    EXPECT_EQ(name->text(), "BAYVIEW PHARMA TRADING CORP.");
    // Typed over and not searched: Generate searches it first and reports nothing here.
    code->setText("M");
    generate->click();
    EXPECT_EQ(modals.shown("frmLookup"), 3);
    EXPECT_EQ(code->text(), "2");
    // A blank code clears the name and searches nothing.
    code->setText("  ");
    w->cmdSearch_Click();
    EXPECT_EQ(name->text(), "");
    EXPECT_EQ(modals.shown("frmLookup"), 3);

    EXPECT_EQ(shown,
              QStringList({"27 - 03/15/2026-03/15/2026 []", "27 - 03/15/2026-03/15/2026 [2]"}));
}

// A failing supplier search shows its description in a plain box; the window stays as it was.
TEST_F(ReportWindowsTest, FailingSupplierSearchShowsItsError) {
    folder.exec("UPDATE Inventory.tbInvSupplier SET FreeGoods = NULL WHERE SupplierID = '2'");
    messages.expect("Null", platform::vbOK,
                    [](const platform::MessageBoxCall& c) { EXPECT_EQ(c.icon, 0); });
    auto w = open<frmReportsRange>(27);
    auto* code = w->findChild<QLineEdit*>("txtSupplierCode");
    code->setText("BAYVIEW");
    w->cmdSearch_Click();
    messages.verify();
    EXPECT_EQ(code->text(), "BAYVIEW");
    EXPECT_TRUE(w->isVisible());
}

// The input windows as the user sees them: no caption cut.
TEST_F(ReportWindowsTest, PicturesOfTheInputWindows) {
    auto daily = open<frmReports>(5);
    EXPECT_TRUE(support::cutCaptions(*daily).isEmpty())
        << support::cutCaptions(*daily).join(", ").toStdString();
    support::keepPicture(*daily, "frmReports");

    auto summary = open<frmReportsRange>(1);
    EXPECT_TRUE(support::cutCaptions(*summary).isEmpty());
    support::keepPicture(*summary, "frmReportsRange-income");

    auto range = open<frmReportsRange>(27);
    range->findChild<QLineEdit*>("txtSupplierCode")->setText("GOLD");
    range->cmdSearch_Click();
    EXPECT_TRUE(support::cutCaptions(*range).isEmpty())
        << support::cutCaptions(*range).join(", ").toStdString();
    support::keepPicture(*range, "frmReportsRange");

    frmLookup::setSearchString("S");
    frmLookup::setLookupType(1);
    frmLookup lookup;
    lookup.show();
    EXPECT_TRUE(support::cutCaptions(lookup).isEmpty())
        << support::cutCaptions(lookup).join(", ").toStdString();
    support::keepPicture(lookup, "frmLookup");
}

} // namespace
