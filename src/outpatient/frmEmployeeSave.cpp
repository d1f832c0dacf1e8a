// The employee window's save and print: every complete line posted to the employee's account
// under one charge slip, starting from the number the window shows, in one transaction; the
// print posts the same way and prints the out-patient charge slip of what was posted.

#include "outpatient/frmEmployee.h"

#include "core/BillingGates.h"
#include "core/Conversions.h"
#include "core/Posting.h"
#include "core/SharedDb.h"
#include "core/SlipPrinting.h"
#include "core/StockCard.h"
#include "core/WindowKit.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/mdlMain.h"
#include "outpatient/ChargePrintLines.h"
#include "platform/MsgBox.h"
#include "platform/widgets/FlexGrid.h"
#include "ui_frmEmployee.h"

using namespace mdlMain;

namespace {} // namespace

// Only an employee account the account lookup accepted is charged: a visit that came with
// another account, or a box typed over since, is refused until an employee account is taken.
bool frmEmployee::accountAccepted() {
    if (!account_.isEmpty() && ui->txtAcctNum->text().trimmed() == account_)
        return true;
    platform::MsgBox(QStringLiteral("Account code does not exist."), platform::vbExclamation);
    focusIfEnabled(ui->txtAcctNum->isEnabled() ? static_cast<QWidget*>(ui->txtAcctNum)
                                               : static_cast<QWidget*>(ui->txtHospNum));
    return false;
}

// Posts the complete lines under the slip shown.
frmEmployee::Saved frmEmployee::Save() {
    if (!patient_ || !CanSave() || !accountAccepted())
        return {Saved::Refused};
    // A rate no key could have typed (a minus sign, a letter, more than three characters) is
    // refused, whatever brought it in; one the lines were not priced at (above 100) too.
    if (!rateFromBox()) {
        platform::MsgBox(QStringLiteral("The discount rate %1 is not valid: a rate has digits and "
                                        "one point, at most 3 characters. Nothing was saved.")
                             .arg(ui->txtDiscount->text().trimmed()),
                         platform::vbExclamation);
        ui->txtDiscount->setFocus();
        return {Saved::Refused};
    }
    if (typedRate() != rate_) {
        platform::MsgBox(QStringLiteral("The discount rate %1 is above 100. Nothing was saved.")
                             .arg(ui->txtDiscount->text().trimmed()),
                         platform::vbExclamation);
        ui->txtDiscount->setFocus();
        return {Saved::Refused};
    }
    return saveLines();
}

// Each line is posted as the window shows it: its amount and discount are those the lines and
// the totals show (LineCharge).
QString frmEmployee::postLines() {
    const Patient& patient = *patient_;
    const QString account = ui->txtAcctNum->text().trimmed();
    Posting posting(sessionConnection(), SlipNumberKind::DispensingChargeSlip);
    posting.number(ui->lblAccount_2->text().trimmed());
    return postReadyLines(posting, [&](int row) {
        const Charge charge = LineCharge(row);
        StockCardLine line = stockCardLine(row, entry_->Text(row, colCode).trimmed());
        line.hospitalNumber = patient.hospitalNumber;
        line.patientId = patient.walkIn ? QStringLiteral("NEWOPD") : patient.opdNumber;
        line.amount = charge.amount;
        line.doctorCode = account;
        line.room = QStringLiteral("OPD");
        line.patientKind = QStringLiteral("O");
        line.creditMemoNumber = charge.discount.plain();
        line.discount = charge.discount;
        line.accountNumber = account;
        posting.append(line);
    });
}

// --- the print ----------------------------------------------------------------------------------

// No check comes before the save; the slip is printed only for lines it posted.
void frmEmployee::cmdPrintSave_Click() {
    kit::runGuarded([this] { saveAndPrint(); });
}

bool frmEmployee::printSlip() {
    return printChargeSlip(QString(), ui->lblAccount_0->text().trimmed());
}

void frmEmployee::ClearAll() {
    clearPatient({ui->lblAccount_0, ui->lblAccount_1, ui->lblAccount_2, ui->lblGross,
                  ui->lblDiscount, ui->lblNet},
                 {});
    account_.clear();
    // The rate goes with the employee: the next one starts at none, as the window opened.
    showNoRate();
    rate_ = 0;
    ui->txtDiscount->setEnabled(false);
}
