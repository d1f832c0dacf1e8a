// The return windows' posting: Save posts every complete line under one credit memo (returns)
// or adjustment slip (corrections) in one transaction, Print posts and then prints that slip.

#include "returns/ReturnWindow.h"

#include "returns/ReturnPosting.h"

#include "core/Conversions.h"
#include "core/Posting.h"
#include "core/PostingChecks.h"
#include "core/SharedDb.h"
#include "core/SlipPrintLines.h"
#include "core/SlipPrinting.h"
#include "core/StockCard.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/mdlMain.h"
#include "platform/AppError.h"
#include "platform/MsgBox.h"
#include "platform/db/Connection.h"
#include "platform/widgets/FlexGrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>

using namespace mdlMain;

namespace {

// A line the posting cannot take: nothing of the posting is written.
constexpr long kLineRefused = platform::AppError::kAppErrorBase + 1;

const QString kNotSaved = QStringLiteral("Not successfully saved. pls check the encoded data.");

// The discount an issue (a charge slip's item) was given when posted and not yet credited: a
// credit takes back its share of it, so that the discount is never given again on what comes back.
platform::Money discountLeft(db::Connection& connection, const QString& patientId,
                             const QString& slip, const QString& item) {
    const db::Recordset given = connection.open(
        QStringLiteral(
            "SELECT round(coalesce(sum(CASE WHEN coalesce(CreditMemoNum, '') <> '' "
            "THEN -coalesce(Discount, 0) WHEN coalesce(SummaryCode, '') = 'PH' "
            "AND coalesce(TransactionKind, 0) NOT IN (2, 3) AND CashIDnum IS NULL "
            "THEN coalesce(Discount, 0) ELSE 0 END), 0), 2) AS Given "
            "FROM Inventory.tbInvStockCard WHERE IdNum = ? AND RefNum = ? AND ItemID = ?"),
        {patientId, slip, item});
    return given.money(QStringLiteral("Given"));
}

} // namespace

bool ReturnWindow::isSaveInStockcard(const QString& strCMNum) const {
    return IsCreditMemoPosted(strCMNum);
}

// --- checks -------------------------------------------------------------------------------------

// The checks before a posting, each showing its own message: the patient's gates again, the
// requesting doctor, the in-patient window's invalid line, whole quantities, the large lines.
bool ReturnWindow::postingChecks(bool withInvalidRow) {
    // Nothing posts until a find is accepted.
    if (!patient_.accepted())
        return false;
    if (!gatesOpen() || !PostingChecks::RequestingDoctor(*txtDocCode))
        return false;
    if (withInvalidRow && InvalidRow()) {
        platform::MsgBox(QStringLiteral("Pls. correct the invalid row."), platform::vbInformation,
                         QStringLiteral("Message"));
        return false;
    }
    const platform::FlexGrid& grid = *entry_->flexMSEntry();
    return PostingChecks::WholeQuantities(grid, colQuantity) &&
           PostingChecks::QtyAmountLimits(grid, colQuantity, colAmount);
}

// --- save ---------------------------------------------------------------------------------------

void ReturnWindow::cmdSave_Click() {
    kit::runGuarded([this] {
        if (settled())
            Save();
    });
}

// The checks, then the posting unless this patient's lines were posted already.
ReturnWindow::SaveOutcome ReturnWindow::Save() {
    if (!postingChecks(kind_.checksInvalidRow))
        return {SaveOutcome::Refused, {}};
    const SaveOutcome outcome =
        blnSaved ? SaveOutcome{SaveOutcome::AlreadySaved, postedNumber_} : postLines();
    if (outcome.kind != SaveOutcome::NotPosted)
        askLimitsAgain();
    return outcome;
}

// One posting: every complete line of the accepted patient under one number, a return line with
// the lot of the charge it reverses. A plain Save then empties the window for the next patient;
// the Save of a Print leaves it filled to print.
ReturnWindow::SaveOutcome ReturnWindow::postLines() {
    cmdSave->setEnabled(false);
    if (kind_.saveDisablesPrint)
        cmdPrintSave->setEnabled(false);
    QString number;
    try {
        number = ReturnPosting::post(sessionConnection(), postingRequest());
    } catch (const platform::AppError& e) {
        // Nothing of the posting was written: the lines stay for another try.
        refreshButtons();
        platform::MsgBox(e.description());
        return {SaveOutcome::NotPosted, {}};
    }
    if (number.isEmpty()) {
        refreshButtons();
        platform::MsgBox(kNotSaved, platform::vbCritical, QStringLiteral("Message"));
        return {SaveOutcome::NotPosted, {}};
    }

    postedNumber_ = number;
    lblPatInfo(kind_.slipLabel)->setText(QStringLiteral(" ") + number);
    if (!blnPrinting)
        ClearAll();
    entry_->HideEditor();
    entry_->flexMSEntry()->setEnabled(false);
    if (txtFind->isEnabled() && txtFind->isVisible())
        txtFind->setFocus();
    blnSaved = true;
    return {SaveOutcome::Posted, number};
}

ReturnPosting::Request ReturnWindow::postingRequest() {
    ReturnPosting::Request request;
    request.returns = state_.ReturnOrAdjustment == 1;
    request.patientKind = kind_.cardPatientKind;
    request.verifyId = kind_.verifyId;
    request.patientId = patient_.id;
    request.hospitalNumber = patient_.hospitalNumber;
    request.room = patient_.room;
    request.doctorCode = txtDocCode->text().trimmed();
    request.shown = lblPatInfo(kind_.slipLabel)->text().trimmed();
    request.eraseSlipLines = blnPrinting;
    request.gates = patient_.gates;
    for (int row = 1; row < entry_->Rows(); ++row) {
        if (!CanSaveRow(qint16(row)))
            continue;
        request.lines.append({row, entry_->Text(row, colChargeSlip).trimmed(),
                              entry_->Text(row, colCode), entry_->Value(row, colQuantity),
                              entry_->Value(row, colIssued), entry_->Amount(row, colAmount)});
    }
    return request;
}

