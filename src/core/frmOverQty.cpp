/*
 * Asks whether a large committed line is correct, showing the drug, quantity, unit price and line
 * value. ConfirmLargeLine is the entry point. It lets small lines through without asking;
 * otherwise it stores the line in the window state, clears the answer and shows the window
 * modally, and Form_Load reads that state when the window first shows. Yes records 1, No and Esc
 * record 2, and the caller keeps the line unless the answer is 2.
 */
#include "core/frmOverQty.h"

#include "core/Conversions.h"
#include "core/DialogArt.h"
#include "core/mdlMain.h"
#include "platform/Modal.h"
#include "ui_frmOverQty.h"

#include <QKeyEvent>
#include <QPainter>

namespace {

const bool frmOverQtyResetRegistered = mdlMain::registerStateReset(&frmOverQty::resetState);

constexpr double kLargeQuantity = 100;
// 500000 centavos sets a limit of 5000.00 on the line value.
constexpr platform::Money kLargeAmount = platform::Money::fromCentavos(500000);

} // namespace

frmOverQty::frmOverQty(QWidget* parent)
    : PictureDialog(parent, Keys::ToDialog), ui(std::make_unique<Ui::frmOverQty>()) {
    ui->setupUi(this);
    pictureButton(ui->imgYes_0, ui->imgYes_1, QStringLiteral("YES"), dialogart::Glyph::Check,
                  QColor(0x23, 0x8b, 0x57), [this](int index) { imgYes_Click(index); });
    pictureButton(ui->imgNo_0, ui->imgNo_1, QStringLiteral("NO"), dialogart::Glyph::Cross,
                  QColor(0xb8, 0x3b, 0x32), [this](int index) { imgNo_Click(index); });
    loadOnFirstShow([this] { Form_Load(); });
}

frmOverQty::~frmOverQty() = default;

bool frmOverQty::IsLargeLine(double quantity, platform::Money unitPrice) {
    // Both limits are strict: 100 units is not large but 101 is. 50 units at 120.00 make 6000.00,
    // which is large by value alone.
    return quantity > kLargeQuantity || unitPrice.times(quantity) > kLargeAmount;
}

bool frmOverQty::ConfirmLargeLine(QWidget* parent, const QString& drugName, double quantity,
                                  platform::Money unitPrice) {
    if (!IsLargeLine(quantity, unitPrice))
        return true;
    // The state is filled before the window is built because Form_Load reads it when the window
    // first shows.
    setDrugName(drugName);
    setQuantity(quantity);
    setUnitPrice(unitPrice);
    // Only this showing's answer counts.
    setChoice(0);
    frmOverQty dialog(parent);
    platform::showModal(dialog);
    // A window closed without an answer leaves Choice at 0, which keeps the line.
    return Choice() != 2;
}

void frmOverQty::Form_Load() {
    const State& s = state();
    const QString money = QStringLiteral("#######.00");
    ui->lblLabel_0->setText(s.DrugName);
    ui->lblLabel_4->setText(conv::plainNumber(s.Quantity));
    ui->lblLabel_5->setText(s.UnitPrice.format(money));
    // The line value is computed again from the state: 150 units at 12.50 show 1875.00.
    ui->lblLabel_6->setText(s.UnitPrice.times(s.Quantity).format(money));
    setFocus();
}

void frmOverQty::keyPressEvent(QKeyEvent* event) {
    // Esc answers No; other keys are not passed on.
    if (event->key() == Qt::Key_Escape)
        answer(2);
}

void frmOverQty::imgYes_Click(int) {
    answer(1);
}

void frmOverQty::imgNo_Click(int) {
    answer(2);
}

void frmOverQty::answer(qint16 choice) {
    state().Choice = choice;
    accept();
}

void frmOverQty::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    dialogart::paintFace(p, rect(), QColor(0xf4, 0xf8, 0xfc), QColor(0xdd, 0xe8, 0xf3),
                         QColor(0x6f, 0x8b, 0xa8));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2e, 0x6d, 0xa4, 36));
    p.drawEllipse(QPointF(72, 118), 62, 62);
    dialogart::paintRaisedFinger(p, QRectF(24, 40, 100, 150));

    QFont heading = font();
    heading.setPointSizeF(15);
    heading.setBold(true);
    p.setFont(heading);
    p.setPen(QColor(0xb0, 0x26, 0x1c));
    p.drawText(QRect(140, 12, width() - 156, 32), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Transaction Suspended"));

    QFont text = font();
    text.setPointSizeF(10);
    p.setFont(text);
    p.setPen(QColor(0x24, 0x34, 0x46));
    p.drawText(QRect(140, 44, width() - 156, 22), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Pls. verify the following quantities"));

    p.setPen(QPen(QColor(0x6f, 0x8b, 0xa8, 120), 1));
    // The half-pixel y places the one-pixel antialiased line on whole pixels.
    p.drawLine(QPointF(140, 206.5), QPointF(width() - 18, 206.5));

    text.setBold(true);
    text.setPointSizeF(11);
    p.setFont(text);
    p.setPen(QColor(0x10, 0x26, 0x3a));
    p.drawText(QRect(140, 214, width() - 156, 28), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Are the enries correct?"));
}
