// The ward-request window's posting: Save posts the request lines under one charge slip,
// withdraws the cancelled requests and leaves the delayed ones pending; Print/Save posts, prints
// the item labels and the charge slip and closes; Print Preview writes the preview slip's rows,
// withdraws the cancelled requests and prints the labels and the preview slip, posting nothing.
// The posting itself is the request windows' (core/requests); here is what the ward's lines carry
// of its patient, and its prints.

#include "inpatient/frmCommEntry.h"

#include "core/SlipPrintLines.h"
#include "core/SlipPrinting.h"
#include "core/StockCard.h"
#include "core/WindowKit.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/mdlMain.h"
#include "ui_frmCommEntry.h"

using namespace mdlMain;

namespace {

const QString kChargeSlip = QStringLiteral("\\ChargeSlip.rpt");
const QString kChargeSlipPreview = QStringLiteral("\\ChargeSlip_Preview.rpt");

} // namespace

// --- the posting routine ------------------------------------------------------------------------

void frmCommEntry::cmdSave_Click() {
    post(PostingMode::Save);
}

frmCommEntry::PostedPatient frmCommEntry::postedPatient() const {
    const suite::PatientComponent& patient = *PatientComponent;
    return {patient.HospitalNumber, patient.AdmissionNumber, patient.RoomNumber};
}

void frmCommEntry::fillCardLine(StockCardLine& line, int row) const {
    line.creditMemoNumber = entry_->Text(row, colRequestedItem);
}

void frmCommEntry::fillPreviewRow(ChargePreviewRow& line, int row) const {
    line.amountCell = entry_->Text(row, colAmount);
}

QString frmCommEntry::chargePrintKey() const {
    return gstrHostID;
}

void frmCommEntry::erasePreview(const QString& slip) {
    EraseChargePreview(slip, PatientID(), SessionComponent->EmployeeCode, gstrHostID);
}

// --- printing -----------------------------------------------------------------------------------

SlipPrinting::ReportParameters frmCommEntry::slipParameters(bool preview,
                                                            const QString& station) const {
    SlipPrinting::ChargeSlipFields slip;
    slip.name = ui->lblPatInfo_2->text().trimmed();
    slip.admission = ui->lblPatInfo_7->text().trimmed();
    slip.hospitalNumber = ui->lblPatInfo_0->text().trimmed();
    slip.room = ui->lblPatInfo_4->text().trimmed();
    slip.issuedBy = entry_->Rows() > 1 ? entry_->Text(1, colNurse).trimmed() : QString();
    slip.transactionType = preview ? QStringLiteral("MP") : QStringLiteral("CF");
    slip.inputUser = preview ? gstrEmployeeCode : gstrHostID;
    slip.reference = ui->lblPatInfo_5->text().trimmed();
    slip.doctor = ui->lblPatInfo_3->text().trimmed();
    slip.station = preview ? ui->lblPatInfo_1->text() : station;
    slip.age = ui->lblPatInfo_9->text().trimmed();
    slip.sex = ui->lblPatInfo_10->text().trimmed();
    return slip.parameters();
}

void frmCommEntry::printSlip(const QString& reportFile, bool preview, const QString& station) {
    kit::runGuarded([&] {
        SlipPrinting::PrintSlipReport(reportFile, slipParameters(preview, station), false, false);
    });
}

void frmCommEntry::cmdPrintSave_Click() {
    const PostingOutcome outcome = post(PostingMode::PrintAndSave);
    if (outcome.result == Failed) {
        // Nothing was posted: the same lines can be printed and saved again.
        enableCommand(ui->cmdPrintSave, entry_->CanSave());
        return;
    }
    if (!outcome.postOk)
        return;
    // The lines are posted: whatever fails from here on, the window must not stay open to post
    // them a second time. Labels go with what was given out only, never with a refused posting.
    cmdPrintBarcode_Click();
    printSlip(kChargeSlip, false, slipStation());
    leaveAfterPosting();
}

void frmCommEntry::cmdPrintPreview_Click() {
    const PostingOutcome outcome = post(PostingMode::Preview);
    if (outcome.result == Unchecked || outcome.result == Failed)
        return;
    cmdPrintBarcode_Click();
    printSlip(kChargeSlipPreview, true, QString());
    ui->cmdPrintPreview->setEnabled(false);
    // The labels are scanned next: the scanner's text and Enter go to the first line's code,
    // not to whichever button took the focus from the disabled one.
    if (entry_->Rows() > 1)
        focusFirstCode();
}
