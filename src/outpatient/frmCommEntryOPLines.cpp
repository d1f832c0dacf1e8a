// The out-patient request window's line actions: what the grid and the request lines call back,
// cancel, the requesting doctor and the readiness the posting relies on. The scan confirmation,
// the commit of the issued quantity and the discount are the request lines' (core/requests).

#include "outpatient/frmCommEntryOP.h"

#include "core/Conversions.h"
#include "core/PostingChecks.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/entrygrid/LineMarkers.h"
#include "platform/widgets/FlexGrid.h"
#include "ui_frmCommEntryOP.h"

using namespace mdlMain;

// --- the grid's calls ---------------------------------------------------------------------------

void frmCommEntryOP::txtEntry_DblClick() {
    if (entry_->Col() == colIssued)
        lines_->CommitIssued();
    else
        cmdEntry_Click();
}

// "..." and the commit of the code and dosage columns.
void frmCommEntryOP::cmdEntry_Click() {
    lines_->Lookup();
}

// The discount cell is reached with the mouse or, from the keyboard, by making it current.
void frmCommEntryOP::flexMSEntry_DblClick() {
    if (entry_->flexMSEntry()->MouseCol() == colDiscount || entry_->Col() == colDiscount)
        lines_->ToggleDiscount();
}

// The window has no rate of its own (txtDiscount stays empty): the toggle marks the line only.
double frmCommEntryOP::discountRate() const {
    return conv::leadingNumber(ui->txtDiscount->text());
}

void frmCommEntryOP::flexMSEntry_EnterCell() {
    const int row = entry_->Row();
    if (row < 1)
        return;
    state().lastRow = row;
    ui->cmdCancel->setEnabled(entry_->Text(row, colDosage) != LineMarkers::CANCELLED);
    if (entry_->CanSave()) {
        enableCommand(ui->cmdSave, true);
        enableCommand(ui->cmdPrintSave, true);
    }
    loadProfileOf(row);
}

void frmCommEntryOP::flexMSEntry_GotFocus() {
    const bool canSave = entry_->CanSave();
    enableCommand(ui->cmdSave, canSave);
    enableCommand(ui->cmdPrintSave, canSave);
}

// --- the request lines' calls -------------------------------------------------------------------

QString frmCommEntryOP::requestingDoctor() const {
    return ui->txtDocCode->text();
}

void frmCommEntryOP::showTotal(const QString& text) {
    ui->lblPatInfo_6->setText(text);
}

bool frmCommEntryOP::cancelRequest() {
    return cmdCancel_Click();
}

// --- cancel -------------------------------------------------------------------------------------

bool frmCommEntryOP::cmdCancel_Click() {
    if (!lines_->MarkLine(QStringLiteral("Are you sure to cancel the request?"),
                          LineMarkers::CANCELLED))
        return false;
    ui->cmdCancel->setEnabled(false);
    return true;
}

// --- the requesting doctor ----------------------------------------------------------------------

void frmCommEntryOP::cmdDocCode_Click() {
    if (TakeRequestingDoctor(*ui->txtDocCode, *ui->lblPatInfo_3))
        entry_->SetGridFocus();
    else if (ui->txtDocCode->isEnabled())
        ui->txtDocCode->setFocus();
}

// --- what the posting relies on -----------------------------------------------------------------

bool frmCommEntryOP::CanSaveRow(qint16 intRow) {
    return lines_->CanSaveRow(intRow);
}

qint16 frmCommEntryOP::InactiveDrugs() {
    return lines_->InactiveDrugs();
}
