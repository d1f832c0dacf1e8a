#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class frmEmployeeList;
}

// "Employee List": the employees who hold a charge account, searched as the pharmacist types.
// Register makes the chosen employee a new out-patient visit (gobjEmployeeReg's OPD_ID), OK only
// gives the account back. Caller: set state().Search, create the window, platform::showModal it,
// then read OPD_ID of mdlMain::gobjEmployeeReg.
class frmEmployeeList : public QDialog {
    Q_OBJECT
public:
    // The window's properties; they keep their values from one showing to the next.
    struct State {
        QString Search;       // input: the first search
        QString CompanyID;    // OK: the account of the row chosen
        QString CompanyClass; // kept for callers; neither set nor read
    };
    static State& state();
    static void resetState();

    explicit frmEmployeeList(QWidget* parent = nullptr);
    ~frmEmployeeList() override;

    // Lists the employees the text finds.
    void LoadEmployee(const QString& strSearch);

    void cmdRegister_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void flexMSHList_EnterCell(int row, int column, int previousRow, int previousColumn);

    std::unique_ptr<Ui::frmEmployeeList> ui;
    // Up or PageUp on the first line goes back to the search box when armed.
    bool upArmed_ = false;
};
