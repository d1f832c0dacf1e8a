// The employee window's lines (the item and dosage lookups, the quantity's commit, clearing a
// line), the totals, and the employee discount rate with its type A panel.

#include "outpatient/frmEmployee.h"

#include "core/Conversions.h"
#include "core/ItemHelpers.h"
#include "core/WindowKit.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/entrygrid/EntryLines.h"
#include "core/mdlMain.h"
#include "outpatient/frmEntryOP.h"
#include "platform/MsgBox.h"
#include "platform/widgets/FlexGrid.h"
#include "ui_frmEmployee.h"

#include <QKeyEvent>
#include <QTimer>

using namespace mdlMain;

namespace {

const QString kTwoDigits = QStringLiteral("#####00.00");
const QString kAmountFormat = QStringLiteral("######0.00");
// No rate: the box as the window opens, after a clearing and with the type A panel unticked.
const QString kNoRate = QStringLiteral("0");

} // namespace

platform::Money frmEmployee::NetUnitPrice(platform::Money priceIn, double rate) {
    return priceIn - priceIn.percent(rate);
}

frmEmployee::Charge frmEmployee::ChargeOf(platform::Money priceIn, double quantity, double rate) {
    const platform::Money gross = priceIn.times(quantity);
    // A line of no amount (an item of price 0) is given no discount.
    const platform::Money discount =
        gross > platform::Money() ? gross.percent(rate) : platform::Money();
    return {gross - discount, discount};
}

frmEmployee::Charge frmEmployee::LineCharge(int row) const {
    return LineCharge(row, entry_->Value(row, colQuantity));
}

frmEmployee::Charge frmEmployee::LineCharge(int row, double quantity) const {
    return ChargeOf(entry_->Amount(row, colPriceIn), quantity, rate_);
}

// --- the grid's calls ---------------------------------------------------------------------------

// No price change in this window: the lines are priced by the employee rate alone.
void frmEmployee::flexMSEntry_DblClick() {}

// A line counts once it has an item, a dosage and a quantity; an item of price 0 counts too.
bool frmEmployee::CanSaveRow(qint16 intRow) {
    return !entry_->BlankRow(intRow) && entry_->Value(intRow, colQuantity) > 0 &&
           !entry_->Text(intRow, colDosage).trimmed().isEmpty() &&
           !entry_->Text(intRow, colCode).trimmed().isEmpty();
}

bool frmEmployee::CanSave() {
    return entry_->CanSave();
}

QString frmEmployee::TotalCharges() {
    return lines_->ReadyTotal(colAmount, kAmountFormat);
}

// --- the item -----------------------------------------------------------------------------------

double frmEmployee::typedRate() const {
    return conv::leadingNumber(ui->txtDiscount->text());
}

platform::BoxRule frmEmployee::RateRule() {
    return platform::BoxRule::number(3);
}

// A rate the keys could have typed, or one of the type A list that Apply put in.
bool frmEmployee::rateFromBox() const {
    const QString shown = ui->txtDiscount->text().trimmed();
    return RateRule().admits(shown) ||
           ui->cmbA->findText(shown + QLatin1Char('%'), Qt::MatchExactly) >= 0;
}

// The line takes the drug component's current item, priced at the rate in use.
void frmEmployee::takeItem(int row) {
    lines_->FillItem(row);
    priceLine(row);
}

// The line's net unit price and unit discount at the rate in use, and its amount when it has a
// quantity.
void frmEmployee::priceLine(int row) {
    const platform::Money priceIn = entry_->Amount(row, colPriceIn);
    const platform::Money net = NetUnitPrice(priceIn, rate_);
    entry_->SetText(row, colPrice, net.plain());
    entry_->SetText(row, colUnitDiscount, (priceIn - net).plain());
    if (entry_->Value(row, colQuantity) > 0)
        entry_->SetText(row, colAmount, LineCharge(row).amount.format(kAmountFormat));
}

// The item typed (a name goes through the drug list): never twice, never an inactive one. No
// barcode rule and no regulated-drug check in this window.
void frmEmployee::itemLookup() {
    QString code = entry_->EditorText();
    if (!conv::isNumeric(code)) {
        code = DrugListComponent->ShowList(code);
        entry_->SetEditorText(code);
    }
    if (IsDuplicateGridEntry(*entry_->flexMSEntry(), colCode, code, 1)) {
        if (!code.isEmpty())
            platform::MsgBox(QStringLiteral("The same medicine was already requested"),
                             platform::vbExclamation);
        lines_->StoreEntry(false);
        return;
    }
    if (!EntryLines::PharmacyItem(code) || inactive()) {
        lines_->StoreEntry(false);
        return;
    }
    takeItem(entry_->Row());
    refreshLabels();
    lines_->StoreEntry(true);
}

