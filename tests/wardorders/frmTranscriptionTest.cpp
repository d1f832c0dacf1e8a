// The transcription-note picker on the demo hospital, whose transcribed orders are replaced by
// two patients' own: the list and its order, the doctor's orders, Process, Close and the printed
// note.

#include "wardorders/frmTranscription.h"
#include "core/SlipPrinting.h"
#include "core/TranscriptionPick.h"
#include "core/mdlMain.h"
#include "platform/widgets/FlexGrid.h"
#include "support/CutText.h"
#include "support/PdfPrinter.h"
#include "support/PharmacyTest.h"
#include "support/Screenshot.h"
#include "support/SignIn.h"
#include "support/TestDataFolder.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

const QString kFirst = QStringLiteral("2577001");  // ZAMORA, transcribed first
const QString kSecond = QStringLiteral("2577002"); // ABELLA, transcribed later; no doctor's orders
// Added as an employee and written as UserID on every order, so the requested-by column and the
// printed note show this employee's name.
const QString kNurse = QStringLiteral("7701");

// Fixture that replaces all transcribed orders and order notes with two waiting patients', plus
// one dispensed order, and clears the picker's static state before each test.
class frmTranscriptionTest : public support::PharmacyTest {
protected:
    void SetUp() override {
        PharmacyTest::SetUp();
        support::signIn();
        if (HasFatalFailure())
            return;
        // Points slip printing at the source reports folder so the note can be laid out; TearDown
        // sets it back to empty.
        SlipPrinting::setReportsFolder(QStringLiteral(PHARMACY_SOURCE_REPORTS));
        // Both tables are emptied so only the rows added below can be listed.
        folder.exec("DELETE FROM Inventory.tbInvPrescription");
        folder.exec("DELETE FROM Inventory.tbInvPrescriptionOrders");
        folder.addEmployee(kNurse, "06", "x", "SANTOS, LIZA M.", "LMS");
        folder.addItem({.id = "770001", .name = "CLONIDINE", .desc = "75 mcg tablet"});
        folder.addItem({.id = "770002", .name = "LOSARTAN", .desc = "50 mg tablet"});
        folder.addRow("Build_File.tbcodoctor",
                      {{"DoctorID", "7790"}, {"LastName", "VILLANUEVA"}, {"FirstName", "JOSE"}});
        // Only kFirst has a doctor and an address; the address is hidden in the grid (colAddress
        // width 0) but handed over by Process.
        folder.addAdmission({.id = kFirst,
                             .last = "ZAMORA",
                             .first = "PEDRO",
                             .middle = "CRUZ",
                             .room = "MW-701",
                             .station = "MW",
                             .doctor = "7790",
                             .master = {{"Address", "12 Rizal St., Dagupan City"}}});
        // kSecond has a billed time, which colBilled shows in its row, and no doctor.
        folder.addAdmission({.id = kSecond,
                             .last = "ABELLA",
                             .first = "ROSA",
                             .room = "MW-702",
                             .station = "MW",
                             .billed = "2026-03-11 16:00:00"});
        // Transaction times set the unsorted order: kFirst's earliest order precedes kSecond's, so
        // clearing Sorted lists kFirst then kSecond. Sorted by name, kSecond comes first.
        order(880001, kFirst, "MW-701", "770001", "2026-03-12 08:00:00");
        order(880002, kFirst, "MW-701", "770002", "2026-03-12 08:01:00");
        order(880003, kSecond, "MW-702", "770002", "2026-03-12 09:00:00");
        // Dispensed and revoked orders no longer wait.
        order(880004, "2577003", "MW-703", "770001", "2026-03-12 07:00:00", "D");
        // The admission exists so that only the order's D status keeps this patient out of the
        // list.
        folder.addAdmission({.id = "2577003", .last = "CRUZ", .first = "ELENA", .room = "MW-703"});
        // Only kFirst gets doctor's orders, so lblRemarks stays empty while kSecond's row is
        // current.
        folder.addRow("Inventory.tbInvPrescriptionOrders",
                      {{"IdNum", kFirst},
                       {"Orders", "Clonidine 75 mcg 1 tab BID; hold if BP below 100/60."},
                       {"TransDate", "2026-03-12 07:55:00"}});
        // Static pick state would otherwise carry one test's choice into the next.
        TranscriptionPick::resetState();
        frmTranscription::resetState();
    }

