#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class LogOnDialog;
}

namespace suite {

class SessionComponent;

// The suite's log-on dialog: employee number and password, checked by the session. A wrong entry
// or an unusable data folder is told on the dialog, which stays open, whole however long (the
// dialog grows for it, and it scrolls beyond the screen's height); Esc or Cancel leaves the
// session unconnected.
class LogOnDialog : public QDialog {
    Q_OBJECT
public:
    explicit LogOnDialog(SessionComponent& session, QWidget* parent = nullptr);
    ~LogOnDialog() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void cmdLogOn_Click();
    void showMessage(const QString& message);
    void fitMessage();
    void upperCaseAsTyped(const QString& text);

    SessionComponent& session_;
    std::unique_ptr<Ui::LogOnDialog> ui;
    QSize designSize_; // its size with a message of a line or two
};

} // namespace suite
