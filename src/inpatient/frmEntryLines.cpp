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
    lines_->CodeLookup(ui->txtDocCode->text().trimmed(), ui->txtS2);
}

// --- clearing a line ----------------------------------------------------------------------------

void frmEntry::cmdClearRow_Click() {
    if (lines_->ClearLine())
        ui->cmdClearRow->setEnabled(false);
}
