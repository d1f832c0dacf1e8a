#include "reports/frmDispReport.h"

#include "core/Door.h"
#include "core/WindowKit.h"
#include "core/mdlMain.h"
#include "platform/Modal.h"
#include "platform/db/Dates.h"
#include "reports/InputWindows.h"
#include "ui_frmDispReport.h"

using namespace inputwindows;

frmDispReport::frmDispReport(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmDispReport>()) {
    ui->setupUi(this);
    ui->cmdSearch->setIcon(findPicture());
    fixDialog(*this);
    ui->txtIssued->installEventFilter(this);
    dispenserBox_ = kit::LookupBox(*ui->txtIssued, [this] { return findDispenser(); });
    connect(ui->cmdSearch, &QToolButton::clicked, this,
            kit::guarded([this] { cmdSearch_Click(); }));
    connect(ui->txtIssued, &QLineEdit::textChanged, this,
            [this](const QString& text) { ui->cmdSearch->setEnabled(!text.isEmpty()); });
    connect(ui->optDaily_0, &QRadioButton::clicked, this, [this] { optDaily_Click(0); });
    connect(ui->optDaily_1, &QRadioButton::clicked, this, [this] { optDaily_Click(1); });
    connect(ui->cmdGenerate, &QPushButton::clicked, this,
            kit::guarded([this] { cmdGenerate_Click(); }));
    connect(ui->cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    kit::loadOnFirstShow(*this, kit::Placement::CentreOnScreen, [this] { Form_Load(); });
}

frmDispReport::~frmDispReport() = default;

void frmDispReport::Form_Load() {
    startOnToday({ui->dpReportDate, ui->dpEndDate});
    ui->dpEndDate->hide();
    ui->lblTo->hide();
    ui->txtIssued->setFocus();
}

bool frmDispReport::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->txtIssued && isEnter(event)) {
        kit::runGuarded([this] { cmdSearch_Click(); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmDispReport::optDaily_Click(int Index) {
    ui->dpEndDate->setVisible(Index == 1);
    ui->lblTo->setVisible(Index == 1);
}

// A dispenser not found says nothing; the box goes back to the dispenser the name shows (as it
// stands when none was found yet), so that a report never goes out for a code under another's
// name.
void frmDispReport::cmdSearch_Click() {
    dispenserBox_.lookUp();
}

bool frmDispReport::findDispenser() {
    suite::DispensersComponent& dispensers = *mdlMain::DispensersComponent;
    if (dispensers.Search(ui->txtIssued->text().trimmed())) {
        ui->lblIssued->setText(dispensers.DispenserName);
        ui->cmdGenerate->setFocus();
        return true;
    }
    const QString picked =
        mdlMain::DispenserListComponent->ShowList(ui->txtIssued->text()).trimmed();
    if (picked.isEmpty() || !dispensers.Search(picked))
        return false;
    ui->txtIssued->setText(QLatin1Char(' ') + dispensers.Code);
    ui->lblIssued->setText(QLatin1Char(' ') + dispensers.DispenserName);
    ui->cmdGenerate->setFocus();
    return true;
}

// The report is of the dispenser the window names: a code typed and not looked up is looked up
// first, as Enter would. The range goes as "mm/dd/yyyy", which the viewer reads back without
// doubt about day and month.
void frmDispReport::cmdGenerate_Click() {
    if (!dispenserBox_.settle())
        return;
    door::ReportInputs inputs;
    inputs.DispenserCode = ui->txtIssued->text().trimmed();
    if (ui->optDaily_0->isChecked()) {
        inputs.ReportDate = ui->dpReportDate->date().startOfDay();
        door::ShowReport(11, inputs, this);
        return;
    }
    inputs.StartDate = db::mdy(ui->dpReportDate->date());
    inputs.EndDate = db::mdy(ui->dpEndDate->date());
    door::ShowReport(20, inputs, this);
}

void door::ShowDispReport(QWidget* parent) {
    frmDispReport window(parent);
    platform::showModal(window);
}
