// The ward-request window's posting: Save posts the request lines under one charge slip,
// withdraws the cancelled requests and leaves the delayed ones pending; Print/Save posts, prints
// the item labels and the charge slip and closes; Print Preview writes the preview slip's rows,
// withdraws the cancelled requests and prints the labels and the preview slip, posting nothing.
//
// Each posting is one transaction: a failure leaves nothing written and the lines in the window,
// so that a retry posts every line once.

#include "inpatient/frmCommEntry.h"

#include "core/BillingGates.h"
#include "core/Posting.h"
#include "core/PostingChecks.h"
#include "core/SharedDb.h"
#include "core/SlipPrintLines.h"
#include "core/SlipPrinting.h"
#include "core/StockCard.h"
#include "core/WindowKit.h"
#include "core/entrygrid/EntryEditor.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/entrygrid/LineMarkers.h"
#include "core/frmShift.h"
#include "core/mdlMain.h"
#include "platform/AppError.h"
#include "platform/MsgBox.h"
#include "platform/db/Connection.h"
#include "platform/widgets/FlexGrid.h"
#include "ui_frmCommEntry.h"

using namespace mdlMain;

namespace {

const QString kChargeSlip = QStringLiteral("\\ChargeSlip.rpt");
const QString kChargeSlipPreview = QStringLiteral("\\ChargeSlip_Preview.rpt");
const QString kPharmacy = QStringLiteral("20");

} // namespace

// --- the checks ---------------------------------------------------------------------------------

bool frmCommEntry::postingChecks() {
    const platform::FlexGrid& grid = *entry_->flexMSEntry();
    return PostingChecks::RequestingDoctor(*ui->txtDocCode) &&
           PostingChecks::RegulatedItems(ui->txtDocCode->text().trimmed(), grid) &&
           PostingChecks::WholeQuantities(grid, colIssued) &&
           PostingChecks::QtyAmountLimits(grid, colIssued, colAmount);
}

// --- the posting routine ------------------------------------------------------------------------

void frmCommEntry::cmdSave_Click() {
    runPosting();
}

frmCommEntry::PostingOutcome frmCommEntry::runPosting() {
    if (!postingChecks())
        return PostingOutcome::Refused;
    if (!entry_->CanSave() && !blnPreview) {
        platform::MsgBox(kIncompleteEntriesMessage, platform::vbExclamation);
        endPosting();
        return PostingOutcome::NotPosted;
    }
    if (const qint16 line = InactiveDrugs()) {
        blnPostOk = false;
        platform::MsgBox(InactiveDrugMessage(line), platform::vbExclamation);
        entry_->SetCurrentCell(entry_->Row(), colCode);
        entry_->SetGridFocus();
        endPosting();
        return PostingOutcome::NotPosted;
    }
    blnPostOk = true;

    try {
        if (blnPreview) {
            writePreview();
        } else {
            const QString number = postLines();
            if (!number.isEmpty())
                ui->lblPatInfo_5->setText(QStringLiteral(" ") + number);
        }
    } catch (const platform::AppError& e) {
        // Nothing of the posting was written: the lines stay for another try.
        blnPostOk = false;
        endPosting();
        platform::MsgBox(e.description());
        if (PostedElsewhere(e)) {
            // Another workstation posted these requests: this window's lines are stale. It
            // closes, and the board lists what is still pending.
            blnSaved = true;
            close();
        }
        return PostingOutcome::Failed;
    }

    if (!blnPrintMode) {
        setCancelledForm(false);
        close();
        return PostingOutcome::Posted;
    }
    endPosting();
    return PostingOutcome::Posted;
}

void frmCommEntry::endPosting() {
    setCancelledForm(false);
    gblnLimitsConfirmed = false;
}

// A line's amount: the amount cell, or the item's in-patient price times the issued quantity
// when the cell holds no amount. The drug component holds the line's item.
double frmCommEntry::lineAmount(int row) const {
    const double amount = entry_->Value(row, colAmount);
    if (amount > 0)
        return amount;
    return DrugComponent->Drug.Invent.SellingPriceIn * entry_->Value(row, colIssued);
}

void frmCommEntry::withdrawRequest(int row) {
    const QString request = entry_->Text(row, colRequestNumber).trimmed();
    if (!request.isEmpty())
        DrugComponent->Drug.RevokePendingRequest(request);
}

