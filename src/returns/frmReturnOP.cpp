/*
 * The out-patient return window plugs the visit search, the visit pick-list, the late-charge gate
 * and the header labels into ReturnWindow's hooks, and hands ReturnWindow the out-patient settings
 * built by outPatientKind. ReturnWindow drives the sequence; these overrides only find, check,
 * describe and show the visit held in OutPatientComponent. door::ShowReturnOP writes
 * ReturnOrAdjustment into the kept state before it builds the window, because the constructor
 * passes state() to ReturnWindow.
 */
#include "returns/frmReturnOP.h"

#include "core/BillingGates.h"
#include "core/Door.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/entrygrid/EntryGridLayouts.h"
#include "core/mdlMain.h"
#include "platform/Modal.h"
#include "platform/MsgBox.h"
#include "platform/widgets/FlexGrid.h"
#include "ui_frmReturnOP.h"

#include <QEvent>
#include <functional>

using namespace mdlMain;

namespace {

// The kept state's reset joins mdlMain's list during this file's static initialisation, so it is
// registered before any window is built.
const bool frmReturnOPResetRegistered = mdlMain::registerStateReset(&frmReturnOP::resetState);

// Each header value that showPatient writes is prefixed with this single space.
const QString kInfoLeadOP = QStringLiteral(" ");

// Built anew for each window and passed by value to ReturnWindow's constructor: label indexes,
// report files, card kind "O", the grid layout and the posted-list window.
ReturnWindowKind outPatientKind() {
    ReturnWindowKind kind;
    kind.patientKind = QStringLiteral("OUT-PATIENT");
    kind.nameLabel = 1;
    kind.doctorLabel = 2;
    kind.slipLabel = 3;
    kind.totalLabel = 4;
    kind.creditMemoSlip = QStringLiteral("\\OPDCMSlip.rpt");
    kind.adjustmentSlip = QStringLiteral("\\OPDAdjustSlip.rpt");
    kind.cardPatientKind = QStringLiteral("O");
    kind.verifyId = QStringLiteral("");
    kind.grid = EntryGridLayouts::frmReturnOP();
    kind.showPosted = &door::ShowListPostedOP;
    kind.refusalEmptiesFindBox = true;
    return kind;
}

// Double-clicks on a box run `action`.
class DoubleClickAction : public QObject {
public:
    // The filter is parented to the box, so Qt deletes it with the box; the bare `new` in the
    // constructor therefore needs no owner.
    DoubleClickAction(QWidget& box, std::function<void()> action)
        : QObject(&box), action_(std::move(action)) {
        box.installEventFilter(this);
    }

protected:
    // Returning true consumes the double-click, so the box never sees it; every other event passes
    // through untouched.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonDblClick) {
            action_();
            return true;
        }
        return false;
    }

private:
    std::function<void()> action_;
};

} // namespace

frmReturnOP::frmReturnOP(QWidget* parent)
    : ReturnWindow(state(), outPatientKind(), parent), ui(std::make_unique<Ui::frmReturnOP>()) {
    // The form's widgets must exist before attach() runs and before the filter is installed on
    // ui->txtFind.
    ui->setupUi(this);
    attach();
    // A double-click on the find box finds too.
    new DoubleClickAction(*ui->txtFind, [this] { cmdFind_Click(); });
}

frmReturnOP::~frmReturnOP() = default;

// The find box's text when it names a visit, else the one picked from the visit list (the find
// box keeps its text).
QString frmReturnOP::pickPatient() {
    const QString text = ui->txtFind->text();
    // If Search accepts the typed text, that text is the id (typing "1234" gives "1234").
    // Otherwise the visit list opens, filtered by that text, and its pick is returned.
    return OutPatientComponent->Search(text) ? text : OutPatientListComponent->ShowList(text);
}

bool frmReturnOP::loadPatient(const QString& id) {
    return OutPatientComponent->Search(id);
}

// What the window shows stays: the visit shown, its lines and the grid.
void frmReturnOP::patientNotFound() {
    platform::MsgBox(QStringLiteral("Hospital Number not found."), platform::vbExclamation);
    // After the message, the grid's open editor is hidden so that no cell is left half-edited.
    entry().HideEditor();
}

// A visit of another day is taken only while billing allows late charges.
QString frmReturnOP::gateRefusal(const QString& id) const {
    const QString opd = id.trimmed();
    // A visit is refused only when both tests fail. Today's visit passes; an older visit passes
    // only when HasLateCharges is true. An empty string means the visit is accepted.
    return !IsOPDAdmittedToday(opd) && !HasLateCharges(opd) ? BillingGates::kBillClosedMessage
                                                            : QString();
}

ReturnWindow::Patient frmReturnOP::patientRecord(const QString& id) const {
    const suite::OutPatientComponent& visit = *OutPatientComponent;
    // The numbers come from the visit loaded last, so loadPatient must have succeeded first; only
    // the gates use `id`.
    return {visit.OPDNumber.trimmed(), visit.HospitalNumber.trimmed(), QStringLiteral("OPD"),
            PatientGates(id.trimmed(), PatientGates::VisitClosed)};
}

void frmReturnOP::showPatient() {
    const suite::OutPatientComponent& visit = *OutPatientComponent;
    ui->txtFind->setText(kInfoLeadOP + visit.OPDNumber);
    ui->lblPatInfo_0->setText(kInfoLeadOP + visit.HospitalNumber);
    ui->lblPatInfo_1->setText(kInfoLeadOP + visit.PatientName);
    ui->txtDocCode->setText(visit.DoctorCode);
    ui->lblPatInfo_2->setText(kInfoLeadOP + visit.Doctor);
    ui->lblPatInfo_5->setText(kInfoLeadOP + visit.Age);
    // Only the first letter of Sex is shown, so "Male" appears as "M".
    ui->lblPatInfo_6->setText(kInfoLeadOP + visit.Sex.left(1));
    ui->lblPatInfo_3->setText(kInfoLeadOP + slipNumberShown());
}

// The line keeps its quantity and takes the issue's charge slip.
void frmReturnOP::takeIssue(int row, const suite::IssuedMedicinesComponent& issue) {
    // Only the charge-slip cell changes; the quantity already typed on the line stays.
    entry().SetText(row, colChargeSlip, issue.ChargeSlip);
}

void door::ShowReturnOP(int returnOrAdjustment, QWidget* parent) {
    frmReturnOP::state().ReturnOrAdjustment = qint16(returnOrAdjustment);
    // The window lives on the stack and is destroyed when the modal show returns; nothing is read
    // from it afterwards.
    frmReturnOP window(parent);
    platform::showModal(window);
}
