/*
 * Checks a typed billing reference against the database and shows its report. txtRefNum is held to
 * capitals with no apostrophe. Enter moves the focus on, and leaving the field for any control of
 * this window except Cancel runs txtRefNum_Validate. That check calls the stored procedure and
 * pulls the focus back when no row returns. OK passes the trimmed number and the static ReportType
 * to door::ShowReport, and Cancel closes with Rejected. validating_ stops a focus change made
 * during a check from starting another check.
 */
#include "core/frmVerification.h"
#include "platform/widgets/EnterKey.h"

#include "core/DialogArt.h"
#include "core/Door.h"
#include "core/SharedDb.h"
#include "platform/MsgBox.h"
#include "platform/db/Connection.h"
#include "platform/widgets/BoxRule.h"
#include "ui_frmVerification.h"

#include "core/WindowKit.h"
#include "core/mdlMain.h"
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>

namespace {
// Registered at static initialisation, so mdlMain's shared reset puts ReportType back to 0.
const bool frmVerificationResetRegistered =
    mdlMain::registerStateReset(&frmVerification::resetState);
} // namespace

namespace {} // namespace

frmVerification::frmVerification(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmVerification>()) {
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    setFixedSize(size());
    // References are typed in capitals and never carry an apostrophe, however they come in.
    platform::holdToRule(*ui->txtRefNum, {.characters = platform::BoxRule::Characters::Any,
                                          .maxLength = ui->txtRefNum->maxLength(),
                                          .capitals = true,
                                          .refused = QStringLiteral("'")});
    ui->txtRefNum->installEventFilter(this);
    connect(ui->optOptions_0, &QPushButton::clicked, this, [this] { optOptions_Click(0); });
    connect(ui->optOptions_1, &QPushButton::clicked, this, [this] { optOptions_Click(1); });
    kit::loadOnFirstShow(*this, kit::Placement::CentreOnScreen,
                         [this] { ui->txtRefNum->setFocus(); });
}

frmVerification::~frmVerification() = default;

frmVerification::State& frmVerification::state() {
    static State s;
    return s;
}

void frmVerification::resetState() {
    state() = State();
}

bool frmVerification::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->txtRefNum) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (platform::isEnterKey(key)) {
                // Enter is consumed and moves on in tab order; that focus change runs the same
                // check as a click elsewhere.
                focusNextChild();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut && !validating_) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            QWidget* next = QApplication::focusWidget();
            // The widget now holding the focus decides. Leaving to nothing, to another window or
            // back to the field itself runs no check.
            const bool withinWindow = next && next != ui->txtRefNum && next->window() == this;
            // Focus taken by window activation or a popup does not count as leaving, so switching
            // applications or opening a menu runs no check. Moving to Cancel is let through
            // without a check, so the user can always get out.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
                withinWindow && next != ui->optOptions_1) {
                // An unknown number returns true and the focus is put back. The OK handler then
                // sees the field focused and shows nothing.
                if (txtRefNum_Validate())
                    ui->txtRefNum->setFocus();
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool frmVerification::txtRefNum_Validate() {
    validating_ = true;
    bool keepFocus = false;
    // The cursor is restored on both paths before any message box appears, so the box never shows
    // under the wait cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // The trimmed reference is the procedure's one argument; only whether any row comes back
        // matters.
        const db::Recordset rs = mdlMain::sessionConnection().call(
            QStringLiteral("Billing..sp_PARS_SearchRefNum"), {ui->txtRefNum->text().trimmed()});
        QApplication::restoreOverrideCursor();
        if (rs.recordCount() == 0) {
            platform::MsgBox(QStringLiteral("Document doesn't exist!"), platform::vbInformation,
                             QStringLiteral("Notification"));
            keepFocus = true;
        }
    } catch (const platform::AppError& e) {
        QApplication::restoreOverrideCursor();
        platform::MsgBox(e.description(), platform::vbCritical, QStringLiteral("Error"));
    }
    validating_ = false;
    return keepFocus;
}

// OK shows the report of the reference in the viewer and stays open for another number.
void frmVerification::optOptions_Click(int Index) {
    if (Index == 1) {
        // Index 1 is Cancel; any other index is OK.
        done(QDialog::Rejected);
        return;
    }
    // A reference the check refused keeps the focus, and the click that left the field for OK
    // shows nothing.
    if (ui->txtRefNum->hasFocus())
        return;
    // The inputs start default-constructed and get only the trimmed reference.
    door::ReportInputs inputs;
    inputs.vlRefnum = ui->txtRefNum->text().trimmed();
    door::ShowReport(ReportType(), inputs, this);
}

void frmVerification::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter p(this);
    QLinearGradient banner(0, 0, width(), 0);
    banner.setColorAt(0, QColor(0x1d, 0x5a, 0x8c));
    banner.setColorAt(1, QColor(0x2e, 0x84, 0xb8));
    // The gradient is painted over the banner label's area after the base paint. The 3-pixel pen
    // at y 52.5 covers rows 51 to 54 exactly.
    p.fillRect(ui->lblBanner->geometry(), banner);
    p.setPen(QPen(QColor(0xf2, 0xb1, 0x34), 3));
    p.drawLine(QPointF(0, 52.5), QPointF(width(), 52.5));
}
