// The manual in-patient window's lines: the item and dosage lookups, the quantity's commit with
// its stock and large-quantity checks, the price override and clearing a line.

#include "inpatient/frmEntry.h"

#include "core/Conversions.h"
#include "core/ItemHelpers.h"
#include "core/PostingChecks.h"
#include "core/entrygrid/EntryEditor.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/frmOverQty.h"
#include "core/frmOverStock.h"
#include "core/frmPriceInOut.h"
#include "core/mdlMain.h"
#include "platform/AppError.h"
#include "platform/Modal.h"
#include "platform/MsgBox.h"
#include "platform/widgets/FlexGrid.h"
#include "ui_frmEntry.h"

using namespace mdlMain;

// --- the grid's calls ---------------------------------------------------------------------------

void frmEntry::txtEntry_DblClick() {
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

void frmEntry::cmdEntry_Click() {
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

void frmEntry::flexMSEntry_DblClick() {
    const int row = entry_->Row();
    if (entry_->Col() == colAmount && row >= 1 && !entry_->BlankRow(qint16(row)))
        changePrice();
}

// The earlier orders follow the line being looked at.
void frmEntry::flexMSEntry_Click() {
    loadProfileOf(entry_->Row());
}

void frmEntry::flexMSEntry_EnterCell() {
    refreshButtons();
}

void frmEntry::flexMSEntry_GotFocus() {
    refreshButtons();
}

bool frmEntry::CanSaveRow(qint16 intRow) {
    return !entry_->BlankRow(intRow) && entry_->Value(intRow, colQuantity) > 0 &&
           entry_->Value(intRow, colAmount) > 0 &&
           !entry_->Text(intRow, colDosage).trimmed().isEmpty() &&
           !entry_->Text(intRow, colCode).trimmed().isEmpty();
}

// The end of a lookup: a code taken goes into the cell and the grid moves on; otherwise the
// editor stays with its text.
void frmEntry::storeEntry(bool taken) {
    if (taken && !entry_->EditorText().isEmpty()) {
        entry_->AcceptEntry();
        return;
    }
    if (entry_->EditorShown())
        entry_->txtEntry()->setFocus();
}

// --- the item -----------------------------------------------------------------------------------

void frmEntry::itemLookup() {
    // An item that carries a barcode is taken only by scanning it.
    auto mustBeScanned = [this](const QString& code) {
        if (!HasBarcode(code))
            return false;
        platform::MsgBox(QStringLiteral("Please use the barcode!!!"), platform::vbCritical,
                         QStringLiteral("Pharmacy"));
        entry_->SetEditorText(QString());
        return true;
    };

    QString code = entry_->EditorText();
    if (mustBeScanned(code))
        return;
    code = GetItemIDByBarcode(code);
    entry_->SetEditorText(code);
    if (!conv::isNumeric(code)) {
        // A name or part of one: the drug list finds the item.
        code = DrugListComponent->ShowList(code);
        entry_->SetEditorText(code);
        if (mustBeScanned(code))
            return;
    }

    bool taken = false;
    if (IsDuplicateGridEntry(*entry_->flexMSEntry(), colCode, code, 1)) {
        if (!code.isEmpty())
            platform::MsgBox(QStringLiteral("The same medicine was already requested"),
                             platform::vbExclamation);
    } else {
        taken = takeItem(code);
    }

    if (!CheckPDEARegulated(ui->txtDocCode->text().trimmed(), *entry_->flexMSEntry(),
                            GetItemIDByBarcode(entry_->EditorText()), ui->txtS2))
        return;
    storeEntry(taken);
}

bool frmEntry::takeItem(const QString& code) {
    suite::DrugObject& drug = DrugComponent->Drug;
    if (!drug.SearchDrug(code, QStringLiteral("20"), true))
        return false;
    if (drug.Status) {
        platform::MsgBox(QStringLiteral("Drug was set to inactive."), platform::vbInformation,
                         QStringLiteral("MESSAGE"));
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
void frmEntry::fillItem(int row) {
    const suite::DrugObject& drug = DrugComponent->Drug;
    const QString priceIn = conv::plainNumber(drug.Invent.SellingPriceIn);
    entry_->SetText(row, colDescription, drug.DrugName + QStringLiteral(" ") + drug.Description);
    entry_->SetText(row, colStock, conv::plainNumber(drug.Invent.StockOnHand));
    entry_->SetText(row, colPrice, priceIn);
    entry_->SetText(row, colPriceIn, priceIn);
}

// --- the dosage ---------------------------------------------------------------------------------

void frmEntry::dosageLookup() {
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

void frmEntry::commitQuantity() {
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

// The over-stock dialog's "find substitute drug": the line takes another item.
bool frmEntry::substituteDrug() {
    const QString code = DrugListComponent->ShowList();
    if (code.isEmpty())
        return false;
    suite::DrugObject& drug = DrugComponent->Drug;
    if (!drug.SearchDrug(code, QStringLiteral("20"), true)) {
        platform::MsgBox(QStringLiteral("Drug code not found!"), platform::vbExclamation);
        return false;
    }
    const int row = entry_->Row();
    entry_->SetText(row, colCode, drug.DrugCode);
    fillItem(row);
    return true;
}

// --- the price ----------------------------------------------------------------------------------

// Only a line with an item, a quantity and an amount can be charged at another price.
void frmEntry::changePrice() {
    const int row = entry_->Row();
    for (int col : {colQuantity, colAmount, colPrice, colPriceIn})
        if (!conv::isNumeric(entry_->Text(row, col)))
            return;
    const qint16 quantity = conv::toInteger16(conv::numericValue(entry_->Text(row, colQuantity)));

    frmPriceInOut::setItemDesc(entry_->Text(row, colDescription));
    frmPriceInOut::setItemQuantity(quantity);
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

void frmEntry::cmdClearRow_Click() {
    const int row = entry_->Row();
    if (row < 1 || entry_->BlankRow(qint16(row)))
        return;
    if (platform::MsgBox(QStringLiteral("Are you sure to delete the request?"),
                         platform::vbYesNo | platform::vbQuestion) != platform::vbYes)
        return;
    for (int col = colCode; col <= colLot; ++col)
        entry_->SetText(row, col, QString());
    ui->cmdClearRow->setEnabled(false);
    entry_->HideEditor();
    entry_->SetEditorText(QString());
    entry_->SetGridFocus();
    showTotal();
}
