// The manual in-patient window's posting: Save posts every complete line to the stock card under
// one charge slip, Print posts and prints the slip, and the hidden preview prints the lines
// without posting them.

#include "inpatient/frmEntry.h"

#include "core/BillingGates.h"
#include "core/Posting.h"
#include "core/PostingChecks.h"
#include "core/SharedDb.h"
#include "core/SlipPrintLines.h"
#include "core/SlipPrinting.h"
#include "core/StockCard.h"
#include "core/WindowKit.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/entrygrid/EntryLines.h"
#include "core/mdlMain.h"
#include "platform/AppError.h"
#include "platform/MsgBox.h"
#include "platform/db/Connection.h"
#include "platform/widgets/FlexGrid.h"
#include "ui_frmEntry.h"

#include <QComboBox>

using namespace mdlMain;

namespace {

const QString kManualPosting = QStringLiteral("MP");

} // namespace

// --- checks -------------------------------------------------------------------------------------

bool frmEntry::completeLines() {
    if (entry_->CanSave())
        return true;
    platform::MsgBox(kIncompleteEntriesMessage, platform::vbExclamation);
    return false;
}

// --- save ---------------------------------------------------------------------------------------

frmEntry::Saved frmEntry::Save() {
    if (!lineChecks() || !completeLines())
        return {Saved::Refused};
    const Saved saved = saveLines();
    if (saved.outcome == Saved::Posted)
        entry_->cbLotNumber()->hide();
    return saved;
}

// One posting: every complete line of the accepted patient under one charge slip, each line with
// its lot, Rx and S2 numbers. Returns the slip number, or nothing when no line was posted.
QString frmEntry::postLines() {
    Posting posting(sessionConnection(), SlipNumberKind::DispensingChargeSlip, patient_.gates);
    if (printing())
        EraseCharge(gstrEmployeeCode, patient_.admissionNumber, ui->lblPatInfo_5->text().trimmed());

    const suite::DrugObject& drug = DrugComponent->Drug;
    return postReadyLines(posting, [&](int row) {
        // The item as the item master names it, so that the row completion finds the line.
        const QString item = drug.DrugCode;
        StockCardLine line = stockCardLine(row, item);
        line.hospitalNumber = patient_.hospitalNumber;
        line.patientId = patient_.admissionNumber;
        line.doctorCode = ui->txtDocCode->text().trimmed();
        line.room = patient_.roomNumber;
        line.remarks = entry_->Text(row, colRemarks);
        // The slip number is the line's Rx number too.
        line.complete(entry_->Text(row, colLot).trimmed(), posting.number(),
                      ui->txtS2->text().trimmed());
        posting.append(line);
    });
}

// --- print --------------------------------------------------------------------------------------

void frmEntry::cmdPrintSave_Click() {
    kit::runGuarded([this] {
        if (!PostingChecks::RequestingDoctor(*ui->txtDocCode) || !lineChecks())
            return;
        saveAndPrint();
    });
}

// A slip that failed is printed again from the reprints.
bool frmEntry::printSlip() {
    return printChargeSlip(QStringLiteral("\\ChargeSlip.rpt"), gstrHostID);
}

// The charge slip of the lines in the window; false after showing why it could not be printed.
bool frmEntry::printChargeSlip(const QString& reportFile, const QString& inputUser) {
    try {
        SlipPrinting::ChargeSlipFields slip = headerSlip(kManualPosting, inputUser);
        slip.reference = ui->lblPatInfo_5->text().trimmed();
        SlipPrinting::PrintSlipReportRaising(reportFile, slip.parameters(), false, false);
        return true;
    } catch (const platform::AppError& e) {
        platform::MsgBox(e.description());
        return false;
    }
}

// --- the hidden preview -------------------------------------------------------------------------

// Prints the lines as a preview slip under the number shown: nothing is posted, no number is
// taken and the lines stay to be saved.
void frmEntry::cmdPrintPreview_Click() {
    kit::runGuarded([this] {
        if (!settled() || !PostingChecks::RequestingDoctor(*ui->txtDocCode) || !lineChecks())
            return;
        const Pass pass(*this);
        if (!slipPrinted() && completeLines()) {
            writePreviewRows();
            printChargeSlip(QStringLiteral("\\ChargeSlip_Preview.rpt"), gstrEmployeeCode);
        }
    });
}

// The preview slip's lines, written afresh so that a second preview does not repeat them.
void frmEntry::writePreviewRows() {
    db::Connection& connection = sessionConnection();
    Posting rows(connection);
    const QString slip = ui->lblPatInfo_5->text().trimmed();
    EraseChargePreview(slip, patient_.admissionNumber, gstrEmployeeCode, gstrHostID);
    suite::DrugObject& drug = DrugComponent->Drug;
    for (int row = 1; row < entry_->Rows(); ++row) {
        if (!CanSaveRow(qint16(row)) || !drug.SearchDrug(entry_->Text(row, colCode)))
            continue;
        ChargePreviewRow line;
        FillSessionFields(line);
        line.hospitalNumber = patient_.hospitalNumber;
        line.patientId = patient_.admissionNumber;
        line.itemCode = drug.DrugCode;
        line.slipNumber = slip;
        line.quantity = entry_->Value(row, colQuantity);
        line.amount = entry_->Amount(row, colAmount);
        line.dosage = entry_->Text(row, colDosage);
        line.doctorCode = ui->txtDocCode->text().trimmed();
        line.room = patient_.roomNumber;
        line.remarks = entry_->Text(row, colRemarks);
        line.amountCell = entry_->Text(row, colAmount);
        AppendChargePreview(line);
    }
    rows.commit();
}
