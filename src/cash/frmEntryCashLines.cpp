// The cash-sales window's lines: a generic order takes its brand, the quantity is committed
// against the stock, and the row rules and totals that Print and the close question rely on.

#include "cash/frmEntryCash.h"

#include "core/Conversions.h"
#include "core/ItemHelpers.h"
#include "core/LineLimits.h"
#include "core/PharmacyLocation.h"
#include "core/clsDrugInfo.h"
#include "core/entrygrid/EntryEditor.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/frmOverStock.h"
#include "core/mdlMain.h"
#include "platform/Modal.h"
#include "platform/MsgBox.h"
#include "platform/widgets/FlexGrid.h"
#include "ui_frmEntryCash.h"

using namespace mdlMain;

namespace {

const QString kLinesAmountFormat = QStringLiteral("#########0.00");
const QString kGenericMark = QStringLiteral("*");

} // namespace

// --- the grid's calls ---------------------------------------------------------------------------

void frmEntryCash::txtEntry_DblClick() {
    switch (entry_->Col()) {
    case colQuantity:
        commitQuantity();
        break;
    case colRemarks:
        entry_->AcceptEntry();
        break;
    case colAmount:
        break;
    default:
        itemEntry();
        break;
    }
}

void frmEntryCash::cmdEntry_Click() {
    itemEntry();
}

void frmEntryCash::flexMSEntry_DblClick() {
    OtherDiscountItems();
}

void frmEntryCash::flexMSEntry_Click() {
    refreshPrint();
}

void frmEntryCash::flexMSEntry_EnterCell() {
    refreshPrint();
}

void frmEntryCash::flexMSEntry_GotFocus() {
    if (clearTotalsOnFocus_) {
        clearTotalsOnFocus_ = false;
        ui->lblTotal->clear();
        ui->txtCash->clear();
        ui->lblChange->clear();
    }
    refreshPrint();
}

void frmEntryCash::refreshPrint() {
    ui->cmdPrintSave->setEnabled(CanSave());
}

void frmEntryCash::showTotal() {
    ui->lblTotal->setText(TotalCharges());
    ComputeChange();
}

// --- row rules and totals -----------------------------------------------------------------------

bool frmEntryCash::CanSaveRow(qint16 intRow) {
    return !entry_->BlankRow(intRow) && entry_->Value(intRow, colQuantity) > 0 &&
           entry_->Text(intRow, colGeneric).trimmed() != kGenericMark &&
           !entry_->Text(intRow, colCode).trimmed().isEmpty();
}

bool frmEntryCash::CanSave() const {
    const int rows = entry_->Rows();
    if (rows <= 1)
        return false;
    auto* self = const_cast<frmEntryCash*>(this);
    for (int row = 1; row < rows; ++row)
        if (entry_->BlankRow(qint16(row)) || !self->CanSaveRow(qint16(row)))
            return false;
    return true;
}

QString frmEntryCash::TotalCharges() {
    const platform::Money discount = SumGridColumn(*entry_->flexMSEntry(), colDiscount, 1);
    const bool discounted = discount > platform::Money();
    ui->lblDiscountTitle->setVisible(discounted);
    ui->lblDiscount->setVisible(discounted);
    ui->lblDiscount->setText(discounted ? discount.format(QStringLiteral("##,###,##0.00"))
                                        : QString());
    return entry_->TotalCharges();
}

// --- item entry ---------------------------------------------------------------------------------

// An item that carries a barcode is taken only by scanning it.
bool frmEntryCash::mustBeScanned(const QString& code) {
    if (!HasBarcode(code))
        return false;
    platform::MsgBox(QStringLiteral("Please use the barcode!!!"), platform::vbCritical);
    entry_->SetEditorText(QString());
    return true;
}

void frmEntryCash::itemEntry() {
    const int row = entry_->Row();
    EntryEditor& editor = *entry_->txtEntry();
    auto keepEditing = [&] {
        if (entry_->EditorShown())
            editor.setFocus();
    };
    if (entry_->Col() != colCode || row < 1) {
        keepEditing();
        return;
    }
    if (mustBeScanned(entry_->EditorText())) {
        keepEditing();
        return;
    }
    entry_->SetEditorText(GetItemIDByBarcode(entry_->EditorText()));

    // A line takes an item only as the brand of its generic order.
    bool brandPicked = false;
    if (!conv::isNumeric(entry_->EditorText())) {
        entry_->SetEditorText(DrugListComponent->ShowList(entry_->EditorText()));
        if (mustBeScanned(entry_->EditorText())) {
            keepEditing();
            return;
        }
    } else if (entry_->Text(row, colGeneric).trimmed() == kGenericMark) {
        // The list opens on the item the order was assessed and paid for.
        const QString picked =
            DrugListComponent->ShowList(QVariant(), QVariant(), QVariant(), entry_->EditorText(),
                                        QVariant(), entry_->Text(row, colPaidItem));
        if (!picked.isEmpty()) {
            entry_->SetEditorText(picked);
            brandPicked = true;
        }
    }

    const QString code = entry_->EditorText();
    if (IsDuplicateGridEntry(*entry_->flexMSEntry(), colCode, code, 1)) {
        if (!code.isEmpty())
            platform::MsgBox(QStringLiteral("The same medicine was already requested"),
                             platform::vbExclamation);
        keepEditing();
        return;
    }
    clsDrugInfo& drug = FirstUse(gobjDrugInfo);
    if (!drug.Search(code, kPharmacyLocation) || !brandPicked) {
        platform::MsgBox(QStringLiteral("Drug code not found."), platform::vbInformation);
        keepEditing();
        return;
    }
    if (!drug.Active) {
        platform::MsgBox(drug.DrugName + QLatin1Char(' ') + drug.Description +
                             QStringLiteral(" was set to inactive."),
                         platform::vbInformation, QStringLiteral("MESSAGE"));
        entry_->SetEditorText(QString());
        keepEditing();
        return;
    }

    entry_->SetText(row, colCode, code);
    takeItem(row);
    priceLine(row, entry_->Value(row, colQuantity));
    entry_->SetEditorText(code);
    entry_->AcceptEntry();
}

