// The board's commands on the cash assessments: reprinting and revoking an unpaid assessment, and
// handing a paid one to the cash sales.

#include "board/frmPharma.h"
#include "core/SlipPrinting.h"

#include "core/BillingGates.h"
#include "core/Door.h"
#include "core/SharedDb.h"
#include "core/SlipPrintLines.h"
#include "core/clsCashInfo.h"
#include "core/mdlMain.h"
#include "platform/AppError.h"
#include "platform/MsgBox.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

using platform::MsgBox;

namespace {

// Cash customers' print lines and slips carry this in place of a patient id.
const QString kCashPatient = QStringLiteral("CASH");

} // namespace

void frmPharma::mnuReprintAssess_Click() {
    const int row = listRow();
    // The cells as they stand: a reference with blanks goes to the query and the slip unchanged.
    const QString reference = listText(row, 0);
    const QString name = listText(row, 1);
    if (reference.trimmed().isEmpty())
        return;

    db::Connection& connection = mdlMain::sessionConnection();
    db::Recordset lines =
        connection.call(QStringLiteral("Inventory..Pharma_GetCashReprint"), {reference});
    // A slip without lines would be taken for an assessment of nothing.
    if (lines.recordCount() == 0) {
        MsgBox(QStringLiteral("Nothing to reprint: there are no assessment lines with this "
                              "reference number."),
               platform::vbInformation, QStringLiteral("Message"));
        return;
    }
    lines.moveFirst();
    const QString userKey = lines.text(QStringLiteral("UserID"));
    {
        // The old lines go and the new ones come together, or not at all.
        db::Transaction transaction(connection);
        mdlMain::EraseCharge(userKey, kCashPatient, reference);
        for (; !lines.eof(); lines.moveNext())
            mdlMain::AppendCharge(lines.text(QStringLiteral("UserID")), reference,
                                  lines.text(QStringLiteral("Description")),
                                  lines.field(QStringLiteral("Quantity")).toDouble(),
                                  lines.money(QStringLiteral("Amount")), kCashPatient,
                                  lines.text(QStringLiteral("ItemID")), QString());
        transaction.commit();
    }
    SlipPrinting::PrintAssessSlip(name, userKey, reference);
}

void frmPharma::mnuRevokeAssess_Click() {
    const QString reference = listText(listRow(), 0).trimmed();
    if (reference.isEmpty())
        return;
    if (MsgBox(QStringLiteral("Are you sure to revoke this request?"),
               platform::vbYesNo | platform::vbQuestion,
               QStringLiteral("Message")) != platform::vbYes)
        return;
    mdlMain::FirstUse(mdlMain::gobjCashInfo).Revoke_Assessment(reference);
}

void frmPharma::mnuProcessTranscription_Click() {
    const int row = listRow();
    if (!listText(row, 6).trimmed().isEmpty()) {
        MsgBox(mdlMain::BillingGates::kBillClosedMessage, platform::vbInformation,
               mdlMain::BillingGates::kMessageTitle);
        return;
    }
    // A saved sale leaves the paid list at once.
    if (door::ShowEntryCash(listText(row, 1).trimmed(), listText(row, 3).trimmed(), this))
        reloadSelected();
}

// A walk-in buyer's assessment.
void frmPharma::mnuAssessment_Click() {
    door::ShowCashEntry(QString(), QString(), this);
}

// The selected out-patient's pending requests of its station, assessed for a cash payment. The
// list is not reloaded: the assessed requests leave it at the next reload.
void frmPharma::mnuOPDCASH_Click() {
    try {
        const int row = listRow();
        door::ShowCashEntry(listText(row, 1).trimmed(), listText(row, 7).trimmed(), this);
    } catch (const platform::AppError& e) {
        MsgBox(e.description() + QStringLiteral(" frmPharma"));
    }
}

// The items of a paid receipt replaced. A posted replacement settled its receipt: a paid list
// shown lists what stands now, as after a sale.
void frmPharma::mnuCashAdjustment_Click() {
    if (door::ShowCashReplace(this))
        reloadSelected();
}
