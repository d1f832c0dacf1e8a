// The replacement window: the paid receipt looked up by its OR number, the new lines keyed and
// priced like an assessment's, clearing and leaving.

#include "cash/frmCashReplace.h"

#include "core/Conversions.h"
#include "core/DialogArt.h"
#include "core/Door.h"
#include "core/SharedDb.h"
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

#include <QCloseEvent>

using namespace mdlMain;
using namespace cash;

namespace {

const QString kEmptyReceipt =
    QStringLiteral("   |Code       |Product Description                     |Unit Price     "
                   "|Quantity    |Stock         |Amount                     ");
const QString kNoReceipt = QStringLiteral("Pls Input valid ornumber to replace..");

} // namespace

frmCashReplace::frmCashReplace(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmCashReplace>()) {
    ui->setupUi(this);
    kit::fixEntryWindow(*this);
    ui->txtORNumber->setStyleSheet(QStringLiteral("QLineEdit { background: #ffffe1; }"));
    ui->cmdORnumber->setIcon(QIcon(dialogart::buttonPicture(
        QSize(22, 20), QString(), dialogart::Glyph::Search, QColor(0x1f, 0x4e, 0x9a), false)));
    ui->cmdORnumber->setIconSize(QSize(22, 20));
    for (QLabel* total : {ui->lblTotal, ui->lblDiscount, ui->lblTotalReplace})
        total->setStyleSheet(QStringLiteral("QLabel { background: white; border: 1px solid "
                                            "#7a7a7a; padding: 1px 4px; font-weight: bold; "
                                            "color: #0b3d91; }"));
    ui->flexGrdReplace->setFocusPolicy(Qt::NoFocus);

    entry_ = new EntryGrid(*this, *this, EntryGridLayouts::frmCashReplace());
    cash::CashLineEntry::Rules rules;
    rules.translateBarcode = false;
    rules.mustBeStocked = false;
    rules.roundCommittedAmount = true;
    rules.showTotal = [this] { showTotal(); };
    lines_ = std::make_unique<cash::CashLineEntry>(*this, *entry_, std::move(rules));

    connect(ui->txtORNumber, &QLineEdit::returnPressed, this, &frmCashReplace::cmdORnumber_Click);
    connect(ui->cmdORnumber, &QPushButton::clicked, this, &frmCashReplace::cmdORnumber_Click);
    connect(ui->cmdClearRow, &QPushButton::clicked, this,
            kit::guarded([this] { cmdClearRow_Click(); }));
    connect(ui->cmdClearAll, &QPushButton::clicked, this, &frmCashReplace::cmdClearAll_Click);
    connect(ui->cmdSave, &QPushButton::clicked, this, &frmCashReplace::cmdSave_Click);
    connect(ui->cmdPrintSave, &QPushButton::clicked, this, &frmCashReplace::cmdPrintSave_Click);
    connect(ui->cmdClose, &QPushButton::clicked, this, &frmCashReplace::cmdClose_Click);
    kit::loadOnFirstShow(*this, kit::Placement::CentreOnScreen,
                         kit::guarded([this] { Form_Load(); }));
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
    kit::runGuarded([this] {
        if (!GetItemToReplace(ui->txtORNumber->text())) {
            platform::MsgBox(kNoReceipt, platform::vbInformation, QStringLiteral("Message"));
            return;
        }
        // The receipt stays loaded until the window closes.
        ui->txtORNumber->setEnabled(false);
        TotalToReplace();
        entry_->SetCurrentCell(1, colCode);
        entry_->SetGridFocus();
    });
}

bool frmCashReplace::GetItemToReplace(const QString& orNumber) {
    const db::Recordset items = sessionConnection().call(
        QStringLiteral("Inventory..Pharma_GetProductToReplace"), {orNumber});
    if (items.recordCount() == 0)
        return false;
    ui->txtORNumber->setText(items.value(0, items.fieldIndex(QStringLiteral("Refnum"))).toString());
    ui->txtPatName->setText(
        items.value(0, items.fieldIndex(QStringLiteral("PaymentFrom"))).toString());
    ui->flexGrdReplace->setDataSource(items);
    // The receipt is only looked at: every value shows whole.
    ui->flexGrdReplace->resizeColumnsToContents();
    receiptRows_ = items.recordCount();
    return true;
}

void frmCashReplace::TotalToReplace() {
    double total = 0;
    for (int row = 1; row <= receiptRows_; ++row)
        total += conv::leadingNumber(ui->flexGrdReplace->TextMatrix(row, rcAmount));
    ui->lblTotalReplace->setText(conv::format(total, QStringLiteral("#########.00")));
}

// --- the lines ----------------------------------------------------------------------------------

void frmCashReplace::txtEntry_DblClick() {
    switch (entry_->Col()) {
    case colQuantity:
        lines_->CommitQuantity();
        break;
    case colAmount:
        // The amount is read-only: it is written back as it stands and the cursor moves on.
        entry_->AcceptEntry();
        break;
    default:
        lines_->Lookup();
        break;
    }
}

void frmCashReplace::cmdEntry_Click() {
    lines_->Lookup();
}

// The price change on a unit price; every double-click shows the total afresh.
void frmCashReplace::flexMSEntry_DblClick() {
    lines_->ChangePrice();
    showTotal();
}

void frmCashReplace::flexMSEntry_EnterCell() {
    refreshCancelButton();
}

void frmCashReplace::flexMSEntry_GotFocus() {
    refreshCancelButton();
}

void frmCashReplace::refreshCancelButton() {
    const int row = entry_->Row();
    ui->cmdClearRow->setEnabled(row >= 1 && !entry_->BlankRow(qint16(row)));
}

bool frmCashReplace::CanSaveRow(qint16 intRow) {
    return lines_->Complete(intRow);
}

void frmCashReplace::showTotal() {
    ui->lblTotal->setText(entry_->TotalCharges());
}

void frmCashReplace::cmdClearRow_Click() {
    if (lines_->CancelLine())
        ui->cmdClearRow->setEnabled(false);
}

// --- clearing and leaving -----------------------------------------------------------------------

void frmCashReplace::cmdClearAll_Click() {
    ClearAll(true);
}

// The new lines go; the receipt stays loaded.
void frmCashReplace::ClearAll(bool blnClearAll) {
    entry_->ClearAll();
    entry_->NumberLines();
    if (blnClearAll)
        ui->lblTotal->clear();
    entry_->SetCurrentCell(1, colCode);
    ui->txtPatName->setText(QStringLiteral("CASH"));
}

void frmCashReplace::cmdClose_Click() {
    close();
}

void frmCashReplace::reject() {
    cmdClose_Click();
}

void frmCashReplace::closeEvent(QCloseEvent* event) {
    if (!gblnExitConfirmed && !kit::mayLeave(entry_->CanSave(), platform::vbInformation)) {
        event->ignore();
        return;
    }
    event->accept();
    QDialog::done(QDialog::Rejected);
}

void door::ShowCashReplace(QWidget* parent) {
    frmCashReplace window(parent);
    platform::showModal(window);
}
