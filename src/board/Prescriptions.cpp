// The prescription marks of the selected patient, and the hand-over to automatic dispensing.

#include "board/frmPharma.h"

#include "core/BillingGates.h"
#include "core/Door.h"
#include "core/SharedDb.h"
#include "platform/AppError.h"
#include "platform/MsgBox.h"
#include "platform/db/Connection.h"

using platform::MsgBox;

namespace {

// The procedures take the patient id as a text of at most ten characters.
constexpr int kIdNumSize = 10;

} // namespace

void frmPharma::setPrescriptionMark(bool on) {
    const int row = listRow();
    const QString procedure = on ? QStringLiteral("Inventory.dbo.Pharma_RxOn")
                                 : QStringLiteral("Inventory.dbo.Pharma_RxOff");
    const QString source =
        on ? QStringLiteral("frmPharma.mnuRxOn_click") : QStringLiteral("frmPharma.mnuRxOff_click");
    const QString id = listText(row, 1).trimmed();
    // A longer text is refused rather than cut, so that no other patient gets the mark.
    if (id.size() > kIdNumSize)
        throw platform::AppError(
            platform::AppError::kDatabaseError,
            QStringLiteral("The value of the parameter @strIdNum is longer than %1 characters.")
                .arg(kIdNumSize),
            source);
    mdlMain::passOnFailure(source, [&] { mdlMain::sessionConnection().call(procedure, {id}); });
    const QString room = listText(row, 4).trimmed();
    setListText(row, 3, on ? QStringLiteral("(RX)-") + room : room);
}

void frmPharma::mnuRxOn_Click() {
    setPrescriptionMark(true);
}

void frmPharma::mnuRxOFF_Click() {
    setPrescriptionMark(false);
}

void frmPharma::mnuAutoDispense_Click() {
    const int row = listRow();
    const QString id = listText(row, 1).trimmed();
    if (id.isEmpty())
        return;
    const QString name = listText(row, 2).trimmed();
    const QString patient =
        name + QStringLiteral(" ( with Admission # ") + id + QStringLiteral(" ) ");
    if (!mdlMain::OkeyCharge(id)) {
        MsgBox(mdlMain::BillingGates::CashBasisMessage(name, id),
               platform::vbCritical | platform::vbOKOnly, mdlMain::BillingGates::kCashBasisTitle);
        return;
    }
    if (WarningNotice(id)) {
        if (MsgBox(patient + QStringLiteral(" is with discharge notice. Please verify with the "
                                            "billing section. Do you wish to proceed?"),
                   platform::vbYesNo | platform::vbCritical,
                   QStringLiteral("WARNING")) != platform::vbYes)
            return;
    } else if (mdlMain::CheckClearance(id)) {
        // A cleared patient is refused whatever the answer, as everywhere else.
        MsgBox(patient + QStringLiteral(" is already cleared. Please verify with the billing "
                                        "section. Do you wish to proceed?"),
               platform::vbYesNo | platform::vbCritical, QStringLiteral("MESSAGE"));
        return;
    }
    // The unit-dose window takes the patient id as the cell holds it.
    door::ShowUDEntry(listText(row, 1), this);
}
