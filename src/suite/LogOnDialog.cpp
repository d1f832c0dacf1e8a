#include "suite/LogOnDialog.h"
#include "platform/widgets/EnterKey.h"

#include "platform/db/Connection.h"
#include "suite/SessionComponent.h"
#include "ui_LogOnDialog.h"

#include <QDir>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

namespace suite {
namespace {

// The suite's emblem: a white shield-like badge with a green cross.
QPixmap emblem(int size) {
    QPixmap pix(size, size);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF badge(2, 2, size - 4, size - 4);
    p.setPen(QPen(QColor(0xd6, 0xee, 0xf2), 2));
    p.setBrush(Qt::white);
    p.drawEllipse(badge);
    const qreal arm = size * 0.16;
    const qreal len = size * 0.58;
    const QPointF c = badge.center();
    QPainterPath cross;
    cross.addRoundedRect(QRectF(c.x() - arm, c.y() - len / 2, 2 * arm, len), 2, 2);
    cross.addRoundedRect(QRectF(c.x() - len / 2, c.y() - arm, len, 2 * arm), 2, 2);
    cross.setFillRule(Qt::WindingFill);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2b, 0xb6, 0x73));
    p.drawPath(cross.simplified());
    return pix;
}

} // namespace

LogOnDialog::LogOnDialog(SessionComponent& session, QWidget* parent)
    : QDialog(parent), session_(session), ui(std::make_unique<Ui::LogOnDialog>()) {
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    designSize_ = size();
    setFixedSize(designSize_);
    ui->lblEmblem->setPixmap(emblem(56));

    // Enter in a field is taken here before the dialog could press a default button; Enter on a
    // focused button presses that button.
    ui->txtEmplNo->installEventFilter(this);
    ui->txtPassword->installEventFilter(this);
    connect(ui->txtEmplNo, &QLineEdit::textEdited, this, &LogOnDialog::upperCaseAsTyped);
    connect(ui->txtPassword, &QLineEdit::textEdited, this, &LogOnDialog::upperCaseAsTyped);
    connect(ui->cmdLogOn, &QPushButton::clicked, this, &LogOnDialog::cmdLogOn_Click);
    connect(ui->cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    const QString folder = session_.dataFolder();
    // A server's password, if its URL carries one, is never shown.
    const QString shown =
        folder.isEmpty() ? QStringLiteral("(not set)") : db::Connection::displayLocation(folder);
    // A long location (a server's URL) is shortened in its middle to the label's width; the tip
    // holds it whole.
    ui->lblDataFolder->setText(shown);
    ui->lblDataFolder->setToolTip(shown);
    ui->lblDataFolder->installEventFilter(this);
    // A server reached over the network without a verified encrypted connection is warned of
    // before anyone logs on through it.
    const QString problem = session_.folderProblem();
    showMessage(problem.isEmpty() ? db::Connection::transportWarning(folder) : problem);
    ui->txtEmplNo->setFocus();
}

LogOnDialog::~LogOnDialog() = default;

// Employee numbers and passwords are kept in capitals, as the other log-on windows type them.
void LogOnDialog::upperCaseAsTyped(const QString& text) {
    auto* edit = qobject_cast<QLineEdit*>(sender());
    const QString upper = text.toUpper();
    if (!edit || upper == text)
        return;
    const int cursor = edit->cursorPosition();
    edit->setText(upper);
    edit->setCursorPosition(cursor);
}

bool LogOnDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->lblDataFolder && event->type() == QEvent::Resize) {
        const QString whole = ui->lblDataFolder->toolTip();
        ui->lblDataFolder->setText(ui->lblDataFolder->fontMetrics().elidedText(
            whole, Qt::ElideMiddle, ui->lblDataFolder->contentsRect().width()));
    }
    if (event->type() == QEvent::KeyPress && platform::isEnterKey(static_cast<QKeyEvent*>(event))) {
        if (watched == ui->txtEmplNo) {
            ui->txtPassword->setFocus();
            ui->txtPassword->selectAll();
            return true;
        }
        if (watched == ui->txtPassword) {
            cmdLogOn_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// A message given before the dialog is first shown (the warning of an unverified connection) was
// fitted before its layout had given the message its width: it is fitted again at that width.
void LogOnDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    fitMessage();
}

void LogOnDialog::showMessage(const QString& message) {
    ui->lblMessage->setText(message);
    ui->lblMessage->setVisible(!message.isEmpty());
    ui->scrMessage->setVisible(!message.isEmpty());
    fitMessage();
}

// The message shows whole: the dialog is as tall as the message needs at the dialog's width (and
// no shorter than its own size), up to the screen's height; a message taller than that scrolls,
// and so does a word wider than the dialog.
void LogOnDialog::fitMessage() {
    if (ui->lblMessage->text().isEmpty()) {
        setFixedSize(designSize_);
        return;
    }
    ensurePolished();
    ui->lblMessage->ensurePolished();
    layout()->activate();
    QScrollArea& area = *ui->scrMessage;
    const int width = area.width();
    const bool wide = ui->lblMessage->minimumSizeHint().width() > width;
    area.setHorizontalScrollBarPolicy(wide ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int wanted = ui->lblMessage->heightForWidth(width) +
                       (wide ? area.horizontalScrollBar()->sizeHint().height() : 0);
    // The dialog's height with the message area that tall (the body's size, which the dialog's
    // layout keeps, asked afresh).
    const auto dialogHeight = [&](int messageHeight) {
        area.setFixedHeight(messageHeight);
        ui->fraBody->updateGeometry();
        return qMax(designSize_.height(), layout()->totalMinimumSize().height());
    };
    int height = dialogHeight(wanted);
    // The room the screen gives, less the window's title bar (its height guessed before the
    // dialog is shown): past it, the message scrolls.
    if (const QScreen* shown = screen()) {
        const QRect room = shown->availableGeometry();
        const int titleBar = isVisible() ? frameGeometry().height() - geometry().height()
                                         : style()->pixelMetric(QStyle::PM_TitleBarHeight) + 8;
        if (const int over = height + titleBar - room.height(); over > 0) {
            area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            height =
                dialogHeight(qMax(3 * ui->lblMessage->fontMetrics().lineSpacing(), wanted - over));
        }
        setFixedSize(designSize_.width(), height);
        // Grown past the screen's foot, it moves up.
        if (isVisible() && frameGeometry().bottom() > room.bottom())
            move(x(), qMax(room.top(), y() - (frameGeometry().bottom() - room.bottom())));
        return;
    }
    setFixedSize(designSize_.width(), height);
}

void LogOnDialog::cmdLogOn_Click() {
    QString message;
    if (session_.logOn(ui->txtEmplNo->text(), ui->txtPassword->text(), message)) {
        showMessage({});
        accept();
        return;
    }
    showMessage(message);
    QLineEdit* retry = ui->txtEmplNo->text().trimmed().isEmpty() ? ui->txtEmplNo : ui->txtPassword;
    retry->setFocus();
    retry->selectAll();
}

} // namespace suite
