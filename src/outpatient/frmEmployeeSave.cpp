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
#include "platform/AppError.h"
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

void frmEmployee::cmdSave_Click() {
    kit::runGuarded([this] { Save(); });
}

// Posts the complete lines; the slip number posted, empty when nothing was.
QString frmEmployee::Save() {
    if (!patient_ || !CanSave() || !accountAccepted())
        return QString();
    // A rate typed into the box and not taken (above 100) prices nothing: the box is corrected
    // first.
    if (typedRate() != rate_) {
        ui->txtDiscount->setFocus();
        return QString();
    }
    ui->cmdSave->setEnabled(false);
    QString number;
    try {
        number = postLines();
    } catch (const platform::AppError& e) {
        // The transaction wrote nothing: the lines stay for another try.
        refreshButtons();
        kit::showFailure(e);
        return QString();
    }
    if (number.isEmpty()) {
        refreshButtons();
        return QString();
    }
    ui->lblAccount_2->setText(QStringLiteral(" ") + number);
    if (!blnPrinting) {
        waitForPatient();
    }
    return number;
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

void frmEmployee::cmdPrintSave_Click() {
    kit::runGuarded([this] {
        ui->cmdPrintSave->setEnabled(false);
        blnPrinting = true;
        const QString number = Save();
        blnPrinting = false;
        if (number.isEmpty()) {
            // Nothing was posted: nothing prints, and the window keeps what it holds.
            refreshButtons();
            return;
        }
        // The lines are posted: whatever fails from here on is shown, and the window is emptied
        // all the same, so that they are never posted twice.
        kit::runGuarded(
            [&] { printChargeSlip(number, QString(), ui->lblAccount_0->text().trimmed()); });
        waitForPatient();
    });
}

void frmEmployee::ClearAll() {
    clearPatient({ui->lblAccount_0, ui->lblAccount_1, ui->lblAccount_2, ui->lblGross,
                  ui->lblDiscount, ui->lblNet},
                 {});
    account_.clear();
}
