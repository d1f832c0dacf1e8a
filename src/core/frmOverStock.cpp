/*
 * Asks what to do when a committed quantity is more than the stock on hand, with three picture
 * buttons: proceed, find a substitute, or cancel. A keyboard highlight, numbered 1 to 3 and
 * indexing buttons_, starts on Proceed when the window first shows. Tab, Down and Up move it,
 * Enter answers for the highlighted button, and Esc cancels. Every answer stores its code in the
 * window state and accepts.
 */
#include "core/frmOverStock.h"

#include "core/DialogArt.h"
#include "core/PictureButton.h"
#include "core/mdlMain.h"
#include "ui_frmOverStock.h"

#include <QKeyEvent>
#include <QPainter>

namespace {
const bool frmOverStockResetRegistered = mdlMain::registerStateReset(&frmOverStock::resetState);
} // namespace

frmOverStock::frmOverStock(QWidget* parent)
    : PictureDialog(parent, Keys::ToDialog), ui(std::make_unique<Ui::frmOverStock>()) {
    ui->setupUi(this);
    // The array order matches the highlight numbers: index 0 is Proceed (1), index 1 is Find (2),
    // and index 2 is Cancel (3).
    buttons_[0] =
        pictureButton(ui->imgProceed_0, ui->imgProceed_1,
                      QStringLiteral("Proceed with transaction."), dialogart::Glyph::Check,
                      QColor(0x23, 0x8b, 0x57), [this](int index) { imgProceed_Click(index); });
    buttons_[1] =
        pictureButton(ui->imgFind_0, ui->imgFind_1, QStringLiteral("Find substitute drug."),
                      dialogart::Glyph::Search, QColor(0x24, 0x6b, 0xb3),
                      [this](int index) { imgFind_Click(index); });
    buttons_[2] = pictureButton(ui->imgCancel_0, ui->imgCancel_1, QStringLiteral("Cancel"),
                                dialogart::Glyph::Cross, QColor(0xb8, 0x3b, 0x32),
                                [this](int index) { imgCancel_Click(index); });
    // The button under the mouse is the only one lit; the keyboard highlight stays where it was,
    // for Enter.
    for (PictureButton* button : buttons_)
        connect(button, &PictureButton::hovered, this, [this, button] { showTwinOf(button); });
    loadOnFirstShow([this] { Form_Load(); });
}

frmOverStock::~frmOverStock() = default;

void frmOverStock::Form_Load() {
    highlight_ = 0;
    // From 0, a forward move lands on 1, so the window opens with Proceed highlighted.
    moveHighlight(true);
    setFocus();
}

void frmOverStock::moveHighlight(bool forward) {
    if (forward)
        highlight_ = qint16(highlight_ % 3 + 1);
    else
        highlight_ = qint16(highlight_ <= 1 ? 3 : highlight_ - 1);
    // highlight_ is 1 to 3 here, so the index stays inside the array.
    showTwinOf(buttons_[highlight_ - 1]);
}

void frmOverStock::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Down:
        moveHighlight(true);
        break;
    case Qt::Key_Up:
        moveHighlight(false);
        break;
    case Qt::Key_Escape:
        answer(QStringLiteral("X"));
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Highlight 3 maps to "X", the same code that Esc and Cancel give.
        answer(highlight_ == 1   ? QStringLiteral("1")
               : highlight_ == 2 ? QStringLiteral("2")
                                 : QStringLiteral("X"));
        break;
    default:
        break;
    }
}

void frmOverStock::imgProceed_Click(int) {
    answer(QStringLiteral("1"));
}

void frmOverStock::imgFind_Click(int) {
    answer(QStringLiteral("2"));
}

void frmOverStock::imgCancel_Click(int) {
    answer(QStringLiteral("X"));
}

void frmOverStock::answer(const QString& choice) {
    state().Choice = choice;
    accept();
}

void frmOverStock::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    dialogart::paintFace(p, rect(), QColor(0xff, 0xf8, 0xec), QColor(0xfb, 0xe7, 0xc6),
                         QColor(0xc9, 0x8a, 0x3a));
    // A warm disc behind the hand.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xe0, 0x4f, 0x3a, 40));
    p.drawEllipse(QPointF(72, 112), 62, 62);
    dialogart::paintHand(p, QRectF(22, 36, 100, 150));

    QFont font = this->font();
    font.setPointSizeF(12);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0x8a, 0x24, 0x1b));
    // Word wrap lets the sentence break within the 58-pixel box to the right of the hand.
    p.drawText(QRect(146, 18, width() - 164, 58),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
               QStringLiteral("Stock is not available to fill subscription."));
}
