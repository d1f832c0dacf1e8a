// The cash-sales window's discounts: type A (one rate) and type B (two rates one after the
// other) taken off every priced line, and the grid's re-pricing at the out-patient price.

#include "cash/frmEntryCash.h"

#include "core/Conversions.h"
#include "core/SharedDb.h"
#include "core/entrygrid/EntryGrid.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "ui_frmEntryCash.h"

#include <cmath>

namespace {

const QString kDiscountFormat = QStringLiteral("########0.00");
const QString kLineFormat = QStringLiteral("#########0.00");
const QString kMark = QStringLiteral("*");

// The rates of one type, as the lists show them ("10%").
QStringList ratesOf(const QString& type) {
    // The column name is one of two fixed names; the rate values come from the table.
    db::Recordset rs = mdlMain::sessionConnection().open(
        QStringLiteral("Select coalesce(Discount,0) AS \"Discount\" from "
                       "Inventory..tbPharmaDiscounts Where %1 = 1 Order by Discount")
            .arg(type));
    QStringList rates;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        rates << conv::plainNumber(rs.field(QStringLiteral("Discount")).toDouble()) +
                     QLatin1Char('%');
    return rates;
}

void showFirst(QComboBox& list) {
    if (list.count() > 0)
        list.setCurrentIndex(0);
}

} // namespace

void frmEntryCash::fillRateLists() {
    for (QComboBox* list : {ui->cmbA, ui->cmbB1, ui->cmbB2})
        list->clear();
    ui->cmbA->addItems(ratesOf(QStringLiteral("TypeA")));
    const QStringList typeB = ratesOf(QStringLiteral("TypeB"));
    ui->cmbB1->addItems(typeB);
    ui->cmbB2->addItems(typeB);
    for (QComboBox* list : {ui->cmbA, ui->cmbB1, ui->cmbB2})
        showFirst(*list);
}

// A shown rate as a whole percent (halves to the even one); no entry is 0.
int frmEntryCash::rateOf(const QString& entry) {
    QString number = entry;
    number.remove(QLatin1Char('%'));
    return int(std::nearbyint(conv::leadingNumber(number)));
}

// --- the two types ------------------------------------------------------------------------------

void frmEntryCash::chkTypeA_Click() {
    if (ui->chkTypeA->isChecked()) {
        // Unchecking the other type takes its discount off first.
        ui->chkTypeB->setChecked(false);
        ui->TypeB->setEnabled(false);
        showFirst(*ui->cmbB1);
        showFirst(*ui->cmbB2);
        ui->TypeA->setEnabled(true);
        ui->cmdApplyA->setEnabled(true);
        return;
    }
    ui->TypeA->setEnabled(false);
    ui->cmdApplyA->setEnabled(false);
    RemoveDiscounts();
    showFirst(*ui->cmbA);
}

void frmEntryCash::chkTypeB_Click() {
    if (ui->chkTypeB->isChecked()) {
        ui->TypeB->setEnabled(true);
        ui->chkTypeA->setChecked(false);
        ui->TypeA->setEnabled(false);
        showFirst(*ui->cmbA);
        ui->cmdApplyB->setEnabled(true);
        return;
    }
    ui->TypeB->setEnabled(false);
    ui->cmdApplyB->setEnabled(false);
    showFirst(*ui->cmbB1);
    showFirst(*ui->cmbB2);
    RemoveDiscounts();
}

void frmEntryCash::cmdApplyA_Click() {
    ComputeAllDiscounts();
}

void frmEntryCash::cmdApplyB_Click() {
    ComputeAllDiscounts();
}

// --- computing ----------------------------------------------------------------------------------

// Always from the undiscounted amount: applying again gives what a first application with the
// rates shown gives.
void frmEntryCash::ComputeAllDiscounts() {
    appliedDiscount_ =
        ui->chkTypeA->isChecked()
            ? QStringLiteral("Discount Type A (%1%)").arg(rateOf(ui->cmbA->currentText()))
            : QStringLiteral("Discount Type B (%1%, %2%)")
                  .arg(rateOf(ui->cmbB1->currentText()))
                  .arg(rateOf(ui->cmbB2->currentText()));
    for (int row = 1; row < entry_->Rows(); ++row) {
        const platform::Money full = entry_->Amount(row, colFullAmount);
        if (full <= platform::Money())
            continue;
        entry_->SetText(row, colAmountBefore, entry_->Text(row, colAmount));
        // Amount and discount always add up to the full amount, on the receipt too.
        const platform::Money discount = ComputeDiscount(full);
        entry_->SetText(row, colAmount, (full - discount).format(kDiscountFormat));
        entry_->SetText(row, colDiscount, discount.format(kDiscountFormat));
        entry_->SetText(row, colDiscounted, kMark);
    }
    showTotal();
}

// Type B takes its second rate off what the first leaves: r1 + r2 - r1 * r2 / 100 percent of the
// amount in all, applied (and rounded) once. The rates are whole, so the combined rate is an
// exact number of hundredths of a percent.
platform::Money frmEntryCash::ComputeDiscount(platform::Money amount) const {
    if (ui->chkTypeA->isChecked())
        return amount.percent(rateOf(ui->cmbA->currentText()));
    const qint64 r1 = rateOf(ui->cmbB1->currentText());
    const qint64 r2 = rateOf(ui->cmbB2->currentText());
    return amount.share(double(100 * (r1 + r2) - r1 * r2), 10000.0);
}

// Every marked line gets its undiscounted amount back, a line marked at 0 % too.
void frmEntryCash::RemoveDiscounts() {
    for (int row = 1; row < entry_->Rows(); ++row) {
        if (!(entry_->Value(row, colDiscount) > 0) &&
            entry_->Text(row, colDiscounted).trimmed() != kMark)
            continue;
        entry_->SetText(row, colAmount, entry_->Text(row, colFullAmount));
        for (int col : {colDiscounted, colAmountBefore, colDiscount})
            entry_->SetText(row, col, QString());
    }
    showTotal();
}

// Every line priced again at its out-patient price; a discount applied before is off the lines
// until Apply is pressed again.
void frmEntryCash::OtherDiscountItems() {
    const platform::Money none;
    for (int row = 1; row < entry_->Rows(); ++row) {
        const platform::Money price = entry_->Amount(row, colPriceOut);
        const platform::Money amount = price.times(entry_->Value(row, colQuantity));
        entry_->SetText(row, colUnitPrice, price > none ? price.format(kLineFormat) : QString());
        entry_->SetText(row, colAmount, amount > none ? amount.format(kLineFormat) : QString());
        for (int col : {colDiscounted, colAmountBefore, colDiscount})
            entry_->SetText(row, col, QString());
    }
    showTotal();
}
