// The out-patient request window's posting: Save posts the request under one charge slip and
// withdraws the cancelled requests; Save and Print posts, then prints the item labels and the
// out-patient charge slip and closes; Print Preview writes the preview slip's rows and prints the
// labels and the preview slip, posting and withdrawing nothing.
//
// Each posting is one transaction: a failure leaves nothing written and the lines in the window,
// so that a retry posts every line once. A request is posted once: "&Save" always closes the
// window after posting, and Save and Print closes it once its save has posted, whatever printing
// does afterwards.

#include "outpatient/frmCommEntryOP.h"

#include "core/Conversions.h"
#include "core/Posting.h"
#include "core/PostingChecks.h"
#include "core/SharedDb.h"
#include "core/SlipPrintLines.h"
#include "core/SlipPrinting.h"
#include "core/StockCard.h"
#include "core/WindowKit.h"
#include "core/entrygrid/EntryEditor.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/entrygrid/ItemLabels.h"
#include "core/entrygrid/LineMarkers.h"
#include "core/mdlMain.h"
#include "outpatient/ChargePrintLines.h"
#include "platform/AppError.h"
#include "platform/MsgBox.h"
#include "platform/Settings.h"
#include "platform/db/Connection.h"
#include "platform/widgets/FlexGrid.h"
#include "ui_frmCommEntryOP.h"

#include <QCoreApplication>

using namespace mdlMain;

namespace {

const QString kOPDChargeSlip = QStringLiteral("\\OPDChargeSlip.rpt");
const QString kOPDChargeSlipPreview = QStringLiteral("\\OPDChargeSlip_Preview.rpt");
const QString kLabelReport = QStringLiteral("\\ChargeSlip_Barcode.rpt");
const QString kPharmacy = QStringLiteral("20");
const QString kOutPatientRoom = QStringLiteral("OPD");

} // namespace

// --- the checks ---------------------------------------------------------------------------------

bool frmCommEntryOP::postingChecks(const QString& doctorMessage) {
    const platform::FlexGrid& grid = *entry_->flexMSEntry();
    return PostingChecks::RequestingDoctor(*ui->txtDocCode, doctorMessage) &&
           PostingChecks::RegulatedItems(ui->txtDocCode->text().trimmed(), grid) &&
           PostingChecks::WholeQuantities(grid, colIssued) &&
           PostingChecks::QtyAmountLimits(grid, colIssued, colAmount);
}

// --- the save -----------------------------------------------------------------------------------

// "&Save" is always a plain save: it posts and closes, so that lines it posted are never offered
// for a second posting.
void frmCommEntryOP::cmdSave_Click() {
    blnPrintMode = false;
    blnPreviewMode = false;
    runSave();
}

frmCommEntryOP::SaveOutcome frmCommEntryOP::runSave() {
    if (!postingChecks(kRequestingDoctorMessage))
        return SaveOutcome::Refused;
    if (!blnPreviewMode && !entry_->CanSave()) {
        platform::MsgBox(kIncompleteEntriesMessage, platform::vbExclamation);
        endSave();
        return SaveOutcome::Refused;
    }
    if (const qint16 line = InactiveDrugs()) {
        blnSaveDone = false;
        platform::MsgBox(InactiveDrugMessage(line), platform::vbExclamation);
        entry_->SetCurrentCell(entry_->Row(), colCode);
        entry_->SetGridFocus();
        endSave();
        return SaveOutcome::Refused;
    }
    blnSaveDone = true;

    SaveOutcome outcome = SaveOutcome::Posted;
    try {
        if (blnPreviewMode) {
            writePreview();
        } else {
            const QString number = postLines();
            if (number.isEmpty())
                outcome = SaveOutcome::NothingPosted;
            else
                ui->lblPatInfo_5->setText(QStringLiteral(" ") + number);
        }
    } catch (const platform::AppError& e) {
        // Nothing of the posting was written: the lines stay for another try.
        blnSaveDone = false;
        endSave();
        platform::MsgBox(e.description());
        if (PostedElsewhere(e)) {
            // Another workstation posted these requests: this window's lines are stale. It
            // closes without asking, and the board lists what is still pending.
            blnEntrySaved = true;
            leaveAfterPosting();
        }
        return SaveOutcome::Failed;
    }

    endSave();
    if (!blnPrintMode)
        leaveAfterPosting();
    return outcome;
}

void frmCommEntryOP::endSave() {
    state().CancelledForm = false;
    gblnLimitsConfirmed = false;
}

void frmCommEntryOP::leaveAfterPosting() {
    state().CancelledForm = false;
    closingPosted_ = true;
    close();
}

// A line's amount: the amount cell, or the item's out-patient price times the issued quantity
// when the cell holds no amount (a preview of a line not yet issued). The drug component holds
// the line's item.
double frmCommEntryOP::lineAmount(int row) const {
    const double amount = entry_->Value(row, colAmount);
    if (amount > 0)
        return amount;
    return DrugComponent->Drug.Invent.SellingPriceOut * entry_->Value(row, colIssued);
}

