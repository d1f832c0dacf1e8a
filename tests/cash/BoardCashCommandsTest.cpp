// The board's cash commands: "Assessment Entry" (menu and toolbar button 16) opens the assessment
// for a walk-in buyer, "CASH" on an out-patient's row opens it with the row's pending requests,
// "Cash Adjustment" the replacement of a paid receipt's items.

#include "support/BoardTest.h"
#include "support/PdfPrinter.h"

#include "cash/frmCashEntry.h"
#include "cash/frmCashReplace.h"
#include "core/entrygrid/EntryGrid.h"
#include "platform/MsgBox.h"
#include "platform/widgets/FlexGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Adds a way to catch the assessment window when the board opens it modally and to record what it
// loaded.
class BoardCashCommandsTest : public support::BoardTest {
protected:
    struct Seen {
        QString caption;
        QString patient;
        QString name;
        QString firstCode;
        QString firstRequest;
        QString editor; // the open editor's text, "(none)" when no editor is open
    };

    // Answers the assessment window after looking at what it loaded.
    void watchAssessment(QList<Seen>& seen) {
        // The handler runs each time a frmCashEntry is opened as a modal. seen is captured by
        // reference, so the list must live until the last command that opens the window has
        // returned. The window is shown before its fields are read, and returning Rejected closes
        // it as cancelled.
        modals.on<frmCashEntry>([&seen](frmCashEntry& w) {
            w.show();
            seen << Seen{w.findChild<QLabel*>("lblCaption")->text(),
                         w.findChild<QLineEdit*>("txtIdNumber")->text(),
                         w.findChild<QLineEdit*>("txtPatName")->text(),
                         w.entry().Text(1, 1),
                         w.entry().Text(1, 17),
                         w.entry().EditorShown() ? w.entry().EditorText() : "(none)"};
            return int(QDialog::Rejected);
        });
    }
};

TEST_F(BoardCashCommandsTest, AssessmentEntryOpensForAWalkIn) {
    start();
    QList<Seen> seen;
    watchAssessment(seen);
    ASSERT_TRUE(board->command("mnuAssessment")->isEnabled());
    ASSERT_TRUE(board->toolbarButton(16)->isEnabled());
    board->command("mnuAssessment")->trigger();
    board->toolbarButton(16)->trigger();
    ASSERT_EQ(seen.size(), 2);
    for (const Seen& s : seen) {
        EXPECT_EQ(s.caption, "WALK-IN");
        EXPECT_EQ(s.patient, "ASSESS");
        EXPECT_EQ(s.name, "CASH");
        EXPECT_EQ(s.firstCode, "");
    }
    // After the walk-in openings, isTransNote must still be false.
    EXPECT_FALSE(frmCashEntry::isTransNote());
}

TEST_F(BoardCashCommandsTest, CashOnAnOutPatientRowAssessesItsRequests) {
    // Seeds one item, a master record, an out-patient visit of OPD and one pending request ("P")
    // for that item, so the assessment has exactly one line to load.
    folder->addItem({.id = "660001",
                     .name = "AMOXICILLIN",
                     .desc = "500MG CAPSULE",
                     .stock = 90,
                     .priceIn = 9.5,
                     .priceOut = 10.10});
    folder->addRow("Patient_Data.tbMaster",
                   {{"HospNum", "660001"}, {"LastName", "REYES"}, {"FirstName", "ANA"}});
    folder->addRow("Patient_Data.tbOutPatient", {{"IDNum", "66001A"},
                                                 {"HospNum", "660001"},
                                                 {"AdmDate", "2026-03-12 09:00:00"},
                                                 {"StationID", "OPD"}});
    folder->addRow("Station.tbnursecommunicationfile", {{"RequestNum", 6600001},
                                                        {"IdNum", "66001A"},
                                                        {"PatientType", "O"},
                                                        {"ItemID", "660001"},
                                                        {"Quantity", 3},
                                                        {"StationID", "OPD"},
                                                        {"RecordStatus", "P"},
                                                        {"RequestDate", "2026-03-12 09:10:00"}});
    start();
    clickNode("_2.1");
    // The loop stops at the first row whose trimmed column 1 is the visit's id; 0 remains the
    // not-found value.
    int row = 0;
    for (int r = 1; r < board->listRows() && row == 0; ++r)
        if (board->listText(r, 1).trimmed() == "66001A")
            row = r;
    ASSERT_GT(row, 0);
    board->setListRow(row);
    // Column 7 holds the station, which must be OPD for this to be the seeded row.
    ASSERT_EQ(board->listText(row, 7).trimmed(), "OPD");

    QList<Seen> seen;
    watchAssessment(seen);
    ASSERT_TRUE(board->command("mnuOPDCASH")->isEnabled());
    board->command("mnuOPDCASH")->trigger();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].caption, "OUT-PATIENT");
    EXPECT_EQ(seen[0].patient, "66001A");
    // The master row gives no middle name, and the expected name keeps the blank after the first
    // name.
    EXPECT_EQ(seen[0].name, "REYES, ANA ");
    EXPECT_EQ(seen[0].firstCode, "660001");
    EXPECT_EQ(seen[0].firstRequest, "6600001");
    // The editor open over line 1's code shows the code loaded there.
    EXPECT_EQ(seen[0].editor, "660001");
    // Every closing lets go of the patient and the station.
    EXPECT_EQ(frmCashEntry::PatientID(), "");
    EXPECT_EQ(frmCashEntry::RequestedStationID(), "");
}

