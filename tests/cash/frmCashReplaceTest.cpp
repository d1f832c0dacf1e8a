// The replacement window: the receipt lookup, the new lines as the replacement prices them, the
// posting of the reversal and charge lines in one transaction, its refusals and the receipt.

#include "CashReplaceTest.h"
#include "support/Pesos.h"

#include "support/Figures.h"
#include "support/PickList.h"

#include <QHeaderView>

using namespace cashtest;
using platform::Money;

namespace {

TEST_F(CashReplaceTest, ReceiptLookup) {
    open();
    // The receipt's number is asked for first.
    EXPECT_EQ(QApplication::focusWidget(), control<QLineEdit>("txtORNumber"));
    EXPECT_EQ(text("txtPatName"), "CASH");
    EXPECT_EQ(flexGrdReplaceRows(), 31);
    // Nothing to cancel on the empty lines, before and after a lookup.
    EXPECT_FALSE(enabled("cmdClearRow"));

    // A number the receipts do not know, and an empty box.
    for (const QString& number : {QString("480000"), QString()}) {
        messages.expect("Pls Input valid ornumber to replace..");
        lookUp(number);
        EXPECT_EQ(messages.shown().last().title, "Message");
        EXPECT_EQ(messages.shown().last().icon, platform::vbInformation);
        EXPECT_TRUE(enabled("txtORNumber"));
        EXPECT_EQ(window->receiptRows(), 0);
    }

    lookUp(" " + kReceipt);
    EXPECT_FALSE(enabled("txtORNumber"));
    EXPECT_EQ(text("txtORNumber"), kReceipt);
    EXPECT_EQ(text("txtPatName"), "O'NEIL, ANA");
    ASSERT_EQ(window->receiptRows(), 3);
    platform::FlexGrid& receipt = window->flexGrdReplace();
    EXPECT_EQ(receipt.TextMatrix(0, 1), "Item Code");
    EXPECT_EQ(receipt.TextMatrix(0, 12), "Refnum");
    EXPECT_EQ(receipt.TextMatrix(0, 13), "PaymentFrom");
    EXPECT_EQ(receipt.TextMatrix(0, 9), "Doctor Code");
    EXPECT_EQ(receipt.TextMatrix(0, 10), "Hospital #");
    EXPECT_EQ(receipt.TextMatrix(0, 11), "Admission #");
    EXPECT_EQ(receipt.TextMatrix(1, 1), kAmoxicillin.code);
    EXPECT_EQ(receipt.TextMatrix(3, 4), "17");
    // The amounts as the program shows amounts: unit price, discount and amount.
    EXPECT_EQ(receipt.TextMatrix(1, 3), "10.10");
    EXPECT_EQ(receipt.TextMatrix(1, 5), "0.00");
    EXPECT_EQ(receipt.TextMatrix(2, 6), "41.00");
    EXPECT_EQ(receipt.TextMatrix(1, 8), "03/11/2026");
    EXPECT_EQ(text("lblTotalReplace"), "150.00");
    EXPECT_FALSE(enabled("cmdClearRow"));
    // Every column of the receipt shows, at least as wide as its heading.
    for (int col = 1; col <= 13; ++col) {
        EXPECT_FALSE(receipt.isColumnHidden(col)) << col;
        EXPECT_GE(receipt.columnWidth(col), receipt.horizontalHeader()->sectionSizeHint(col))
            << receipt.TextMatrix(0, col).toStdString();
    }

    // The button looks the same receipt up again.
    click("cmdORnumber");
    EXPECT_EQ(window->receiptRows(), 3);
    EXPECT_EQ(text("lblTotalReplace"), "150.00");

    // Clear All takes the new lines and the payer box only.
    keyLine(1, kVitaminC.code, "3");
    click("cmdClearAll");
    EXPECT_FALSE(enabled("cmdClearRow"));
    EXPECT_EQ(cell(1, colCode), "");
    EXPECT_EQ(text("lblTotal"), "");
    EXPECT_EQ(text("txtPatName"), "CASH");
    EXPECT_EQ(window->receiptRows(), 3);
    EXPECT_EQ(text("lblTotalReplace"), "150.00");

    // A receipt total under 1 shows without its leading zero; a revoked line is not on it.
    window.reset();
    open();
    lookUp(kHalfReceipt);
    EXPECT_EQ(window->receiptRows(), 1);
    EXPECT_EQ(text("lblTotalReplace"), ".50");
}

// Lines are priced as an assessment's are, with the committed amount raised to the quarter.
TEST_F(CashReplaceTest, NewLines) {
    open();
    lookUp(kReceipt);
    enter(1, colCode, kVitaminC.code);
    // No description entry here: the code goes straight on to the quantity.
    EXPECT_EQ(entry().Col(), colQuantity);
    EXPECT_TRUE(editorFocused());
    enter(1, colQuantity, "3");
    EXPECT_EQ(cell(1, colAmount), "12.5");
    EXPECT_EQ(cell(1, colAmountOut), "12.30");
    EXPECT_EQ(text("lblTotal"), "12.50");

    // The price change is not raised; any double-click shows the total afresh.
    modals.on<frmPriceInOut>([](frmPriceInOut&) {
        frmPriceInOut::setItemPrice(4.5_php);
        return int(QDialog::Accepted);
    });
    entry().SetCurrentCell(1, colUnitPrice);
    emit grid().DblClick();
    EXPECT_EQ(cell(1, colAmount), "13.50");
    EXPECT_EQ(cell(1, colUnitPrice), "4.50");
    EXPECT_EQ(text("lblTotal"), "13.50");
    grid().setTextMatrix(1, colAmount, "20");
    entry().SetCurrentCell(1, colDescription);
    emit grid().DblClick();
    EXPECT_EQ(text("lblTotal"), "20.00");
    EXPECT_EQ(modals.shown("frmPriceInOut"), 1);

    // A code takes at most ten characters; an item not carried at the pharmacy is found too.
    entry().SetCurrentCell(2, colCode);
    support::type("12345678901");
    EXPECT_EQ(entry().EditorText(), "1234567890");
    folder.addItem({.id = "660099", .name = "STERILE GLOVES", .priceOut = 12, .locations = {}});
    enter(2, colCode, "660099");
    EXPECT_EQ(cell(2, colDescription), "STERILE GLOVES ");

    // Above the stock, "find a substitute" with no pick keeps the quantity out.
    answerOverStock("2");
    support::answerPickList(modals, "");
    enter(3, colCode, kCeftriaxone.code);
    enter(3, colQuantity, "6");
    EXPECT_EQ(cell(3, colQuantity), "");
    EXPECT_TRUE(editorFocused());
    EXPECT_EQ(entry().Col(), colQuantity);
}

// The price dialog over a new line shows the line's figures: its selling price as it is
// ("4.10"), its quantity (a part of a unit too) and amount, and while a new price is typed the
// amount that price gives the line, which is the amount the line then takes.
TEST_F(CashReplaceTest, PriceDialogShowsTheLinesFigures) {
    const struct {
        const char* quantity;
        const char* total; // the line's amount, raised to the quarter
        const char* shown; // what the dialog shows, then its total at 4.50
        const char* priced;
    } cases[] = {
        {"3", "12.50", "4.10 | 3 | 12.50 | 13.50", "13.50"},
        {"2.5", "10.25", "4.10 | 2.5 | 10.25 | 11.25", "11.25"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quantity);
        window.reset();
        open();
        lookUp(kReceipt);
        enter(1, colCode, kVitaminC.code);
        enter(1, colQuantity, c.quantity);
        ASSERT_EQ(text("lblTotal"), c.total);
        QStringList shown;
        modals.on<frmPriceInOut>([&shown](frmPriceInOut& d) {
            d.show();
            const auto texts = [&d](const char* label) {
                return d.findChild<QWidget*>(label)->property("text").toString();
            };
            shown << texts("lblOldPrice") << texts("lblQuantity") << texts("txtTotalAmount");
            auto* box = d.findChild<QLineEdit*>("txtNewPrice");
            box->selectAll();
            QTest::keyClicks(box, "4.50");
            shown << texts("txtTotalAmount");
            QTest::mouseClick(d.findChild<QWidget*>("imgProceed_0"), Qt::LeftButton);
            return d.result();
        });
        entry().SetCurrentCell(1, colUnitPrice);
        emit grid().DblClick();
        EXPECT_EQ(shown.join(" | ").toStdString(), c.shown);
        EXPECT_EQ(cell(1, colAmount), c.priced);
        EXPECT_EQ(text("lblTotal"), c.priced);
    }
}

// Three receipt items replaced by one new line: three reversal lines then one charge line, all
// under the receipt's number, in one posting; the receipt printed; the window closed.
TEST_F(CashReplaceTest, ReplacementIsPostedAndPrinted) {
    // The pharmacist logged on now is the one who posts.
    mdlMain::gstrEmployeeCode = "1002";
    const auto stock = [this](const char* item) {
        return folder
            .query("SELECT StockOnHand FROM Inventory.tbinvent WHERE ItemID = ? AND "
                   "LocationID = '20'",
                   {QString(item)})
            .field("StockOnHand")
            .toDouble();
    };
    const double before[] = {stock(kAmoxicillin.code), stock(kVitaminC.code),
                             stock(kParacetamol.code), stock(kCefuroxime.code)};
    open();
    lookUp(kReceipt);
    keyLine(1, kCefuroxime.code, "0.5");
    EXPECT_EQ(cell(1, colAmount), "100");
    click("cmdPrintSave");
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_FALSE(window->isVisible());

    db::Recordset lines = stockCard(kReceipt);
    ASSERT_EQ(lines.recordCount(), 4);
    const struct {
        const char* item;
        double quantity;
        double amount;
        const char* doctor;
        const char* hospNum;
        const char* patient;
        bool reversal;
    } expected[] = {
        {kAmoxicillin.code, 5, -50.50, "6601", "660001", "66001A", true},
        {kVitaminC.code, 10, -41.00, "6601", "660001", "66001A", true},
        {kParacetamol.code, 17, -58.50, "9999", "X99", "Y99", true},
        {kCefuroxime.code, 0.5, 100, "6601", "660001", "66001A", false},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.item);
        EXPECT_EQ(lines.text("ItemID"), e.item);
        EXPECT_DOUBLE_EQ(lines.field("Quantity").toDouble(), e.quantity);
        EXPECT_DOUBLE_EQ(lines.field("QtyIssued").toDouble(), e.quantity);
        EXPECT_DOUBLE_EQ(lines.field("Amount").toDouble(), e.amount);
        EXPECT_EQ(lines.text("DoctorID"), e.doctor);
        EXPECT_EQ(lines.text("HospNum"), e.hospNum);
        EXPECT_EQ(lines.text("IdNum"), e.patient);
        EXPECT_EQ(lines.text("UserID"), "1002");
        EXPECT_EQ(lines.text("TransDate"), "2026-03-12 14:20:05");
        EXPECT_EQ(lines.text("LocationID"), "20");
        EXPECT_EQ(lines.text("RoomID"), "OPD");
        EXPECT_EQ(lines.field("Shift").toInt(), 2);
        EXPECT_EQ(lines.text("SummaryCode"), "PH");
        EXPECT_EQ(lines.text("LineCode"), "PH");
        EXPECT_EQ(lines.text("PatientType"), "O");
        EXPECT_EQ(lines.text("HostID"), kHost);
        EXPECT_EQ(lines.text("DosageID"), "");
        EXPECT_TRUE(lines.field("CreditMemoNum").isNull());
        lines.moveNext();
    }

