// The cash sale's posting: every line on the cash stock card under cash-invoice slips, the drug
// lines and the other lines on slips of their own, then the receipt.

#include "cash/frmEntryCash.h"

#include "core/Conversions.h"
#include "core/ItemHelpers.h"
#include "core/Posting.h"
#include "core/SharedDb.h"
#include "core/SlipPrintLines.h"
#include "core/SlipPrinting.h"
#include "core/StockCard.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/frmShift.h"
#include "core/mdlMain.h"
#include "platform/AppError.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "platform/db/Connection.h"
#include "platform/db/Dates.h"
#include "platform/widgets/FlexGrid.h"
#include "ui_frmEntryCash.h"

#include <cmath>

using namespace mdlMain;

namespace {

// A slip takes this many lines after its first: the first slip of a pass carries one less.
constexpr int kSlipCounterLimit = 7;

const QString kCashSale = QStringLiteral("CASH");

bool isDrugClass(const QString& classId) {
    const QString c = classId.trimmed();
    return c == QLatin1String("A") || c == QLatin1String("B") || c == QLatin1String("C");
}

QString drugGroup(double number) {
    return QStringLiteral("PH") + QString::number(qlonglong(number));
}

QString nonDrugGroup(double number) {
    return QStringLiteral("SC") + QString::number(qlonglong(number));
}

} // namespace

void frmEntryCash::cmdPrintSave_Click() {
    kit::runGuarded([this] {
        if (printRefused())
            return;
        ui->cmdPrintSave->setEnabled(false);
        const QString discountRemark =
            SumGridColumn(*entry_->flexMSEntry(), colDiscount, 1) > platform::Money()
                ? appliedDiscount_
                : QString();
        try {
            postSale();
        } catch (const platform::AppError& e) {
            // Nothing of the sale was written, its numbers included: the lines stay for another
            // try, unless another workstation sold the orders meanwhile.
            platform::MsgBox(e.description());
            if (PostedElsewhere(e))
                Form_Load();
            else
                refreshPrint();
            return;
        }
        posted_ = true;
        setEntrySaved(true);
        printReceipt(discountRemark);
        close();
    });
}

// The refusals before anything is posted; each says why and leaves the lines as they are. What
// the lines' editor shows is what is sold: text typed and not entered is entered first, as Enter
// would, and a code refused leaves the line's item in its cell.
bool frmEntryCash::printRefused() {
    if (!entry_->SettleEditor())
        return true;
    if (entry_->BlankRows() == entry_->Rows() - 1) {
        platform::MsgBox(QStringLiteral("You have no entries yet."), platform::vbExclamation,
                         QStringLiteral("MESSAGE"));
        entry_->SetGridFocus();
        return true;
    }
    if (!CanSave()) {
        platform::MsgBox(QStringLiteral("You have incomplete entry in line # ") +
                             entry_->NoSaveRows(),
                         platform::vbCritical, QStringLiteral("WARNING"));
        entry_->SetGridFocus();
        return true;
    }
    if (ui->chkTypeA->isChecked() || ui->chkTypeB->isChecked()) {
        const int answer = platform::MsgBox(
            QStringLiteral("Please make sure than the discount rate was applied to the entries.  "
                           "You can do this by clicking the APPLY button.  Do you wish to save "
                           "your entries now?"),
            platform::vbCritical | platform::vbYesNo);
        if (answer != platform::vbYes) {
            (ui->chkTypeA->isChecked() ? ui->cmdApplyA : ui->cmdApplyB)->setFocus();
            return true;
        }
    }
    return totalIsNotWhatWasPaid();
}

// The orders were paid before they are sold: a sale that charges another total than the amount
// paid says so, and goes ahead only when the pharmacist says it should.
bool frmEntryCash::totalIsNotWhatWasPaid() {
    const platform::FlexGrid& grid = *entry_->flexMSEntry();
    const platform::Money total = SumGridColumn(grid, colAmount, 1);
    const platform::Money paid = SumGridColumn(grid, colPaidAmount, 1);
    if (total == paid)
        return false;
    const QString money = QStringLiteral("##,###,##0.00");
    const int answer = platform::MsgBox(
        QStringLiteral("The total of this sale, %1, is not the amount paid, %2.  Do you wish to "
                       "save your entries now?")
            .arg(total.format(money), paid.format(money)),
        platform::vbExclamation | platform::vbYesNo);
    if (answer == platform::vbYes)
        return false;
    entry_->SetGridFocus();
    return true;
}

