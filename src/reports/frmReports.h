#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class frmReports;
}

// "Reports": one report date for the daily reports (income, discharges, discharge notices). The
// caller sets ReportType; the window stays open after each report so that several can be made.
class frmReports : public QDialog {
    Q_OBJECT
public:
    explicit frmReports(QWidget* parent = nullptr);
    ~frmReports() override;

    // What survives between showings.
    struct State {
        qint16 ReportType = 0;
    };
    static State& state();
    static void resetState();
    static void setReportType(qint16 type) { state().ReportType = type; }

    // The caption and the viewer's report of a report type (0: none, Generate does nothing).
    static QString captionFor(qint16 type);
    static qint16 viewerReportFor(qint16 type);

    void cmdGenerate_Click();

private:
    std::unique_ptr<Ui::frmReports> ui;
};

// A report window's frame: fixed size, a title and a close box, nothing to minimise.
void fixReportWindow(QDialog& window);
