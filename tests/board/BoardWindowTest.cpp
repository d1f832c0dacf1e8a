// The board as a window: what its load prepares, the first activation, the close question,
// log-off and change of shift, the splitter.

#include "support/BoardTest.h"

#include "platform/MsgBox.h"
#include "platform/Settings.h"
#include "suite/Component.h"
#include "suite/ComponentNames.h"
#include "suite/StationComponent.h"

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>

namespace boardtest {
namespace {

using platform::MessageBoxCall;

// Converts twips to pixels at 15 twips a pixel, rounded to the nearest: tw(3000) is 200, tw(1000)
// is 66.67 and so 67, and tw(500) is 33.
int tw(int twips) {
    return qRound(twips / 15.0);
}

// Reads the text of the status-bar label named sbrPharma_<index>. The lookup's result is used
// without a check, so the label must exist.
QString statusPanel(frmPharma* board, int index) {
    return board->findChild<QLabel*>(QStringLiteral("sbrPharma_%1").arg(index))->text();
}

// The fixture adds nothing of its own. start, board, tree, grid, clickNode, messages, modals,
// folder and the other helpers all come from support::BoardTest.
class BoardWindowTest : public support::BoardTest {};

TEST_F(BoardWindowTest, LoadBuildsTheTreeAndStartsWithAnEmptyList) {
    start();

    EXPECT_EQ(board->windowTitle(), "Pharmacy Dispensing");
    QTreeWidgetItem* root = board->node("_0");
    // Stops the test here, since the lines below dereference the root.
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(tree()->topLevelItemCount(), 1);
    EXPECT_TRUE(root->isExpanded());
    // After the load, the In-Patient node is the current one, not the root.
    EXPECT_EQ(tree()->currentItem(), board->node("_1"));
    // fixed and texts are parallel lists of 16 entries each. Index i pairs a node key with its
    // caption, so "_4.1.1" must read "Current" and "_1.2" must read "By Station". A node added to
    // one list must go into the other at the same index.
    const QStringList fixed = {"_0",     "_1",     "_2",     "_4",    "_1.1",   "_1.2",
                               "_2.1",   "_4.1",   "_4.2",   "_4.3",  "_4.1.1", "_4.1.2",
                               "_4.2.1", "_4.2.2", "_4.3.1", "_4.3.2"};
    const QStringList texts = {"Communication File",
                               "In-Patient",
                               "Out-Patient",
                               "Cash",
                               "All",
                               "By Station",
                               "All",
                               "Paid Assessments",
                               "Unpaid Assessments",
                               "Revoked Assessments",
                               "Current",
                               "Previous",
                               "Current",
                               "Previous",
                               "Current",
                               "Previous"};
    for (int i = 0; i < fixed.size(); ++i) {
        // ASSERT rather than EXPECT, because the next line dereferences the node.
        ASSERT_NE(board->node(fixed[i]), nullptr) << fixed[i].toStdString();
        EXPECT_EQ(board->node(fixed[i])->text(0), texts[i]);
    }

    // One station node per station, in the order of the station list.
    auto stations =
        suite::createComponentAs<suite::StationComponent>(suite::names::StationComponent);
    // The component is opened on the session's own connection string, so it reads the same station
    // list the board read while loading.
    ASSERT_TRUE(
        stations->InitConnection(mdlMain::SessionComponent->SQLConnection().connectionString()));
    db::Recordset list = stations->List();
    QTreeWidgetItem* byStation = board->node("_1.2");
    // Without at least one station, the loop below would check nothing.
    ASSERT_GT(list.recordCount(), 0);
    ASSERT_EQ(byStation->childCount(), list.recordCount());
    int i = 0;
    // The recordset is walked in its own order while i walks the children, so a child out of order
    // fails. Each key is "@" followed by the StationID.
    for (list.moveFirst(); !list.eof(); list.moveNext(), ++i) {
        EXPECT_EQ(board->nodeKey(byStation->child(i)), "@" + list.text("StationID"));
        EXPECT_EQ(byStation->child(i)->text(0), list.text("Station"));
    }

    // The list shows its heading and one blank line until a node is clicked.
    EXPECT_EQ(board->listRows(), 2);
    // There are ten columns even before any node is clicked. The widths below are pixels converted
    // from twips: 67, 200, 33 and 133.
    EXPECT_EQ(grid()->model()->columnCount(), 10);
    EXPECT_EQ(grid()->model()->headerData(1, Qt::Horizontal).toString().trimmed(), "Admission #");
    EXPECT_EQ(grid()->model()->headerData(9, Qt::Horizontal).toString().trimmed(), "Warn");
    EXPECT_EQ(board->listColumnWidth(0), tw(1000));
    EXPECT_EQ(board->listColumnWidth(2), tw(3000));
    EXPECT_EQ(board->listColumnWidth(3), tw(500));
    EXPECT_EQ(board->listColumnWidth(5), tw(2000));

    // None of these three commands is offered before a list is shown.
    for (const char* name : {"mnuPending", "mnuAutoDispense", "mnuProcessTranscription"})
        EXPECT_FALSE(board->commandWanted(name)) << name;
    for (int button : {1, 2, 14})
        EXPECT_FALSE(board->toolbarButton(button)->isEnabled()) << button;
    // Button 17's tooltip names the paid-assessment hand-over.
    EXPECT_EQ(board->toolbarButton(17)->toolTip().toStdString(), "Process Paid Assessment");
    EXPECT_TRUE(board->command("mnuSorted")->isChecked());
    EXPECT_FALSE(board->command("mnuFIFO")->isChecked());
    // With mnuSorted checked and mnuFIFO not, Sorted() reports 2.
    EXPECT_EQ(board->Sorted(), 2);

    // Nothing stored: the unit starts muted.
    EXPECT_TRUE(board->command("mnuMuteUnit")->isChecked());
    // The speech control stays hidden while the unit is muted; the stored-setting test below
    // covers the other case.
    EXPECT_FALSE(board->speechControlVisible());

    EXPECT_EQ(statusPanel(board, 2), mdlMain::SessionComponent->ServerName);
    // start() has already logged an employee on, so the log-on counts as entered and the refresh
    // flag is down.
    EXPECT_TRUE(frmLogOff::Entered());
    EXPECT_FALSE(mdlMain::gblnRefreshList);
    EXPECT_TRUE(board->agent().isLoaded());
    // Three timers run from the load on. timerB and timerComm stay stopped at this point.
    EXPECT_TRUE(board->timerDetect.isActive());
    EXPECT_TRUE(board->tmrNotice.isActive());
    EXPECT_TRUE(board->tmrFOQuery.isActive());
    EXPECT_FALSE(board->timerB.isActive());
    EXPECT_FALSE(board->timerComm.isActive());
}

TEST_F(BoardWindowTest, WithoutTheStationComponentTheBoardOpensWithAnEmptyTree) {
    // The start-up connects 21 data components; the station component is the next one.
    suite::testing::failConnectionAt(22);
    // The expected text must match the shown message exactly, including the ";" that splits it.
    // The callback checks for the information icon and the application's title, and vbOK is the
    // answer given.
    messages.expect("Important component(LoadTreeView.Station) was unable to connecto to server.;"
                    "Please contance EDP personell for assistance.",
                    platform::vbOK, [](const MessageBoxCall& call) {
                        EXPECT_EQ(call.icon, platform::vbInformation);
                        EXPECT_EQ(call.title, platform::applicationTitle());
                    });
    start();
    // The load gives up on the tree entirely, yet the window still opens.
    EXPECT_EQ(tree()->topLevelItemCount(), 0);
    EXPECT_TRUE(board->isVisible());
    // Refreshing with no tree leaves the empty list: a heading and one blank line.
    board->command("mnuRefresh")->trigger();
    EXPECT_EQ(board->listRows(), 2);
}

TEST_F(BoardWindowTest, StoredMuteSettingShowsTheSpeechControl) {
    // Saved before start() so that the load reads it; "False" unmutes the unit.
    platform::settings::SaveSetting("Mute", "Unit", "False");
    start();
    EXPECT_FALSE(board->command("mnuMuteUnit")->isChecked());
    EXPECT_TRUE(board->speechControlVisible());
}

TEST_F(BoardWindowTest, IncomeSummaryFollowsTheStartUpEmployeesRights) {
    // 1002 logs on at start-up without the "S" right.
    start("1002", "DISPENSE");
    // The menu's visibility is set at load from the rights of the employee who logged on.
    EXPECT_FALSE(board->command("mnuIncomeSummary")->isVisible());
}

TEST_F(BoardWindowTest, FirstActivationAsksForTheShiftOnce) {
    start();
    // The first activation shows frmShift and puts the chosen shift into the title. It also clears
    // gblnFirstActivate and writes the employee's name into status panel 1, after a leading space.
    board->Form_Activate();
    EXPECT_EQ(modals.shown("frmShift"), 1);
    EXPECT_EQ(board->windowTitle(), "Pharmacy Dispensing (Second Shift)");
    EXPECT_FALSE(mdlMain::gblnFirstActivate);
    EXPECT_EQ(statusPanel(board, 1), " " + mdlMain::gstrEmployeeName);

    // gblnFirstActivate is now false, so this second activation does not show frmShift again.
    board->Form_Activate();
    EXPECT_EQ(modals.shown("frmShift"), 1);
}

TEST_F(BoardWindowTest, ActivationReloadsTheListOnlyWhenARequestWindowAskedForIt) {
    start();
    board->Form_Activate();
    clickNode("_1.1");
    const int rows = board->listRows();
    // With more than three rows, dropping one still leaves more than the two rows of an empty
    // list, so the count can fall by exactly one.
    ASSERT_GT(rows, 3);
    // Column 1 holds the IdNum that the UPDATE matches. Marking that line 'I' takes it out of the
    // list on the next load.
    const QString served = board->listText(1, 1);
    folder->exec("UPDATE Station.tbnursecommunicationfile SET RecordStatus = 'I' WHERE IdNum = ?",
                 {served});

    board->Form_Activate();
    // Without gblnRefreshList, the activation keeps the list as it was, stale row included.
    EXPECT_EQ(board->listRows(), rows);

    mdlMain::gblnRefreshList = true;
    // With the flag raised, the activation reloads the list and lowers the flag. The marked line
    // is gone, so rowOf finds it nowhere and gives 0.
    board->Form_Activate();
    EXPECT_FALSE(mdlMain::gblnRefreshList);
    EXPECT_EQ(board->listRows(), rows - 1);
    EXPECT_EQ(rowOf(served), 0);
}

TEST_F(BoardWindowTest, ClosingAsksFirstUnlessLeavingWasConfirmed) {
    start();
    board->Form_Activate();
    // Cleared so that closing asks its question. The lambda below checks the icon, the Yes/No
    // buttons and the title each time the question is asked.
    mdlMain::gblnExitConfirmed = false;
    const auto question = [](const MessageBoxCall& call) {
        EXPECT_EQ(call.icon, platform::vbInformation);
        EXPECT_EQ(call.buttons, platform::vbYesNo);
        EXPECT_EQ(call.title, "Pharmacy");
    };

    // Esc anywhere in the window, answered No: everything stays.
    QApplication::setActiveWindow(board);
    // Esc on the tree reaches the board because the board was made the active window. Answered No,
    // the window, its timer and the components all stay.
    messages.expect("Are you sure to close this program?", platform::vbNo, question);
    QTest::keyClick(tree(), Qt::Key_Escape);
    EXPECT_TRUE(board->isVisible());
    EXPECT_TRUE(board->timerDetect.isActive());
    EXPECT_NE(mdlMain::PatientComponent, nullptr);
    // Confirms the No question was shown before the Yes one is expected.
    messages.verify();

    // The close box, answered Yes: the board unloads and releases the components.
    messages.expect("Are you sure to close this program?", platform::vbYes, question);
    // Answered Yes, the unload stops the timers and sets the shared components to null.
    board->close();
    EXPECT_FALSE(board->isVisible());
    EXPECT_FALSE(board->timerDetect.isActive());
    EXPECT_FALSE(board->tmrNotice.isActive());
    EXPECT_EQ(mdlMain::SessionComponent, nullptr);
    EXPECT_EQ(mdlMain::PatientComponent, nullptr);
    EXPECT_EQ(mdlMain::DrugComponent, nullptr);
    EXPECT_EQ(mdlMain::OptionsComponent, nullptr);
}

TEST_F(BoardWindowTest, LogOffHandsTheBoardToAnotherEmployee) {
    start();
    board->Form_Activate();
    QString employee, password;
    // The handler types the captured employee and password, each followed by Return, and returns
    // the dialog's result. Both are captured by reference, so setting them before each log-off
    // picks who logs on next.
    modals.on<frmLogOff>([&](frmLogOff& w) {
        w.show();
        auto* emplNo = w.findChild<QLineEdit*>("txtEmplNo");
        auto* pwd = w.findChild<QLineEdit*>("txtPassword");
        QTest::keyClicks(emplNo, employee);
        QTest::keyClick(emplNo, Qt::Key_Return);
        QTest::keyClicks(pwd, password);
        QTest::keyClick(pwd, Qt::Key_Return);
        return w.result();
    });

    // An employee without the "S" right loses the income summary; one with it gets it back.
    employee = "1002";
    password = "DISPENSE";
    // Both the menu command and toolbar button 12 run the log-off, which is why frmLogOff has been
    // shown twice at the end.
    board->command("mnuLogOff")->trigger();
    EXPECT_TRUE(frmLogOff::Entered());
    EXPECT_EQ(mdlMain::gstrEmployeeCode, "1002");
    EXPECT_FALSE(board->command("mnuIncomeSummary")->isVisible());
    // The status panel takes the new employee's name only on the next activation.
    board->Form_Activate();
    EXPECT_EQ(statusPanel(board, 1), " " + mdlMain::gstrEmployeeName);
    EXPECT_TRUE(board->isVisible());

    employee = "1003";
    password = "REYES03";
    board->toolbarButton(12)->trigger();
    EXPECT_EQ(mdlMain::gstrEmployeeCode, "1003");
    // 1003 has the "S" right, so the income summary shows again.
    EXPECT_TRUE(board->command("mnuIncomeSummary")->isVisible());
    EXPECT_EQ(modals.shown("frmLogOff"), 2);
}

TEST_F(BoardWindowTest, LeavingTheLogOnWindowEndsTheProgramWithoutAnotherQuestion) {
    start();
    board->Form_Activate();
    modals.on<frmLogOff>([&](frmLogOff& w) {
        w.show();
        // The exit question is expected inside the handler, right before Esc, so it belongs to the
        // log-on window; it is answered Yes.
        messages.expect("Are you sure to exit this program?", platform::vbYes);
        QTest::keyClick(&w, Qt::Key_Escape);
        return w.result();
    });
    // Cleared first, so the flag found raised afterwards comes from the answered question.
    mdlMain::gblnExitConfirmed = false;
    board->command("mnuLogOff")->trigger();
    EXPECT_FALSE(frmLogOff::Entered());
    EXPECT_TRUE(mdlMain::gblnExitConfirmed);

    // The next activation closes the board; nothing more is asked.
    board->Form_Activate();
    // The close goes through with no further expected message, and the components are released.
    EXPECT_FALSE(board->isVisible());
    EXPECT_EQ(mdlMain::PatientComponent, nullptr);
}

TEST_F(BoardWindowTest, ChangingTheShiftRetitlesTheBoard) {
    start();
    board->Form_Activate();
    // Lowered so that each change can be seen to raise it.
    mdlMain::gblnShiftChanged = false;

    // The same shift again: nothing changes.
    board->command("mnuChangeShift")->trigger();
    // Choosing the shift already in force asks nothing and leaves both the title and the flag
    // unchanged.
    EXPECT_EQ(board->windowTitle(), "Pharmacy Dispensing (Second Shift)");
    EXPECT_FALSE(mdlMain::gblnShiftChanged);

    // shiftOption names the option frmShift picks. A different shift asks for confirmation;
    // answered Yes, frmShift::Shift() becomes 3 and the board is retitled.
    shiftOption = "optThird";
    messages.expect("Are you sure to change the shift?", platform::vbYes);
    board->command("mnuChangeShift")->trigger();
    EXPECT_EQ(frmShift::Shift(), 3);
    EXPECT_EQ(board->windowTitle(), "Pharmacy Dispensing (Third Shift)");
    EXPECT_TRUE(mdlMain::gblnShiftChanged);

    shiftOption = "optFirst";
    messages.expect("Are you sure to change the shift?", platform::vbYes);
    board->command("mnuChangeShift")->trigger();
    EXPECT_EQ(board->windowTitle(), "Pharmacy Dispensing (First Shift)");
}

TEST_F(BoardWindowTest, SplitterStaysBetweenAQuarterAndHalfTheWindow) {
    start();
    board->resize(1200, 800);
    clickNode("_1.1");
    auto* splitter = board->findChild<QWidget*>("imgSplitter");
    auto* category = board->findChild<QGroupBox*>("fraCategory");
    // The limits are a quarter and a half of the frame width, window decorations included.
    const int width = board->frameGeometry().width();

    struct Drag {
        int to;
        int expected;
    };
    // The first drag aims 5 pixels from the left edge and is held at a quarter; the second aims
    // past the right edge and is held at half. For a frame 1200 wide, these are 300 and 600.
    for (const Drag drag : {Drag{-splitter->x() + 5, width / 4}, Drag{width, width / 2}}) {
        // Press, move and release all go to the splitter itself. The move carries LeftButton in
        // its held buttons, so it counts as a drag.
        QTest::mousePress(splitter, Qt::LeftButton, {}, QPoint(2, 50));
        QMouseEvent move(QEvent::MouseMove, QPointF(drag.to, 50),
                         splitter->mapToGlobal(QPointF(drag.to, 50)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(splitter, &move);
        QTest::mouseRelease(splitter, Qt::LeftButton, {}, QPoint(drag.to, 50));
        // The category frame's width and the splitter's x both follow the clamped position.
        EXPECT_EQ(category->width(), drag.expected);
        EXPECT_EQ(splitter->x(), drag.expected);
    }
    // The columns the drag hides stay hidden until the list is next emptied.
    const int unit = qRound(grid()->width() / 5.0);
    EXPECT_EQ(board->listColumnWidth(0), unit);
    EXPECT_EQ(board->listColumnWidth(2), 3 * unit);
    for (int c : {4, 5, 7, 8})
        EXPECT_EQ(board->listColumnWidth(c), 0) << c;
    // ClearGrid restores the list's own widths, putting column 4 back to tw(1500), which is 100
    // pixels.
    board->ClearGrid();
    EXPECT_EQ(board->listColumnWidth(4), tw(1500));

    // A window shrunk to nothing lays itself out without complaint.
    board->resize(1, 1);
    // No expectation follows; the call only has to return.
    board->FitControls();
}

} // namespace
} // namespace boardtest
