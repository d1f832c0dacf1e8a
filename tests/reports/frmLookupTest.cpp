// The code lookup: each lookup type's statement, the single-match rule, the searches that find
// nothing or fail, and the keys of the search box and the grid.

#include "reports/frmLookup.h"
#include "core/mdlMain.h"
#include "platform/MsgBox.h"
#include "support/Keys.h"
#include "support/PharmacyTest.h"
#include "support/SignIn.h"
#include "support/TestDataFolder.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

class frmLookupTest : public support::PharmacyTest {
protected:
    void SetUp() override {
        PharmacyTest::SetUp();
        // Suppliers of the tests' own, beside the demo's: an inactive one, one whose name starts
        // with digits, and names with the LIKE wildcards and an apostrophe.
        for (const auto& [id, name, status] : {std::tuple{"901", "ZQ ALPHA", "A"},
                                               {"902", "ZQ BETA", "A"},
                                               {"903", "ZQ GAMMA", "I"},
                                               {"904", "ZQ%DELTA", "A"},
                                               {"905", "901 PHARMA", "A"},
                                               {"906", "ZQ_EPSILON", "A"},
                                               {"907", "ZQ O'NEIL", "A"}})
            folder.addRow("Inventory.tbInvSupplier",
                          {{"SupplierID", id}, {"SupplierName", name}, {"Status", status}});
        folder.addRow("Inventory.tbInvSupplier", {{"SupplierID", "908"}, {"SupplierName", "ZQX"}});
        support::signIn({.allComponents = false});
    }

    // The window loaded on a search, as a record loads it (not shown).
    std::unique_ptr<frmLookup> load(qint16 type, const QString& text) {
        frmLookup::setSearchString(text);
        frmLookup::setLookupType(type);
        return std::make_unique<frmLookup>();
    }

    static QStringList column(const QTableWidget& grid, int c) {
        QStringList values;
        for (int r = 0; r < grid.rowCount(); ++r)
            values << grid.item(r, c)->text();
        return values;
    }

    static QStringList headers(const QTableWidget& grid) {
        QStringList names;
        for (int c = 0; c < grid.columnCount(); ++c)
            names << grid.horizontalHeaderItem(c)->text();
        return names;
    }

    support::TestDataFolder folder;
};

