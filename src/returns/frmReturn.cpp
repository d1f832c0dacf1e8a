#include "returns/frmReturn.h"

#include "core/BillingGates.h"
#include "core/Conversions.h"
#include "core/Door.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/entrygrid/EntryGridLayouts.h"
#include "core/mdlMain.h"
#include "platform/Modal.h"
#include "platform/MsgBox.h"
#include "ui_frmReturn.h"

using namespace mdlMain;

namespace {

const bool frmReturnResetRegistered = mdlMain::registerStateReset(&frmReturn::resetState);

const QString kInfoLead = QStringLiteral(" ");

ReturnWindowKind inPatientKind() {
    ReturnWindowKind kind;
    kind.patientKind = QStringLiteral("IN-PATIENT");
    kind.roomLabel = 4;
    kind.creditMemoSlip = QStringLiteral("\\CMSlip.rpt");
    kind.adjustmentSlip = QStringLiteral("\\AdjustSlip.rpt");
    kind.grid = EntryGridLayouts::frmReturn();
    kind.showPosted = &door::ShowListPosted;
    kind.checksInvalidRow = true;
    kind.saveDisablesPrint = true;
    kind.refusesZeroQuantity = true;
    kind.escapeGoesToExit = true;
    kind.focusesVisibleFindBox = true;
    return kind;
}

} // namespace

frmReturn::frmReturn(QWidget* parent)
    : ReturnWindow(state(), inPatientKind(), parent), ui(std::make_unique<Ui::frmReturn>()) {
    ui->setupUi(this);
    attach();
    // Find again once the find box changes.
    connect(ui->txtFind, &QLineEdit::textChanged, this, [this] { ui->cmdFind->setEnabled(true); });
}

frmReturn::~frmReturn() = default;

// A number goes to the look-up as typed; anything else, an empty box too, opens the admission
// list, whose pick replaces the find box's text.
QString frmReturn::pickPatient() {
    QString text = ui->txtFind->text();
    if (!conv::isNumeric(text)) {
        text = AdmissionListComponent->ShowList(text);
        ui->txtFind->setText(text);
    }
    return text;
}

bool frmReturn::loadPatient(const QString& id) {
    return PatientComponent->LoadInfo(id.trimmed());
}

void frmReturn::patientNotFound() {
    platform::MsgBox(QStringLiteral("Patient number not found!"), platform::vbInformation);
}

// A made bill takes returns only while billing allows late charges; then the clearance no longer
// applies.
QString frmReturn::gateRefusal(const QString& id) const {
    const suite::PatientComponent& found = *PatientComponent;
    if (BillingGates::BillMade(found.Billed))
        return HasLateCharges(id.trimmed()) ? QString() : BillingGates::kBillClosedMessage;
    return CheckClearance(found.AdmissionNumber) ? BillingGates::kAlreadyClearedMessage : QString();
}

// A made bill passed on late charges alone; an open one on the clearance too.
ReturnWindow::Patient frmReturn::patientRecord(const QString&) const {
    const suite::PatientComponent& p = *PatientComponent;
    const unsigned gates = BillingGates::BillMade(p.Billed)
                               ? PatientGates::BillClosed
                               : PatientGates::BillClosed | PatientGates::Cleared;
    return {p.AdmissionNumber.trimmed(), p.HospitalNumber.trimmed(), p.RoomNumber.trimmed(),
            PatientGates(p.AdmissionNumber, gates)};
}

void frmReturn::showPatient() {
    const suite::PatientComponent& p = *PatientComponent;
    ui->txtFind->setText(kInfoLead + p.AdmissionNumber);
    ui->lblPatInfo_0->setText(kInfoLead + p.HospitalNumber);
    ui->lblPatInfo_1->setText(kInfoLead + p.StationID + QStringLiteral(" - ") + p.Station);
    ui->lblPatInfo_2->setText(kInfoLead + p.PatientName);
    ui->txtDocCode->setText(kInfoLead + p.DoctorID);
    ui->lblPatInfo_3->setText(kInfoLead + p.Doctor);
    ui->lblPatInfo_4->setText(kInfoLead + p.RoomNumber + QStringLiteral(" - ") + p.Room);
    ui->lblPatInfo_7->setText(kInfoLead + p.Age);
    ui->lblPatInfo_8->setText(kInfoLead + p.Sex.left(1));
    ui->lblPatInfo_5->setText(kInfoLead + slipNumberShown());
    // Found again only once the find box changes (or with Enter).
    ui->cmdFind->setEnabled(false);
}

// The whole quantity left to credit is offered; the line keeps a slip it was given.
void frmReturn::takeIssue(int row, const suite::IssuedMedicinesComponent& issue) {
    entry().SetText(row, colQuantity, conv::plainNumber(issue.IssuedQuantity));
    if (entry().Text(row, colChargeSlip).isEmpty())
        entry().SetText(row, colChargeSlip, issue.ChargeSlip);
}

void door::ShowReturn(int returnOrAdjustment, QWidget* parent) {
    frmReturn::state().ReturnOrAdjustment = qint16(returnOrAdjustment);
    frmReturn window(parent);
    platform::showModal(window);
}
