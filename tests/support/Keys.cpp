#include "support/Keys.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

namespace support {

namespace {

QWidget* keyTarget() {
    QWidget* target = QApplication::focusWidget();
    return target ? target : QApplication::activeWindow();
}

} // namespace

void press(int key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(keyTarget(), Qt::Key(key), modifiers);
}

void type(const QString& text) {
    for (const QChar c : text)
        QTest::keyClick(keyTarget(), c.toLatin1());
}

void typeOver(QLineEdit& box, const QString& text) {
    box.setFocus();
    box.selectAll();
    if (text.isEmpty())
        QTest::keyClick(&box, Qt::Key_Delete);
    else
        QTest::keyClicks(&box, text);
}

} // namespace support
