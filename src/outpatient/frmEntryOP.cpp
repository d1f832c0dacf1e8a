// The manual out-patient posting window: opening, the patient lookup with its billing gates (a
// visit, or a walk-in of the master file), the charge account, the requesting doctor with the
// outside doctor's S2 number, and the ways out.

#include "outpatient/frmEntryOP.h"

#include "core/BillingGates.h"
#include "core/Conversions.h"
#include "core/Door.h"
#include "core/MasterPatientInfo.h"
#include "core/PostingChecks.h"
#include "core/SharedDb.h"
#include "core/WindowKit.h"
#include "core/entrygrid/EntryEditor.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/entrygrid/EntryGridLayouts.h"
#include "core/entrygrid/EntryLines.h"
#include "core/mdlMain.h"
#include "platform/Modal.h"
#include "platform/MsgBox.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/widgets/FlexGrid.h"
#include "ui_frmEntryOP.h"

#include <QCloseEvent>

using namespace mdlMain;

namespace {

const QString kFormat = QStringLiteral(
    "<# |<Code |<Product Description |<Dosage Frq. |>Quantity |>Stock |>Amount |<Remarks");

// "Pls. post medicine to employee`s entry.": employees are charged in their own window.
const QString kEmployeeAccountMessage =
    QStringLiteral("Pls. post medicine to employee") + QChar(96) + QStringLiteral("s entry.");

QString blankThen(const QString& value) {
    return QStringLiteral(" ") + value;
}

} // namespace

frmEntryOP::frmEntryOP(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::frmEntryOP>()) {
    ui->setupUi(this);
    kit::fixEntryWindow(*this);

    // Present in the window, never used in it.
    for (QWidget* hidden :
         {static_cast<QWidget*>(ui->frameS2), static_cast<QWidget*>(ui->chkTypeB),
          static_cast<QWidget*>(ui->TypeB), static_cast<QWidget*>(ui->lblDiscountCaption),
          static_cast<QWidget*>(ui->txtDiscount), static_cast<QWidget*>(ui->lblPercent),
          static_cast<QWidget*>(ui->lblGrossCaption), static_cast<QWidget*>(ui->lblGross)})
        hidden->hide();

    entry_ = new EntryGrid(*this, *this, EntryGridLayouts::frmEntryOP());
    lines_ = std::make_unique<EntryLines>(
        *this, *entry_,
        EntryLines::Columns{.priceIn = colPriceIn,
                            .baseAmount = colBaseAmount,
                            .discountMark = colDiscounted,
                            .discount = colDiscount,
                            .outPatientPrice = true,
                            .last = colLot},
        EntryLines::Window{.showTotal = [this] { showTotals(); },
                           .itemLookup = [this] { itemLookup(); },
                           .substitute = [this] { return lines_->SubstituteDrug(); },
                           .ready = [this](int row) { return CanSaveRow(qint16(row)); }});
    entry_->flexMSEntry()->setEnabled(false);

    for (QLineEdit* box : {ui->txtHospNum, ui->txtAcctNum, ui->txtDocCode})
        kit::upperCaseAsTyped(*box);
    connect(ui->txtHospNum, &QLineEdit::returnPressed, this, &frmEntryOP::cmdHospNum_Click);
    connect(ui->cmdHospNum, &QPushButton::clicked, this, &frmEntryOP::cmdHospNum_Click);
    connect(ui->txtAcctNum, &QLineEdit::returnPressed, this, &frmEntryOP::cmdAcctNum_Click);
    connect(ui->cmdAcctNum, &QPushButton::clicked, this, &frmEntryOP::cmdAcctNum_Click);
    connect(ui->txtDocCode, &QLineEdit::returnPressed, this, &frmEntryOP::cmdDocCode_Click);
    connect(ui->cmdDocCode, &QPushButton::clicked, this, &frmEntryOP::cmdDocCode_Click);
    connect(ui->cmdClearRow, &QPushButton::clicked, this, &frmEntryOP::cmdClearRow_Click);
    // The visit's posted medicines ("NEW" for a walk-in lists nothing).
    connect(ui->cmdPosted, &QPushButton::clicked, this,
            [this] { door::ShowListPostedOP(ui->txtHospNum->text().trimmed(), this); });
    connect(ui->cmdSave, &QPushButton::clicked, this, &frmEntryOP::cmdSave_Click);
    connect(ui->cmdPrintSave, &QPushButton::clicked, this, &frmEntryOP::cmdPrintSave_Click);
    connect(ui->chkTypeA, &QCheckBox::clicked, this, &frmEntryOP::chkTypeA_Click);
    connect(ui->cmdApplyA, &QPushButton::clicked, this, &frmEntryOP::cmdApplyA_Click);
    connect(ui->cmdClose, &QPushButton::clicked, this, &frmEntryOP::cmdClose_Click);
    kit::loadOnFirstShow(*this, kit::Placement::CentreOnScreen,
                         [this] { kit::runGuarded([this] { Form_Load(); }); });
}