    // The items taken back are in stock again; the new one is taken off.
    EXPECT_DOUBLE_EQ(stock(kAmoxicillin.code), before[0] + 5);
    EXPECT_DOUBLE_EQ(stock(kVitaminC.code), before[1] + 10);
    EXPECT_DOUBLE_EQ(stock(kParacetamol.code), before[2] + 17);
    EXPECT_DOUBLE_EQ(stock(kCefuroxime.code), before[3] - 0.5);

    const QString receipt = slips->newPrintText();
    for (const QString& part :
         {QString("REPLACEMENT RECEIPT"), QString("OR No. 490001"), QString("O'NEIL, ANA"),
          QString("ITEMS TAKEN BACK"), QString("5 AMOXICILLIN 500MG CAPSULE 50.50"),
          QString("17 PARACETAMOL 500MG TABLET 58.50"), QString("REPLACED BY"),
          QString("0.5 CEFUROXIME 750MG VIAL 100.00"), QString("Amount of the receipt 150.00"),
          QString("Amount of the new items 100.00"), QString("DIFFERENCE 50.00"),
          QString("Page 1 of 1"), mdlMain::gstrHospitalName})
        EXPECT_TRUE(receipt.contains(part))
            << part.toStdString() << " in " << receipt.toStdString();

    // Replaced once: the receipt is no longer offered.
    window.reset();
    open();
    messages.expect("Pls Input valid ornumber to replace..");
    lookUp(kReceipt);
    EXPECT_EQ(window->receiptRows(), 0);
}

