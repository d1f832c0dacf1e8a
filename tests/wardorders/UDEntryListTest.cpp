// The unit-dose window's order list under both filters, its lines' lookups and commits, the row
// checks and the earlier orders.

#include "UDEntryTest.h"

#include "core/entrygrid/LineMarkers.h"

using namespace udentrytest;

namespace {

TEST_F(UDEntryTest, LoadsThePatientAndTheUnitDoseOrders) {
    frmUDEntry& w = open(kPatient);
    EXPECT_EQ(w.windowTitle(), "Automatic Dispensing ( Unit Dose )");
    EXPECT_EQ(label(7), " " + kPatient);
    EXPECT_EQ(label(0), " H" + kPatient);
    EXPECT_EQ(label(5), " 00100555");
    EXPECT_TRUE(label(2).startsWith(" SANTOS"));
    EXPECT_TRUE(label(3).contains("LIM"));
    EXPECT_TRUE(label(1).startsWith(" MW - "));
    EXPECT_TRUE(label(4).startsWith(" MW-770 - "));
    EXPECT_EQ(label(8), " 67");
    EXPECT_EQ(label(9), " F");
    EXPECT_TRUE(control<QRadioButton>("Option2")->isChecked());

    // Oral drugs only; the one issued today stays postable, marked in its remarks.
    EXPECT_EQ(codes(), QStringList({kParacetamol.code, kAmlodipine.code}));
    EXPECT_EQ(cell(0, Col::colQuantity).trimmed(), "Qty. Issued");
    const QStringList first = {
        "1",   "770001", "PARACETAMOL 500MG TABLET", "TID", "", "3", "50", "7.50", "AFTER MEALS",
        "2.5", ""};
    for (int col = 0; col < Col::kColumns; ++col)
        EXPECT_EQ(cell(1, col), first.at(col)) << col;
    EXPECT_EQ(cell(2, Col::colDosage), "OD");
    EXPECT_EQ(cell(2, Col::colAmount), "12.00");
    EXPECT_EQ(cell(2, Col::colRemarks), LineMarkers::Issued);
    EXPECT_EQ(label(6), "19.50");
    for (int col : {Col::colFrequency, Col::colPrice, Col::colRequest})
        EXPECT_EQ(grid().ColWidth(col), 0) << col;

    EXPECT_TRUE(grid().isEnabled());
    EXPECT_TRUE(enabled("cmdCancel"));
    EXPECT_TRUE(enabled("cmdDiscontinue"));
    // The first focus of the grid opened the editor on the first code.
    EXPECT_TRUE(editorFocused());
    EXPECT_EQ(entry().EditorText(), "770001");
    // Save and print follow the grid's focus: the lines can be posted.
    EXPECT_TRUE(enabled("cmdSave"));
    EXPECT_TRUE(enabled("cmdPrintSave"));
}

// Under "All" the drugs of every route are listed; an order issued today of a drug with a route
// is blocked, one without a route stays postable. Orders of unknown drugs and stopped orders are
// never listed.
TEST_F(UDEntryTest, AllRoutesBlockWhatWasIssuedToday) {
    open(kPatient);
    showAll();
    EXPECT_EQ(codes(), QStringList({kParacetamol.code, kCeftriaxone.code, kAscorbic.code,
                                    kAmlodipine.code}));
    EXPECT_EQ(cell(4, Col::colLine), "4");
    for (int col : {Col::colDosage, Col::colQuantity, Col::colStock, Col::colAmount, Col::colPrice})
        EXPECT_EQ(cell(4, col), LineMarkers::XXX) << col;
    EXPECT_EQ(cell(4, Col::colRemarks), LineMarkers::Issued);
    EXPECT_EQ(label(6), "430.50");

    folder.exec("UPDATE Station.tbNurseUnitDose SET DateIssued = '2026-03-12' WHERE ItemID = ?",
                {kAscorbic.code});
    control<QRadioButton>("Option2")->click();
    showAll();
    EXPECT_EQ(cell(3, Col::colDosage), "OD");
    EXPECT_EQ(cell(3, Col::colRemarks), LineMarkers::Issued);
    EXPECT_TRUE(window->CanSaveRow(3));
    EXPECT_FALSE(window->CanSaveRow(4));

    // The editor does not open on a blocked line; By-Pass is off there.
    entry().SetCurrentCell(4, Col::colCode);
    EXPECT_FALSE(entry().EditorShown());
    EXPECT_FALSE(enabled("cmdCancel"));
}

TEST_F(UDEntryTest, PatientsWithoutListedOrders) {
    open(kNoOrders);
    EXPECT_FALSE(grid().isEnabled());
    EXPECT_EQ(grid().Rows(), 2);
    EXPECT_FALSE(entry().EditorShown());
    for (const char* name : {"cmdSave", "cmdPrintSave", "cmdCancel", "cmdDiscontinue"})
        EXPECT_FALSE(enabled(name)) << name;
    EXPECT_EQ(label(6), "");
    window.reset();

    // Every order stopped: something matched, so the grid takes one empty line, with nothing to
    // by-pass or discontinue.
    open(kAllStopped);
    EXPECT_TRUE(grid().isEnabled());
    EXPECT_EQ(grid().Rows(), 2);
    EXPECT_TRUE(entry().BlankRow(1));
    for (const char* name : {"cmdSave", "cmdPrintSave", "cmdCancel", "cmdDiscontinue"})
        EXPECT_FALSE(enabled(name)) << name;
    // No question on the way out.
    window->cmdClose_Click();
    EXPECT_FALSE(window->isVisible());
}

struct LookupCase {
    const char* name;
    const char* typed;
    const char* pick;    // the drug list's answer when it is shown; nullptr: not shown
    const char* message; // the box shown; "" none
    bool taken;
    const char* amount; // line 1's amount afterwards
};

void PrintTo(const LookupCase& c, std::ostream* os) {
    *os << c.name;
}

class UDEntryLookup : public UDEntryTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(UDEntryLookup, CodeLookup) {
    const LookupCase& c = GetParam();
    open(kPatient);
    if (c.pick)
        support::answerPickList(modals, QString::fromLatin1(c.pick));
    if (*c.message)
        messages.expect(QString::fromLatin1(c.message));
    enter(1, Col::colCode, QString::fromLatin1(c.typed));
    messages.verify();
    EXPECT_EQ(modals.shown("PickListDialog"), c.pick ? 1 : 0);
    EXPECT_EQ(cell(1, Col::colAmount), c.amount);
    if (c.taken) {
        EXPECT_EQ(cell(1, Col::colCode), c.pick ? c.pick : c.typed);
        EXPECT_EQ(entry().Col(), Col::colDosage);
        EXPECT_EQ(label(6).left(1), " ");
    } else {
        // The typed text is back in the editor, over the code.
        EXPECT_EQ(cell(1, Col::colCode), kParacetamol.code);
        EXPECT_TRUE(editorFocused());
        EXPECT_EQ(entry().EditorText(), c.typed);
        EXPECT_EQ(entry().Col(), Col::colCode);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Codes, UDEntryLookup,
    ::testing::Values(
        // Another drug: its price times the line's quantity, the amount without a leading zero.
        LookupCase{"other drug", "770006", nullptr, "", true, "150.00"},
        LookupCase{"by name", "SALB", "770006", "", true, "150.00"},
        LookupCase{"on another line", "770004", nullptr, "The same medicine was already requested",
                   false, "7.50"},
        LookupCase{"unknown", "771111", nullptr, "Drug code not found.", false, "7.50"},
        LookupCase{"inactive", "770005", nullptr, "Drug was set to inactive.", false, "7.50"}),
    [](const auto& one) {
        std::string name = one.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(UDEntryTest, DosageLookupBringsTheFrequencyIntoTheHiddenColumn) {
    open(kPatient);
    support::answerPickList(modals, "");
    enter(1, Col::colDosage, "NOSUCH");
    // The list offered nothing: the typed dosage is back.
    EXPECT_EQ(entry().EditorText(), "NOSUCH");
    EXPECT_EQ(cell(1, Col::colDosage), "TID");

    entry().HideEditor();
    enter(1, Col::colDosage, "BID");
    EXPECT_EQ(cell(1, Col::colDosage), "BID");
    EXPECT_EQ(cell(1, Col::colFrequency), "2");
    // The quantity to issue stays the order's.
    EXPECT_EQ(cell(1, Col::colQuantity), "3");
    EXPECT_EQ(entry().Col(), Col::colQuantity);
}

struct CommitCase {
    const char* name;
    const char* typed;
    const char* overStock; // the button taken: "1", "2", "X"; nullptr: not shown
    const char* pick;      // the substitute picked; nullptr: no list
    const char* message;   // a box shown; "" none
    int overQty;           // the answer in frmOverQty; 0: not shown
    bool accepted;
    const char* code;   // line 2's code afterwards
    const char* amount; // line 2's amount afterwards
};

void PrintTo(const CommitCase& c, std::ostream* os) {
    *os << c.name;
}

class UDEntryCommit : public UDEntryTest, public ::testing::WithParamInterface<CommitCase> {};

// Line 2 of "All" is ceftriaxone: 5 in stock at 210.
TEST_P(UDEntryCommit, QuantityChecks) {
    const CommitCase& c = GetParam();
    open(kPatient);
    showAll();
    modals.on<frmOverStock>([c](frmOverStock& d) {
        d.show();
        const QString button = QString::fromLatin1(c.overStock ? c.overStock : "X");
        if (button == "1")
            d.imgProceed_Click(0);
        else if (button == "2")
            d.imgFind_Click(0);
        else
            d.imgCancel_Click(0);
        return d.result();
    });
    modals.on<frmOverQty>([c](frmOverQty& d) {
        d.show();
        if (c.overQty == 2)
            d.imgNo_Click(0);
        else
            d.imgYes_Click(0);
        return d.result();
    });
    if (c.pick)
        support::answerPickList(modals, QString::fromLatin1(c.pick));
    if (*c.message)
        messages.expect(QString::fromLatin1(c.message));

    enter(2, Col::colQuantity, QString::fromLatin1(c.typed));
    messages.verify();
    EXPECT_EQ(modals.shown("frmOverStock"), c.overStock ? 1 : 0);
    EXPECT_EQ(modals.shown("frmOverQty"), c.overQty ? 1 : 0);
    EXPECT_EQ(cell(2, Col::colCode), c.code);
    EXPECT_EQ(cell(2, Col::colAmount), c.amount);
    if (c.accepted) {
        EXPECT_EQ(cell(2, Col::colQuantity), c.typed);
        EXPECT_EQ(entry().Col(), Col::colRemarks);
    } else {
        EXPECT_EQ(cell(2, Col::colQuantity), "2");
        EXPECT_TRUE(editorFocused());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Quantities, UDEntryCommit,
    ::testing::Values(
        CommitCase{"equal to the stock", "5", nullptr, nullptr, "", 0, true, "770002", "1050.00"},
        CommitCase{"nothing", "0", nullptr, nullptr, "", 0, true, "770002", ".00"},
        CommitCase{"over stock, kept", "6", "1", nullptr, "", 0, true, "770002", "1260.00"},
        CommitCase{"over stock, cancelled, still large", "30", "X", nullptr, "", 1, false, "770002",
                   "420.00"},
        CommitCase{"over stock, cancelled", "6", "X", nullptr, "", 0, false, "770002", "420.00"},
        // A substitute: salbutamol, 500 in stock at 50; the price that counts is its own.
        CommitCase{"substitute", "6", "2", "770006", "", 0, true, "770006", "300.00"},
        CommitCase{"substitute on another line", "6", "2", "770001",
                   "The same medicine was already requested", 0, false, "770002", "420.00"},
        CommitCase{"inactive substitute", "6", "2", "770005", "Drug was set to inactive.", 0, false,
                   "770002", "420.00"},
        CommitCase{"no substitute", "6", "2", "", "", 0, false, "770002", "420.00"}),
    [](const auto& one) {
        std::string name = one.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// Exactly 100 units, or exactly 5000, asks nothing; above, the large-line question.
TEST_F(UDEntryTest, LargeLinesAskAboveTheirLimits) {
    folder.exec("UPDATE Inventory.tbinvent SET StockOnHand = 1000 WHERE ItemID = ?",
                {kAscorbic.code});
    open(kPatient);
    showAll();
    modals.on<frmOverQty>([](frmOverQty& d) {
        d.show();
        d.imgYes_Click(0);
        return d.result();
    });
    enter(3, Col::colQuantity, "100"); // ascorbic acid at 3
    EXPECT_EQ(modals.shown("frmOverQty"), 0);
    EXPECT_EQ(cell(3, Col::colAmount), "300.00");
    enter(3, Col::colQuantity, "101");
    EXPECT_EQ(modals.shown("frmOverQty"), 1);
    EXPECT_EQ(cell(3, Col::colAmount), "303.00");
}

TEST_F(UDEntryTest, RowChecks) {
    frmUDEntry& w = open(kPatient);
    showAll();
    EXPECT_EQ(w.EntryCheck(), 0);
    EXPECT_TRUE(w.CanSave());
    EXPECT_FALSE(w.AllByPassed());

    // A quantity of 0, or no dosage, makes a line incomplete.
    grid().setTextMatrix(2, Col::colQuantity, "0");
    EXPECT_EQ(w.EntryCheck(), 2);
    EXPECT_FALSE(w.CanSaveRow(2));
    grid().setTextMatrix(2, Col::colQuantity, "2");
    grid().setTextMatrix(1, Col::colDosage, "");
    EXPECT_EQ(w.EntryCheck(), 1);
    grid().setTextMatrix(1, Col::colDosage, "TID");
    grid().setTextMatrix(3, Col::colAmount, ".00");
    EXPECT_EQ(w.EntryCheck(), 3);
    EXPECT_TRUE(w.CanSaveRow(3));
    grid().setTextMatrix(3, Col::colAmount, "3.00");

    // By-pass every line that is not blocked already.
    for (int row = 1; row <= 3; ++row) {
        entry().SetCurrentCell(row, Col::colCode);
        messages.expect("Are you sure to by pass the request?", platform::vbYes);
        w.cmdCancel_Click();
        EXPECT_FALSE(enabled("cmdCancel"));
    }
    EXPECT_EQ(cell(2, Col::colDosage), LineMarkers::BYPASSED);
    EXPECT_EQ(cell(2, Col::colRemarks), LineMarkers::BYPASSED);
    for (int col : {Col::colFrequency, Col::colQuantity, Col::colStock, Col::colAmount})
        EXPECT_EQ(cell(2, col), LineMarkers::XXX) << col;
    EXPECT_TRUE(w.AllByPassed());
    EXPECT_FALSE(w.CanSave());
    EXPECT_EQ(w.EntryCheck(), 0);
    EXPECT_EQ(label(6), "0.00");
    entry().SetCurrentCell(1, Col::colQuantity);
    EXPECT_FALSE(enabled("cmdSave"));
    EXPECT_FALSE(enabled("cmdPrintSave"));
    // Nothing was written, and nothing is asked on the way out.
    EXPECT_EQ(orderStatus(kParacetamol.code), "A");
    w.cmdClose_Click();
    EXPECT_FALSE(w.isVisible());
}

TEST_F(UDEntryTest, EarlierOrdersEndWithWhoDiscontinued) {
    folder.addRow("Inventory.tbInvStockCard", {{"IdNum", kPatient},
                                               {"HospNum", "H" + kPatient},
                                               {"ItemID", kParacetamol.code},
                                               {"SummaryCode", "PH"},
                                               {"TransDate", "2026-03-11 08:15:00"},
                                               {"Quantity", 3},
                                               {"DosageID", "TID"},
                                               {"Remarks", "AFTER MEALS"}});
    frmUDEntry& w = open(kPatient);
    platform::FlexGrid& previous = *entry().flexMSHPrevious();
    EXPECT_EQ(previous.TextMatrix(0, 0), "Trans. Date");
    EXPECT_TRUE(previous.TextMatrix(1, 0).startsWith("03/11/2026"));
    EXPECT_EQ(previous.Rows(), 2);

    entry().SetCurrentCell(1, Col::colCode);
    messages.expect("Are you sure to discontinue the drug?", platform::vbYes);
    w.cmdDiscontinue_Click();
    entry().SetCurrentCell(2, Col::colCode);
    entry().SetCurrentCell(1, Col::colRemarks);
    ASSERT_EQ(previous.Rows(), 3);
    EXPECT_EQ(previous.TextMatrix(2, 0), "03/12/2026 09:45");
    const QString name = folder
                             .query("SELECT min(Name) AS Name FROM PASSWORD.tbpasswordmain "
                                    "WHERE EmployeeID = ?",
                                    {mdlMain::gstrEmployeeCode})
                             .text("Name");
    ASSERT_FALSE(name.isEmpty());
    EXPECT_EQ(previous.TextMatrix(2, 1), "Discontinued by " + name);
    EXPECT_EQ(previous.columnSpan(2, 1), previous.Cols() - 1);
    // The remarks of a discontinued line can still be edited.
    EXPECT_TRUE(entry().EditorShown());
}

} // namespace
