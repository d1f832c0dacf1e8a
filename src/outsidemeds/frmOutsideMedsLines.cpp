// The outside-medicine window's lines: the item lookup (only items with a barcode), the dosage,
// the quantity's commit with its stock and large-quantity checks, the price shown and clearing a
// line.

#include "outsidemeds/frmOutsideMeds.h"

#include "core/Conversions.h"
#include "core/ItemHelpers.h"
#include "core/PostingChecks.h"
#include "core/entrygrid/EntryEditor.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/frmOverQty.h"
#include "core/frmOverStock.h"
#include "core/frmPriceInOut.h"
#include "core/mdlMain.h"
#include "platform/Modal.h"
#include "platform/MsgBox.h"
#include "platform/widgets/FlexGrid.h"
#include "ui_frmOutsideMeds.h"

#include <limits>

using namespace mdlMain;

namespace {

const QString kNoBarcodeMessage =
    QStringLiteral("Item should have a Barcode!Build barcode at inventory module.");
const QString kDuplicateMessage = QStringLiteral("The same medicine was already requested");

void showNoBarcode() {
    platform::MsgBox(kNoBarcodeMessage, platform::vbInformation);
}

void showInactive() {
    platform::MsgBox(QStringLiteral("Drug was set to inactive."), platform::vbInformation,
                     QStringLiteral("MESSAGE"));
}

} // namespace

// --- the grid's calls ---------------------------------------------------------------------------

void frmOutsideMeds::txtEntry_DblClick() {
    switch (entry_->Col()) {
    case colQuantity:
        commitQuantity();
        break;
    case colRemarks:
        entry_->AcceptEntry();
        break;
    default:
        cmdEntry_Click();
        break;
    }
}

void frmOutsideMeds::cmdEntry_Click() {
    switch (entry_->Col()) {
    case colCode:
        itemLookup();
        break;
    case colDosage:
        dosageLookup();
        break;
    default:
        storeEntry(false);
        break;
    }
}

void frmOutsideMeds::flexMSEntry_DblClick() {
    const int row = entry_->Row();
    if (entry_->Col() == colAmount && row >= 1 && !entry_->BlankRow(qint16(row)))
        changePrice();
}

// The earlier orders follow the line being looked at.
void frmOutsideMeds::flexMSEntry_Click() {
    loadProfileOf(entry_->Row());
}

void frmOutsideMeds::flexMSEntry_EnterCell() {
    refreshButtons();
}

void frmOutsideMeds::flexMSEntry_GotFocus() {
    refreshButtons();
}

bool frmOutsideMeds::CanSaveRow(qint16 intRow) {
    return !entry_->BlankRow(intRow) && entry_->Value(intRow, colQuantity) > 0 &&
           !entry_->Text(intRow, colDosage).trimmed().isEmpty() &&
           !entry_->Text(intRow, colCode).trimmed().isEmpty();
}

// The end of a lookup: a code taken goes into the cell and the grid moves on; otherwise the
// editor stays with its text.
void frmOutsideMeds::storeEntry(bool taken) {
    if (taken && !entry_->EditorText().isEmpty()) {
        entry_->AcceptEntry();
        return;
    }
    if (entry_->EditorShown())
        entry_->txtEntry()->setFocus();
}

// --- the item -----------------------------------------------------------------------------------

void frmOutsideMeds::itemLookup() {
    // A scanned barcode becomes its item; a name or part of one goes to the drug list.
    QString code = GetItemIDByBarcode(entry_->EditorText());
    entry_->SetEditorText(code);
    if (!conv::isNumeric(code)) {
        code = DrugListComponent->ShowList(code);
        entry_->SetEditorText(code);
        if (!HasBarcode(code)) {
            showNoBarcode();
            storeEntry(false);
            return;
        }
    }

    bool taken = false;
    if (IsDuplicateGridEntry(*entry_->flexMSEntry(), colCode, code, 1)) {
        if (!code.isEmpty())
            platform::MsgBox(kDuplicateMessage, platform::vbExclamation);
    } else if (DrugComponent->Drug.SearchDrug(code, QStringLiteral("20"), true)) {
        if (DrugComponent->Drug.Invent.Barcode.trimmed().isEmpty()) {
            showNoBarcode();
            storeEntry(false);
            return;
        }
        taken = takeItem();
    }

    if (!CheckPDEARegulated(ui->txtDocCode->text().trimmed(), *entry_->flexMSEntry(),
                            GetItemIDByBarcode(entry_->EditorText()), ui->txtS2))
        return;
    storeEntry(taken);
}

// The drug component's current item goes into the line, unless it is inactive.
bool frmOutsideMeds::takeItem() {
    if (DrugComponent->Drug.Status) {
        showInactive();
        return false;
    }
    const int row = entry_->Row();
    fillItem(row);
    if (entry_->Value(row, colQuantity) > 0) {
        entry_->SetText(row, colAmount,
                        conv::format(entry_->Value(row, colPrice) * entry_->Value(row, colQuantity),
                                     QStringLiteral("######0.00")));
        showTotal();
    }
    return true;
}

// The line takes the drug component's current item.
void frmOutsideMeds::fillItem(int row) {
    const suite::DrugObject& drug = DrugComponent->Drug;
    const QString priceIn = conv::plainNumber(drug.Invent.SellingPriceIn);
    entry_->SetText(row, colDescription, drug.DrugName + QStringLiteral(" ") + drug.Description);
    entry_->SetText(row, colStock, conv::plainNumber(drug.Invent.StockOnHand));
    entry_->SetText(row, colPrice, priceIn);
    entry_->SetText(row, colPriceIn, priceIn);
    entry_->SetText(row, colBarcode, drug.Invent.Barcode);
}

