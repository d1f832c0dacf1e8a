/*
 * A dialog that edits the "Printer" settings used for labels: whether the "Barcode" printer is
 * chosen, the barcode font name and its size. Form_Load runs at first show and fills the controls
 * from the stored settings. The check box is saved when it is clicked, while font and size are
 * saved only when OK passes its checks, and the dialog closes only when both saves succeed.
 */
#include "core/frmBarcodeSettings.h"

#include "core/Conversions.h"
#include "core/DialogArt.h"
#include "core/WindowKit.h"
#include "platform/MsgBox.h"
#include "platform/Settings.h"
#include "ui_frmBarcodeSettings.h"

#include <cmath>

namespace {

const QString kSection = QStringLiteral("Printer");
// The same fallback PrintBarcodeLine uses for a missing or empty font.
const QString kDefaultFont = QStringLiteral("Code 128");

// Text that starts with a number ("12", "12pt", " 7.5") shows as that number; anything else
// shows as it is stored, so that the user sees what to put right.
QString sizeShown(const QString& stored) {
    const QString t = stored.trimmed();
    // A sign or point counts only when a digit or point follows it, so "-" alone or "+x" is shown
    // as stored.
    const bool startsWithNumber =
        !t.isEmpty() && (t.at(0).isDigit() ||
                         (t.size() > 1 && (t.at(0) == u'.' || t.at(0) == u'-' || t.at(0) == u'+') &&
                          (t.at(1).isDigit() || t.at(1) == u'.')));
    if (!startsWithNumber)
        return stored;
    // With 15 significant digits in 'g' form, for example "12.50" shows as "12.5" and "12pt" as
    // "12".
    return QString::number(conv::leadingNumber(t), 'g', 15);
}

} // namespace

frmBarcodeSettings::frmBarcodeSettings(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmBarcodeSettings>()) {
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    setFixedSize(size());
    connect(ui->chkUseHardCode, &QCheckBox::clicked, this,
            &frmBarcodeSettings::chkUseHardCode_Click);
    connect(ui->cmdOK, &QPushButton::clicked, this, &frmBarcodeSettings::cmdOK_Click);
    // Form_Load is deferred to the first show, with the dialog centred on the screen.
    kit::loadOnFirstShow(*this, kit::Placement::CentreOnScreen, [this] { Form_Load(); });
}

frmBarcodeSettings::~frmBarcodeSettings() = default;

void frmBarcodeSettings::Form_Load() {
    using platform::settings::GetSetting;
    // The leading number is rounded, so "1" and "1.2" tick the box while "0" or "2" leave it
    // clear.
    const double useHardCode = std::rint(
        conv::leadingNumber(GetSetting(kSection, QStringLiteral("Barcode"), QStringLiteral("0"))));
    ui->chkUseHardCode->setChecked(useHardCode == 1);
    ui->txtFont->setText(GetSetting(kSection, QStringLiteral("Font"), kDefaultFont));
    ui->txtSize->setText(
        sizeShown(GetSetting(kSection, QStringLiteral("FontSize"), QStringLiteral("25"))));
    ui->txtFont->setFocus();
}

// The choice is stored at once, whether or not the window is closed with OK.
void frmBarcodeSettings::chkUseHardCode_Click() {
    // Stored as "1" or "0". When the save fails, the box keeps its new tick and only the message
    // is shown.
    if (!platform::settings::SaveSetting(kSection, QStringLiteral("Barcode"),
                                         ui->chkUseHardCode->isChecked() ? QStringLiteral("1")
                                                                         : QStringLiteral("0")))
        platform::MsgBox(platform::settings::NotSavedMessage(), platform::vbExclamation);
}

void frmBarcodeSettings::cmdOK_Click() {
    // An empty font name is refused: the default is put back into the box and nothing is saved.
    if (ui->txtFont->text().isEmpty()) {
        platform::MsgBox(QStringLiteral("Invalid Barcode!"));
        ui->txtFont->setText(kDefaultFont);
        ui->txtFont->setFocus();
        return;
    }
    const QString size = ui->txtSize->text();
    // Refused only when the text is not numeric and its leading number is not positive. "abc" and
    // "-3pt" are refused, "12pt" passes and is saved as typed, and a plain number such as "-3"
    // passes the first test.
    if (!conv::isNumeric(size) && conv::leadingNumber(size) <= 0) {
        platform::MsgBox(QStringLiteral("Invalid Size!"));
        ui->txtSize->setFocus();
        return;
    }
    // Not saved, the window stays open with what was typed.
    if (!platform::settings::SaveSetting(kSection, QStringLiteral("Font"), ui->txtFont->text()) ||
        !platform::settings::SaveSetting(kSection, QStringLiteral("FontSize"), size)) {
        platform::MsgBox(platform::settings::NotSavedMessage(), platform::vbExclamation);
        return;
    }
    accept();
}