    void TearDown() override {
        SlipPrinting::setReportsFolder(QString());
        PharmacyTest::TearDown();
    }

    // status defaults to an empty QVariant, stored as a null RecordStatus; both listed patients'
    // orders use it.
    void order(int request, const QString& admission, const QString& room, const QString& item,
               const QString& when, const QVariant& status = {}) {
        folder.addRow("Inventory.tbInvPrescription", {{"RequestNum", request},
                                                      {"IdNum", admission},
                                                      {"ItemID", item},
                                                      {"Quantity", 14},
                                                      {"DosageID", "BID"},
                                                      {"RoomID", room},
                                                      {"TransDate", when},
                                                      {"UserID", kNurse},
                                                      {"DoctorID", "7790"},
                                                      {"Remarks", "AFTER MEALS"},
                                                      {"RecordStatus", status}});
    }

    // Shown without exec(), so the test keeps driving it; the caller owns the window.
    std::unique_ptr<frmTranscription> openWindow() {
        auto w = std::make_unique<frmTranscription>();
        w->show();
        return w;
    }

    // Skips header row 0 and returns one cell per listed row.
    static QStringList column(const frmTranscription& w, int col) {
        QStringList cells;
        for (int row = 1; row < w.flexMSHList->Rows(); ++row)
            cells << w.flexMSHList->TextMatrix(row, col);
        return cells;
    }

    support::TestDataFolder folder;
};

// Sorted by name at first; clearing Sorted lists them by their first order; the current row's
// doctor's orders show below, and a patient without any empties the box.
TEST_F(frmTranscriptionTest, ListsTheWaitingPatientsWithTheirDoctorsOrders) {
    // Stale state seeded beforehand shows that opening the window clears IDNum.
    TranscriptionPick::state() = {"999", "OLD"};
    auto w = openWindow();
    EXPECT_EQ(TranscriptionPick::state().IDNum, "");
    EXPECT_TRUE(w->chkSorted->isChecked());
    EXPECT_EQ(column(*w, frmTranscription::colAdmission), QStringList({kSecond, kFirst}));
    // The header caption keeps its trailing space.
    EXPECT_EQ(w->flexMSHList->TextMatrix(0, 2), "Patient Name ");
    EXPECT_EQ(w->flexMSHList->TextMatrix(1, frmTranscription::colName), "ABELLA, ROSA");
    EXPECT_EQ(w->flexMSHList->TextMatrix(1, frmTranscription::colBilled), "03/11/2026");
    EXPECT_EQ(w->flexMSHList->TextMatrix(2, frmTranscription::colRequestedBy), "SANTOS, LIZA M.");
    // The station and address columns are hidden by zero width but still filled.
    EXPECT_EQ(w->flexMSHList->ColWidth(frmTranscription::colStationID), 0);
    EXPECT_EQ(w->flexMSHList->ColWidth(frmTranscription::colAddress), 0);
    EXPECT_TRUE(w->cmdProcess->isEnabled());
    EXPECT_EQ(w->lblRemarks->text(), "");

    // In sorted order, row 2 is kFirst, whose doctor's orders then fill lblRemarks.
    w->flexMSHList->setCurrentCell(2, 3);
    EXPECT_EQ(w->lblRemarks->text(), "Clonidine 75 mcg 1 tab BID; hold if BP below 100/60.");
    EXPECT_EQ(support::cutCaptions(*w), QStringList());
    support::keepPicture(*w, "frmTranscription");

    // Unchecking Sorted relists by first order; the remarks still match kFirst, so kFirst's row
    // stays current.
    w->chkSorted->click();
    EXPECT_EQ(column(*w, frmTranscription::colAdmission), QStringList({kFirst, kSecond}));
    EXPECT_EQ(w->lblRemarks->text(), "Clonidine 75 mcg 1 tab BID; hold if BP below 100/60.");
}