// One posting: the cancelled requests withdrawn, every other ready line under one charge slip
// with its row completed. Returns the slip number, or nothing when no line was posted (the
// series is then left alone).
QString frmCommEntryOP::postLines() {
    Posting posting(sessionConnection(), SlipNumberKind::DispensingChargeSlip);
    const QString opd = ui->lblPatInfo_7->text().trimmed();
    if (blnPrintMode)
        EraseCharge(gstrEmployeeCode, opd, ui->lblPatInfo_5->text().trimmed());

    const suite::OutPatientComponent& patient = *OutPatientComponent;
    suite::DrugObject& drug = DrugComponent->Drug;
    bool handled = false;
    for (int row = 1; row < entry_->Rows(); ++row) {
        const bool cancelled = entry_->Text(row, colDosage).trimmed() == LineMarkers::CANCELLED;
        if (!cancelled && !CanSaveRow(qint16(row)))
            continue;
        handled = true;
        if (cancelled) {
            const QString request = entry_->Text(row, colRequestNumber).trimmed();
            if (!request.isEmpty())
                drug.RevokePendingRequest(request);
            continue;
        }
        if (!drug.SearchDrug(entry_->Text(row, colCode)))
            continue;

        const QString item = entry_->Text(row, colCode).trimmed();
        StockCardLine line;
        FillSessionFields(line);
        line.hospitalNumber = patient.HospitalNumber;
        line.patientId = patient.OPDNumber;
        line.itemCode = item;
        line.quantity = entry_->Value(row, colIssued);
        line.secondQuantity = qint16(0);
        line.amount = lineAmount(row);
        line.dosage = entry_->Text(row, colDosage).trimmed();
        line.doctorCode = ui->txtDocCode->text().trimmed();
        line.location = kPharmacy;
        line.room = kOutPatientRoom;
        line.remarks = entry_->Text(row, colRemarks).trimmed();
        line.requestNumber = entry_->Text(row, colRequestNumber).trimmed();
        line.patientKind = QStringLiteral("O");
        line.requestSource = RequestSource::StationRequest;
        line.creditMemoNumber = QStringLiteral("0");
        line.position26 = qint16(0);
        posting.append(line);
        UpdateStockCardLot(entry_->Text(row, colLot).trimmed(), posting.number(), item,
                           patient.OPDNumber, patient.HospitalNumber, QString(), QString());
    }
    const QString number = posting.linesWritten() > 0 ? posting.number() : QString();
    posting.commit();
    if (handled)
        blnEntrySaved = true;
    return number;
}

// The preview slip's rows under the number shown, written afresh under the current employee, who
// prints them. Cancelled requests stay pending: a preview may be abandoned, and the save that
// posts withdraws them.
void frmCommEntryOP::writePreview() {
    Posting rows(sessionConnection());
    const QString slip = ui->lblPatInfo_5->text().trimmed();
    EraseCharge(gstrEmployeeCode, ui->lblPatInfo_7->text().trimmed(), slip);
    EraseChargePreview(slip, state().PatientID, gstrEmployeeCode, gstrHostID);

    const suite::OutPatientComponent& patient = *OutPatientComponent;
    suite::DrugObject& drug = DrugComponent->Drug;
    bool handled = false;
    for (int row = 1; row < entry_->Rows(); ++row) {
        handled = true;
        // A generic request not yet resolved has no product: its code is the generic's.
        if (entry_->Text(row, colDosage).trimmed() == LineMarkers::CANCELLED ||
            entry_->Text(row, colGenericPending) == LineMarkers::Flag ||
            !drug.SearchDrug(entry_->Text(row, colCode)))
            continue;
        ChargePreviewRow line;
        FillSessionFields(line);
        line.hospitalNumber = patient.HospitalNumber;
        line.patientId = patient.OPDNumber;
        line.itemCode = entry_->Text(row, colCode);
        line.slipNumber = slip;
        line.quantity = entry_->Text(row, colRequested);
        line.amount = lineAmount(row);
        line.dosage = entry_->Text(row, colDosage);
        line.doctorCode = ui->txtDocCode->text();
        line.room = kOutPatientRoom;
        line.remarks = entry_->Text(row, colRemarks);
        line.requestNumber = entry_->Text(row, colRequestNumber).trimmed();
        line.patientKind = QStringLiteral("O");
        AppendChargePreview(line);
    }
    rows.commit();
    if (handled)
        blnEntrySaved = true;
}

// --- printing -----------------------------------------------------------------------------------

