#pragma once

#include "core/ModalChoiceDialog.h"
#include "core/PictureDialog.h"

#include <memory>

namespace Ui {
class frmLogOff;
}

// The log-on window of a running program: another pharmacy employee takes over with employee
// number and password, or the user leaves the program.
class frmLogOff : public PictureDialog, public ModalChoiceDialog<frmLogOff> {
    Q_OBJECT
public:
    explicit frmLogOff(QWidget* parent = nullptr);
    ~frmLogOff() override;

    // What survives between showings.
    struct State {
        bool Entered = false; // a log-on succeeded in this window
        QString Rights;       // rights letters of the employee who logged on last
    };

    static bool Entered() { return state().Entered; }
    static void setEntered(bool value) { state().Entered = value; }
    static QString Rights() { return state().Rights; }
    static void setRights(const QString& value) { state().Rights = value; }

    // Checks the entries against the pharmacy's password table; when they are right, the
    // employee becomes the program's current employee. Errors are passed on.
    bool AllowEntry();

    void Image1_Click(int Index);
    void Animation1_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Esc asks first; the window closes only by a log-on or a confirmed exit.
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Form_Load();
    void logOn();
    void confirmExit();
    void upperCaseAsTyped(const QString& text);

    std::unique_ptr<Ui::frmLogOff> ui;
};
