/*
 * Runs the log-on window of a running program. The employee number and password edits turn what is
 * typed into capitals. Enter moves from the number to the password and then tries the log-on, and
 * the picture button also tries it. A log-on checks the entries through a stored procedure and the
 * password check, copies the employee's name, initials and rights into program-wide globals and
 * the window state, and accepts. Esc, pressed in the window or in either edit, and a click on the
 * animation both ask whether to leave; only Yes closes the window, rejected and with the exit flag
 * set.
 */
#include "core/frmLogOff.h"
#include "platform/widgets/EnterKey.h"

#include "core/DialogArt.h"
#include "core/PasswordForms.h"
#include "core/SharedDb.h"
#include "core/mdlMain.h"
#include "platform/MsgBox.h"
#include "platform/db/Connection.h"
#include "ui_frmLogOff.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
// The initializer exists for its side effect: it adds resetState to the program-wide list of state
// resets when the program starts.
const bool frmLogOffResetRegistered = mdlMain::registerStateReset(&frmLogOff::resetState);
} // namespace

using namespace mdlMain;

namespace {

const QString kTitle = QStringLiteral("MESSAGE");
const QColor kAccent(0x1b, 0x8a, 0x6b);

// Letters become capitals one by one, so an entry never grows past its length limit.
QString upperCased(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        c = c.toUpper();
    return out;
}

} // namespace

frmLogOff::frmLogOff(QWidget* parent)
    : PictureDialog(parent, Keys::ToControls), ui(std::make_unique<Ui::frmLogOff>()) {
    ui->setupUi(this);
    pictureButton(ui->Image1_0, ui->Image1_1, QStringLiteral("Log On"), dialogart::Glyph::Key,
                  kAccent, [this](int index) { Image1_Click(index); });
    connect(ui->Animation1, &LogOnAnimation::clicked, this, &frmLogOff::Animation1_Click);

    ui->txtEmplNo->installEventFilter(this);
    ui->txtPassword->installEventFilter(this);
    // textEdited fires only for the user's own edits and not for setText, so the upper-casing
    // below does not trigger itself again.
    connect(ui->txtEmplNo, &QLineEdit::textEdited, this, &frmLogOff::upperCaseAsTyped);
    connect(ui->txtPassword, &QLineEdit::textEdited, this, &frmLogOff::upperCaseAsTyped);
    loadOnFirstShow([this] { Form_Load(); });
}

frmLogOff::~frmLogOff() = default;

void frmLogOff::Form_Load() {
    showTwinOf(nullptr);
    ui->txtEmplNo->setFocus();
}

void frmLogOff::upperCaseAsTyped(const QString& text) {
    auto* edit = qobject_cast<QLineEdit*>(sender());
    const QString upper = upperCased(text);
    // With no sender edit, or with text already in capitals, the edit is left as it is.
    if (!edit || upper == text)
        return;
    // setText puts the cursor at the end. The saved position puts it back where the user was
    // typing, and it is still valid because the length did not change.
    const int cursor = edit->cursorPosition();
    edit->setText(upper);
    edit->setCursorPosition(cursor);
}