// The demo's out-patient 61213B by "CASH": line 1 shows its code, also under the editor open over
// it; the slip printed names the visit, the hospital number and the doctor the assessment holds,
// and "Reprint Assessment" prints the same lines and the same patient block again.
class DemoCashTest : public BoardCashCommandsTest {
protected:
    // The content is set in the constructor, which gtest runs before SetUp, so the fixture
    // prepares the full demo data.
    DemoCashTest() { content = support::TestDataFolder::Content::FullDemo; }
};

TEST_F(DemoCashTest, OutPatientAssessmentAndItsReprint) {
    // Slips print as PDFs into the scratch folder; prints() and lastText() read each slip back.
    support::PdfPrinter slips(scratch.filePath("slips"));
    start();
    slips.makeCurrent();
    clickNode("_2.1");
    const int row = rowOf("61213B");
    ASSERT_GT(row, 0);
    board->setListRow(row);
    // The next assessment number is read before the window saves. The saved assessment's reference
    // is "PH" followed by that number, and both the slip and the _4.2.1 list are checked against
    // it.
    const QString reference =
        "PH" +
        folder->query("SELECT AssessmentNum FROM Billing.tbAssessmentNum").text("AssessmentNum");

    QString code;
    QString editor;
    modals.on<frmCashEntry>([&](frmCashEntry& w) {
        w.show();
        QApplication::processEvents();
        code = w.entry().Text(1, 1);
        editor = w.entry().EditorShown() ? w.entry().EditorText() : "(none)";
        QLineEdit* doctor = w.findChild<QLineEdit*>("txtDoctorID");
        doctor->setFocus();
        // Doctor code 146 is typed and committed with Return so that the saved assessment and the
        // slip carry a doctor.
        QTest::keyClicks(doctor, "146");
        QTest::keyClick(doctor, Qt::Key_Return);
        // cmdPrintSave saves the assessment and prints the first slip; the handler then rejects
        // the window.
        w.findChild<QPushButton*>("cmdPrintSave")->click();
        return int(QDialog::Rejected);
    });
    board->command("mnuOPDCASH")->trigger();
    EXPECT_EQ(code, "10273");
    EXPECT_EQ(editor, "10273");
    ASSERT_EQ(slips.prints().size(), 1);
    const QString printed = slips.lastText();

    clickNode("_4.2.1");
    // Column 0 of the _4.2.1 list holds the reference. The search stops at the first match, and 0
    // means none was found.
    int listed = 0;
    for (int r = 1; r < board->listRows() && listed == 0; ++r)
        if (board->listText(r, 0).trimmed() == reference)
            listed = r;
    ASSERT_GT(listed, 0) << reference.toStdString();
    board->setListRow(listed);
    board->command("mnuReprintAssess")->trigger();
    ASSERT_EQ(slips.prints().size(), 2);
    const QString reprinted = slips.lastText();

    // The doctor's name is read from the saved lines rather than written into the test, so the
    // expected "Doctor:" text follows whatever name the demo gives code 146.
    const QString doctor =
        folder
            ->query("SELECT DoctorName FROM Billing.tbCashCommunication WHERE Refnum = ?",
                    {reference})
            .text("DoctorName")
            .trimmed();
    ASSERT_TRUE(doctor.startsWith("DR. ")) << doctor.toStdString();
    // Both slips must contain the same pieces: the reference, the visit, the hospital number, the
    // doctor, the three lines as quantity, code and name, and the total.
    for (const QString& slip : {printed, reprinted})
        for (const QString& piece :
             {"No. " + reference, QString("Adm. No.: 61213B"), QString("Hosp. No.: 0035483"),
              "Doctor: " + doctor, QString("3 10273 - VITAMIN K1"), QString("2 10041 - AMIKACIN"),
              QString("1 10179 - NASOGASTRIC TUBE"), QString("TOTAL AMOUNT DUE 561.75")})
            EXPECT_TRUE(slip.contains(piece)) << piece.toStdString() << "\n" << slip.toStdString();
}

// The demo's dispensed walk-in sale carries the paid receipt the README replaces.
TEST_F(BoardCashCommandsTest, CashAdjustmentReplacesTheDemoReceipt) {
    start();
    int shown = 0;
    // The handler counts openings and checks from inside the window that the receipt loaded: the
    // title, that GetItemToReplace finds item 482113, at least one receipt row, and the patient
    // name.
    modals.on<frmCashReplace>([&shown](frmCashReplace& w) {
        ++shown;
        w.show();
        EXPECT_EQ(w.windowTitle(), "Replace Medicine");
        EXPECT_TRUE(w.GetItemToReplace("482113"));
        EXPECT_GE(w.receiptRows(), 1);
        EXPECT_EQ(w.findChild<QLineEdit*>("txtPatName")->text(), "SORIANO, AURORA B.");
        return int(QDialog::Rejected);
    });
    ASSERT_TRUE(board->command("mnuCashAdjustment")->isEnabled());
    board->command("mnuCashAdjustment")->trigger();
    // One trigger must open the window exactly once.
    EXPECT_EQ(shown, 1);
}

} // namespace
