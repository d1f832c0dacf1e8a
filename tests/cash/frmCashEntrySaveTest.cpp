// The assessment's Save and Print: the check chain and the refusals, one transaction for the
// number, the request marks, the lines and the print lines, a slip that fails to print, and the
// transcription-note variant.

#include "CashEntryTest.h"

#include "core/TranscriptionPick.h"
#include "support/PickList.h"

using namespace cashtest;

namespace {

class CashEntrySaveTest : public CashEntryTest {
protected:
    void SetUp() override {
        CashEntryTest::SetUp();
        if (!HasFatalFailure())
            open();
    }

    int assessedLines() { return count("SELECT count(*) AS n FROM Billing.tbCashCommunication"); }
    int printLines() {
        return count("SELECT count(*) AS n FROM Inventory.tbPharmaChargePrint WHERE RefNum "
                     "LIKE 'PH123%'");
    }
};

// Every refusal leaves the database as it was (no number taken) and the window with its lines.
TEST_F(CashEntrySaveTest, RefusalsTakeNoNumber) {
    const QString app = platform::applicationTitle();
    const int before = assessedLines();
    const QList<std::tuple<const char*, const char*, QString, int, QString>> refusals = {
        {"no lines", "cmdSave", "You have no entries yet.", platform::vbExclamation, "MESSAGE"},
        {"incomplete", "cmdPrintSave", "You have incomplete entry in line # 2",
         platform::vbCritical, "WARNING"},
        {"decimals", "cmdSave",
         "Some of the quantities entered have decimals in it. Please check quantities.",
         platform::vbInformation, app},
        {"limits not confirmed", "cmdPrintSave",
         "Some of the items in the list either exceeds qty of 50 or exceeds amount of Php "
         "5000.00. Proceed transaction?",
         platform::vbInformation, app},
        {"regulated", "cmdSave", "Can't process transaction.", platform::vbInformation, app},
    };
    for (const auto& [name, button, message, icon, title] : refusals) {
        SCOPED_TRACE(name);
        window.reset();
        open();
        const QString which = QString::fromLatin1(name);
        if (which == "incomplete") {
            enter(2, colCode, kAmoxicillin.code);
            keyLine(3, kVitaminC.code, "2");
            enter(4, colCode, kCefuroxime.code);
        } else if (which == "decimals") {
            keyLine(1, kAmoxicillin.code, "2.5");
        } else if (which == "limits not confirmed") {
            keyLine(1, kAmoxicillin.code, "51");
        } else if (which == "regulated") {
            messages.expect("Please provide doctor details...");
            enter(1, colCode, kMorphine.code);
            typeDoctor("225");
            control<QLineEdit>("txtDoctorID")->clear();
            enter(1, colQuantity, "1");
        }
        messages.expect(message, platform::vbNo);
        click(button);
        ASSERT_FALSE(messages.shown().isEmpty());
        EXPECT_TRUE(messages.shown().last().prompt.startsWith(message));
        EXPECT_EQ(messages.shown().last().icon, icon);
        EXPECT_EQ(messages.shown().last().title, title);
        EXPECT_EQ(assessedLines(), before);
        EXPECT_EQ(nextAssessment(), 1234);
        EXPECT_EQ(slips->prints().size(), 0);
        if (which == "incomplete") {
            EXPECT_EQ(entry().Row(), 2);
            EXPECT_EQ(entry().Col(), colQuantity);
        }
    }
}

// The doctor the assessment names is the one its box shows: a code typed and not looked up is
// looked up by Save and Print as Enter would. One that names no doctor (the list gives none) is
// refused and nothing is saved, the box showing the doctor taken before (none here); a known one
// is saved with its name.
TEST_F(CashEntrySaveTest, ADoctorTypedAndNotLookedUpIsLookedUpFirst) {
    const int before = assessedLines();
    keyLine(1, kVitaminC.code, "2");
    QLineEdit* doctor = control<QLineEdit>("txtDoctorID");

    for (const char* button : {"cmdSave", "cmdPrintSave"}) {
        SCOPED_TRACE(button);
        support::typeOver(*doctor, "999");
        support::answerPickList(modals, "");
        messages.expect("Doctor's code is not found.");
        click(button);
        messages.verify();
        EXPECT_EQ(assessedLines(), before);
        EXPECT_EQ(nextAssessment(), 1234);
        EXPECT_EQ(slips->prints().size(), 0);
        EXPECT_EQ(doctor->text(), "");
        EXPECT_EQ(control<QLineEdit>("txtDoctor")->text(), "");
    }

    support::typeOver(*doctor, "6601");
    click("cmdSave");
    db::Recordset lines = assessed("PH1234");
    ASSERT_EQ(lines.recordCount(), 1);
    EXPECT_EQ(lines.text("DoctorID"), "6601");
    EXPECT_TRUE(lines.text("DoctorName").contains("BAUTISTA, MARIO"))
        << lines.text("DoctorName").toStdString();
}

// The assessment slip prints each line's description whole, however long the item's name and
// strength.
TEST_F(CashEntrySaveTest, TheSlipPrintsTheWholeDescription) {
    const QString name = "AMOXICILLIN TRIHYDRATE + POTASSIUM CLAVULANATE";
    const QString desc = "1.2g powder for injection vial with 20mL diluent ampule";
    folder.exec("UPDATE Inventory.tbInvMaster SET ItemName = ?, ItemDesc = ? WHERE ItemID = ?",
                {name, desc, kCeftriaxone.code});
    keyLine(1, kCeftriaxone.code, "1");
    const QString shown = cell(1, colDescription).trimmed();
    ASSERT_TRUE(shown.contains(desc)) << shown.toStdString();
    click("cmdPrintSave");
    ASSERT_EQ(slips->prints("AssessSlip").size(), 1);
    EXPECT_EQ(support::notPrintedInOrder(slips->last(), QString(kCeftriaxone.code) + " - " + shown),
              "")
        << slips->lastText().toStdString();
    support::keepForLooking(slips->last(), "AssessSlip-long-description");
}

// With switch "15" on the question comes at every Save and Print; Yes saves. A quantity of 0
// is saved as it stands; a line without a code is not written.
TEST_F(CashEntrySaveTest, LimitsAreAskedEveryTimeAndZeroIsSaved) {
    const QString limits = "Some of the items in the list either exceeds qty of 50";
    // A quantity on a line without an item is above its stock of nothing.
    answerOverStock("1");
    for (const char* button : {"cmdSave", "cmdPrintSave"}) {
        SCOPED_TRACE(button);
        keyLine(1, kVitaminC.code, "60");
        keyLine(2, kAmoxicillin.code, "0");
        enter(3, colQuantity, "4");
        messages.expect(limits, platform::vbYes);
        click(button);
    }
    EXPECT_EQ(messages.shown().size(), 2);
    for (const QString reference : {"PH1234", "PH1235"}) {
        db::Recordset lines = assessed(reference);
        ASSERT_EQ(lines.recordCount(), 2) << reference.toStdString();
        EXPECT_DOUBLE_EQ(lines.field("Quantity").toDouble(), 60);
        lines.moveNext();
        EXPECT_EQ(lines.text("ItemID"), kAmoxicillin.code);
        EXPECT_DOUBLE_EQ(lines.field("Quantity").toDouble(), 0);
        EXPECT_DOUBLE_EQ(lines.field("Amount").toDouble(), 0);
    }
    EXPECT_EQ(slips->prints().size(), 1);
}

// A request issued at another workstation while the assessment was open stops the save: the
// message names the item, nothing is written and no number is taken, and the window closes on its
// stale lines without asking, as the request windows do.
TEST_F(CashEntrySaveTest, RequestIssuedElsewhereStopsTheSave) {
    addRequest(6600001, kVitaminC.code, 3);
    addRequest(6600002, kAmoxicillin.code, 3);
    window.reset();
    openFor(kOutPatient, "OPD");
    ASSERT_EQ(cell(2, colCode), kAmoxicillin.code);
    folder.exec("UPDATE Station.tbnursecommunicationfile SET RecordStatus = 'I', "
                "ReferenceNum = '00100999' WHERE RequestNum = 6600002");
    messages.expect("The request for AMOXICILLIN 500MG CAPSULE was already issued or cancelled "
                    "by another workstation. Nothing was saved.");
    click("cmdPrintSave");
    EXPECT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(assessedLines(), count("SELECT count(*) AS n FROM Billing.tbCashCommunication "
                                     "WHERE Refnum NOT LIKE 'PH123%'"));
    EXPECT_EQ(requestStatus(6600001), "P/");
    EXPECT_EQ(nextAssessment(), 1234);
    EXPECT_EQ(printLines(), 0);
    EXPECT_EQ(slips->prints().size(), 0);
    EXPECT_FALSE(window->isVisible());
}

// A failure part-way writes nothing; the lines stay and the next Print saves them all once.
TEST_F(CashEntrySaveTest, FailedSaveWritesNothing) {
    folder.refuse("trgFull", "Billing.tbCashCommunication", "INSERT", "disk I/O error",
                  "NEW.ItemID = '660006'");
    keyLine(1, kAmoxicillin.code, "3");
    keyLine(2, kCefuroxime.code, "1");
    messages.expect("disk I/O error");
    click("cmdPrintSave");
    EXPECT_EQ(assessed("PH1234").recordCount(), 0);
    EXPECT_EQ(nextAssessment(), 1234);
    EXPECT_EQ(printLines(), 0);
    EXPECT_EQ(slips->prints().size(), 0);
    EXPECT_EQ(cell(2, colCode), kCefuroxime.code);

    folder.allow("trgFull", "Billing.tbCashCommunication");
    click("cmdPrintSave");
    EXPECT_EQ(assessed("PH1234").recordCount(), 2);
    EXPECT_EQ(printLines(), 2);
    EXPECT_EQ(slips->prints().size(), 1);
    EXPECT_EQ(nextAssessment(), 1235);
}

// The slip fails to print: the assessment stays saved, the message gives its reference, and the
// window is cleared so that it is not saved twice.
TEST_F(CashEntrySaveTest, SlipThatFailsToPrintLeavesTheAssessmentSaved) {
    SlipPrinting::setReportsFolder(scratch.filePath("no-reports"));
    keyLine(1, kAmoxicillin.code, "3");
    messages.expect("The assessment PH1234 is saved. Print its slip with \"Reprint Assessment\"");
    click("cmdPrintSave");
    EXPECT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(assessed("PH1234").recordCount(), 1);
    EXPECT_EQ(printLines(), 1);
    EXPECT_EQ(cell(1, colCode), "");
    EXPECT_TRUE(enabled("cmdPrintSave"));
    messages.expect("You have no entries yet.");
    click("cmdPrintSave");
    EXPECT_EQ(nextAssessment(), 1235);
}

// The transcription note of an admission and room, keyed in as lines when the window opens (each
// line the item transcribed, not its generic); a cancelled line's order is revoked by the save,
// which files the lines under the note.
TEST_F(CashEntrySaveTest, TranscriptionNote) {
    // Amoxicillin's generic carries the number of another item's code.
    folder.addRow("Inventory.tbForGeneric",
                  {{"GenericID", QString::fromLatin1(kCeftriaxone.code).toInt()},
                   {"GenericName", "AMOXICILLIN TRIHYDRATE"}});
    folder.exec("UPDATE Inventory.tbInvMaster SET GenericID = ? WHERE ItemID = ?",
                {QString::fromLatin1(kCeftriaxone.code).toInt(), kAmoxicillin.code});
    for (const auto& [request, item] :
         {std::pair{770001, kAmoxicillin.code}, std::pair{770002, kVitaminC.code}}) {
        folder.addRow("Billing.tbCashCommunication", {{"Refnum", "PH9001"},
                                                      {"IdNum", kInPatient},
                                                      {"ItemID", item},
                                                      {"RequestNum", QString::number(request)},
                                                      {"ORNumber", "480001"},
                                                      {"PaidDate", "2026-03-12 10:00:00"}});
        folder.addRow("Inventory.tbInvPrescription", {{"RequestNum", request},
                                                      {"IdNum", kInPatient},
                                                      {"ItemID", item},
                                                      {"Quantity", 3},
                                                      {"RoomID", "MW-660"},
                                                      {"TransDate", "2026-03-12 09:00:00"},
                                                      {"isAssessed", 1}});
    }
    TranscriptionPick::state() = {kInPatient, "MW-660"};
    window.reset();
    frmCashEntry::setIsTransNote(true);
    showWindow();

    EXPECT_EQ(text("lblCaption"), "IN-PATIENT");
    EXPECT_EQ(text("txtPatName"), "DELA CRUZ, JUAN BAUTISTA");
    EXPECT_EQ(frmCashEntry::ReferenceNumber(), "PH9001");
    EXPECT_EQ(cell(1, colCode), kAmoxicillin.code);
    EXPECT_EQ(cell(1, colQuantity), "3");
    EXPECT_EQ(cell(1, colAmount), "30.30");
    EXPECT_EQ(cell(1, colAmountOut), "770001");
    EXPECT_EQ(cell(2, colAmountOut), "770002");

    entry().SetCurrentCell(2, colCode);
    messages.expect("Are you sure to delete the request?", platform::vbYes);
    click("cmdClearRow");
    // Nothing is revoked until the assessment is saved.
    EXPECT_EQ(folder
                  .query("SELECT coalesce(RecordStatus, '') AS s FROM "
                         "Inventory.tbInvPrescription WHERE RequestNum = 770002")
                  .text("s"),
              "");
    click("cmdPrintSave");
    db::Recordset lines = folder.query("SELECT * FROM Billing.tbCashCommunication WHERE "
                                       "Refnum = 'PH9001' AND ORNumber IS NULL");
    ASSERT_EQ(lines.recordCount(), 1);
    EXPECT_EQ(lines.text("RequestNum"), "770001");
    EXPECT_EQ(lines.text("IdNum"), kInPatient);
    EXPECT_EQ(folder
                  .query("SELECT RecordStatus FROM Inventory.tbInvPrescription WHERE "
                         "RequestNum = 770002")
                  .text("RecordStatus"),
              "R");
    // The slip is the assessment's own.
    EXPECT_EQ(nextAssessment(), 1235);
    EXPECT_TRUE(slips->lastText().contains("PH1234"));
}

} // namespace