// The line takes the drug record's item, which ends its generic order (item entry and the
// substitute alike).
void frmEntryCash::takeItem(int row) {
    const clsDrugInfo& drug = FirstUse(gobjDrugInfo);
    entry_->SetText(row, colDiscountable, drug.Discounted ? kGenericMark : QString());
    entry_->SetText(row, colDescription, drug.DrugName + QLatin1Char(' ') + drug.Description);
    entry_->SetText(row, colStock, conv::plainNumber(drug.StockOnHand));
    entry_->SetText(row, colPriceIn, drug.SellingPriceIn.plain());
    entry_->SetText(row, colPriceOut, drug.SellingPriceOut.plain());
    entry_->SetText(row, colUnitCost, conv::plainNumber(drug.UnitCost));
    entry_->SetText(row, colClass, drug.Classification);
    entry_->SetText(row, colGeneric, QString());
}

// The line charged at its item's out-patient price. A discount applied before is off the line
// until Apply is pressed again, so that no line posts a discount its amount does not carry.
void frmEntryCash::priceLine(int row, double quantity) {
    const platform::Money price = entry_->Amount(row, colPriceOut);
    const QString amount = price.times(quantity).format(kLinesAmountFormat);
    entry_->SetText(row, colAmount, amount);
    entry_->SetText(row, colUnitPrice, price.format(kLinesAmountFormat));
    entry_->SetText(row, colFullAmount, amount);
    for (int col : {colDiscounted, colAmountBefore, colDiscount})
        entry_->SetText(row, col, QString());
    showTotal();
}

// --- the quantity -------------------------------------------------------------------------------

void frmEntryCash::commitQuantity() {
    const int row = entry_->Row();
    if (row < 1)
        return;
    const QString typed = entry_->EditorText();
    const double quantity = conv::leadingNumber(typed);
    // A quantity past what a line holds at its price keeps the editor.
    const auto refused = [&] {
        if (limits::TakeQuantity(quantity, entry_->Amount(row, colPriceOut)))
            return false;
        if (entry_->EditorShown())
            entry_->txtEntry()->setFocus();
        return true;
    };
    if (refused())
        return;
    if (quantity > entry_->Value(row, colStock)) {
        // Only this showing's answer counts.
        frmOverStock::setChoice(QString());
        frmOverStock overStock(this);
        platform::showModal(overStock);
        const QString choice = frmOverStock::Choice();
        if (choice == QStringLiteral("X") || (choice == QStringLiteral("2") && !substitute())) {
            if (entry_->EditorShown())
                entry_->txtEntry()->setFocus();
            return;
        }
    }
    // A substitute comes with a price of its own.
    if (refused())
        return;
    priceLine(row, quantity);
    entry_->AcceptEntry(typed);
}

// The over-stock dialog's "find a substitute": the line takes another item from the drug list.
bool frmEntryCash::substitute() {
    const QString code = DrugListComponent->ShowList();
    if (code.isEmpty())
        return false;
    clsDrugInfo& drug = FirstUse(gobjDrugInfo);
    if (!drug.Search(code, kPharmacyLocation)) {
        platform::MsgBox(QStringLiteral("Drug code not found!"), platform::vbExclamation);
        return false;
    }
    if (!drug.Active) {
        platform::MsgBox(drug.DrugName + QLatin1Char(' ') + drug.Description +
                             QStringLiteral(" was set to inactive."),
                         platform::vbInformation, QStringLiteral("MESSAGE"));
        entry_->SetEditorText(QString());
        return false;
    }
    const int row = entry_->Row();
    // The line holds a stocked item now, its order's brand: an order still waiting for its brand
    // is given this one, or it could never be completed.
    entry_->SetText(row, colCode, code);
    takeItem(row);
    return true;
}
