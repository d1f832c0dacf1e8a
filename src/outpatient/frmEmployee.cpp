// The employee's medicines window: opening, the patient lookup (a visit of any date, a patient
// of the master file, or an employee the picker registers), the employee account, and the ways
// out.

#include "outpatient/frmEmployee.h"

#include "core/Door.h"
#include "core/MasterPatientInfo.h"
#include "core/WindowKit.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/entrygrid/EntryGridLayouts.h"
#include "core/entrygrid/EntryLines.h"
#include "core/mdlMain.h"
#include "outpatient/clsEmployeeReg.h"
#include "outpatient/frmEmployeeList.h"
#include "outpatient/frmEntryOP.h"
#include "platform/Modal.h"
#include "platform/MsgBox.h"
#include "platform/widgets/FlexGrid.h"
#include "ui_frmEmployee.h"

#include <QCloseEvent>
#include <QKeyEvent>

using namespace mdlMain;

namespace {

const QString kFormat = QStringLiteral(
    "<# |<Code |<Product Description |<Dosage Frq. |>Quantity |>Stock |>Amount |<Remarks");

QString blankThen(const QString& value) {
    return QStringLiteral(" ") + value;
}

} // namespace

frmEmployee::frmEmployee(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmEmployee>()) {
    ui->setupUi(this);
    kit::fixEntryWindow(*this);

    // Present in the window, never used in it.
    for (QWidget* hidden :
         {static_cast<QWidget*>(ui->chkTypeB), static_cast<QWidget*>(ui->TypeB),
          static_cast<QWidget*>(ui->lblCaption_Employed), static_cast<QWidget*>(ui->lblAccount_1)})
        hidden->hide();

    entry_ = new EntryGrid(*this, *this, EntryGridLayouts::frmEmployee());
    lines_ = std::make_unique<EntryLines>(
        *this, *entry_,
        EntryLines::Columns{
            .priceIn = colPriceIn, .dosageReplacesQuantity = true, .last = colPriceIn},
        EntryLines::Window{.showTotal = [this] { refreshLabels(); },
                           .itemLookup = [this] { itemLookup(); },
                           .substitute = [this] { return substituteDrug(); },
                           .amountFormat = QStringLiteral("######0.00"),
                           .ready = [this](int row) { return CanSaveRow(qint16(row)); }});
    entry_->flexMSEntry()->setEnabled(false);

    for (QLineEdit* box : {ui->txtHospNum, ui->txtAcctNum})
        kit::upperCaseAsTyped(*box);
    ui->txtDiscount->installEventFilter(this);
    connect(ui->txtHospNum, &QLineEdit::returnPressed, this, &frmEmployee::cmdHospNum_Click);
    connect(ui->cmdHospNum, &QPushButton::clicked, this, &frmEmployee::cmdHospNum_Click);
    connect(ui->txtAcctNum, &QLineEdit::returnPressed, this, &frmEmployee::cmdAcctNum_Click);
    connect(ui->cmdAcctNum, &QPushButton::clicked, this, &frmEmployee::cmdAcctNum_Click);
    connect(ui->cmdClearRow, &QPushButton::clicked, this, &frmEmployee::cmdClearRow_Click);
    // The visit's posted medicines, in the out-patient list.
    connect(ui->cmdPosted, &QPushButton::clicked, this,
            [this] { door::ShowListPostedOP(ui->txtHospNum->text().trimmed(), this); });
    connect(ui->cmdSave, &QPushButton::clicked, this, &frmEmployee::cmdSave_Click);
    connect(ui->cmdPrintSave, &QPushButton::clicked, this, &frmEmployee::cmdPrintSave_Click);
    connect(ui->chkTypeA, &QCheckBox::clicked, this, &frmEmployee::chkTypeA_Click);
    connect(ui->cmdApplyA, &QPushButton::clicked, this, &frmEmployee::cmdApplyA_Click);
    connect(ui->cmdClose, &QPushButton::clicked, this, &frmEmployee::cmdClose_Click);
    kit::loadOnFirstShow(*this, kit::Placement::CentreOnScreen,
                         [this] { kit::runGuarded([this] { Form_Load(); }); });
}

