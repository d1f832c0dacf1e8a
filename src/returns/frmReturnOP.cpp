#include "returns/frmReturnOP.h"

#include "core/Door.h"
#include "core/entrygrid/EntryGridLayouts.h"
#include "core/mdlMain.h"
#include "platform/Modal.h"
#include "ui_frmReturnOP.h"

namespace {

const bool stateResetRegistered = mdlMain::registerStateReset(&frmReturnOP::resetState);

ReturnWindowKind outPatientKind() {
    ReturnWindowKind kind;
    kind.outPatient = true;
    kind.patientKind = QStringLiteral("OUT-PATIENT");
    kind.nameLabel = 1;
    kind.doctorLabel = 2;
    kind.slipLabel = 3;
    kind.totalLabel = 4;
    kind.ageLabel = 5;
    kind.sexLabel = 6;
    kind.stationLabel = -1;
    kind.roomLabel = -1;
    kind.creditMemoSlip = QStringLiteral("\\OPDCMSlip.rpt");
    kind.adjustmentSlip = QStringLiteral("\\OPDAdjustSlip.rpt");
    kind.grid = EntryGridLayouts::frmReturnOP();
    return kind;
}

} // namespace

frmReturnOP::frmReturnOP(QWidget* parent)
    : ReturnWindow(state(), outPatientKind(), parent), ui(std::make_unique<Ui::frmReturnOP>()) {
    ui->setupUi(this);
    attach();
}

frmReturnOP::~frmReturnOP() = default;

void door::ShowReturnOP(int returnOrAdjustment, QWidget* parent) {
    frmReturnOP::setReturnOrAdjustment(qint16(returnOrAdjustment));
    frmReturnOP window(parent);
    platform::showModal(window);
}
