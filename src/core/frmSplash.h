#pragma once

#include <QDialog>
#include <memory>

class QLabel;
class QProgressBar;

namespace Ui {
class frmSplash;
}

// Shown while the program connects to the hospital's databases; its bar steps once for every
// component connected.
class frmSplash : public QDialog {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);
    ~frmSplash() override;

    QLabel* lblLoading = nullptr;
    QProgressBar* pb = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<Ui::frmSplash> ui;
};
