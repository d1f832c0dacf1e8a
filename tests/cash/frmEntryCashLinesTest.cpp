// The cash sale's lines: a generic order takes its brand, the refusals of item entry, the
// quantity against the stock, the row rules, and the type A and type B discounts.

#include "EntryCashTest.h"

#include "support/Figures.h"
#include "support/Pesos.h"

#include <tuple>

using namespace entrycashtest;

namespace {

class EntryCashLinesTest : public EntryCashTest {
protected:
    void SetUp() override {
        EntryCashTest::SetUp();
        if (HasFatalFailure())
            return;
        addOrder(kPatient, kBiogesic, 10);
        addOrder(kPatient, kAmoxil, 4);
        addOrder(kPatient, kGauze, 3);
        open();
    }

    // The line as "code|description|unit price|quantity|stock|amount|class|generic mark".
    QString line(int row) const {
        QStringList cells;
        for (int col : {Col::colCode, Col::colDescription, Col::colUnitPrice, Col::colQuantity,
                        Col::colStock, Col::colAmount, Col::colClass, Col::colGeneric})
            cells << cell(row, col);
        return cells.join('|');
    }
    // The discount columns as "amount|mark|undiscounted|before|discount".
    QString discount(int row) const {
        QStringList cells;
        for (int col : {Col::colAmount, Col::colDiscounted, Col::colFullAmount,
                        Col::colAmountBefore, Col::colDiscount})
            cells << cell(row, col);
        return cells.join('|');
    }
};

TEST_F(EntryCashLinesTest, AGenericOrderTakesTheBrandPickedFromItsGeneric) {
    int listed = 0;
    support::answerPickList(modals, kBiogesic.code, &listed);
    entry().SetCurrentCell(1, Col::colCode);
    support::press(Qt::Key_Return);
    // The list held the generic's three products.
    EXPECT_EQ(listed, 3);
    EXPECT_EQ(line(1), "990011|BIOGESIC 500MG TABLET|5.50|10|100|55.00|C|");
    EXPECT_EQ(cell(1, Col::colPriceIn), "6.5");
    EXPECT_EQ(cell(1, Col::colPriceOut), "5.5");
    EXPECT_EQ(cell(1, Col::colUnitCost), "5");
    EXPECT_EQ(cell(1, Col::colDiscountable), "*");
    EXPECT_EQ(cell(1, Col::colFullAmount), "55.00");
    EXPECT_EQ(text("lblTotal"), "55.00");
    // The editor goes on to the line's quantity.
    EXPECT_EQ(entry().Row(), 1);
    EXPECT_EQ(entry().Col(), Col::colQuantity);
    EXPECT_TRUE(editorFocused());

    // Classes: a drug of unit cost 15 is "B", a supply "S".
    takeBrand(2, kAmoxil.code);
    EXPECT_EQ(cell(2, Col::colClass), "B");
    takeBrand(3, kGauze.code);
    EXPECT_EQ(cell(3, Col::colClass), "S");
    EXPECT_TRUE(window->CanSave());
    EXPECT_TRUE(enabled("cmdPrintSave"));

    // A priced line takes no other item.
    messages.expect("Drug code not found.");
    enter(1, Col::colCode, kKeflex.code);
    EXPECT_EQ(cell(1, Col::colCode), kBiogesic.code);
}

TEST_F(EntryCashLinesTest, ItemEntryRefusals) {
    struct Case {
        const char* name;
        const char* typed;  // typed over the line's generic code ("" keeps the code)
        const char* picked; // what the pick list answers ("" closes it)
        const char* message;
        const char* editorAfter;
    };
    // Line 2 already holds the paracetamol brand BIOGESIC.
    const Case cases[] = {
        {"no brand picked", "", "", "Drug code not found.", "7701"},
        {"brand on another line", "", "990011", "The same medicine was already requested",
         "990011"},
        {"item with a barcode", "990012", "", "Please use the barcode!!!", ""},
        {"scanned barcode on a generic line", "48099012", "", "Drug code not found.", "990012"},
        {"a name: its pick is refused", "TEMP", "990013", "Drug code not found.", "990013"},
        {"a name picking an item with a barcode", "CAL", "990012", "Please use the barcode!!!", ""},
        {"inactive brand", "", "990013", "TEMPRA 500MG TABLET was set to inactive.", ""},
    };
    // Line 1 orders paracetamol twice over: line 2 takes the brand first.
    folder.exec("UPDATE Inventory.tbInvPrescription SET ItemID = ? WHERE IdNum = ? AND "
                "ItemID = ?",
                {kBiogesic.code, kPatient, kAmoxil.code});
    window.reset();
    open();
    takeBrand(2, kBiogesic.code);
    ASSERT_EQ(cell(2, Col::colCode), kBiogesic.code);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        support::answerPickList(modals, c.picked);
        messages.expect(c.message);
        entry().SetCurrentCell(1, Col::colCode);
        if (*c.typed) {
            entry().txtEntry()->selectAll();
            support::type(c.typed);
        } else {
            entry().SetEditorText(QString::number(kParacetamolGeneric));
        }
        support::press(Qt::Key_Return);
        messages.verify();
        EXPECT_EQ(entry().EditorText(), c.editorAfter);
        EXPECT_TRUE(editorFocused());
        // The line stays the generic order it was.
        EXPECT_EQ(line(1), "7701|PARACETAMOL||10||||*");
        EXPECT_FALSE(enabled("cmdPrintSave"));
    }
    EXPECT_EQ(messages.shown().at(6).title, "MESSAGE");
    EXPECT_EQ(messages.shown().at(2).icon, platform::vbCritical);
}

