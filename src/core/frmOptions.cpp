#include "core/frmOptions.h"

#include "core/Conversions.h"
#include "core/DialogArt.h"
#include "core/mdlMain.h"
#include "platform/AppError.h"
#include "platform/MsgBox.h"
#include "ui_frmOptions.h"

#include <QShowEvent>
#include <cmath>
#include <limits>
#include <optional>

using namespace mdlMain;

namespace {

// The leading number of a text rounded to a whole number, halves to the even neighbour;
// nothing when it does not fit a 16-bit integer.
std::optional<qint16> wholeNumber(const QString& text) {
    const double value = std::rint(conv::leadingNumber(text));
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return qint16(value);
}

void showError(const QString& description) {
    platform::MsgBox(description, platform::vbCritical, QStringLiteral("Error"));
}

suite::OptionsComponent& options() {
    if (!OptionsComponent)
        throw platform::AppError(91,
                                 QStringLiteral("Object variable or With block variable not set"),
                                 QStringLiteral("frmOptions"));
    return *OptionsComponent;
}

} // namespace

frmOptions::frmOptions(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::frmOptions>()) {
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    setFixedSize(size());
    connect(ui->cmdOK, &QPushButton::clicked, this, &frmOptions::cmdOK_Click);
}

frmOptions::~frmOptions() = default;

void frmOptions::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (loaded_ || event->spontaneous())
        return;
    loaded_ = true;
    dialogart::centreOnScreen(*this);
    Form_Load();
}

void frmOptions::Form_Load() {
    try {
        suite::OptionsComponent& component = options();
        component.GetOptions();
        ui->txtSCDiscount->setText(component.SeniorCitizenDiscount.toString());
        ui->txtRefreshRate->setText(component.CommunicationTimer.toString());
    } catch (const platform::AppError& e) {
        showError(e.description());
    }
    ui->txtSCDiscount->setFocus();
    ui->txtSCDiscount->selectAll();
}

void frmOptions::cmdOK_Click() {
    const auto minutes = wholeNumber(ui->txtRefreshRate->text());
    const auto percent = wholeNumber(ui->txtSCDiscount->text());
    if (!minutes || !percent) {
        // Too large for the option: say so and keep the window open with what was typed.
        showError(QStringLiteral("Overflow"));
        (minutes ? ui->txtSCDiscount : ui->txtRefreshRate)->setFocus();
        return;
    }
    try {
        gintCommunicationTimer = *minutes;
        gintSeniorDiscount = *percent;
        options().UpdateOptions(gintCommunicationTimer, gintSeniorDiscount);
    } catch (const platform::AppError& e) {
        showError(e.description());
        return;
    }
    accept();
}
