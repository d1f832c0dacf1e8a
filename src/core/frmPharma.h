/*
 * Declares the main window. The constructor creates its two status panels with the window as their
 * Qt parent.
 */
#pragma once

#include <QMainWindow>
#include <memory>

class QLabel;

namespace Ui {
class frmPharma;
}

// The program's main window; the request board.
class frmPharma : public QMainWindow {
    Q_OBJECT
public:
    explicit frmPharma(QWidget* parent = nullptr);
    ~frmPharma() override;

private:
    std::unique_ptr<Ui::frmPharma> ui;
    QLabel* panelEmployee = nullptr;
    QLabel* panelServer = nullptr;
};
