// The unit-dose window's writes: Discontinue on both sides at once, Save under one slip number,
// Print with its slip, the kept patient and the close question.

#include "UDEntryTest.h"

#include "core/entrygrid/LineMarkers.h"
#include "hospitaldb/HospitalDb.h"
#include "platform/db/Registry.h"
#include "posted/frmListPosted.h"
#include "reports/frmView.h"
#include "support/CutText.h"
#include "support/Screenshot.h"

#include <QDir>

using namespace udentrytest;

namespace {

class UDEntryPostingTest : public UDEntryTest {
protected:
    void discontinue(int row) {
        entry().SetCurrentCell(row, Col::colCode);
        messages.expect("Are you sure to discontinue the drug?", platform::vbYes);
        window->cmdDiscontinue_Click();
        messages.verify();
    }
};

TEST_F(UDEntryPostingTest, DiscontinueStopsBothSidesAtOnce) {
    frmUDEntry& w = open(kPatient);
    showAll();
    entry().SetCurrentCell(2, Col::colCode);
    messages.expect("Are you sure to discontinue the drug?", platform::vbNo);
    w.cmdDiscontinue_Click();
    EXPECT_EQ(orderStatus(kCeftriaxone.code), "A");
    EXPECT_EQ(cell(2, Col::colDosage), "Q12H");

    discontinue(2);
    EXPECT_EQ(orderStatus(kCeftriaxone.code), "R");
    EXPECT_EQ(orderStatus(kCeftriaxone.code, "DiscontinuedBy"), mdlMain::gstrEmployeeCode);
    EXPECT_EQ(orderStatus(kCeftriaxone.code, "DiscontinuedDate"), "2026-03-12 09:45:10");
    EXPECT_EQ(orderStatus(kCeftriaxone.code, "PharmaDiscontinuedBy"),
              mdlMain::SessionComponent->EmployeeCode);
    EXPECT_EQ(orderStatus(kCeftriaxone.code, "PharmaDiscontinuedDate"), "2026-03-12 09:45:10");
    EXPECT_EQ(cell(2, Col::colDosage), LineMarkers::DISCONTINUED);
    EXPECT_EQ(cell(2, Col::colRemarks), LineMarkers::Discontinued);
    for (int col : {Col::colFrequency, Col::colQuantity, Col::colStock, Col::colAmount})
        EXPECT_EQ(cell(2, col), LineMarkers::DiscontinuedCells) << col;
    EXPECT_EQ(label(6), "10.50");
    EXPECT_FALSE(enabled("cmdDiscontinue"));
    EXPECT_TRUE(w.CanSaveRow(2));

    // A reload loses the mark, but the order stays stopped on both sides: it is not listed again.
    control<QRadioButton>("Option2")->click();
    showAll();
    EXPECT_EQ(codes(), QStringList({kParacetamol.code, kAscorbic.code, kAmlodipine.code}));
}

// Discontinue stops the line's own order, whatever drug the line was changed to: not another
// order of that drug, which then still posts.
TEST_F(UDEntryPostingTest, DiscontinueStopsTheLinesOwnOrderAfterItsDrugWasChanged) {
    open(kPatient);
    showAll();
    enter(2, Col::colCode, kSalbutamol.code);
    enter(1, Col::colCode, kCeftriaxone.code);
    ASSERT_EQ(cell(1, Col::colCode), kCeftriaxone.code);
    discontinue(1);
    EXPECT_EQ(orderStatus(kParacetamol.code), "R");
    EXPECT_EQ(orderStatus(kCeftriaxone.code), "A");

    click("cmdSave");
    db::Recordset posted = postedLines();
    QStringList items;
    for (posted.moveFirst(); !posted.eof(); posted.moveNext())
        items.append(posted.text("ItemID"));
    EXPECT_TRUE(items.contains(kSalbutamol.code)) << items.join(' ').toStdString();
    EXPECT_FALSE(items.contains(kCeftriaxone.code)) << items.join(' ').toStdString();
    EXPECT_FALSE(items.contains(kParacetamol.code)) << items.join(' ').toStdString();
}

// A discontinued order takes no new drug, dosage or quantity: it is never posted after all.
TEST_F(UDEntryPostingTest, ADiscontinuedOrderIsNeverPosted) {
    open(kPatient);
    showAll();
    discontinue(2);
    enter(2, Col::colDosage, "OD");
    enter(2, Col::colQuantity, "2");
    enter(2, Col::colCode, kSalbutamol.code);
    EXPECT_EQ(cell(2, Col::colCode), kCeftriaxone.code);
    EXPECT_EQ(cell(2, Col::colDosage), LineMarkers::DISCONTINUED);
    EXPECT_EQ(cell(2, Col::colQuantity), LineMarkers::DiscontinuedCells);
    EXPECT_EQ(label(6).trimmed(), "10.50");
    click("cmdSave");
    db::Recordset posted = postedLines();
    for (posted.moveFirst(); !posted.eof(); posted.moveNext())
        EXPECT_NE(posted.text("ItemID"), kCeftriaxone.code);
    EXPECT_EQ(posted.recordCount(), 2);
}

// When the pharmacy's side fails, the station's side is not left discontinued.
TEST_F(UDEntryPostingTest, DiscontinueFailingWritesNothing) {
    open(kPatient);
    db::Registry::addProcedure(QStringLiteral("Inventory.Drug_UpdateUnitDose"),
                               [](db::Connection&, const QVariantList&) -> db::Recordset {
                                   throw platform::AppError(
                                       platform::AppError::kDatabaseError,
                                       QStringLiteral("The pharmacy side is down."));
                               });
    entry().SetCurrentCell(1, Col::colCode);
    messages.expect("Are you sure to discontinue the drug?", platform::vbYes);
    messages.expect("The pharmacy side is down.");
    control<QAbstractButton>("cmdDiscontinue")->click();
    hospitaldb::registerStandIns();
    messages.verify();
    EXPECT_EQ(orderStatus(kParacetamol.code), "A");
    EXPECT_EQ(orderStatus(kParacetamol.code, "DiscontinuedBy"), "");
    EXPECT_EQ(cell(1, Col::colDosage), "TID");
    EXPECT_TRUE(enabled("cmdDiscontinue"));
}

// Two lines and a discontinued one: two lines under one slip, the series moved once, the orders
// issued today, the stock moved, and no second statement for the discontinued order.
TEST_F(UDEntryPostingTest, SavePostsTheLinesUnderOneSlip) {
    frmUDEntry& w = open(kPatient);
    showAll();
    discontinue(2);
    const QString stopped = orderStatus(kCeftriaxone.code, "PharmaDiscontinuedDate");
    platform::clock::setFixed(QDateTime(QDate(2026, 3, 12), QTime(9, 50, 0)));
    click("cmdSave");
    EXPECT_FALSE(w.isVisible());

    db::Recordset lines = postedLines();
    ASSERT_EQ(lines.recordCount(), 2);
    EXPECT_EQ(lines.text("ItemID"), kParacetamol.code);
    EXPECT_EQ(lines.text("RefNum"), "00100555");
    EXPECT_EQ(lines.field("Quantity").toDouble(), 3);
    EXPECT_EQ(lines.field("Amount").toDouble(), 7.5);
    EXPECT_EQ(lines.text("DosageID"), "TID");
    EXPECT_EQ(lines.text("Remarks"), "AFTER MEALS");
    EXPECT_EQ(lines.text("TransMark"), "UD");
    EXPECT_EQ(lines.field("RequestSource").toInt(), 2);
    EXPECT_EQ(lines.text("RoomID"), "MW-770");
    EXPECT_EQ(lines.text("HospNum"), "H" + kPatient);
    EXPECT_EQ(lines.field("Shift").toInt(), 2);
    EXPECT_EQ(lines.text("UserID"), mdlMain::gstrEmployeeCode);
    EXPECT_EQ(lines.text("HostID"), "PHARMA-05");
    lines.moveNext();
    EXPECT_EQ(lines.text("ItemID"), kAscorbic.code);
    EXPECT_EQ(lines.text("RefNum"), "00100555");
    EXPECT_EQ(nextSlip(), kSlipSeries + 1);
    EXPECT_DOUBLE_EQ(folder.stockOnHand(kParacetamol.code), 47);
    EXPECT_EQ(orderStatus(kParacetamol.code, "DateIssued"), "2026-03-12 09:50:00");
    EXPECT_EQ(orderStatus(kCeftriaxone.code, "PharmaDiscontinuedDate"), stopped);
    // The blocked line issued today was not posted again.
    EXPECT_EQ(folder
                  .query("SELECT count(*) AS n FROM Inventory.tbInvStockCard WHERE ItemID = ?",
                         {kAmlodipine.code})
                  .field("n")
                  .toInt(),
              0);
}

// Save posts what the lines show: a code typed over a line's drug and not entered is entered
// first, as Enter would. Refused, nothing is posted and the editor shows the line's own drug again;
// Save then posts the line as it stands.
TEST_F(UDEntryPostingTest, ACodeTypedOverALineIsEnteredBeforeTheSave) {
    frmUDEntry& w = open(kPatient);
    entry().SetCurrentCell(1, Col::colCode);
    entry().SetEditorText(QString());
    support::type("771111");
    ASSERT_EQ(entry().EditorText(), "771111");
    messages.expect("Drug code not found.");
    click("cmdSave");
    messages.verify();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(postedLines().recordCount(), 0);
    EXPECT_EQ(cell(1, Col::colCode), kParacetamol.code);
    EXPECT_EQ(entry().EditorText(), kParacetamol.code);

    click("cmdSave");
    EXPECT_FALSE(w.isVisible());
    db::Recordset lines = postedLines();
    ASSERT_GE(lines.recordCount(), 1);
    EXPECT_EQ(lines.text("ItemID"), kParacetamol.code);
}

// The number shown was taken meanwhile: the save goes on to the next free number and shows it.
TEST_F(UDEntryPostingTest, SaveSkipsNumbersAlreadyUsed) {
    frmUDEntry& w = open(kPatient);
    for (const char* used : {"00100555", "00100556"})
        folder.addRow("Inventory.tbInvStockCard",
                      {{"IdNum", "2500001"}, {"ItemID", kAscorbic.code}, {"RefNum", used}});
    w.cmdPrintSave_Click(); // print mode keeps the window to read the label
    const db::Recordset lines = postedLines();
    ASSERT_EQ(lines.recordCount(), 2);
    EXPECT_EQ(lines.text("RefNum"), "00100557");
    EXPECT_EQ(label(5), " 00100557");
    EXPECT_GT(nextSlip(), 100557);
}

// Two windows on one admission: the first save dispenses the day's doses; the second, loaded
// before it, posts nothing, names the order that changed and lists the orders as they stand now.
TEST_F(UDEntryPostingTest, OrdersDispensedByAnotherWindowAreNotDispensedAgain) {
    open(kPatient);
    showAll();
    const std::unique_ptr<frmUDEntry> first = std::move(window);
    frmUDEntry& second = open(kPatient);
    showAll();
    const QString paracetamol = cell(1, Col::colDescription).trimmed();

    first->cmdSave_Click();
    ASSERT_EQ(postedLines().recordCount(), 3);
    const QString issued = orderStatus(kParacetamol.code, "DateIssued");
    const qlonglong series = nextSlip();

    messages.expect("Order 1 (" + paracetamol +
                    ") was changed by another workstation. Nothing was saved.");
    click("cmdSave");
    messages.verify();
    EXPECT_TRUE(second.isVisible());
    EXPECT_EQ(postedLines().recordCount(), 3);
    EXPECT_EQ(orderStatus(kParacetamol.code, "DateIssued"), issued);
    EXPECT_EQ(nextSlip(), series);
    // Listed again: the orders issued today are marked so.
    EXPECT_EQ(cell(1, Col::colCode), kParacetamol.code);
    EXPECT_EQ(cell(1, Col::colDosage), LineMarkers::XXX);
}

// An order the station discontinued after the window listed it stops the save whole: nothing is
// posted, and the list no longer shows it.
TEST_F(UDEntryPostingTest, OrderDiscontinuedByTheStationMeanwhileStopsTheSave) {
    frmUDEntry& w = open(kPatient);
    showAll();
    ASSERT_EQ(cell(3, Col::colCode), kAscorbic.code);
    const QString ascorbic = cell(3, Col::colDescription).trimmed();
    folder.exec("UPDATE Station.tbNurseUnitDose SET RecordStatus = 'R' WHERE IdNum = ? AND "
                "ItemID = ?",
                {kPatient, kAscorbic.code});

    messages.expect("Order 3 (" + ascorbic +
                    ") was changed by another workstation. Nothing was saved.");
    click("cmdSave");
    messages.verify();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(postedLines().recordCount(), 0);
    EXPECT_EQ(orderStatus(kParacetamol.code, "DateIssued"), "");
    EXPECT_EQ(nextSlip(), kSlipSeries);
    EXPECT_EQ(codes(), QStringList({kParacetamol.code, kCeftriaxone.code, kAmlodipine.code}));
}

// The patient cleared for discharge after the window opened: the save posts nothing and says why.
// Opened on a patient already cleared (the board lets one through on a discharge notice), the save
// posts.
TEST_F(UDEntryPostingTest, PatientClearedMeanwhileIsNotDispensed) {
    frmUDEntry& w = open(kPatient);
    folder.addRow("Billing.tbClearance",
                  {{"IDNum", kPatient}, {"RevenueID", "PH"}, {"UserID", "1002"}});
    messages.expect("The Patient is already cleared.  Please verify with Billing section. "
                    "Nothing was saved.");
    click("cmdSave");
    messages.verify();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(postedLines().recordCount(), 0);
    EXPECT_EQ(nextSlip(), kSlipSeries);

    window.reset();
    open(kPatient);
    click("cmdSave");
    EXPECT_GT(postedLines().recordCount(), 0);
}

TEST_F(UDEntryPostingTest, SaveOfDiscontinuedLinesOnlyPostsNothing) {
    frmUDEntry& w = open(kPatient);
    showAll();
    for (int row = 1; row <= 3; ++row)
        discontinue(row);
    EXPECT_TRUE(w.CanSave());
    click("cmdSave");
    // Closed without asking; no line, the series untouched.
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(postedLines().recordCount(), 0);
    EXPECT_EQ(nextSlip(), kSlipSeries);
}

TEST_F(UDEntryPostingTest, IncompleteLinesAreRefused) {
    frmUDEntry& w = open(kPatient);
    grid().setTextMatrix(2, Col::colQuantity, "0");
    messages.expect("There is incomplete entry in line # 2. Please the following information:  "
                    "Dosage, Quantity, Amount.");
    click("cmdSave");
    messages.verify();
    EXPECT_EQ(messages.shown().last().title, "OOOPS!");
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(postedLines().recordCount(), 0);

    // Print stops at the same refusal: nothing is printed and the window stays.
    messages.expect("There is incomplete entry in line # 2.");
    click("cmdPrintSave");
    messages.verify();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(printer->prints().isEmpty());

    // The line put right, a plain save posts and closes the window as any save does.
    grid().setTextMatrix(2, Col::colQuantity, "2");
    click("cmdSave");
    EXPECT_EQ(postedLines().recordCount(), 2);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(printer->prints().isEmpty());
}

// The close question applies while the lines are unsaved.
TEST_F(UDEntryPostingTest, TheCloseQuestionKeepsUnsavedLines) {
    frmUDEntry& w = open(kPatient);
    messages.expect("Data will not be saved, do you wish to exit?", platform::vbNo);
    support::press(Qt::Key_Escape);
    messages.verify();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(messages.shown().last().buttons, platform::vbYesNo);
    EXPECT_EQ(messages.shown().last().icon, platform::vbQuestion);
    messages.expect("Data will not be saved, do you wish to exit?", platform::vbYes);
    w.cmdClose_Click();
    EXPECT_FALSE(w.isVisible());
}

// The posted list loads another patient into the patient component meanwhile: the lines are
// still the window's patient's.
TEST_F(UDEntryPostingTest, SavePostsForThePatientTheWindowLoaded) {
    frmUDEntry& w = open(kPatient);
    ASSERT_TRUE(mdlMain::PatientComponent->LoadInfo(kNoOrders));
    click("cmdSave");
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(postedLines().recordCount(), 2);
    EXPECT_EQ(postedLines(kNoOrders).recordCount(), 0);
    EXPECT_EQ(postedLines().text("HospNum"), "H" + kPatient);
}

// Print posts, erases this workstation's stale print lines of the slip, prints the slip of the
// lines it posted and closes.
TEST_F(UDEntryPostingTest, PrintPostsAndPrintsTheSlip) {
    folder.addRow("Inventory.tbPharmaChargePrint", {{"UserID", "PHARMA-05"},
                                                    {"RefNum", "00100555"},
                                                    {"IdNum", kPatient},
                                                    {"Description", "LEFT FROM BEFORE"},
                                                    {"Quantity", 9},
                                                    {"Amount", 99}});
    frmUDEntry& w = open(kPatient);
    click("cmdPrintSave");
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(postedLines().recordCount(), 2);

    const QStringList slips = printer->prints("ChargeSlip");
    ASSERT_EQ(slips.size(), 1);
    support::keepForLooking(slips.first(), "unitdose-chargeslip");
    const QString text = support::pdfText(slips.first());
    EXPECT_TRUE(text.contains("00100555"));
    EXPECT_TRUE(text.contains("PARACETAMOL"));
    EXPECT_TRUE(text.contains("AMLODIPINE"));
    EXPECT_TRUE(text.contains("SAN LORENZO GENERAL HOSPITAL"));
    EXPECT_FALSE(text.contains("LEFT FROM BEFORE"));
}

// Orders of an admission the patient component cannot find are listed under an empty header, but
// nothing is posted or discontinued for nobody.
TEST_F(UDEntryPostingTest, OrdersOfAnUnknownAdmissionAreNotWritten) {
    const QString unknown = QStringLiteral("2598999");
    addOrder(unknown, kParacetamol.code, "TID", 3, 7.5, "");
    frmUDEntry& w = open(unknown);
    EXPECT_EQ(label(7), "");
    EXPECT_EQ(codes(), QStringList{kParacetamol.code});
    messages.expect("Patient number not found!");
    click("cmdSave");
    entry().SetCurrentCell(1, Col::colCode);
    messages.expect("Are you sure to discontinue the drug?", platform::vbYes);
    messages.expect("Patient number not found!");
    w.cmdDiscontinue_Click();
    messages.verify();
    EXPECT_EQ(postedLines(unknown).recordCount(), 0);
    EXPECT_EQ(
        folder.query("SELECT RecordStatus FROM Station.tbNurseUnitDose WHERE IdNum = ?", {unknown})
            .text("RecordStatus"),
        "A");
    EXPECT_EQ(cell(1, Col::colDosage), "TID");
}

// The drug profile shows the window's patient in the report viewer; the posted list opens on the
// admission. Neither writes anything, and the window stays open.
TEST_F(UDEntryPostingTest, DrugProfileAndPostedListOpenOnThePatient) {
    frmUDEntry& w = open(kPatient);
    modals.on("frmView", [](QDialog&) { return int(QDialog::Rejected); });
    QString listed;
    modals.on("frmListPosted", [&listed](QDialog&) {
        listed = frmListPosted::state().IDNum;
        return int(QDialog::Rejected);
    });
    click("cmdDrugProfile");
    const frmView::State& v = frmView::state();
    EXPECT_EQ(v.WhatReport, 16);
    EXPECT_EQ(v.AdmNum, kPatient);
    EXPECT_EQ(v.HospNum, "H" + kPatient);
    EXPECT_EQ(v.PatientName, label(2).trimmed());
    EXPECT_EQ(v.Doctor, label(3).trimmed());
    EXPECT_EQ(v.Room, label(4).trimmed());
    EXPECT_EQ(v.Station, label(1).trimmed());
    click("cmdPosted");
    EXPECT_EQ(listed, kPatient);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(postedLines().recordCount(), 0);
}

TEST_F(UDEntryPostingTest, WindowPicture) {
    frmUDEntry& w = open(kPatient);
    showAll();
    discontinue(2);
    entry().SetCurrentCell(3, Col::colCode);
    messages.expect("Are you sure to by pass the request?", platform::vbYes);
    w.cmdCancel_Click();
    entry().SetCurrentCell(1, Col::colQuantity);
    const QString path = QDir(support::lookingFolderOr(scratch.path())).filePath("frmUDEntry.png");
    ASSERT_TRUE(support::savePng(w, path));
    EXPECT_EQ(support::cutCaptions(w), QStringList());
}

} // namespace
