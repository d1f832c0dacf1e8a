// The return windows' lines: a charge slip and an item picked from what the patient was issued,
// the quantity returned (or corrected) checked against what is left of the issue, its amount,
// the total, and clearing a line.

#include "returns/ReturnWindow.h"

#include "core/Conversions.h"
#include "core/StockCard.h"
#include "core/entrygrid/EntryEditor.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/mdlMain.h"
#include "platform/MsgBox.h"
#include "platform/widgets/FlexGrid.h"

#include <QLabel>
#include <QPushButton>

using namespace mdlMain;

namespace {

const QString kAmountFormat = QStringLiteral("####.00");

} // namespace

// --- the grid's calls ---------------------------------------------------------------------------

void ReturnWindow::txtEntry_DblClick() {
    switch (entry_->Col()) {
    case colQuantity:
        commitQuantity();
        break;
    default:
        cmdEntry_Click();
        break;
    }
}

void ReturnWindow::cmdEntry_Click() {
    switch (entry_->Col()) {
    case colChargeSlip:
        pickChargeSlip();
        break;
    case colCode:
        pickItem();
        break;
    default:
        break;
    }
}

void ReturnWindow::flexMSEntry_EnterCell() {
    refreshButtons();
}

void ReturnWindow::flexMSEntry_GotFocus() {
    refreshButtons();
}

// --- row tests ----------------------------------------------------------------------------------

bool ReturnWindow::BlankRow(qint16 intRow) const {
    return entry_->BlankRow(intRow);
}

bool ReturnWindow::CanSaveRow(qint16 intRow) {
    return !BlankRow(intRow) && entry_->Value(intRow, colQuantity) > 0 &&
           !entry_->Text(intRow, colCode).trimmed().isEmpty() &&
           !entry_->Text(intRow, colChargeSlip).trimmed().isEmpty();
}

bool ReturnWindow::CanSave() const {
    return entry_->CanSave();
}

bool ReturnWindow::InvalidRow() const {
    for (int row = 1; row < entry_->Rows(); ++row)
        if (!entry_->Text(row, colChargeSlip).trimmed().isEmpty() &&
            !entry_->Text(row, colCode).trimmed().isEmpty() &&
            entry_->Value(row, colQuantity) == 0 && entry_->Value(row, colAmount) == 0)
            return true;
    return false;
}

QString ReturnWindow::TotalCharges() const {
    return entry_->TotalCharges();
}

qint16 ReturnWindow::DrugPosition(const QString& itemCode, const QString& chargeSlip) const {
    const QString code = itemCode.trimmed();
    const QString slip = chargeSlip.trimmed();
    for (int row = 1; row < entry_->Rows(); ++row)
        if (entry_->Text(row, colChargeSlip).trimmed() == slip &&
            entry_->Text(row, colCode).trimmed() == code)
            return qint16(row);
    return 0;
}

// --- picking a charge slip ----------------------------------------------------------------------

// A slip picked (or none) starts the line afresh; the item comes next.
void ReturnWindow::pickChargeSlip() {
    const int row = entry_->Row();
    if (row < 1)
        return;
    entry_->SetEditorText(ChargeSlipListComponent->ShowList(patient_.id, patientName()));
    clearCells(row, colCode);
    lineChanged();
    const QString slip = entry_->EditorText();
    if (!slip.isEmpty()) {
        entry_->AcceptEntry();
        return;
    }
    entry_->SetText(row, colChargeSlip, slip);
    if (entry_->EditorShown())
        entry_->txtEntry()->setFocus();
}

// --- picking an item ----------------------------------------------------------------------------