TEST_F(EntryCashLinesTest, QuantityAboveTheStockAsksFirst) {
    takeBrand(2, kAmoxil.code); // 5 in stock at 12.50
    ASSERT_EQ(entry().Col(), Col::colQuantity);

    // Cancel: nothing stored, the editor keeps the quantity.
    answerOverStock("X");
    enter(2, Col::colQuantity, "8");
    EXPECT_EQ(line(2), "990021|AMOXIL 500MG CAPSULE|12.50|4|5|50.00|B|");
    EXPECT_EQ(entry().EditorText(), "8");
    EXPECT_TRUE(editorFocused());

    // Find a substitute, none picked: the same.
    answerOverStock("2");
    support::answerPickList(modals, "");
    support::press(Qt::Key_Return);
    EXPECT_EQ(line(2), "990021|AMOXIL 500MG CAPSULE|12.50|4|5|50.00|B|");

    // Find a substitute: the line takes the other item and is priced at its price.
    support::answerPickList(modals, kKeflex.code);
    support::press(Qt::Key_Return);
    EXPECT_EQ(line(2), "990041|KEFLEX 500MG CAPSULE|20.00|8|300|160.00|A|");
    EXPECT_EQ(entry().Row(), 3);
    EXPECT_EQ(entry().Col(), Col::colCode);

    // Proceed: the quantity is taken as it stands.
    answerOverStock("1");
    enter(2, Col::colQuantity, "301");
    EXPECT_EQ(line(2), "990041|KEFLEX 500MG CAPSULE|20.00|301|300|6020.00|A|");
    EXPECT_EQ(text("lblTotal"), "6,020.00");
    EXPECT_EQ(modals.shown("frmOverStock"), 4);

    // A generic order has no stock: proceeding prices it at nothing.
    answerOverStock("1");
    enter(1, Col::colQuantity, "2");
    EXPECT_EQ(line(1), "7701|PARACETAMOL|0.00|2||0.00||*");

    // A substitute found for a generic order is the order's brand: the line can be sold.
    answerOverStock("2");
    support::answerPickList(modals, kBiogesic.code);
    enter(1, Col::colQuantity, "3");
    EXPECT_EQ(line(1), "990011|BIOGESIC 500MG TABLET|5.50|3|100|16.50|C|");
    EXPECT_TRUE(window->CanSaveRow(1));
}

// A line holds at most 32767 units: more is refused as it is typed, before the stock question.
TEST_F(EntryCashLinesTest, AQuantityALineCannotHoldIsRefused) {
    takeBrand(2, kAmoxil.code);
    messages.expect("The quantity entered is too large: a line holds at most 32767. Please check "
                    "the quantity.");
    enter(2, Col::colQuantity, "99999");
    messages.verify();
    EXPECT_EQ(modals.shown("frmOverStock"), 0);
    EXPECT_EQ(line(2), "990021|AMOXIL 500MG CAPSULE|12.50|4|5|50.00|B|");
    EXPECT_EQ(entry().EditorText(), "99999");
    EXPECT_TRUE(editorFocused());
}

TEST_F(EntryCashLinesTest, RowRules) {
    EXPECT_EQ(entry().NoSaveRows(), " 1,  2,  3");
    takeBrand(1, kBiogesic.code);
    takeBrand(3, kGauze.code);
    EXPECT_EQ(entry().NoSaveRows(), " 2");
    EXPECT_FALSE(window->CanSave());
    takeBrand(2, kAmoxil.code);
    EXPECT_TRUE(window->CanSave());
    // A quantity of 0 makes the line incomplete again.
    enter(2, Col::colQuantity, "0");
    EXPECT_EQ(entry().NoSaveRows(), " 2");
    EXPECT_FALSE(enabled("cmdPrintSave"));
}