// Every type: its caption, its columns and the codes a search lists (demo rows and the tests'
// own). A numeric text compares the code, as text for suppliers and as a number elsewhere; any
// other text is the beginning of the name, its '%', '_' and apostrophe taken as they stand.
TEST_F(frmLookupTest, EachTypeListsItsRowsUnderItsColumnNames) {
    folder.addItem({.id = "99001", .name = "ZQ ITEM"});
    for (const char* lot : {"ZLOT2", "ZLOT1", "ZLOT1"})
        folder.addRow("Inventory.tbinvrrdetails", {{"ItemID", "99001"}, {"LotNumber", lot}});
    folder.addRow("Inventory.tbForGeneric",
                  {{"GenericID", 9901}, {"GenericName", "ZQGENERIC"}, {"Status", "0"}});
    folder.addRow("Inventory.tbForGeneric",
                  {{"GenericID", 9902}, {"GenericName", "ZQGENERIC B"}, {"Status", "1"}});
    const QStringList supplier = {"Supplier", "Code"};
    const QStringList terms = {"Terms of Payment", "Code"};
    const QStringList purpose = {"Code", "PurposeID"};
    struct Case {
        qint16 type;
        QString text;
        QString caption;
        QStringList headers;
        QStringList codes; // the grid's second column, in order
    };
    const QList<Case> cases = {
        {1, "zq", "Supplier", supplier, {"901", "902", "907", "904", "906", "908"}},
        {1, "901", "Supplier", supplier, {"901"}}, // never "901 PHARMA"
        {1, " 901 ", "Supplier", supplier, {"901"}},
        {1, "9,01", "Supplier", supplier, {}},
        {1, "ZQ%", "Supplier", supplier, {"904"}},
        {1, "zq_", "Supplier", supplier, {"906"}},
        {1, "ZQ O'", "Supplier", supplier, {"907"}},
        {1, "ZQ GAMMA", "Supplier", supplier, {}}, // inactive
        {2, "", "Terms of Payment", terms, {"5", "2", "3", "4", "1"}},
        {2, "2", "Terms of Payment", terms, {"2"}},
        {2, "6", "Terms of Payment", terms, {}},     // inactive
        {2, "1,000", "Terms of Payment", terms, {}}, // a thousands separator finds nothing
        {2, "2.5", "Terms of Payment", terms, {}},
        {2, "9", "Terms of Payment", terms, {}},
        {3, "ta", "Unit of Measure", {"Unit of Measure", "Code"}, {"1"}},
        {3, "DOZ", "Unit of Measure", {"Unit of Measure", "Code"}, {}},
        {4, "an", "Group Type", {"Group Description", "Code"}, {"2", "1", "4", "3"}},
        {5, "5", "Card Type", {"Card Type", "CardTypeID"}, {"5"}},
        {5, "S", "Card Type", {"Card Type", "CardTypeID"}, {"1"}},
        {6, "rep", "Justification / Reason", purpose, {"REPLENISHMENT OF WARD STOCK"}},
        {6, "12", "Justification / Reason", purpose, {}},
        {7, "zlot", "Lot Number", {"ItemName", "Code"}, {"ZLOT1", "ZLOT2"}},
        {8, "EXP", "Adjustment Justification / Reason", purpose, {"EXPIRED ITEMS"}},
        {9, "zqgen", "Generic", {"GenericName", "Code", "Status"}, {"9901"}},
        {9, "9901", "Generic", {"GenericName", "Code", "Status"}, {"9901"}},
        {9, "9902", "Generic", {"GenericName", "Code", "Status"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("type %1 \"%2\"").arg(c.type).arg(c.text).toStdString());
        auto w = load(c.type, c.text);
        EXPECT_EQ(w->windowTitle(), c.caption);
        const QTableWidget& grid = *w->grid();
        EXPECT_EQ(column(grid, 1), c.codes);
        EXPECT_EQ(grid.isEnabled(), !c.codes.isEmpty());
        EXPECT_EQ(w->findChild<QPushButton*>("cmdOptions_1")->isEnabled(), !c.codes.isEmpty());
        EXPECT_EQ(w->blnExactMatch, c.codes.size() == 1);
        if (c.codes.size() == 1) {
            EXPECT_EQ(frmLookup::SearchString(), c.codes.front());
        }
        if (!c.codes.isEmpty()) {
            EXPECT_EQ(headers(grid), c.headers);
            EXPECT_EQ(grid.columnWidth(0), 333); // 5000 twips
        }
        EXPECT_TRUE(mdlMain::gvarLookupResult.toString().isEmpty());
    }
    // A blank text is the beginning of every name: every supplier not marked inactive.
    const int active = folder
                           .query("SELECT count(*) FROM Inventory.tbInvSupplier WHERE "
                                  "coalesce(Status, '') <> 'I'")
                           .value(0, 0)
                           .toInt();
    EXPECT_EQ(load(1, "   ")->grid()->rowCount(), active);
}

// A type outside 1 to 9 has no statement: its plain failure box, and nothing to choose.
TEST_F(frmLookupTest, UnknownTypeShowsItsFailureAndOffersNothing) {
    messages.expect("No lookup is defined for this type.", platform::vbOK,
                    [](const platform::MessageBoxCall& call) {
                        EXPECT_EQ(call.icon, 0);
                        EXPECT_EQ(call.buttons, platform::vbOKOnly);
                    });
    auto w = load(10, "A");
    EXPECT_EQ(w->windowTitle(), "");
    EXPECT_FALSE(w->grid()->isEnabled());
    EXPECT_FALSE(w->findChild<QPushButton*>("cmdOptions_1")->isEnabled());
    EXPECT_FALSE(w->blnExactMatch);
    messages.verify();
}

// The lookup of the records: one match is taken without the window; otherwise the window is
// shown and the user picks, cancels, or has nothing to pick.
TEST_F(frmLookupTest, PickTakesOneMatchUnseenAndShowsTheWindowOtherwise) {
    EXPECT_EQ(frmLookup::Pick(1, "zq al"), "901");
    EXPECT_EQ(modals.shown("frmLookup"), 0);
    EXPECT_EQ(mdlMain::gvarLookupResult.toString(), "901");

    modals.on<frmLookup>([](frmLookup& w) {
        w.grid()->setCurrentCell(1, 0);
        w.cmdOptions_Click(1);
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(frmLookup::Pick(1, "ZQ"), "902");

    modals.on<frmLookup>([](frmLookup& w) {
        EXPECT_TRUE(w.grid()->isEnabled());
        w.cmdOptions_Click(0);
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(frmLookup::Pick(1, "ZQ"), "");
    EXPECT_TRUE(mdlMain::gvarLookupResult.toString().isEmpty());

    // Nothing found: a disabled grid and Select; only a new search or Cancel remain.
    modals.on<frmLookup>([](frmLookup& w) {
        EXPECT_FALSE(w.grid()->isEnabled());
        EXPECT_FALSE(w.findChild<QPushButton*>("cmdOptions_1")->isEnabled());
        w.cmdOptions_Click(1);
        EXPECT_TRUE(mdlMain::gvarLookupResult.toString().isEmpty());
        auto* box = w.findChild<QLineEdit*>("txtSearch");
        box->setText("ZQ B");
        w.cmdSearch_Click();
        w.cmdOptions_Click(1);
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(frmLookup::Pick(1, "NO SUCH SUPPLIER"), "902");
    EXPECT_EQ(modals.shown("frmLookup"), 3);
}

// The keys: typing is upper case, Enter in the box searches, Down enters the grid, Enter in the
// grid selects; in the grid a letter starts a new search text and Backspace shortens it.
TEST_F(frmLookupTest, KeysOfTheSearchBoxAndTheGrid) {
    auto w = load(1, "ZQ");
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    auto* box = w->findChild<QLineEdit*>("txtSearch");
    QTableWidget* grid = w->grid();
    EXPECT_TRUE(box->hasFocus());
    EXPECT_TRUE(w->findChild<QPushButton*>("cmdSearch")->isDefault());

    box->clear();
    support::type("zq b");
    EXPECT_EQ(box->text(), "ZQ B");
    support::press(Qt::Key_Return);
    EXPECT_EQ(column(*grid, 1), QStringList({"902"}));
    EXPECT_TRUE(grid->hasFocus()); // the search found rows
    EXPECT_TRUE(w->findChild<QPushButton*>("cmdOptions_1")->isDefault());
    EXPECT_FALSE(w->findChild<QPushButton*>("cmdSearch")->isDefault());

    // Coming back to the window puts the focus into the search box.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    EXPECT_TRUE(box->hasFocus());
    grid->setFocus();

    support::press(Qt::Key_Backspace);
    EXPECT_EQ(box->text(), "ZQ ");
    EXPECT_EQ(column(*grid, 1), QStringList({"902"})); // no search ran
    support::press(Qt::Key_M);
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(box->text(), "M");
    EXPECT_EQ(box->cursorPosition(), 1);

    box->setText("ZQ");
    support::press(Qt::Key_Return);
    box->setFocus();
    support::press(Qt::Key_Down);
    EXPECT_TRUE(grid->hasFocus());
    support::press(Qt::Key_Down);
    support::press(Qt::Key_Return);
    EXPECT_EQ(mdlMain::gvarLookupResult.toString(), "902");
    EXPECT_FALSE(w->isVisible());
}

} // namespace