bool frmLogOff::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            // Escape is checked before Enter for every watched edit. Returning true keeps the edit
            // from handling the key itself.
            confirmExit();
            return true;
        }
        // Enter in the number moves to the password. Enter in the password moves focus on and then
        // tries the log-on; a refusal puts the focus back on the entry to correct.
        if (platform::isEnterKey(key) && (watched == ui->txtEmplNo || watched == ui->txtPassword)) {
            focusNextChild();
            if (watched == ui->txtPassword)
                logOn();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmLogOff::keyPressEvent(QKeyEvent* event) {
    // Without this, QDialog would treat Esc as reject and close the window without asking.
    if (event->key() == Qt::Key_Escape) {
        confirmExit();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmLogOff::Image1_Click(int) {
    logOn();
}

void frmLogOff::Animation1_Click() {
    confirmExit();
}

void frmLogOff::logOn() {
    showTwinOf(nullptr);
    bool allowed = false;
    try {
        // AllowEntry passes database errors on as AppError. They are shown here and count as a
        // refusal.
        allowed = AllowEntry();
    } catch (const platform::AppError& e) {
        platform::MsgBox(e.description());
    }
    if (allowed) {
        state().Entered = true;
        accept();
        return;
    }
    // Refused: the keys go back to the entry to correct, its text selected so that the next
    // typing replaces it: the employee number while it is missing, else the password.
    QLineEdit* again = ui->txtEmplNo->text().trimmed().isEmpty() ? ui->txtEmplNo : ui->txtPassword;
    again->setFocus(Qt::OtherFocusReason);
    again->selectAll();
}

bool frmLogOff::AllowEntry() {
    // Both entries are trimmed, so spaces alone count as empty. The number is checked first, so
    // with both empty only its message shows.
    const QString employee = ui->txtEmplNo->text().trimmed();
    const QString password = ui->txtPassword->text().trimmed();
    if (employee.isEmpty()) {
        platform::MsgBox(QStringLiteral("You have not entered your Employee # yet."),
                         platform::vbInformation, kTitle);
        return false;
    }
    if (password.isEmpty()) {
        platform::MsgBox(QStringLiteral("You have not entered your password."),
                         platform::vbInformation, kTitle);
        return false;
    }
    suite::PasswordCheck check;
    // The password check runs only when the procedure returned a row for the employee. For an
    // unknown number, check keeps its default-constructed state, and the tests below decide on
    // that.
    const db::Recordset rs = passOnFailure(QStringLiteral("frmLogOff.AllowEntry"), [&] {
        db::Recordset row = sessionConnection().call(
            QStringLiteral("Inventory.dbo.Pharma_GetPassword"), {employee, QStringLiteral("15")});
        if (row.recordCount() > 0)
            check = passwords::check(sessionConnection(), employee, QStringLiteral("15"), password);
        return row;
    });
    // A refusal that carries its own message shows that message. Any other result that is not an
    // acceptance gets the generic message.
    if (check.refused()) {
        platform::MsgBox(check.message, platform::vbExclamation, kTitle);
        return false;
    }
    if (!check.accepted()) {
        platform::MsgBox(QStringLiteral("Invalid identification entry!"), platform::vbExclamation,
                         kTitle);
        return false;
    }
    // The trimmed number and the procedure's row become the current employee for the whole
    // program.
    gstrEmployeeCode = employee;
    gstrEmployeeName = rs.text(QStringLiteral("Name"));
    gstrEmployeeInitial = rs.text(QStringLiteral("Initials"));
    state().Rights = rs.text(QStringLiteral("Rights"));
    return true;
}

void frmLogOff::confirmExit() {
    if (platform::MsgBox(QStringLiteral("Are you sure to exit this program?"),
                         platform::vbYesNo | platform::vbQuestion, kTitle) != platform::vbYes)
        return;
    // On Yes, the exit flag and Entered=false tell the caller that nobody logged on and the
    // program is to end.
    gblnExitConfirmed = true;
    state().Entered = false;
    done(QDialog::Rejected);
}

void frmLogOff::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(0, 0, width(), height());
    bg.setColorAt(0, QColor(0x0b, 0x4f, 0x6c));
    bg.setColorAt(1, QColor(0x15, 0x87, 0x8e));
    p.fillRect(rect(), bg);

    // Soft rings behind the animation.
    p.setPen(QPen(QColor(255, 255, 255, 20), 22));
    p.setBrush(Qt::NoBrush);
    // The ring follows the animation's geometry: a radius of 96 around its centre, drawn with a
    // 22-pixel translucent pen.
    const QPointF ring = QRectF(ui->Animation1->geometry()).center();
    p.drawEllipse(ring, 96, 96);

    p.setPen(Qt::white);
    QFont title = font();
    title.setPointSizeF(18);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRectF(28, 26, 320, 36), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Pharmacy Dispensing"));
    p.setPen(QPen(QColor(0x2b, 0xb6, 0x73), 3));
    p.drawLine(QPointF(30, 76), QPointF(150, 76));

    QFont field = font();
    field.setPointSizeF(10.5);
    field.setBold(true);
    p.setFont(field);
    p.setPen(QColor(0xe8, 0xf5, 0xf7));
    const QRect empl = ui->txtEmplNo->geometry();
    const QRect pass = ui->txtPassword->geometry();
    // Each label is right-aligned in a box that runs from x 30 to 12 pixels before its edit, at
    // the edit's height. An edit at x 150 gives a box 108 wide that ends at 138.
    p.drawText(QRect(30, empl.top(), empl.left() - 42, empl.height()),
               Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Employee #"));
    p.drawText(QRect(30, pass.top(), pass.left() - 42, pass.height()),
               Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Password"));

    p.setPen(QColor(255, 255, 255, 70));
    p.setBrush(Qt::NoBrush);
    // Shrinking the rectangle by one pixel keeps the one-pixel border inside the window.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
