/*
 * Drives the suite's pick list dialog from tests with keystrokes, either directly or through a
 * modal interceptor that answers its later showings.
 */
#include "support/PickList.h"

#include "suite/PickListDialog.h"

#include <QLineEdit>
#include <QTest>

namespace support {

int pickFromList(QDialog& list, const QString& code) {
    list.show();
    auto* search = list.findChild<QLineEdit*>(QStringLiteral("txtSearch"));
    if (code.isEmpty()) {
        QTest::keyClick(search, Qt::Key_Escape);
    } else {
        search->selectAll();
        QTest::keyClicks(search, code);
        QTest::keyClick(search, Qt::Key_Return);
    }
    // The result is read only after the keys are sent, so it holds whatever the Enter or Esc left
    // in the dialog.
    return list.result();
}

void answerPickList(ModalInterceptor& modals, const QString& code, int* rowsShown) {
    modals.on(QStringLiteral("PickListDialog"), [code, rowsShown](QDialog& list) {
        list.show();
        if (rowsShown)
            *rowsShown = static_cast<suite::PickListDialog&>(list).visibleRows();
        return pickFromList(list, code);
    });
}

} // namespace support