TEST_F(EntryCashLinesTest, DiscountsOfTypeAAndTypeB) {
    takeBrand(1, kBiogesic.code);
    enter(1, Col::colQuantity, "10"); // 55.00
    takeBrand(2, kAmoxil.code);
    answerOverStock("1");
    enter(2, Col::colQuantity, "16"); // 200.00
    ASSERT_EQ(text("lblTotal"), "255.00");
    auto* typeA = control<QCheckBox>("chkTypeA");
    auto* typeB = control<QCheckBox>("chkTypeB");

    // Type A 10 %.
    typeA->setChecked(true);
    EXPECT_TRUE(enabled("TypeA"));
    EXPECT_TRUE(enabled("cmdApplyA"));
    control<QComboBox>("cmbA")->setCurrentIndex(1);
    control<QPushButton>("cmdApplyA")->click();
    EXPECT_EQ(discount(1), "49.50|*|55.00|55.00|5.50");
    EXPECT_EQ(discount(2), "180.00|*|200.00|200.00|20.00");
    EXPECT_EQ(text("lblTotal"), "229.50");
    EXPECT_EQ(text("lblDiscount"), "25.50");
    EXPECT_TRUE(control<QLabel>("lblDiscount")->isVisible());
    // A line without an amount takes nothing.
    EXPECT_EQ(discount(3), "||||");
    // Applying again gives the same.
    control<QPushButton>("cmdApplyA")->click();
    EXPECT_EQ(discount(2), "180.00|*|200.00|180.00|20.00");

    // Switching to type B takes type A off at once; B comes with its Apply: 10 % then 5 %.
    typeB->setChecked(true);
    EXPECT_FALSE(typeA->isChecked());
    EXPECT_FALSE(enabled("TypeA"));
    EXPECT_EQ(discount(2), "200.00||200.00||");
    EXPECT_FALSE(control<QLabel>("lblDiscount")->isVisible());
    control<QComboBox>("cmbB1")->setCurrentIndex(1);
    control<QComboBox>("cmbB2")->setCurrentIndex(0);
    control<QPushButton>("cmdApplyB")->click();
    EXPECT_EQ(discount(2), "171.00|*|200.00|200.00|29.00");

    // The grid's double-click prices every line again: the discount is off until Apply.
    emit grid().DblClick();
    EXPECT_EQ(discount(2), "200.00||200.00||");
    EXPECT_EQ(text("lblTotal"), "255.00");
    EXPECT_FALSE(control<QLabel>("lblDiscount")->isVisible());
    control<QPushButton>("cmdApplyB")->click();
    EXPECT_EQ(discount(2), "171.00|*|200.00|200.00|29.00");

    // Unchecking restores every amount.
    typeB->setChecked(false);
    EXPECT_EQ(discount(1), "55.00||55.00||");
    EXPECT_EQ(discount(2), "200.00||200.00||");
    EXPECT_FALSE(enabled("cmdApplyB"));

    // A discount of part of a cent (3.625 of 25.00) is given in whole cents, and amount and
    // discount add up to the full amount.
    enter(2, Col::colQuantity, "2");
    typeB->setChecked(true);
    control<QComboBox>("cmbB1")->setCurrentIndex(1);
    control<QComboBox>("cmbB2")->setCurrentIndex(0);
    control<QPushButton>("cmdApplyB")->click();
    EXPECT_EQ(discount(2), "21.37|*|25.00|25.00|3.63");
    typeB->setChecked(false);

    // A 0 % discount applied and taken off leaves no mark behind.
    typeA->setChecked(true);
    control<QComboBox>("cmbA")->setCurrentIndex(0);
    control<QPushButton>("cmdApplyA")->click();
    EXPECT_EQ(discount(1), "55.00|*|55.00|55.00|0.00");
    typeA->setChecked(false);
    EXPECT_EQ(discount(1), "55.00||55.00||");
}

