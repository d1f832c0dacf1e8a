#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class frmDeletePassword;
}

// A supervisor confirms with user id and password that charges may still be entered for a
// patient whose account is discharged and billed.
class frmDeletePassword : public QDialog {
    Q_OBJECT
public:
    explicit frmDeletePassword(QWidget* parent = nullptr);
    ~frmDeletePassword() override;

    // What survives between showings.
    struct State {
        bool OKCharge = false; // a supervisor confirmed in the last showing
        QString VerifyID;      // the supervisor who confirmed last
        qint16 GetForm = 0;
    };
    static State& state();
    static void resetState();

    static bool OKCharge() { return state().OKCharge; }
    static void setOKCharge(bool value) { state().OKCharge = value; }
    static QString VerifyID() { return state().VerifyID; }
    static void setVerifyID(const QString& value) { state().VerifyID = value; }
    static qint16 GetForm() { return state().GetForm; }
    static void setGetForm(qint16 value) { state().GetForm = value; }

    // The user id is a supervisor (rights "A" and "S") of the pharmacy or the administration
    // with that password. Errors are passed on.
    bool GetPassword(const QString& strEmployeeID, const QString& strPassword);

    void cmdEnter_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Activate();

    std::unique_ptr<Ui::frmDeletePassword> ui;
};