void ReturnWindow::pickItem() {
    const int row = entry_->Row();
    if (row < 1)
        return;
    suite::IssuedMedicinesComponent& issued = *IssuedMedicinesComponent;
    const QString typed = entry_->EditorText().trimmed();
    const QString lineSlip = entry_->Text(row, colChargeSlip).trimmed();

    // A code of the patient's confirmed again fills the line afresh from its own issue; any
    // other code is picked from the patient's issues.
    QString slipToCheck;
    const bool ownIssue = DrugComponent->Drug.QuantityIssued(patient_.id, typed) != 0 &&
                          issued.Search(patient_.id, lineSlip, typed);
    if (!ownIssue) {
        if (!typed.isEmpty())
            platform::MsgBox(QStringLiteral("That medicine was not posted to the patient."),
                             platform::vbInformation);
        if (lineSlip.isEmpty()) {
            entry_->SetEditorText(issued.ListIssuedbyDrugs(patient_.id));
            slipToCheck = issued.ChargeSlip;
        } else {
            entry_->SetEditorText(issued.ShowList(patient_.id, lineSlip, patientName()));
            slipToCheck = lineSlip;
        }
    }

    const QString code = entry_->EditorText().trimmed();
    auto keepEditor = [this, row] {
        entry_->SetText(row, colCode, entry_->EditorText());
        if (entry_->EditorShown())
            entry_->txtEntry()->setFocus();
    };
    if (code.isEmpty()) {
        keepEditor();
        return;
    }
    const qint16 position = DrugPosition(code, slipToCheck);
    if (position != 0 && position != row) {
        platform::MsgBox(QStringLiteral("Drug code is already in line ") + QLatin1Char(' ') +
                         QString::number(position) + QLatin1Char('.'));
        keepEditor();
        return;
    }
    if (position == 0) {
        if (!DrugComponent->Drug.SearchDrug(code)) {
            keepEditor();
            return;
        }
        fillLine(row);
    }
    entry_->AcceptEntry();
}

// The line takes the drug component's current item and the issue picked; the window's kind gives
// it its quantity and charge slip.
void ReturnWindow::fillLine(int row) {
    const suite::DrugObject& drug = DrugComponent->Drug;
    const suite::IssuedMedicinesComponent& issue = *IssuedMedicinesComponent;
    entry_->SetText(row, colDescription, drug.DrugName + QLatin1Char(' ') + drug.Description);
    entry_->SetText(row, colStock, conv::plainNumber(drug.Invent.StockOnHand));
    entry_->SetText(row, colPriceIn, drug.Invent.SellingPriceIn.plain());
    // The price the issue was charged at, to more than a centavo: a line's amount is rounded
    // once, where the returned quantity is applied.
    if (issue.IssuedQuantity > 0)
        entry_->SetText(row, colUnitPrice,
                        QString::number(issue.Amount.toDouble() / issue.IssuedQuantity, 'g', 15));
    entry_->SetText(row, colIssued, conv::plainNumber(issue.IssuedQuantity));
    entry_->SetText(row, colAmountLeft, issue.Amount.toString());
    takeIssue(row, issue);
    // Every line holding an item and a quantity carries its amount.
    const double quantity = entry_->Value(row, colQuantity);
    entry_->SetText(row, colAmount, quantity > 0 ? lineAmount(row, quantity) : QString());
    lineChanged();
}

// --- the quantity -------------------------------------------------------------------------------

// What a returned quantity credits: its share of what is left of the issue's amount, rounded
// once, so that crediting all that is left credits exactly what the issue charged.
QString ReturnWindow::lineAmount(int row, double quantity) const {
    return entry_->Amount(row, colAmountLeft)
        .share(quantity, entry_->Value(row, colIssued))
        .format(kAmountFormat);
}

void ReturnWindow::commitQuantity() {
    const int row = entry_->Row();
    if (row < 1)
        return;
    const QString typed = entry_->EditorText();
    const double quantity = conv::leadingNumber(typed);
    QString refusal;
    if (quantity > entry_->Value(row, colIssued))
        refusal = QStringLiteral("Quantity returned is greater than quantity issued.");
    else if (quantity == 0 && kind_.refusesZeroQuantity)
        refusal = QStringLiteral("Quantity 0 is not allowed.");
    if (!refusal.isEmpty()) {
        platform::MsgBox(refusal, platform::vbExclamation);
        if (entry_->EditorShown())
            entry_->txtEntry()->setFocus();
        return;
    }
    entry_->SetText(row, colAmount, lineAmount(row, quantity));
    entry_->AcceptEntry(typed);
    lineChanged();
}

// --- clearing a line ----------------------------------------------------------------------------

void ReturnWindow::cmdClearRow_Click() {
    const int row = entry_->Row();
    if (row < 1 || BlankRow(qint16(row)))
        return;
    if (platform::MsgBox(QStringLiteral("Are you sure to delete the request?"),
                         platform::vbYesNo | platform::vbQuestion) != platform::vbYes)
        return;
    clearCells(row, colChargeSlip);
    lineChanged();
    cmdClearRow->setEnabled(false);
    entry_->HideEditor();
    entry_->SetEditorText(QString());
    entry_->SetGridFocus();
}