// A receipt of thousands shows its amounts grouped and is taken back whole; once replaced it
// leaves the paid assessments, and no cash sale hands its items out again.
TEST_F(CashReplaceTest, AReplacedReceiptIsTakenBackWholeAndLeavesThePaidList) {
    const QString big = QStringLiteral("490004");
    addPaid(big, kAmoxicillin.code, 120, 1212.00, "6601", "660001", kOutPatient);
    addPaid(big, kVitaminC.code, 18, 74.16, "6601", "660001", kOutPatient);
    folder.exec("UPDATE Billing.tbCashCommunication SET RecordStatus = NULL WHERE ORNumber = ?",
                {big});
    const auto paidListed = [this, &big] {
        const auto c = folder.connect();
        for (const char* type : {"1", "2"}) {
            db::Recordset list = c->call("Inventory.Pharma_PaidAssessmentList", {QString(type)});
            for (list.moveFirst(); !list.eof(); list.moveNext())
                if (list.text("OR #") == big)
                    return true;
        }
        return false;
    };
    ASSERT_TRUE(paidListed());

    open();
    lookUp(big);
    platform::FlexGrid& receipt = window->flexGrdReplace();
    EXPECT_EQ(receipt.TextMatrix(1, 6), "1,212.00");
    EXPECT_EQ(receipt.TextMatrix(2, 3), "4.12");
    EXPECT_EQ(text("lblTotalReplace"), "1286.16"); // the total's own pattern
    keyLine(1, kCefuroxime.code, "1");
    click("cmdSave");
    db::Recordset lines = stockCard(big);
    ASSERT_EQ(lines.recordCount(), 3);
    EXPECT_EQ(lines.money("Amount"), -1212.00_php);
    EXPECT_FALSE(paidListed());
    EXPECT_EQ(folder
                  .query("SELECT count(*) AS n FROM Billing.tbCashCommunication WHERE ORNumber = "
                         "? AND RecordStatus = 'Y'",
                         {big})
                  .field("n")
                  .toInt(),
              2);
}

