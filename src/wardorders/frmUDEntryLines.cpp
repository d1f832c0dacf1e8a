// The unit-dose window's lines: the code and dosage lookups, the quantity's commit with its stock
// and large-quantity dialogs, and the checks that decide what a save posts.

#include "wardorders/frmUDEntry.h"

#include "core/Conversions.h"
#include "core/ItemHelpers.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/entrygrid/EntryLines.h"
#include "core/entrygrid/LineMarkers.h"
#include "core/mdlMain.h"
#include "platform/MsgBox.h"
#include "platform/widgets/FlexGrid.h"
#include "ui_frmUDEntry.h"

using namespace mdlMain;

// --- the grid's calls ---------------------------------------------------------------------------

// The quantity and the remarks commit; the code and the dosage are looked up.
void frmUDEntry::txtEntry_DblClick() {
    const int col = entry_->Col();
    if (col == colQuantity || col == colRemarks || col == colAmount)
        lines_->EditorDoubleClicked();
    else
        cmdEntry_Click();
}

// A lookup that fails puts back what was typed and keeps the editor.
void frmUDEntry::cmdEntry_Click() {
    const int col = entry_->Col();
    if (col == colCode) {
        itemLookup();
        return;
    }
    const QString typed = entry_->EditorText();
    const bool taken = col == colDosage && lines_->DosageLookup();
    if (!taken && !typed.isEmpty())
        entry_->SetEditorText(typed);
    lines_->StoreEntry(taken);
}

// No price change in this window.
void frmUDEntry::flexMSEntry_DblClick() {}

void frmUDEntry::showTotal() {
    ui->lblPatInfo_6->setText(QStringLiteral(" ") + TotalCharges());
}

// --- the code -----------------------------------------------------------------------------------

void frmUDEntry::itemLookup() {
    const QString typed = entry_->EditorText();
    QString code = typed;
    if (!conv::isNumeric(code)) {
        code = DrugListComponent->ShowList(code);
        entry_->SetEditorText(code);
    }
    const bool taken = takeItem(code);
    if (!taken && !typed.isEmpty())
        entry_->SetEditorText(typed);
    lines_->StoreEntry(taken);
}

// The line takes the item: its name, stock and price, and its amount when it has a quantity.
bool frmUDEntry::takeItem(const QString& code) {
    if (!code.trimmed().isEmpty() && lines_->OnAnotherLine(code))
        return false;
    suite::DrugObject& drug = DrugComponent->Drug;
    if (!drug.SearchDrug(code)) {
        if (!code.isEmpty())
            platform::MsgBox(QStringLiteral("Drug code not found."), platform::vbInformation);
        return false;
    }
    const int row = entry_->Row();
    if (!fillActiveItem(row))
        return false;
    lines_->PriceLine(row);
    return true;
}

// The over-stock dialog's "find substitute drug". The drug picked passes the same checks as a
// code typed into the line: neither a drug already on another line nor an inactive one.
bool frmUDEntry::substituteDrug() {
    return substituteFromList([this](const QString& code) {
        if (!DrugComponent->Drug.SearchDrug(code)) {
            platform::MsgBox(QStringLiteral("Drug not found!"), platform::vbInformation);
            return false;
        }
        return fillActiveItem(entry_->Row());
    });
}

// --- row checks ---------------------------------------------------------------------------------

// By-passed lines, and orders issued today outside the filter's route.
bool frmUDEntry::blocked(int row) const {
    const QString dosage = entry_->Text(row, colDosage);
    return dosage == LineMarkers::XXX || dosage == LineMarkers::BYPASSED;
}

bool frmUDEntry::CanSaveRow(qint16 intRow) {
    if (entry_->Text(intRow, colDosage) == LineMarkers::DISCONTINUED)
        return true;
    return !entry_->BlankRow(intRow) && entry_->Value(intRow, colQuantity) > 0 &&
           !entry_->Text(intRow, colDosage).trimmed().isEmpty() &&
           !entry_->Text(intRow, colCode).trimmed().isEmpty() && !blocked(intRow);
}

bool frmUDEntry::CanSave() const {
    return entry_->CanSave();
}

bool frmUDEntry::AllByPassed() const {
    for (int row = 1; row < entry_->Rows(); ++row)
        if (!blocked(row))
            return false;
    return true;
}

qint16 frmUDEntry::EntryCheck() const {
    for (int row = 1; row < entry_->Rows(); ++row) {
        const QString dosage = entry_->Text(row, colDosage);
        if (blocked(row) || dosage == LineMarkers::DISCONTINUED)
            continue;
        if (entry_->Value(row, colQuantity) == 0 || entry_->Value(row, colAmount) == 0 ||
            dosage.isEmpty())
            return qint16(row);
    }
    return 0;
}

// The lines a save posts: a discontinued line's "!!!" and a by-passed line's "XXX" count 0.
QString frmUDEntry::TotalCharges() const {
    return lines_->ReadyTotal(colAmount, entry_->config().TotalFormat);
}

void frmUDEntry::ClearAll() {
    header_.clear();
    entry_->ClearAll();
    ui->cmdPrintSave->setEnabled(false);
    ui->cmdSave->setEnabled(false);
}