// --- the dosage ---------------------------------------------------------------------------------

void frmOutsideMeds::dosageLookup() {
    suite::DosageComponent& dosage = *DosageComponent;
    bool found = dosage.GetInfo(entry_->EditorText());
    if (!found) {
        entry_->SetEditorText(DosageListComponent->ShowList());
        found = dosage.GetInfo(entry_->EditorText());
    }
    const bool taken = found && !entry_->EditorText().isEmpty();
    if (taken) {
        entry_->SetEditorText(dosage.DosageID);
        const int row = entry_->Row();
        if (!(entry_->Value(row, colQuantity) > 0))
            entry_->SetText(row, colQuantity, dosage.Frequency);
    }
    storeEntry(taken);
}

// --- the quantity -------------------------------------------------------------------------------

void frmOutsideMeds::commitQuantity() {
    const int row = entry_->Row();
    if (row < 1)
        return;
    const QString typed = entry_->EditorText();
    const double quantity = conv::leadingNumber(typed);

    if (entry_->Value(row, colStock) < quantity) {
        // Only this showing's answer counts.
        frmOverStock::setChoice(QString());
        frmOverStock overStock(this);
        platform::showModal(overStock);
        const QString choice = frmOverStock::Choice();
        if (choice == QStringLiteral("2")) {
            if (!substituteDrug()) {
                storeEntry(false);
                return;
            }
        } else if (choice != QStringLiteral("1")) {
            storeEntry(false);
            return;
        }
    }

    const double price = entry_->Value(row, colPrice);
    if (!frmOverQty::ConfirmLargeLine(this, entry_->Text(row, colDescription), quantity, price)) {
        storeEntry(false);
        return;
    }

    entry_->SetText(row, colAmount, conv::format(price * quantity, QStringLiteral("###0.00")));
    showTotal();
    entry_->AcceptEntry(typed);
}

// The over-stock dialog's "find substitute drug": the line takes another item, which must carry a
// barcode, be active and not stand on another line already.
bool frmOutsideMeds::substituteDrug() {
    const QString code = DrugListComponent->ShowList();
    if (code.isEmpty())
        return false;
    if (IsDuplicateGridEntry(*entry_->flexMSEntry(), colCode, code, 1)) {
        platform::MsgBox(kDuplicateMessage, platform::vbExclamation);
        return false;
    }
    suite::DrugObject& drug = DrugComponent->Drug;
    if (!drug.SearchDrug(code, QStringLiteral("20"), true)) {
        platform::MsgBox(QStringLiteral("Drug code not found!"), platform::vbExclamation);
        return false;
    }
    if (drug.Invent.Barcode.trimmed().isEmpty()) {
        showNoBarcode();
        return false;
    }
    if (drug.Status) {
        showInactive();
        return false;
    }
    const int row = entry_->Row();
    entry_->SetText(row, colCode, drug.DrugCode);
    fillItem(row);
    return true;
}

// --- the price ----------------------------------------------------------------------------------

// The price dialog takes the quantity as a whole number of at most 32767; a line without an item
// or a quantity has no price to change.
void frmOutsideMeds::changePrice() {
    const int row = entry_->Row();
    for (int col : {colQuantity, colPrice, colPriceIn})
        if (!conv::isNumeric(entry_->Text(row, col)))
            return;
    const double quantity = conv::numericValue(entry_->Text(row, colQuantity));
    if (quantity > std::numeric_limits<qint16>::max()) {
        platform::MsgBox(QStringLiteral("The quantity is too large to change the price."),
                         platform::vbInformation);
        return;
    }

    frmPriceInOut::setItemDesc(entry_->Text(row, colDescription));
    frmPriceInOut::setItemQuantity(conv::toInteger16(quantity));
    frmPriceInOut::setItemPrice(conv::numericValue(entry_->Text(row, colPriceIn)));
    frmPriceInOut::setNewItemPrice(conv::numericValue(entry_->Text(row, colPrice)));
    frmPriceInOut::setTotalAmount(conv::numericValue(entry_->Text(row, colAmount)));
    frmPriceInOut dialog(this);
    if (platform::showModal(dialog) != QDialog::Accepted)
        return;
    entry_->SetText(row, colAmount,
                    conv::format(frmPriceInOut::TotalAmount(), QStringLiteral("#######0.00")));
    entry_->SetText(row, colPrice,
                    conv::format(frmPriceInOut::ItemPrice(), QStringLiteral("#######0.00")));
    showTotal();
}

// --- clearing a line ----------------------------------------------------------------------------

void frmOutsideMeds::cmdClearRow_Click() {
    const int row = entry_->Row();
    if (row < 1 || entry_->BlankRow(qint16(row)))
        return;
    if (platform::MsgBox(QStringLiteral("Are you sure to delete the request?"),
                         platform::vbYesNo | platform::vbQuestion) != platform::vbYes)
        return;
    for (int col = colCode; col < kColumns; ++col)
        entry_->SetText(row, col, QString());
    ui->cmdClearRow->setEnabled(false);
    entry_->HideEditor();
    entry_->SetEditorText(QString());
    entry_->SetGridFocus();
    showTotal();
}
