// The ward-request window's line actions: the issued quantity's commit with its stock and
// large-quantity checks, the senior-citizen discount, the price change, cancel and delay, the
// requesting doctor, and the completeness rules the posting relies on.

#include "inpatient/frmCommEntry.h"

#include "core/Conversions.h"
#include "core/ItemHelpers.h"
#include "core/PostingChecks.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/entrygrid/GridPictures.h"
#include "core/entrygrid/LineMarkers.h"
#include "core/frmOverQty.h"
#include "core/frmOverStock.h"
#include "core/frmPriceInOut.h"
#include "core/mdlMain.h"
#include "platform/AppError.h"
#include "platform/Modal.h"
#include "platform/MsgBox.h"
#include "platform/widgets/FlexGrid.h"
#include "ui_frmCommEntry.h"

using namespace mdlMain;

// --- the grid's calls ---------------------------------------------------------------------------

void frmCommEntry::txtEntry_DblClick() {
    if (entry_->Col() == colIssued)
        commitIssued();
    else
        cmdEntry_Click();
}

// The discount cell is reached with the mouse or, from the keyboard, by making it current.
void frmCommEntry::flexMSEntry_DblClick() {
    if (entry_->flexMSEntry()->MouseCol() == colDiscount || entry_->Col() == colDiscount)
        toggleDiscount();
    else if (entry_->Col() == colAmount)
        changePrice();
}

void frmCommEntry::flexMSEntry_EnterCell() {
    const int row = entry_->Row();
    if (row < 1)
        return;
    currentLine_ = row;
    ui->cmdCancel->setEnabled(entry_->Text(row, colDosage) != LineMarkers::CANCELLED);
    if (entry_->CanSave()) {
        enableCommand(ui->cmdSave, true);
        enableCommand(ui->cmdPrintSave, true);
    }
    loadProfileOf(row);
}

void frmCommEntry::flexMSEntry_GotFocus() {
    const bool canSave = entry_->CanSave();
    enableCommand(ui->cmdSave, canSave);
    enableCommand(ui->cmdPrintSave, canSave);
}

// --- the issued quantity ------------------------------------------------------------------------

// The unit price the line is charged at: the price it was last given (the item's in-patient
// price unless changed), or the out-patient price while that box is ticked.
double frmCommEntry::unitPrice(int row) const {
    if (ui->chkOPPrice->isChecked())
        return entry_->Value(row, colSellPriceOut);
    const QString charged = entry_->Text(row, colChargedPrice);
    return conv::isNumeric(charged) ? conv::numericValue(charged)
                                    : entry_->Value(row, colSellPriceIn);
}

// A line that carries the discount keeps carrying it: its full amount is kept for the undo and
// the discounted amount is charged.
void frmCommEntry::setLineAmount(int row, const QString& fullAmount) {
    if (entry_->Text(row, colDiscountMark) != LineMarkers::Flag) {
        entry_->SetText(row, colAmount, fullAmount);
        return;
    }
    const double rate = conv::leadingNumber(ui->txtDiscount->text());
    const double full = conv::leadingNumber(fullAmount);
    entry_->SetText(row, colOldAmount, fullAmount);
    entry_->SetText(row, colAmount, conv::plainNumber(full - (rate / 100) * full));
}

void frmCommEntry::commitIssued() {
    const int row = entry_->Row();
    if (row < 1)
        return;
    const double quantity = conv::leadingNumber(entry_->EditorText());

    if (quantity > entry_->Value(row, colStock)) {
        frmOverStock overStock(this);
        platform::showModal(overStock);
        const QString choice = frmOverStock::Choice();
        if (choice == QStringLiteral("X"))
            return;
        if (choice == QStringLiteral("2")) {
            const QString code = DrugListComponent->ShowList().trimmed();
            if (code.isEmpty())
                return;
            substituteItem(code);
        }
    }

    const double price = unitPrice(row);
    if (!frmOverQty::ConfirmLargeLine(this, entry_->Text(row, colDescription), quantity, price))
        return;

    setLineAmount(row, conv::format(quantity * price, QStringLiteral("######.00")));
    ui->lblPatInfo_6->setText(QStringLiteral(" ") + entry_->TotalCharges());
    entry_->AcceptEntry();
}

