// The manual out-patient posting window: opening, the visit's billing gates, the walk-in of the
// master file, the charge account, and the requesting doctor with the outside doctor's S2 number.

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

// "Pls. post medicine to employee`s entry.": employees are charged in their own window.
const QString kEmployeeAccountMessage =
    QStringLiteral("Pls. post medicine to employee") + QChar(96) + QStringLiteral("s entry.");

} // namespace

// Builds the form, hides the widgets it does not use and wires the lines, slip and doctor box.
// Form_Load is deferred to the first show.
frmEntryOP::frmEntryOP(QWidget* parent)
    : ManualOutPatientWindow(parent), ui(std::make_unique<Ui::frmEntryOP>()) {
    ui->setupUi(this);
    kit::fixEntryWindow(*this);

    // Present in the window, never used in it.
    for (QWidget* hidden :
         {static_cast<QWidget*>(ui->frameS2), static_cast<QWidget*>(ui->chkTypeB),
          static_cast<QWidget*>(ui->TypeB), static_cast<QWidget*>(ui->lblDiscountCaption),
          static_cast<QWidget*>(ui->txtDiscount), static_cast<QWidget*>(ui->lblPercent),
          static_cast<QWidget*>(ui->lblGrossCaption), static_cast<QWidget*>(ui->lblGross)})
        hidden->hide();

    // The column map tells EntryLines where the base amount, discount mark and discount live;
    // totals and item lookups call back into this window.
    setUpLines(
        EntryGridLayouts::frmEntryOP(),
        EntryLines::Columns{.priceIn = colPriceIn,
                            .baseAmount = colBaseAmount,
                            .discountMark = colDiscounted,
                            .discount = colDiscount,
                            .outPatientPrice = true,
                            .last = colLot},
        Calls{.showTotal = [this] { showTotals(); }, .itemLookup = [this] { itemLookup(); }});
    // The charge-slip caption is shared by the out-patient slip and the posting, so both read and
    // write the same label.
    setUpOutPatient(*ui->lblChargeSlip);
    setUpPosting({.slip = ui->lblChargeSlip});

    // Codes typed into txtDocCode are upper-cased as they are typed.
    kit::upperCaseAsTyped(*ui->txtDocCode);
    // The doctor box takes the code field and resolves codes through doctorLookup; it is also
    // given the S2 frame and field.
    doctorBox_ =
        kit::DoctorBox(*ui->txtDocCode, [this](DoctorLookup when) { return doctorLookup(when); },
                       {ui->frameS2, ui->txtS2});
    // Enter in the code box and the button both go through cmdDocCode_Click, so they behave alike.
    connect(ui->txtDocCode, &QLineEdit::returnPressed, this, &frmEntryOP::cmdDocCode_Click);
    connect(ui->cmdDocCode, &QPushButton::clicked, this, &frmEntryOP::cmdDocCode_Click);
    connect(ui->chkTypeA, &QCheckBox::clicked, this, &frmEntryOP::chkTypeA_Click);
    connect(ui->cmdApplyA, &QPushButton::clicked, this, &frmEntryOP::cmdApplyA_Click);
    // Form_Load runs once, on the first show, centred on screen and wrapped in runGuarded like the
    // other handlers.
    kit::loadOnFirstShow(*this, kit::Placement::CentreOnScreen,
                         [this] { kit::runGuarded([this] { Form_Load(); }); });
}

frmEntryOP::~frmEntryOP() = default;

// --- opening ------------------------------------------------------------------------------------

void frmEntryOP::Form_Load() {
    windowLoaded();
    // Loads the grid with all 14 columns, including the zero-width discount, base and in-patient
    // price columns.
    loadLines(kColumns);

    fillRates(*ui->cmbA, DiscountRates(true));
    // The type B list is read once and fills both B combos.
    const QStringList typeB = DiscountRates(false);
    fillRates(*ui->cmbB1, typeB);
    fillRates(*ui->cmbB2, typeB);
    ui->txtHospNum->setFocus(Qt::OtherFocusReason);
}

// --- the patient --------------------------------------------------------------------------------

bool frmEntryOP::acceptVisit(const QString& pick) {
    // When findVisit fails, false is returned before any field is touched.
    if (!findVisit(pick))
        return false;
    const suite::OutPatientComponent& visit = *OutPatientComponent;
    // Asked with the visit's own number, whatever text found it.
    const QString opd = visit.OPDNumber.trimmed();
    // A visit passes the billing gate only if it was admitted today or has late charges; otherwise
    // the patient is dropped and every patient caption and box is cleared.
    if (!IsOPDAdmittedToday(opd) && !HasLateCharges(opd)) {
        platform::MsgBox(BillingGates::kBillClosedMessage, platform::vbInformation,
                         BillingGates::kMessageTitle);
        forgetPatient();
        for (QLabel* label : {ui->lblPatInfo_0, ui->lblPatInfo_1, ui->lblPatInfo_2,
                              ui->lblPatInfo_3, ui->lblAccount, ui->lblChargeSlip})
            label->clear();
        ui->txtHospNum->clear();
        ui->txtAcctNum->clear();
        // The grid is disabled so no lines can be keyed for the refused visit.
        entry_->flexMSEntry()->setEnabled(false);
        refreshButtons();
        focusIfEnabled(ui->txtHospNum);
        return false;
    }

    // The trimmed OPD number is kept for the gate and for posting; the box shows the visit's
    // number as stored.
    patient_ = Patient{.walkIn = false,
                       .opdNumber = opd,
                       .hospitalNumber = visit.HospitalNumber,
                       .gates = PatientGates(opd, PatientGates::VisitClosed)};
    ui->txtHospNum->setText(visit.OPDNumber);
    showPatient(visit);
    // The visit's doctor code and name are set before took(), and the account before
    // accountTaken(), so each helper sees the filled fields.
    ui->txtDocCode->setText(blankThen(visit.DoctorCode));
    ui->lblDoctor->setText(blankThen(visit.Doctor));
    doctorBox_.took();
    ui->txtAcctNum->setText(visit.AccountNumber);
    ui->lblAccount->setText(visit.AccountName);
    accountTaken();

    // The grid is enabled only once a visit is accepted, and focus moves on to the account.
    entry_->flexMSEntry()->setEnabled(true);
    focusIfEnabled(ui->txtAcctNum);
    refreshButtons();
    return true;
}

