/*
 * Registers answers to the suite's log-on dialog with a ModalInterceptor, filling in an employee
 * number and password or cancelling with Esc. Each answer shows the dialog, drives it with QTest
 * keys and returns the dialog's result as the outcome of the modal call.
 */
#include "support/LogOn.h"

#include "suite/LogOnDialog.h"

#include <QLineEdit>
#include <QTest>

namespace support {

void logOnAs(ModalInterceptor& modals, const QString& employee, const QString& password,
             std::function<void()> afterLogOn) {
    modals.on<suite::LogOnDialog>([employee, password, afterLogOn](suite::LogOnDialog& dialog) {
        dialog.show();
        auto* emplNo = dialog.findChild<QLineEdit*>(QStringLiteral("txtEmplNo"));
        auto* pwd = dialog.findChild<QLineEdit*>(QStringLiteral("txtPassword"));
        // Enter after each field, in this order, as a user goes from the number to the password.
        QTest::keyClicks(emplNo, employee);
        QTest::keyClick(emplNo, Qt::Key_Return);
        QTest::keyClicks(pwd, password);
        QTest::keyClick(pwd, Qt::Key_Return);
        if (dialog.isVisible())
            dialog.reject(); // the log-on was refused: leave as the user would
        else if (afterLogOn)
            afterLogOn();
        return dialog.result();
    });
}

void cancelLogOn(ModalInterceptor& modals) {
    modals.on<suite::LogOnDialog>([](suite::LogOnDialog& dialog) {
        dialog.show();
        QTest::keyClick(&dialog, Qt::Key_Escape);
        return dialog.result();
    });
}

} // namespace support
