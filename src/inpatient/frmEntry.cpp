// The manual in-patient posting window: opening, the patient search with its billing gates, the
// requesting doctor with the outside doctor's S2 number, and the ways out.

#include "inpatient/frmEntry.h"

#include "core/BillingGates.h"
#include "core/Conversions.h"
#include "core/Door.h"
#include "core/PostingChecks.h"
#include "core/SharedDb.h"
#include "core/WindowKit.h"
#include "core/entrygrid/EntryEditor.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/entrygrid/EntryGridLayouts.h"
#include "core/entrygrid/EntryLines.h"
#include "core/mdlMain.h"
#include "platform/AppError.h"
#include "platform/Modal.h"
#include "platform/MsgBox.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/widgets/FlexGrid.h"
#include "ui_frmEntry.h"

#include <QApplication>
#include <QCloseEvent>

using namespace mdlMain;

namespace {

const QString kFormat = QStringLiteral("<# |<Code |<Product Description |<Dosage Frq. |>Quantity "
                                       "|>Stock |>Amount |<Remarks |<Lot #");

} // namespace

frmEntry::frmEntry(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::frmEntry>()) {
    ui->setupUi(this);
    kit::fixEntryWindow(*this);

    header_ = kit::PatientHeader(
        *ui->fraPatInfo, QStringLiteral("QLabel#lblS2 { font-weight: bold; color: #8a1c1c; }"));
    ui->lblExecPackage->setStyleSheet(
        QStringLiteral("QLabel { background: #8a1c1c; color: white; font-weight: bold;"
                       " padding: 2px 10px; }"));

    // Shown only when a patient needs them, or never.
    for (QWidget* hidden :
         {static_cast<QWidget*>(ui->lblExecPackage), static_cast<QWidget*>(ui->frameS2),
          static_cast<QWidget*>(ui->lblRX), static_cast<QWidget*>(ui->txtRX),
          static_cast<QWidget*>(ui->cmdPrintPreview)})
        hidden->hide();
    connect(ui->cmdPosted, &QPushButton::clicked, this,
            [this] { door::ShowListPosted(ui->txtFind->text().trimmed(), this); });

    entry_ = new EntryGrid(*this, *this, EntryGridLayouts::frmEntry());
    lines_ = std::make_unique<EntryLines>(
        *this, *entry_, EntryLines::Columns{.last = colLot},
        EntryLines::Window{.showTotal = [this] { showTotal(); },
                           .itemLookup = [this] { itemLookup(); },
                           .substitute = [this] { return lines_->SubstituteDrug(); },
                           .ready = [this](int row) { return CanSaveRow(qint16(row)); }});
    // No lines before a patient is accepted.
    entry_->flexMSEntry()->setEnabled(false);

    connect(ui->txtFind, &QLineEdit::textChanged, this, [this] { ui->cmdFind->setEnabled(true); });
    kit::upperCaseAsTyped(*ui->txtFind);
    connect(ui->txtFind, &QLineEdit::returnPressed, this, [this] {
        kit::runGuarded([this] { patientSearch(); });
        // Then the lines, unless the accepted search already opened the first code.
        if (QApplication::focusWidget() != entry_->txtEntry())
            entry_->SetGridFocus();
    });
    connect(ui->cmdFind, &QPushButton::clicked, this, &frmEntry::cmdFind_Click);
    connect(ui->txtDocCode, &QLineEdit::returnPressed, this, &frmEntry::cmdDocCode_Click);
    connect(ui->cmdDocCode, &QPushButton::clicked, this, &frmEntry::cmdDocCode_Click);
    connect(ui->cmdClearRow, &QPushButton::clicked, this, &frmEntry::cmdClearRow_Click);
    connect(ui->cmdSave, &QPushButton::clicked, this, &frmEntry::cmdSave_Click);
    connect(ui->cmdPrintSave, &QPushButton::clicked, this, &frmEntry::cmdPrintSave_Click);
    connect(ui->cmdPrintPreview, &QPushButton::clicked, this, &frmEntry::cmdPrintPreview_Click);
    connect(ui->cmdClose, &QPushButton::clicked, this, &frmEntry::cmdClose_Click);
    kit::loadOnFirstShow(*this, kit::Placement::CentreOnScreen, [this] { Form_Load(); });
}

frmEntry::~frmEntry() = default;

QLabel* frmEntry::lblPatInfo(int index) const {
    return header_.label(index);
}

// --- opening ------------------------------------------------------------------------------------

void frmEntry::Form_Load() {
    gblnLimitsConfirmed = false;
    blnSaved = blnPrinted = blnPrintMode = false;
    patient_ = Patient();

    layOutGrid();
    entry_->Reset();
    entry_->flexMSEntry()->setEnabled(false);
    // No earlier orders before a line is looked at.
    entry_->LoadListProfile(QString(), QString());
    entry_->flexMSHPrevious()->setEnabled(false);

    ui->cmdPrintSave->setEnabled(false);
    ui->cmdSave->setEnabled(false);
    ui->cmdClearRow->setEnabled(false);
    // The window opens with no patient: the search box is where work starts.
    ui->txtFind->setFocus(Qt::OtherFocusReason);
}

