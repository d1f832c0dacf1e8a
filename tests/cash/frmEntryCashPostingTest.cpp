// Print: the sale's lines on the cash stock card under cash-invoice slips (drug lines and the
// other lines apart, six lines on a pass's first slip and seven on the next), the numbers, the
// orders dispensed, the receipt, and what a failure leaves.

#include "EntryCashTest.h"

#include "hospitaldb/HospitalDb.h"
#include "platform/AppError.h"
#include "platform/db/Registry.h"
#include "suite/PickListDialog.h"

using namespace entrycashtest;

namespace {

class EntryCashPostingTest : public EntryCashTest {
protected:
    void TearDown() override {
        if (recording)
            hospitaldb::registerStandIns();
        EntryCashTest::TearDown();
    }

    // Orders of the patient for `count` items of their own (drugs of class "C", or supplies),
    // each at 10 a unit more than the one before.
    void addOrders(int count, bool supply, int quantity = 2) {
        for (int i = 0; i < count; ++i) {
            const int n = made++;
            names.push_back(QString("ITEM %1").arg(n + 1, 2, 10, QLatin1Char('0')).toLatin1());
            codes.push_back(QString::number(996100 + n).toLatin1());
            const Item item{codes.back().constData(),
                            names.back().constData(),
                            "TAB",
                            kParacetamolGeneric,
                            100,
                            10.0 * (n + 1),
                            5,
                            "",
                            supply};
            addItem(item);
            addOrder(kPatient, item, quantity);
        }
    }
    // Opens the window and gives every order its brand.
    void openAndTakeBrands() {
        open();
        for (int row = 1; row < grid().Rows(); ++row)
            takeBrand(row, QString::fromLatin1(codes.at(size_t(row - 1))));
        ASSERT_TRUE(enabled("cmdPrintSave"));
    }
    void print() { control<QPushButton>("cmdPrintSave")->click(); }

    // The values every call of the cash-sale writer receives, in the order it takes them.
    void recordLines() {
        recording = true;
        const auto writer = db::Registry::procedure("Inventory.Drug_AddStockCard");
        db::Registry::addProcedure("Inventory.Drug_AddStockCard",
                                   [this, writer](db::Connection& c, const QVariantList& args) {
                                       calls.append(args);
                                       return writer(c, args);
                                   });
    }

    // The cash stock card's lines as "slip group item quantity amount discount", in order.
    QStringList cashLines() {
        QStringList lines;
        db::Recordset rs =
            folder.query("SELECT CISlip, LineCode, ItemID, Quantity, Amount, Discount FROM "
                         "Inventory.tbPharmaCashStockCard WHERE CISlip LIKE 'PH0000%' ORDER BY "
                         "CashStockCardID");
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            lines << QString("%1 %2 %3 %4 %5 %6")
                         .arg(rs.text("CISlip"), rs.text("LineCode"), rs.text("ItemID"))
                         .arg(rs.field("Quantity").toDouble())
                         .arg(rs.field("Amount").toDouble())
                         .arg(rs.field("Discount").toDouble());
        return lines;
    }
    // How many lines each slip carries, as "slip:count".
    QStringList slips() {
        QStringList result;
        db::Recordset rs =
            folder.query("SELECT CISlip, LineCode, count(*) AS n FROM "
                         "Inventory.tbPharmaCashStockCard WHERE CISlip LIKE 'PH0000%' GROUP BY "
                         "CISlip, LineCode ORDER BY CISlip");
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            result << rs.text("CISlip") + ":" + rs.text("LineCode") + ":" + rs.text("n");
        return result;
    }
    QString numbers() {
        const db::Recordset rs = folder.query("SELECT CashNumber, DrugNumber, NonDrugNumber FROM "
                                              "Inventory.tbPharmaCashNumbers");
        return QString("%1 %2 %3")
            .arg(rs.text("CashNumber"), rs.text("DrugNumber"), rs.text("NonDrugNumber"));
    }
    int stockCardLines() {
        return count("SELECT count(*) FROM Inventory.tbInvStockCard WHERE RefNum LIKE 'PH0000%'");
    }
    int dispensedOrders() {
        return count("SELECT count(*) FROM Inventory.tbInvPrescription WHERE IdNum = ? AND "
                     "RecordStatus = 'D'",
                     {kPatient});
    }

