// The in-patient return window's posting: Save and Print post every complete line under one
// credit memo (returns) or adjustment slip (corrections) in one transaction, Print prints the
// slip of that posting alone.

#include "ReturnTest.h"
#include "support/Pesos.h"

#include <tuple>

#include "core/SlipPrinting.h"
#include "core/frmDeletePassword.h"
#include "platform/MsgBox.h"

using namespace returntest;

namespace {

class ReturnPostingTest : public ReturnTest {
protected:
    void SetUp() override {
        ReturnTest::SetUp();
        if (HasFatalFailure())
            return;
        // A supervisor's approval given in another window stamps nothing here.
        frmDeletePassword::setVerifyID("2001");
        folder.exec("UPDATE Inventory.tbPharmaSwitch SET KeyValue = '0' WHERE IDKey = '15'");
    }

    void windowWaitsForTheNextPatient() {
        for (int index = 0; index < 9; ++index)
            EXPECT_EQ(label(index), "") << index;
        EXPECT_EQ(control<QLineEdit>("txtFind")->text(), "");
        EXPECT_EQ(cell(1, Col::colChargeSlip), "");
        EXPECT_EQ(cell(1, Col::colCode), "");
        EXPECT_FALSE(grid().isEnabled());
        EXPECT_FALSE(enabled("cmdSave"));
        EXPECT_FALSE(enabled("cmdPrintSave"));
        EXPECT_EQ(QApplication::focusWidget(), control("txtFind"));
    }
};

// The main road of a return: two lines, Print. The lines are return lines under the credit memo
// shown, each with the lot of the charge it returns; the series moves on once; the slip lists
// them; the window waits for the next patient.
TEST_F(ReturnPostingTest, ReturnsArePostedUnderACreditMemoAndPrinted) {
    open(1);
    search(kPatient);
    keyLine(1, kSlip2, kAmoxicillin.code, "4");
    keyLine(2, kSlip3, kSalbutamol.code);
    control("cmdPrintSave")->setFocus();
    support::press(Qt::Key_Space);

    EXPECT_TRUE(messages.shown().isEmpty());
    db::Recordset lines = postedUnder(kFirstMemo);
    ASSERT_EQ(lines.recordCount(), 2);
    EXPECT_EQ(lines.text("IdNum"), kPatient);
    EXPECT_EQ(lines.text("HospNum"), "990201");
    EXPECT_EQ(lines.text("ItemID"), kAmoxicillin.code);
    EXPECT_EQ(lines.text("RefNum"), kSlip2);
    EXPECT_EQ(lines.text("TransDate"), "2026-03-12 14:20:05");
    EXPECT_DOUBLE_EQ(lines.field("Quantity").toDouble(), 4);
    EXPECT_DOUBLE_EQ(lines.field("QtyIssued").toDouble(), 10);
    EXPECT_DOUBLE_EQ(lines.field("Amount").toDouble(), 27);
    EXPECT_EQ(lines.text("UserID"), "1001");
    EXPECT_EQ(lines.text("DosageID"), "");
    EXPECT_EQ(lines.text("DoctorID"), "9901");
    EXPECT_EQ(lines.text("LocationID"), "20");
    EXPECT_EQ(lines.text("RoomID"), "MW-990");
    EXPECT_EQ(lines.field("Shift").toInt(), 2);
    EXPECT_EQ(lines.text("SummaryCode"), "PC");
    EXPECT_EQ(lines.text("LineCode"), "PC");
    EXPECT_EQ(lines.text("CreditFlag"), "C");
    EXPECT_EQ(lines.field("TransactionKind").toInt(), 2);
    EXPECT_TRUE(lines.field("PatientType").isNull());
    EXPECT_EQ(lines.text("Lotnumber"), "L-AMX2");
    EXPECT_EQ(lines.text("HostID"), kHost);
    EXPECT_TRUE(lines.field("VerifyID").isNull());
    lines.moveNext();
    EXPECT_EQ(lines.text("ItemID"), kSalbutamol.code);
    EXPECT_EQ(lines.text("RefNum"), kSlip3);
    EXPECT_DOUBLE_EQ(lines.field("Quantity").toDouble(), 3);
    EXPECT_DOUBLE_EQ(lines.field("Amount").toDouble(), 1.35);
    EXPECT_EQ(lines.text("Lotnumber"), "");
    EXPECT_TRUE(lines.field("VerifyID").isNull());
    EXPECT_EQ(nextNumber("CreditMemo"), 4131);
    EXPECT_EQ(nextNumber("AdjustmentSlip"), 1250);

    ASSERT_EQ(slips->prints("CMSlip").size(), 1);
    const QString slip = slips->newPrintText();
    for (const QString& part :
         {QString("CREDIT MEMO"), kFirstMemo, QString("DELA CRUZ, JUAN B."), kPatient,
          QString("990201"), QString("MW-990 - WARD"), kSlip2, kSlip3,
          QString("AMOXICILLIN 500MG CAPSULE"), QString("SALBUTAMOL 2MG TABLET"), QString("27.00"),
          QString("1.35"), QString("28.35"), QString("Received by"), QString("Encoded by"),
          mdlMain::gstrHospitalName, mdlMain::gstrEmployeeInitial})
        EXPECT_TRUE(slip.contains(part)) << part.toStdString() << " in " << slip.toStdString();
    EXPECT_FALSE(slip.contains("CM004000"));
    EXPECT_FALSE(slip.contains("PARACETAMOL"));
    windowWaitsForTheNextPatient();

    // What was returned is no longer offered: 6 of amoxicillin are left on the slip.
    EXPECT_DOUBLE_EQ(mdlMain::DrugComponent->Drug.QuantityIssued(kPatient, kAmoxicillin.code), 26);
    EXPECT_DOUBLE_EQ(mdlMain::DrugComponent->Drug.QuantityIssued(kPatient, kSalbutamol.code), 0);
}

// A correction: Save posts without the return's codes and lot under the adjustment slip; the
// window waits for the next patient.
TEST_F(ReturnPostingTest, CorrectionsArePostedUnderAnAdjustmentSlip) {
    open(2);
    search(kPatient);
    ASSERT_EQ(label(5), " " + kFirstAdjustment);
    keyLine(1, kSlip2, kAmoxicillin.code, "1");
    control<QLineEdit>("txtDocCode")->setText("   ");
    click("cmdSave");

    EXPECT_TRUE(messages.shown().isEmpty());
    db::Recordset lines = postedUnder(kFirstAdjustment);
    ASSERT_EQ(lines.recordCount(), 1);
    EXPECT_EQ(lines.text("SummaryCode"), "PH");
    EXPECT_TRUE(lines.field("CreditFlag").isNull());
    EXPECT_EQ(lines.field("TransactionKind").toInt(), 3);
    EXPECT_TRUE(lines.field("Lotnumber").isNull());
    EXPECT_EQ(lines.text("DoctorID"), "");
    EXPECT_DOUBLE_EQ(lines.field("Amount").toDouble(), 6.75);
    EXPECT_EQ(nextNumber("AdjustmentSlip"), 1251);
    EXPECT_EQ(nextNumber("CreditMemo"), 4130);
    EXPECT_EQ(slips->prints().size(), 0);
    windowWaitsForTheNextPatient();
    // A correction is not charged again.
    EXPECT_DOUBLE_EQ(mdlMain::DrugComponent->Drug.QuantityIssued(kPatient, kAmoxicillin.code), 29);

    // The next patient's correction takes the next number.
    search(kPatient);
    EXPECT_EQ(label(5), " AS001251");
}

// A line given a discount when posted (3 for 26.66, 6.67 off): a part credits its share of the
// amount and of the discount, each rounded once; crediting the rest credits exactly what is left,
// so that nothing stays on the account.
TEST_F(ReturnPostingTest, CorrectionsCreditExactlyWhatTheLineCharged) {
    const QString slip = QStringLiteral("00100509");
    charge(kPatient, "990201", slip, kCeftriaxone, 3, 26.66, "", "2026-03-10 08:00:00");
    folder.exec("UPDATE Inventory.tbInvStockCard SET Discount = 6.67 WHERE RefNum = ?", {slip});
    const auto leftOnSlip = [&] {
        return folder
            .query("SELECT round(sum(CASE WHEN CreditMemoNum IS NULL THEN Amount ELSE -Amount "
                   "END), 2) AS Amount, round(sum(CASE WHEN CreditMemoNum IS NULL THEN Discount "
                   "ELSE -Discount END), 2) AS Discount FROM Inventory.tbInvStockCard "
                   "WHERE RefNum = ?",
                   {slip})
            .rows()
            .first();
    };
    open(2);
    for (const auto& [quantity, amount, discount, left] :
         QList<std::tuple<QString, platform::Money, platform::Money, platform::Money>>{
             {"1", 8.89_php, 2.22_php, 17.77_php}, {"2", 17.77_php, 4.45_php, 0_php}}) {
        SCOPED_TRACE(quantity.toStdString());
        search(kPatient);
        const QString number = label(5).trimmed();
        keyLine(1, slip, kCeftriaxone.code, quantity);
        EXPECT_EQ(entry().Amount(1, Col::colAmount), amount);
        click("cmdSave");
        const db::Recordset line = postedUnder(number);
        ASSERT_EQ(line.recordCount(), 1);
        EXPECT_EQ(line.money("Amount"), amount);
        EXPECT_EQ(line.money("Discount"), discount);
        EXPECT_EQ(platform::Money::fromValue(leftOnSlip().at(0)), left);
    }
    EXPECT_EQ(platform::Money::fromValue(leftOnSlip().at(1)), 0_php);
}

// A charge an earlier program wrote with a discount below 0 (a rate pasted into the employee
// window, which took one then) is credited its amount alone: no credit gives back a discount
// that was never given, so that the return holds the signs of its kind and a server takes it.
TEST_F(ReturnPostingTest, ADiscountBelowZeroIsNotCredited) {
    const QString slip = QStringLiteral("00100510");
    charge(kPatient, "990202", slip, kCeftriaxone, 3, 30, "", "2026-03-10 08:00:00");
    folder.exec("UPDATE Inventory.tbInvStockCard SET Discount = -2.50 WHERE RefNum = ?", {slip});
    open(1);
    search(kPatient);
    const QString number = label(5).trimmed();
    keyLine(1, slip, kCeftriaxone.code, "1");
    click("cmdSave");
    EXPECT_TRUE(messages.shown().isEmpty());
    const db::Recordset line = postedUnder(number);
    ASSERT_EQ(line.recordCount(), 1);
    EXPECT_EQ(line.money("Amount"), 10_php);
    EXPECT_TRUE(line.field("Discount").isNull());
}

// The number shown is already on the stock card (another workstation took it): starting from the
// number shown, the posting takes the first number no line carries (the series' next, here) and
// prints it; the series moves past it.
TEST_F(ReturnPostingTest, UsedNumberIsSkipped) {
    open(1);
    search(kPatient);
    credit(kLate, "990204", "00100601", kAmoxicillin, 1, 6.75, kFirstMemo, 2);
    folder.exec("UPDATE Inventory.tbPharmaSeries SET NextNumber = 4131 WHERE SeriesID = "
                "'CreditMemo'");
    keyLine(1, kSlip1, kAmoxicillin.code, "2");
    click("cmdPrintSave");
    EXPECT_EQ(postedUnder("CM004131").recordCount(), 1);
    EXPECT_EQ(postedUnder(kFirstMemo).recordCount(), 1);
    EXPECT_EQ(nextNumber("CreditMemo"), 4132);
    const QString slip = slips->newPrintText();
    EXPECT_TRUE(slip.contains("CM004131"));
    EXPECT_FALSE(slip.contains(kFirstMemo));
    EXPECT_FALSE(slip.contains("GARCIA"));
}

struct Refusal {
    const char* name;
    const char* button;
    std::function<void(ReturnPostingTest&)> arrange;
    QString message;
    int icon;
    QString title;
};

// Refused saves and prints post nothing, print nothing, take no number and keep the lines.
TEST_F(ReturnPostingTest, RefusalsKeepTheLines) {
    const QString app = platform::applicationTitle();
    const Refusal refusals[] = {
        {"no doctor", "cmdPrintSave",
         [](ReturnPostingTest& t) { t.control<QLineEdit>("txtDocCode")->clear(); },
         "pls add requesting doctor..", platform::vbInformation, "Message"},
        {"invalid row", "cmdSave",
         [](ReturnPostingTest& t) {
             t.entry().SetText(2, Col::colQuantity, "0");
             t.entry().SetText(2, Col::colAmount, "");
         },
         "Pls. correct the invalid row.", platform::vbInformation, "Message"},
        {"decimals", "cmdSave",
         [](ReturnPostingTest& t) { t.entry().SetText(1, Col::colQuantity, "1.5"); },
         "Some of the quantities entered have decimals in it. Please check quantities.",
         platform::vbInformation, app},
        {"too much, not confirmed", "cmdPrintSave",
         [](ReturnPostingTest& t) {
             t.setSwitch("15", true);
             t.entry().SetText(2, Col::colAmount, "5000.01");
         },
         "Some of the items in the list either exceeds qty of 50 or exceeds amount of Php "
         "5000.00. Proceed transaction?",
         platform::vbInformation, app},
        {"bill closed since the find", "cmdSave",
         [](ReturnPostingTest& t) {
             t.folder.exec("UPDATE Patient_Data.tbPatient SET BillingDate = '2026-03-12' "
                           "WHERE IDNum = ?",
                           {kPatient});
         },
         "Patient's bill has been closed.  Please verify with Billing section.",
         platform::vbInformation, "MESSAGE"},
        {"cleared since the find", "cmdPrintSave",
         [](ReturnPostingTest& t) {
             t.folder.addRow("Billing.tbClearance",
                             {{"IDNum", kPatient}, {"RevenueID", "PH"}, {"UserID", "1001"}});
         },
         "The Patient is already cleared.  Please verify with Billing section.",
         platform::vbInformation, "MESSAGE"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        window.reset();
        folder.exec("UPDATE Patient_Data.tbPatient SET BillingDate = NULL WHERE IDNum = ?",
                    {kPatient});
        folder.exec("DELETE FROM Billing.tbClearance WHERE IDNum = ?", {kPatient});
        setSwitch("15", false);
        open(1);
        search(kPatient);
        keyLine(1, kSlip1, kAmoxicillin.code, "2");
        keyLine(2, kSlip2, kCeftriaxone.code);
        r.arrange(*this);
        const int before = int(messages.shown().size());
        messages.expect(r.message, platform::vbNo);
        click(r.button);
        ASSERT_EQ(int(messages.shown().size()), before + 1);
        EXPECT_EQ(messages.shown().last().prompt, r.message);
        EXPECT_EQ(messages.shown().last().icon, r.icon);
        EXPECT_EQ(messages.shown().last().title, r.title);
        EXPECT_EQ(creditLines(), 0);
        EXPECT_EQ(slips->prints().size(), 0);
        EXPECT_EQ(nextNumber("CreditMemo"), 4130);
        EXPECT_EQ(cell(2, Col::colCode), kCeftriaxone.code);
        EXPECT_TRUE(grid().isEnabled());
    }
}

// The patient is cleared while the pharmacist answers the large-line question, after the window's
// own look at the gates: the posting reads them again and refuses, posting nothing.
TEST_F(ReturnPostingTest, ClearedWhileAskedIsRefusedByThePosting) {
    setSwitch("15", true);
    open(1);
    search(kPatient);
    keyLine(1, kSlip1, kAmoxicillin.code, "2");
    entry().SetText(1, Col::colAmount, "5000.01");
    messages.expect(
        "Some of the items in the list either exceeds qty of 50", platform::vbYes,
        [this](const platform::MessageBoxCall&) {
            folder.addRow("Billing.tbClearance", {{"IDNum", kPatient}, {"RevenueID", "PH"}});
        });
    messages.expect("The Patient is already cleared.  Please verify with Billing section. "
                    "Nothing was saved.");
    click("cmdSave");
    messages.verify();
    EXPECT_EQ(creditLines(), 0);
    EXPECT_EQ(nextNumber("CreditMemo"), 4130);
    EXPECT_EQ(cell(1, Col::colCode), kAmoxicillin.code);
}

// The switch "15" answer holds until a posting ends: the Print its Save stopped does not ask
// again the next time.
TEST_F(ReturnPostingTest, LargeLinesAreConfirmedOncePerPosting) {
    setSwitch("15", true);
    open(1);
    search(kPatient);
    keyLine(1, kSlip1, kAmoxicillin.code);
    entry().SetText(1, Col::colAmount, "5000.01");
    entry().SetText(2, Col::colChargeSlip, kSlip2);
    entry().SetText(2, Col::colCode, kCeftriaxone.code);
    messages.expect("Some of the items in the list either exceeds qty of 50", platform::vbYes);
    messages.expect("Pls. correct the invalid row.");
    click("cmdPrintSave");
    EXPECT_EQ(creditLines(), 0);
    EXPECT_TRUE(mdlMain::gblnLimitsConfirmed);

    entry().SetText(2, Col::colChargeSlip, "");
    entry().SetText(2, Col::colCode, "");
    click("cmdPrintSave");
    EXPECT_EQ(postedUnder(kFirstMemo).recordCount(), 1);
    EXPECT_FALSE(mdlMain::gblnLimitsConfirmed);
    EXPECT_EQ(messages.shown().size(), 2);
}

// A Print whose Save stops on a failure of its own (the clearance cannot be read) leaves the next
// Save a plain one: it posts and empties the window for the next patient.
TEST_F(ReturnPostingTest, PrintStoppedByAFailureLeavesThePlainSave) {
    setSwitch("15", true);
    open(1);
    search(kPatient);
    keyLine(1, kSlip1, kAmoxicillin.code, "2");
    entry().SetText(1, Col::colAmount, "5000.01");
    messages.expect("Some of the items in the list either exceeds qty of 50", platform::vbYes,
                    [this](const platform::MessageBoxCall&) {
                        folder.exec("ALTER TABLE Billing.tbClearance RENAME TO tbClearanceGone");
                    });
    messages.expect(support::noSuchTableText());
    click("cmdPrintSave");
    messages.verify();
    EXPECT_EQ(creditLines(), 0);

    folder.exec("ALTER TABLE Billing.tbClearanceGone RENAME TO tbClearance");
    click("cmdSave");
    EXPECT_EQ(postedUnder(kFirstMemo).recordCount(), 1);
    EXPECT_EQ(slips->prints().size(), 0);
    windowWaitsForTheNextPatient();
}

// A posting that fails part-way leaves nothing behind (lines, lots, series) and prints nothing;
// the lines stay and the next Print posts them all.
TEST_F(ReturnPostingTest, FailedPostingLeavesNothingHalfPosted) {
    folder.refuse("trgFull", "Inventory.tbInvStockCard", "INSERT", "disk I/O error",
                  "NEW.ItemID = '770005'");
    open(1);
    search(kPatient);
    keyLine(1, kSlip1, kAmoxicillin.code, "3");
    keyLine(2, kSlip2, kCeftriaxone.code);
    messages.expect("disk I/O error");
    click("cmdPrintSave");
    EXPECT_EQ(creditLines(), 0);
    EXPECT_EQ(nextNumber("CreditMemo"), 4130);
    EXPECT_EQ(slips->prints().size(), 0);
    EXPECT_EQ(cell(2, Col::colCode), kCeftriaxone.code);
    EXPECT_EQ(label(5), " " + kFirstMemo);
    EXPECT_TRUE(enabled("cmdPrintSave"));
    EXPECT_TRUE(enabled("cmdSave"));

    folder.allow("trgFull", "Inventory.tbInvStockCard");
    click("cmdPrintSave");
    db::Recordset lines = postedUnder(kFirstMemo);
    ASSERT_EQ(lines.recordCount(), 2);
    EXPECT_EQ(lines.text("Lotnumber"), "L-AMX1");
    EXPECT_EQ(nextNumber("CreditMemo"), 4131);
    EXPECT_TRUE(slips->newPrintText().contains("CEFTRIAXONE 1G VIAL"));
}

// Lines the posting cannot take stop it whole, naming the line: an item gone from the item
// master, and an issue another workstation credited since it was picked.
TEST_F(ReturnPostingTest, LinesThatCannotBePostedStopThePosting) {
    open(1);
    search(kPatient);
    keyLine(1, kSlip1, kAmoxicillin.code, "5");
    keyLine(2, kSlip2, kCeftriaxone.code);

    credit(kPatient, "990201", kSlip2, kCeftriaxone, 1, 210, "CM003999", 2);
    messages.expect("Only 1 of CEFTRIAXONE on charge slip 00100502 is left to credit (line 2). "
                    "Nothing was saved.");
    click("cmdSave");
    EXPECT_EQ(creditLines(), 0);

    entry().SetCurrentCell(2, Col::colQuantity);
    typeAndEnter("1");
    folder.exec("DELETE FROM Inventory.tbInvMaster WHERE ItemID = ?", {kAmoxicillin.code});
    messages.expect("The item 770001 of line 1 was not found. Nothing was saved.");
    click("cmdSave");
    EXPECT_EQ(creditLines(), 0);
    EXPECT_EQ(nextNumber("CreditMemo"), 4130);
    EXPECT_TRUE(enabled("cmdSave"));
}

// The slip cannot be printed after the lines were posted: the posting stands and the next Print
// prints it without posting again. A posting of no line says so.
TEST_F(ReturnPostingTest, FailedPrintIsRetriedWithoutPostingAgain) {
    SlipPrinting::setReportsFolder(scratch.filePath("no-reports"));
    open(1);
    search(kPatient);
    keyLine(1, kSlip1, kAmoxicillin.code, "4");
    messages.expect("CMSlip.rpt");
    click("cmdPrintSave");
    EXPECT_EQ(postedUnder(kFirstMemo).recordCount(), 1);
    EXPECT_EQ(slips->prints().size(), 0);
    EXPECT_EQ(cell(1, Col::colCode), kAmoxicillin.code);
    EXPECT_FALSE(grid().isEnabled());

    SlipPrinting::setReportsFolder(QStringLiteral(PHARMACY_SOURCE_REPORTS));
    ASSERT_TRUE(enabled("cmdPrintSave"));
    click("cmdPrintSave");
    EXPECT_EQ(postedUnder(kFirstMemo).recordCount(), 1);
    EXPECT_EQ(nextNumber("CreditMemo"), 4131);
    EXPECT_TRUE(slips->newPrintText().contains(kFirstMemo));
    EXPECT_EQ(cell(1, Col::colCode), "");

    // Save with nothing complete in the grid (the button would be off).
    search(kPatient);
    entry().SetText(1, Col::colChargeSlip, kSlip1);
    messages.expect("Not successfully saved. pls check the encoded data.");
    window->cmdSave_Click();
    EXPECT_EQ(messages.shown().last().icon, platform::vbCritical);
    EXPECT_EQ(messages.shown().last().title, "Message");
    EXPECT_EQ(nextNumber("CreditMemo"), 4131);
}

} // namespace