// One posting: the cancelled requests withdrawn, every other complete line under one charge slip
// with its row completed. Returns the slip number, or nothing when no line was posted (the
// series is then left alone).
QString frmCommEntry::postLines() {
    Posting posting(sessionConnection(), SlipNumberKind::DispensingChargeSlip, gates_);
    if (blnPrintMode)
        EraseCharge(gstrHostID, ui->lblPatInfo_7->text().trimmed(),
                    ui->lblPatInfo_5->text().trimmed());

    const suite::PatientComponent& patient = *PatientComponent;
    suite::DrugObject& drug = DrugComponent->Drug;
    bool handled = false;
    for (int row = 1; row < entry_->Rows(); ++row) {
        const QString marker = entry_->Text(row, colDosage).trimmed();
        if (!CanSaveRow(qint16(row)) && marker != LineMarkers::CANCELLED)
            continue;
        handled = true;
        if (marker == LineMarkers::CANCELLED) {
            withdrawRequest(row);
            continue;
        }
        if (marker == LineMarkers::DELAYED || !drug.SearchDrug(entry_->Text(row, colCode)))
            continue;

        const QString item = entry_->Text(row, colCode).trimmed();
        StockCardLine line;
        FillSessionFields(line);
        line.hospitalNumber = patient.HospitalNumber;
        line.patientId = patient.AdmissionNumber;
        line.itemCode = item;
        line.quantity = entry_->Value(row, colIssued);
        line.secondQuantity = qint16(0);
        line.amount = lineAmount(row);
        line.dosage = entry_->Text(row, colDosage).trimmed();
        line.doctorCode = ui->txtDocCode->text().trimmed();
        line.location = kPharmacy;
        line.room = patient.RoomNumber;
        line.remarks = entry_->Text(row, colRemarks).trimmed();
        line.requestNumber = entry_->Text(row, colRequestNumber).trimmed();
        line.requestSource = RequestSource::StationRequest;
        line.creditMemoNumber = entry_->Text(row, colRequestedItem);
        posting.append(line);
        UpdateStockCardLot(entry_->Text(row, colLot).trimmed(), posting.number(), item,
                           patient.AdmissionNumber, patient.HospitalNumber, QString(), QString());
    }
    const QString number = posting.linesWritten() > 0 ? posting.number() : QString();
    posting.commit();
    if (handled)
        blnSaved = true;
    return number;
}

// The preview slip's rows under the number shown, written afresh; the cancelled requests are
// withdrawn at once. No number is taken.
void frmCommEntry::writePreview() {
    db::Connection& connection = sessionConnection();
    Posting rows(connection);
    const QString slip = ui->lblPatInfo_5->text().trimmed();
    EraseChargePreview(slip, PatientID(), SessionComponent->EmployeeCode, gstrHostID);

    const suite::PatientComponent& patient = *PatientComponent;
    suite::DrugObject& drug = DrugComponent->Drug;
    bool handled = false;
    for (int row = 1; row < entry_->Rows(); ++row) {
        handled = true;
        const QString marker = entry_->Text(row, colDosage).trimmed();
        if (marker == LineMarkers::CANCELLED) {
            withdrawRequest(row);
            continue;
        }
        // A generic request not yet resolved has no product: its code is the generic's.
        if (marker == LineMarkers::DELAYED ||
            entry_->Text(row, colGenericPending) == LineMarkers::Flag ||
            !drug.SearchDrug(entry_->Text(row, colCode)))
            continue;
        ChargePreviewRow line;
        FillSessionFields(line);
        line.hospitalNumber = patient.HospitalNumber;
        line.patientId = patient.AdmissionNumber;
        line.itemCode = entry_->Text(row, colCode);
        line.slipNumber = slip;
        line.quantity = entry_->Text(row, colRequested);
        line.amount = lineAmount(row);
        line.dosage = entry_->Text(row, colDosage);
        line.doctorCode = ui->txtDocCode->text();
        line.room = patient.RoomNumber;
        line.amountCell = entry_->Text(row, colAmount);
        AppendChargePreview(line);
    }
    rows.commit();
    if (handled)
        blnSaved = true;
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
    const QString station =
        SlipPrinting::SlipStationName(RequestedStationID(), ui->lblPatInfo_1->text());
    if (!postingChecks())
        return;
    blnPreview = false;
    blnPostOk = false;
    ui->cmdPrintSave->setEnabled(false);
    blnPrintMode = true;

    const PostingOutcome outcome = runPosting();
    if (outcome == PostingOutcome::Failed) {
        // Nothing was posted: the same lines can be printed and saved again.
        blnPrintMode = false;
        enableCommand(ui->cmdPrintSave, entry_->CanSave());
        return;
    }
    // The lines are posted: whatever fails from here on, the window must not stay open to post
    // them a second time. Labels go with what was given out only, never with a refused posting.
    if (outcome == PostingOutcome::Posted)
        cmdPrintBarcode_Click();
    if (blnPostOk) {
        printSlip(kChargeSlip, false, station);
        setCancelledForm(false);
        close();
    }
    blnPrintMode = false;
    gblnLimitsConfirmed = false;
}

void frmCommEntry::cmdPrintPreview_Click() {
    if (!postingChecks())
        return;
    blnPreview = true;
    blnPrintMode = true;
    if (runPosting() != PostingOutcome::Failed) {
        cmdPrintBarcode_Click();
        printSlip(kChargeSlipPreview, true, QString());
        ui->cmdPrintPreview->setEnabled(false);
        // The labels are scanned next: the scanner's text and Enter go to the first line's code,
        // not to whichever button took the focus from the disabled one.
        if (entry_->Rows() > 1) {
            lines_->moveEditor(1, colCode, nullptr);
            entry_->txtEntry()->setFocus();
        }
    }
    blnPreview = false;
    blnPrintMode = false;
    gblnLimitsConfirmed = false;
}