void frmEntry::layOutGrid() {
    lines_->LayOutGrid(kFormat, kColumns, kRows);
}

// --- the patient --------------------------------------------------------------------------------

void frmEntry::cmdFind_Click() {
    kit::runGuarded([this] { patientSearch(); });
}

// True when the admission was accepted. A refused search leaves the accepted patient, the header
// and the lines as they were: the lines are still posted for the patient the header shows.
bool frmEntry::patientSearch() {
    QString text = ui->txtFind->text();
    if (!conv::isNumeric(text)) {
        text = AdmissionListComponent->ShowList(text);
        if (!text.isEmpty())
            ui->txtFind->setText(text);
    }
    if (text.trimmed().isEmpty())
        return false;

    const QString id = text.trimmed();
    suite::PatientComponent& found = *PatientComponent;
    if (!found.LoadInfo(id)) {
        platform::MsgBox(QStringLiteral("Patient number not found!"), platform::vbInformation);
        ui->txtFind->setFocus();
        return false;
    }

    bool refused = false;
    if (BillingGates::BillMade(found.Billed)) {
        // A made bill takes charges only while billing allows late ones; then the other gates
        // no longer apply.
        if (!HasLateCharges(id)) {
            platform::MsgBox(BillingGates::kBillClosedMessage, platform::vbInformation,
                             BillingGates::kMessageTitle);
            entry_->SetEditorText(QString());
            refused = true;
        }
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
    BillingGates::ShowPatientsMedNote(found.AdmissionNumber.trimmed());

    if (refused) {
        ui->txtFind->clear();
        if (ui->txtFind->isEnabled())
            ui->txtFind->setFocus();
        return false;
    }
    acceptPatient();
    return true;
}

void frmEntry::acceptPatient() {
    const suite::PatientComponent& p = *PatientComponent;
    // The lines go to this admission, whatever the patient component loads later.
    // A made bill passed on late charges alone; an open one on clearance and cash basis too.
    const unsigned gates =
        BillingGates::BillMade(p.Billed)
            ? PatientGates::BillClosed
            : PatientGates::BillClosed | PatientGates::Cleared | PatientGates::CashBasis;
    patient_ = {p.AdmissionNumber.trimmed(), p.HospitalNumber, p.RoomNumber,
                PatientGates(p.AdmissionNumber, gates, p.PatientName)};

    ui->txtFind->setText(QStringLiteral(" ") + p.AdmissionNumber);
    // Only what the next slip would be: the save settles the number it posts under.
    header_.showAdmission(p, DrugComponent->Drug.ChargeSlip.CurrentDispensingChargeSlip());
    ui->txtDocCode->setText(p.DoctorID);
    // The S2 number belongs to the prescription of this patient's doctor: an outside doctor
    // taken from the admission gets the entry, a number typed for another patient goes.
    ShowS2NumberEntry(p.DoctorID.trimmed(), ui->frameS2, ui->txtS2);

    const QString package = GetExecutivePackage(patient_.admissionNumber);
    ui->lblExecPackage->setText(package);
    ui->lblExecPackage->setVisible(!package.isEmpty());

    entry_->SetCurrentCell(1, colCode);
    entry_->HideEditor();
    ui->cmdFind->setEnabled(false);
    entry_->flexMSEntry()->setEnabled(true);
    blnSaved = false;
    blnPrinted = false;
    entry_->SetGridFocus();
}

// --- the doctor ---------------------------------------------------------------------------------

void frmEntry::cmdDocCode_Click() {
    kit::runGuarded([this] {
        lines_->TakeDoctor(*ui->txtDocCode, *ui->lblPatInfo_3, *ui->frameS2, *ui->txtS2);
    });
}

// --- the buttons the lines decide ---------------------------------------------------------------

void frmEntry::refreshButtons() {
    lines_->RefreshButtons(*ui->cmdClearRow, *ui->cmdSave, *ui->cmdPrintSave);
}

void frmEntry::showTotal() {
    ui->lblPatInfo_6->setText(QStringLiteral(" ") +
                              lines_->ReadyTotal(colAmount, entry_->config().TotalFormat));
}

void frmEntry::loadProfileOf(int row) {
    lines_->LoadProfileOf(row, patient_.admissionNumber);
}

// --- leaving ------------------------------------------------------------------------------------

void frmEntry::cmdClose_Click() {
    close();
}

void frmEntry::reject() {
    cmdClose_Click();
}

void frmEntry::closeEvent(QCloseEvent* event) {
    if (!kit::mayLeave(entry_->CanSave(), platform::vbInformation)) {
        event->ignore();
        return;
    }
    event->accept();
    QDialog::done(QDialog::Rejected);
}

void door::ShowEntry(QWidget* parent) {
    frmEntry window(parent);
    platform::showModal(window);
}
