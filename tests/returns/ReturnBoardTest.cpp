// The board opens the in-patient and out-patient return windows from "&Others" and from toolbar
// buttons 7 and 8, each in its mode.

#include "support/BoardTest.h"

#include "returns/frmReturn.h"
#include "returns/frmReturnOP.h"

#include <QMenu>

namespace {

// The fixture adds nothing to BoardTest.
class ReturnBoardTest : public support::BoardTest {};

TEST_F(ReturnBoardTest, MenusAndToolbarOpenTheReturnWindowsInTheirModes) {
    start();
    QStringList opened;
    // The handler shows each in-patient window, records its caption and rejects it, so every
    // trigger returns before the next one.
    modals.on<frmReturn>([&opened](frmReturn& w) {
        w.show();
        opened << w.windowTitle();
        return int(QDialog::Rejected);
    });
    board->command("mnuPostInPatient")->trigger();
    board->command("mnuAdjustmentInPatient")->trigger();
    // Buttons 7 and 8 open frmReturn in the same modes as the two menu entries above, in post then
    // adjust order.
    board->toolbarButton(7)->trigger();
    board->toolbarButton(8)->trigger();
    // The out-patient handler is registered only after the in-patient triggers have run.
    modals.on<frmReturnOP>([&opened](frmReturnOP& w) {
        w.show();
        opened << w.windowTitle();
        return int(QDialog::Rejected);
    });
    board->command("mnuPostOutPatient")->trigger();
    board->command("mnuAdjustmentOutPatient")->trigger();
    // The buttons' out-patient choices.
    board->tbrPharma_ButtonMenuClick(7, 2);
    board->tbrPharma_ButtonMenuClick(8, 2);
    // The list is compared in trigger order, so both window and mode must match each call.
    EXPECT_EQ(
        opened,
        (QStringList{
            "Post Returned Medicines ( IN-PATIENT )", "Adjust Posted Medicines ( IN-PATIENT )",
            "Post Returned Medicines ( IN-PATIENT )", "Adjust Posted Medicines ( IN-PATIENT )",
            "Post Returned Medicines ( OUT-PATIENT )", "Adjust Posted Medicines ( OUT-PATIENT )",
            "Post Returned Medicines ( OUT-PATIENT )", "Adjust Posted Medicines ( OUT-PATIENT )"}));
}

} // namespace
