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
