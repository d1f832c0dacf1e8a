#include "platform/MsgBox.h"

#include "platform/Modal.h"
#include "platform/WriteLockGuard.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

namespace platform {
namespace {
MsgBoxResponder responder;

QMessageBox::Icon qtIcon(int icon) {
    switch (icon) {
    case vbCritical:
        return QMessageBox::Critical;
    case vbQuestion:
        return QMessageBox::Question;
    case vbExclamation:
        return QMessageBox::Warning;
    case vbInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

struct ButtonSpec {
    QMessageBox::StandardButton button;
    int answer;
};

QList<ButtonSpec> buttonsFor(int buttons) {
    switch (buttons) {
    case vbOKCancel:
        return {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}};
    case vbAbortRetryIgnore:
        return {{QMessageBox::Abort, vbAbort},
                {QMessageBox::Retry, vbRetry},
                {QMessageBox::Ignore, vbIgnore}};
    case vbYesNoCancel:
        return {
            {QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}};
    case vbYesNo:
        return {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}};
    case vbRetryCancel:
        return {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}};
    default:
        return {{QMessageBox::Ok, vbOK}};
    }
}

// The answer of a box closed without a button (Esc or the close box).
int escapeAnswer(int buttons) {
    switch (buttons) {
    case vbOKCancel:
    case vbYesNoCancel:
    case vbRetryCancel:
        return vbCancel;
    case vbYesNo:
        return vbNo;
    case vbAbortRetryIgnore:
        return vbAbort;
    default:
        return vbOK;
    }
}
// A window manager draws the title in a bar of its own, beside the window's icon and its
// minimise, maximise and close buttons: a box as narrow as a short prompt cuts the title there.
// The buttons' row is kept at least as wide as that bar needs.
void makeRoomForTitle(QMessageBox& box) {
    QLayout* layout = box.layout();
    auto* buttons = box.findChild<QDialogButtonBox*>();
    if (!layout || !buttons)
        return;
    const QMargins margins = layout->contentsMargins();
    buttons->setMinimumWidth(titleBarWidth(box.windowTitle()) - margins.left() - margins.right());
}

// Once shown, the box is moved over the middle of the window it answers: a window manager may
// place a box where it likes when that window has no frame of its own (the log-on window), and
// it follows a move made after the showing.
class CentreOnShow : public QObject {
public:
    explicit CentreOnShow(QMessageBox& box) : QObject(&box), box_(box) {
        box.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show)
            QTimer::singleShot(0, this, [this] {
                const QWidget* over = box_.parentWidget() ? box_.parentWidget()->window() : nullptr;
                if (over && over->isVisible())
                    box_.move(over->frameGeometry().center() - box_.rect().center());
            });
        return false;
    }

private:
    QMessageBox& box_;
};

} // namespace

int titleBarWidth(const QString& title) {
    // Window managers draw titles bold in the desktop's font, not in the program's smaller one.
    int width = 0;
    for (QFont font :
         {QFontDatabase::systemFont(QFontDatabase::GeneralFont), QApplication::font()}) {
        font.setBold(true);
        const QFontMetrics metrics(font);
        const int button = metrics.height() + 10; // a frame's button is as wide as its bar is high
        width = std::max(width, metrics.horizontalAdvance(title) + 4 * button +
                                    2 * metrics.averageCharWidth());
    }
    return width;
}

QString applicationTitle() {
    return QStringLiteral("Pharmacy Dispensing");
}

void setMsgBoxResponder(MsgBoxResponder r) {
    responder = std::move(r);
}

int MsgBox(const QString& prompt, int style, const QString& title) {
    MessageBoxCall call;
    call.prompt = prompt;
    call.buttons = style & 0x7;
    call.icon = style & 0x70;
    call.title = title.isEmpty() ? applicationTitle() : title;
    if (refusedUnderWriteLock(QStringLiteral("message box \"%1\"").arg(prompt)))
        return escapeAnswer(call.buttons);
    if (responder)
        return responder(call);

    // The program's texts break lines with a carriage return alone.
    QString shown = call.prompt;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(qtIcon(call.icon), call.title, shown, QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    const auto specs = buttonsFor(call.buttons);
    QList<QPair<QAbstractButton*, int>> made;
    for (const auto& s : specs)
        made.append({box.addButton(s.button), s.answer});
    const int defaultIndex = (style & vbDefaultButton2) && made.size() > 1 ? 1 : 0;
    box.setDefaultButton(qobject_cast<QPushButton*>(made.at(defaultIndex).first));
    makeRoomForTitle(box);
    new CentreOnShow(box);
    execGivingBackActivation(box);
    for (const auto& [button, answer] : made)
        if (box.clickedButton() == button)
            return answer;
    return escapeAnswer(call.buttons);
}

} // namespace platform
