// The outside-medicine window's lines: the item lookup (only items with a barcode) and the
// over-stock substitute; the rest of a line's work is the manual entry windows' (EntryLines).

#include "outsidemeds/frmOutsideMeds.h"

#include "core/Conversions.h"
#include "core/ItemHelpers.h"
#include "core/PostingChecks.h"
#include "core/entrygrid/EntryEditor.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/entrygrid/EntryLines.h"
#include "core/mdlMain.h"
#include "platform/MsgBox.h"
#include "platform/widgets/FlexGrid.h"
#include "ui_frmOutsideMeds.h"

using namespace mdlMain;

namespace {

const QString kNoBarcodeMessage =
    QStringLiteral("Item should have a Barcode!Build barcode at inventory module.");

void showNoBarcode() {
    platform::MsgBox(kNoBarcodeMessage, platform::vbInformation);
}

} // namespace

// --- the grid's calls ---------------------------------------------------------------------------

bool frmOutsideMeds::CanSaveRow(qint16 intRow) {
    return !entry_->BlankRow(intRow) && entry_->Value(intRow, colQuantity) > 0 &&
           !entry_->Text(intRow, colDosage).trimmed().isEmpty() &&
           !entry_->Text(intRow, colCode).trimmed().isEmpty();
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
            lines_->StoreEntry(false);
            return;
        }
    }

    bool taken = false;
    // An empty code matches the empty lines: nothing to say then.
    const bool elsewhere = code.isEmpty()
                               ? IsDuplicateGridEntry(*entry_->flexMSEntry(), colCode, code, 1)
                               : lines_->OnAnotherLine(code);
    if (!elsewhere && EntryLines::PharmacyItem(code)) {
        if (DrugComponent->Drug.Invent.Barcode.trimmed().isEmpty()) {
            showNoBarcode();
            lines_->StoreEntry(false);
            return;
        }
        taken = takeItem();
    }

    if (!CheckPDEARegulated(ui->txtDocCode->text().trimmed(), *entry_->flexMSEntry(),
                            GetItemIDByBarcode(entry_->EditorText()), ui->txtS2))
        return;
    lines_->StoreEntry(taken);
}

// The drug component's current item goes into the line, unless it is inactive.
bool frmOutsideMeds::takeItem() {
    const int row = entry_->Row();
    if (!fillActiveItem(row))
        return false;
    lines_->PriceLine(row);
    return true;
}

// --- the quantity -------------------------------------------------------------------------------

// The over-stock dialog's "find substitute drug": the line takes another item, which must carry a
// barcode, be active and not stand on another line already.
bool frmOutsideMeds::substituteDrug() {
    return substituteFromList([this](const QString& code) {
        if (!EntryLines::PharmacyItem(code))
            return false;
        if (DrugComponent->Drug.Invent.Barcode.trimmed().isEmpty()) {
            showNoBarcode();
            return false;
        }
        return fillActiveItem(entry_->Row());
    });
}