// An item sold for nothing (priced 0, as the assessment window writes it, its line's amount 0)
// is taken back as the others are: its stock comes back, and every reader of the stock card
// counts it returned, not issued again, so that the reports agree with the stock on hand: the
// distribution report's figures, the item's balances before and after the day.
TEST_F(CashReplaceTest, AnItemSoldForNothingComesBack) {
    const Item free{"660017", "MULTIVITAMINS", "SAMPLE SACHET", "", 40, 0, 0};
    addItem(free);
    const QString receipt = QStringLiteral("490005");
    addPaid(receipt, free.code, 4, 0, "6601", "660001", kOutPatient);
    addPaid(receipt, kVitaminC.code, 10, 41.00, "6601", "660001", kOutPatient);
    const auto stock = [this](const char* item) { return folder.stockOnHand(item); };
    const double before[] = {stock(free.code), stock(kVitaminC.code)};
    open();
    lookUp(receipt);
    keyLine(1, kVitaminC.code, "5");
    click("cmdSave");
    EXPECT_TRUE(messages.shown().isEmpty());
    ASSERT_EQ(stockCard(receipt).recordCount(), 3);

    EXPECT_DOUBLE_EQ(stock(free.code), before[0] + 4);
    EXPECT_DOUBLE_EQ(stock(kVitaminC.code), before[1] + 10 - 5);
    const auto c = folder.connect();
    const struct {
        const Item& item;
        double issued, returned;
        double opening, closing;
    } read[] = {{free, 0, 4, before[0], before[0] + 4},
                {kVitaminC, 5, 10, before[1], before[1] + 5}};
    for (const auto& r : read) {
        SCOPED_TRACE(r.item.code);
        db::Recordset day = c->call("Inventory.Pharma_RptDistribution",
                                    {"03/12/2026", "03/12/2026", QString(r.item.code), "20"});
        double issued = 0, returned = 0;
        for (day.moveFirst(); !day.eof(); day.moveNext()) {
            issued += day.field("Issued").toDouble();
            returned += day.field("Returned").toDouble();
        }
        EXPECT_DOUBLE_EQ(issued, r.issued);
        EXPECT_DOUBLE_EQ(returned, r.returned);
        const db::Recordset balance =
            c->call("Inventory.Pharma_RptPDEABalance",
                    {"03/12/2026", "03/12/2026", QString(r.item.code), "20"});
        EXPECT_DOUBLE_EQ(balance.field("Opening").toDouble(), r.opening);
        EXPECT_DOUBLE_EQ(balance.field("Closing").toDouble(), r.closing);
    }
}

