#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class frmBarcodeSettings;
}

// "Barcode Settings": the per-user settings the item labels are printed with.
class frmBarcodeSettings : public QDialog {
    Q_OBJECT
public:
    explicit frmBarcodeSettings(QWidget* parent = nullptr);
    ~frmBarcodeSettings() override;

    void chkUseHardCode_Click();
    void cmdOK_Click();

protected:
private:
    void Form_Load();

    std::unique_ptr<Ui::frmBarcodeSettings> ui;
};