    std::vector<QByteArray> codes;
    std::vector<QByteArray> names;
    int made = 0;
    bool recording = false;
    QList<QVariantList> calls;
};

TEST_F(EntryCashPostingTest, ThirteenDrugLinesTakeTwoSlips) {
    addOrders(13, false);
    openAndTakeBrands();
    print();

    EXPECT_EQ(slips(), (QStringList{"PH00001234:PH57:6", "PH00001235:PH57:7"}));
    const QStringList lines = cashLines();
    ASSERT_EQ(lines.size(), 13);
    EXPECT_EQ(lines.first(), "PH00001234 PH57 996100 2 20 0");
    EXPECT_EQ(lines.at(6), "PH00001235 PH57 996106 2 140 0");
    // Two slips taken, the counter past the second; no non-drug slip.
    EXPECT_EQ(numbers(), "1236 57 12");
    EXPECT_EQ(count("SELECT count(*) FROM Inventory.tbPharmaCashNumberGroup WHERE CISlip = "
                    "'PH00001234' AND DrugGroup = 'PH57' AND NonDrugGroup = 'SC12' AND "
                    "ReportDate = '2026-03-12'"),
              1);

    // The pharmacy's stock card, the orders and their paid lines.
    EXPECT_EQ(stockCardLines(), 13);
    EXPECT_EQ(count("SELECT count(*) FROM Inventory.tbInvStockCard WHERE RefNum LIKE 'PH0000%' "
                    "AND IdNum = RefNum AND RequestNum IS NOT NULL AND HostID = 'PHARMA-09' AND "
                    "ReportDate = '2026-03-12' AND TransDate = '2026-03-12 14:20:05'"),
              13);
    EXPECT_EQ(dispensedOrders(), 13);
    EXPECT_EQ(count("SELECT count(*) FROM Billing.tbCashCommunication WHERE IdNum = ? AND "
                    "RecordStatus = 'Y'",
                    {kPatient}),
              13);

    // One receipt, and the window closed as saved.
    ASSERT_EQ(receipts->prints("ORPrint").size(), 1);
    const QString receipt = receipts->lastText();
    for (const char* shown : {"CASH SALES RECEIPT", "SANTOS, MARIA L.", "REYES, JOSE", "PH00001234",
                              "PH00001235", "ITEM 13 TAB", "1,820.00", "13 item(s)"})
        EXPECT_TRUE(receipt.contains(shown)) << shown << " in " << receipt.toStdString();
    // No discount: no discount remark beside "Less discount 0.00".
    EXPECT_FALSE(receipt.contains("Discount (")) << receipt.toStdString();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(frmEntryCash::EntrySaved());
    support::keepForLooking(receipts->last(), "ORPrint-13-lines", "cash");
}

TEST_F(EntryCashPostingTest, DrugLinesThenOtherLinesOnASlipOfTheirOwn) {
    struct Case {
        const char* name;
        int drugs;
        int supplies;
        QStringList slips;
        const char* numbers;
    };
    const Case cases[] = {
        {"three and two", 3, 2, {"PH00001234:PH57:3", "PH00001235:SC12:2"}, "1236 57 12"},
        {"only non-drug lines", 0, 2, {"PH00001234:SC12:2"}, "1235 57 12"},
        {"eight other lines", 0, 8, {"PH00001234:SC12:6", "PH00001235:SC12:2"}, "1236 57 12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.exec("DELETE FROM Inventory.tbPharmaCashStockCard WHERE CISlip LIKE 'PH0000%'");
        folder.exec("DELETE FROM Inventory.tbInvStockCard WHERE RefNum LIKE 'PH0000%'");
        folder.exec("DELETE FROM Inventory.tbPharmaCashNumberGroup");
        folder.exec("DELETE FROM Inventory.tbPharmaNumbersTaken WHERE SeriesID = 'CashInvoice'");
        folder.exec("UPDATE Inventory.tbPharmaCashNumbers SET CashNumber = 1234");
        folder.exec("UPDATE Inventory.tbInvPrescription SET RecordStatus = 'D' WHERE IdNum = ?",
                    {kPatient});
        codes.clear();
        names.clear();
        addOrders(c.drugs, false);
        addOrders(c.supplies, true);
        openAndTakeBrands();
        print();
        EXPECT_EQ(slips(), c.slips);
        EXPECT_EQ(numbers(), c.numbers);
        EXPECT_TRUE(frmEntryCash::EntrySaved());
    }
}

TEST_F(EntryCashPostingTest, SlipsAlreadyOnTheCashStockCardAreSkipped) {
    folder.addRow("Inventory.tbPharmaCashStockCard",
                  {{"CISlip", "PH00001234"}, {"ItemID", kGauze.code}, {"Quantity", 1}});
    folder.addRow("Inventory.tbPharmaCashStockCard",
                  {{"CISlip", "PH00001236"}, {"ItemID", kGauze.code}, {"Quantity", 1}});
    // A new cash report date starts new groups.
    folder.exec("UPDATE Inventory.tbPharmaCashNumbers SET GroupDate = '2026-03-11'");
    addOrders(7, false);
    addOrders(1, true);
    openAndTakeBrands();
    EXPECT_EQ(text("lblCSSlip"), " PH00001234");
    print();
    EXPECT_EQ(slips(), (QStringList{"PH00001234::1", "PH00001235:PH58:6", "PH00001236::1",
                                    "PH00001237:PH58:1", "PH00001238:SC13:1"}));
    EXPECT_EQ(numbers(), "1239 58 13");
}

// The slip the non-drug lines start on is looked up as every other slip is.
TEST_F(EntryCashPostingTest, TheFirstNonDrugSlipIsLookedUpToo) {
    folder.addRow("Inventory.tbPharmaCashStockCard",
                  {{"CISlip", "PH00001235"}, {"ItemID", kGauze.code}, {"Quantity", 1}});
    addOrders(3, false);
    addOrders(1, true);
    openAndTakeBrands();
    print();
    EXPECT_EQ(slips(), (QStringList{"PH00001234:PH57:3", "PH00001235::1", "PH00001236:SC12:1"}));
    EXPECT_EQ(numbers(), "1237 57 12");
}

TEST_F(EntryCashPostingTest, EveryValueOfALine) {
    addOrder(kPatient, kKeflex, 3, "PH881001", "AFTER MEALS");
    addOrder(kPatient, kGauze, 2, "PH881001", "");
    open();
    takeBrand(1, kKeflex.code);
    takeBrand(2, kGauze.code);
    control<QCheckBox>("chkTypeA")->setChecked(true);
    control<QComboBox>("cmbA")->setCurrentIndex(1);
    control<QPushButton>("cmdApplyA")->click();
    recordLines();
    messages.expect("Please make sure than the discount rate was applied", platform::vbYes);
    messages.expect("The total of this sale, 99.00, is not the amount paid, 110.00.",
                    platform::vbYes);
    print();
    ASSERT_EQ(calls.size(), 2);

    // The drug line, in the order the writer takes the values.
    const QStringList drug = {"PH",
                              "CASH",
                              "PH00001234",
                              "990041",
                              "03/12/2026 14:20:05",
                              "PH",
                              "PH00001234",
                              "3",
                              "0",
                              "54.00",
                              "1001",
                              "AFTER MEALS",
                              "*",
                              "D",
                              "1001",
                              "20",
                              "",
                              "OP",
                              "",
                              cell(1, Col::colRequest),
                              "O",
                              "0",
                              "1",
                              "11.00",
                              "1",
                              "SANTOS, MARIA L.",
                              "PH57",
                              "03/12/2026",
                              "1",
                              "0",
                              "6.00",
                              "",
                              "REYES, JOSE"};
    for (int i = 0; i < 33; ++i)
        EXPECT_EQ(calls.at(0).at(i).toString(), drug.at(i)) << "value " << i + 1;
    // The other line: its own slip and group, no discount text.
    EXPECT_EQ(calls.at(1).at(6).toString(), "PH00001235");
    EXPECT_EQ(calls.at(1).at(26).toString(), "SC12");
    EXPECT_EQ(calls.at(1).at(23).toString(), "");
    EXPECT_EQ(calls.at(1).at(30).toString(), "5.00");

    // The discount reaches the cash stock card with the price before it.
    EXPECT_EQ(cashLines(),
              (QStringList{"PH00001234 PH57 990041 3 54 6", "PH00001235 SC12 990031 2 45 5"}));
    EXPECT_EQ(count("SELECT count(*) FROM Inventory.tbPharmaCashStockCard WHERE CISlip = "
                    "'PH00001234' AND UnitPrice = 20"),
              1);
    const QString receipt = receipts->lastText();
    EXPECT_TRUE(receipt.contains("Less discount 11.00")) << receipt.toStdString();
    EXPECT_TRUE(receipt.contains("Discount Type A (10%)")) << receipt.toStdString();
    EXPECT_FALSE(receipt.contains("Senior Citizen")) << receipt.toStdString();
    EXPECT_TRUE(receipt.contains("99.00")) << receipt.toStdString();
}

TEST_F(EntryCashPostingTest, AWalkInNamedCashAndALineWithoutAClass) {
    addOrders(2, false);
    openAndTakeBrands();
    // An item the drug record gives no class goes with the other lines.
    entry().SetText(2, Col::colClass, QString());
    window->lblPatInfo(0)->setText(" CASH ");
    print();
    EXPECT_EQ(slips(), (QStringList{"PH00001234:PH57:1", "PH00001235:SC12:1"}));
    EXPECT_EQ(count("SELECT count(*) FROM Inventory.tbInvStockCard WHERE RefNum LIKE 'PH0000%' "
                    "AND IdNum = 'CASH'"),
              2);
}

TEST_F(EntryCashPostingTest, RefusalsBeforeAnythingIsPosted) {
    addOrders(3, false);
    open();
    takeBrand(1, QString::fromLatin1(codes.at(0)));
    takeBrand(3, QString::fromLatin1(codes.at(2)));
    // Print is off while a line is incomplete; asked all the same, it names the line.
    messages.expect("You have incomplete entry in line #  2");
    window->cmdPrintSave_Click();
    EXPECT_EQ(messages.shown().last().icon, platform::vbCritical);
    EXPECT_EQ(messages.shown().last().title, "WARNING");

    takeBrand(2, QString::fromLatin1(codes.at(1)));
    control<QCheckBox>("chkTypeA")->setChecked(true);
    messages.expect("Please make sure than the discount rate was applied to the entries.  You can "
                    "do this by clicking the APPLY button.  Do you wish to save your entries "
                    "now?",
                    platform::vbNo);
    print();
    EXPECT_EQ(messages.shown().last().icon, platform::vbCritical);
    EXPECT_EQ(QApplication::focusWidget(), control<QWidget>("cmdApplyA"));
    EXPECT_EQ(stockCardLines(), 0);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(numbers(), "1234 57 12");

    // No orders: thirty blank lines.
    window.reset();
    open(kOther, kOtherRoom);
    messages.expect("You have no entries yet.");
    window->cmdPrintSave_Click();
    EXPECT_EQ(messages.shown().last().title, "MESSAGE");
    EXPECT_EQ(messages.shown().last().icon, platform::vbExclamation);
}

// Print sells what the lines show: a code typed over a line's item and not entered is entered
// first, as Enter would. Refused, nothing is sold and the line's own code shows again beside its
// item; Print then sells the line as it stands.
TEST_F(EntryCashPostingTest, ACodeTypedOverALineIsEnteredBeforeTheSale) {
    addOrders(3, false);
    openAndTakeBrands();
    const QString own = QString::fromLatin1(codes.at(0));
    entry().SetGridFocus();
    entry().SetCurrentCell(1, Col::colCode);
    ASSERT_TRUE(editorFocused());
    entry().txtEntry()->selectAll();
    support::type("99999");
    messages.expect("Drug code not found.");
    print();
    messages.verify();
    EXPECT_EQ(stockCardLines(), 0);
    EXPECT_EQ(numbers(), "1234 57 12");
    EXPECT_TRUE(receipts->prints().isEmpty());
    EXPECT_EQ(cell(1, Col::colCode), own);
    EXPECT_EQ(entry().EditorText(), own);
    EXPECT_TRUE(window->isVisible());

    print();
    const QStringList sold = cashLines();
    ASSERT_EQ(sold.size(), 3);
    EXPECT_TRUE(sold.first().contains(" " + own + " ")) << sold.first().toStdString();
}

TEST_F(EntryCashPostingTest, AFailureTakesTheWholeSaleBack) {
    addOrders(8, false);
    openAndTakeBrands();
    // The eighth line, on the second slip, cannot be written.
    bool failing = true;
    recording = true;
    const auto writer = db::Registry::procedure("Inventory.Drug_AddStockCard");
    const QString failingItem = QString::fromLatin1(codes.at(7));
    db::Registry::addProcedure(
        "Inventory.Drug_AddStockCard",
        [&failing, writer, failingItem](db::Connection& c, const QVariantList& args) {
            if (failing && args.contains(QVariant(failingItem)))
                throw platform::AppError(-2147217900, "the disk is full");
            return writer(c, args);
        });
    messages.expect("the disk is full");
    print();
    EXPECT_EQ(cashLines(), QStringList());
    EXPECT_EQ(stockCardLines(), 0);
    EXPECT_EQ(dispensedOrders(), 0);
    EXPECT_EQ(numbers(), "1234 57 12");
    EXPECT_EQ(count("SELECT count(*) FROM Inventory.tbPharmaCashNumberGroup"), 0);
    EXPECT_EQ(receipts->prints().size(), 0);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(enabled("cmdPrintSave"));
    EXPECT_FALSE(frmEntryCash::EntrySaved());

    // Once the fault is gone, Print posts the sale once.
    failing = false;
    print();
    EXPECT_EQ(slips(), (QStringList{"PH00001234:PH57:6", "PH00001235:PH57:2"}));
    EXPECT_EQ(stockCardLines(), 8);
    EXPECT_EQ(receipts->prints("ORPrint").size(), 1);
}

TEST_F(EntryCashPostingTest, AnOrderSoldElsewhereMeanwhileStopsTheSale) {
    addOrders(2, false);
    openAndTakeBrands();
    const QString taken = cell(2, Col::colRequest);
    folder.exec("UPDATE Inventory.tbInvPrescription SET RecordStatus = 'D' WHERE RequestNum = ?",
                {taken});
    messages.expect(QString("Order %1 was already dispensed by another workstation. Nothing was "
                            "saved.")
                        .arg(taken));
    print();
    EXPECT_EQ(stockCardLines(), 0);
    EXPECT_EQ(numbers(), "1234 57 12");
    // The window shows what is left to sell.
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(grid().Rows(), 2);
    EXPECT_NE(cell(1, Col::colRequest), taken);
    EXPECT_FALSE(frmEntryCash::EntrySaved());
}

// A paid order sold: its brand list opens on the item paid for; another brand, at another total,
// is said before anything is posted; the cash stock card keeps the receipt and the assessment.
TEST_F(EntryCashPostingTest, ASaleOfWhatWasPaid) {
    addOrder(kPatient, kCalpol, 10, "PH881001"); // paid 47.50
    open();
    QString openedOn;
    modals.on(QStringLiteral("PickListDialog"), [&](QDialog& list) {
        list.show();
        openedOn = static_cast<suite::PickListDialog&>(list).currentCode();
        return support::pickFromList(list, kBiogesic.code);
    });
    entry().SetCurrentCell(1, Col::colCode);
    support::press(Qt::Key_Return);
    EXPECT_EQ(openedOn, kCalpol.code);
    ASSERT_EQ(cell(1, Col::colAmount), "55.00");

    messages.expect("The total of this sale, 55.00, is not the amount paid, 47.50.  Do you wish "
                    "to save your entries now?",
                    platform::vbNo);
    print();
    EXPECT_EQ(messages.shown().last().icon, platform::vbExclamation);
    EXPECT_EQ(stockCardLines(), 0);
    EXPECT_TRUE(window->isVisible());

    // The brand paid for: the totals agree and nothing is asked.
    window.reset();
    open();
    support::answerPickList(modals, kCalpol.code);
    entry().SetCurrentCell(1, Col::colCode);
    support::press(Qt::Key_Return);
    print();
    EXPECT_EQ(count("SELECT count(*) FROM Inventory.tbPharmaCashStockCard WHERE ItemID = ? AND "
                    "ORNumber = '482900' AND AssessRefNum = 'PH881001' AND Amount = 47.5",
                    {kCalpol.code}),
              1);
    messages.verify();
}

TEST_F(EntryCashPostingTest, AReceiptThatCannotPrintLeavesTheSalePosted) {
    addOrders(1, false);
    openAndTakeBrands();
    SlipPrinting::setReportsFolder(scratch.filePath("no-reports"));
    messages.expect("The sale was posted, but its receipt could not be printed:");
    print();
    EXPECT_EQ(messages.shown().last().title, "MESSAGE");
    EXPECT_EQ(stockCardLines(), 1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(frmEntryCash::EntrySaved());
}

} // namespace