// The over-stock dialog's "find substitute drug": another item for the line, which must pass the
// same checks as a code typed into it.
bool frmEmployee::substituteDrug() {
    return substituteFromList([this](const QString& code) {
        if (!EntryLines::PharmacyItem(code) || inactive())
            return false;
        takeItem(entry_->Row());
        return true;
    });
}

// The drug component's item is inactive: says so.
bool frmEmployee::inactive() {
    if (!DrugComponent->Drug.Status)
        return false;
    platform::MsgBox(QStringLiteral("The drug was set to inactive."), platform::vbInformation,
                     QStringLiteral("MESSAGE"));
    return true;
}

void frmEmployee::cmdClearRow_Click() {
    if (clearLine())
        refreshLabels();
}

// --- the totals ---------------------------------------------------------------------------------

// The totals are those of what a save posts: the complete lines' amounts before the employee
// discount, their discounts, and what is charged.
void frmEmployee::refreshLabels() {
    Charge total;
    for (int row = 1; row < entry_->Rows(); ++row) {
        if (!CanSaveRow(qint16(row)))
            continue;
        const Charge line = LineCharge(row);
        total.amount += line.amount;
        total.discount += line.discount;
    }
    ui->lblGross->setText(QStringLiteral(" ") + (total.amount + total.discount).format(kTwoDigits));
    ui->lblDiscount->setText(QStringLiteral(" ") + total.discount.format(kTwoDigits));
    ui->lblNet->setText(QStringLiteral(" ") + total.amount.format(kTwoDigits));
    refreshButtons();
}

// --- the rate -----------------------------------------------------------------------------------

void frmEmployee::chkTypeA_Click() {
    kit::runGuarded([this] {
        const bool ticked = ui->chkTypeA->isChecked();
        if (ticked) {
            ui->chkTypeB->setChecked(false);
            ui->TypeB->setEnabled(false);
            ui->cmdApplyB->setEnabled(false);
        }
        ui->TypeA->setEnabled(ticked);
        ui->cmdApplyA->setEnabled(ticked);
        if (!ticked)
            RemoveDiscounts();
    });
}

void frmEmployee::cmdApplyA_Click() {
    kit::runGuarded([this] {
        // A listed rate may be longer than one the keys type (12.5).
        platform::giveText(*ui->txtDiscount,
                           QString(ui->cmbA->currentText()).remove(QLatin1Char('%')));
        takeRate(typedRate());
        focusNextLine();
    });
}

// The lines take the keys: the code cell of the first line without an item.
void frmEmployee::focusNextLine() {
    if (!entry_->flexMSEntry()->isEnabled())
        return;
    int row = 1;
    while (row < entry_->Rows() - 1 && !entry_->Text(row, colCode).trimmed().isEmpty())
        ++row;
    entry_->HideEditor();
    entry_->SetCurrentCell(row, colCode);
    entry_->RequestMove(EntryGrid::Move::PlaceEditor);
    entry_->SetGridFocus();
}

void frmEmployee::RemoveDiscounts() {
    showNoRate();
    takeRate(0);
}

void frmEmployee::showNoRate() {
    ui->txtDiscount->setText(kNoRate);
}

// A new rate prices every line again: the grid shows what the save will post.
void frmEmployee::takeRate(double rate) {
    rate_ = rate;
    for (int row = 1; row < entry_->Rows(); ++row)
        if (!entry_->Text(row, colCode).trimmed().isEmpty())
            priceLine(row);
    refreshLabels();
}

// The lines and the totals follow the rate the box shows, however it came in (typed, pasted,
// dropped, scanned, applied), so that what the window shows is what a save posts, Enter or no
// Enter; a rate above 100, or one the box would not take, prices nothing.
void frmEmployee::txtDiscount_Change() {
    kit::runGuarded([this] {
        if (const std::optional<double> r = boxRate(); r && *r != rate_)
            takeRate(*r);
    });
}

std::optional<double> frmEmployee::boxRate() const {
    const double r = typedRate();
    if (!rateFromBox() || r > 100)
        return std::nullopt;
    return r;
}

// Leaving the rate box: a rate the lines cannot take keeps the focus there; any other prices
// the lines.
void frmEmployee::txtDiscount_LostFocus() {
    const std::optional<double> r = boxRate();
    if (!r) {
        QTimer::singleShot(0, ui->txtDiscount, [box = ui->txtDiscount] { box->setFocus(); });
        return;
    }
    if (*r != rate_)
        takeRate(*r);
}

bool frmEmployee::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->txtDiscount) {
        if (event->type() == QEvent::FocusOut) {
            txtDiscount_LostFocus();
        } else if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                if (entry_->flexMSEntry()->isEnabled())
                    entry_->SetGridFocus();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
