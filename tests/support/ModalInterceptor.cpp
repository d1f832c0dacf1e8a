/*
 * Answers a test's modal dialogs through handlers registered by class name and counts each
 * showing; a dialog with no handler fails the test and is answered as rejected.
 */
#include "support/ModalInterceptor.h"

#include <gtest/gtest.h>

namespace support {

ModalInterceptor::ModalInterceptor() {
    platform::setUnexpectedModalHandler([this](QDialog& dialog) {
        const QString name = QString::fromLatin1(dialog.metaObject()->className());
        // Counted under the class name's last "::" part, the same form the templated on()
        // registers its handlers under.
        ++counts_[name.section(QLatin1String("::"), -1)];
        ADD_FAILURE() << "Unexpected modal window: " << name.toStdString();
        return int(QDialog::Rejected);
    });
}

ModalInterceptor::~ModalInterceptor() {
    platform::clearModalInterceptions();
}

void ModalInterceptor::on(const QString& className, platform::ModalHandler handler) {
    platform::interceptModal(className, [this, className, handler](QDialog& dialog) {
        ++counts_[className];
        return handler(dialog);
    });
}

} // namespace support
