#pragma once

#include "core/LookupBox.h"

#include <QDialog>
#include <memory>

namespace Ui {
class frmDispReport;
}

// "Dispenser Report": finds one dispenser and shows either the postings of one day (11) or the
// drug distribution over a range (20). Stays open after the report is shown; Esc closes it.
class frmDispReport : public QDialog {
    Q_OBJECT
public:
    explicit frmDispReport(QWidget* parent = nullptr);
    ~frmDispReport() override;

    void cmdSearch_Click();
    void cmdGenerate_Click();
    void optDaily_Click(int Index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    // The dispenser of the code typed, else one picked from the list: true when found.
    bool findDispenser();

    std::unique_ptr<Ui::frmDispReport> ui;
    kit::LookupBox dispenserBox_; // txtIssued, over the dispenser whose name the window shows
};
