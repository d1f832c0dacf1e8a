#pragma once

#include "core/LookupBox.h"
#include "platform/Money.h"

#include <QDialog>
#include <memory>

class QLabel;
class QCheckBox;

namespace platform {
class ModelGrid;
}

namespace posted {
class PostedLinesModel;
}

namespace Ui {
class frmListPosted;
}

// "List of Posted Medicines": everything posted to one patient with the totals of each kind, the
// senior-citizen discount and the flags it stores, the printed list and the reprint of the slip
// behind a line. One window serves the three lists, their differences set by the kind:
// - an admission (frmListPosted): Patients Med tag, adjusted total, drug profile;
// - an out-patient visit (frmListPostedOP): posted total net of the adjustments, report 10;
// - an employee's visits by hospital number (frmListPostedEM): no find and no senior box.
// Opened with IDNum set: a patient's number lists that patient at once, "" opens it empty.
class frmListPosted : public QDialog {
    Q_OBJECT
public:
    enum class Kind { InPatient, OutPatient, Employee };

    explicit frmListPosted(QWidget* parent = nullptr) : frmListPosted(Kind::InPatient, parent) {}
    frmListPosted(Kind kind, QWidget* parent);
    ~frmListPosted() override;

    // What survives between openings of one kind: the patient to open with (the employee list:
    // the hospital number and name), the drug-profile fields the last GetParameters found and
    // the running totals.
    struct State {
        QString IDNum;
        QString HospNum, PatientName;
        QString Age, Sex, SR, PM, CASH;
        platform::Money TotalPosted, TotalReturned, TotalAdjusted;
    };
    static State& state(Kind kind = Kind::InPatient);
    static void resetState();

    // Columns of the posted lines the window relies on; the employee list's gross is column 12
    // and its column 13 the visit's OPD number.
    enum Column : int {
        colRefNum = 1,
        colItemCode = 4,
        colKind = 5,
        colAmount = 7,
        colGross = 13,
        colGrossEM = 12,
        colVisitEM = 13,
        colDiscount = 14, // the discount the line was given when posted (0: none)
    };

    Kind kind() const { return kind_; }
    platform::ModelGrid& flexMSHList() const;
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
    void cmdPrint_Click();
    void cmdClose_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void applyKind();
    void Form_Load();
    void FindPatient();
    bool findListed();
    // What acts acts on the patient the find box shows: a number typed and not looked up is
    // looked up first, as Enter would; false when that found nobody.
    bool settled();
    // A number typed over the find box and not looked up is looked up in place of an action on
    // the listed patient's own line or values (a reprint, the SC numbers): true when the action
    // gives way, the user then acting on the list shown.
    bool lookedUpInstead();
    // The same for a flag box's click, which is undone.
    bool clickedOverTypedNumber(QCheckBox& box);
    void loadLines(const QString& id, int option);
    // A box set from the stored flag runs its behaviour only on a change of state.
    void setFlagBox(QCheckBox& box, bool ticked);
    // Stores a flag box's state for the loaded patient with `sql` (the flag, then the id). A
    // user's change that no row took is told (`what` names the flag) and the box goes back, as it
    // does when the statement fails.
    void storeFlag(QCheckBox& box, const QString& sql, const QString& what);
    void showSeniorControls(bool ticked);
    std::pair<QString, QString> storedSeniorIds() const;
    void showSeniorIds();
    void showTooltip();
    void reprint();
    int grossColumn() const;
    // The layout's column widths, from the grid's width (a column of the lines past the layout's
    // keeps the grid's default width).
    void setColumnWidths();

    const Kind kind_;
    std::unique_ptr<Ui::frmListPosted> ui;
    posted::PostedLinesModel* lines_ = nullptr;
    // The patient loaded by the last find: the flags are written for it, never for the box text.
    QString patientId_;
    QString hospitalNumber_;
    kit::LookupBox patientBox_;    // txtFind, over the listed patient
    bool settingFromFind_ = false; // a box is being set from its stored flag
    // The list's width as first laid out, in twips.
    int gridTwips_ = 0;
};

// The out-patient twin: an out-patient visit's lines, found by OPD number or from the list of
// visits.
class frmListPostedOP : public frmListPosted {
    Q_OBJECT
public:
    explicit frmListPostedOP(QWidget* parent = nullptr) : frmListPosted(Kind::OutPatient, parent) {}
};

// The employee variant: every visit of one hospital number, reprinting each line's slip through
// the out-patient reprints with the line's own OPD number.
class frmListPostedEM : public frmListPosted {
    Q_OBJECT
public:
    explicit frmListPostedEM(QWidget* parent = nullptr) : frmListPosted(Kind::Employee, parent) {}
};
