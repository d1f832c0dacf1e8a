// The replacement's posting: the checks, then one transaction that takes every item of the
// receipt back and charges the new lines under the receipt's number; Print then prints the
// replacement receipt.

#include "cash/frmCashReplace.h"

#include "core/Conversions.h"
#include "core/Posting.h"
#include "core/SharedDb.h"
#include "core/SlipPrinting.h"
#include "core/StockCard.h"
#include "core/WindowKit.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/mdlMain.h"
#include "platform/AppError.h"
#include "platform/MsgBox.h"
#include "platform/db/Connection.h"
#include "platform/widgets/FlexGrid.h"
#include "suite/HospitalNumbers.h"
#include "ui_frmCashReplace.h"

using namespace mdlMain;
using namespace cash;

namespace {

const QString kNoReceiptOnSave = QStringLiteral("Pls Input valid ornumber to replace..");

// A total label's figure as it shows it.
platform::Money totalOf(const QLabel& label) {
    return platform::Money::shown(label.text());
}

// What every line of a replacement carries: the receipt's number, the pharmacy, an out-patient.
StockCardLine replacementLine(const QString& number) {
    StockCardLine line;
    FillSessionFields(line);
    line.reference = number;
    line.dosage = QString();
    line.location = QStringLiteral("20");
    line.room = QStringLiteral("OPD");
    line.patientKind = QStringLiteral("O");
    line.position26 = qint16(0);
    return line;
}

} // namespace

bool frmCashReplace::saveLines(bool) {
    return SaveReplacement();
}

void frmCashReplace::printSlip() {
    PrintReplacementReceipt();
}

// A posted replacement is done: the window closes, whatever becomes of the receipt.
void frmCashReplace::posted() {
    QDialog::done(QDialog::Accepted);
}

// --- the checks and the posting -----------------------------------------------------------------

bool frmCashReplace::SaveReplacement() {
    // Without a receipt there is nothing to take back, nor a patient to charge.
    if (receiptRows_ == 0) {
        platform::MsgBox(kNoReceiptOnSave, platform::vbInformation, QStringLiteral("Message"));
        return false;
    }
    bool refused = false;
    if (entry_->BlankRows() == kRows - 1) {
        platform::MsgBox(QStringLiteral("You have no entries yet."), platform::vbExclamation,
                         QStringLiteral("MESSAGE"));
        entry_->SetGridFocus();
        refused = true;
    } else if (!entry_->CanSave() || !entry_->NoSaveRows().isEmpty()) {
        // Every line with an entry needs its item and its quantity.
        platform::MsgBox(QStringLiteral("You have incomplete entry in line # ") +
                             entry_->NoSaveRows(),
                         platform::vbCritical, QStringLiteral("WARNING"));
        entry_->SetGridFocus();
        refused = true;
    }
    if (totalOf(*ui->lblTotalReplace) < totalOf(*ui->lblTotal)) {
        platform::MsgBox(QStringLiteral("Total amount must be equal or lesser to the amount of "
                                        "receipts listed on top."),
                         platform::vbCritical, QStringLiteral("WARNING"));
        refused = true;
    }
    if (refused)
        return false;

    try {
        postReplacement(ui->txtORNumber->text().trimmed());
    } catch (const platform::AppError& e) {
        platform::MsgBox(e.description());
        // Replaced at another workstation: the window has nothing left to post.
        if (PostedElsewhere(e)) {
            ClearAll(true);
            QDialog::done(QDialog::Rejected);
        }
        return false;
    }
    return true;
}

// One transaction: a receipt is replaced once, every one of its items is taken back and every
// new line is charged, or nothing is.
void frmCashReplace::postReplacement(const QString& number) {
    db::Connection& connection = sessionConnection();
    Posting posting(connection);
    if (IsRefNumPosted(connection, number))
        throw platform::AppError(platform::AppError::kAlreadyPosted,
                                 QStringLiteral("Receipt %1 was already replaced by another "
                                                "workstation. Nothing was saved.")
                                     .arg(number),
                                 QStringLiteral("frmCashReplace.SaveReplacement"));
    // The receipt's number, taken once: the server writes no line under it but this replacement's.
    suite::numbers::take(connection, suite::numbers::kReceipt, number);

    const platform::FlexGrid& receipt = *ui->flexGrdReplace;
    suite::DrugObject& drug = DrugComponent->Drug;
    auto receiptText = [&receipt](int row, int col) { return receipt.TextMatrix(row, col); };
    for (int row = 1; row <= receiptRows_; ++row) {
        StockCardLine line = replacementLine(number);
        line.hospitalNumber = receiptText(row, rcHospNum);
        line.patientId = receiptText(row, rcPatient);
        line.itemCode = receiptText(row, rcCode).trimmed();
        line.quantity = conv::leadingNumber(receiptText(row, rcQuantity));
        line.secondQuantity = line.quantity;
        line.amount = -platform::Money::shown(receiptText(row, rcAmount));
        line.doctorCode = receiptText(row, rcDoctor);
        line.lineCode = QStringLiteral("PH");
        line.lineCode2 = QStringLiteral("PH");
        drug.AppendStockCard(line.toValues());
    }
    // The new items are charged to the receipt's first patient and doctor.
    for (int row = 1; row < kRows; ++row) {
        const QString code = entry_->Text(row, colCode).trimmed();
        if (code.isEmpty())
            continue;
        StockCardLine line = replacementLine(number);
        line.hospitalNumber = receiptText(1, rcHospNum);
        line.patientId = receiptText(1, rcPatient);
        line.itemCode = code;
        line.quantity = entry_->Value(row, colQuantity);
        line.secondQuantity = line.quantity;
        line.amount = platform::Money::leading(entry_->Text(row, colAmount));
        line.doctorCode = receiptText(1, rcDoctor);
        drug.AppendStockCard(line.toValues());
    }
    // The receipt is settled by its replacement: it leaves the paid assessments, and no cash
    // sale hands its items out again.
    connection.execute(QStringLiteral("UPDATE Billing.tbCashCommunication SET RecordStatus = 'Y' "
                                      "WHERE ORNumber = ? AND RevenueID = 'PH' AND RecordStatus "
                                      "IS NULL"),
                       {number});
    posting.commit();
}

// --- the receipt --------------------------------------------------------------------------------

// The replacement is posted whatever becomes of its receipt.
void frmCashReplace::PrintReplacementReceipt() {
    ui->cmdPrintSave->setEnabled(false);
    const QString number = ui->txtORNumber->text().trimmed();
    try {
        SlipPrinting::PrintSlipReportRaising(
            QStringLiteral("\\ReplacementOR.rpt"),
            {{QStringLiteral("HOSPITALNAME"), gstrHospitalName},
             {QStringLiteral("HOSPITALADDRESS"), gstrHospitalAddress},
             {QStringLiteral("@REFNUM"), number}},
            false, false);
    } catch (const platform::AppError& e) {
        platform::MsgBox(e.description() + QStringLiteral("\n\nThe replacement of receipt ") +
                             number + QStringLiteral(" is posted."),
                         platform::vbExclamation);
    }
}