// Another drug for the line: everything that describes the item follows the new one, so that its
// label, its scan and its price are the new item's. The request stays the line's.
void frmCommEntry::substituteItem(const QString& code) {
    suite::DrugObject& drug = DrugComponent->Drug;
    if (!drug.SearchDrug(code, QStringLiteral("20"), true))
        return;
    const int row = entry_->Row();
    const QString priceIn = conv::plainNumber(drug.Invent.SellingPriceIn);
    entry_->SetText(row, colCode, drug.DrugCode);
    entry_->SetText(row, colDescription, drug.DrugName + QStringLiteral(" ") + drug.Description);
    entry_->SetText(row, colStock, conv::plainNumber(drug.Invent.StockOnHand));
    entry_->SetText(row, colSellPriceIn, priceIn);
    entry_->SetText(row, colChargedPrice, priceIn);
    entry_->SetText(row, colSellPriceOut, conv::plainNumber(drug.Invent.SellingPriceOut));
    entry_->SetText(row, colBarcode, drug.Invent.Barcode);
    if (entry_->Text(row, colGenericPending) == LineMarkers::Flag) {
        entry_->SetText(row, colGenericPending, QString());
        QString number = entry_->Text(row, colLine);
        entry_->SetText(row, colLine, number.remove(QLatin1Char('+')));
    }
}

// --- discount and price -------------------------------------------------------------------------

void frmCommEntry::showPlainTotal() {
    const double sum = SumGridColumn(*entry_->flexMSEntry(), colAmount, 1);
    ui->lblPatInfo_6->setText((sum >= 0 ? QStringLiteral(" ") : QString()) +
                              conv::plainNumber(sum));
}

// Applying keeps the amount it replaces; undoing gives that amount back. A line whose amount is
// no number (delayed) changes only its mark.
void frmCommEntry::toggleDiscount() {
    platform::FlexGrid& grid = *entry_->flexMSEntry();
    const int row = entry_->Row();
    if (row < 1 || grid.ColWidth(colDiscount) == 0 || entry_->BlankRow(qint16(row)) ||
        entry_->Text(row, colDosage) == LineMarkers::CANCELLED)
        return;
    const QString amount = entry_->Text(row, colAmount);
    const bool priced = conv::isNumeric(amount);
    if (entry_->Text(row, colDiscountMark) != LineMarkers::Flag) {
        if (priced) {
            const double rate = conv::leadingNumber(ui->txtDiscount->text());
            const double full = conv::leadingNumber(amount);
            entry_->SetText(row, colOldAmount, amount);
            entry_->SetText(row, colAmount, conv::plainNumber(full - (rate / 100) * full));
        }
        grid.setCellPicture(row, colDiscount, GridPictures::ilsGrid(2));
        entry_->SetText(row, colDiscountMark, LineMarkers::Flag);
    } else {
        if (priced)
            entry_->SetText(row, colAmount, entry_->Text(row, colOldAmount));
        grid.setCellPicture(row, colDiscount, GridPictures::ilsGrid(1));
        entry_->SetText(row, colDiscountMark, QString());
    }
    showPlainTotal();
}

