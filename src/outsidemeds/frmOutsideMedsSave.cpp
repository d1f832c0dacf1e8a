// The outside-medicine window's save: every coded line recorded under one new "OM" number, the
// labels, and the hidden preview, which saves and prints the slip of the number used.

#include "outsidemeds/frmOutsideMeds.h"

#include "core/BillingGates.h"
#include "core/PostingChecks.h"
#include "core/SlipPrinting.h"
#include "core/WindowKit.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/mdlMain.h"
#include "outsidemeds/OutsideMedsLabels.h"
#include "outsidemeds/clsOutsideMeds.h"
#include "platform/AppError.h"
#include "platform/MsgBox.h"
#include "platform/widgets/FlexGrid.h"
#include "ui_frmOutsideMeds.h"

#include <QComboBox>

using namespace mdlMain;

// --- save ---------------------------------------------------------------------------------------

// A refused save keeps everything; a failed one keeps the lines for another try; one that went
// through shows its number, offers the labels and clears the window for the next patient.
frmOutsideMeds::Saved frmOutsideMeds::Save() {
    if (!lineChecks())
        return {Saved::Refused};
    if (!entry_->CanSave()) {
        platform::MsgBox(kIncompleteEntriesMessage, platform::vbExclamation);
        return {Saved::Refused};
    }

    const Pass pass(*this);
    clsOutsideMeds record;
    if (!record.Save(*entry_->flexMSEntry(), patient_.hospitalNumber, patient_.admissionNumber,
                     patient_.roomNumber, patient_.gates)) {
        if (!record.Refusal().isEmpty())
            platform::MsgBox(record.Refusal(), platform::vbInformation,
                             BillingGates::kMessageTitle);
        else
            platform::MsgBox(
                QStringLiteral("An error occured during saving. Transaction not saved."),
                platform::vbCritical);
        refreshButtons();
        return {Saved::Failed};
    }
    // The header showed the series' next number; one already used, or taken by another workstation
    // since, is passed over, and the message then names the number the lines went under.
    const QString shown = ui->lblPatInfo_5->text().trimmed();
    const QString number = record.SavedNumber();
    ui->lblPatInfo_5->setText(QStringLiteral(" ") + number);
    platform::MsgBox(
        number == shown || number.isEmpty()
            ? QStringLiteral("Saved.")
            : QStringLiteral("Saved under %1: %2, the number shown, was already taken.")
                  .arg(number, shown),
        platform::vbInformation);
    if (platform::MsgBox(QStringLiteral("Print Barcodes?"),
                         platform::vbYesNo | platform::vbQuestion) == platform::vbYes)
        cmdPrintSave_Click();
    waitForPatient();
    entry_->cbLotNumber()->hide();
    return {Saved::Posted, number};
}

// --- labels -------------------------------------------------------------------------------------

// The checks before labels are printed; each shows its own message.
bool frmOutsideMeds::labelChecks() {
    platform::FlexGrid& grid = *entry_->flexMSEntry();
    return PostingChecks::RequestingDoctor(*ui->txtDocCode) &&
           PostingChecks::RegulatedItems(ui->txtDocCode->text(), grid, ui->txtS2) &&
           PostingChecks::WholeQuantities(grid, colQuantity);
}

void frmOutsideMeds::cmdPrintSave_Click() {
    kit::runGuarded([this] {
        if (labelChecks())
            PrintBarcodes();
    });
}

void frmOutsideMeds::PrintBarcodes() {
    QList<OutsideMedsLabels::Line> lines;
    for (int row = 1; row < entry_->Rows(); ++row)
        if (!entry_->Text(row, colDescription).trimmed().isEmpty())
            lines.append({entry_->Text(row, colCode), entry_->Text(row, colDescription),
                          entry_->Text(row, colQuantity), entry_->Text(row, colDosage)});
    OutsideMedsLabels::Print(
        lines, {ui->lblPatInfo_2->text(), ui->lblPatInfo_9->text(), ui->lblPatInfo_4->text()});
}

// --- the hidden preview -------------------------------------------------------------------------

// Saves the lines and prints the charge slip of the number they were recorded under.
void frmOutsideMeds::cmdPrintPreview_Click() {
    kit::runGuarded([this] {
        if (!settled() || !labelChecks() ||
            !PostingChecks::QtyAmountLimits(*entry_->flexMSEntry(), colQuantity, colAmount))
            return;
        const Pass pass(*this);
        // The slip shows the window as it stands before the save clears it.
        SlipPrinting::ChargeSlipFields slip = headerSlip(QStringLiteral("MP"), gstrHostID);
        const Saved saved = Save();
        if (saved.outcome != Saved::Posted)
            return;
        slip.reference = saved.number;
        SlipPrinting::PrintSlipReport(QStringLiteral("\\ChargeSlip.rpt"), slip.parameters(), false,
                                      false);
    });
}
