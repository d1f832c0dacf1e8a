/*
 * Specialises the manual entry window for admitted patients. setUpAdmission must run first: it
 * finds the form's controls by object name, builds the patient header and the patient and doctor
 * lookup boxes, and hides what this variant leaves out. A search goes through patientBox_, which
 * is given searchPatient as its lookup. searchPatient loads the patient and runs the billing
 * gates, then acceptPatient fixes patient_ and opens the lines grid. waitForPatient undoes all of
 * it. The earlier orders and the slip follow patient_.admissionNumber rather than whatever
 * PatientComponent loads later.
 */
#include "core/manualentry/AdmissionEntryWindow.h"

#include "core/BillingGates.h"
#include "core/Conversions.h"
#include "core/PostingChecks.h"
#include "core/entrygrid/EntryEditor.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/mdlMain.h"
#include "platform/MsgBox.h"
#include "platform/widgets/FlexGrid.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace mdlMain;

AdmissionEntryWindow::AdmissionEntryWindow(QWidget* parent) : ManualEntryWindow(parent) {}

AdmissionEntryWindow::~AdmissionEntryWindow() = default;

// Each named control must exist on the form, because the pointers found here are dereferenced
// without checks.
void AdmissionEntryWindow::setUpAdmission(Admission admission) {
    admission_ = std::move(admission);
    txtFind_ = findChild<QLineEdit*>(QStringLiteral("txtFind"));
    cmdFind_ = findChild<QPushButton*>(QStringLiteral("cmdFind"));
    txtDocCode_ = findChild<QLineEdit*>(QStringLiteral("txtDocCode"));
    frameS2_ = findChild<QWidget*>(QStringLiteral("frameS2"));
    txtS2_ = findChild<QLineEdit*>(QStringLiteral("txtS2"));
    txtRX_ = findChild<QLineEdit*>(QStringLiteral("txtRX"));
    lblExecPackage_ = findChild<QLabel*>(QStringLiteral("lblExecPackage"));

    header_ =
        kit::PatientHeader(*findChild<QWidget*>(QStringLiteral("fraPatInfo")),
                           QStringLiteral("QLabel#lblS2 { font-weight: bold; color: #8a1c1c; }"));
    lblExecPackage_->setStyleSheet(
        QStringLiteral("QLabel { background: #8a1c1c; color: white; font-weight: bold;"
                       " padding: 2px 10px; }"));

    // These controls never show in this window. The caller can add more through admission_.hidden.
    QList<QWidget*> hidden{lblExecPackage_, frameS2_, findChild<QWidget*>(QStringLiteral("lblRX")),
                           txtRX_, findChild<QWidget*>(QStringLiteral("cmdPrintPreview"))};
    for (QWidget* hide : hidden + admission_.hidden)
        hide->hide();
    // No lines before a patient is accepted.
    entry_->flexMSEntry()->setEnabled(false);

    patientBox_ = kit::LookupBox(
        *txtFind_, [this] { return searchPatient(); }, cmdFind_);
    // Any edit re-enables Find, which acceptPatient turns off once a patient is taken.
    connect(txtFind_, &QLineEdit::textChanged, this, [this] { cmdFind_->setEnabled(true); });
    kit::upperCaseAsTyped(*txtFind_);
    connect(txtFind_, &QLineEdit::returnPressed, this, [this] {
        kit::runGuarded([this] { patientSearch(); });
        // Then the lines, unless the accepted search already opened the first code.
        if (QApplication::focusWidget() != entry_->txtEntry())
            entry_->SetGridFocus();
    });
    connect(cmdFind_, &QPushButton::clicked, this, &AdmissionEntryWindow::cmdFind_Click);
    // The doctor box gets the code field, its lookup, and the S2 frame and field.
    doctorBox_ = kit::DoctorBox(
        *txtDocCode_, [this](DoctorLookup when) { return lookUpDoctor(when); }, {frameS2_, txtS2_});
    connect(txtDocCode_, &QLineEdit::returnPressed, this, &AdmissionEntryWindow::cmdDocCode_Click);
    connect(findChild<QPushButton*>(QStringLiteral("cmdDocCode")), &QPushButton::clicked, this,
            &AdmissionEntryWindow::cmdDocCode_Click);
}

// --- opening ------------------------------------------------------------------------------------

void AdmissionEntryWindow::clearLines() {
    // The grid is disabled again after Reset, so no line can be typed until a patient is accepted.
    entry_->Reset();
    entry_->flexMSEntry()->setEnabled(false);
    // No earlier orders before a line is looked at.
    clearPreviousOrders();
}

