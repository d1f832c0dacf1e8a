// The manual in-patient window's lines: the item and dosage lookups, the quantity's commit with
// its stock and large-quantity checks, the price override and clearing a line.

#include "inpatient/frmEntry.h"

#include "core/Conversions.h"
#include "core/ItemHelpers.h"
#include "core/PostingChecks.h"
#include "core/entrygrid/EntryEditor.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/entrygrid/EntryLines.h"
#include "core/mdlMain.h"
#include "platform/AppError.h"
#include "platform/MsgBox.h"
#include "platform/widgets/FlexGrid.h"
#include "ui_frmEntry.h"

using namespace mdlMain;

// --- the grid's calls ---------------------------------------------------------------------------

void frmEntry::txtEntry_DblClick() {
    lines_->EditorDoubleClicked();
}

void frmEntry::cmdEntry_Click() {
    lines_->ButtonClicked();
}

void frmEntry::flexMSEntry_DblClick() {
    lines_->GridDoubleClicked();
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
    lines_->StoreEntry(taken);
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
    lines_->FillItem(row);
    lines_->PriceLine(row);
    return true;
}

// --- the quantity -------------------------------------------------------------------------------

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
    lines_->FillItem(row);
    return true;
}

// --- clearing a line ----------------------------------------------------------------------------

void frmEntry::cmdClearRow_Click() {
    if (lines_->ClearLine())
        ui->cmdClearRow->setEnabled(false);
}