SlipPrinting::ReportParameters frmCommEntryOP::slipParameters(const QString& userKey,
                                                              const QString& station) const {
    const auto caption = [this](int index) { return lblPatInfo(index)->text().trimmed(); };
    return outpatient::SlipParameters(
        {.name = caption(2),
         .patientId = caption(7),
         .hospitalNumber = caption(0),
         .room = caption(3),
         .issuedBy = entry_->Rows() > 1 ? entry_->Text(1, colNurse).trimmed() : QString(),
         .transactionType = QStringLiteral("CF"),
         .userKey = userKey,
         .slipNumber = caption(5),
         .account = caption(8),
         .station = station,
         .age = caption(9),
         .sex = caption(10)});
}

void frmCommEntryOP::cmdPrintSave_Click() {
    if (!postingChecks(kRequestingDoctorMessageOPD))
        return;
    blnPreviewMode = false;
    const QString station =
        SlipPrinting::SlipStationName(state().RequestedStationID, ui->lblPatInfo_1->text());
    blnSaveDone = false;
    blnPrintSaveDone = false;
    ui->cmdPrintSave->setEnabled(false);
    blnPrintMode = true;

    const SaveOutcome outcome = runSave();
    blnPrintMode = false;
    blnPrintSaveDone = true;
    gblnLimitsConfirmed = false;
    if (outcome == SaveOutcome::Refused || outcome == SaveOutcome::Failed) {
        // Nothing was posted and nothing prints; the same lines may be saved again.
        enableCommand(ui->cmdPrintSave, entry_->CanSave());
        return;
    }
    if (outcome == SaveOutcome::Posted) {
        // The lines are posted: whatever fails from here on is shown, and the window closes
        // all the same, so that it never posts them a second time.
        cmdPrintBarcode_Click();
        kit::runGuarded([&] {
            const QString userKey = outpatient::RebuildChargePrint(
                ui->lblPatInfo_7->text().trimmed(), ui->lblPatInfo_5->text().trimmed());
            SlipPrinting::PrintSlipReport(kOPDChargeSlip, slipParameters(userKey, station), false,
                                          false);
        });
    }
    // Every line cancelled: the requests were withdrawn; an empty slip would carry the number
    // the next posting takes, so nothing prints.
    leaveAfterPosting();
}

void frmCommEntryOP::cmdPrintPreview_Click() {
    if (!postingChecks(kRequestingDoctorMessage))
        return;
    const QString station =
        SlipPrinting::SlipStationName(state().RequestedStationID, ui->lblPatInfo_1->text());
    blnPreviewMode = true;
    blnPrintMode = true;
    if (!blnPrintSaveDone && runSave() == SaveOutcome::Posted) {
        cmdPrintBarcode_Click();
        kit::runGuarded([&] {
            SlipPrinting::PrintSlipReport(kOPDChargeSlipPreview,
                                          slipParameters(gstrEmployeeCode, station), false, false);
        });
    }
    ui->cmdPrintPreview->setEnabled(false);
    // The labels are scanned next: the scanner's text goes to the first line's code, not to
    // whichever button took the focus from the disabled one.
    if (entry_->Rows() > 1 && isVisible()) {
        lines_->moveEditor(1, colCode, nullptr);
        entry_->txtEntry()->setFocus();
    }
    blnPreviewMode = false;
    blnPrintMode = false;
    gblnLimitsConfirmed = false;
}

// --- labels -------------------------------------------------------------------------------------

// The "Barcode" setting 1 draws a label per line (or per unit) on the application's printer;
// any other value, one that is no number included, prints the label report of the whole slip.
void frmCommEntryOP::cmdPrintBarcode_Click() {
    const QString setting = platform::settings::GetSetting(
        QStringLiteral("Printer"), QStringLiteral("Barcode"), QStringLiteral("0"));
    const bool drawn = conv::isNumeric(setting) && conv::numericValue(setting) == 1;
    if (drawn) {
        ItemLabels::PrintOutPatientLabels({*entry_->flexMSEntry(), *ui->lblPatInfo_2,
                                           *ui->lblPatInfo_9, *ui->lblPatInfo_4, *ui->imgQR});
        return;
    }
    kit::runGuarded([this] {
        const QString slip = ui->lblPatInfo_5->text().trimmed();
        const db::Recordset lines =
            sessionConnection().call(QStringLiteral("Inventory..Pharma_ReportChargeslipBarCode"),
                                     {slip, state().PatientID, gstrEmployeeCode, gstrHostID});
        if (lines.recordCount() == 0)
            return;
        SlipPrinting::PrintSlipReport(kLabelReport,
                                      {{QStringLiteral("NAME"), ui->lblPatInfo_2->text().trimmed()},
                                       {QStringLiteral("ROOM"), ui->lblPatInfo_4->text().trimmed()},
                                       {QStringLiteral("AGE"), ui->lblPatInfo_9->text().trimmed()},
                                       {QStringLiteral("@REFNUM"), slip},
                                       {QStringLiteral("@IDNUM"), state().PatientID},
                                       {QStringLiteral("@USERID"), gstrEmployeeCode},
                                       {QStringLiteral("@HOSTID"), gstrHostID}},
                                      false, false);
        QCoreApplication::processEvents();
    });
}
