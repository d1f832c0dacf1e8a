// The ward-request window's lookup routine: a label scanned (or a code typed) into a line's code
// cell is judged against the line's barcode and confirms, fills, empties or cancels the line; a
// dosage typed into the dosage cell is looked up. A scanner types the code and Enter, so the
// whole confirmation runs from the keyboard.

#include "inpatient/frmCommEntry.h"

#include "core/Conversions.h"
#include "core/ItemHelpers.h"
#include "core/PostingChecks.h"
#include "core/entrygrid/EntryEditor.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/entrygrid/GridPictures.h"
#include "core/entrygrid/LineMarkers.h"
#include "core/frmMessageBoxBarCode.h"
#include "core/mdlMain.h"
#include "platform/Modal.h"
#include "platform/MsgBox.h"
#include "platform/widgets/FlexGrid.h"
#include "ui_frmCommEntry.h"

using namespace mdlMain;

namespace {

const QString kUseTheBarcode = QStringLiteral("Please use the barcode!!!");
const QString kInactiveForFill =
    QStringLiteral("The drug was set to inactive.  Please refer to pharmacy warehouse staff.");
const QString kInactiveForChange =
    QStringLiteral("The drug was set to inactive.  Please refer to Stock Room staff.");
const QString kAlreadyRequested = QStringLiteral("The same medicine was already requested");
const QString kPharmacy = QStringLiteral("20");

QString amountText(double amount) {
    return conv::format(amount, QStringLiteral("######.00"));
}

} // namespace

// "..." and the commit of every column but the quantities: code entry in the code column, the
// dosage lookup in the dosage column, nothing stored elsewhere.
void frmCommEntry::cmdEntry_Click() {
    bool stored = false;
    const int col = entry_->Col();
    if (col == colCode) {
        if (!judgeCode(stored))
            return;
        // The line's own item; an emptied line has none, and then every line is examined.
        if (!CheckPDEARegulated(ui->txtDocCode->text().trimmed(), *entry_->flexMSEntry(),
                                entry_->Text(entry_->Row(), colCode)))
            return;
    } else if (col == colDosage) {
        stored = lookUpDosage();
    }

    if (stored)
        entry_->SetText(entry_->Row(), entry_->Col(), entry_->EditorText());
    if (entry_->EditorText().isEmpty()) {
        entry_->txtEntry()->setFocus();
    } else if (stored) {
        entry_->AcceptEntry();
        entry_->SetEditorText(QString());
    }
}

void frmCommEntry::useTheBarcode() {
    platform::MsgBox(kUseTheBarcode, platform::vbCritical, QStringLiteral("MESSAGE!"));
    entry_->txtEntry()->setFocus();
}

// The editor goes to a cell of the judged line, showing that cell's text.
void frmCommEntry::moveEditor(int row, int col, const QPixmap* picture) {
    if (picture)
        entry_->flexMSEntry()->setCellPicture(row, colLine, *picture);
    entry_->SetCurrentCell(row, col);
    entry_->SetEditorText(entry_->Text(row, colCode));
    entry_->PutTextBox();
}

