#pragma once

#include "core/LookupBox.h"

#include <QDialog>
#include <memory>

namespace Ui {
class frmPostedDrugs;
}

// "Drugs Consumption Report": finds one drug and takes a cut-off range for its distribution
// report, plain (7) or as the logbook with doctors (22). Stays open after the report is shown.
class frmPostedDrugs : public QDialog {
    Q_OBJECT
public:
    explicit frmPostedDrugs(QWidget* parent = nullptr);
    ~frmPostedDrugs() override;

    // What survives between showings: the drug last found.
    struct State {
        QString strDrugName; // "name description (supplier)"
        QString drugCode;    // its code, which Generate passes
    };
    static State& state();
    static void resetState();

    void cmdFind_Click();
    void cmdGenerate_Click();
    void chkAll_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    // The drug of the code or name typed: true when found (its labels shown).
    bool findDrug();

    std::unique_ptr<Ui::frmPostedDrugs> ui;
    kit::LookupBox drugBox_; // txtFind, over the drug found in this showing
};
