/*
 * Helpers the report input windows share: spotting Enter in a box's event filter, selecting a
 * box's whole text on focus, the find buttons' picture, date pickers that open on today, and
 * fixed-size dialogs.
 */
#include "reports/InputWindows.h"

#include "core/DialogArt.h"
#include "platform/Clock.h"

#include <QDateEdit>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace inputwindows {

bool isEnter(const QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

void selectAllOnFocus(QLineEdit* box, const QEvent* event) {
    if (event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
}

QIcon findPicture() {
    return QIcon(dialogart::buttonPicture(QSize(22, 22), QString(), dialogart::Glyph::Search,
                                          QColor(0x2e, 0x6d, 0xa4), false));
}

void startOnToday(std::initializer_list<QDateEdit*> pickers) {
    const QDate today = platform::clock::today();
    for (QDateEdit* picker : pickers) {
        // The maximum is set before the date, so today is always within range.
        picker->setMaximumDate(today);
        picker->setDate(today);
    }
}

void fixDialog(QDialog& dialog) {
    dialog.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    // The layout is sized first, and the dialog is then fixed at the size that layout asks for.
    dialog.adjustSize();
    dialog.setFixedSize(dialog.sizeHint());
}

} // namespace inputwindows