// Only a line with an issued quantity and prices can be charged at another price.
void frmCommEntry::changePrice() {
    const int row = entry_->Row();
    if (row < 1 || entry_->BlankRow(qint16(row)))
        return;
    const QString issued = entry_->Text(row, colIssued);
    const QString actual = entry_->Text(row, colSellPriceIn);
    const QString amount = entry_->Text(row, colAmount);
    if (!conv::isNumeric(issued) || !conv::isNumeric(actual) || !conv::isNumeric(amount))
        return;
    const qint16 quantity = conv::toInteger16(conv::numericValue(issued));

    frmPriceInOut::setItemDesc(entry_->Text(row, colDescription));
    frmPriceInOut::setItemQuantity(quantity);
    frmPriceInOut::setItemPrice(conv::numericValue(actual));
    frmPriceInOut::setNewItemPrice(unitPrice(row));
    frmPriceInOut::setTotalAmount(conv::numericValue(amount));
    frmPriceInOut dialog(this);
    if (platform::showModal(dialog) != QDialog::Accepted)
        return;
    entry_->SetText(row, colChargedPrice,
                    conv::format(frmPriceInOut::ItemPrice(), QStringLiteral("#######0.00")));
    setLineAmount(row, conv::format(frmPriceInOut::TotalAmount(), QStringLiteral("#######0.00")));
    ui->lblPatInfo_6->setText(QStringLiteral(" ") + entry_->TotalCharges());
}

// --- cancel and delay ---------------------------------------------------------------------------

void frmCommEntry::cmdCancel_Click() {
    markLine(QStringLiteral("Are you sure to cancel the request?"), LineMarkers::CANCELLED);
}

void frmCommEntry::cmdDelayReq_Click() {
    markLine(QStringLiteral("Are you sure to delay the request?"), LineMarkers::DELAYED);
}

// A line without a request (the empty line of a patient without requests) is not marked.
void frmCommEntry::markLine(const QString& question, const QString& marker) {
    const int row = entry_->Row();
    if (row < 1 || entry_->BlankRow(qint16(row)))
        return;
    if (platform::MsgBox(question, platform::vbYesNo | platform::vbQuestion) != platform::vbYes)
        return;
    entry_->SetText(row, colDosage, marker);
    entry_->SetText(row, colRemarks, marker);
    entry_->SetText(row, colFinished, LineMarkers::Scanned);
    for (int col : {colRequested, colIssued, colStock, colAmount})
        entry_->SetText(row, col, LineMarkers::XXX);
    entry_->flexMSEntry()->setCellPicture(row, colDiscount, GridPictures::ilsGrid(3));
    showPlainTotal();
    if (marker == LineMarkers::CANCELLED)
        ui->cmdCancel->setEnabled(false);
    entry_->HideEditor();
    entry_->SetGridFocus();
}

// --- the requesting doctor ----------------------------------------------------------------------

void frmCommEntry::cmdDocCode_Click() {
    if (TakeRequestingDoctor(*ui->txtDocCode, *ui->lblPatInfo_3))
        entry_->SetGridFocus();
    else if (ui->txtDocCode->isEnabled())
        ui->txtDocCode->setFocus();
}

// --- what the posting relies on -----------------------------------------------------------------

bool frmCommEntry::CanSaveRow(qint16 intRow) {
    if (entry_->BlankRow(intRow) || entry_->Text(intRow, colFinished) != LineMarkers::Scanned)
        return false;
    if (entry_->Text(intRow, colIssued).trimmed() == LineMarkers::XXX)
        return true;
    return entry_->Value(intRow, colIssued) > 0 && entry_->Value(intRow, colAmount) > 0 &&
           entry_->Value(intRow, colScanned) == 1 &&
           !entry_->Text(intRow, colDosage).trimmed().isEmpty() &&
           !entry_->Text(intRow, colCode).trimmed().isEmpty() &&
           entry_->Text(intRow, colGenericPending) != LineMarkers::Flag;
}

qint16 frmCommEntry::InactiveDrugs() {
    suite::DrugObject& drug = DrugComponent->Drug;
    for (int row = 1; row < entry_->Rows(); ++row) {
        if (!CanSaveRow(qint16(row)) || entry_->Text(row, colDosage) == LineMarkers::CANCELLED)
            continue;
        if (drug.SearchDrug(entry_->Text(row, colCode).trimmed()) && drug.Status)
            return qint16(row);
    }
    return 0;
}
