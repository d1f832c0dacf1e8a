// The assessment window's lines: the grid's calls, the lines of a station request or of a
// transcription note, the type A discount and the cancelling of a line.

#include "cash/frmCashEntry.h"

#include "core/CashPricing.h"
#include "core/Conversions.h"
#include "core/ItemHelpers.h"
#include "core/SharedDb.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/mdlMain.h"
#include "platform/AppError.h"
#include "platform/MsgBox.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/widgets/FlexGrid.h"
#include "ui_frmCashEntry.h"

#include <cmath>

using namespace mdlMain;
using namespace cash;

namespace {

const QString kRateSuffix = QStringLiteral("%");

} // namespace

// --- the grid's calls ---------------------------------------------------------------------------

// A load that failed ends at the grid's first focus.
void frmCashEntry::flexMSEntry_GotFocus() {
    loading_ = false;
    CashLineWindow::flexMSEntry_GotFocus();
}

// --- lines of a station request -----------------------------------------------------------------

// The out-patient's pending requests from the station, one line each (a request whose item is
// not found keeps its line empty). The grid holds 30 lines: the rest stay pending for another
// assessment.
void frmCashEntry::loadStationRequest() {
    suite::DrugObject& drug = DrugComponent->Drug;
    db::Recordset requests =
        drug.ListPendingRequests(PatientID(), RequestedStationID(), QStringLiteral("O"));
    const int lines = kRows - 1;
    int row = 0;
    for (requests.moveFirst(); !requests.eof() && row < lines; requests.moveNext()) {
        ++row;
        if (!drug.SearchDrug(requests.text(QStringLiteral("Drug Code"))))
            continue;
        entry_->SetText(row, colCode, drug.DrugCode);
        lines_->FillItem(row);
        // A request line shows the selling price as the component gives it.
        entry_->SetText(row, colUnitPrice, drug.Invent.SellingPriceOut.plain());
        entry_->SetText(row, colQuantity,
                        conv::plainText(requests.field(QStringLiteral("Quantity"))));
        entry_->SetText(row, colRequestNumber,
                        conv::plainText(requests.field(QStringLiteral("RequestNumber"))));
        if (entry_->Value(row, colQuantity) > 0) {
            lines_->PriceFromSellingPrice(row);
            showTotal();
        }
    }
    if (row > 0)
        ui->lblTotal->setText(QStringLiteral(" ") +
                              SumGridColumn(*entry_->flexMSEntry(), colAmount, 1).plain());
    const int left = requests.recordCount() - row;
    if (left > 0)
        platform::MsgBox(QStringLiteral("An assessment holds %1 lines: the first %1 requested "
                                        "items are listed. The other %2 stay pending for "
                                        "another assessment.")
                             .arg(lines)
                             .arg(left),
                         platform::vbInformation, QStringLiteral("Message"));
}

// --- a transcription note -----------------------------------------------------------------------

// Each transcribed order is keyed as the pharmacist keys a line: its code and Enter, its
// quantity and Enter. The code is the item transcribed: the order's generic code is no item code,
// and keyed as one it would price whichever item happens to carry that number.
void frmCashEntry::DisplayTranscriptionRequest(const QString& strIdnum, const QString& strRoomID) {
    db::Recordset orders =
        sessionConnection().call(QStringLiteral("Inventory..Drug_ListTranscription"),
                                 {strIdnum, strRoomID, QStringLiteral("PH")});
    if (orders.recordCount() == 0)
        return;
    orders.moveFirst();
    setReferenceNumber(orders.text(QStringLiteral("RefNumber")));
    for (int row = 1; !orders.eof() && row < kRows; orders.moveNext(), ++row) {
        entry_->SetCurrentCell(row, colCode);
        entry_->PutTextBox();
        entry_->SetEditorText(orders.text(QStringLiteral("ItemID")));
        txtEntry_DblClick();
        entry_->SetText(row, colQuantity,
                        conv::plainText(orders.field(QStringLiteral("Quantity"))));
        entry_->SetCurrentCell(row, colQuantity);
        entry_->PutTextBox();
        entry_->SetEditorText(entry_->Text(row, colQuantity));
        txtEntry_DblClick();
        entry_->SetText(row, colAmountOut,
                        conv::plainText(orders.field(QStringLiteral("RequestNum"))));
        entry_->SetCurrentCell(row, colAmount);
        entry_->PutTextBox();
    }
}

