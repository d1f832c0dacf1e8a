// The in-patient return window's lines: charge slips and items picked from what the patient was
// issued and not yet credited, the quantity against what is left, amounts, the total, Clear Row.

#include "ReturnTest.h"

#include "core/mdlMain.h"
#include "platform/MsgBox.h"
#include "suite/PickListDialog.h"

using namespace returntest;

namespace {

class ReturnLinesTest : public ReturnTest {
protected:
    void SetUp() override {
        ReturnTest::SetUp();
        if (HasFatalFailure())
            return;
        open();
        search(kPatient);
    }

    // The codes a pick list offers, in its order.
    QStringList offered(const std::function<void()>& pick) {
        QStringList codes;
        modals.on(QStringLiteral("PickListDialog"), [&codes](QDialog& list) {
            auto& picker = static_cast<suite::PickListDialog&>(list);
            list.show();
            const auto* view = list.findChild<QAbstractItemView*>();
            for (int row = 0; row < picker.visibleRows(); ++row)
                codes << view->model()->index(row, 0).data().toString();
            return support::pickFromList(list, QString());
        });
        pick();
        return codes;
    }
};

// The main road, from the keyboard: a slip, an item of it offered whole, a smaller quantity; the
// cursor then waits on the next line's code.
TEST_F(ReturnLinesTest, LineIsPickedFromASlipAndItsIssuedItem) {
    entry().SetCurrentCell(1, Col::colChargeSlip);
    ASSERT_TRUE(editorFocused());
    EXPECT_TRUE(entry().txtEntry()->isReadOnly());
    answerLists(kSlip1);
    support::press(Qt::Key_Return);
    EXPECT_EQ(cell(1, Col::colChargeSlip), kSlip1);
    EXPECT_EQ(entry().Col(), Col::colCode);
    EXPECT_TRUE(editorFocused());
    EXPECT_FALSE(entry().txtEntry()->isReadOnly());
    // The code comes from the lists only.
    support::type("7");
    EXPECT_EQ(entry().EditorText(), "");

    answerLists(kAmoxicillin.code);
    support::press(Qt::Key_Return);
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(cell(1, Col::colCode), kAmoxicillin.code);
    EXPECT_EQ(cell(1, Col::colDescription), "AMOXICILLIN 500MG CAPSULE");
    EXPECT_EQ(cell(1, Col::colIssued), "20");
    EXPECT_EQ(cell(1, Col::colQuantity), "20");
    EXPECT_EQ(cell(1, Col::colStock), "100");
    EXPECT_EQ(cell(1, Col::colAmount), "135.00");
    EXPECT_EQ(cell(1, Col::colPriceIn), "6.75");
    EXPECT_EQ(cell(1, Col::colUnitPrice), "6.75");
    EXPECT_EQ(label(6), " 135.00");
    EXPECT_EQ(entry().Col(), Col::colQuantity);
    EXPECT_TRUE(enabled("cmdSave"));
    EXPECT_TRUE(enabled("cmdPrintSave"));

    typeAndEnter("8");
    EXPECT_EQ(cell(1, Col::colQuantity), "8");
    EXPECT_EQ(cell(1, Col::colAmount), "54.00");
    EXPECT_EQ(label(6), " 54.00");
    EXPECT_EQ(entry().Row(), 2);
    EXPECT_EQ(entry().Col(), Col::colCode);

    // Home goes back a cell at a time, down to the charge slip.
    entry().SetCurrentCell(1, Col::colQuantity);
    support::press(Qt::Key_Home);
    EXPECT_EQ(entry().Col(), Col::colCode);
    support::press(Qt::Key_Home);
    EXPECT_EQ(entry().Col(), Col::colChargeSlip);
}

// The lists hold only what is left to credit, of this patient: paracetamol less the 4 returned,
// nothing of the other patient's slip; a slip credited in full is not offered.
TEST_F(ReturnLinesTest, ListsOfferWhatIsLeftToCredit) {
    entry().SetCurrentCell(1, Col::colChargeSlip);
    EXPECT_EQ(offered([] { support::press(Qt::Key_Return); }),
              (QStringList{kSlip3, kSlip2, kSlip1}));
    entry().SetCurrentCell(1, Col::colCode);
    EXPECT_EQ(offered([] { support::press(Qt::Key_Return); }),
              (QStringList{kSalbutamol.code, kAmoxicillin.code, kCeftriaxone.code,
                           kAmoxicillin.code, kParacetamol.code}));

    // Without a slip the item list gives the slip too.
    answerLists(kParacetamol.code);
    support::press(Qt::Key_Return);
    EXPECT_EQ(cell(1, Col::colChargeSlip), kSlip1);
    EXPECT_EQ(cell(1, Col::colIssued), "6");
    EXPECT_EQ(cell(1, Col::colAmount), "15.00");
    EXPECT_DOUBLE_EQ(mdlMain::DrugComponent->Drug.QuantityIssued(kPatient, kParacetamol.code), 6);
    EXPECT_DOUBLE_EQ(mdlMain::DrugComponent->Drug.QuantityIssued(kPatient, kAmoxicillin.code), 30);
    EXPECT_DOUBLE_EQ(mdlMain::DrugComponent->Drug.QuantityIssued(kPatient, ""), 0);

    credit(kPatient, "990201", kSlip3, kSalbutamol, 2, 0.9, "CM004001", 2);
    credit(kPatient, "990201", kSlip3, kSalbutamol, 1, 0.45, "AS001001", 3);
    entry().SetCurrentCell(2, Col::colChargeSlip);
    EXPECT_EQ(offered([] { support::press(Qt::Key_Return); }), (QStringList{kSlip2, kSlip1}));
}

// The same item twice under one slip is refused with the first line's number; under two slips it
// makes two lines. Picking the line's own item again changes nothing.
TEST_F(ReturnLinesTest, SameIssueIsTakenOnce) {
    keyLine(1, kSlip1, kAmoxicillin.code, "5");
    entry().SetCurrentCell(2, Col::colChargeSlip);
    answerLists(kSlip1);
    support::press(Qt::Key_Return);
    answerLists(kAmoxicillin.code);
    messages.expect("Drug code is already in line");
    support::press(Qt::Key_Return);
    EXPECT_EQ(messages.shown().last().prompt, "Drug code is already in line  1.");
    EXPECT_EQ(messages.shown().last().icon, 0);
    EXPECT_EQ(cell(2, Col::colCode), kAmoxicillin.code);
    EXPECT_EQ(cell(2, Col::colDescription), "");
    EXPECT_TRUE(editorFocused());

    keyLine(2, kSlip2, kAmoxicillin.code);
    EXPECT_EQ(cell(2, Col::colIssued), "10");
    EXPECT_EQ(cell(2, Col::colAmount), "67.50");
    EXPECT_EQ(label(6), " 101.25");

    entry().SetCurrentCell(1, Col::colQuantity);
    entry().SetCurrentCell(1, Col::colCode);
    entry().SetEditorText(QString());
    answerLists(kAmoxicillin.code);
    support::press(Qt::Key_Return);
    EXPECT_EQ(cell(1, Col::colQuantity), "5");
}

// Confirming a filled code again fills the line from its own issue, not from whatever the
// issued-medicines list picked last.
TEST_F(ReturnLinesTest, ConfirmedCodeRefillsFromItsOwnIssue) {
    keyLine(1, kSlip1, kAmoxicillin.code, "5");
    keyLine(2, kSlip2, kCeftriaxone.code);
    entry().SetCurrentCell(1, Col::colCode);
    ASSERT_EQ(entry().EditorText(), kAmoxicillin.code);
    support::press(Qt::Key_Return);
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(cell(1, Col::colChargeSlip), kSlip1);
    EXPECT_EQ(cell(1, Col::colIssued), "20");
    EXPECT_EQ(cell(1, Col::colQuantity), "20");
    EXPECT_EQ(cell(1, Col::colAmount), "135.00");

    // Part of the code deleted: not the patient's, so the slip's list follows the message.
    entry().SetCurrentCell(1, Col::colQuantity);
    entry().SetCurrentCell(1, Col::colCode);
    entry().txtEntry()->end(false);
    support::press(Qt::Key_Backspace);
    ASSERT_EQ(entry().EditorText(), "77000");
    answerLists("");
    messages.expect("That medicine was not posted to the patient.");
    support::press(Qt::Key_Return);
    EXPECT_EQ(messages.shown().last().icon, platform::vbInformation);
    EXPECT_EQ(cell(1, Col::colCode), "");
    EXPECT_TRUE(editorFocused());
}

struct QuantityCase {
    const char* typed;
    QString message; // empty: taken
    QString amount;
};

// The quantity is checked against what is left of the issue (salbutamol: 3 at 0.45).
TEST_F(ReturnLinesTest, QuantityIsCheckedAgainstTheQuantityIssued) {
    keyLine(1, kSlip3, kSalbutamol.code);
    const QuantityCase cases[] = {
        {"4", "Quantity returned is greater than quantity issued.", "1.35"},
        {"0", "Quantity 0 is not allowed.", "1.35"},
        {"1", "", ".45"},
        {"3", "", "1.35"},
    };
    for (const QuantityCase& c : cases) {
        SCOPED_TRACE(c.typed);
        entry().SetCurrentCell(1, Col::colQuantity);
        if (!c.message.isEmpty())
            messages.expect(c.message);
        typeAndEnter(c.typed);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(messages.shown().last().prompt, c.message);
            EXPECT_EQ(messages.shown().last().icon, platform::vbExclamation);
            EXPECT_TRUE(editorFocused());
            EXPECT_EQ(entry().EditorText(), c.typed);
        } else {
            EXPECT_EQ(cell(1, Col::colQuantity), c.typed);
        }
        EXPECT_EQ(cell(1, Col::colAmount), c.amount);
    }
    // An amount below 1 has no leading zero; the total has.
    entry().SetCurrentCell(1, Col::colQuantity);
    typeAndEnter("1");
    EXPECT_EQ(label(6), " 0.45");
}