// The new lines may cost the receipt's amount or less, read as the totals show them, thousands
// and all.
TEST_F(CashReplaceTest, NewTotalMayNotExceedTheReceipt) {
    const struct {
        const QString& receipt;
        int receiptLines;
        const Item& item;
        bool posted;
    } cases[] = {
        {kReceipt, 3, kExact, true},           {kReceipt, 3, kUnder, true},
        {kReceipt, 3, kOver, false},           {kReceipt, 3, kLargeExact, false},
        {kLargeReceipt, 2, kLargeExact, true}, {kLargeReceipt, 2, kLargeUnder, true},
        {kLargeReceipt, 2, kLargeOver, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.receipt.toStdString() + " " + c.item.code);
        folder.exec("DELETE FROM Inventory.tbInvStockCard WHERE RefNum = ?", {c.receipt});
        window.reset();
        open();
        lookUp(c.receipt);
        keyLine(1, c.item.code, "1");
        if (!c.posted)
            messages.expect("Total amount must be equal or lesser to the amount of receipts "
                            "listed on top.");
        click("cmdSave");
        messages.verify();
        db::Recordset lines = stockCard(c.receipt);
        EXPECT_EQ(lines.recordCount(), c.posted ? c.receiptLines + 1 : 0);
        EXPECT_EQ(window->isVisible(), !c.posted);
        // What was posted takes the receipt back whole and charges the new line as shown.
        Money taken, charged;
        for (lines.moveFirst(); !lines.eof(); lines.moveNext()) {
            const Money amount = support::figures::stored(lines.field("Amount"));
            (amount < Money() ? taken : charged) += amount;
        }
        if (c.posted) {
            EXPECT_EQ(-taken, c.receipt == kReceipt ? 150_php : 1500_php);
            EXPECT_EQ(charged, Money::fromPesos(c.item.priceOut));
        }
    }
    EXPECT_EQ(messages.shown().last().title, "WARNING");
    EXPECT_EQ(messages.shown().last().icon, platform::vbCritical);
    EXPECT_EQ(slips->prints().size(), 0);
}

// Refusals post nothing, print nothing and keep the window with its entries.
TEST_F(CashReplaceTest, Refusals) {
    open();
    // No receipt loaded: nothing to take back, nobody to charge.
    keyLine(1, kVitaminC.code, "1");
    messages.expect("Pls Input valid ornumber to replace..");
    click("cmdPrintSave");
    EXPECT_EQ(messages.shown().size(), 1);

    lookUp(kReceipt);
    click("cmdClearAll");
    messages.expect("You have no entries yet.");
    click("cmdSave");
    EXPECT_EQ(messages.shown().last().title, "MESSAGE");
    EXPECT_EQ(messages.shown().size(), 2);

    // A code without a quantity beside a complete line, and then a total too high as well.
    keyLine(1, kVitaminC.code, "1");
    enter(2, colCode, kAmoxicillin.code);
    messages.expect("You have incomplete entry in line #  2");
    click("cmdPrintSave");
    EXPECT_EQ(messages.shown().last().icon, platform::vbCritical);
    keyLine(3, kCefuroxime.code, "1");
    messages.expect("You have incomplete entry in line #  2");
    messages.expect("Total amount must be equal or lesser");
    click("cmdPrintSave");
    EXPECT_EQ(messages.shown().size(), 5);

    EXPECT_EQ(stockCard(kReceipt).recordCount(), 0);
    EXPECT_EQ(slips->prints().size(), 0);
    EXPECT_TRUE(enabled("cmdPrintSave"));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(cell(3, colCode), kCefuroxime.code);
}

