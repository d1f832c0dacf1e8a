/*
 * Shows the frameless "code not accepted" box centred on its owner and reports the chosen button
 * through the program-wide barcode flags. The flags get their starting values when the box first
 * shows. Each button then sets its own flag and closes the box. The close button uses done because
 * reject is overridden to do nothing.
 */
#include "core/frmMessageBoxBarCode.h"

#include "core/DialogArt.h"
#include "core/WindowKit.h"
#include "core/mdlMain.h"
#include "ui_frmMessageBoxBarCode.h"

#include <QApplication>
#include <QPainter>

using namespace mdlMain;

namespace {
constexpr int kStripHeight = 26;
}

frmMessageBoxBarCode::frmMessageBoxBarCode(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmMessageBoxBarCode>()) {
    ui->setupUi(this);
    // The window has no frame, so paintEvent draws the strip that stands in for the title bar, and
    // the border. The designer size is then fixed.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setFixedSize(size());
    connect(ui->cmdChange, &QPushButton::clicked, this, &frmMessageBoxBarCode::cmdChange_Click);
    connect(ui->cmdCancel, &QPushButton::clicked, this, &frmMessageBoxBarCode::cmdCancel_Click);
    connect(ui->cmdRetry, &QPushButton::clicked, this, &frmMessageBoxBarCode::cmdRetry_Click);
    connect(ui->Command1, &QPushButton::clicked, this, &frmMessageBoxBarCode::Command1_Click);
    kit::loadOnFirstShow(*this, kit::Placement::CentreOnOwner, [this] { Form_Load(); });
}

frmMessageBoxBarCode::~frmMessageBoxBarCode() = default;

void frmMessageBoxBarCode::Form_Load() {
    gblnBarcodeChange = true;
    gblnBarcodeRetry = false;
    gblnBarcodeCancel = false;
    gblnBarcodeClosed = false;
}

void frmMessageBoxBarCode::cmdChange_Click() {
    gblnBarcodeChange = true;
    accept();
}

void frmMessageBoxBarCode::cmdCancel_Click() {
    gblnBarcodeCancel = true;
    accept();
}

void frmMessageBoxBarCode::cmdRetry_Click() {
    gblnBarcodeRetry = true;
    accept();
}

void frmMessageBoxBarCode::Command1_Click() {
    gblnBarcodeClosed = true;
    // This uses done and not reject because the overridden reject ignores Esc and closing, so this
    // is the only way to end with Rejected.
    done(QDialog::Rejected);
}

void frmMessageBoxBarCode::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter p(this);
    // A strip in the highlight colour stands for the title bar.
    p.fillRect(QRect(0, 0, width(), kStripHeight),
               QApplication::palette().color(QPalette::Highlight));
    p.setPen(QApplication::palette().color(QPalette::Dark));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