frmEmployee::~frmEmployee() = default;

QLabel* frmEmployee::lblPatInfo(int index) const {
    return findChild<QLabel*>(QStringLiteral("lblPatInfo_%1").arg(index));
}

// --- opening ------------------------------------------------------------------------------------

void frmEmployee::Form_Load() {
    blnWalkIn = blnPrinting = false;
    lines_->LayOutGrid(kFormat, kColumns, kRows);
    entry_->Reset();
    entry_->flexMSEntry()->setEnabled(false);

    if (!PatientID.isEmpty() && OutPatientComponent->Search(PatientID)) {
        showPatient(*OutPatientComponent);
        ui->txtHospNum->setText(blankThen(OutPatientComponent->OPDNumber));
    }

    for (QWidget* off :
         {static_cast<QWidget*>(ui->cmdPrintSave), static_cast<QWidget*>(ui->cmdSave),
          static_cast<QWidget*>(ui->cmdClearRow), static_cast<QWidget*>(ui->txtDiscount),
          static_cast<QWidget*>(ui->TypeA), static_cast<QWidget*>(ui->TypeB),
          static_cast<QWidget*>(ui->cmdApplyA), static_cast<QWidget*>(ui->cmdApplyB)})
        off->setEnabled(false);
    ui->txtAcctNum->setEnabled(true);
    ui->cmdAcctNum->setEnabled(true);

    // The employee window lists the highest rate first.
    QStringList typeA = frmEntryOP::DiscountRates(true);
    QStringList typeB = frmEntryOP::DiscountRates(false);
    std::reverse(typeA.begin(), typeA.end());
    std::reverse(typeB.begin(), typeB.end());
    for (auto [list, rates] :
         {std::pair{ui->cmbA, typeA}, std::pair{ui->cmbB1, typeB}, std::pair{ui->cmbB2, typeB}}) {
        list->clear();
        list->addItems(rates);
        if (!rates.isEmpty())
            list->setCurrentIndex(0);
    }
    ui->txtDiscount->setText(QStringLiteral("0.00"));
    rate_ = 0;
    ui->txtHospNum->setFocus(Qt::OtherFocusReason);
}

// --- the patient --------------------------------------------------------------------------------

// The header of a visit or of a master-file patient, and the slip the next posting takes.
template <typename Record> void frmEmployee::showPatient(const Record& patient) {
    ui->lblPatInfo_0->setText(blankThen(patient.PatientName));
    ui->lblPatInfo_1->setText(blankThen(patient.HospitalNumber));
    ui->lblPatInfo_2->setText(blankThen(patient.Sex.left(1)));
    ui->lblPatInfo_3->setText(blankThen(patient.Age));
    ui->lblAccount_2->setText(
        blankThen(DrugComponent->Drug.ChargeSlip.CurrentDispensingChargeSlip()));
}

void frmEmployee::focusIfEnabled(QWidget* widget) {
    if (widget->isEnabled())
        widget->setFocus();
}

void frmEmployee::cmdHospNum_Click() {
    kit::runGuarded([this] { patientLookup(); });
}

void frmEmployee::patientLookup() {
    blnWalkIn = false;
    const QString typed = ui->txtHospNum->text();
    // The list's flag counts only when the list gave the pick: a number found as typed, or one
    // the picker registered, is a visit.
    bool fromList = false;
    QString pick = typed;
    if (!OutPatientComponent->Search(typed)) {
        pick = PreviousOutPatientListComponent->ShowList(typed);
        fromList = !pick.isEmpty();
    }
    if (pick.isEmpty()) {
        frmEmployeeList::state().Search = typed;
        frmEmployeeList picker(this);
        platform::showModal(picker);
        pick = FirstUse(gobjEmployeeReg).OPD_ID;
    }
    if (pick.isEmpty())
        return;
    if (fromList && PreviousOutPatientListComponent->MasterOrRegistered)
        acceptWalkIn(pick);
    else
        acceptVisit(pick);
}

