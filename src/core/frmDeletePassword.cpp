/*
 * A password dialog that checks a user ID and password against the password table and records in
 * shared static state whether the check passed and for which ID. Form_Activate clears that state
 * at first show. Enter moves from the ID box to the password box and then to cmdEnter_Click, while
 * Escape rejects the dialog. Only a passed check sets OKCharge and VerifyID and accepts, so
 * callers read state() after the dialog closes; mdlMain can reset it through the registered
 * resetState.
 */
#include "core/frmDeletePassword.h"
#include "platform/widgets/EnterKey.h"

#include "core/DialogArt.h"
#include "core/PasswordForms.h"
#include "core/SharedDb.h"
#include "platform/MsgBox.h"
#include "platform/db/Connection.h"
#include "ui_frmDeletePassword.h"

#include "core/WindowKit.h"
#include "core/mdlMain.h"
#include <QKeyEvent>
#include <QToolTip>

namespace {
// The bool exists only so that the call to registerStateReset runs during static initialisation.
const bool frmDeletePasswordResetRegistered =
    mdlMain::registerStateReset(&frmDeletePassword::resetState);
} // namespace

namespace {} // namespace

frmDeletePassword::frmDeletePassword(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmDeletePassword>()) {
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    setFixedSize(size());

    // The note sits on a rounded panel in the colours of a tool tip.
    const QPalette tip = QToolTip::palette();
    // The border is the tool-tip background darkened by the factor 135.
    ui->Label3->setStyleSheet(
        QStringLiteral("QLabel#Label3 { background: %1; color: %2; border: 1px solid %3; "
                       "border-radius: 8px; padding: 8px 10px; }")
            .arg(tip.color(QPalette::ToolTipBase).name(), tip.color(QPalette::ToolTipText).name(),
                 tip.color(QPalette::ToolTipBase).darker(135).name()));

    // Both boxes are filtered, so eventFilter sees their key presses before the boxes do.
    ui->txtUserID->installEventFilter(this);
    ui->txtPassword->installEventFilter(this);
    connect(ui->cmdEnter, &QPushButton::clicked, this, &frmDeletePassword::cmdEnter_Click);
    kit::loadOnFirstShow(*this, kit::Placement::CentreOnScreen, [this] { Form_Activate(); });
}

frmDeletePassword::~frmDeletePassword() = default;

// A function-local static: one State shared by every instance, created on first use.
frmDeletePassword::State& frmDeletePassword::state() {
    static State s;
    return s;
}

void frmDeletePassword::resetState() {
    state() = State();
}

void frmDeletePassword::Form_Activate() {
    // Cleared before anything is typed, so a dialog closed without a valid password leaves
    // OKCharge false and VerifyID empty.
    state().OKCharge = false;
    state().VerifyID.clear();
    ui->txtUserID->setFocus();
}

bool frmDeletePassword::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Escape in either box rejects the dialog without touching the state.
        if (key->key() == Qt::Key_Escape) {
            done(QDialog::Rejected);
            return true;
        }
        if (platform::isEnterKey(key) && watched == ui->txtUserID) {
            ui->txtPassword->setFocus();
            return true;
        }
        if (platform::isEnterKey(key) && watched == ui->txtPassword) {
            cmdEnter_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmDeletePassword::cmdEnter_Click() {
    // The trimmed ID is used both for the check and as VerifyID.
    const QString userId = ui->txtUserID->text().trimmed();
    bool valid = false;
    try {
        valid = GetPassword(userId, ui->txtPassword->text().trimmed());
    } catch (const platform::AppError& e) {
        platform::MsgBox(e.description(), platform::vbCritical);
        ui->txtPassword->setFocus();
        return;
    }
    if (valid) {
        state().OKCharge = true;
        state().VerifyID = userId;
        accept();
        return;
    }
    platform::MsgBox(QStringLiteral("Password not valid!"), platform::vbInformation);
    ui->txtPassword->setFocus();
}

bool frmDeletePassword::GetPassword(const QString& strEmployeeID, const QString& strPassword) {
    return mdlMain::passOnFailure(QStringLiteral("frmDeletePassword.GetPassword"), [&] {
        const QString enciphered = passwords::enciphered(strPassword);
        // An empty enciphered result gives false without querying the table.
        if (enciphered.isEmpty())
            return false;
        // Rows for this employee in department "15" or "00" with rights "A" and "S" are ordered by
        // department, so "00" is checked before "15".
        const db::Recordset rs = mdlMain::sessionConnection().open(
            QStringLiteral("SELECT EmployeeID, DepartmentID FROM PASSWORD.tbpasswordmain "
                           "WHERE DepartmentID IN (?, ?) AND Right_Code1 = ? AND Right_Code2 = ? "
                           "AND EmployeeID = ? ORDER BY DepartmentID"),
            {QStringLiteral("15"), QStringLiteral("00"), QStringLiteral("A"), QStringLiteral("S"),
             strEmployeeID});
        // Rows are checked in order: the first refusal throws, the first acceptance returns true,
        // and any other outcome moves on. With no rows, the result is false.
        for (int row = 0; row < rs.recordCount(); ++row) {
            const suite::PasswordCheck check =
                suite::checkPassword(mdlMain::sessionConnection(), rs.value(row, 0).toString(),
                                     rs.value(row, 1).toString(), enciphered);
            if (check.refused())
                throw platform::AppError(platform::AppError::kDatabaseError, check.message,
                                         QStringLiteral("frmDeletePassword.GetPassword"));
            if (check.accepted())
                return true;
        }
        return false;
    });
}
