#include "core/frmPriceInOut.h"
#include "platform/widgets/EnterKey.h"

#include "core/Conversions.h"
#include "core/DialogArt.h"
#include "core/LineLimits.h"
#include "core/mdlMain.h"
#include "platform/MsgBox.h"
#include "ui_frmPriceInOut.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>

namespace {
const bool frmPriceInOutResetRegistered = mdlMain::registerStateReset(&frmPriceInOut::resetState);
} // namespace

namespace {

const QString kPriceTitle = QStringLiteral("Message");
const QString kPriceFormat = QStringLiteral("######0.00");

// A focus move the user made inside the window (not a message box or another window taking it).
bool leftByUser(Qt::FocusReason reason) {
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

} // namespace

frmPriceInOut::frmPriceInOut(QWidget* parent)
    : PictureDialog(parent, Keys::ToControls), ui(std::make_unique<Ui::frmPriceInOut>()) {
    ui->setupUi(this);
    pictureButton(ui->imgProceed_0, ui->imgProceed_1, QStringLiteral("Proceed with transaction."),
                  dialogart::Glyph::Check, QColor(0x23, 0x8b, 0x57),
                  [this](int index) { imgProceed_Click(index); });
    ui->txtNewPrice->installEventFilter(this);
    ui->txtTotalAmount->installEventFilter(this);
    connect(ui->txtNewPrice, &QLineEdit::textEdited, this, [this] { showTotal(); });
    loadOnFirstShow([this] { Form_Load(); });
}

frmPriceInOut::~frmPriceInOut() = default;

void frmPriceInOut::Form_Load() {
    const State& s = state();
    ui->lblCaption->setText(QStringLiteral("Change In-Patient Price"));
    ui->lblDesc->setText(s.ItemDesc);
    ui->lblOldPrice->setText(s.ItemPrice.format(kPriceFormat));
    ui->lblQuantity->setText(conv::plainNumber(s.LineQuantity));
    ui->txtNewPrice->setText(s.NewItemPrice.format(QStringLiteral("#######0.00")));
    ui->txtTotalAmount->setText(s.TotalAmount.format(kPriceFormat));
    focusNewPrice();
}

void frmPriceInOut::focusNewPrice() {
    ui->txtNewPrice->setFocus();
    ui->txtNewPrice->selectAll();
}

// The new price must be a number above 0 and not below the actual price; a refused price is put
// back and the box keeps the focus. A price that passes shows its line total.
bool frmPriceInOut::checkPrice() {
    checking_ = true;
    const QString text = ui->txtNewPrice->text();
    bool passed = false;
    // A price is money: one typed with a fraction of a centavo is charged to the centavo.
    const std::optional<platform::Money> typed = platform::Money::parse(text);
    const double quantity = state().LineQuantity;
    const QString notValid = QStringLiteral("Please enter valid amount.");
    // A price past what the hospital stores, or whose line would be, is refused as too large.
    QString refusal = !conv::isNumeric(text) || !(conv::numericValue(text) > 0)
                          ? notValid
                          : limits::PriceRefusal(text, quantity);
    if (refusal.isEmpty() && (!typed || *typed <= platform::Money()))
        refusal = notValid;
    if (!refusal.isEmpty()) {
        platform::MsgBox(refusal, platform::vbInformation, kPriceTitle);
        ui->txtNewPrice->setText(ui->lblOldPrice->text());
    } else {
        const platform::Money actual = platform::Money::shown(ui->lblOldPrice->text());
        if (*typed < actual) {
            platform::MsgBox(
                QStringLiteral(
                    "New price must be greater than actual price. click ok to continue."),
                platform::vbInformation, kPriceTitle);
            ui->txtNewPrice->setText(actual.plain());
        } else {
            passed = true;
        }
    }
    showTotal();
    if (!passed)
        focusNewPrice();
    checking_ = false;
    return passed;
}

void frmPriceInOut::showTotal() {
    const std::optional<platform::Money> price = platform::Money::parse(ui->txtNewPrice->text());
    ui->txtTotalAmount->setText(price && *price > platform::Money()
                                    ? price->times(state().LineQuantity).format(kPriceFormat)
                                    : QString());
}

bool frmPriceInOut::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->txtNewPrice) {
        if (event->type() == QEvent::FocusIn) {
            ui->txtNewPrice->selectAll();
        } else if (event->type() == QEvent::FocusOut && !checking_ &&
                   leftByUser(static_cast<QFocusEvent*>(event)->reason())) {
            checkPrice();
        } else if (event->type() == QEvent::KeyPress &&
                   platform::isEnterKey(static_cast<QKeyEvent*>(event))) {
            if (checkPrice()) {
                checking_ = true; // the price has just passed; leaving the box needs no second look
                ui->txtTotalAmount->setFocus();
                checking_ = false;
            }
            return true;
        }
    } else if (watched == ui->txtTotalAmount && event->type() == QEvent::KeyPress &&
               platform::isEnterKey(static_cast<QKeyEvent*>(event))) {
        proceed();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmPriceInOut::keyPressEvent(QKeyEvent* event) {
    // Esc has nothing to cancel, and Enter belongs to the boxes.
    if (event->key() == Qt::Key_Escape || platform::isEnterKey(event))
        return;
    QDialog::keyPressEvent(event);
}

void frmPriceInOut::imgProceed_Click(int) {
    proceed();
}

// The price rule holds on every way out: a click proceeds only with a price the keyboard would
// have let through.
void frmPriceInOut::proceed() {
    if (!checkPrice())
        return;
    State& s = state();
    const platform::Money price =
        platform::Money::parse(ui->txtNewPrice->text()).value_or(platform::Money());
    const platform::Money total = price.times(s.LineQuantity);
    ui->txtTotalAmount->setText(total.plain());
    s.ItemPrice = price;
    s.TotalAmount = total;
    accept();
}

void frmPriceInOut::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    dialogart::paintFace(p, rect(), QColor(0xf4, 0xf8, 0xfc), QColor(0xe2, 0xea, 0xf2),
                         QColor(0x2e, 0x6d, 0xa4));
    // The caption strip.
    QLinearGradient strip(0, 0, width(), 0);
    strip.setColorAt(0, QColor(0x1d, 0x5a, 0x8c));
    strip.setColorAt(1, QColor(0x2e, 0x84, 0xb8));
    p.fillRect(QRect(1, 1, width() - 2, 42), strip);
}
