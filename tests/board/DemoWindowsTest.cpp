// Every window with a grid or a list, opened on the demo hospital of `pharmacy-db init --demo` as
// the README's walks open it, with the demo's longest item names in its lines, at the program's
// font: every caption, heading and shown value is whole and stands by what it names, and no
// column is cut by the edge of its grid. The pictures go where PHARMACY_SCREENSHOTS says (folder
// "demo"), to look at them.

#include "support/BoardTest.h"

#include "core/Door.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/frmPatientList.h"
#include "platform/Modal.h"
#include "platform/widgets/FlexGrid.h"
#include "reports/frmLookup.h"
#include "reports/frmPDEA.h"
#include "reports/frmView.h"
#include "support/CutText.h"
#include "support/Keys.h"
#include "support/Screenshot.h"
#include "wardorders/frmTranscription.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

namespace boardtest {
namespace {

// The longest item names of the demo's formulary, by their barcodes.
const QString kLongestItem = QStringLiteral("4800051000815"); // FLUTICASONE + SALMETEROL ...
const QString kLongestItemCode = QStringLiteral("10082");
const QString kOutsideItem = QStringLiteral("4800051001850"); // INSULIN PEN (PATIENT'S OWN) ...

class DemoWindowsTest : public support::BoardTest {
protected:
    DemoWindowsTest() { content = support::TestDataFolder::Content::FullDemo; }

    void SetUp() override {
        BoardTest::SetUp();
        start();
    }

    static void showActive(QWidget& window) {
        window.show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
    }

    static void enter(const QString& text) {
        support::type(text);
        support::press(Qt::Key_Return);
    }

    // Keys `code` into the code cell of the line, as a scan or the keyboard does.
    static void keyLine(QWidget& window, int row, const QString& code) {
        EntryGrid* entry = window.findChild<EntryGrid*>();
        ASSERT_NE(entry, nullptr) << window.objectName().toStdString();
        entry->flexMSEntry()->setFocus();
        entry->SetCurrentCell(row, 1);
        enter(code);
    }

    // Keeps the window's picture as `picture` and expects everything it shows whole, the window
    // on its screen.
    static void expectWhole(QWidget& window, const QString& picture) {
        EXPECT_TRUE(support::keepPicture(window, picture, "demo"));
        // (A dialog of its own size; the board and the viewer take what the test or the screen
        // gives them.)
        if (qobject_cast<QDialog*>(&window) && !window.isMaximized()) {
            EXPECT_TRUE(window.screen()->availableGeometry().contains(window.geometry()))
                << picture.toStdString() << " stands past its screen";
        }
        EXPECT_EQ(support::cutCaptions(window).join("\n").toStdString(), "")
            << picture.toStdString();
        EXPECT_EQ(support::captionsApart(window).join("\n").toStdString(), "")
            << picture.toStdString();
        EXPECT_EQ(support::cutCells(window).join("\n").toStdString(), "") << picture.toStdString();
    }

    // The column under `heading` lies wholly inside the grid's view as the window opens; in a
    // window as wide as its screen lets it be (the frame's borders aside), which never passes the
    // screen's edge, the grid scrolls to it.
    static void expectShown(QWidget& window, const char* grid, const QString& heading) {
        auto* view = window.findChild<QTableView*>(grid);
        ASSERT_NE(view, nullptr) << grid;
        const QAbstractItemModel& model = *view->model();
        const QRect screen = window.screen()->availableGeometry();
        for (int c = 0; c < model.columnCount(); ++c)
            if (model.headerData(c, Qt::Horizontal).toString().trimmed() == heading) {
                EXPECT_FALSE(view->isColumnHidden(c)) << heading.toStdString();
                const int right = view->columnViewportPosition(c) + view->columnWidth(c);
                if (right > view->viewport()->width() && window.width() >= screen.width() - 8) {
                    EXPECT_LE(window.geometry().right(), screen.right());
                    EXPECT_GT(view->horizontalScrollBar()->maximum(), 0);
                    return;
                }
                EXPECT_LE(right, view->viewport()->width())
                    << window.objectName().toStdString() << ": " << heading.toStdString();
                return;
            }
        ADD_FAILURE() << grid << " has no column " << heading.toStdString();
    }