// False when the routine ends here (without the PDEA check); `stored` tells whether the line took
// a value that the end step writes back.
bool frmCommEntry::judgeCode(bool& stored) {
    const int line = entry_->Row();
    if (line < 1)
        return false;
    const bool emptied = entry_->Text(line, colDescription).isEmpty();
    QString text = entry_->EditorText();

    // An item that carries a barcode must be scanned into an emptied line, not typed.
    if (emptied) {
        if (HasBarcode(text)) {
            useTheBarcode();
            return false;
        }
        text = GetItemIDByBarcode(text);
        entry_->SetEditorText(text);
    }

    bool accepted = true;
    const QString barcode = entry_->Text(line, colBarcode);
    if (text != barcode && !conv::isNumeric(text)) {
        // A name: the drug list finds the code.
        text = DrugListComponent->ShowList(text);
        entry_->SetEditorText(text);
        if (emptied) {
            if (!text.isEmpty() && HasBarcode(text))
                useTheBarcode();
            else
                entry_->SetEditorText(QString());
            return false;
        }
    } else {
        QString picked = text;
        if (entry_->Text(line, colGenericPending) == LineMarkers::Flag) {
            // The products of the generic the station asked for; the scanned text names none.
            picked = DrugListComponent->ShowList(QVariant(), QVariant(), QVariant(),
                                                 entry_->Text(line, colRequestedItem));
        }
        accepted = !picked.isEmpty();
        if (accepted) {
            text = picked;
            entry_->SetEditorText(text);
        }
    }

    entry_->SetText(line, colScanned, QString());
    if (text == barcode)
        return scanMatches(line);
    if (barcode.isEmpty()) {
        stored = scanWithoutBarcode(line, text, accepted);
        return true;
    }
    return scanMismatches(line, text, accepted, stored);
}

// The label of the line's own item.
bool frmCommEntry::scanMatches(int line) {
    suite::DrugObject& drug = DrugComponent->Drug;
    if (!drug.SearchDrug(entry_->Text(line, colCode), kPharmacy, true)) {
        moveEditor(line, colCode, &GridPictures::imgUncheck());
        return false;
    }
    entry_->SetText(line, colScanned, LineMarkers::Scanned);
    entry_->SetText(line, colFinished, LineMarkers::Scanned);
    moveEditor(line, colIssued, &GridPictures::imgCheck());
    return true;
}

// A line whose item has no barcode is confirmed by the entry itself; a code typed there fills it
// afresh from the item master. True when the line took the item.
bool frmCommEntry::scanWithoutBarcode(int line, const QString& text, bool accepted) {
    entry_->SetText(line, colScanned, LineMarkers::Scanned);
    if (line == entry_->Rows() - 1 && state().FillFlag) {
        entry_->SetText(line, colFinished, LineMarkers::Scanned);
        moveEditor(line, colCode, &GridPictures::imgCheck());
        return false;
    }
    bool stored = false;
    suite::DrugObject& drug = DrugComponent->Drug;
    if (accepted && drug.SearchDrug(text, kPharmacy, true)) {
        if (!drug.Status) {
            fillFromDrug(line, text);
            stored = true;
        } else {
            platform::MsgBox(kInactiveForFill);
        }
    }
    entry_->SetText(line, colFinished, LineMarkers::Scanned);
    moveEditor(line, colDosage, &GridPictures::imgCheck());
    return stored;
}

// The line takes the item the drug component has just found.
void frmCommEntry::fillFromDrug(int line, const QString& code) {
    const suite::DrugObject& drug = DrugComponent->Drug;
    const QString priceIn = conv::plainNumber(drug.Invent.SellingPriceIn);
    entry_->SetText(line, colCode, code);
    entry_->SetText(line, colDescription, drug.DrugName + QStringLiteral(" ") + drug.Description);
    entry_->SetText(line, colStock, conv::plainNumber(drug.Invent.StockOnHand));
    entry_->SetText(line, colSellPriceIn, priceIn);
    entry_->SetText(line, colChargedPrice, priceIn);
    entry_->SetText(line, colBarcode, drug.Invent.Barcode);
    entry_->SetText(line, colSellPriceOut, conv::plainNumber(drug.Invent.SellingPriceOut));
    state().FillFlag = true;
    const double issued = entry_->Value(line, colIssued);
    if (issued > 0) {
        const double price = ui->chkOPPrice->isChecked() ? entry_->Value(line, colSellPriceOut)
                                                         : entry_->Value(line, colSellPriceIn);
        setLineAmount(line, amountText(issued * price));
        ui->lblPatInfo_6->setText(entry_->TotalCharges() + QStringLiteral(" "));
    }
    if (entry_->Text(line, colGenericPending) == LineMarkers::Flag) {
        QString number = entry_->Text(line, colLine);
        entry_->SetText(line, colLine, number.remove(QLatin1Char('+')));
        entry_->SetText(line, colGenericPending, QString());
    }
}

