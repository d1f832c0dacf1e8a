// The out-patient request window's posting: Save posts the request under one charge slip and
// withdraws the cancelled requests; Save and Print posts, then prints the item labels and the
// out-patient charge slip and closes; Print Preview withdraws the cancelled requests as a save
// does, writes the preview slip's rows and prints the labels and the preview slip, posting
// nothing.
//
// The posting itself is the request windows' (core/requests); here is what the out-patient lines
// carry of the patient, and the prints. A request is posted once: "&Save" always closes the window
// after posting, and Save and Print closes it once its save has posted, whatever printing does
// afterwards.

#include "outpatient/frmCommEntryOP.h"

#include "core/Conversions.h"
#include "core/PostingChecks.h"
#include "core/SharedDb.h"
#include "core/SlipPrintLines.h"
#include "core/SlipPrinting.h"
#include "core/StockCard.h"
#include "core/WindowKit.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/entrygrid/ItemLabels.h"
#include "core/mdlMain.h"
#include "outpatient/ChargePrintLines.h"
#include "platform/Settings.h"
#include "platform/db/Connection.h"
#include "ui_frmCommEntryOP.h"

#include <QCoreApplication>

using namespace mdlMain;

namespace {

const QString kOPDChargeSlipPreview = QStringLiteral("\\OPDChargeSlip_Preview.rpt");
const QString kLabelReport = QStringLiteral("\\ChargeSlip_Barcode.rpt");
const QString kOutPatientRoom = QStringLiteral("OPD");

} // namespace

// --- the save -----------------------------------------------------------------------------------

// "&Save" is always a plain save: it posts and closes, so that lines it posted are never offered
// for a second posting.
void frmCommEntryOP::cmdSave_Click() {
    post(PostingMode::Save);
}

frmCommEntryOP::PostedPatient frmCommEntryOP::postedPatient() const {
    const suite::OutPatientComponent& patient = *OutPatientComponent;
    return {patient.HospitalNumber, patient.OPDNumber, kOutPatientRoom};
}

void frmCommEntryOP::fillCardLine(StockCardLine& line, int row) const {
    Q_UNUSED(row)
    line.patientKind = QStringLiteral("O");
    line.creditMemoNumber = QStringLiteral("0");
    line.position26 = qint16(0);
}

void frmCommEntryOP::fillPreviewRow(ChargePreviewRow& line, int row) const {
    line.remarks = entry_->Text(row, colRemarks);
    line.requestNumber = entry_->Text(row, colRequestNumber).trimmed();
    line.patientKind = QStringLiteral("O");
}

QString frmCommEntryOP::chargePrintKey() const {
    return gstrEmployeeCode;
}

// The preview rows are written under the current employee, who prints them.
void frmCommEntryOP::erasePreview(const QString& slip) {
    EraseCharge(gstrEmployeeCode, ui->lblPatInfo_7->text().trimmed(), slip);
    EraseChargePreview(slip, state().PatientID, gstrEmployeeCode, gstrHostID);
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
    const PostingOutcome outcome = post(PostingMode::PrintAndSave, kRequestingDoctorMessageOPD);
    if (outcome.result == Unchecked)
        return;
    blnPrintSaveDone = true;
    if (!outcome.postOk) {
        // Nothing was posted and nothing prints; the same lines may be saved again.
        enableCommand(ui->cmdPrintSave, entry_->CanSave());
        return;
    }
    if (outcome.result == Posted) {
        // The lines are posted: whatever fails from here on is shown, and the window closes
        // all the same, so that it never posts them a second time.
        cmdPrintBarcode_Click();
        kit::runGuarded([&] {
            const QString userKey = outpatient::RebuildChargePrint(
                ui->lblPatInfo_7->text().trimmed(), outcome.slipNumber);
            SlipPrinting::PrintSlipReport(outpatient::kChargeSlipReport,
                                          slipParameters(userKey, slipStation()), false, false);
        });
    }
    // Every line cancelled: the requests were withdrawn; an empty slip would carry the number
    // the next posting takes, so nothing prints.
    leaveAfterPosting();
}

// Once Save and Print ran in this opening, a preview runs its checks and does nothing more.
void frmCommEntryOP::cmdPrintPreview_Click() {
    const PostingOutcome outcome =
        post(PostingMode::Preview, kRequestingDoctorMessage, !blnPrintSaveDone);
    if (outcome.result == Unchecked)
        return;
    if (outcome.result == Previewed) {
        cmdPrintBarcode_Click();
        kit::runGuarded([&] {
            SlipPrinting::PrintSlipReport(kOPDChargeSlipPreview,
                                          slipParameters(gstrEmployeeCode, slipStation()), false,
                                          false);
        });
    }
    ui->cmdPrintPreview->setEnabled(false);
    // The labels are scanned next: the scanner's text goes to the first line's code, not to
    // whichever button took the focus from the disabled one.
    if (entry_->Rows() > 1 && isVisible())
        focusFirstCode();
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
