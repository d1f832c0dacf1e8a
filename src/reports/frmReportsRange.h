#pragma once

#include "core/LookupBox.h"

#include <QDialog>
#include <memory>

namespace Ui {
class frmReportsRange;
}

// "Reports" over a range of dates: the income summary, whose figures it rebuilds first, and the
// senior-citizen dispensed report, which may be narrowed to one supplier. The caller sets
// ReportType; the window stays open after each report.
class frmReportsRange : public QDialog {
    Q_OBJECT
public:
    explicit frmReportsRange(QWidget* parent = nullptr);
    ~frmReportsRange() override;

    // What survives between showings.
    struct State {
        qint16 ReportType = 0; // 1 income summary, 27 senior-citizen dispensed report
    };
    static State& state();
    static void resetState();
    static void setReportType(qint16 type) { state().ReportType = type; }

    static QString captionFor(qint16 type);

    void cmdGenerate_Click();
    // The supplier search ("..." or Enter in the supplier code).
    void cmdSearch_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void generateIncomeSummary(const QString& start, const QString& end);

    std::unique_ptr<Ui::frmReportsRange> ui;
    // The supplier of the code in the box, or none for an empty box: true when taken.
    bool findSupplier();
    kit::LookupBox supplierBox_; // txtSupplierCode, over the supplier whose name the window shows
};
