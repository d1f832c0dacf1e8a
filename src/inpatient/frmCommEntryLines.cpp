// The ward-request window's line actions: what the grid and the request lines call back, the
// price change, cancel and delay, the requesting doctor. The scan confirmation, the commit of the
// issued quantity and the completeness rules are the request lines' (core/requests).

#include "inpatient/frmCommEntry.h"

#include "core/Conversions.h"
#include "core/PostingChecks.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/entrygrid/LineMarkers.h"
#include "core/frmPriceInOut.h"
#include "platform/Modal.h"
#include "platform/widgets/FlexGrid.h"
#include "ui_frmCommEntry.h"

using namespace mdlMain;

// --- the grid's calls ---------------------------------------------------------------------------

void frmCommEntry::txtEntry_DblClick() {
    if (entry_->Col() == colIssued)
        lines_->CommitIssued();
    else
        cmdEntry_Click();
}

// "..." and the commit of every column but the quantities.
void frmCommEntry::cmdEntry_Click() {
    lines_->Lookup();
}

// The discount cell is reached with the mouse or, from the keyboard, by making it current.
void frmCommEntry::flexMSEntry_DblClick() {
    if (entry_->flexMSEntry()->MouseCol() == colDiscount || entry_->Col() == colDiscount)
        lines_->ToggleDiscount();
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

// --- the request lines' calls -------------------------------------------------------------------

QString frmCommEntry::requestingDoctor() const {
    return ui->txtDocCode->text();
}

void frmCommEntry::showTotal(const QString& text) {
    ui->lblPatInfo_6->setText(text);
}

bool frmCommEntry::cancelRequest() {
    return cmdCancel_Click();
}

double frmCommEntry::unitPrice(const EntryGrid& grid, int row) const {
    if (ui->chkOPPrice->isChecked())
        return grid.Value(row, colSellPriceOut);
    const QString charged = grid.Text(row, colChargedPrice);
    return conv::isNumeric(charged) ? conv::numericValue(charged) : grid.Value(row, colSellPriceIn);
}

double frmCommEntry::discountRate() const {
    return conv::leadingNumber(ui->txtDiscount->text());
}

// --- the price ----------------------------------------------------------------------------------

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
    frmPriceInOut::setNewItemPrice(unitPrice(*entry_, row));
    frmPriceInOut::setTotalAmount(conv::numericValue(amount));
    frmPriceInOut dialog(this);
    if (platform::showModal(dialog) != QDialog::Accepted)
        return;
    // The dialog counts whole units; the line's amount is the new price times the quantity it
    // shows.
    const double price = frmPriceInOut::ItemPrice();
    entry_->SetText(row, colChargedPrice, conv::format(price, QStringLiteral("#######0.00")));
    lines_->SetLineAmount(
        row, conv::format(price * conv::numericValue(issued), QStringLiteral("#######0.00")));
    ui->lblPatInfo_6->setText(QStringLiteral(" ") + entry_->TotalCharges());
}

// --- cancel and delay ---------------------------------------------------------------------------

bool frmCommEntry::cmdCancel_Click() {
    if (!lines_->MarkLine(QStringLiteral("Are you sure to cancel the request?"),
                          LineMarkers::CANCELLED))
        return false;
    ui->cmdCancel->setEnabled(false);
    return true;
}

void frmCommEntry::cmdDelayReq_Click() {
    lines_->MarkLine(QStringLiteral("Are you sure to delay the request?"), LineMarkers::DELAYED);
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
    return lines_->CanSaveRow(intRow);
}

qint16 frmCommEntry::InactiveDrugs() {
    return lines_->InactiveDrugs();
}
