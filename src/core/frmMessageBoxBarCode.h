#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class frmMessageBoxBarCode;
}

// "CODE NOT ACCEPTED": a scanned label does not belong to the line being confirmed. The answer
// goes back through the program-wide flags gblnBarcodeChange, gblnBarcodeRetry,
// gblnBarcodeCancel and gblnBarcodeClosed.
class frmMessageBoxBarCode : public QDialog {
    Q_OBJECT
public:
    explicit frmMessageBoxBarCode(QWidget* parent = nullptr);
    ~frmMessageBoxBarCode() override;

    void cmdChange_Click();
    void cmdCancel_Click();
    void cmdRetry_Click();
    void Command1_Click();

public slots:
    // Only the four buttons answer.
    void reject() override {}

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Form_Load();

    std::unique_ptr<Ui::frmMessageBoxBarCode> ui;
};