void AdmissionEntryWindow::clearPreviousOrders() {
    entry_->LoadListProfile(QString(), QString());
    entry_->flexMSHPrevious()->setEnabled(false);
}

void AdmissionEntryWindow::buttonsOff() {
    // Each of the three buttons must exist on the form; they are looked up by name on every call.
    for (const char* name : {"cmdSave", "cmdPrintSave", "cmdClearRow"})
        findChild<QPushButton*>(QLatin1String(name))->setEnabled(false);
}

// --- the patient --------------------------------------------------------------------------------

void AdmissionEntryWindow::cmdFind_Click() {
    kit::runGuarded([this] { patientSearch(); });
}

// Lets every admission through. searchPatient asks it right after the patient loads and stops the
// search on false.
bool AdmissionEntryWindow::firstGate(const QString&) {
    return true;
}

// Whatever refused the search, the box shows the patient the header shows and the lines go to: a
// refused or unknown number never stands over another patient's lines.
bool AdmissionEntryWindow::patientSearch() {
    return patientBox_.lookUp();
}

// The doctor last: a patient looked up brings their doctor, and a code typed over the box goes
// to that patient's lines as typed.
bool AdmissionEntryWindow::settled() {
    // The base window's check runs first, and && skips the patient box when that check fails. Both
    // run inside the callback given to doctorBox_.settleAfter.
    return doctorBox_.settleAfter(
        [this] { return ManualEntryWindow::settled() && patientBox_.settle(); });
}

bool AdmissionEntryWindow::searchPatient() {
    QString text = txtFind_->text();
    // Text that is not a number is taken as a name and replaced by the number picked from the
    // admission list. With keepTypedWhenNothingPicked, an empty pick leaves the typed text in the
    // box, but the search still stops at the emptiness check.
    if (!conv::isNumeric(text)) {
        text = AdmissionListComponent->ShowList(text);
        if (!text.isEmpty() || !admission_.keepTypedWhenNothingPicked)
            txtFind_->setText(text);
    }
    if (text.trimmed().isEmpty())
        return false;

    const QString id = text.trimmed();
    suite::PatientComponent& found = *PatientComponent;
    // An unknown number is reported and the focus returns to the box, with nothing accepted.
    if (!found.LoadInfo(id)) {
        platform::MsgBox(QStringLiteral("Patient number not found!"), platform::vbInformation);
        txtFind_->setFocus();
        return false;
    }
    if (!firstGate(found.AdmissionNumber))
        return false;

    bool refused = false;
    // A patient whose bill is made goes through madeBill, which may refuse outright or refuse
    // after the medical note. Otherwise a cleared admission is turned away at once. A patient
    // refused charges gets the cash-basis warning and is refused after the note.
    if (BillingGates::BillMade(found.Billed)) {
        const MadeBill made = madeBill(id);
        if (made == MadeBill::Refused)
            return false;
        refused = made == MadeBill::RefusedAtNote;
    } else {
        if (CheckClearance(found.AdmissionNumber)) {
            platform::MsgBox(BillingGates::kAlreadyClearedMessage, platform::vbInformation,
                             BillingGates::kMessageTitle);
            return false;
        }
        if (!OkeyCharge(id)) {
            platform::MsgBox(
                BillingGates::CashBasisMessage(found.PatientName, found.AdmissionNumber),
                platform::vbCritical, BillingGates::kCashBasisTitle);
            refused = true;
        }
    }
    // Every patient not turned away above sees the note, including those about to be refused.
    BillingGates::ShowPatientsMedNote(found.AdmissionNumber.trimmed());

    if (refused) {
        txtFind_->clear();
        // A disabled box takes no focus.
        txtFind_->setFocus();
        return false;
    }
    acceptPatient();
    return true;
}

void AdmissionEntryWindow::showPatient() {
    header_.showAdmission(*PatientComponent, nextSlip());
}

