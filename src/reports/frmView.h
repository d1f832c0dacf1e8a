#pragma once

#include "core/Door.h"
#include "platform/report/PageModel.h"

#include <QDialog>
#include <memory>

class QLabel;
class QPushButton;

namespace platform::report {
class Report;
class ReportViewer;
enum class ExportFormat;
} // namespace platform::report

// "View Report": the one window in which the program shows its lists and management reports.
// Callers set the inputs the report reads and WhatReport (1 to 27), then show it; its load opens
// the report file, fills the parameter fields from the inputs, points the tables at the
// hospital's database and shows the report in the viewer control, from which the user prints
// and exports it. Enter closes it; Esc does not.
class frmView : public QDialog {
    Q_OBJECT
public:
    explicit frmView(QWidget* parent = nullptr);
    ~frmView() override;

    // What survives between showings: the inputs, never cleared by the window.
    struct State : door::ReportInputs {
        qint16 WhatReport = 0;
    };
    static State& state();
    static void resetState();

    // The load: runs at the first showing.
    void Form_Load();

    void cmdPrint_Click();
    void cmdMore_Click();
    void imgPrint_Click();
    void imgExcel_Click();
    void imgRTF_Click();

    platform::report::ReportViewer* viewer() const { return CRViewer1; }
    // Whether the load prepared a report (false after a failure: the viewer stays empty), and
    // the report it opened.
    bool hasReport() const;
    const platform::report::Report* report() const { return report_.get(); }

    // The filter of the export dialog in the system's form ("Microsof Excel (*.xls)|*.xls").
    static QString exportFilter(platform::report::ExportFormat format);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadReport();
    // Prints what the viewer shows through the print dialog; a failure is shown.
    void printReport();
    void exportReport(platform::report::ExportFormat format);

    platform::report::ReportViewer* CRViewer1 = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdMore = nullptr;
    QWidget* pctMore = nullptr;
    std::shared_ptr<const platform::report::Report> report_;
};
