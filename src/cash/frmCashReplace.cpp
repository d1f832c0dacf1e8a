// The replacement window: the paid receipt looked up by its OR number, the new lines keyed and
// priced like an assessment's, clearing and leaving.

#include "cash/frmCashReplace.h"

#include "core/Conversions.h"
#include "core/DialogArt.h"
#include "core/Door.h"
#include "core/SharedDb.h"
#include "core/ShownColumns.h"
#include "core/WindowKit.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/entrygrid/EntryGridLayouts.h"
#include "core/mdlMain.h"
#include "platform/AppError.h"
#include "platform/Modal.h"
#include "platform/MsgBox.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/widgets/FlexGrid.h"
#include "ui_frmCashReplace.h"

using namespace mdlMain;
using namespace cash;

namespace {

const QString kEmptyReceipt =
    QStringLiteral("   |Code       |Product Description                     |Unit Price     "
                   "|Quantity    |Stock         |Amount                     ");
const QString kNoReceipt = QStringLiteral("Pls Input valid ornumber to replace..");

} // namespace

frmCashReplace::frmCashReplace(QWidget* parent)
    : CashLineWindow(parent), ui(std::make_unique<Ui::frmCashReplace>()) {
    ui->setupUi(this);
    ui->txtORNumber->setStyleSheet(QStringLiteral("QLineEdit { background: #ffffe1; }"));
    ui->cmdORnumber->setIcon(QIcon(dialogart::buttonPicture(
        QSize(22, 20), QString(), dialogart::Glyph::Search, QColor(0x1f, 0x4e, 0x9a), false)));
    ui->cmdORnumber->setIconSize(QSize(22, 20));
    for (QLabel* total : {ui->lblTotal, ui->lblDiscount, ui->lblTotalReplace})
        total->setStyleSheet(QStringLiteral("QLabel { background: white; border: 1px solid "
                                            "#7a7a7a; padding: 1px 4px; font-weight: bold; "
                                            "color: #0b3d91; }"));
    ui->flexGrdReplace->setFocusPolicy(Qt::NoFocus);

    cash::CashLineEntry::Rules rules;
    rules.translateBarcode = false;
    rules.mustBeStocked = false;
    rules.roundCommittedAmount = true;
    attach(EntryGridLayouts::frmCashReplace(), *ui, std::move(rules), {colAmount});

    receiptBox_ = kit::LookupBox(*ui->txtORNumber, [this] { return lookUpReceipt(); });
    connect(ui->txtORNumber, &QLineEdit::returnPressed, this, &frmCashReplace::cmdORnumber_Click);
    connect(ui->cmdORnumber, &QPushButton::clicked, this, &frmCashReplace::cmdORnumber_Click);
}

frmCashReplace::~frmCashReplace() = default;

platform::FlexGrid& frmCashReplace::flexGrdReplace() const {
    return *ui->flexGrdReplace;
}

void frmCashReplace::Form_Load() {
    showEmptyReceipt();
    LayOutLines(*entry_->flexMSEntry(), kRows, kColumns);
    entry_->Reset();
    ClearAll(true);
}

// The window opens on the receipt's number: the lines come after it.
void frmCashReplace::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (ui->txtORNumber->isEnabled())
        ui->txtORNumber->setFocus();
}

// Before a receipt is loaded: its heading over 30 empty rows.
void frmCashReplace::showEmptyReceipt() {
    platform::FlexGrid& grid = *ui->flexGrdReplace;
    grid.Clear();
    grid.setFixedRows(1);
    grid.setFixedCols(1);
    grid.setCols(7);
    grid.setRows(kRows);
    grid.setFormatString(kEmptyReceipt);
    receiptRows_ = 0;
}

// --- the receipt --------------------------------------------------------------------------------

void frmCashReplace::cmdORnumber_Click() {
    kit::runGuarded([this] { receiptBox_.lookUp(); });
}

bool frmCashReplace::lookUpReceipt() {
    if (!GetItemToReplace(ui->txtORNumber->text())) {
        platform::MsgBox(kNoReceipt, platform::vbInformation, QStringLiteral("Message"));
        return false;
    }
    // The receipt stays loaded until the window closes.
    ui->txtORNumber->setEnabled(false);
    TotalToReplace();
    entry_->SetCurrentCell(1, colCode);
    entry_->SetGridFocus();
    return true;
}

// A receipt number typed and not looked up is looked up first.
bool frmCashReplace::settled() {
    return CashLineWindow::settled() && receiptBox_.settle();
}

bool frmCashReplace::GetItemToReplace(const QString& orNumber) {
    const db::Recordset items = sessionConnection().call(
        QStringLiteral("Inventory..Pharma_GetProductToReplace"), {orNumber});
    if (items.recordCount() == 0)
        return false;
    ui->txtORNumber->setText(items.value(0, items.fieldIndex(QStringLiteral("Refnum"))).toString());
    ui->txtPatName->setText(
        items.value(0, items.fieldIndex(QStringLiteral("PaymentFrom"))).toString());
    platform::FlexGrid& receipt = *ui->flexGrdReplace;
    receipt.setDataSource(items);
    // Its amounts as the program shows amounts (the receipt prints them so).
    for (int row = 1; row <= items.recordCount(); ++row)
        for (int col : {rcUnitPrice, rcDiscount, rcAmount})
            receipt.setTextMatrix(row, col,
                                  platform::Money::fromValue(items.value(row - 1, col - 1))
                                      .format(platform::kShownAmount));
    // The receipt is only looked at: every value shows whole, the window widened for them.
    receipt.resizeColumnsToContents();
    kit::showColumnsThrough(receipt, receipt.Cols() - 1);
    receiptRows_ = items.recordCount();
    return true;
}

void frmCashReplace::TotalToReplace() {
    platform::Money total;
    for (int row = 1; row <= receiptRows_; ++row)
        total += platform::Money::shown(ui->flexGrdReplace->TextMatrix(row, rcAmount));
    ui->lblTotalReplace->setText(total.format(QStringLiteral("#########.00")));
}

// --- the lines ----------------------------------------------------------------------------------

// The price change on a unit price; every double-click shows the total afresh.
void frmCashReplace::flexMSEntry_DblClick() {
    CashLineWindow::flexMSEntry_DblClick();
    showTotal();
}

// --- clearing -----------------------------------------------------------------------------------

void frmCashReplace::ClearAll(bool blnClearAll) {
    clearLines(blnClearAll);
    ui->txtPatName->setText(QStringLiteral("CASH"));
}

bool door::ShowCashReplace(QWidget* parent) {
    frmCashReplace window(parent);
    return platform::showModal(window) == QDialog::Accepted;
}