void frmEmployee::acceptVisit(const QString& pick) {
    suite::OutPatientComponent& visit = *OutPatientComponent;
    if (!visit.Search(pick)) {
        platform::MsgBox(QStringLiteral("Hospital Number not found."), platform::vbExclamation);
        patient_.reset();
        focusIfEnabled(ui->txtHospNum);
        entry_->flexMSEntry()->setEnabled(false);
        refreshButtons();
        return;
    }
    // No visit-date or late-charge gate: an employee's visit of any date is charged.
    patient_ = Patient{.walkIn = false,
                       .opdNumber = visit.OPDNumber.trimmed(),
                       .hospitalNumber = visit.HospitalNumber};
    const QString visitAccount = visit.AccountNumber;
    showPatient(visit);
    ui->txtHospNum->setText(visit.OPDNumber);

    ui->txtAcctNum->setEnabled(true);
    ui->cmdAcctNum->setEnabled(true);
    account_.clear();
    ui->txtAcctNum->setText(visitAccount);
    accountLookup();
    // The box shows the visit's account whatever the lookup said; the save takes only an
    // account the lookup accepted.
    ui->txtAcctNum->setText(blankThen(visitAccount));

    entry_->flexMSEntry()->setEnabled(true);
    ui->txtDiscount->setEnabled(true);
    refreshButtons();
    entry_->SetGridFocus();
}

void frmEmployee::acceptWalkIn(const QString& pick) {
    MasterPatientInfo& master = FirstUse(gobjMasterPatientInfo);
    if (!master.Search(pick))
        return;
    patient_ = Patient{.walkIn = true, .opdNumber = {}, .hospitalNumber = master.HospitalNumber};
    showPatient(master);
    ui->txtHospNum->setText(QStringLiteral("NEW"));

    // The employee's account is found by the first letters of the name.
    account_.clear();
    ui->txtAcctNum->setText(ui->lblPatInfo_0->text().left(4));
    ui->txtAcctNum->setEnabled(false);
    accountLookup();
    ui->cmdAcctNum->setEnabled(false);
    entry_->flexMSEntry()->setEnabled(true);
    ui->txtDiscount->setEnabled(true);
    blnWalkIn = true;
    refreshButtons();
    entry_->SetGridFocus();
}

// --- the account --------------------------------------------------------------------------------

void frmEmployee::cmdAcctNum_Click() {
    kit::runGuarded([this] { accountLookup(); });
}

void frmEmployee::accountLookup() {
    suite::CompanyComponent& company = *CompanyComponent;
    const QString employees = QStringLiteral("S");
    const QString typed = ui->txtAcctNum->text().trimmed();
    const QString pick =
        company.Search(typed, employees) ? typed : CompanyListComponent->ShowList(typed, employees);
    if (pick.isEmpty()) {
        focusIfEnabled(ui->txtAcctNum);
        return;
    }
    if (!company.Search(pick, employees)) {
        platform::MsgBox(QStringLiteral("Account code does not exist."), platform::vbExclamation);
        focusIfEnabled(ui->txtAcctNum);
        return;
    }
    account_ = company.CompanyCode.trimmed();
    ui->txtAcctNum->setText(company.CompanyCode);
    ui->lblAccount_0->setText(blankThen(company.CompanyName));
    ui->lblAccount_1->setText(blankThen(company.DateEmployed));
    if (entry_->flexMSEntry()->isEnabled())
        entry_->SetGridFocus();
}

// --- the buttons the lines decide ---------------------------------------------------------------

void frmEmployee::refreshButtons() {
    const int row = entry_->Row();
    ui->cmdClearRow->setEnabled(row >= 1 && !entry_->BlankRow(qint16(row)));
    const bool canSave = patient_.has_value() && CanSave();
    ui->cmdSave->setEnabled(canSave);
    ui->cmdPrintSave->setEnabled(canSave);
}

// --- leaving ------------------------------------------------------------------------------------

void frmEmployee::cmdClose_Click() {
    close();
}

void frmEmployee::reject() {
    cmdClose_Click();
}

void frmEmployee::closeEvent(QCloseEvent* event) {
    if (!kit::mayLeave(CanSave(), platform::vbInformation)) {
        event->ignore();
        return;
    }
    event->accept();
    QDialog::done(QDialog::Rejected);
}

void door::ShowEmployee(QWidget* parent) {
    frmEmployee window(parent);
    platform::showModal(window);
}