frmEntryOP::~frmEntryOP() = default;

QLabel* frmEntryOP::lblPatInfo(int index) const {
    switch (index) {
    case 0:
        return ui->lblPatInfo_0;
    case 1:
        return ui->lblPatInfo_1;
    case 2:
        return ui->lblPatInfo_2;
    case 3:
        return ui->lblPatInfo_3;
    default:
        return nullptr;
    }
}

// --- opening ------------------------------------------------------------------------------------

void frmEntryOP::Form_Load() {
    gblnLimitsConfirmed = false;
    blnSaved = blnPrinted = blnPrinting = false;

    layOutGrid();
    entry_->Reset();
    entry_->flexMSEntry()->setEnabled(false);

    if (!PatientID.isEmpty() && OutPatientComponent->Search(PatientID)) {
        const suite::OutPatientComponent& visit = *OutPatientComponent;
        ui->txtHospNum->setText(blankThen(visit.OPDNumber));
        ui->lblPatInfo_0->setText(blankThen(visit.PatientName));
        ui->lblPatInfo_1->setText(blankThen(visit.HospitalNumber));
        ui->lblPatInfo_2->setText(blankThen(visit.Sex.left(1)));
        ui->lblPatInfo_3->setText(blankThen(visit.Age));
        ui->lblChargeSlip->setText(
            blankThen(DrugComponent->Drug.ChargeSlip.CurrentDispensingChargeSlip()));
    }

    for (QWidget* off :
         {static_cast<QWidget*>(ui->cmdPrintSave), static_cast<QWidget*>(ui->cmdSave),
          static_cast<QWidget*>(ui->cmdClearRow), static_cast<QWidget*>(ui->TypeA),
          static_cast<QWidget*>(ui->TypeB), static_cast<QWidget*>(ui->cmdApplyA),
          static_cast<QWidget*>(ui->cmdApplyB)})
        off->setEnabled(false);

    fillRates(*ui->cmbA, DiscountRates(true));
    const QStringList typeB = DiscountRates(false);
    fillRates(*ui->cmbB1, typeB);
    fillRates(*ui->cmbB2, typeB);
    ui->txtHospNum->setFocus(Qt::OtherFocusReason);
}

void frmEntryOP::layOutGrid() {
    lines_->LayOutGrid(kFormat, kColumns, kRows);
}

// --- the patient --------------------------------------------------------------------------------

void frmEntryOP::focusIfEnabled(QWidget* widget) {
    if (widget->isEnabled())
        widget->setFocus();
}

void frmEntryOP::cmdHospNum_Click() {
    kit::runGuarded([this] { patientLookup(); });
}

void frmEntryOP::patientLookup() {
    const QString typed = ui->txtHospNum->text();
    // The list's flag counts only when the list gave the pick.
    bool fromList = false;
    QString pick = typed;
    if (!OutPatientComponent->Search(typed)) {
        pick = PreviousOutPatientListComponent->ShowList(typed);
        fromList = true;
    }
    if (pick.isEmpty())
        return;
    if (fromList && PreviousOutPatientListComponent->MasterOrRegistered)
        acceptWalkIn(pick);
    else
        acceptVisit(pick);
}

void frmEntryOP::acceptVisit(const QString& pick) {
    suite::OutPatientComponent& visit = *OutPatientComponent;
    if (!visit.Search(pick)) {
        platform::MsgBox(QStringLiteral("Hospital Number not found."), platform::vbExclamation);
        patient_.reset();
        entry_->flexMSEntry()->setEnabled(false);
        refreshButtons();
        focusIfEnabled(ui->txtHospNum);
        return;
    }
    // Asked with the visit's own number, whatever text found it.
    const QString opd = visit.OPDNumber.trimmed();
    if (!IsOPDAdmittedToday(opd) && !HasLateCharges(opd)) {
        platform::MsgBox(BillingGates::kBillClosedMessage, platform::vbInformation,
                         BillingGates::kMessageTitle);
        patient_.reset();
        for (QLabel* label : {ui->lblPatInfo_0, ui->lblPatInfo_1, ui->lblPatInfo_2,
                              ui->lblPatInfo_3, ui->lblAccount, ui->lblChargeSlip})
            label->clear();
        ui->txtHospNum->clear();
        ui->txtAcctNum->clear();
        entry_->flexMSEntry()->setEnabled(false);
        refreshButtons();
        focusIfEnabled(ui->txtHospNum);
        return;
    }

    patient_ = Patient{.walkIn = false,
                       .opdNumber = opd,
                       .hospitalNumber = visit.HospitalNumber,
                       .gates = PatientGates(opd, PatientGates::VisitClosed)};
    ui->txtHospNum->setText(visit.OPDNumber);
    ui->lblPatInfo_0->setText(blankThen(visit.PatientName));
    ui->lblPatInfo_1->setText(blankThen(visit.HospitalNumber));
    ui->lblPatInfo_2->setText(blankThen(visit.Sex.left(1)));
    ui->lblPatInfo_3->setText(blankThen(visit.Age));
    ui->txtDocCode->setText(blankThen(visit.DoctorCode));
    ui->lblDoctor->setText(blankThen(visit.Doctor));
    ui->txtAcctNum->setText(visit.AccountNumber);
    ui->lblAccount->setText(visit.AccountName);
    ui->lblChargeSlip->setText(
        blankThen(DrugComponent->Drug.ChargeSlip.CurrentDispensingChargeSlip()));

    entry_->flexMSEntry()->setEnabled(true);
    focusIfEnabled(ui->txtAcctNum);
    blnSaved = blnPrinted = false;
    refreshButtons();
}