// What is replaced is the receipt the number box shows when Save is pressed: a number typed and
// not looked up is looked up first, and its receipt replaced; a number typed over a loaded
// receipt never has the loaded receipt's items taken back under it.
TEST_F(CashReplaceTest, TheReceiptReplacedIsTheOneTheBoxShows) {
    // The items a receipt's reversal lines take back, and those it was paid for.
    const auto takenBack = [this](const QString& number) {
        QStringList items;
        const db::Recordset lines = stockCard(number);
        for (int row = 0; row < lines.recordCount(); ++row)
            if (lines.value(row, lines.fieldIndex("Amount")).toDouble() < 0)
                items << lines.value(row, lines.fieldIndex("ItemID")).toString();
        items.sort();
        return items;
    };
    const auto paidFor = [this](const QString& number) {
        QStringList items;
        const db::Recordset rows =
            folder.query("SELECT ItemID FROM Billing.tbCashCommunication WHERE ORNumber = ? "
                         "AND RecordStatus = 'Y' ORDER BY ItemID",
                         {number});
        for (int row = 0; row < rows.recordCount(); ++row)
            items << rows.value(row, 0).toString();
        return items;
    };
    const auto typeOverTheBox = [this](const QString& number) {
        QLineEdit* box = control<QLineEdit>("txtORNumber");
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, number);
    };

    // Typed, not looked up, then the new line and Save.
    open();
    typeOverTheBox(kLargeReceipt);
    keyLine(1, kCefuroxime.code, "0.5");
    click("cmdSave");
    EXPECT_EQ(takenBack(kLargeReceipt), paidFor(kLargeReceipt));

    // Another number typed over a loaded receipt: whichever the box shows at Save is the one
    // replaced, with its own items.
    const QString another = QStringLiteral("490005");
    addPaid(another, kVitaminC.code, 20, 200.00, "6601", "660001", kOutPatient);
    window.reset();
    open();
    lookUp(kReceipt);
    keyLine(1, kCefuroxime.code, "0.5");
    typeOverTheBox(another);
    const QString shown = text("txtORNumber").trimmed();
    click("cmdSave");
    EXPECT_EQ(takenBack(shown), paidFor(shown)) << shown.toStdString();
    const QString other = shown == kReceipt ? another : kReceipt;
    EXPECT_TRUE(takenBack(other).isEmpty())
        << "the box showed " << shown.toStdString() << "; taken back under " << other.toStdString()
        << ": " << takenBack(other).join(' ').toStdString();
    EXPECT_TRUE(messages.shown().isEmpty());
}

// Two workstations load the same receipt: the first to save replaces it; the second posts
// nothing, says why and closes.
TEST_F(CashReplaceTest, ReplacedElsewhereFirst) {
    open();
    lookUp(kReceipt);
    keyLine(1, kVitaminC.code, "1");
    auto waiting = std::move(window);

    open();
    lookUp(kReceipt);
    keyLine(1, kCefuroxime.code, "0.5");
    click("cmdSave");
    EXPECT_EQ(stockCard(kReceipt).recordCount(), 4);

    window = std::move(waiting);
    window->activateWindow();
    messages.expect("Receipt 490001 was already replaced by another workstation. Nothing was "
                    "saved.");
    click("cmdPrintSave");
    EXPECT_EQ(stockCard(kReceipt).recordCount(), 4);
    EXPECT_EQ(slips->prints().size(), 0);
    EXPECT_FALSE(window->isVisible());
}

// A failure part-way posts nothing, prints nothing and keeps the entries; a receipt that fails to
// print leaves the replacement posted and the window closes.
TEST_F(CashReplaceTest, FailuresLeaveNothingHalfPosted) {
    folder.refuse("trgFull", "Inventory.tbInvStockCard", "INSERT", "disk I/O error",
                  "NEW.ItemID = '660006'");
    open();
    lookUp(kReceipt);
    keyLine(1, kVitaminC.code, "1");
    keyLine(2, kCefuroxime.code, "0.5");
    messages.expect("disk I/O error");
    click("cmdPrintSave");
    EXPECT_EQ(stockCard(kReceipt).recordCount(), 0);
    EXPECT_EQ(slips->prints().size(), 0);
    EXPECT_TRUE(enabled("cmdPrintSave"));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(cell(2, colCode), kCefuroxime.code);

    folder.allow("trgFull", "Inventory.tbInvStockCard");
    SlipPrinting::setReportsFolder(scratch.filePath("no-reports"));
    messages.expect("The replacement of receipt 490001 is posted.");
    click("cmdPrintSave");
    EXPECT_EQ(stockCard(kReceipt).recordCount(), 5);
    EXPECT_FALSE(window->isVisible());
}

// Leaving asks only with a complete line.
TEST_F(CashReplaceTest, LeavingWithUnsavedLines) {
    open();
    enter(1, colCode, kVitaminC.code);
    window->close();
    EXPECT_FALSE(window->isVisible());
    window.reset();
    open();
    keyLine(1, kVitaminC.code, "1");
    messages.expect("You have unsaved entry.  Do you wish to exit?", platform::vbNo);
    support::press(Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible());
}

} // namespace