void AdmissionEntryWindow::acceptPatient() {
    // Fixed here from the loaded patient. The hospital number is trimmed only when the admission
    // asks for it.
    const suite::PatientComponent& p = *PatientComponent;
    // The lines go to this admission, whatever the patient component loads later.
    patient_ = {p.AdmissionNumber.trimmed(),
                admission_.trimHospitalNumber ? p.HospitalNumber.trimmed() : p.HospitalNumber,
                p.RoomNumber,
                PatientGates(p.AdmissionNumber, gatesPassed(BillingGates::BillMade(p.Billed)),
                             p.PatientName)};

    // Only what the next slip would be: the save settles the number it posts under.
    showPatient();
    // The box shows the loaded admission number, not the text the user searched with.
    txtFind_->setText(QStringLiteral(" ") + p.AdmissionNumber);
    // The S2 number belongs to the prescription of this patient's doctor: an outside doctor
    // taken from the admission gets the entry, a number typed for another patient goes.
    txtDocCode_->setText(p.DoctorID);
    doctorBox_.took();

    const QString package = GetExecutivePackage(patient_.admissionNumber);
    lblExecPackage_->setText(package);
    // The package label shows only when GetExecutivePackage returns text.
    lblExecPackage_->setVisible(!package.isEmpty());

    // The cursor goes to the code column of row 1 with the editor hidden, so the earlier orders
    // below follow that row.
    entry_->SetCurrentCell(1, columns().code);
    entry_->HideEditor();
    // The earlier orders are this patient's, of the line now looked at.
    loadProfileOf(entry_->Row());
    // Find stays off until the box's text changes.
    cmdFind_->setEnabled(false);
    entry_->flexMSEntry()->setEnabled(true);
    newPatient();
    entry_->SetGridFocus();
}

// --- the doctor ---------------------------------------------------------------------------------

void AdmissionEntryWindow::cmdDocCode_Click() {
    kit::runGuarded([this] { doctorBox_.enter(); });
}

bool AdmissionEntryWindow::lookUpDoctor(DoctorLookup when) {
    // The doctor's name goes to header label 3 after kDoctorNamePrefix.
    return lines_->TakeDoctor(*txtDocCode_, *lblPatInfo(3), kDoctorNamePrefix, when);
}

// --- the total and the earlier orders -----------------------------------------------------------

void AdmissionEntryWindow::flexMSEntry_Click() {
    // Each click reloads the earlier orders for the current row, always for the accepted
    // admission.
    loadProfileOf(entry_->Row());
}

void AdmissionEntryWindow::loadProfileOf(int row) {
    lines_->LoadProfileOf(row, patient_.admissionNumber);
}

void AdmissionEntryWindow::showTotal() {
    // The total goes to header label 6, read from the amount column in the grid's total format.
    lblPatInfo(6)->setText(QStringLiteral(" ") +
                           lines_->ReadyTotal(columns().amount, entry_->config().TotalFormat));
}

// --- saving -------------------------------------------------------------------------------------

bool AdmissionEntryWindow::lineChecks() {
    platform::FlexGrid& grid = *entry_->flexMSEntry();
    const int quantity = columns().quantity;
    // The checks run in order, and && stops at the first one that refuses, so a later check never
    // runs on a grid an earlier one refused.
    return PostingChecks::RegulatedItems(txtDocCode_->text(), grid, txtS2_) &&
           PostingChecks::WholeQuantities(grid, quantity) &&
           PostingChecks::QtyAmountLimits(grid, quantity, columns().amount);
}

SlipPrinting::ChargeSlipFields AdmissionEntryWindow::headerSlip(const QString& transactionType,
                                                                const QString& inputUser) const {
    // Name, hospital number, room, doctor, age and sex come from the header labels as shown,
    // trimmed. The admission comes from patient_, and the station is taken untrimmed.
    const auto shown = [this](int index) { return lblPatInfo(index)->text().trimmed(); };
    SlipPrinting::ChargeSlipFields slip;
    slip.name = shown(2);
    slip.admission = patient_.admissionNumber;
    slip.hospitalNumber = shown(0);
    slip.room = shown(4);
    slip.issuedBy = gstrEmployeeCode;
    slip.transactionType = transactionType;
    slip.inputUser = inputUser;
    slip.doctor = shown(3);
    slip.station = lblPatInfo(1)->text();
    slip.age = shown(8);
    slip.sex = shown(9);
    return slip;
}

void AdmissionEntryWindow::waitForPatient() {
    // patient_ is emptied first, so nothing that runs afterwards keys to the old admission. Then
    // the box, lines, header, text fields and earlier orders are cleared, the buttons and grid are
    // closed, and the focus waits in the search box.
    patient_ = Patient();
    patientBox_.letGo();
    entry_->ClearAll();
    header_.clear();
    txtFind_->clear();
    txtRX_->clear();
    txtDocCode_->clear();
    doctorBox_.took();
    // The earlier orders go with the patient they were of.
    clearPreviousOrders();
    buttonsOff();
    entry_->flexMSEntry()->setEnabled(false);
    txtFind_->setFocus();
}