// --- the type A discount ------------------------------------------------------------------------

// The rates are numbers; the list shows them as "10%".
void frmCashEntry::loadRates() {
    ui->cmbA->clear();
    db::Recordset rates = sessionConnection().open(
        QStringLiteral("SELECT coalesce(Discount, 0) AS \"DiscountRate\" FROM "
                       "Inventory.tbPharmaDiscounts WHERE TypeA = 1 ORDER BY Discount"));
    for (rates.moveFirst(); !rates.eof(); rates.moveNext())
        ui->cmbA->addItem(
            conv::plainNumber(rates.field(QStringLiteral("DiscountRate")).toDouble()) +
            kRateSuffix);
    if (ui->cmbA->count() > 0)
        ui->cmbA->setCurrentIndex(0);
}

void frmCashEntry::chkTypeA_Click() {
    const bool on = ui->chkTypeA->isChecked();
    ui->TypeA->setEnabled(on);
    ui->cmdApplyA->setEnabled(on);
    if (on)
        return;
    RemoveDiscounts();
    if (ui->cmbA->count() > 0)
        ui->cmbA->setCurrentIndex(0);
}

void frmCashEntry::cmdApplyA_Click() {
    ComputeAllDiscounts();
}

// The selected rate counts as a whole number of percent (halves to the even one).
platform::Money frmCashEntry::ComputeDiscount(platform::Money amount) const {
    QString rate = ui->cmbA->currentText();
    rate.remove(kRateSuffix);
    return amount.percent(std::nearbyint(conv::leadingNumber(rate)));
}

// Every line is priced afresh from its selling price, so applying again never compounds.
void frmCashEntry::ComputeAllDiscounts() {
    for (int row = 1; row < kRows; ++row) {
        if (!entry_->Text(row, colCode).isEmpty())
            entry_->SetText(
                row, colAmount,
                CashLineEntry::Raised(
                    entry_->Amount(row, colSellingPrice).times(entry_->Value(row, colQuantity))));
        const platform::Money amount = entry_->Amount(row, colAmount);
        if (amount > platform::Money()) {
            const platform::Money quarter = platform::Money::fromCentavos(25);
            const platform::Money discount = RoundPrice(ComputeDiscount(amount), quarter);
            const platform::Money net = RoundPrice(amount - discount, quarter);
            entry_->SetText(row, colAmount, net.format(QStringLiteral("########0.00")));
            entry_->SetText(row, colDiscount, discount.format(QStringLiteral("########0.00")));
            entry_->SetText(row, colDiscountMark, QStringLiteral("*"));
        }
    }
    showTotal();
    ui->lblDiscount->setText(entry_->TotalDiscount());
}

void frmCashEntry::RemoveDiscounts() {
    for (int row = 1; row < kRows; ++row) {
        if (entry_->Value(row, colDiscount) > 0) {
            entry_->SetText(row, colAmount, entry_->Text(row, colAmountOut));
            entry_->SetText(row, colDiscountMark, QString());
            entry_->SetText(row, colDiscount, QString());
        }
    }
    showTotal();
    ui->lblDiscount->setText(entry_->TotalDiscount());
}

// --- cancelling a line --------------------------------------------------------------------------

// A transcribed order goes back when the assessment is saved without it.
void frmCashEntry::cancelling(int row) {
    const QString order = entry_->Text(row, colAmountOut).trimmed();
    if (isTransNote() && !order.isEmpty())
        revoked_ << order;
}
