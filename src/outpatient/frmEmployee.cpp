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
#include "platform/Modal.h"
#include "platform/MsgBox.h"
#include "platform/widgets/FlexGrid.h"
#include "ui_frmEmployee.h"

#include <QCloseEvent>
#include <QKeyEvent>

using namespace mdlMain;

namespace {} // namespace

frmEmployee::frmEmployee(QWidget* parent)
    : ManualOutPatientWindow(parent), ui(std::make_unique<Ui::frmEmployee>()) {
    ui->setupUi(this);
    kit::fixEntryWindow(*this);

    // Present in the window, never used in it.
    for (QWidget* hidden :
         {static_cast<QWidget*>(ui->chkTypeB), static_cast<QWidget*>(ui->TypeB),
          static_cast<QWidget*>(ui->lblCaption_Employed), static_cast<QWidget*>(ui->lblAccount_1)})
        hidden->hide();

    setUpLines(
        EntryGridLayouts::frmEmployee(),
        EntryLines::Columns{
            .priceIn = colPriceIn, .dosageReplacesQuantity = true, .last = colPriceIn},
        Calls{.showTotal = [this] { refreshLabels(); },
              .itemLookup = [this] { itemLookup(); },
              .substitute = [this] { return substituteDrug(); },
              .amountFormat = QStringLiteral("######0.00"),
              .largeLineAfterStockRefusal = false,
              .amount = [this](int row,
                               double quantity) { return LineCharge(row, quantity).amount; }});
    setUpOutPatient(*ui->lblAccount_2);
    // Every save posts, every print prints, and no check asks the quantity-and-amount question.
    setUpPosting({.slip = ui->lblAccount_2, .oncePerPatient = false, .limitsQuestion = false});
    platform::holdToRule(*ui->txtDiscount, RateRule());
    ui->txtDiscount->installEventFilter(this);
    connect(ui->txtDiscount, &QLineEdit::textChanged, this, &frmEmployee::txtDiscount_Change);
    connect(ui->chkTypeA, &QCheckBox::clicked, this, &frmEmployee::chkTypeA_Click);
    connect(ui->cmdApplyA, &QPushButton::clicked, this, &frmEmployee::cmdApplyA_Click);
    kit::loadOnFirstShow(*this, kit::Placement::CentreOnScreen,
                         [this] { kit::runGuarded([this] { Form_Load(); }); });
}

frmEmployee::~frmEmployee() = default;

// --- opening ------------------------------------------------------------------------------------

void frmEmployee::Form_Load() {
    windowLoaded();
    loadLines(kColumns);
    ui->txtDiscount->setEnabled(false);
    ui->txtAcctNum->setEnabled(true);
    ui->cmdAcctNum->setEnabled(true);

    // The employee window lists the highest rate first.
    QStringList typeA = DiscountRates(true);
    QStringList typeB = DiscountRates(false);
    std::reverse(typeA.begin(), typeA.end());
    std::reverse(typeB.begin(), typeB.end());
    fillRates(*ui->cmbA, typeA);
    fillRates(*ui->cmbB1, typeB);
    fillRates(*ui->cmbB2, typeB);
    showNoRate();
    rate_ = 0;
    ui->txtHospNum->setFocus(Qt::OtherFocusReason);
}

// --- the patient --------------------------------------------------------------------------------

// The employee picker registers someone the lists do not know as a new visit.
QString frmEmployee::nothingPicked(const QString& typed) {
    frmEmployeeList::state().Search = typed;
    frmEmployeeList picker(this);
    platform::showModal(picker);
    return FirstUse(gobjEmployeeReg).OPD_ID;
}

bool frmEmployee::acceptVisit(const QString& pick) {
    if (!findVisit(pick))
        return false;
    const suite::OutPatientComponent& visit = *OutPatientComponent;
    // No visit-date or late-charge gate: an employee's visit of any date is charged.
    patient_ = Patient{.walkIn = false,
                       .opdNumber = visit.OPDNumber.trimmed(),
                       .hospitalNumber = visit.HospitalNumber,
                       .gates = {}};
    const QString visitAccount = visit.AccountNumber;
    showPatient(visit);
    ui->txtHospNum->setText(visit.OPDNumber);

    ui->txtAcctNum->setEnabled(true);
    ui->cmdAcctNum->setEnabled(true);
    forgetAccount();
    ui->txtAcctNum->setText(visitAccount);
    if (accountLookup())
        accountTaken();
    // The box shows the visit's account whatever the lookup said; the save takes only an
    // account the lookup accepted.
    ui->txtAcctNum->setText(blankThen(visitAccount));

    entry_->flexMSEntry()->setEnabled(true);
    ui->txtDiscount->setEnabled(true);
    refreshButtons();
    entry_->SetGridFocus();
    return true;
}

bool frmEmployee::acceptWalkIn(const QString& pick) {
    MasterPatientInfo& master = FirstUse(gobjMasterPatientInfo);
    if (!master.Search(pick))
        return false;
    patient_ = Patient{
        .walkIn = true, .opdNumber = {}, .hospitalNumber = master.HospitalNumber, .gates = {}};
    showPatient(master);
    ui->txtHospNum->setText(QStringLiteral("NEW"));

    // The employee's account is found by the first letters of the name.
    forgetAccount();
    ui->txtAcctNum->setText(ui->lblPatInfo_0->text().left(4));
    ui->txtAcctNum->setEnabled(false);
    if (accountLookup())
        accountTaken();
    ui->cmdAcctNum->setEnabled(false);
    entry_->flexMSEntry()->setEnabled(true);
    ui->txtDiscount->setEnabled(true);
    refreshButtons();
    entry_->SetGridFocus();
    return true;
}

// --- the account --------------------------------------------------------------------------------

// The account of the patient before goes with its name: the next patient's is looked up.
void frmEmployee::forgetAccount() {
    account_.clear();
    accountGone({ui->lblAccount_0, ui->lblAccount_1});
}

bool frmEmployee::accountLookup() {
    suite::CompanyComponent& company = *CompanyComponent;
    const QString employees = QStringLiteral("S");
    const QString typed = ui->txtAcctNum->text().trimmed();
    const QString pick =
        company.Search(typed, employees) ? typed : CompanyListComponent->ShowList(typed, employees);
    if (pick.isEmpty()) {
        focusIfEnabled(ui->txtAcctNum);
        return false;
    }
    if (!company.Search(pick, employees)) {
        platform::MsgBox(QStringLiteral("Account code does not exist."), platform::vbExclamation);
        focusIfEnabled(ui->txtAcctNum);
        return false;
    }
    account_ = company.CompanyCode.trimmed();
    ui->txtAcctNum->setText(company.CompanyCode);
    ui->lblAccount_0->setText(blankThen(company.CompanyName));
    ui->lblAccount_1->setText(blankThen(company.DateEmployed));
    if (entry_->flexMSEntry()->isEnabled())
        entry_->SetGridFocus();
    return true;
}

// --- the buttons the lines decide ---------------------------------------------------------------

void frmEmployee::refreshButtons() {
    const int row = entry_->Row();
    ui->cmdClearRow->setEnabled(row >= 1 && !entry_->BlankRow(qint16(row)));
    const bool canSave = patient_.has_value() && CanSave();
    ui->cmdSave->setEnabled(canSave);
    ui->cmdPrintSave->setEnabled(canSave);
}

// --- opening the window -------------------------------------------------------------------------

void door::ShowEmployee(QWidget* parent) {
    frmEmployee window(parent);
    platform::showModal(window);
}