QString ReturnPosting::post(db::Connection& connection, const Request& request) {
    Posting posting(connection,
                    request.returns ? SlipNumberKind::CreditMemo : SlipNumberKind::AdjustmentSlip,
                    request.gates);
    if (request.eraseSlipLines)
        EraseCM(gstrEmployeeCode, request.patientId, request.shown);

    suite::DrugObject& drug = DrugComponent->Drug;
    suite::IssuedMedicinesComponent& issued = *IssuedMedicinesComponent;
    for (const Line& entered : request.lines) {
        if (!drug.SearchDrug(entered.itemCode))
            throw platform::AppError(
                kLineRefused,
                QStringLiteral("The item %1 of line %2 was not found. Nothing was saved.")
                    .arg(entered.itemCode.trimmed())
                    .arg(entered.row));
        const QString item = drug.DrugCode;
        const QString& slip = entered.chargeSlip;
        // What is left of the issue now, inside the posting: another workstation may have
        // credited it since it was picked.
        const double left =
            issued.Search(request.patientId, slip, item) ? issued.IssuedQuantity : 0;
        if (entered.quantity > left)
            throw platform::AppError(
                kLineRefused,
                QStringLiteral("Only %1 of %2 on charge slip %3 is left to credit (line %4). "
                               "Nothing was saved.")
                    .arg(conv::plainNumber(left), drug.DrugName.trimmed(), slip)
                    .arg(entered.row));

        StockCardLine line;
        FillSessionFields(line);
        line.hospitalNumber = request.hospitalNumber;
        line.patientId = request.patientId;
        line.itemCode = item;
        line.reference = slip;
        line.quantity = entered.quantity;
        line.secondQuantity = entered.issued;
        line.amount = entered.amount;
        // A discount below 0 was never given (no window gives one; an earlier program took a
        // pasted negative rate): nothing of it is credited, and no credit holds a discount below 0.
        if (const platform::Money given = discountLeft(connection, request.patientId, slip, item);
            given > platform::Money())
            line.discount = given.share(entered.quantity, left);
        line.dosage = QString();
        line.doctorCode = request.doctorCode;
        line.location = QStringLiteral("20");
        line.room = request.room;
        if (request.returns) {
            line.lineCode = kReturnLine;
            line.lineCode2 = kReturnLine;
            line.creditFlag = QStringLiteral("C");
        }
        if (!request.patientKind.isEmpty())
            line.patientKind = request.patientKind;
        line.position26 = qint16(0);
        line.verifyId = request.verifyId;
        // A return carries the lot of the charge line it returns.
        if (request.returns)
            line.lotNumber = ChargeLineLot(connection, request.patientId, slip, item);
        // The number shown is where the series starts, moved past numbers already used.
        posting.number(request.shown);
        posting.append(line);
    }
    if (posting.linesWritten() == 0)
        return QString();
    const QString number = posting.number();
    posting.commit();
    return number;
}

// --- print --------------------------------------------------------------------------------------

void ReturnWindow::cmdPrintSave_Click() {
    kit::runGuarded([this] {
        if (settled())
            Print();
    });
}

// The checks, then a Save and the slip of its posting unless this patient's slip was printed.
void ReturnWindow::Print() {
    if (!postingChecks(false))
        return;
    if (!blnPrinted && !printPosting())
        return;
    askLimitsAgain();
}

// The Save of a Print, then the slip of this window's own posting alone; the window empties once
// the slip is printed. False when nothing was printed: the lines and the posting stay.
bool ReturnWindow::printPosting() {
    cmdPrintSave->setEnabled(false);
    const QScopedValueRollback printing(blnPrinting, true);
    const SaveOutcome saved = Save();
    if (saved.number.isEmpty() || !printSlip(saved.number)) {
        refreshButtons();
        return false;
    }
    ClearAll();
    entry_->flexMSEntry()->setEnabled(false);
    blnPrinted = true;
    return true;
}

void ReturnWindow::askLimitsAgain() {
    gblnLimitsConfirmed = false;
}

// The credit memo or adjustment slip of the posting; false after showing why it could not be
// printed (the posting stands, and Print prints it again).
bool ReturnWindow::printSlip(const QString& number) {
    SlipPrinting::ReportParameters parameters = {
        {QStringLiteral("NAME"), patientName()},
        {QStringLiteral("ADMNUM"), patient_.id},
        {QStringLiteral("HOSPNUM"), patient_.hospitalNumber},
        {QStringLiteral("RECEIVED"), gstrEmployeeInitial.trimmed()},
        {QStringLiteral("ENCODER"), gstrEmployeeInitial.trimmed()},
        {QStringLiteral("INPUTUSERID"), gstrHostID.trimmed()},
        {QStringLiteral("REFNUM"), number},
        {QStringLiteral("HOSPITALNAME"), gstrHospitalName},
        {QStringLiteral("HOSPITALADDRESS"), gstrHospitalAddress},
    };
    if (kind_.roomLabel >= 0)
        parameters.append({QStringLiteral("ROOM"), lblPatInfo(kind_.roomLabel)->text().trimmed()});
    try {
        SlipPrinting::PrintSlipReportRaising(state_.ReturnOrAdjustment == 1 ? kind_.creditMemoSlip
                                                                            : kind_.adjustmentSlip,
                                             parameters, false, false);
        return true;
    } catch (const platform::AppError& e) {
        platform::MsgBox(e.description());
        return false;
    }
}
