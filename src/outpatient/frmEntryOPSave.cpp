// The manual out-patient window's save: every complete line of the accepted visit posted to the
// stock card under one charge slip, in one transaction, each row completed with its lot, Rx and
// S2 numbers and the completion mark.

#include "outpatient/frmEntryOP.h"

#include "core/Posting.h"
#include "core/PostingChecks.h"
#include "core/SharedDb.h"
#include "core/StockCard.h"
#include "core/WindowKit.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/mdlMain.h"
#include "platform/AppError.h"
#include "platform/MsgBox.h"
#include "platform/db/Connection.h"
#include "platform/widgets/FlexGrid.h"
#include "ui_frmEntryOP.h"

using namespace mdlMain;

namespace {

const QString kApplyDiscountQuestion = QStringLiteral(
    "Please make sure than the discount rate was applied to the entries.  You can do this by "
    "clicking the APPLY button.  Do you wish to save your entries now?");

} // namespace

bool frmEntryOP::lineChecks() {
    platform::FlexGrid& grid = *entry_->flexMSEntry();
    return PostingChecks::RegulatedItems(ui->txtDocCode->text(), grid, ui->txtS2) &&
           PostingChecks::WholeQuantities(grid, colQuantity) &&
           PostingChecks::QtyAmountLimits(grid, colQuantity, colAmount);
}

void frmEntryOP::cmdSave_Click() {
    kit::runGuarded([this] { Save(); });
}

frmEntryOP::SaveResult frmEntryOP::Save() {
    if (!patient_ || patient_->walkIn || !lineChecks())
        return SaveResult::Refused;
    if (ui->chkTypeA->isChecked() || ui->chkTypeB->isChecked()) {
        if (platform::MsgBox(kApplyDiscountQuestion, platform::vbYesNo | platform::vbCritical) !=
            platform::vbYes) {
            (ui->chkTypeA->isChecked() ? ui->cmdApplyA : ui->cmdApplyB)->setFocus();
            return SaveResult::Refused;
        }
    }
    if (!entry_->CanSave()) {
        platform::MsgBox(kIncompleteEntriesMessage, platform::vbExclamation);
        return SaveResult::Refused;
    }
    if (blnSaved) {
        gblnLimitsConfirmed = false;
        return SaveResult::AlreadySaved;
    }

    ui->cmdSave->setEnabled(false);
    QString number;
    try {
        number = postLines();
    } catch (const platform::AppError& e) {
        // The transaction wrote nothing: the lines stay for another try.
        gblnLimitsConfirmed = false;
        refreshButtons();
        platform::MsgBox(e.description());
        return SaveResult::Refused;
    }
    if (number.isEmpty()) {
        refreshButtons();
        return SaveResult::Refused;
    }
    ui->lblChargeSlip->setText(QStringLiteral(" ") + number);
    if (!blnPrinting) {
        ClearAll();
        focusIfEnabled(ui->txtHospNum);
        entry_->flexMSEntry()->setEnabled(false);
    }
    blnSaved = true;
    gblnLimitsConfirmed = false;
    return SaveResult::Posted;
}

QString frmEntryOP::postLines() {
    const Patient& patient = *patient_;
    Posting posting(sessionConnection(), SlipNumberKind::DispensingChargeSlip);
    const QString mark =
        ui->optStat_0->isChecked() ? QStringLiteral("Partially") : QStringLiteral("Completed");
    suite::DrugObject& drug = DrugComponent->Drug;
    for (int row = 1; row < entry_->Rows(); ++row) {
        if (!CanSaveRow(qint16(row)) || !drug.SearchDrug(entry_->Text(row, colCode)))
            continue;
        const QString item = entry_->Text(row, colCode);
        const QString discount = entry_->Text(row, colDiscount);
        StockCardLine line;
        FillSessionFields(line);
        line.hospitalNumber = patient.hospitalNumber;
        line.patientId = patient.opdNumber;
        line.itemCode = item;
        line.quantity = entry_->Value(row, colQuantity);
        line.secondQuantity = qint16(0);
        line.amount = entry_->Value(row, colAmount);
        line.dosage = entry_->Text(row, colDosage);
        line.doctorCode = ui->txtDocCode->text();
        line.location = QStringLiteral("20");
        line.room = QStringLiteral("OPD");
        line.patientKind = QStringLiteral("O");
        line.creditMemoNumber = discount.isEmpty() ? QStringLiteral("0") : discount;
        line.position26 = qint16(0);
        line.accountNumber = ui->txtAcctNum->text();
        posting.append(line);
        // The completion mark; no supervisor was asked, so no verifier is stamped.
        sessionConnection().execute(
            QStringLiteral("UPDATE Inventory.tbInvStockCard SET Remarks = ? WHERE RefNum = ? AND "
                           "ItemID = ? AND SummaryCode = 'PH'"),
            {mark, posting.number(), item});
        UpdateStockCardLot(entry_->Text(row, colLot).trimmed(), posting.number(), item,
                           patient.opdNumber, patient.hospitalNumber, ui->txtRX->text().trimmed(),
                           ui->txtS2->text().trimmed());
    }
    if (posting.linesWritten() == 0)
        return QString();
    posting.commit();
    return posting.number();
}

void frmEntryOP::ClearAll() {
    entry_->ClearAll();
    for (QLabel* label :
         {ui->lblPatInfo_0, ui->lblPatInfo_1, ui->lblPatInfo_2, ui->lblPatInfo_3, ui->lblAccount,
          ui->lblDoctor, ui->lblGross, ui->lblDiscount, ui->lblNet, ui->lblChargeSlip})
        label->clear();
    for (QLineEdit* box :
         {ui->txtHospNum, ui->txtAcctNum, ui->txtDocCode, ui->txtDiscount, ui->txtRX})
        box->clear();
    patient_.reset();
    ui->cmdSave->setEnabled(false);
    ui->cmdPrintSave->setEnabled(false);
}
