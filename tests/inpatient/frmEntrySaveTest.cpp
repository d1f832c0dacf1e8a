// The manual in-patient window's posting: Save and Print post every complete line under one
// charge slip in one transaction, Print prints the slip of a posting that went through, and the
// hidden preview prints without posting.

#include "frmEntryTest.h"

#include "core/frmOverQty.h"
#include "support/Pesos.h"

#include "core/SlipPrinting.h"
#include "core/frmDeletePassword.h"
#include "core/frmOverStock.h"
#include "platform/MsgBox.h"
#include "platform/SaveWait.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include <QLabel>
#include <QScopeGuard>

using namespace entrytest;

namespace {

class EntrySaveTest : public EntryTest {
protected:
    void SetUp() override {
        EntryTest::SetUp();
        open();
    }

    void setSwitch(const char* key, bool on) {
        folder.exec("UPDATE Inventory.tbPharmaSwitch SET KeyValue = ? WHERE IDKey = ?",
                    {on ? "1" : "0", key});
    }

    // Another workstation holds what this save needs; `hold(true)` takes it, `hold(false)` lets it
    // go. The save says that another workstation is saving, and Cancel saves nothing and keeps the
    // lines. Once the other lets go, the save goes through from the same window. `underWay`: the
    // save waits with its transaction begun (on a row), not for the write lock that begins it.
    void expectAWaitToldAndCancellable(const std::function<void(bool)>& hold, bool underWay) {
        const int quiet = db::setLockWaitQuietTime(0);
        const auto restore = qScopeGuard([&] { db::setLockWaitQuietTime(quiet); });
        hold(true);
        search(kPatient);
        keyLine(1, kAmoxicillin.code, "TID", "4");

        modals.on<platform::SaveWaitDialog>([&](platform::SaveWaitDialog& wait) {
            EXPECT_EQ(db::writeTransactionOpen(), underWay);
            EXPECT_TRUE(wait.findChild<QLabel*>("lblMessage")
                            ->text()
                            .startsWith("Another workstation is saving."));
            bool closed = false;
            QObject::connect(&wait, &QDialog::finished, [&closed] { closed = true; });
            wait.tmrWait_Timer();
            EXPECT_FALSE(closed) << "the lock is still held";
            QTest::mouseClick(wait.findChild<QPushButton*>("cmdCancel"), Qt::LeftButton);
            return wait.result();
        });
        messages.expect("The save was cancelled while another workstation was saving: nothing was "
                        "saved.");
        click("cmdSave");
        messages.verify();
        EXPECT_EQ(modals.shown("SaveWaitDialog"), 1);
        EXPECT_EQ(stockCardLinesOf(kPatient), 0);
        EXPECT_EQ(nextSlipNumber(), 100777);
        EXPECT_EQ(cell(1, Col::colCode), kAmoxicillin.code);

        modals.on<platform::SaveWaitDialog>([&](platform::SaveWaitDialog& wait) {
            hold(false);
            // Each tick waits a tenth of a second at most.
            for (int tick = 0; tick < 100 && wait.result() != QDialog::Accepted; ++tick)
                wait.tmrWait_Timer();
            return wait.result();
        });
        click("cmdSave");
        EXPECT_EQ(modals.shown("SaveWaitDialog"), 2);
        EXPECT_EQ(slipLines(kFirstSlip).recordCount(), 1);
        EXPECT_DOUBLE_EQ(stockOnHand(kAmoxicillin), 100 - 4);
    }
};

// The main road, from the keyboard: the admission, three lines (the middle one incomplete), a
// remark, Print. The lines are posted in row order under one slip, completed, and the slip is
// printed; the window waits for the next patient.
TEST_F(EntrySaveTest, ManualPostingIsPostedAndPrinted) {
    // A supervisor's approval given in another window stamps nothing here.
    frmDeletePassword::setVerifyID("2001");
    search(kPatient);
    keyLine(1, kAmoxicillin.code, "TID", "21");
    entry().SetCurrentCell(2, Col::colCode);
    typeAndEnter(kCefuroxime.code);
    keyLine(3, kParacetamol.barcode, "Q4H", "6");
    entry().SetCurrentCell(3, Col::colRemarks);
    typeAndEnter("for fever");
    EXPECT_EQ(label(6), " 156.75");
    ASSERT_TRUE(enabled("cmdPrintSave"));

    // Alt+P is shared with "&Previous Orders": it puts the focus on Print, Space presses it.
    QTest::keyClick(window.get(), Qt::Key_P, Qt::AltModifier);
    ASSERT_EQ(QApplication::focusWidget(), control("cmdPrintSave"));
    support::press(Qt::Key_Space);

    EXPECT_TRUE(messages.shown().isEmpty());
    db::Recordset lines = slipLines(kFirstSlip);
    ASSERT_EQ(lines.recordCount(), 2);
    EXPECT_EQ(lines.text("ItemID"), kAmoxicillin.code);
    EXPECT_EQ(lines.text("HospNum"), "990101");
    EXPECT_EQ(lines.text("IdNum"), kPatient);
    EXPECT_EQ(lines.text("TransDate"), "2026-03-12 14:20:05");
    EXPECT_DOUBLE_EQ(lines.field("Quantity").toDouble(), 21);
    EXPECT_DOUBLE_EQ(lines.field("QtyIssued").toDouble(), 0);
    EXPECT_EQ(lines.money("Amount"), 141.75_php);
    // A manual line is given no discount, and its row says so.
    EXPECT_FALSE(lines.field("Discount").isNull());
    EXPECT_EQ(lines.money("Discount"), 0_php);
    EXPECT_EQ(lines.text("UserID"), "1001");
    EXPECT_EQ(lines.text("DosageID"), "TID");
    EXPECT_EQ(lines.text("DoctorID"), "9901");
    EXPECT_EQ(lines.text("LocationID"), "20");
    EXPECT_EQ(lines.text("RoomID"), "MW-990");
    EXPECT_EQ(lines.field("Shift").toInt(), 2);
    EXPECT_EQ(lines.text("SummaryCode"), "PH");
    EXPECT_EQ(lines.text("HostID"), kHost);
    EXPECT_EQ(lines.text("RxNumber"), kFirstSlip);
    EXPECT_EQ(lines.text("s2number"), "");
    EXPECT_TRUE(lines.field("RequestNum").isNull());
    EXPECT_TRUE(lines.field("RequestSource").isNull());
    EXPECT_TRUE(lines.field("CreditMemoNum").isNull());
    EXPECT_TRUE(lines.field("RequestItemID").isNull());
    EXPECT_TRUE(lines.field("VerifyID").isNull());
    lines.moveNext();
    EXPECT_EQ(lines.text("ItemID"), kParacetamol.code);
    EXPECT_EQ(lines.text("Remarks"), "FOR FEVER");
    EXPECT_EQ(lines.text("RxNumber"), kFirstSlip);
    EXPECT_EQ(nextSlipNumber(), 100778);

    const QString slip = slips->newPrintText();
    for (const QString& part :
         {QString("CHARGE SLIP"), kFirstSlip, QString("DELA CRUZ, JUAN B."), kPatient,
          QString("990101"), QString("MW-990 (MW)"), QString("MW - Medical Ward"),
          QString("BAUTISTA, MARIO L."), QString("H9901 - MEDICARD PHILS"), QString("MP"),
          QString("AMOXICILLIN 500MG CAPSULE"), QString("PARACETAMOL 500MG TABLET"),
          QString("141.75"), QString("15.00"), QString("156.75"), mdlMain::gstrHospitalName,
          mdlMain::gstrEmployeeInitial})
        EXPECT_TRUE(slip.contains(part)) << part.toStdString() << " in " << slip.toStdString();
    EXPECT_FALSE(slip.contains("CEFUROXIME"));

    // The window waits for the next patient.
    for (int index = 0; index < 10; ++index)
        EXPECT_EQ(label(index), "") << index;
    EXPECT_EQ(control<QLineEdit>("txtFind")->text(), "");
    EXPECT_EQ(control<QLineEdit>("txtDocCode")->text(), "");
    EXPECT_EQ(cell(1, Col::colCode), "");
    EXPECT_FALSE(grid().isEnabled());
    EXPECT_FALSE(enabled("cmdSave"));
    EXPECT_FALSE(enabled("cmdPrintSave"));
    EXPECT_EQ(QApplication::focusWidget(), control("txtFind"));

    // The same admission again is a new posting under the next number; the line shows the
    // stock the first posting left, and the second takes its quantity off too.
    search(kPatient);
    keyLine(1, kAmoxicillin.code, "TID", "3");
    EXPECT_EQ(cell(1, Col::colStock), "79");
    click("cmdSave");
    EXPECT_EQ(slipLines("00100778").recordCount(), 1);
    EXPECT_EQ(slips->prints().size(), 1);
    EXPECT_EQ(nextSlipNumber(), 100779);
    EXPECT_DOUBLE_EQ(stockOnHand(kAmoxicillin), 100 - 21 - 3);
    EXPECT_DOUBLE_EQ(stockOnHand(kParacetamol), 50 - 6);
    EXPECT_DOUBLE_EQ(stockOnHand(kCefuroxime), 100);
}

// Only a pharmacist who proceeds past the over-stock dialog takes the stock below zero: the figure
// is the negative balance, and the next line of the item shows it.
TEST_F(EntrySaveTest, ProceedingAboveTheStockLeavesANegativeBalance) {
    modals.on<frmOverStock>([](frmOverStock& d) {
        d.show();
        QTest::keyClick(&d, Qt::Key_Return); // "Proceed"
        return d.result();
    });
    search(kPatient);
    keyLine(1, kCeftriaxone.code, "OD", "6");
    ASSERT_EQ(modals.shown("frmOverStock"), 1);
    click("cmdSave");
    EXPECT_EQ(slipLines(kFirstSlip).recordCount(), 1);
    EXPECT_DOUBLE_EQ(stockOnHand(kCeftriaxone), 5 - 6);

    search(kPatient);
    keyLine(1, kCeftriaxone.code, "OD", "1");
    EXPECT_EQ(modals.shown("frmOverStock"), 2);
    EXPECT_EQ(cell(1, Col::colStock), "-1");
}

struct Refusal {
    const char* name;
    const char* button;
    QString quantity;
    QString doctor;
    QString message;
    int icon;
    QString title;
};

// Refused saves and prints post nothing, print nothing, take no number and keep the lines.
TEST_F(EntrySaveTest, RefusalsKeepTheLines) {
    const QString app = platform::applicationTitle();
    const Refusal refusals[] = {
        {"only incomplete lines", "cmdSave", "", "9901",
         "Entries has incomplete information.  Please check.", platform::vbExclamation, app},
        {"decimals", "cmdSave", "2.5", "9901",
         "Some of the quantities entered have decimals in it. Please check quantities.",
         platform::vbInformation, app},
        {"no doctor to print for", "cmdPrintSave", "2", "", "pls add requesting doctor..",
         platform::vbInformation, "Message"},
        {"too much, not confirmed", "cmdPrintSave", "60", "9901",
         "Some of the items in the list either exceeds qty of 50 or exceeds amount of Php "
         "5000.00. Proceed transaction?",
         platform::vbInformation, app},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        window.reset();
        open();
        search(kPatient);
        entry().SetCurrentCell(1, Col::colCode);
        typeAndEnter(kAmoxicillin.code);
        if (!r.quantity.isEmpty()) {
            entry().SetCurrentCell(1, Col::colDosage);
            typeAndEnter("TID");
            typeAndEnter(r.quantity);
        }
        control<QLineEdit>("txtDocCode")->setText(r.doctor);
        QPushButton* button = control<QPushButton>(r.button);
        button->setEnabled(true);
        messages.expect(r.message, platform::vbNo);
        button->click();
        ASSERT_FALSE(messages.shown().isEmpty());
        EXPECT_EQ(messages.shown().last().prompt, r.message);
        EXPECT_EQ(messages.shown().last().icon, r.icon);
        EXPECT_EQ(messages.shown().last().title, r.title);
        EXPECT_EQ(stockCardLinesOf(kPatient), 0);
        EXPECT_EQ(slips->prints().size(), 0);
        EXPECT_EQ(nextSlipNumber(), 100777);
        EXPECT_EQ(cell(1, Col::colCode), kAmoxicillin.code);
        EXPECT_TRUE(grid().isEnabled());
    }
    EXPECT_FALSE(mdlMain::gblnLimitsConfirmed);
}

// Decimals pass with switch "14" off; a plain save asks for no doctor; the switch "15" question
// is asked once per print and again for the next posting.
TEST_F(EntrySaveTest, SwitchesAndTheDoctorAtSave) {
    setSwitch("14", false);
    // Stock for every round: each posting takes its quantity off.
    folder.exec("UPDATE Inventory.tbinvent SET StockOnHand = 500 WHERE ItemID = ?",
                {kAmoxicillin.code});
    search(kPatient);
    keyLine(1, kAmoxicillin.code, "TID", "2.5");
    control<QLineEdit>("txtDocCode")->clear();
    click("cmdSave");
    db::Recordset lines = slipLines(kFirstSlip);
    ASSERT_EQ(lines.recordCount(), 1);
    EXPECT_DOUBLE_EQ(lines.field("Quantity").toDouble(), 2.5);
    EXPECT_EQ(lines.text("DoctorID"), "");

    const QString limits = "Some of the items in the list either exceeds qty of 50";
    for (const char* round : {"first", "second"}) {
        SCOPED_TRACE(round);
        search(kPatient);
        keyLine(1, kAmoxicillin.code, "TID", "60");
        const int before = int(messages.shown().size());
        messages.expect(limits, platform::vbYes);
        click("cmdPrintSave");
        EXPECT_EQ(int(messages.shown().size()), before + 1);
        EXPECT_FALSE(mdlMain::gblnLimitsConfirmed);
    }
    EXPECT_EQ(slipLines("00100778").recordCount(), 1);
    EXPECT_EQ(slipLines("00100779").recordCount(), 1);
    EXPECT_EQ(slips->prints().size(), 2);
}

// A complete line whose item is no longer on file is left out without a word. With no other line
// the save posts nothing and takes no number: the lines stay for another try, and a Yes to the
// quantity-and-amount question holds for it. The load spends an answer left from before.
TEST_F(EntrySaveTest, LinesOfItemsNoLongerOnFilePostNothingAndWaitForAnotherTry) {
    window.reset();
    mdlMain::gblnLimitsConfirmed = true;
    open();
    EXPECT_FALSE(mdlMain::gblnLimitsConfirmed);
    search(kPatient);
    keyLine(1, kAmoxicillin.code, "TID", "60");
    const QString rename = "UPDATE Inventory.tbInvMaster SET ItemID = ? WHERE ItemID = ?";
    folder.exec(rename, {"779999", kAmoxicillin.code});
    messages.expect("Some of the items in the list either exceeds qty of 50", platform::vbYes);
    click("cmdSave");
    messages.verify();
    EXPECT_EQ(stockCardLinesOf(kPatient), 0);
    EXPECT_EQ(nextSlipNumber(), 100777);
    EXPECT_EQ(cell(1, Col::colCode), kAmoxicillin.code);
    EXPECT_TRUE(enabled("cmdSave"));
    EXPECT_TRUE(mdlMain::gblnLimitsConfirmed);

    // Back on file, the line is posted without a second question.
    folder.exec(rename, {kAmoxicillin.code, "779999"});
    click("cmdSave");
    EXPECT_EQ(slipLines(kFirstSlip).recordCount(), 1);
    EXPECT_FALSE(mdlMain::gblnLimitsConfirmed);
}

// A regulated item with a doctor code of blanks: Print takes the code, the PDEA rule does not;
// the blanks name no doctor, so the outside doctor's S2 number goes with the name. The outside
// doctor typed again is taken as Enter takes him, his S2 entry empty: the PDEA rule wants the
// number. The typed S2 number goes on every line.
TEST_F(EntrySaveTest, RegulatedItemsNeedTheDoctorsDetails) {
    search(kOutside);
    QTest::keyClicks(control<QLineEdit>("txtS2"), "S2-555");
    keyLine(1, kMorphine.code, "Q4H", "2");
    keyLine(2, kAmoxicillin.code, "TID", "3");
    control<QLineEdit>("txtDocCode")->setText("  ");
    messages.expect("Please provide doctor details...");
    click("cmdPrintSave");
    EXPECT_TRUE(messages.shown().last().prompt.startsWith("Can't process transaction."));
    EXPECT_EQ(stockCardLinesOf(kOutside), 0);
    EXPECT_EQ(label(3), "");

    control<QLineEdit>("txtDocCode")->setText("225");
    messages.expect("Doctor has no S2Number.");
    click("cmdPrintSave");
    EXPECT_EQ(stockCardLinesOf(kOutside), 0);
    EXPECT_EQ(QApplication::focusWidget(), control("txtS2"));
    QTest::keyClicks(control<QLineEdit>("txtS2"), "S2-555");
    click("cmdPrintSave");
    db::Recordset lines = slipLines(kFirstSlip);
    ASSERT_EQ(lines.recordCount(), 2);
    for (; !lines.eof(); lines.moveNext()) {
        EXPECT_EQ(lines.text("DoctorID"), "225");
        EXPECT_EQ(lines.text("s2number"), "S2-555");
    }
    EXPECT_EQ(slips->prints().size(), 1);
}

// The slip prints every value whole: the longest patient name in the patient block (the rows
// below it move down) and the largest total, every word and every digit of them.
TEST_F(EntrySaveTest, ALongNameAndALargeTotalPrintWhole) {
    const QString admission = "2599990";
    addPatient(admission, "990190", "DELA CRUZ-SANTISTEBAN Y MAGSAYSAY-ARELLANO",
               "MARIA CONCEPCION ESPERANZA GUADALUPE", "F", "38");
    const Item costly{"770090", "ALTEPLASE", "50MG VIAL", "", 10, 99999999.99, 99999999.99};
    addItem(costly);
    search(admission);
    const QString name = label(2).trimmed();
    ASSERT_EQ(name, "DELA CRUZ-SANTISTEBAN Y MAGSAYSAY-ARELLANO, MARIA CONCEPCION ESPERANZA "
                    "GUADALUPE B.");
    // The large line is taken as the pharmacist confirms it.
    modals.on<frmOverQty>([](frmOverQty& d) {
        d.imgYes_Click(0);
        return d.result();
    });
    keyLine(1, costly.code, "OD", "6");
    messages.expect("Some of the items in the list either exceeds qty of 50", platform::vbYes);
    click("cmdPrintSave");
    messages.verify();
    ASSERT_EQ(slipLines(kFirstSlip).recordCount(), 1);

    const QList<support::PrintedWord> words = support::pdfWords(slips->last());
    QStringList printed;
    for (const support::PrintedWord& word : words)
        printed << word.text;
    for (const QString& word : name.split(' '))
        EXPECT_TRUE(printed.contains(word))
            << word.toStdString() << " in " << printed.join(' ').toStdString();
    EXPECT_TRUE(printed.contains("599,999,999.94")) << printed.join(' ').toStdString();
    // The rows under the name print under all of it.
    EXPECT_GT(support::boxOf(words, "Hosp.").top(), support::boxOf(words, "GUADALUPE").bottom());
    support::keepForLooking(slips->last(), "long-name-slip", "inpatient");
}

// The number shown at the search is already on the stock card: the posting takes the next free
// one, and the slip carries it.
TEST_F(EntrySaveTest, UsedSlipNumberIsSkipped) {
    search(kPatient);
    ASSERT_EQ(label(5), " " + kFirstSlip);
    folder.addRow("Inventory.tbInvStockCard", {{"RefNum", kFirstSlip},
                                               {"IdNum", "2400001"},
                                               {"ItemID", kCefuroxime.code},
                                               {"SummaryCode", "PH"},
                                               {"HostID", kHost}});
    keyLine(1, kAmoxicillin.code, "TID", "4");
    click("cmdPrintSave");
    EXPECT_EQ(slipLines("00100778").recordCount(), 1);
    EXPECT_EQ(slipLines(kFirstSlip).recordCount(), 1);
    EXPECT_EQ(nextSlipNumber(), 100779);
    const QString slip = slips->newPrintText();
    EXPECT_TRUE(slip.contains("00100778"));
    EXPECT_FALSE(slip.contains(kFirstSlip));
    EXPECT_TRUE(slip.contains("AMOXICILLIN"));
    EXPECT_FALSE(slip.contains("CEFUROXIME"));
}

// A posting that fails part-way leaves nothing behind and prints nothing; the lines stay and the
// next Print posts them all.
TEST_F(EntrySaveTest, FailedPostingLeavesNothingHalfPosted) {
    folder.refuse("trgFull", "Inventory.tbInvStockCard", "INSERT", "disk I/O error",
                  "NEW.ItemID = '770006'");
    search(kPatient);
    keyLine(1, kAmoxicillin.code, "TID", "4");
    keyLine(2, kCefuroxime.code, "OD", "1");
    messages.expect("disk I/O error");
    click("cmdPrintSave");
    EXPECT_EQ(stockCardLinesOf(kPatient), 0);
    EXPECT_DOUBLE_EQ(stockOnHand(kAmoxicillin), 100);
    EXPECT_EQ(nextSlipNumber(), 100777);
    EXPECT_EQ(slips->prints().size(), 0);
    EXPECT_EQ(cell(2, Col::colCode), kCefuroxime.code);
    EXPECT_EQ(label(5), " " + kFirstSlip);
    EXPECT_TRUE(enabled("cmdPrintSave"));
    EXPECT_TRUE(enabled("cmdSave"));

    folder.allow("trgFull", "Inventory.tbInvStockCard");
    click("cmdPrintSave");
    EXPECT_EQ(slipLines(kFirstSlip).recordCount(), 2);
    EXPECT_DOUBLE_EQ(stockOnHand(kAmoxicillin), 100 - 4);
    EXPECT_DOUBLE_EQ(stockOnHand(kCefuroxime), 100 - 1);
    EXPECT_TRUE(slips->newPrintText().contains("CEFUROXIME 750MG VIAL"));
}

// The hospital's write lock, held as by a workstation that hangs mid-save.
TEST_F(EntrySaveTest, ASaveKeptWaitingSaysSoAndMayBeCancelled) {
    db::Connection& other = folder.connection();
    const bool server = other.engine() == db::Engine::PostgreSQL;
    expectAWaitToldAndCancellable(
        [&](bool held) {
            if (server)
                other.open(QStringLiteral("SELECT pg_advisory_%1lock(%2)")
                               .arg(held ? "" : "un")
                               .arg(db::kServerWriteLockKey));
            else
                other.executeScript(held ? "BEGIN; UPDATE main.WriteLock SET Taken = Taken "
                                           "WHERE 0"
                                         : "COMMIT");
        },
        false);
}

// The row of the item's stock, held by another workstation (its own save, or SELECT ... FOR
// UPDATE left open): the save, under way, waits on the row, and says so in the same window, which
// shows while the save is open since it waits on the other workstation alone. A server's: a data
// folder has no row locks.
TEST_F(EntrySaveTest, ASaveKeptWaitingOnARowOfTheStockSaysSoToo) {
    if (folder.engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "row locks are a database server's";
    auto other = folder.connect();
    expectAWaitToldAndCancellable(
        [&](bool held) {
            other->executeScript(held ? "BEGIN" : "ROLLBACK");
            if (held)
                other->open("SELECT StockOnHand FROM Inventory.tbinvent WHERE ItemID = ? AND "
                            "LocationID = '20' FOR UPDATE",
                            {kAmoxicillin.code});
        },
        true);
}

// Another workstation clears the patient, or closes his bill, after the search accepted him: the
// save posts nothing, says which gate closed and keeps the lines.
TEST_F(EntrySaveTest, AGateClosedMeanwhileChargesNothing) {
    const struct {
        const char* gate;
        const char* close;
        const char* reopen;
        const char* message;
    } gates[] = {
        {"cleared",
         "INSERT INTO Billing.tbClearance (IDNum, RevenueID, UserID) VALUES (?, 'PH', '1002')",
         "DELETE FROM Billing.tbClearance WHERE IDNum = ?",
         "The Patient is already cleared.  Please verify with Billing section. "},
        {"bill closed",
         "UPDATE Patient_Data.tbPatient SET BillingDate = '2026-03-11' WHERE IDNum = ?",
         "UPDATE Patient_Data.tbPatient SET BillingDate = NULL WHERE IDNum = ?",
         "Patient's bill has been closed.  Please verify with Billing section. "},
    };
    for (const auto& g : gates) {
        SCOPED_TRACE(g.gate);
        search(kPatient);
        keyLine(1, kAmoxicillin.code, "TID", "4");
        folder.exec(g.close, {kPatient});
        messages.expect(QString(g.message) + "Nothing was saved.");
        click("cmdSave");
        messages.verify();
        EXPECT_EQ(stockCardLinesOf(kPatient), 0);
        EXPECT_DOUBLE_EQ(stockOnHand(kAmoxicillin), 100);
        EXPECT_EQ(nextSlipNumber(), 100777);
        EXPECT_EQ(cell(1, Col::colCode), kAmoxicillin.code);
        folder.exec(g.reopen, {kPatient});
        window.reset();
        open();
    }
}

// The slip cannot be printed after the lines were posted: the posting stands and says why the
// slip did not print (it is printed again from the reprints), and the lines leave the window all
// the same, so that the next patient's save cannot post them again.
TEST_F(EntrySaveTest, FailedPrintEmptiesTheWindowAllTheSame) {
    SlipPrinting::setReportsFolder(scratch.filePath("no-reports"));
    search(kPatient);
    keyLine(1, kAmoxicillin.code, "TID", "4");
    messages.expect("ChargeSlip.rpt");
    click("cmdPrintSave");
    SlipPrinting::setReportsFolder(QStringLiteral(PHARMACY_SOURCE_REPORTS));
    EXPECT_EQ(slipLines(kFirstSlip).recordCount(), 1);
    EXPECT_EQ(slips->prints().size(), 0);
    EXPECT_EQ(cell(1, Col::colCode), "");
    EXPECT_FALSE(grid().isEnabled());

    search(kOther);
    EXPECT_EQ(cell(1, Col::colCode), "");
    EXPECT_FALSE(enabled("cmdSave"));
    messages.expect("Entries has incomplete information.  Please check.");
    window->cmdSave_Click();
    EXPECT_EQ(stockCardLinesOf(kOther), 0);
    EXPECT_EQ(nextSlipNumber(), 100778);
}

// The hidden preview prints the lines under the number shown: it posts nothing, takes no number
// and leaves the lines to be saved.
TEST_F(EntrySaveTest, PreviewPostsNothing) {
    search(kPatient);
    keyLine(1, kAmoxicillin.code, "TID", "4");
    keyLine(2, kParacetamol.barcode, "Q4H", "6");
    for (int round = 0; round < 2; ++round)
        window->cmdPrintPreview_Click();
    const db::Recordset preview = folder.query(
        "SELECT * FROM Inventory.tbPharmaChargePreview WHERE RefNum = ? ORDER BY LineID",
        {kFirstSlip});
    ASSERT_EQ(preview.recordCount(), 2);
    EXPECT_EQ(preview.text("IdNum"), kPatient);
    EXPECT_EQ(preview.text("HospNum"), "990101");
    EXPECT_EQ(preview.text("ItemID"), kAmoxicillin.code);
    EXPECT_DOUBLE_EQ(preview.field("Quantity").toDouble(), 4);
    EXPECT_DOUBLE_EQ(preview.field("Amount").toDouble(), 27);
    EXPECT_EQ(preview.text("UserID"), "1001");
    EXPECT_EQ(preview.text("RoomID"), "MW-990");
    EXPECT_EQ(preview.text("HostID"), kHost);
    EXPECT_EQ(stockCardLinesOf(kPatient), 0);
    EXPECT_EQ(nextSlipNumber(), 100777);
    ASSERT_EQ(slips->prints().size(), 2);
    const QString slip = slips->lastText();
    EXPECT_TRUE(slip.contains("CHARGE SLIP PREVIEW"));
    EXPECT_TRUE(slip.contains("AMOXICILLIN 500MG CAPSULE"));
    EXPECT_TRUE(slip.contains("42.00")); // 27.00 + 15.00, each line once

    click("cmdSave");
    EXPECT_EQ(slipLines(kFirstSlip).recordCount(), 2);
}

} // namespace