// One transaction: the numbers, the receipt's rows and every line. Each slip is taken from the
// hospital's numbering when the sale needs it (the first, one after every six lines, the first of
// the non-drug lines after drug lines), the first free one; a failure takes everything back.
void frmEntryCash::postSale() {
    Posting posting(sessionConnection());
    suite::CashNumbersComponent& numbers = *CashNumbersComponent;

    QString slip = numbers.TakeSlip();
    // Recording the group may begin the report date's groups: the lines go in the numbers read
    // after it.
    numbers.UpdateNumberGroup(slip, gstrCashReportDate);
    numbers.GetNumbers();
    const double drugNumber = numbers.DrugNumber;
    const double nonDrugNumber = numbers.NonDrugNumber;

    DeleteCashPrint(gstrHostID);

    // A line whose item has no class goes with the non-drug lines.
    QList<int> drugLines;
    QList<int> otherLines;
    for (int row = 1; row < entry_->Rows(); ++row) {
        if (entry_->BlankRow(qint16(row)) || !CanSaveRow(qint16(row)))
            continue;
        (isDrugClass(entry_->Text(row, colClass)) ? drugLines : otherLines) << row;
    }

    int counter = 1;
    for (int row : std::as_const(drugLines)) {
        if (counter == kSlipCounterLimit) {
            slip = numbers.TakeSlip();
            counter = 1;
        } else {
            ++counter;
        }
        postLine(row, slip, drugGroup(drugNumber), true);
    }

    if (!otherLines.isEmpty()) {
        // Non-drug lines after drug lines begin a slip of their own; alone they take the first.
        if (!drugLines.isEmpty())
            slip = numbers.TakeSlip();
        counter = 1;
        for (int row : std::as_const(otherLines)) {
            if (counter == kSlipCounterLimit) {
                slip = numbers.TakeSlip();
                counter = 1;
            } else {
                ++counter;
            }
            postLine(row, slip, nonDrugGroup(nonDrugNumber), false);
        }
    }
    posting.commit();
}

// One line of the sale, as the drug component's cash-sale writer takes it (33 values).
void frmEntryCash::postLine(int row, const QString& slip, const QString& group, bool drug) {
    const QString name = ui->lblPatInfo_0->text().trimmed();
    const QString doctor = drug ? ui->lblPatInfo_2->text().trimmed() : ui->lblPatInfo_2->text();
    const QVariantList values = {
        kCashSale,                                                      // 1
        name == kCashSale ? kCashSale : slip,                           // 2
        entry_->Text(row, colCode).trimmed(),                           // 3
        db::mdyTime(platform::clock::now()),                            // 4
        slip,                                                           // 5
        entry_->Value(row, colQuantity),                                // 6
        0.0,                                                            // 7
        entry_->Amount(row, colAmount).toValue(),                       // 8
        gstrEmployeeCode,                                               // 9
        entry_->Text(row, colOrderRemarks),                             // 10
        gstrEmployeeCode,                                               // 11
        QStringLiteral("20"),                                           // 12
        QString(),                                                      // 13
        QString(),                                                      // 14
        QStringLiteral("PH"),                                           // 15
        QStringLiteral("PH"),                                           // 16
        QStringLiteral("*"),                                            // 17
        QStringLiteral("D"),                                            // 18
        QString(),                                                      // 19
        entry_->Text(row, colRequest),                                  // 20
        QStringLiteral("O"),                                            // 21
        qint16(0),                                                      // 22
        qint16(1),                                                      // 23
        drug ? ui->lblDiscount->text() : QString(),                     // 24
        qint16(entry_->Text(row, colDiscounted) == QLatin1String("*")), // 25
        name,                                                           // 26
        group,                                                          // 27
        gstrCashReportDate,                                             // 28
        frmShift::Shift(),                                              // 29
        qint16(0),                                                      // 30
        entry_->Text(row, colDiscount),                                 // 31
        QString(),                                                      // 32
        doctor,                                                         // 33
    };
    AppendStockCard(values);
}

// The receipt of the workstation's lines. The sale is posted whatever happens here. Its remark
// names the discount the lines carry, beside the discount's amount; a sale without one has none
// (this window gives no senior-citizen discount).
void frmEntryCash::printReceipt(const QString& remark) {
    try {
        SlipPrinting::PrintSlipReportRaising(
            QStringLiteral("\\ORPrint.rpt"),
            {{QStringLiteral("@STRUSERID"), gstrHostID}, {QStringLiteral("REMARKS"), remark}},
            false, false);
    } catch (const platform::AppError& e) {
        platform::MsgBox(QStringLiteral("The sale was posted, but its receipt could not be "
                                        "printed:\n") +
                             e.description(),
                         platform::vbExclamation, QStringLiteral("MESSAGE"));
    }
}
