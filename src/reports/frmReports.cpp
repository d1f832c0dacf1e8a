/*
 * Takes one date for a daily report and shows that report, the window staying open for more. The
 * caller's ReportType, kept in static state, picks both the caption and the viewer's report
 * through the kReports table.
 */
#include "reports/frmReports.h"

#include "core/Door.h"
#include "core/WindowKit.h"
#include "core/mdlMain.h"
#include "platform/Modal.h"
#include "reports/InputWindows.h"
#include "ui_frmReports.h"

#include <QDateEdit>

namespace {

const bool frmReportsResetRegistered = mdlMain::registerStateReset(&frmReports::resetState);

struct DailyReport {
    qint16 type;
    const char* caption;
    qint16 viewerReport;
};

// Each row holds the type callers pass, its caption and the viewer's report; type 6, or any type
// not listed, has no row.
const DailyReport kReports[] = {
    {1, "Daily Income Report", 4},
    {2, "Daily Discharge Report", 2},
    {3, "Patients for Discharge", 14},
    {4, "OPD Daily Income Report", 5},
    {5, "Cash Daily Income Report", 8},
    {7, "Reports", 12},
    {8, "Reports", 13},
};

// A linear search; the first row with the type wins.
const DailyReport* reportOf(qint16 type) {
    for (const DailyReport& r : kReports)
        if (r.type == type)
            return &r;
    return nullptr;
}

} // namespace

void fixReportWindow(QDialog& window) {
    window.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    // Fixed to the current size, so it must follow setupUi, which gives the window its size.
    window.setFixedSize(window.size());
}

frmReports::frmReports(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::frmReports>()) {
    ui->setupUi(this);
    fixReportWindow(*this);
    setWindowTitle(captionFor(state().ReportType));
    inputwindows::startOnToday({ui->dpReportDate});
    connect(ui->cmdGenerate, &QPushButton::clicked, this,
            kit::guarded([this] { cmdGenerate_Click(); }));
    connect(ui->cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    kit::loadOnFirstShow(*this, kit::Placement::CentreOnScreen,
                         [this] { ui->dpReportDate->setFocus(); });
}

frmReports::~frmReports() = default;

frmReports::State& frmReports::state() {
    static State s;
    return s;
}

void frmReports::resetState() {
    state() = State();
}

QString frmReports::captionFor(qint16 type) {
    const DailyReport* r = reportOf(type);
    return QString::fromLatin1(r ? r->caption : "Reports");
}

qint16 frmReports::viewerReportFor(qint16 type) {
    const DailyReport* r = reportOf(type);
    return r ? r->viewerReport : 0;
}

void frmReports::cmdGenerate_Click() {
    const qint16 report = viewerReportFor(state().ReportType);
    // A type without a row, e.g. 6, gives 0 and nothing is shown.
    if (report == 0)
        return;
    door::ReportInputs inputs;
    // The report date goes out as midnight of the chosen day.
    inputs.ReportDate = QDateTime(ui->dpReportDate->date(), QTime(0, 0));
    door::ShowReport(report, inputs, this);
}

void door::ShowReports(qint16 reportType, QWidget* parent) {
    // Set first, because the constructor reads the type for its caption.
    frmReports::setReportType(reportType);
    frmReports window(parent);
    platform::showModal(window);
}
