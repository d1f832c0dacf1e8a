#pragma once

#include <QDialog>
#include <memory>

class QLabel;
class QCheckBox;

namespace platform {
class FlexGrid;
}

namespace Ui {
class frmListPosted;
}

// "List of Posted Medicines ( IN-PATIENT )": everything posted to one admission with the totals
// of each kind, the admission's senior-citizen discount and Patients Med tag, the printed list
// and the drug profile. Opened with IDNum set: a patient's number lists that patient at once,
// "" opens it empty.
class frmListPosted : public QDialog {
    Q_OBJECT
public:
    explicit frmListPosted(QWidget* parent = nullptr);
    ~frmListPosted() override;

    // What survives between openings: the admission to open with, the drug-profile fields the
    // last GetParameters found and the running totals.
    struct State {
        QString IDNum;
        QString Age, Sex, SR, PM, CASH;
        double TotalPosted = 0, TotalReturned = 0, TotalAdjusted = 0;
    };
    static State& state();
    static void resetState();

    // Columns of the posted lines the window relies on.
    enum Column : int {
        colRefNum = 1,
        colItemCode = 4,
        colKind = 5,
        colAmount = 7,
        colGross = 13,
    };

    platform::FlexGrid& flexMSHList() const;
    QLabel* lblPatInfo(int index) const;
    QCheckBox& chkSenior() const;
    QCheckBox& chkPatientsMed() const;
    QString totalText(const QString& labelName) const;

    void ClearGridList();
    void ClearAll();
    void ComputeTotals();
    void SCDiscounter(bool IsDiscount);
    void GetParameters(const QString& strIdnum);

    void cmdFind_Click();
    void chkSenior_Click();
    void chkPatientsMed_Click();
    void cmdUpdateSC_Click();
    void cdmPrintPosted_Click();
    void cmdDrugProfile_Click();
    void cmdClose_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Form_Load();
    void FindPatient();
    // A box set from the stored flag runs its behaviour only on a change of state.
    void setFlagBox(QCheckBox& box, bool ticked);
    void showSeniorControls(bool ticked);
    void showTooltip();

    std::unique_ptr<Ui::frmListPosted> ui;
    // The admission loaded by the last find: the flags are written for it, never for the box text.
    QString admission_;
    QString hospitalNumber_;
    QString seniorCaption_;
};