// Another item's label on a line with a barcode: "CODE NOT ACCEPTED" asks what to do.
bool frmCommEntry::scanMismatches(int line, const QString& text, bool accepted, bool& stored) {
    entry_->SetText(line, colScanned, LineMarkers::Scanned);
    frmMessageBoxBarCode dialog(this);
    platform::showModal(dialog);

    if (gblnBarcodeClosed)
        return false;
    if (gblnBarcodeRetry) {
        entry_->SetText(line, colScanned, LineMarkers::NotScanned);
        entry_->flexMSEntry()->setCellPicture(line, colLine, GridPictures::imgWrong());
        entry_->SetCurrentCell(line, colCode);
        entry_->SetEditorText(entry_->Text(line, colCode));
        // The next scan replaces the code rather than adding to it.
        entry_->txtEntry()->selectAll();
        return true;
    }
    if (gblnBarcodeCancel) {
        cmdCancel_Click();
        entry_->SetText(line, colScanned, LineMarkers::Scanned);
        entry_->flexMSEntry()->setCellPicture(line, colLine, GridPictures::imgWrong());
        if (line == entry_->Rows() - 1) {
            entry_->SetText(line, colFinished, LineMarkers::Scanned);
            moveEditor(line, colCode, nullptr);
        } else {
            moveEditor(line + 1, colCode, nullptr);
        }
        return true;
    }

    // Change Request: the line is emptied for its substitute. A scanned label names its item by
    // its barcode, so the item is looked for, and compared with the other lines, by its code.
    const QString item = GetItemIDByBarcode(text);
    suite::DrugObject& drug = DrugComponent->Drug;
    const platform::FlexGrid& grid = *entry_->flexMSEntry();
    if (IsDuplicateGridEntry(grid, colCode, text, 1) ||
        (item != text && IsDuplicateGridEntry(grid, colCode, item, 1))) {
        platform::MsgBox(kAlreadyRequested, platform::vbExclamation);
    } else if (accepted && drug.SearchDrug(item, kPharmacy, true)) {
        if (!drug.Status) {
            emptyLine(line);
            stored = true;
        } else {
            platform::MsgBox(kInactiveForChange);
        }
    }
    entry_->SetText(line, colScanned, LineMarkers::Scanned);
    moveEditor(line, colCode, &GridPictures::imgUncheck());
    if (line == entry_->Rows() - 1)
        state().FillFlag = false;
    return true;
}

void frmCommEntry::emptyLine(int line) {
    for (int col : {colCode, colDescription, colStock, colSellPriceIn, colChargedPrice, colBarcode,
                    colDosage, colSellPriceOut})
        entry_->SetText(line, col, QString());
    if (entry_->Value(line, colIssued) > 0) {
        entry_->SetText(line, colAmount, QString());
        ui->lblPatInfo_6->setText(entry_->TotalCharges() + QStringLiteral(" "));
    }
    if (entry_->Text(line, colGenericRequest) == LineMarkers::Flag) {
        entry_->SetText(line, colLine, QString());
        entry_->SetText(line, colGenericPending, QString());
    }
}

// True when a dosage was found; the editor then holds its code.
bool frmCommEntry::lookUpDosage() {
    const int line = entry_->Row();
    if (!DosageComponent->GetInfo(entry_->EditorText())) {
        entry_->SetEditorText(DosageListComponent->ShowList());
        if (!DosageComponent->GetInfo(entry_->EditorText()))
            return false;
    }
    entry_->SetEditorText(DosageComponent->DosageID);
    if (line >= 1 && entry_->Value(line, colRequested) <= 0)
        entry_->SetText(line, colRequested, DosageComponent->Frequency);
    return true;
}
