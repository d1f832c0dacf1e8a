#include "reports/frmReportsRange.h"

#include "core/Door.h"
#include "core/LongWait.h"
#include "core/SharedDb.h"
#include "core/WindowKit.h"
#include "core/mdlMain.h"
#include "platform/Modal.h"
#include "platform/MsgBox.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "reports/InputWindows.h"
#include "reports/clsSupplier.h"
#include "reports/frmReports.h"
#include "ui_frmReportsRange.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

namespace {

const bool frmReportsRangeResetRegistered =
    mdlMain::registerStateReset(&frmReportsRange::resetState);

constexpr qint16 kIncomeSummary = 1;
constexpr qint16 kSeniorCitizen = 27;

QString mdy(const QDate& date) {
    return date.toString(QStringLiteral("MM/dd/yyyy"));
}

} // namespace

frmReportsRange::frmReportsRange(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmReportsRange>()) {
    ui->setupUi(this);
    setWindowTitle(captionFor(state().ReportType));
    if (state().ReportType != kSeniorCitizen) {
        // Without the supplier the buttons take its place.
        ui->frameSupplier->hide();
        const int up = ui->cmdGenerate->y() - ui->frameSupplier->y() - kit::tw(120);
        for (QPushButton* button : {ui->cmdGenerate, ui->cmdClose})
            button->move(button->x(), button->y() - up);
        resize(width(), height() - up);
    }
    fixReportWindow(*this);
    inputwindows::startOnToday({ui->dpStartDate, ui->dpEndDate});
    ui->txtSupplierCode->installEventFilter(this);
    supplierBox_ = kit::LookupBox(*ui->txtSupplierCode, [this] { return findSupplier(); });
    connect(ui->cmdGenerate, &QPushButton::clicked, this,
            kit::guarded([this] { cmdGenerate_Click(); }));
    connect(ui->cmdSearch, &QPushButton::clicked, this, [this] { cmdSearch_Click(); });
    connect(ui->cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    kit::loadOnFirstShow(*this, kit::Placement::CentreOnScreen,
                         [this] { ui->dpStartDate->setFocus(); });
}

frmReportsRange::~frmReportsRange() = default;

frmReportsRange::State& frmReportsRange::state() {
    static State s;
    return s;
}

void frmReportsRange::resetState() {
    state() = State();
}

QString frmReportsRange::captionFor(qint16 type) {
    switch (type) {
    case kIncomeSummary:
        return QStringLiteral("Income Summary Report");
    case kSeniorCitizen:
        return QStringLiteral("Senior Citizen Dispensed Report");
    default:
        return QStringLiteral("Reports");
    }
}

// The report is of the supplier the window names: a code typed and not looked up is looked up
// first, as Enter would.
void frmReportsRange::cmdGenerate_Click() {
    if (state().ReportType == kSeniorCitizen && !supplierBox_.settle())
        return;
    const QString start = mdy(ui->dpStartDate->date());
    const QString end = mdy(ui->dpEndDate->date());
    door::ReportInputs inputs;
    inputs.StartDate = start;
    inputs.EndDate = end;
    switch (state().ReportType) {
    case kIncomeSummary:
        generateIncomeSummary(start, end);
        return;
    case kSeniorCitizen:
        inputs.SupplierID = ui->txtSupplierCode->text().trimmed();
        door::ShowReport(kSeniorCitizen, inputs, this);
        return;
    default:
        return;
    }
}

// The summary's figures are rebuilt for the range before each showing: the three steps run as
// one write, so that two workstations rebuilding at once never mix their rows, and a failing
// step leaves the figures as they were and shows no report. A long rebuild shows its progress;
// a cancel, taken between the steps, leaves the figures as they were too. The write runs on a
// connection and thread of its own, so that it never waits on the progress window while it holds
// the hospital's write lock.
void frmReportsRange::generateIncomeSummary(const QString& start, const QString& end) {
    const db::Connection& session = mdlMain::sessionConnection();
    const QString location = session.dataFolder();
    const int timeout = session.commandTimeout();
    bool rebuilt = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        rebuilt = kit::waitForSteps(
            this, QStringLiteral("Rebuilding the income summary..."), 3,
            [&](const std::function<bool()>& stepDone) {
                const auto c = db::Connection::openLocation(location);
                c->setCommandTimeout(timeout);
                db::Transaction rebuild(*c);
                const std::function<void()> steps[] = {
                    [&] { c->call(QStringLiteral("Inventory.PharmaIncomeSummary_Delete")); },
                    [&] {
                        c->call(QStringLiteral("Inventory.PharmaIncomeSummary_Load"), {start, end});
                    },
                    [&] {
                        c->call(QStringLiteral("Inventory.PharmaIncomeSummary_Load_Two"),
                                {start, end});
                    },
                };
                for (const auto& step : steps) {
                    step();
                    if (!stepDone())
                        return; // cancelled: the rebuild is rolled back
                }
                rebuild.commit();
            });
    } catch (const platform::AppError& e) {
        QApplication::restoreOverrideCursor();
        platform::MsgBox(e.description());
        return;
    }
    QApplication::restoreOverrideCursor();
    if (!rebuilt)
        return;
    door::ReportInputs inputs;
    inputs.StartDate = start;
    inputs.EndDate = end;
    door::ShowReport(6, inputs, this);
}

// Nothing taken: the box shows the supplier the name below is of again, never a code the report
// would take under another supplier's name.
void frmReportsRange::cmdSearch_Click() {
    supplierBox_.lookUp();
}

bool frmReportsRange::findSupplier() {
    const QString typed = ui->txtSupplierCode->text();
    if (typed.trimmed().isEmpty()) {
        ui->lblSupplierName->clear();
        return true;
    }
    try {
        clsSupplier supplier;
        supplier.setActiveConnection(&mdlMain::sessionConnection());
        if (!supplier.SearchSupplier(typed))
            return false;
        ui->txtSupplierCode->setText(supplier.SupplierID);
        ui->lblSupplierName->setText(supplier.SupplierName);
        return true;
    } catch (const platform::AppError& e) {
        platform::MsgBox(e.description());
        return false;
    }
}

bool frmReportsRange::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->txtSupplierCode) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                cmdSearch_Click();
                return true;
            }
        } else if (event->type() == QEvent::FocusIn) {
            // After the focus change, or the click that gave it would place the caret.
            QTimer::singleShot(0, ui->txtSupplierCode, &QLineEdit::selectAll);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void door::ShowReportsRange(qint16 reportType, QWidget* parent) {
    frmReportsRange::setReportType(reportType);
    frmReportsRange window(parent);
    platform::showModal(window);
}
