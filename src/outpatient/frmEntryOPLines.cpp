// The manual out-patient window's lines (item and dosage lookups, the quantity's commit, the
// price change, clearing a line) and its type A discount panel.

#include "outpatient/frmEntryOP.h"

#include "core/ItemHelpers.h"
#include "core/PostingChecks.h"
#include "core/SharedDb.h"
#include "core/WindowKit.h"
#include "core/entrygrid/EntryEditor.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/entrygrid/EntryLines.h"
#include "core/mdlMain.h"
#include "platform/MsgBox.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/widgets/FlexGrid.h"
#include "ui_frmEntryOP.h"

using namespace mdlMain;

// --- the lines ---------------------------------------------------------------------------------

bool frmEntryOP::CanSaveRow(qint16 intRow) {
    return !entry_->BlankRow(intRow) && entry_->Value(intRow, colQuantity) > 0 &&
           entry_->Value(intRow, colAmount) > 0 &&
           !entry_->Text(intRow, colDosage).trimmed().isEmpty() &&
           !entry_->Text(intRow, colCode).trimmed().isEmpty();
}

// --- the item -----------------------------------------------------------------------------------

void frmEntryOP::itemLookup() {
    lines_->CodeLookup(ui->txtDocCode->text().trimmed(), ui->txtS2);
}

// The totals are those of the lines a save posts: their amounts, their discounts, and the two
// together before the discount.
void frmEntryOP::showTotals() {
    const QString pattern = QStringLiteral("###0.00");
    const QString net = lines_->ReadyTotal(colAmount, pattern);
    const QString discount = lines_->ReadyTotal(colDiscount, pattern);
    ui->lblGross->setText(
        QStringLiteral(" ") +
        (platform::Money::leading(net) + platform::Money::leading(discount)).format(pattern));
    ui->lblDiscount->setText(QStringLiteral(" ") + discount);
    ui->lblNet->setText(QStringLiteral(" ") + net);
    refreshButtons();
}

// --- the discount panel -------------------------------------------------------------------------

void frmEntryOP::chkTypeA_Click() {
    kit::runGuarded([this] {
        const bool ticked = ui->chkTypeA->isChecked();
        if (ticked) {
            ui->chkTypeB->setChecked(false);
            ui->TypeB->setEnabled(false);
            for (QComboBox* list : {ui->cmbB1, ui->cmbB2})
                if (list->count() > 0)
                    list->setCurrentIndex(0);
        }
        ui->TypeA->setEnabled(ticked);
        ui->cmdApplyA->setEnabled(ticked);
        if (!ticked) {
            RemoveDiscounts();
            if (ui->cmbA->count() > 0)
                ui->cmbA->setCurrentIndex(0);
        }
    });
}

void frmEntryOP::cmdApplyA_Click() {
    kit::runGuarded([this] { ComputeAllDiscounts(); });
}

void frmEntryOP::ComputeAllDiscounts() {
    const double rate = ui->chkTypeA->isChecked() ? RateOf(ui->cmbA->currentText()) : 0;
    const QString pattern = QStringLiteral("########0.00");
    for (int row = 1; row < entry_->Rows(); ++row) {
        const platform::Money base = entry_->Amount(row, colBaseAmount);
        if (!(base > platform::Money()))
            continue;
        // The discount rounded once, and the amount what is left of the base: the two together
        // are always the base.
        const platform::Money discount = base.percent(rate);
        entry_->SetText(row, colAmount, (base - discount).format(pattern));
        entry_->SetText(row, colDiscount, discount.format(pattern));
        entry_->SetText(row, colDiscounted, QStringLiteral("*"));
    }
    showTotals();
}

void frmEntryOP::RemoveDiscounts() {
    for (int row = 1; row < entry_->Rows(); ++row) {
        if (!(entry_->Amount(row, colDiscount) > platform::Money()))
            continue;
        entry_->SetText(row, colAmount, entry_->Text(row, colBaseAmount));
        entry_->SetText(row, colDiscounted, QString());
        entry_->SetText(row, colDiscount, QString());
    }
    showTotals();
}
