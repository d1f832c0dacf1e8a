/*
 * Drives a line edit, or whatever widget has the focus, the way a user's keyboard, clipboard,
 * context menu or drag and drop would, through QTest key clicks and Qt events sent by hand. Keys
 * go to the widget focused at the moment of each key, else the active window. putInto and nameOf
 * let a test loop over every way a text arrives and name the way that failed. The three clipboard
 * ways overwrite the application's clipboard text.
 */
#include "support/Keys.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QWidget>
#include <memory>

namespace support {

namespace {

// Asked again for each key, so a key that moves the focus sends the following keys to the newly
// focused widget.
QWidget* keyTarget() {
    QWidget* target = QApplication::focusWidget();
    return target ? target : QApplication::activeWindow();
}

} // namespace

void press(int key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(keyTarget(), Qt::Key(key), modifiers);
}

void type(const QString& text) {
    // Each character is converted with toLatin1 and sent as its own key click.
    for (const QChar c : text)
        QTest::keyClick(keyTarget(), c.toLatin1());
}

void typeOver(QLineEdit& box, const QString& text) {
    box.setFocus();
    box.selectAll();
    // A click with no text types nothing, so an empty text clears the selected whole text with
    // Delete instead.
    if (text.isEmpty())
        QTest::keyClick(&box, Qt::Key_Delete);
    else
        QTest::keyClicks(&box, text);
}

const char* nameOf(Into way) {
    switch (way) {
    case Into::CtrlV:
        return "Ctrl+V";
    case Into::ShiftInsert:
        return "Shift+Insert";
    case Into::ContextMenu:
        return "the menu's Paste";
    case Into::Drop:
        return "a drop";
    case Into::Scan:
        return "a scan";
    }
    // Reached only for a value outside the enumerators.
    return "";
}

void putInto(QLineEdit& box, const QString& text, Into way) {
    switch (way) {
    case Into::CtrlV:
    case Into::ShiftInsert:
        // The whole text is selected before the paste, so the pasted text replaces it rather than
        // going in at the cursor.
        box.setFocus();
        box.selectAll();
        QApplication::clipboard()->setText(text);
        if (way == Into::CtrlV)
            QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        else
            QTest::keyClick(&box, Qt::Key_Insert, Qt::ShiftModifier);
        return;
    case Into::ContextMenu: {
        box.setFocus();
        box.selectAll();
        QApplication::clipboard()->setText(text);
        const std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
        // The Paste entry is found by its text, mnemonic ampersand included; it pastes the
        // clipboard text set above. The menu is deleted on return by its unique_ptr.
        for (QAction* action : menu->actions())
            if (action->text().startsWith(QLatin1String("&Paste")))
                action->trigger();
        return;
    }
    case Into::Drop: {
        QMimeData dragged;
        dragged.setText(text);
        // A point 2 pixels in from the right edge, at half the height; the box puts the dropped
        // text where this point falls.
        const QPointF at(box.width() - 2, box.height() / 2.0);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &dragged, Qt::LeftButton,
                              Qt::NoModifier);
        // Enter, move and drop are sent in that order, the order a real drag delivers them in.
        QApplication::sendEvent(&box, &enter);
        QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&box, &move);
        QDropEvent drop(at, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&box, &drop);
        return;
    }
    case Into::Scan:
        // setText replaces the text with no key or clipboard events, as the program itself does.
        box.setText(text);
        return;
    }
}

} // namespace support
