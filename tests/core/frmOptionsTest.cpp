/*
 * Tests the options dialog against the options table. The dialog shows the stored refresh rate and
 * senior discount, and OK writes both as whole numbers to the table and to mdlMain's globals.
 * Escape discards the edits, and an entry too large is refused with an Error box. SetUp gives
 * mdlMain an OptionsComponent connected through the session's connection string, then stores 3 and
 * 20, the values the tests expect to see.
 */
#include "CoreDialogTest.h"

#include "core/frmOptions.h"
#include "core/mdlMain.h"
#include "platform/MsgBox.h"
#include "platform/db/Connection.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

using coretest::CoreDialogTest;

class frmOptionsTest : public CoreDialogTest {
protected:
    void SetUp() override {
        CoreDialogTest::SetUp();
        mdlMain::OptionsComponent =
            std::make_unique<suite::OptionsComponent>(QStringLiteral("OptionsComponent"));
        // ASSERT stops the test at once if the connection fails, so nothing runs on an unconnected
        // component.
        ASSERT_TRUE(mdlMain::OptionsComponent->InitConnection(
            mdlMain::SessionComponent->SQLConnection().connectionString()));
        folder->exec("UPDATE Inventory.tbPharmaOptions SET CommunicationTimer = 3, "
                     "SeniorCitizenDiscount = 20");
    }

    static QLineEdit* discount(frmOptions& dlg) { return child<QLineEdit>(dlg, "txtSCDiscount"); }
    static QLineEdit* refresh(frmOptions& dlg) { return child<QLineEdit>(dlg, "txtRefreshRate"); }

    // The table is expected to hold a single row, which OkStoresWholeNumbers asserts.
    db::Recordset stored() {
        return folder->query("SELECT CommunicationTimer, SeniorCitizenDiscount "
                             "FROM Inventory.tbPharmaOptions");
    }
};

TEST_F(frmOptionsTest, ShowsTheStoredOptions) {
    frmOptions dlg;
    dlg.show();
    EXPECT_EQ(discount(dlg)->text(), "20");
    EXPECT_EQ(refresh(dlg)->text(), "3");
}

TEST_F(frmOptionsTest, OkStoresWholeNumbers) {
    struct Case {
        const char* refresh;
        const char* discount;
        int minutes;
        int percent;
    };
    const Case cases[] = {
        {"12.5", "13.5", 12, 14}, // halves go to the even neighbour
        {"7 mins", "15%", 7, 15}, // the leading number counts
        {"abc", "", 0, 0},
        {"2.51", "-4.5", 3, -4},
    };
    // "2.51" is past the half and rounds up to 3. "-4.5" lies between -5 and -4 and goes to the
    // even -4. "abc" and an empty entry both give 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refresh);
        frmOptions dlg;
        dlg.show();
        refresh(dlg)->setText(c.refresh);
        discount(dlg)->setText(c.discount);
        QTest::mouseClick(child<QPushButton>(dlg, "cmdOK"), Qt::LeftButton);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(mdlMain::gintCommunicationTimer, c.minutes);
        EXPECT_EQ(mdlMain::gintSeniorDiscount, c.percent);
        const auto row = stored();
        ASSERT_EQ(row.recordCount(), 1);
        EXPECT_EQ(row.field("CommunicationTimer").toInt(), c.minutes);
        EXPECT_EQ(row.field("SeniorCitizenDiscount").toInt(), c.percent);
    }
}

TEST_F(frmOptionsTest, EscStoresNothing) {
    frmOptions dlg;
    showActive(dlg);
    refresh(dlg)->setText("9");
    QTest::keyClick(refresh(dlg), Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(stored().field("CommunicationTimer").toInt(), 3);
    // The global stays 0, so showing the stored 3 does not set it by itself; only OK does.
    EXPECT_EQ(mdlMain::gintCommunicationTimer, 0);
}

TEST_F(frmOptionsTest, ANumberTooLargeIsRefusedAndKept) {
    messages.expect("Overflow", platform::vbOK, [](const platform::MessageBoxCall& call) {
        EXPECT_EQ(call.icon, platform::vbCritical);
        EXPECT_EQ(call.title, "Error");
    });
    frmOptions dlg;
    showActive(dlg);
    refresh(dlg)->setText("40000");
    QTest::mouseClick(child<QPushButton>(dlg, "cmdOK"), Qt::LeftButton);
    // The refused text stays in the field and focus returns to it for correction. Neither the
    // table nor the global changes.
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(refresh(dlg)->text(), "40000");
    EXPECT_TRUE(refresh(dlg)->hasFocus());
    EXPECT_EQ(stored().field("CommunicationTimer").toInt(), 3);
    EXPECT_EQ(mdlMain::gintCommunicationTimer, 0);
}

} // namespace