// Each line's discount is the whole rate applied to its full amount and rounded once to the
// centavo, halves away from zero; type B takes its second rate off what the first leaves
// (r1 + r2 - r1 * r2 / 100 percent in all). The amount is what the discount leaves, and the totals
// are the sums of the lines. Posted, the cash stock card holds the same figures.
TEST_F(EntryCashLinesTest, DiscountsToTheCentavo) {
    for (const auto& [rate, a, b] :
         std::initializer_list<std::tuple<int, int, int>>{{7, 1, 0}, {15, 1, 1}, {25, 1, 0}})
        folder.addRow("Inventory.tbPharmaDiscounts",
                      {{"Discount", rate}, {"TypeA", a}, {"TypeB", b}});
    open();
    takeBrand(1, kBiogesic.code);
    enter(1, Col::colQuantity, "1"); // 5.50
    takeBrand(2, kAmoxil.code);
    enter(2, Col::colQuantity, "1"); // 12.50
    takeBrand(3, kGauze.code);
    enter(3, Col::colQuantity, "1"); // 25.00
    ASSERT_EQ(text("lblTotal"), "43.00");

    struct Case {
        const char* rates; // "A 7" or "B 10 5"
        const char* discounts[3];
        const char* total;
        const char* discount;
    };
    const Case cases[] = {
        {"A 7", {"0.39", "0.88", "1.75"}, "39.98", "3.02"},      // .385, .875
        {"A 15", {"0.83", "1.88", "3.75"}, "36.54", "6.46"},     // .825, 1.875
        {"A 25", {"1.38", "3.13", "6.25"}, "32.24", "10.76"},    // 1.375, 3.125
        {"B 10 5", {"0.80", "1.81", "3.63"}, "36.76", "6.24"},   // 14.5 %: .7975, 1.8125, 3.625
        {"B 5 10", {"0.80", "1.81", "3.63"}, "36.76", "6.24"},   // the order makes no difference
        {"B 10 10", {"1.05", "2.38", "4.75"}, "34.82", "8.18"},  // 19 %: 1.045, 2.375
        {"B 15 5", {"1.06", "2.41", "4.81"}, "34.72", "8.28"},   // 19.25 %: 1.05875, 2.40625
        {"B 15 15", {"1.53", "3.47", "6.94"}, "31.06", "11.94"}, // 27.75 %: 1.52625, 3.46875
    };
    auto pick = [this](const char* list, const QString& rate) {
        auto* box = control<QComboBox>(list);
        const int index = box->findText(rate + "%");
        ASSERT_GE(index, 0) << list << " " << rate.toStdString();
        box->setCurrentIndex(index);
    };
    const platform::Money full[] = {5.50_php, 12.50_php, 25.00_php};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rates);
        const QStringList rates = QString(c.rates).split(' ');
        if (rates[0] == "A") {
            control<QCheckBox>("chkTypeA")->setChecked(true);
            pick("cmbA", rates[1]);
            control<QPushButton>("cmdApplyA")->click();
        } else {
            control<QCheckBox>("chkTypeB")->setChecked(true);
            pick("cmbB1", rates[1]);
            pick("cmbB2", rates[2]);
            control<QPushButton>("cmdApplyB")->click();
        }
        for (int row = 1; row <= 3; ++row) {
            SCOPED_TRACE(row);
            const std::optional<platform::Money> discount =
                support::figures::read(QString(c.discounts[row - 1]));
            ASSERT_TRUE(discount.has_value());
            EXPECT_EQ(cell(row, Col::colDiscount), support::figures::plain(*discount));
            EXPECT_EQ(cell(row, Col::colAmount),
                      support::figures::plain(full[row - 1] - *discount));
        }
        EXPECT_EQ(text("lblTotal"), c.total);
        EXPECT_EQ(text("lblDiscount"), c.discount);
    }

    // The last case posted: each line's amount and discount as shown.
    messages.expect("Please make sure than the discount rate was applied", platform::vbYes);
    messages.expect("The total of this sale, 31.06, is not the amount paid, 180.00.",
                    platform::vbYes);
    control<QPushButton>("cmdPrintSave")->click();
    ASSERT_TRUE(frmEntryCash::EntrySaved());
    // Both stock cards, the cash one and the pharmacy's, keep the line's amount and discount.
    for (const char* card : {"Inventory.tbPharmaCashStockCard",
                             "Inventory.tbInvStockCard WHERE RefNum IN (SELECT CISlip FROM "
                             "Inventory.tbPharmaCashStockCard)"}) {
        db::Recordset posted = folder.query(
            QStringLiteral("SELECT Amount, Discount FROM %1 ORDER BY ItemID").arg(card));
        QStringList figures;
        for (posted.moveFirst(); !posted.eof(); posted.moveNext())
            figures << support::figures::plain(support::figures::stored(posted.field("Amount"))) +
                           "/" +
                           support::figures::plain(
                               support::figures::stored(posted.field("Discount")));
        EXPECT_EQ(figures, (QStringList{"3.97/1.53", "9.03/3.47", "18.06/6.94"})) << card;
    }
}

TEST_F(EntryCashLinesTest, ANewQuantityTakesTheDiscountOffItsLine) {
    takeBrand(1, kBiogesic.code);
    control<QCheckBox>("chkTypeA")->setChecked(true);
    control<QComboBox>("cmbA")->setCurrentIndex(2);
    control<QPushButton>("cmdApplyA")->click();
    ASSERT_EQ(discount(1), "44.00|*|55.00|55.00|11.00");
    enter(1, Col::colQuantity, "4");
    EXPECT_EQ(discount(1), "22.00||22.00||");
    EXPECT_EQ(text("lblTotal"), "22.00");
}

} // namespace
