/*
 * Tests the patient list dialog, which fills a grid from the database by search text and leaves
 * the pick in the static state(). ListOption chooses the list and its title, and SearchString
 * fills the search field. OK, Enter or a double click writes HospNumber, or the receipt fields for
 * cash transactions; isCancel marks a close without a pick. SetUp adds three admissions and one
 * cash row, all under names starting with ZZ, and wraps the list-loading procedure to count loads
 * in the loads field. Row 0 of the grid is a heading, so data starts at row 1.
 */
#include "SharedRulesFixture.h"

#include "core/frmPatientList.h"
#include "platform/Modal.h"
#include "platform/widgets/FlexGrid.h"
#include "support/CutText.h"
#include "support/FixedClock.h"
#include "support/Screenshot.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

class frmPatientListTest : public support::SharedRulesTest {
protected:
    void SetUp() override {
        SharedRulesTest::SetUp();
        // The state is static and shared by every dialog, so it is reset before each test and
        // again in TearDown.
        frmPatientList::resetState();
        folder->addAdmission(
            {.id = "880001", .hospNum = "0880001", .last = "ZZALDE", .first = "ANA"});
        folder->addAdmission(
            {.id = "880002", .hospNum = "0880002", .last = "ZZBANA", .first = "BEN"});
        folder->addAdmission(
            {.id = "880003", .hospNum = "0880003", .last = "ZZCARO", .first = "CELIA"});
        folder->addRow("Billing.tbCashCommunication", {{"Refnum", "PH77001"},
                                                       {"IdNum", "CASH"},
                                                       {"PatientName", "ZZDELA, DINA"},
                                                       {"ItemID", "10001"},
                                                       {"Description", "PARACETAMOL"},
                                                       {"ORNumber", "990077"},
                                                       {"PaidDate", "2025-03-12 14:20:00"},
                                                       {"TransDate", "2025-03-12 14:00:00"}});
        // Count the list loads.
        const auto original = db::Registry::procedure("Inventory.Pharma_CashAssessmentInfo");
        // The wrapper still calls the original procedure, so the list loads real rows while loads
        // counts each call.
        db::Registry::addProcedure("Inventory.Pharma_CashAssessmentInfo",
                                   [this, original](db::Connection& c, const QVariantList& a) {
                                       ++loads;
                                       return original(c, a);
                                   });
    }
    void TearDown() override {
        hospitaldb::registerStandIns();
        frmPatientList::resetState();
        SharedRulesTest::TearDown();
    }
    // Waits until the window is active so that key clicks reach it.
    static void showActive(QWidget& w) {
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    static QString cell(frmPatientList& w, int row, int column) {
        // Returns an empty string where the grid has no item.
        const QTableWidgetItem* item = w.flexMSHList->item(row, column);
        return item ? item->text() : QString();
    }
    int loads = 0;
};

TEST_F(frmPatientListTest, OpensOnTheSearchTextAndPicksWithTheKeyboard) {
    frmPatientList::state().ListOption = 3;
    frmPatientList::state().SearchString = "ZZ";
    frmPatientList w;
    showActive(w);
    EXPECT_EQ(w.windowTitle(), "PatientList (Registered IN-PATIENT )");
    EXPECT_EQ(w.txtSearch->text(), "ZZ");
    // One load on opening, with the search text already in place.
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(w.chkAuto->isChecked());
    EXPECT_FALSE(w.cmdSearch->isEnabled());
    // The heading plus the three ZZ admissions; the cash row is not on this list.
    ASSERT_EQ(w.flexMSHList->rowCount(), 4);
    EXPECT_EQ(cell(w, 1, 2), "ZZALDE");
    EXPECT_TRUE(support::keepPicture(w, "frmPatientList"));
    EXPECT_EQ(support::cutCaptions(w), QStringList());

    // Typing narrows the list at once; letters come out upper-cased.
    w.txtSearch->setFocus();
    w.txtSearch->end(false);
    // The "b" typed at the end becomes "ZZB", which matches only ZZBANA.
    QTest::keyClicks(w.txtSearch, "b");
    EXPECT_EQ(w.txtSearch->text(), "ZZB");
    ASSERT_EQ(w.flexMSHList->rowCount(), 2);
    EXPECT_EQ(cell(w, 1, 0), "880002");

    QTest::keyClick(w.txtSearch, Qt::Key_Down);
    EXPECT_TRUE(w.flexMSHList->hasFocus());
    QTest::keyClick(w.flexMSHList, Qt::Key_Return);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_FALSE(frmPatientList::state().isCancel);
    // HospNumber takes column 0's 880002, not the hospital number 0880002.
    EXPECT_EQ(frmPatientList::state().HospNumber, "880002");
}

TEST_F(frmPatientListTest, WithoutAutoSearchOnlyEnterOrTheButtonSearch) {
    frmPatientList::state().ListOption = 3;
    frmPatientList w;
    showActive(w);
    EXPECT_EQ(loads, 1); // empty search text: loaded at once
    QTest::mouseClick(w.chkAuto, Qt::LeftButton);
    EXPECT_TRUE(w.cmdSearch->isEnabled());
    w.txtSearch->setFocus();
    QTest::keyClicks(w.txtSearch, "zzc");
    // With auto search off, typing "zzc" does not load. Return does, and finds only ZZCARO.
    EXPECT_EQ(loads, 1);
    QTest::keyClick(w.txtSearch, Qt::Key_Return);
    EXPECT_EQ(loads, 2);
    ASSERT_EQ(w.flexMSHList->rowCount(), 2);
    EXPECT_EQ(cell(w, 1, 0), "880003");
    QTest::mouseClick(w.cmdSearch, Qt::LeftButton);
    EXPECT_EQ(loads, 3);
}

TEST_F(frmPatientListTest, UpOnTheFirstLineGoesBackToTheSearchField) {
    frmPatientList::state().ListOption = 3;
    frmPatientList::state().SearchString = "ZZ";
    frmPatientList w;
    showActive(w);
    // Reached by the grid getting the focus there: one press.
    w.txtSearch->setFocus();
    QTest::keyClick(w.txtSearch, Qt::Key_Down);
    ASSERT_TRUE(w.flexMSHList->hasFocus());
    QTest::keyClick(w.flexMSHList, Qt::Key_Up);
    EXPECT_TRUE(w.txtSearch->hasFocus());
    // Reached by moving up from another line: the second press.
    QTest::keyClick(w.txtSearch, Qt::Key_Down);
    QTest::keyClick(w.flexMSHList, Qt::Key_Down);
    EXPECT_EQ(w.flexMSHList->currentRow(), 2);
    QTest::keyClick(w.flexMSHList, Qt::Key_Up);
    EXPECT_EQ(w.flexMSHList->currentRow(), 1);
    // Arriving on row 1 by moving up, the first PageUp keeps focus in the grid; only the next
    // press leaves.
    QTest::keyClick(w.flexMSHList, Qt::Key_PageUp);
    EXPECT_TRUE(w.flexMSHList->hasFocus());
    QTest::keyClick(w.flexMSHList, Qt::Key_PageUp);
    EXPECT_TRUE(w.txtSearch->hasFocus());
}

TEST_F(frmPatientListTest, ExitKeepsTheEarlierPick) {
    frmPatientList::state().ListOption = 3;
    frmPatientList::state().SearchString = "ZZA";
    // The handler clicks OK, which picks the line showing 880001 from the ZZA list.
    modals.on("frmPatientList", [](QDialog& d) {
        auto& w = static_cast<frmPatientList&>(d);
        w.show();
        QTest::mouseClick(w.cmdOK, Qt::LeftButton);
        return w.result();
    });
    {
        frmPatientList w;
        EXPECT_EQ(platform::showModal(w), QDialog::Accepted);
    }
    EXPECT_EQ(frmPatientList::state().HospNumber, "880001");

    modals.on("frmPatientList", [](QDialog& d) {
        d.show();
        QTest::keyClick(&d, Qt::Key_Escape);
        return d.result();
    });
    frmPatientList w;
    // Escape returns Rejected and sets isCancel, but HospNumber keeps the earlier 880001.
    EXPECT_EQ(platform::showModal(w), QDialog::Rejected);
    EXPECT_TRUE(frmPatientList::state().isCancel);
    EXPECT_EQ(frmPatientList::state().HospNumber, "880001");
    EXPECT_EQ(modals.shown("frmPatientList"), 2);
}

TEST_F(frmPatientListTest, CashTransactionsGiveTheReceipt) {
    // A fixed clock makes "now" known to the test.
    support::FixedClock clock(QDateTime(QDate(2025, 3, 14), QTime(9, 30)));
    frmPatientList::state().ListOption = 5;
    frmPatientList::state().SearchString = "ZZDELA";
    frmPatientList w;
    showActive(w);
    EXPECT_EQ(w.windowTitle(), "PatientList (Cash Transaction)");
    ASSERT_EQ(w.flexMSHList->rowCount(), 2);
    const QPoint onLine = w.flexMSHList->visualItemRect(w.flexMSHList->item(1, 1)).center();
    // The click selects the line and the double click picks it.
    QTest::mouseClick(w.flexMSHList->viewport(), Qt::LeftButton, {}, onLine);
    QTest::mouseDClick(w.flexMSHList->viewport(), Qt::LeftButton, {}, onLine);
    auto& s = frmPatientList::state();
    EXPECT_FALSE(s.isCancel);
    EXPECT_EQ(s.ORNumber, "990077");
    EXPECT_EQ(s.PatientsName, "ZZDELA, DINA");
    // The row's transaction time is dropped; only its day is kept, at midnight.
    EXPECT_EQ(s.TransDate, QDateTime(QDate(2025, 3, 12), QTime(0, 0)));

    // A line whose receipt cell is empty: now, and no receipt.
    frmPatientList again;
    showActive(again);
    again.flexMSHList->item(1, 0)->setText("");
    again.flexMSHList->setFocus();
    QTest::keyClick(again.flexMSHList, Qt::Key_Return);
    EXPECT_EQ(s.ORNumber, "");
    // With the receipt cell emptied, ORNumber is empty and TransDate is the clock's current time.
    // The name is still taken from the line.
    EXPECT_EQ(s.TransDate, QDateTime(QDate(2025, 3, 14), QTime(9, 30)));
    EXPECT_EQ(s.PatientsName, "ZZDELA, DINA");
}

TEST_F(frmPatientListTest, OkOnAnEmptyListChoosesNothing) {
    frmPatientList::state().ListOption = 4;
    frmPatientList::state().SearchString = "NOBODY AT ALL";
    frmPatientList::state().HospNumber = "EARLIER";
    frmPatientList w;
    showActive(w);
    EXPECT_EQ(w.windowTitle(), "PatientList (Registered OUT-PATIENT )");
    EXPECT_EQ(w.flexMSHList->rowCount(), 2); // the heading and one empty line
    // OK on the one empty line sets isCancel and leaves the earlier HospNumber in place.
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    EXPECT_TRUE(frmPatientList::state().isCancel);
    EXPECT_EQ(frmPatientList::state().HospNumber, "EARLIER");
}

} // namespace
