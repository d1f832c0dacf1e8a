/*
 * Checks the supervisor password dialog, which looks up the typed id and password in
 * PASSWORD.tbpasswordmain. On a match, the dialog closes, sets OKCharge to true and sets VerifyID
 * to the trimmed id. These two are static, so callers read them after the dialog has gone. Any
 * other pair shows "Password not valid!" and leaves the dialog open for another try. Esc closes
 * the dialog with both cleared, and a failing look-up shows the database error. Return in the id
 * box moves the focus to the password box.
 */
#include "CoreDialogTest.h"
#include "support/TestDataFolder.h"

#include "core/frmDeletePassword.h"
#include "platform/MsgBox.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

using coretest::CoreDialogTest;
using platform::MessageBoxCall;

class frmDeletePasswordTest : public CoreDialogTest {
protected:
    static QLineEdit* userId(frmDeletePassword& dlg) { return child<QLineEdit>(dlg, "txtUserID"); }
    static QLineEdit* password(frmDeletePassword& dlg) {
        return child<QLineEdit>(dlg, "txtPassword");
    }

    // Types the id, presses Return and types the password, but does not submit, so each test
    // chooses Return or the Enter button.
    static void enter(frmDeletePassword& dlg, const QString& id, const QString& pwd) {
        QTest::keyClicks(userId(dlg), id);
        QTest::keyClick(userId(dlg), Qt::Key_Return);
        EXPECT_TRUE(password(dlg)->hasFocus());
        QTest::keyClicks(password(dlg), pwd);
    }
};

TEST_F(frmDeletePasswordTest, ASupervisorConfirms) {
    struct Case {
        const char* id;
        const char* password;
        bool byButton;
        QString verifyId;
    };
    // Spaces around the password are ignored, as well as those around the id: " ADMIN " matches.
    const Case cases[] = {
        {" 2001 ", "SUPER", false, "2001"}, // pharmacy supervisor; the id is kept trimmed
        {"2002", " ADMIN ", true, "2002"},  // administration supervisor
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        frmDeletePassword dlg;
        showActive(dlg);
        enter(dlg, c.id, c.password);
        if (c.byButton)
            QTest::mouseClick(child<QPushButton>(dlg, "cmdEnter"), Qt::LeftButton);
        else
            QTest::keyClick(password(dlg), Qt::Key_Return);
        EXPECT_FALSE(dlg.isVisible());
        // Read after dlg has closed, through the static accessors.
        EXPECT_TRUE(frmDeletePassword::OKCharge());
        EXPECT_EQ(frmDeletePassword::VerifyID(), c.verifyId);
    }
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(frmDeletePasswordTest, AnythingElseIsNotValidAndMayBeTriedAgain) {
    struct Case {
        const char* id;
        const char* password;
    };
    const Case cases[] = {
        {"1001", "PHARMA"},        // a pharmacist, no supervisor
        {"1003", "REYES03"},       // one of the two rights codes only
        {"3001", "NURSE01"},       // another department
        {"2001", "super"},         // letter case counts here
        {"2001", "ADMIN"},         // another supervisor's password
        {"x' or 1=1 --", "SUPER"}, // values are data, never SQL
        {"2001", "' or '1'='1"},   {"2001' --", "anything"}, {"", ""},
    };
    frmDeletePassword::setVerifyID("2002"); // cleared by the showing
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Set on each pass, since each refused case shows its own box.
        messages.expect("Password not valid!", platform::vbOK, [](const MessageBoxCall& call) {
            EXPECT_EQ(call.prompt, "Password not valid!");
            EXPECT_EQ(call.icon, platform::vbInformation);
            EXPECT_EQ(call.title, platform::applicationTitle());
        });
        frmDeletePassword dlg;
        showActive(dlg);
        enter(dlg, c.id, c.password);
        QTest::keyClick(password(dlg), Qt::Key_Return);
        messages.verify();
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_TRUE(password(dlg)->hasFocus());
        // The typed password is kept in its box with the focus on it, ready for another try.
        EXPECT_EQ(password(dlg)->text(), QString::fromUtf8(c.password));
        EXPECT_FALSE(frmDeletePassword::OKCharge());
        EXPECT_EQ(frmDeletePassword::VerifyID(), "");
    }
}

TEST_F(frmDeletePasswordTest, EscClosesWithoutConfirmation) {
    // Both are preset, so the checks after Esc show that neither keeps its earlier value.
    frmDeletePassword::setOKCharge(true);
    frmDeletePassword::setVerifyID("2001");
    frmDeletePassword dlg;
    showActive(dlg);
    EXPECT_TRUE(userId(dlg)->hasFocus());
    QTest::keyClicks(userId(dlg), "2001");
    QTest::keyClick(userId(dlg), Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_FALSE(frmDeletePassword::OKCharge());
    EXPECT_EQ(frmDeletePassword::VerifyID(), "");
}

TEST_F(frmDeletePasswordTest, AFailedLookUpIsShownAndConfirmsNothing) {
    // With the table gone the look-up fails; the error's text is shown with the critical icon, and
    // the dialog stays open.
    folder->exec("DROP TABLE PASSWORD.tbpasswordmain");
    messages.expect(support::noSuchTableText(), platform::vbOK,
                    [](const MessageBoxCall& call) { EXPECT_EQ(call.icon, platform::vbCritical); });
    frmDeletePassword dlg;
    showActive(dlg);
    enter(dlg, "2001", "SUPER");
    QTest::keyClick(password(dlg), Qt::Key_Return);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_FALSE(frmDeletePassword::OKCharge());
}

TEST_F(frmDeletePasswordTest, ThePasswordIsComparedEnciphered) {
    frmDeletePassword dlg;
    // GetPassword can be called without showing the dialog; the seeded row for 2001 matches SUPER.
    EXPECT_TRUE(dlg.GetPassword("2001", "SUPER"));
    // A row whose stored value is the typed text itself does not match.
    folder->exec("UPDATE PASSWORD.tbpasswordmain SET Password = ? WHERE EmployeeID = ?",
                 {"SUPER", "2001"});
    EXPECT_FALSE(dlg.GetPassword("2001", "SUPER"));
}

} // namespace
