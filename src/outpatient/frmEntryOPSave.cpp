// The manual out-patient window's save and print: every complete line of the accepted visit (or
// of a walk-in, charged to a new visit) posted to the stock card under one charge slip, in one
// transaction, each row completed with its lot, Rx and S2 numbers and the completion mark; the
// print posts, then prints the out-patient charge slip of what was posted.

#include "outpatient/frmEntryOP.h"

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
#include "outpatient/ChargePrintLines.h"
#include "platform/MsgBox.h"
#include "platform/db/Connection.h"
#include "platform/widgets/FlexGrid.h"
#include "ui_frmEntryOP.h"

using namespace mdlMain;

namespace {

const QString kApplyDiscountQuestion = QStringLiteral(
    "Please make sure than the discount rate was applied to the entries.  You can do this by "
    "clicking the APPLY button.  Do you wish to save your entries now?");

// What the slip says of the station: the three rooms by name, any other code as it stands.
QString stationText(const QString& code) {
    if (code == QLatin1String("OR") || code == QLatin1String("ER") || code == QLatin1String("DR"))
        return SlipPrinting::SlipStationName(code, code);
    return code;
}

} // namespace

bool frmEntryOP::lineChecks() {
    platform::FlexGrid& grid = *entry_->flexMSEntry();
    return PostingChecks::RegulatedItems(ui->txtDocCode->text(), grid, ui->txtS2) &&
           PostingChecks::WholeQuantities(grid, colQuantity) &&
           PostingChecks::QtyAmountLimits(grid, colQuantity, colAmount);
}

frmEntryOP::Saved frmEntryOP::Save() {
    if (!patient_ || !lineChecks())
        return {Saved::Refused};
    if (ui->chkTypeA->isChecked() || ui->chkTypeB->isChecked()) {
        if (platform::MsgBox(kApplyDiscountQuestion, platform::vbYesNo | platform::vbCritical) !=
            platform::vbYes) {
            (ui->chkTypeA->isChecked() ? ui->cmdApplyA : ui->cmdApplyB)->setFocus();
            return {Saved::Refused};
        }
    }
    if (!entry_->CanSave()) {
        platform::MsgBox(kIncompleteEntriesMessage, platform::vbExclamation);
        return {Saved::Refused};
    }
    return saveLines();
}

QString frmEntryOP::postLines() {
    const Patient& patient = *patient_;
    Posting posting(sessionConnection(), SlipNumberKind::DispensingChargeSlip, patient.gates);
    if (printing())
        EraseCharge(gstrEmployeeCode, patient.walkIn ? QStringLiteral("NEW") : patient.opdNumber,
                    ui->lblChargeSlip->text().trimmed());
    const QString mark =
        ui->optStat_0->isChecked() ? QStringLiteral("Partially") : QStringLiteral("Completed");
    return postReadyLines(posting, [&](int row) {
        const QString item = entry_->Text(row, colCode).trimmed();
        const QString discount = entry_->Text(row, colDiscount);
        StockCardLine line = stockCardLine(row, item);
        line.hospitalNumber = patient.hospitalNumber;
        line.patientId = patient.walkIn ? QStringLiteral("NEWOPD") : patient.opdNumber;
        // The doctor taken from the visit shows after a blank; the code posted is the code.
        line.doctorCode = ui->txtDocCode->text().trimmed();
        line.room = QStringLiteral("OPD");
        line.patientKind = QStringLiteral("O");
        line.creditMemoNumber = discount.isEmpty() ? QStringLiteral("0") : discount;
        line.discount = platform::Money::leading(discount);
        line.accountNumber = ui->txtAcctNum->text().trimmed();
        // The completion mark; no supervisor was asked, so no verifier is stamped.
        line.remarks = mark;
        line.complete(entry_->Text(row, colLot).trimmed(), ui->txtRX->text().trimmed(),
                      ui->txtS2->text().trimmed());
        posting.append(line);
    });
}

// --- print --------------------------------------------------------------------------------------

void frmEntryOP::cmdPrintSave_Click() {
    kit::runGuarded([this] {
        if (!patient_ || !PostingChecks::RequestingDoctor(*ui->txtDocCode) || !lineChecks())
            return;
        saveAndPrint();
    });
}

// The charge slip of the posted lines; a slip that failed is printed again from the reprints.
bool frmEntryOP::printSlip() {
    return printChargeSlip(ui->lblDoctor->text().trimmed(), ui->lblAccount->text().trimmed());
}

QString frmEntryOP::slipStation(const QString& id) const {
    return stationText(GetStationID(id, QString()));
}

void frmEntryOP::ClearAll() {
    clearPatient({ui->lblAccount, ui->lblDoctor, ui->lblGross, ui->lblDiscount, ui->lblNet,
                  ui->lblChargeSlip},
                 {ui->txtDocCode, ui->txtDiscount, ui->txtRX});
    doctorBox_.took();
}
