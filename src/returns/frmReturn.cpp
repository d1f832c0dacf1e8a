#include "returns/frmReturn.h"

#include "core/Door.h"
#include "core/entrygrid/EntryGridLayouts.h"
#include "core/mdlMain.h"
#include "platform/Modal.h"
#include "ui_frmReturn.h"

namespace {

const bool stateResetRegistered = mdlMain::registerStateReset(&frmReturn::resetState);

ReturnWindowKind inPatientKind() {
    ReturnWindowKind kind;
    kind.outPatient = false;
    kind.patientKind = QStringLiteral("IN-PATIENT");
    kind.creditMemoSlip = QStringLiteral("\\CMSlip.rpt");
    kind.adjustmentSlip = QStringLiteral("\\AdjustSlip.rpt");
    kind.grid = EntryGridLayouts::frmReturn();
    return kind;
}

} // namespace

frmReturn::frmReturn(QWidget* parent)
    : ReturnWindow(state(), inPatientKind(), parent), ui(std::make_unique<Ui::frmReturn>()) {
    ui->setupUi(this);
    attach();
}

frmReturn::~frmReturn() = default;

void door::ShowReturn(int returnOrAdjustment, QWidget* parent) {
    frmReturn::setReturnOrAdjustment(qint16(returnOrAdjustment));
    frmReturn window(parent);
    platform::showModal(window);
}