    // Opens the modal window of class `name` through `open`, lets `drive` work it, checks it
    // and keeps its picture as `picture`. The window's result is what `drive` left.
    void check(const QString& name, const QString& picture, const std::function<void()>& open,
               const std::function<void(QDialog&)>& drive = {}) {
        int shown = 0;
        modals.on(name, [&](QDialog& d) {
            ++shown;
            showActive(d);
            if (drive)
                drive(d);
            expectWhole(d, picture);
            return d.result();
        });
        open();
        EXPECT_EQ(shown, 1) << picture.toStdString();
    }
};

TEST_F(DemoWindowsTest, TheBoardsListsShowWhole) {
    board->setWindowState(Qt::WindowNoState);
    board->resize(1366, 738);
    board->show();
    for (const char* key : {"_1.1", "_2.1", "_4.1.1", "_4.2.1", "_4.3.1", "_4.2.2"}) {
        clickNode(key);
        expectWhole(*board, QStringLiteral("Board%1").arg(QString::fromLatin1(key)));
    }
}

TEST_F(DemoWindowsTest, InPatientWindowsShowWhole) {
    check("frmCommEntry", "frmCommEntry", [&] { door::ShowCommEntry("2500024", "PW", board); });
    check(
        "frmEntry", "frmEntry", [&] { door::ShowEntry(board); },
        [&](QDialog& d) {
            enter("2500004");
            keyLine(d, 1, kLongestItem);
            expectShown(d, "flexMSEntry", "Remarks");
        });
    const QString unitDose =
        folder->query("SELECT IdNum FROM Station.tbNurseUnitDose WHERE DiscontinuedBy = '3001'")
            .value(0, 0)
            .toString();
    check(
        "frmUDEntry", "frmUDEntry", [&] { door::ShowUDEntry(unitDose, board); },
        [&](QDialog& d) { expectShown(d, "flexMSEntry", "Remarks"); });
    check("frmDischargeNotice", "frmDischargeNotice", [&] { door::ShowDischargeNotice(board); });
    check("frmTranscription", "frmTranscription", [&] {
        frmTranscription w(board);
        platform::showModal(w);
    });
}

TEST_F(DemoWindowsTest, OutPatientWindowsShowWhole) {
    // The walk's request, and the visit that asks for the longest item name.
    check(
        "frmCommEntryOP", "frmCommEntryOP",
        [&] { door::ShowCommEntryOP("61199A", "ER", "EMERGENCY ROOM", board); },
        [&](QDialog& d) {
            expectShown(d, "flexMSEntry", "Amount");
            expectShown(d, "flexMSEntry", "Remarks");
        });
    check("frmCommEntryOP", "frmCommEntryOPLongest",
          [&] { door::ShowCommEntryOP("61213B", "OPD", "OUT-PATIENT", board); });
    check(
        "frmEntryOP", "frmEntryOP", [&] { door::ShowEntryOP(board); },
        [&](QDialog& d) {
            enter("59002B");
            keyLine(d, 1, kLongestItem);
            expectShown(d, "flexMSEntry", "Remarks");
        });
    check(
        "frmEmployee", "frmEmployee", [&] { door::ShowEmployee(board); },
        [&](QDialog& d) {
            enter("59101B");
            keyLine(d, 1, kLongestItemCode);
            expectShown(d, "flexMSEntry", "Remarks");
        });
    check(
        "frmEmployee", "frmEmployeeWithList", [&] { door::ShowEmployee(board); },
        [&](QDialog&) {
            // No visit: the previous out-patients first, then the employee list.
            modals.on("PickListDialog", [](QDialog&) { return int(QDialog::Rejected); });
            check("frmEmployeeList", "frmEmployeeList", [&] { enter("AQUINO"); });
        });
}

TEST_F(DemoWindowsTest, CashWindowsShowWhole) {
    check(
        "frmCashEntry", "frmCashEntry", [&] { door::ShowCashEntry("", "", board); },
        [&](QDialog& d) {
            keyLine(d, 1, kLongestItemCode);
            expectShown(d, "flexMSEntry", "Amount");
        });
    // A patient the assessment does not know by number is looked for in the list.
    modals.on("frmCashEntry", [](QDialog& d) {
        d.show();
        return int(QDialog::Rejected);
    });
    check(
        "frmPatientList", "frmPatientList",
        [&] { door::ShowCashEntry("VILLANUEVA", "OPD", board); },
        [](QDialog&) { frmPatientList::state().isCancel = true; });
    check("frmEntryCash", "frmEntryCash", [&] { door::ShowEntryCash("2500017", "ICU-01", board); });
    check(
        "frmCashReplace", "frmCashReplace", [&] { door::ShowCashReplace(board); },
        [&](QDialog& d) {
            enter("482113");
            // Every column of the receipt, the patient's IdNum among them.
            const auto* receipt = d.findChild<platform::FlexGrid*>("flexGrdReplace");
            for (int col = 1; col < receipt->Cols(); ++col)
                EXPECT_GT(receipt->columnWidth(col), 0)
                    << receipt->TextMatrix(0, col).toStdString();
            keyLine(d, 1, kLongestItemCode);
            expectShown(d, "flexMSEntry", "Amount");
        });
}

TEST_F(DemoWindowsTest, ReturnAndPostedWindowsShowWhole) {
    check(
        "frmReturn", "frmReturn", [&] { door::ShowReturn(1, board); },
        [&](QDialog& d) {
            enter("2500004");
            // The list of what was issued, and the longest name issued to the patient in a line.
            check(
                "PickListDialog", "PickListIssued", [&] { support::press(Qt::Key_Return); },
                [&](QDialog&) { enter("10086"); });
            expectShown(d, "flexMSEntry", "Amount");
        });
    check(
        "frmReturnOP", "frmReturnOP", [&] { door::ShowReturnOP(2, board); },
        [&](QDialog&) { enter("61213B"); });
    check(
        "frmListPosted", "frmListPosted", [&] { door::ShowListPosted("2500004", board); },
        [&](QDialog& d) { expectShown(d, "flexMSHList", "Amount"); });
    check(
        "frmListPostedOP", "frmListPostedOP", [&] { door::ShowListPostedOP("61203B", board); },
        [&](QDialog& d) { expectShown(d, "flexMSHList", "Amount"); });
}

TEST_F(DemoWindowsTest, OutsideMedicineWindowsShowWhole) {
    check(
        "frmOutsideMeds", "frmOutsideMeds", [&] { door::ShowOutsideMeds(board); },
        [&](QDialog& d) {
            enter("2500004");
            keyLine(d, 1, kOutsideItem);
            expectShown(d, "flexMSEntry", "Remarks");
            check(
                "frmOutSideMedsListofPosted", "frmOutSideMedsListofPosted",
                [&] { QTest::mouseClick(d.findChild<QPushButton*>("cmdPosted"), Qt::LeftButton); },
                [&](QDialog& list) { expectShown(list, "fgList", "Dosageid"); });
        });
}

TEST_F(DemoWindowsTest, ReportWindowsShowWhole) {
    check(
        "frmPDEA", "frmPDEA", [&] { door::ShowPDEA(board); },
        [&](QDialog& d) {
            auto& w = static_cast<frmPDEA&>(d);
            w.cboLocation->setCurrentIndex(w.cboLocation->findText("PHARMACY"));
            w.txtDRUG->setFocus();
            check("frmItemSearch", "frmItemSearch", [&] { enter("morph"); });
            // Every regulated item, more than the list shows at once: the strength still shows.
            showActive(d);
            w.txtDRUG->clear();
            w.txtDRUG->setFocus();
            check(
                "frmItemSearch", "frmItemSearchAll", [&] { enter(""); },
                [&](QDialog& s) { expectShown(s, "fgItems", "ItemDesc"); });
        });
    check("frmLookup", "frmLookup", [&] { frmLookup::Pick(1, "M", board); });

    door::ShowReport(1, {}, board);
    frmView* viewer = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<frmView*>(w); v && v->isVisible())
            viewer = v;
    ASSERT_NE(viewer, nullptr);
    expectWhole(*viewer, "AdmissionList");
    viewer->close();
}

} // namespace
} // namespace boardtest
