/*
 * Builds the main window from its designer form and adds two status bar panels, one holding the
 * employee's name and one holding the session's server name.
 */
#include "core/frmPharma.h"

#include "core/mdlMain.h"
#include "ui_frmPharma.h"

#include <QLabel>
#include <QStatusBar>

frmPharma::frmPharma(QWidget* parent) : QMainWindow(parent), ui(std::make_unique<Ui::frmPharma>()) {
    ui->setupUi(this);
    panelEmployee = new QLabel(mdlMain::gstrEmployeeName, this);
    // This panel is blank when no session component exists.
    panelServer = new QLabel(
        mdlMain::SessionComponent ? mdlMain::SessionComponent->ServerName : QString(), this);
    ui->sbrPharma->addWidget(panelEmployee, 1);
    ui->sbrPharma->addWidget(panelServer, 1);
}

frmPharma::~frmPharma() = default;