void frmEntryOP::acceptWalkIn(const QString& pick) {
    MasterPatientInfo& master = FirstUse(gobjMasterPatientInfo);
    if (!master.Search(pick))
        return;
    if (IsEmployeeAccount(master.MasterAccountCode.trimmed())) {
        platform::MsgBox(kEmployeeAccountMessage, platform::vbInformation,
                         QStringLiteral("Message"));
        focusIfEnabled(ui->txtHospNum);
        return;
    }

    ui->txtHospNum->setText(QStringLiteral("NEW"));
    ui->lblPatInfo_0->setText(blankThen(master.PatientName));
    ui->lblPatInfo_1->setText(blankThen(master.HospitalNumber));
    ui->lblPatInfo_2->setText(blankThen(master.Sex.left(1)));
    ui->lblPatInfo_3->setText(blankThen(master.Age));
    ui->lblChargeSlip->setText(
        blankThen(DrugComponent->Drug.ChargeSlip.CurrentDispensingChargeSlip()));
    ui->txtAcctNum->setText(blankThen(master.MasterAccountCode));
    patient_ = Patient{
        .walkIn = true, .opdNumber = {}, .hospitalNumber = master.HospitalNumber, .gates = {}};
    accountLookup();

    entry_->flexMSEntry()->setEnabled(true);
    blnSaved = blnPrinted = false;
    refreshButtons();
    entry_->SetGridFocus();
}

// --- the account --------------------------------------------------------------------------------

void frmEntryOP::cmdAcctNum_Click() {
    kit::runGuarded([this] { accountLookup(); });
}

void frmEntryOP::accountLookup() {
    suite::CompanyComponent& company = *CompanyComponent;
    const QString typed = ui->txtAcctNum->text();
    QString pick = typed.trimmed();
    if (!company.Search(pick))
        pick = CompanyListComponent->ShowList(typed);
    if (pick.isEmpty()) {
        focusIfEnabled(ui->txtAcctNum);
        return;
    }
    if (!company.Search(pick)) {
        platform::MsgBox(QStringLiteral("Account code does not exist."), platform::vbExclamation);
        focusIfEnabled(ui->txtAcctNum);
        return;
    }
    if (IsEmployeeAccount(pick.trimmed())) {
        platform::MsgBox(kEmployeeAccountMessage, platform::vbInformation,
                         QStringLiteral("Message"));
        focusIfEnabled(ui->txtHospNum);
        return;
    }
    ui->txtAcctNum->setText(company.CompanyCode);
    ui->lblAccount->setText(blankThen(company.CompanyName));
    if (entry_->flexMSEntry()->isEnabled())
        entry_->SetGridFocus();
}

// --- the doctor ---------------------------------------------------------------------------------

void frmEntryOP::cmdDocCode_Click() {
    kit::runGuarded([this] { doctorLookup(); });
}

void frmEntryOP::doctorLookup() {
    lines_->TakeDoctor(*ui->txtDocCode, *ui->lblDoctor, *ui->frameS2, *ui->txtS2,
                       QStringLiteral(" "));
}

// --- the buttons the lines decide ---------------------------------------------------------------

void frmEntryOP::refreshButtons() {
    lines_->RefreshButtons(*ui->cmdClearRow, *ui->cmdSave, *ui->cmdPrintSave);
    // Nothing is posted or printed without an accepted patient.
    if (!patient_) {
        ui->cmdSave->setEnabled(false);
        ui->cmdPrintSave->setEnabled(false);
    }
}

// --- leaving ------------------------------------------------------------------------------------

void frmEntryOP::cmdClose_Click() {
    close();
}

void frmEntryOP::reject() {
    cmdClose_Click();
}

void frmEntryOP::closeEvent(QCloseEvent* event) {
    if (!kit::mayLeave(entry_->CanSave(), platform::vbInformation)) {
        event->ignore();
        return;
    }
    event->accept();
    QDialog::done(QDialog::Rejected);
}

void door::ShowEntryOP(QWidget* parent) {
    frmEntryOP window(parent);
    platform::showModal(window);
}
