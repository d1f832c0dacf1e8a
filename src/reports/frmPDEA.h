#pragma once

#include "core/Door.h"

#include <QDialog>
#include <QString>
#include <optional>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

// "PDEA REPORT": the inputs of the regulated-drug report (report 25): one stock location of those
// the database lists for it, one regulated drug of that location found by its code or through the
// item search, and a date range. "Generate Report" closes the window and hands the inputs over
// (handedOver()); door::ShowPDEA then shows the report beside the main window.
class frmPDEA : public QDialog {
    Q_OBJECT
public:
    explicit frmPDEA(QWidget* parent = nullptr);

    // Fills the location box from the locations the database lists for the report.
    void LoadPdeaLocations();
    // Whether the item is a regulated item of the chosen location; when it is, the drug box
    // takes its name and description and its id.
    bool FindPdeaItem(const QString& itemId);

    void cboLocation_Validate();
    void cmdSearch_Click();
    void cmdOK_Click();

    // The chosen ids, as the system keeps them in the boxes' Tag.
    const QString& locationTag() const { return locationTag_; }
    const QString& drugTag() const { return drugTag_; }

    // The report's inputs, once "Generate Report" has accepted them.
    const std::optional<door::ReportInputs>& handedOver() const { return handedOver_; }

    QComboBox* cboLocation = nullptr;
    QLineEdit* txtDRUG = nullptr;
    QPushButton* cmdSearch = nullptr;
    QDateEdit* dtStartDate = nullptr;
    QDateEdit* DTEndDate = nullptr;
    QPushButton* cmdOK = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void takeDrug(const QString& text, const QString& id);
    void openItemSearch(const QString& text);

    QString locationTag_;
    QString drugTag_;
    std::optional<door::ReportInputs> handedOver_;
};
