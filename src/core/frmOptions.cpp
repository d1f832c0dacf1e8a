/*
 * Edits two options, the senior-citizen discount and the refresh rate, through the program-wide
 * options component. The options are read when the window first shows and written when OK is
 * pressed. Both entries must read as 16-bit whole numbers; when they do, they go to the
 * program-wide globals and to the component, and the window closes. Component errors, including a
 * missing component, are shown in an error box.
 */
#include "core/frmOptions.h"

#include "core/Conversions.h"
#include "core/DialogArt.h"
#include "core/WindowKit.h"
#include "core/mdlMain.h"
#include "platform/AppError.h"
#include "platform/MsgBox.h"
#include "ui_frmOptions.h"

#include <optional>

using namespace mdlMain;

namespace {

// The leading number of a text as a 16-bit integer; nothing when it does not fit one.
std::optional<qint16> wholeNumber(const QString& text) {
    try {
        // Any AppError from the conversion becomes an empty result; for example, 40000 does not
        // fit in 16 bits.
        return conv::toInteger16(conv::leadingNumber(text));
    } catch (const platform::AppError&) {
        return std::nullopt;
    }
}

void showError(const QString& description) {
    platform::MsgBox(description, platform::vbCritical, QStringLiteral("Error"));
}

suite::OptionsComponent& options() {
    // A missing component becomes AppError 91, which both callers catch and show like any other
    // component error.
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
    kit::loadOnFirstShow(*this, kit::Placement::CentreOnScreen, [this] { Form_Load(); });
}

frmOptions::~frmOptions() = default;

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