// Clear Row asks first; a new slip on a filled line starts it afresh; the total follows both.
TEST_F(ReturnLinesTest, LinesAreClearedAndTheTotalFollows) {
    keyLine(1, kSlip2, kCeftriaxone.code);
    keyLine(2, kSlip1, kAmoxicillin.code, "2");
    EXPECT_EQ(label(6), " 433.50");

    entry().SetCurrentCell(1, Col::colQuantity);
    ASSERT_TRUE(enabled("cmdClearRow"));
    messages.expect("Are you sure to delete the request?", platform::vbNo);
    click("cmdClearRow");
    EXPECT_EQ(cell(1, Col::colCode), kCeftriaxone.code);
    messages.expect("Are you sure to delete the request?", platform::vbYes);
    click("cmdClearRow");
    EXPECT_EQ(messages.shown().last().icon, platform::vbQuestion);
    for (int col = 0; col < ReturnWindow::kColumns; ++col)
        EXPECT_EQ(cell(1, col), "") << col;
    EXPECT_EQ(label(6), " 13.50");
    EXPECT_FALSE(enabled("cmdClearRow"));

    // A line of a slip alone counts as blank: nothing to clear.
    entry().SetCurrentCell(1, Col::colChargeSlip);
    answerLists(kSlip2);
    support::press(Qt::Key_Return);
    entry().SetCurrentCell(1, Col::colChargeSlip);
    EXPECT_FALSE(enabled("cmdClearRow"));

    entry().SetCurrentCell(2, Col::colChargeSlip);
    answerLists("");
    support::press(Qt::Key_Return);
    for (int col = 0; col < ReturnWindow::kColumns; ++col)
        EXPECT_EQ(cell(2, col), "") << col;
    EXPECT_EQ(label(6), " 0.00");
    EXPECT_EQ(entry().Col(), Col::colChargeSlip);
    EXPECT_TRUE(editorFocused());
    EXPECT_FALSE(enabled("cmdSave"));
}

} // namespace
