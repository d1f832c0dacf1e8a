#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class frmVerification;
}

// "Verification": checks that a billing reference number exists, for the verification report.
class frmVerification : public QDialog {
    Q_OBJECT
public:
    explicit frmVerification(QWidget* parent = nullptr);
    ~frmVerification() override;

    // What survives between showings.
    struct State {
        qint16 ReportType = 0; // the viewer's report to show
    };
    static State& state();
    static void resetState();

    static qint16 ReportType() { return state().ReportType; }
    static void setReportType(qint16 value) { state().ReportType = value; }

    // The reference check run when the focus leaves the field for any control but Cancel.
    // Returns true when the focus must stay in the field.
    bool txtRefNum_Validate();
    void optOptions_Click(int Index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<Ui::frmVerification> ui;
    bool validating_ = false;
};
