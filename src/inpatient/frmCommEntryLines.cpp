// The ward-request window's own line actions: the price charged and Delay Request. The scan
// confirmation, the commit of the issued quantity, cancel and the completeness rules are the
// request windows' (core/requests).

#include "inpatient/frmCommEntry.h"

#include "core/Conversions.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/entrygrid/LineMarkers.h"
#include "core/frmPriceInOut.h"
#include "platform/Modal.h"
#include "ui_frmCommEntry.h"

// --- the price ----------------------------------------------------------------------------------

platform::Money frmCommEntry::unitPrice(const EntryGrid& grid, int row) const {
    if (ui->chkOPPrice->isChecked())
        return grid.Amount(row, colSellPriceOut);
    const std::optional<platform::Money> charged =
        platform::Money::parse(grid.Text(row, colChargedPrice));
    return charged ? *charged : grid.Amount(row, colSellPriceIn);
}

void frmCommEntry::otherCellDoubleClicked() {
    if (entry_->Col() == colAmount)
        changePrice();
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
    frmPriceInOut::setLineQuantity(conv::numericValue(issued));
    frmPriceInOut::setItemPrice(platform::Money::leading(actual));
    frmPriceInOut::setNewItemPrice(unitPrice(*entry_, row));
    frmPriceInOut::setTotalAmount(platform::Money::leading(amount));
    frmPriceInOut dialog(this);
    if (platform::showModal(dialog) != QDialog::Accepted)
        return;
    // The new price times the quantity issued, as the dialog showed it.
    const platform::Money price = frmPriceInOut::ItemPrice();
    entry_->SetText(row, colChargedPrice, price.format(QStringLiteral("#######0.00")));
    lines_->SetLineAmount(
        row, price.times(conv::numericValue(issued)).format(QStringLiteral("#######0.00")));
    ui->lblPatInfo_6->setText(QStringLiteral(" ") + entry_->TotalCharges());
}

// --- delay --------------------------------------------------------------------------------------

void frmCommEntry::cmdDelayReq_Click() {
    lines_->MarkLine(QStringLiteral("Are you sure to delay the request?"), LineMarkers::DELAYED);
}
