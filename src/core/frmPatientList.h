#pragma once

#include <QDateTime>
#include <QDialog>
#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace platform {
class FlexGrid;
}

namespace Ui {
class frmPatientList;
}

// The patient picker: the caller gives a list kind and a search text, the user narrows the list
// by typing and picks a row. Caller: set state().ListOption and state().SearchString, create the
// window, platform::showModal it, then read state().isCancel and the results of the list kind.
class frmPatientList : public QDialog {
    Q_OBJECT
public:
    // The window's properties; they keep their values from one showing to the next.
    struct State {
        QString SearchString;  // input: initial search text
        qint16 ListOption = 0; // input: 3 in-patients, 4 out-patients, 5 cash transactions
        QString HospNumber;    // admission or out-patient number of the row chosen
        bool isCancel = false; // left without OK
        QString ORNumber;      // cash list: receipt number of the row chosen
        QDateTime TransDate;   // cash list: transaction date of the row chosen
        QString PatientsName;  // cash list: patient name of the row chosen
        QString DrugID;        // always empty
    };
    static State& state();
    static void resetState();

    explicit frmPatientList(QWidget* parent = nullptr);
    ~frmPatientList() override;

    // The two list loaders.
    void PatientList(const QString& strSearch, qint16 intOption);
    void PatientListCashReturn(const QString& strSearch);

    QLineEdit* txtSearch = nullptr;
    QToolButton* cmdSearch = nullptr;
    QCheckBox* chkAuto = nullptr;
    platform::FlexGrid* flexMSHList = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void LoadList();
    void txtSearch_Change();
    void cmdSearch_Click();
    void chkAuto_Click();
    void flexMSHList_EnterCell(int row, int column, int previousRow, int previousColumn);
    void flexMSHList_Click(int row);
    void cmdOK_Click();
    void cmdCancel_Click();

    std::unique_ptr<Ui::frmPatientList> ui;
    // Up or PageUp on the first line goes back to the search field when armed.
    bool upArmed_ = false;
};
