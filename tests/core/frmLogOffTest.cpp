/*
 * Drives the log-off dialog through its widgets as a user would. It checks that a valid employee
 * number and password switch mdlMain's current employee while the session keeps the starting one,
 * that each kind of wrong entry is refused with a message and changes nothing, and that leaving
 * asks for confirmation first. The fixture puts a known starting employee into mdlMain's globals
 * before each test. The helpers find the two entry fields by object name and type into them.
 * Message boxes go through the scripted messages object: each expected box is queued before the
 * key or click that raises it and checked afterwards.
 */
#include "CoreDialogTest.h"
#include "support/TestDataFolder.h"

#include "core/LogOnAnimation.h"
#include "core/frmLogOff.h"
#include "core/mdlMain.h"
#include "platform/MsgBox.h"

#include <QLineEdit>

namespace {

using coretest::CoreDialogTest;
using platform::MessageBoxCall;

// Shared by every refusal case where the number and password do not match an employee the dialog
// accepts.
const QString kInvalid = "Invalid identification entry!";

class frmLogOffTest : public CoreDialogTest {
protected:
    void SetUp() override {
        CoreDialogTest::SetUp();
        // Known starting values; the refusal test checks that they are still there after all its
        // cases.
        mdlMain::gstrEmployeeCode = "1001";
        mdlMain::gstrEmployeeName = "START-UP USER";
        mdlMain::gstrEmployeeInitial = "SU";
    }

    // Looked up by object name, so the dialog must keep these names for the tests to find its
    // fields.
    static QLineEdit* emplNo(frmLogOff& dlg) { return child<QLineEdit>(dlg, "txtEmplNo"); }
    static QLineEdit* password(frmLogOff& dlg) { return child<QLineEdit>(dlg, "txtPassword"); }

