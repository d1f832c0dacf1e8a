// The assessment window's Save and Print: the checks, then one posting for the number, the
// request marks, the lines and the slip's print lines; Print then prints the slip.

#include "cash/frmCashEntry.h"

#include "core/Posting.h"
#include "core/PostingChecks.h"
#include "core/SharedDb.h"
#include "core/SlipPrintLines.h"
#include "core/SlipPrinting.h"
#include "core/WindowKit.h"
#include "core/clsAssessInfo.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/mdlMain.h"
#include "platform/AppError.h"
#include "platform/MsgBox.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/widgets/FlexGrid.h"
#include "suite/HospitalNumbers.h"
#include "ui_frmCashEntry.h"

using namespace mdlMain;
using namespace cash;

namespace {

// Print lines and slips of cash customers carry this in place of a patient id.
const QString kCashSavePatient = QStringLiteral("CASH");
const QString kPrefix = QStringLiteral("PH");

QString trimmedRight(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

} // namespace

// --- the commands -------------------------------------------------------------------------------

// The doctor typed over the box and not looked up is looked up too: the assessment names the
// doctor its box shows.
bool frmCashEntry::settled() {
    return CashLineWindow::settled() && doctorBox_.settle();
}

// After the posting the window clears for the next assessment.
bool frmCashEntry::saveLines(bool print) {
    return checkChain() && SaveAssessment(print);
}

void frmCashEntry::printSlip() {
    PrintAssessSlip();
}

// The same checks for Save and Print, each showing its own message; the first refusal ends the
// command.
bool frmCashEntry::checkChain() {
    if (ui->txtPatName->text().isEmpty() && inPatientMode()) {
        platform::MsgBox(QStringLiteral("Incomplete Data. Please search registered patient."),
                         platform::vbInformation, QStringLiteral("Message"));
        ui->txtIdNumber->setFocus();
        return false;
    }
    platform::FlexGrid& grid = *entry_->flexMSEntry();
    return PostingChecks::RegulatedItems(ui->txtDoctorID->text(), grid, ui->txtS2) &&
           PostingChecks::WholeQuantities(grid, colQuantity) &&
           PostingChecks::QtyAmountLimits(grid, colQuantity, colAmount,
                                          PostingChecks::LimitsAnswer::AskEveryTime);
}

// --- saving -------------------------------------------------------------------------------------

bool frmCashEntry::SaveAssessment(bool printLines) {
    const int lines = kRows - 1;
    if (entry_->BlankRows() == lines) {
        platform::MsgBox(QStringLiteral("You have no entries yet."), platform::vbExclamation,
                         QStringLiteral("MESSAGE"));
        entry_->SetGridFocus();
        return false;
    }
    for (int row = 1; row <= lines; ++row) {
        if (!entry_->Text(row, colCode).isEmpty() && entry_->Text(row, colQuantity).isEmpty()) {
            platform::MsgBox(QStringLiteral("You have incomplete entry in line # ") +
                                 QString::number(row),
                             platform::vbCritical, QStringLiteral("WARNING"));
            entry_->SetCurrentCell(row, colQuantity);
            entry_->SetGridFocus();
            return false;
        }
    }
    try {
        reference_ = postAssessment(printLines);
    } catch (const platform::AppError& e) {
        // Nothing was written and no number taken: the lines stay for another try.
        platform::MsgBox(e.description());
        if (PostedElsewhere(e)) {
            // Another workstation took the station's requests: the lines are stale. The window
            // closes without asking, and the board lists what stands now.
            ClearAll(true);
            close();
        }
        return false;
    }
    return true;
}

// One transaction: the number, the request marks, the lines and the print lines, or nothing.
QString frmCashEntry::postAssessment(bool printLines) {
    db::Connection& connection = sessionConnection();
    Posting posting(connection);

    // "PH" and the next free assessment number, taken from the hospital's numbering.
    const QString reference = suite::numbers::take(connection, suite::numbers::kAssessment);

    if (printLines)
        EraseCharge(gstrEmployeeCode, kCashSavePatient, reference);

    const QString name = trimmedRight(ui->txtPatName->text());
    const QString patientId = ui->txtIdNumber->text().trimmed();
    const QString hospitalNumber = ui->txtHospNum->text().trimmed();
    const QString completion =
        ui->optStat_0->isChecked() ? QStringLiteral("Partially") : QStringLiteral("Completed");
    clsAssessInfo& info = FirstUse(gobjAssessInfo);
    for (int row = 1; row < kRows; ++row) {
        const QString code = entry_->Text(row, colCode);
        if (code.trimmed().isEmpty())
            continue;
        const QString request = entry_->Text(row, colRequestNumber).trimmed();
        if (!request.isEmpty())
            markRequest(request, code, reference);

        const QString quantity = entry_->Text(row, colQuantity);
        const QString amount = entry_->Text(row, colAmount);
        if (isTransNote()) {
            const QString order = entry_->Text(row, colAmountOut);
            connection.call(QStringLiteral("Inventory.dbo.Pharma_GlobalAssessTransNote"),
                            {ReferenceNumber(), name, code, kPrefix, quantity, amount, QString(),
                             gstrEmployeeCode, patientId, hospitalNumber, order,
                             ui->txtDoctorID->text()});
            if (!order.trimmed().isEmpty())
                connection.execute(QStringLiteral("UPDATE Inventory.tbInvPrescription SET "
                                                  "isAssessed = 1 WHERE RequestNum = ?"),
                                   {order.trimmed()});
        } else {
            connection.call(QStringLiteral("Inventory.dbo.Pharma_GlobalAssess"),
                            {reference, name, code, kPrefix, quantity, amount, QString(),
                             gstrEmployeeCode, patientId, hospitalNumber, ui->txtDoctorID->text(),
                             ui->txtDoctor->text(), ui->txtRX->text().trimmed(),
                             entry_->Text(row, colLot).trimmed(), ui->txtS2->text().trimmed(),
                             completion});
        }
        if (printLines)
            AppendCharge(gstrEmployeeCode, reference,
                         code.trimmed() + QStringLiteral(" - ") +
                             entry_->Text(row, colDescription) + QStringLiteral(" ") +
                             info.GetGeneric(code),
                         entry_->Value(row, colQuantity), entry_->Amount(row, colAmount),
                         kCashSavePatient, code, QString());
    }
    // Transcribed orders whose lines were cancelled go back with the save.
    for (const QString& order : std::as_const(revoked_))
        connection.call(QStringLiteral("Inventory..Drug_RevokTranscription"),
                        {order, gstrEmployeeCode});

    posting.commit();
    revoked_.clear();
    return reference;
}

// The station's request line is taken over by the assessment while it is still pending. One
// issued or withdrawn meanwhile stops the save; a line whose item was substituted leaves its
// request as it stands.
void frmCashEntry::markRequest(const QString& request, const QString& code,
                               const QString& reference) {
    db::Connection& connection = sessionConnection();
    const int marked = connection.execute(
        QStringLiteral("UPDATE Station.tbnursecommunicationfile SET RecordStatus = 'X', "
                       "ReferenceNum = ? WHERE RequestNum = ? AND ItemID = ? AND "
                       "RecordStatus = 'P'"),
        {reference, request, code.trimmed()});
    if (marked > 0)
        return;
    db::Recordset state =
        connection.open(QStringLiteral("SELECT RecordStatus FROM Station.tbnursecommunicationfile "
                                       "WHERE RequestNum = ?"),
                        {request});
    if (state.recordCount() == 0 ||
        state.text(QStringLiteral("RecordStatus")) == QLatin1String("P"))
        return;
    suite::DrugObject& drug = DrugComponent->Drug;
    const QString item = drug.SearchDrug(code)
                             ? drug.DrugName + QStringLiteral(" ") + drug.Description
                             : code.trimmed();
    throw platform::AppError(platform::AppError::kAlreadyPosted,
                             QStringLiteral("The request for %1 was already issued or cancelled "
                                            "by another workstation. Nothing was saved.")
                                 .arg(item.trimmed()),
                             QStringLiteral("frmCashEntry.SaveAssessment"));
}

// --- the slip -----------------------------------------------------------------------------------

// The assessment is saved whatever becomes of its slip: a slip that fails to print is reprinted
// from the board.
void frmCashEntry::PrintAssessSlip() {
    ui->cmdPrintSave->setEnabled(false);
    SlipPrinting::ReportParameters parameters =
        SlipPrinting::AssessSlipParameters(ui->txtPatName->text(), gstrEmployeeCode, reference_);
    parameters << SlipPrinting::ReportParameter{QStringLiteral("DOCTOR"),
                                                ui->txtDoctor->text().trimmed()};
    try {
        SlipPrinting::PrintSlipReportRaising(SlipPrinting::kAssessSlip, parameters, false, false);
    } catch (const platform::AppError& e) {
        platform::MsgBox(e.description() + QStringLiteral("\n\nThe assessment ") + reference_ +
                             QStringLiteral(" is saved. Print its slip with \"Reprint "
                                            "Assessment\" in the board's Unpaid list."),
                         platform::vbExclamation);
    }
}
