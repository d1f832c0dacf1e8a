/*
 * Finds one drug and shows its consumption report, plain or as the logbook, while the window stays
 * open. findDrug, run through the LookupBox over txtFind by Enter, the find button or Generate,
 * fills the labels and keeps the drug's name and code in the static state, which cmdGenerate_Click
 * reads. Generate stays disabled until a drug is found or chkAll is checked.
 */
#include "reports/frmPostedDrugs.h"

#include "core/Conversions.h"
#include "core/Door.h"
#include "core/WindowKit.h"
#include "core/mdlMain.h"
#include "platform/Modal.h"
#include "platform/MsgBox.h"
#include "platform/db/Dates.h"
#include "reports/InputWindows.h"
#include "ui_frmPostedDrugs.h"

using namespace inputwindows;

namespace {
// Registered during static initialisation; the bool exists only to force the call.
const bool frmPostedDrugsResetRegistered = mdlMain::registerStateReset(&frmPostedDrugs::resetState);
} // namespace

frmPostedDrugs::frmPostedDrugs(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmPostedDrugs>()) {
    ui->setupUi(this);
    ui->cmdFind->setIcon(findPicture());
    fixDialog(*this);
    kit::upperCaseAsTyped(*ui->txtFind);
    ui->txtFind->installEventFilter(this);
    drugBox_ = kit::LookupBox(*ui->txtFind, [this] { return findDrug(); });
    connect(ui->cmdFind, &QToolButton::clicked, this, kit::guarded([this] { cmdFind_Click(); }));
    connect(ui->cmdGenerate, &QPushButton::clicked, this,
            kit::guarded([this] { cmdGenerate_Click(); }));
    connect(ui->cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->chkAll, &QCheckBox::toggled, this, [this] { chkAll_Click(); });
    kit::loadOnFirstShow(*this, kit::Placement::CentreOnScreen, [this] { Form_Load(); });
}

frmPostedDrugs::~frmPostedDrugs() = default;

frmPostedDrugs::State& frmPostedDrugs::state() {
    static State s;
    return s;
}

void frmPostedDrugs::resetState() {
    state() = State();
}

// Generate waits for a found drug; findDrug or chkAll enables it.
void frmPostedDrugs::Form_Load() {
    ui->cmdGenerate->setEnabled(false);
    startOnToday({ui->dpStart, ui->dpEnd});
    ui->txtFind->setFocus();
}

bool frmPostedDrugs::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->txtFind) {
        selectAllOnFocus(ui->txtFind, event);
        // Enter runs the find and stops here, so the dialog does not also act on it.
        if (isEnter(event)) {
            kit::runGuarded([this] { cmdFind_Click(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The box shows the drug the labels show and the report is of, never the code refused.
void frmPostedDrugs::cmdFind_Click() {
    // A refused code is selected whole so the next typing replaces it.
    if (!drugBox_.lookUp())
        ui->txtFind->selectAll();
}

bool frmPostedDrugs::findDrug() {
    suite::DrugObject& drug = mdlMain::DrugComponent->Drug;
    const QString code = ui->txtFind->text().trimmed();
    bool found = drug.SearchDrug(code);
    // A name the drug component does not know is looked for in the pick-list; a code is not.
    if (!found && !conv::isNumeric(code)) {
        const QString picked = mdlMain::DrugListComponent->ShowList(code);
        if (!picked.isEmpty()) {
            drug.SearchDrug(picked);
            found = true;
        }
    }
    if (!found) {
        platform::MsgBox(QStringLiteral("Drug code not found!"), platform::vbExclamation,
                         QStringLiteral("MESSAGE"));
        ui->txtFind->setFocus();
        return false;
    }
    ui->txtFind->setText(drug.DrugCode);
    ui->lblDrugName_0->setText(drug.DrugName);
    ui->lblDrugName_1->setText(drug.Description);
    ui->lblDrugName_2->setText(drug.GenericName);
    ui->lblDrugName_3->setText(conv::plainNumber(drug.Invent.StockOnHand));
    // Name A, description B and supplier C give A B (C); with no supplier name, A B.
    QString name = drug.DrugName + QLatin1Char(' ') + drug.Description;
    if (!drug.Supplier.SupplierName.isEmpty())
        name += QStringLiteral(" (") + drug.Supplier.SupplierName + QLatin1Char(')');
    state().strDrugName = name;
    state().drugCode = drug.DrugCode;
    ui->cmdGenerate->setEnabled(true);
    ui->cmdGenerate->setFocus();
    return true;
}

// The report is of the drug whose name the window shows: a code or name typed and not looked up
// is looked up first, as Enter would.
void frmPostedDrugs::cmdGenerate_Click() {
    // When settle reports false, no report goes out.
    if (!drugBox_.settle())
        return;
    door::ReportInputs inputs;
    inputs.DrugCode = state().drugCode;
    inputs.StartDate = db::mdy(ui->dpStart->date());
    inputs.EndDate = db::mdy(ui->dpEnd->date());
    inputs.DrugName = state().strDrugName;
    inputs.OnHand = ui->lblDrugName_3->text().trimmed();
    inputs.Checked = ui->chkQevPhar->isChecked();
    // The logbook box picks report 22, otherwise 7; the stock on hand goes out as the label shows
    // it.
    door::ShowReport(ui->chkLog->isChecked() ? 22 : 7, inputs, this);
}

// Unchecking turns Generate off even after a drug was found, until the next find enables it again.
void frmPostedDrugs::chkAll_Click() {
    const bool all = ui->chkAll->isChecked();
    ui->txtFind->setEnabled(!all);
    ui->cmdFind->setEnabled(!all);
    ui->cmdGenerate->setEnabled(all);
}

void door::ShowPostedDrugs(QWidget* parent) {
    // Modal; the static state keeps the last drug for the next showing.
    frmPostedDrugs window(parent);
    platform::showModal(window);
}