    // Types as a keyboard does, letters beyond ASCII included.
    static void typeInto(QWidget* edit, const QString& text) {
        for (QChar c : text) {
            // QTest::keyClicks converts each character to a single byte, so only ASCII goes that
            // way. Anything else is sent as a raw press and release with Qt::Key_unknown, carrying
            // the character as the event text, which a line edit inserts.
            if (c.unicode() < 128) {
                QTest::keyClicks(edit, QString(c));
                continue;
            }
            QTest::sendKeyEvent(QTest::Press, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }

    static void type(frmLogOff& dlg, const QString& employee, const QString& pwd) {
        typeInto(emplNo(dlg), employee);
        // Return in the employee field comes before the password is typed, the order a user would
        // follow.
        QTest::keyClick(emplNo(dlg), Qt::Key_Return);
        typeInto(password(dlg), pwd);
    }

    // Builds the check run when a box appears: it compares the icon passed in and the "MESSAGE"
    // title used by every box of this dialog.
    static support::ScriptedMessages::OnShow box(int icon) {
        return [icon](const MessageBoxCall& call) {
            EXPECT_EQ(call.icon, icon);
            EXPECT_EQ(call.title, "MESSAGE");
        };
    }
};

TEST_F(frmLogOffTest, AnotherEmployeeTakesOverWithEnterOrThePictureButton) {
    // The same login runs twice, ending once with Enter and once with a click. setEntered(false)
    // is needed because the first pass leaves Entered true.
    for (bool byClick : {false, true}) {
        SCOPED_TRACE(byClick ? "click" : "Enter");
        frmLogOff::setEntered(false);
        frmLogOff dlg;
        dlg.show();
        // Typed in lower case with blanks around: sent in capitals, trimmed.
        type(dlg, " 1003 ", " reyes03 ");
        // The field shows the capitals with the blanks still around them. Trimming happens only
        // when the entry is checked, which is why the employee code below is "1003".
        EXPECT_EQ(password(dlg)->text(), " REYES03 ");
        if (byClick)
            QTest::mouseClick(child(dlg, "Image1_0"), Qt::LeftButton);
        else
            QTest::keyClick(password(dlg), Qt::Key_Return);

        EXPECT_FALSE(dlg.isVisible());
        EXPECT_TRUE(frmLogOff::Entered());
        EXPECT_EQ(frmLogOff::Rights(), "S");
        EXPECT_EQ(mdlMain::gstrEmployeeCode, "1003");
        // The expected name and initials are read from the table instead of being written into the
        // test.
        const auto row = folder->query("SELECT Name, Initials FROM PASSWORD.tbpasswordmain "
                                       "WHERE EmployeeID = ? AND DepartmentID = ?",
                                       {"1003", "15"});
        EXPECT_EQ(mdlMain::gstrEmployeeName, row.text("Name"));
        EXPECT_EQ(mdlMain::gstrEmployeeInitial, row.text("Initials"));
        // The session keeps the employee who started the program.
        EXPECT_EQ(mdlMain::SessionComponent->EmployeeCode, "1001");
    }
    // A successful takeover may raise no message box in either pass.
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(frmLogOffTest, WrongEntriesAreRefusedAndChangeNothing) {
    folder->addEmployee("1050", "15", "secret", "LOWER, CASE", "LC", "S");
    // The cipher carries one byte a character: a letter it cannot carry never matches.
    folder->addEmployee("1051", "15", "PASS?", "ODD, CHARACTER", "OC", "S");
    struct Case {
        const char* employee;
        const char* password;
        QString message;
        int icon;
    };
    const Case cases[] = {
        {"", "PHARMA", "You have not entered your Employee # yet.", platform::vbInformation},
        {"   ", "PHARMA", "You have not entered your Employee # yet.", platform::vbInformation},
        {"1002", "  ", "You have not entered your password.", platform::vbInformation},
        {"9999", "PHARMA", kInvalid, platform::vbExclamation},              // no such employee
        {"1002", "PHARMA", kInvalid, platform::vbExclamation},              // another's password
        {"1050", "secret", kInvalid, platform::vbExclamation},              // typed in capitals
        {"3001", "NURSE01", kInvalid, platform::vbExclamation},             // not the pharmacy
        {"x' or 1=1 --", "' or '1'='1", kInvalid, platform::vbExclamation}, // text, not SQL
        {"1051", "pass\xd0\x96", kInvalid, platform::vbExclamation},
    };
    // A marker value set first, so the check after the loop proves that no refused entry changed
    // the rights.
    frmLogOff::setRights("X");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.employee);
        messages.expect(c.message, platform::vbOK, box(c.icon));
        frmLogOff dlg;
        dlg.show();
        type(dlg, QString::fromUtf8(c.employee), QString::fromUtf8(c.password));
        // Captured after typing, so the comparisons below include any blanks the field kept.
        const QString typedEmployee = emplNo(dlg)->text();
        QTest::keyClick(password(dlg), Qt::Key_Return);
        messages.verify();
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(emplNo(dlg)->text(), typedEmployee);
        EXPECT_FALSE(frmLogOff::Entered());
        // The keys go back to the entry to correct, the missing number or else the password,
        // whose text the next typing replaces: the employee number stays as typed.
        QLineEdit* again = typedEmployee.trimmed().isEmpty() ? emplNo(dlg) : password(dlg);
        // For "   " the trimmed text is empty, so the keys go to the employee field. For "9999"
        // they go to the password field.
        EXPECT_EQ(dlg.focusWidget(), again);
        QTest::keyClicks(dlg.focusWidget(), "X");
        EXPECT_EQ(again->text(), "X");
        EXPECT_EQ(emplNo(dlg)->text(), again == emplNo(dlg) ? "X" : typedEmployee);
    }
    // After all the cases, the rights and the globals still hold the marker and SetUp's values.
    EXPECT_EQ(frmLogOff::Rights(), "X");
    EXPECT_EQ(mdlMain::gstrEmployeeCode, "1001");
    EXPECT_EQ(mdlMain::gstrEmployeeName, "START-UP USER");
}

TEST_F(frmLogOffTest, ADatabaseFailureIsShownAndTheWindowStaysOpen) {
    // Dropping the table makes the lookup fail, and the dialog must report the database's
    // missing-table text in a box.
    folder->exec("DROP TABLE PASSWORD.tbpasswordmain");
    messages.expect(support::noSuchTableText());
    frmLogOff dlg;
    dlg.show();
    type(dlg, "1002", "DISPENSE");
    QTest::keyClick(password(dlg), Qt::Key_Return);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_FALSE(frmLogOff::Entered());
}

TEST_F(frmLogOffTest, LeavingAsksFirst) {
    // Entered is set true before the dialog opens, so the check at the end shows that leaving with
    // Yes clears it.
    frmLogOff::setEntered(true);
    // The first answer is No: the dialog must stay open with both entries and the exit flag
    // untouched.
    messages.expect("Are you sure to exit this program?", platform::vbNo,
                    [](const MessageBoxCall& call) {
                        EXPECT_EQ(call.buttons, platform::vbYesNo);
                        EXPECT_EQ(call.icon, platform::vbQuestion);
                        EXPECT_EQ(call.title, "MESSAGE");
                    });
    frmLogOff dlg;
    dlg.show();
    type(dlg, "1002", "DIS");
    QTest::keyClick(password(dlg), Qt::Key_Escape);
    messages.verify();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(emplNo(dlg)->text(), "1002");
    EXPECT_EQ(password(dlg)->text(), "DIS");
    EXPECT_FALSE(mdlMain::gblnExitConfirmed);

    // A click on the animation asks the same; Yes leaves.
    messages.expect("Are you sure to exit this program?", platform::vbYes);
    QTest::mouseClick(child<LogOnAnimation>(dlg, "Animation1"), Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_TRUE(mdlMain::gblnExitConfirmed);
    EXPECT_FALSE(frmLogOff::Entered());
}

TEST_F(frmLogOffTest, ThePictureButtonLightsUpUnderTheMouse) {
    frmLogOff dlg;
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    // pictureShown gives the index of the visible twin: 0 is plain and 1 is lit.
    EXPECT_EQ(pictureShown(dlg, "Image1"), 0);
    // Both twins share one geometry, so swapping the visible one does not move the button.
    EXPECT_EQ(child(dlg, "Image1_1")->geometry(), child(dlg, "Image1_0")->geometry());
    QTest::mouseMove(child(dlg, "Image1_0"));
    EXPECT_EQ(pictureShown(dlg, "Image1"), 1);
    // A point near the bottom-left corner, off the button, turns the plain twin back on.
    QTest::mouseMove(&dlg, QPoint(10, dlg.height() - 10));
    EXPECT_EQ(pictureShown(dlg, "Image1"), 0);
}

TEST_F(frmLogOffTest, TheAnimationPlaysFromItsOwnFrames) {
    frmLogOff dlg;
    dlg.show();
    auto* animation = child<LogOnAnimation>(dlg, "Animation1");
    const QImage before = animation->grab().toImage();
    // tick() is called directly instead of waiting on a timer, so the change does not depend on
    // timing.
    for (int i = 0; i < LogOnAnimation::kFrames / 4; ++i)
        animation->tick();
    EXPECT_NE(animation->grab().toImage(), before);
}

} // namespace
