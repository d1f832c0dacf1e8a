// The manual in-patient window acts on what its boxes show: an admission typed and not looked up
// is looked up before a save or a print, an item code typed over a line is entered first, a
// refused code leaves the line's own item in its cell, and what the window shows of a patient
// (the earlier orders, the patient it posts for) goes with that patient.

#include "frmEntryTest.h"
#include "support/Pesos.h"
#include "support/PickList.h"

#include "platform/widgets/FlexGrid.h"

using namespace entrytest;

namespace {

class EntryShownTest : public EntryTest {
protected:
    // Types into the search box without pressing Enter.
    void typeAdmission(const QString& text) {
        QLineEdit* box = control<QLineEdit>("txtFind");
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    QString searchBox() const { return control<QLineEdit>("txtFind")->text(); }
    // Types a doctor's code over the doctor box without pressing Enter.
    void typeDoctor(const QString& code) {
        support::typeOver(*control<QLineEdit>("txtDocCode"), code);
    }

    // An earlier order of the item for the admission, as the stock card keeps it.
    void addEarlierOrder(const QString& admission, const QString& item, const QString& remark) {
        folder.addRow("Inventory.tbInvStockCard", {{"IdNum", admission},
                                                   {"HospNum", "990000"},
                                                   {"ItemID", item},
                                                   {"SummaryCode", "PH"},
                                                   {"TransDate", "2026-03-10 09:15:00"},
                                                   {"Quantity", 6},
                                                   {"DosageID", "Q4H"},
                                                   {"Remarks", remark}});
    }
    // The remark of the first earlier order shown, empty when none is.
    QString earlierOrder() const {
        const platform::FlexGrid& previous = *entry().flexMSHPrevious();
        return previous.Rows() > 1 ? previous.TextMatrix(1, 4) : QString();
    }
};

// Save and Print act on the admission the box shows. A number typed and not looked up is looked up
// as Enter would: unknown, nothing is posted and the box shows the accepted patient again; found,
// the lines (which stay, as a search leaves them) are posted for that patient.
TEST_F(EntryShownTest, AnAdmissionTypedAndNotLookedUpIsLookedUpFirst) {
    open();
    search(kPatient);
    keyLine(1, kAmoxicillin.code, "TID", "3");

    typeAdmission("2599999");
    messages.expect("Patient number not found!");
    click("cmdPrintSave");
    messages.verify();
    EXPECT_EQ(searchBox(), " " + kPatient);
    EXPECT_EQ(stockCardLinesOf(kPatient) + stockCardLinesOf("2599999"), 0);
    EXPECT_TRUE(slips->prints().isEmpty());
    EXPECT_EQ(cell(1, Col::colCode), kAmoxicillin.code);

    typeAdmission(kOther);
    click("cmdSave");
    db::Recordset lines = slipLines(kFirstSlip);
    ASSERT_EQ(lines.recordCount(), 1);
    EXPECT_EQ(lines.text("IdNum"), kOther);
    EXPECT_EQ(lines.text("HospNum"), "990102");
    EXPECT_EQ(stockCardLinesOf(kPatient), 0);
}

// A code typed over a line's item and refused (unknown, or the item of another line) is told, and
// the editor shows the line's own item again: the save posts what the line shows. A code typed and
// not entered is entered by the save first: the line takes that item and is posted with it.
TEST_F(EntryShownTest, ARefusedCodeLeavesTheLinesItemAndATypedOneIsEnteredFirst) {
    open();
    search(kPatient);
    keyLine(1, kAmoxicillin.code, "TID", "3");
    keyLine(2, kCeftriaxone.code, "TID", "1");

    struct TypedRefusal {
        const char* typed;
        const char* message;
    } refusals[] = {{"779999", "Drug code not found!"},
                    {kCeftriaxone.code, "The same medicine was already requested"}};
    for (const TypedRefusal& refusal : refusals) {
        SCOPED_TRACE(refusal.typed);
        entry().SetCurrentCell(1, Col::colCode);
        messages.expect(refusal.message);
        typeAndEnter(refusal.typed);
        messages.verify();
        EXPECT_EQ(cell(1, Col::colCode), kAmoxicillin.code);
        EXPECT_EQ(entry().EditorText(), kAmoxicillin.code);
        EXPECT_TRUE(editorFocused());
    }

    selectEditorText();
    support::type(kCefuroxime.code);
    click("cmdSave");
    db::Recordset lines = slipLines(kFirstSlip);
    ASSERT_EQ(lines.recordCount(), 2);
    EXPECT_EQ(lines.text("ItemID"), kCefuroxime.code);
    EXPECT_EQ(lines.money("Amount"), 540_php);
}

// The earlier orders are the accepted patient's: another patient looked up shows theirs for the
// line looked at, and the emptying after a save takes them away with the patient. The emptied
// window holds no patient: a search refused then leaves the number typed, not the one posted for.
TEST_F(EntryShownTest, EarlierOrdersAndThePatientGoWithTheEmptying) {
    addEarlierOrder(kPatient, kAmoxicillin.code, "GIVEN AT 9");
    addEarlierOrder(kOther, kAmoxicillin.code, "FOR THE FEVER");
    open();
    search(kPatient);
    keyLine(1, kAmoxicillin.code, "TID", "3");
    entry().SetCurrentCell(1, Col::colCode);
    EXPECT_EQ(earlierOrder(), "GIVEN AT 9");

    search(kOther);
    EXPECT_EQ(cell(1, Col::colCode), kAmoxicillin.code);
    EXPECT_EQ(earlierOrder(), "FOR THE FEVER");

    click("cmdSave");
    ASSERT_EQ(stockCardLinesOf(kOther), 2);
    EXPECT_EQ(earlierOrder(), "");
    EXPECT_TRUE(window->acceptedPatient().admissionNumber.isEmpty());
    messages.expect("Patient number not found!");
    search("2599999");
    messages.verify();
    EXPECT_EQ(searchBox(), "2599999");
}

// A doctor code typed over the box and not looked up is looked up by Save and Print as Enter
// would: the stock card and the slip name the doctor the box shows. One that names no doctor (the
// doctor list gives none) is refused, nothing is posted or printed, and the box shows the doctor
// the header names again.
TEST_F(EntryShownTest, ADoctorTypedAndNotLookedUpIsLookedUpFirst) {
    open();
    search(kPatient);
    keyLine(1, kAmoxicillin.code, "TID", "3");
    const QString attending = label(3);
    ASSERT_TRUE(attending.contains("BAUTISTA"));

    for (const char* action : {"cmdSave", "cmdPrintSave"}) {
        SCOPED_TRACE(action);
        typeDoctor("999");
        support::answerPickList(modals, "");
        messages.expect("Doctor's code is not found.");
        click(action);
        messages.verify();
        EXPECT_EQ(stockCardLinesOf(kPatient), 0);
        EXPECT_TRUE(slips->prints().isEmpty());
        EXPECT_EQ(control<QLineEdit>("txtDocCode")->text(), "9901");
        EXPECT_EQ(label(3), attending);
    }

    typeDoctor("9902");
    click("cmdPrintSave");
    db::Recordset lines = slipLines(kFirstSlip);
    ASSERT_EQ(lines.recordCount(), 1);
    EXPECT_EQ(lines.text("DoctorID"), "9902");
    const QString slip = slips->lastText();
    EXPECT_TRUE(slip.contains("AQUINO, CARMELA")) << slip.toStdString();
    EXPECT_FALSE(slip.contains("BAUTISTA, MARIO")) << slip.toStdString();
}

} // namespace
