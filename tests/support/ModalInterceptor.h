#pragma once

#include "platform/Modal.h"

#include <QDialog>
#include <QHash>
#include <functional>

namespace support {

// Answers the program's modal windows for a test by class name; a window nobody expected fails
// the test and is answered as cancelled.
class ModalInterceptor {
public:
    ModalInterceptor();
    ~ModalInterceptor();
    ModalInterceptor(const ModalInterceptor&) = delete;
    ModalInterceptor& operator=(const ModalInterceptor&) = delete;

    // The handler gets the loaded window; it may drive it and close it. It returns the showing's
    // result (QDialog::Accepted / Rejected).
    void on(const QString& className, platform::ModalHandler handler);
    template <typename Window> void on(std::function<int(Window&)> handler) {
        on(QString::fromLatin1(Window::staticMetaObject.className())
               .section(QLatin1String("::"), -1),
           [handler](QDialog& d) { return handler(static_cast<Window&>(d)); });
    }

    // How often a window of the class was shown.
    int shown(const QString& className) const { return counts_.value(className); }

private:
    QHash<QString, int> counts_;
};

} // namespace support
