/*
 * Asks for the working shift and keeps it in a static State that outlives each window. On first
 * show, Form_Load records the shift held at opening and ticks one option. That is the stored shift
 * once gblnShiftChanged is set, and otherwise the shift the server's hour falls in, read through
 * clsShift. OK writes the choice back, asking first unless gblnFirstActivate is set, and OK is the
 * only way out.
 */
#include "core/frmShift.h"

#include "core/DialogArt.h"
#include "core/WindowKit.h"
#include "core/clsShift.h"
#include "core/mdlMain.h"
#include "platform/AppError.h"
#include "platform/MsgBox.h"
#include "ui_frmShift.h"

namespace {
// Registered at static initialisation, so mdlMain's shared reset puts Shift back to 0.
const bool frmShiftResetRegistered = mdlMain::registerStateReset(&frmShift::resetState);
} // namespace

using namespace mdlMain;

frmShift::frmShift(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::frmShift>()) {
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(size());
    // The fourth shift is kept but never offered.
    ui->optFourth->hide();
    ui->Label1_3->hide();
    connect(ui->cmdOk, &QPushButton::clicked, this, &frmShift::cmdOk_Click);
    kit::loadOnFirstShow(*this, kit::Placement::CentreOnScreen, [this] { Form_Load(); });
}

frmShift::~frmShift() = default;

frmShift::State& frmShift::state() {
    static State s;
    return s;
}

void frmShift::resetState() {
    state() = State();
}

void frmShift::selectShift(qint16 shift) {
    ui->optFirst->setChecked(shift == 1);
    ui->optSecond->setChecked(shift == 2);
    ui->optThird->setChecked(shift == 3);
}

void frmShift::Form_Load() {
    state().shiftAtOpening = state().Shift;
    selectShift(1);
    if (gblnShiftChanged) {
        const qint16 current = state().Shift;
        selectShift(current >= 1 && current <= 3 ? current : 1);
    } else {
        proposeFromServerTime();
    }
    // The focus goes to the ticked option, so the arrow keys start from the proposed shift.
    for (QRadioButton* option : {ui->optFirst, ui->optSecond, ui->optThird})
        if (option->isChecked())
            option->setFocus();
}

// The shift whose start hour the server's hour has passed; minutes play no part.
void frmShift::proposeFromServerTime() {
    clsShift& shift = FirstUse(gobjShift);
    try {
        // A false return leaves the first shift proposed without any message.
        if (!shift.GetShiftTime()) {
            selectShift(1);
            return;
        }
    } catch (const platform::AppError& e) {
        // Without the hours the first shift stays proposed; the user picks the right one.
        platform::MsgBox(e.description());
        selectShift(1);
        return;
    }
    const qint16 hour = shift.ServerHour;
    // With start hours 6, 14 and 22, hour 10 gives shift 1 and hour 15 gives shift 2. Hour 23
    // gives shift 3, and so does hour 3, because it is below FirstHour and below SecondHour.
    if (hour >= shift.SecondHour || hour < shift.FirstHour) {
        if (hour >= shift.ThirdHour || hour < shift.SecondHour)
            selectShift(3);
        else
            selectShift(2);
    } else {
        selectShift(1);
    }
}

void frmShift::cmdOk_Click() {
    // Starts at 1, so a set of options with nothing ticked still yields the first shift.
    qint16 chosen = 1;
    if (ui->optSecond->isChecked())
        chosen = 2;
    else if (ui->optThird->isChecked())
        chosen = 3;
    else if (ui->optFourth->isChecked())
        chosen = 4;

    State& s = state();
    // On the first activation the choice is stored without asking. Later only a changed choice
    // asks, and a No keeps the old shift but still closes the window.
    if (gblnFirstActivate) {
        s.Shift = chosen;
    } else if (chosen != s.shiftAtOpening) {
        if (platform::MsgBox(QStringLiteral("Are you sure to change the shift?"),
                             platform::vbYesNo | platform::vbQuestion) == platform::vbYes) {
            // With this set, the next Form_Load shows the stored shift instead of proposing one
            // from the server's hour.
            gblnShiftChanged = true;
            s.Shift = chosen;
        }
    }
    accept();
}