bool frmEntryOP::acceptWalkIn(const QString& pick) {
    MasterPatientInfo& master = FirstUse(gobjMasterPatientInfo);
    if (!master.Search(pick))
        return false;
    // Employee accounts are refused for walk-ins just as in accountLookup: a message is shown,
    // focus goes back to the hospital number, and nothing is accepted.
    if (IsEmployeeAccount(master.MasterAccountCode.trimmed())) {
        platform::MsgBox(kEmployeeAccountMessage, platform::vbInformation,
                         QStringLiteral("Message"));
        focusIfEnabled(ui->txtHospNum);
        return false;
    }

    // A walk-in shows "NEW" and has an empty OPD number and default gates; posting uses "NEWOPD"
    // as its patient ID.
    ui->txtHospNum->setText(QStringLiteral("NEW"));
    showPatient(master);
    ui->txtAcctNum->setText(blankThen(master.MasterAccountCode));
    patient_ = Patient{
        .walkIn = true, .opdNumber = {}, .hospitalNumber = master.HospitalNumber, .gates = {}};
    // The account of the patient before goes; the master file's is looked up.
    accountGone({ui->lblAccount});
    // A failed account lookup does not refuse the walk-in: the grid is still enabled and true is
    // returned.
    if (accountLookup())
        accountTaken();

    entry_->flexMSEntry()->setEnabled(true);
    refreshButtons();
    entry_->SetGridFocus();
    return true;
}

// --- the account --------------------------------------------------------------------------------

bool frmEntryOP::accountLookup() {
    suite::CompanyComponent& company = *CompanyComponent;
    const QString typed = ui->txtAcctNum->text();
    // The trimmed text is searched first; on a miss the list opens with the untrimmed text. A
    // closed list returns empty and refuses the account.
    QString pick = typed.trimmed();
    if (!company.Search(pick))
        pick = CompanyListComponent->ShowList(typed);
    if (pick.isEmpty()) {
        focusIfEnabled(ui->txtAcctNum);
        return false;
    }
    // The pick is searched again so the company record holds the chosen code, whether it came from
    // the first search or from the list.
    if (!company.Search(pick)) {
        platform::MsgBox(QStringLiteral("Account code does not exist."), platform::vbExclamation);
        focusIfEnabled(ui->txtAcctNum);
        return false;
    }
    // An employee account is refused here too, and focus goes to the hospital number rather than
    // the account box.
    if (IsEmployeeAccount(pick.trimmed())) {
        platform::MsgBox(kEmployeeAccountMessage, platform::vbInformation,
                         QStringLiteral("Message"));
        focusIfEnabled(ui->txtHospNum);
        return false;
    }
    ui->txtAcctNum->setText(company.CompanyCode);
    ui->lblAccount->setText(blankThen(company.CompanyName));
    // The grid gets focus only when it is enabled, so before a patient is accepted focus stays
    // where it is.
    if (entry_->flexMSEntry()->isEnabled())
        entry_->SetGridFocus();
    return true;
}

// --- the doctor ---------------------------------------------------------------------------------

void frmEntryOP::cmdDocCode_Click() {
    kit::runGuarded([this] { doctorBox_.enter(); });
}

bool frmEntryOP::doctorLookup(DoctorLookup when) {
    // The doctor's name goes into lblDoctor, with a single blank passed as its prefix.
    return lines_->TakeDoctor(*ui->txtDocCode, *ui->lblDoctor, QStringLiteral(" "), when);
}

// The doctor last: a visit looked up brings its doctor, and a code typed over the box goes to
// that visit's lines as typed.
bool frmEntryOP::settled() {
    return doctorBox_.settleAfter([this] { return ManualOutPatientWindow::settled(); });
}

// --- the buttons the lines decide ---------------------------------------------------------------

void frmEntryOP::refreshButtons() {
    // The base class decides first, and this method only disables the two buttons afterwards, so
    // its check has the final say.
    ManualEntryWindow::refreshButtons();
    // Nothing is posted or printed without an accepted patient.
    if (!patient_) {
        ui->cmdSave->setEnabled(false);
        ui->cmdPrintSave->setEnabled(false);
    }
}

// --- opening the window -------------------------------------------------------------------------

void door::ShowEntryOP(QWidget* parent) {
    // The window lives on this function's stack, so it is destroyed when showModal returns.
    frmEntryOP window(parent);
    platform::showModal(window);
}