// Process hands over the current row; Close empties the admission and room.
TEST_F(frmTranscriptionTest, ProcessHandsTheRowOverAndCloseEmptiesTheChoice) {
    auto w = openWindow();
    // Row 2 is kFirst; Enter on the grid acts as Process.
    w->flexMSHList->setCurrentCell(2, 0);
    w->flexMSHList->setFocus();
    QTest::keyClick(w->flexMSHList, Qt::Key_Return);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(TranscriptionPick::state().IDNum, kFirst);
    EXPECT_EQ(TranscriptionPick::state().RoomID, "MW-701");
    EXPECT_EQ(frmTranscription::state().Room, "MW-701");
    EXPECT_EQ(frmTranscription::state().RequestBy, "SANTOS, LIZA M.");
    EXPECT_EQ(frmTranscription::state().Address, "12 Rizal St., Dagupan City");

    // Reopening clears IDNum again but leaves RoomID for Close to clear.
    w = openWindow();
    EXPECT_EQ(TranscriptionPick::state().IDNum, "");
    EXPECT_EQ(TranscriptionPick::state().RoomID, "MW-701"); // kept until Close
    w->cmdClose->click();
    EXPECT_EQ(TranscriptionPick::state().RoomID, "");
    // Close clears only the pick's RoomID; frmTranscription's own Room is left as Process set it.
    EXPECT_EQ(frmTranscription::state().Room, "MW-701");
}

// Without waiting patients the grid keeps one empty row and nothing can be processed or printed.
TEST_F(frmTranscriptionTest, AnEmptyListOffersNothingToProcess) {
    // Removes the orders SetUp added, so no patient waits.
    folder.exec("DELETE FROM Inventory.tbInvPrescription");
    auto w = openWindow();
    // Header plus one blank row, rather than a grid with no data row.
    EXPECT_EQ(w->flexMSHList->Rows(), 2);
    EXPECT_EQ(w->flexMSHList->TextMatrix(1, 1), "");
    EXPECT_FALSE(w->cmdProcess->isEnabled());
    EXPECT_FALSE(w->cmdPrint->isEnabled());
    w->flexMSHList->setFocus();
    // Both Enter and a double-click on the blank row are tried; neither closes the window or picks
    // anything.
    QTest::keyClick(w->flexMSHList, Qt::Key_Return);
    QTest::mouseDClick(w->flexMSHList->viewport(), Qt::LeftButton, {},
                       w->flexMSHList->cellRect(1, 1).center());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(TranscriptionPick::state().IDNum, "");
}

// Print goes through the print dialog: cancelled, nothing prints; accepted, the patient's note
// with the open orders and the pharmacist who printed it. The window stays open either way.
TEST_F(frmTranscriptionTest, PrintsThePatientsNoteThroughThePrintDialog) {
    // Prints made while this object exists are captured as PDF under scratch's "printed" path.
    support::PdfPrinter printer(scratch.filePath("printed"));
    bool accept = false;
    // The print dialog is answered without being shown: rejected until accept is set.
    modals.on("QPrintDialog",
              [&](QDialog&) { return int(accept ? QDialog::Accepted : QDialog::Rejected); });
    auto w = openWindow();
    w->flexMSHList->setCurrentCell(2, 0);
    w->cmdPrint->click();
    // A rejected dialog leaves nothing printed.
    EXPECT_EQ(printer.prints().size(), 0);
    accept = true;
    w->cmdPrint->click();
    ASSERT_EQ(printer.prints("TranscriptionNote").size(), 1);
    const QString text = printer.lastText();
    // The note must carry kFirst's name, id, room, both drugs, the doctor's orders, the order
    // count, the doctor and nurse, and the signed-in employee's name.
    for (const QString& expected :
         {QStringLiteral("TRANSCRIPTION NOTE"), QStringLiteral("ZAMORA, PEDRO C."), kFirst,
          QStringLiteral("MW-701"), QStringLiteral("CLONIDINE 75 mcg tablet"),
          QStringLiteral("LOSARTAN 50 mg tablet"), QStringLiteral("hold if BP below 100/60."),
          QStringLiteral("2 orders"),
          QStringLiteral("Ordered by DR. VILLANUEVA, JOSE; transcribed by SANTOS, LIZA M."),
          mdlMain::SessionComponent->EmployeeName})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString();
    // Only the current row's patient appears on the note.
    EXPECT_FALSE(text.contains("ABELLA"));
    support::keepForLooking(printer.last(), "TranscriptionNote");
    // Printing, accepted or not, never closes the picker.
    EXPECT_TRUE(w->isVisible());
}

} // namespace
