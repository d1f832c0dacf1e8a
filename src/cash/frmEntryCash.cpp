// The cash-sales window: its load (numbers, rates, the patient and the transcribed orders), the
// caption by shift, the tendered cash with the change, and the ways out.

#include "cash/frmEntryCash.h"

#include "core/Conversions.h"
#include "core/Door.h"
#include "core/ItemHelpers.h"
#include "core/SharedDb.h"
#include "core/ShownColumns.h"
#include "core/entrygrid/EntryEditor.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/entrygrid/EntryGridLayouts.h"
#include "core/frmLogOff.h"
#include "core/frmShift.h"
#include "core/mdlMain.h"
#include "platform/AppError.h"
#include "platform/Modal.h"
#include "platform/MsgBox.h"
#include "platform/db/Connection.h"
#include "platform/db/Dates.h"
#include "platform/db/Recordset.h"
#include "platform/widgets/FlexGrid.h"
#include "ui_frmEntryCash.h"

#include <QKeyEvent>
#include <cmath>

using namespace mdlMain;

namespace {

// The call runs once, during static initialisation, so frmEntryCash::resetState is registered with
// mdlMain before any window opens; the flag only exists to hold the call.
const bool frmEntryCashResetRegistered = mdlMain::registerStateReset(&frmEntryCash::resetState);

// The grid's column headings, one per '|'; layOutGrid gives the blank ones and several named ones
// zero width, so they hold data the user does not see.
const QString kEntryCashFormat = QStringLiteral(
    "<# |<Code |<Product Description |>Unit Price |>Quantity |>Stock |>Amount |<Remarks "
    "|<OldUnitPrice |<OldAmount |<IP Price  | | | | | | | |<Dosage |<Remarks |<Mark");

// How txtCash shows a positive amount once focus leaves it, e.g. 1250 becomes "1,250.00".
const QString kMoneyFormat = QStringLiteral("##,###,##0.00");

// The cash typed into the box (or as the box shows it): thousands separators and blanks do not
// count, and what follows the number is left out.
platform::Money typedCash(const QString& text) {
    // Separators go first and then the blanks, so " 1,250.50 " reads as 1250.50, and
    // Money::leading keeps only the number at the front, so "500 php" reads as 500.
    QString plain = text;
    plain.remove(QLatin1Char(','));
    return platform::Money::leading(plain.trimmed());
}

} // namespace

frmEntryCash::frmEntryCash(QWidget* parent)
    : CashWindow(parent), ui(std::make_unique<Ui::frmEntryCash>()) {
    ui->setupUi(this);

    // The header's labels and the slip number label lblCSSlip, whose own style the header applies.
    header_ = kit::PatientHeader(
        *ui->fraTrans, QStringLiteral("QLabel#lblCSSlip { background: white; border: 1px solid "
                                      "#a9b4c2; padding: 1px 4px; font-weight: bold; color: "
                                      "#8a1c1c; }"));
    ui->lblTotal->setStyleSheet(QStringLiteral("QLabel { background: white; border: 1px solid "
                                               "#a9b4c2; padding: 1px 4px; font-weight: bold; "
                                               "color: #0b3d91; }"));
    // The change label copies the total's look, so the two figures match.
    ui->lblChange->setStyleSheet(ui->lblTotal->styleSheet());
    ui->lblDiscount->setStyleSheet(QStringLiteral("QLabel { color: #8a1c1c; font-weight: bold; }"));
    // Index 1 of the header's labels is not used by this window.
    ui->lblPatInfo_1->hide();
    ui->lblDiscountTitle->hide();
    ui->lblDiscount->hide();
    // The rate boxes, their Apply buttons and Print Save start disabled; Form_Load disables the
    // same controls again after the patient is loaded.
    for (QWidget* off : {static_cast<QWidget*>(ui->TypeA), static_cast<QWidget*>(ui->TypeB),
                         static_cast<QWidget*>(ui->cmdApplyA), static_cast<QWidget*>(ui->cmdApplyB),
                         static_cast<QWidget*>(ui->cmdPrintSave)})
        off->setEnabled(false);

    // A failing load leaves the window open with what was loaded; Exit leaves it.
    attach(EntryGridLayouts::frmEntryCash(), *ui->cmdClose);

    // Both filters go to eventFilter: the tendered cash for focus and Enter, the line editor for
    // Tab.
    ui->txtCash->installEventFilter(this);
    entry_->txtEntry()->installEventFilter(this);
    // The change shown is that of the amount Enter took: typing another amount lets it go.
    connect(ui->txtCash, &QLineEdit::textEdited, ui->lblChange, &QLabel::clear);
    connect(ui->cmdPrintSave, &QPushButton::clicked, this, &frmEntryCash::cmdPrintSave_Click);
    // The rate check boxes and Apply buttons run through kit::guarded, which wraps the handler the
    // slot calls.
    connect(ui->chkTypeA, &QCheckBox::toggled, this, kit::guarded([this] { chkTypeA_Click(); }));
    connect(ui->chkTypeB, &QCheckBox::toggled, this, kit::guarded([this] { chkTypeB_Click(); }));
    connect(ui->cmdApplyA, &QPushButton::clicked, this,
            kit::guarded([this] { cmdApplyA_Click(); }));
    connect(ui->cmdApplyB, &QPushButton::clicked, this,
            kit::guarded([this] { cmdApplyB_Click(); }));
}

frmEntryCash::~frmEntryCash() = default;

// The labels belong to the header: index 0 is the patient's name and index 2 the doctor.
QLabel* frmEntryCash::lblPatInfo(int index) const {
    return header_.label(index);
}

// --- opening ------------------------------------------------------------------------------------

void frmEntryCash::Form_Load() {
    // firstActivation_ lets Form_Activate set the caption once per opening. The other flags and
    // the applied discount start fresh on every load.
    firstActivation_ = true;
    setEntrySaved(false);
    clearTotalsOnFocus_ = false;
    posted_ = false;
    appliedDiscount_.clear();

    // The report date and both discount rates go into globals before any line is keyed, so pricing
    // finds them in place.
    CashDateComponent->GetReportStatus();
    gstrCashReportDate = db::mdy(CashDateComponent->ReportDate);
    gdblSeniorDiscount = GetSeniorDiscount(1);
    gdblOtherDiscount = GetSeniorDiscount(2);

    layOutGrid();
    entry_->Reset();
    // ClearAll empties lblPatInfo_0, so it must run before the patient's name is shown below.
    ClearAll(true);
    ui->lblPatInfo_2->clear();
    ui->txtRemarks->clear();

    // IDNum() is the patient that door::ShowEntryCash set before the window was made. With no
    // patient loaded, the window keeps its empty grid and no remarks.
    if (PatientComponent->LoadInfo(IDNum())) {
        ui->lblPatInfo_0->setText(PatientComponent->PatientName);
        ui->lblPatInfo_2->setText(PatientComponent->Doctor);
        loadOrders();
        // coalesce turns a null Orders into an empty string. Only the current record, the first,
        // fills the remarks.
        const db::Recordset orders = sessionConnection().open(
            QStringLiteral("Select coalesce(Orders,'') AS \"Orders\" from "
                           "Inventory.dbo.tbInvPrescriptionOrders Where IdNum = ?"),
            {IDNum()});
        if (orders.recordCount() > 0)
            ui->txtRemarks->setPlainText(orders.text(QStringLiteral("Orders")));
    }

    ui->TypeA->setEnabled(false);
    ui->TypeB->setEnabled(false);
    ui->cmdApplyA->setEnabled(false);
    ui->cmdApplyB->setEnabled(false);
    // fillRateLists runs after the rate controls are disabled, and Print Save stays disabled when
    // the load ends.
    fillRateLists();
    ui->cmdPrintSave->setEnabled(false);
}

void frmEntryCash::layOutGrid() {
    platform::FlexGrid& grid = *entry_->flexMSEntry();
    grid.Clear();
    grid.setFixedRows(1);
    grid.setFixedCols(1);
    grid.setCols(kColumns);
    grid.setRows(kDesignRows);
    grid.setFormatString(kEntryCashFormat);

    // Widths from the grid's own width, in whole twips (halves to even).
    const double w = grid.widthTwips();
    const int a = int(std::nearbyint(w / 16));
    const int b = int(std::nearbyint(w / 16 + 400));
    grid.setColWidth(colLine, 400);
    for (int col : {colUnitPrice, colQuantity, colStock, colAmount})
        grid.setColWidth(col, 2 * a);
    grid.setColWidth(colDescription, std::max(5 * a + 200, kit::kItemTextTwips));
    grid.setColWidth(colCode, b);
    // The dosage column takes the stock column's width, set just above from 2 * a.
    grid.setColWidth(colDosage, grid.ColWidth(colStock));
    grid.setColWidth(colOrderRemarks, 5 * b + 200);
    // These columns, with colGeneric and colRequest, get zero width; they carry the order's data
    // for the posting, out of sight.
    for (int col = colRemarks; col <= 17; ++col)
        grid.setColWidth(col, 0);
    grid.setColWidth(colGeneric, 0);
    grid.setColWidth(colRequest, 0);
    // showColumnsThrough is told to show the grid up to the order remarks, the last wide column.
    kit::showColumnsThrough(grid, colOrderRemarks);
}

// One line per paid transcribed order of the patient in the room, oldest first.
void frmEntryCash::loadOrders() {
    // Orders of the patient in RoomID() under the "PH" revenue, which is the pharmacy.
    db::Recordset orders =
        sessionConnection().call(QStringLiteral("Inventory..Drug_ListTranscription"),
                                 {IDNum(), RoomID(), QStringLiteral("PH")});
    // With no orders, the grid keeps the rows that layOutGrid gave it, all empty.
    if (orders.recordCount() == 0)
        return;
    platform::FlexGrid& grid = *entry_->flexMSEntry();
    // One heading row plus one row per order: three orders leave four rows, however many design
    // rows there were.
    grid.setRows(orders.recordCount() + 1);
    int row = 1;
    // The row counter moves with the recordset, so record n fills grid row n.
    for (orders.moveFirst(); !orders.eof(); orders.moveNext(), ++row) {
        grid.setTextMatrix(row, colLine, QString::number(row));
        grid.setTextMatrix(row, colCode,
                           conv::plainText(orders.field(QStringLiteral("Generic Code"))));
        grid.setTextMatrix(row, colDescription, orders.text(QStringLiteral("Generic Name")));
        grid.setTextMatrix(row, colQuantity,
                           conv::plainText(orders.field(QStringLiteral("Quantity"))));
        grid.setTextMatrix(row, colDosage, orders.text(QStringLiteral("Dosage")));
        grid.setTextMatrix(row, colOrderRemarks, orders.text(QStringLiteral("Remarks")));
        // Every row that comes from an order carries '*' in the hidden colGeneric column.
        grid.setTextMatrix(row, colGeneric, QStringLiteral("*"));
        grid.setTextMatrix(row, colRequest,
                           conv::plainText(orders.field(QStringLiteral("RequestNum"))));
        grid.setTextMatrix(row, colPaidItem, orders.text(QStringLiteral("PaidItemID")).trimmed());
        grid.setTextMatrix(
            row, colPaidAmount,
            platform::Money::fromValue(orders.field(QStringLiteral("PaidAmount"))).plain());
    }
    // The editor starts on the first order's code, ready for the first row.
    entry_->SetEditorText(entry_->Text(1, colCode));
}

void frmEntryCash::Form_Activate() {
    // Only the first activation repaints and sets the caption. A shift other than 1, 2 or 3 leaves
    // the title as designed.
    if (firstActivation_) {
        firstActivation_ = false;
        repaint();
        switch (frmShift::Shift()) {
        case 1:
            setWindowTitle(QStringLiteral("Pharmacy Cash Sales (First Shift)"));
            break;
        case 2:
            setWindowTitle(QStringLiteral("Pharmacy Cash Sales (Second Shift)"));
            break;
        case 3:
            setWindowTitle(QStringLiteral("Pharmacy Cash Sales (Third Shift)"));
            break;
        default:
            break;
        }
    }
    // The user left the program at the log-on window meanwhile.
    if (!frmLogOff::Entered())
        close();
}

// --- numbers ------------------------------------------------------------------------------------

QString frmEntryCash::PadNumber(const QString& text, int length) {
    // A short text is padded with zeros on the left: "123" with 8 gives "00000123". One already
    // that long stays as it is.
    return text.size() >= length ? text : text.rightJustified(length, QLatin1Char('0'));
}

QString frmEntryCash::CashInvoiceSlip(double cashNumber) {
    // The number is cut to a whole number before it is padded: 4521.0 gives "PH00004521".
    return QStringLiteral("PH") + PadNumber(QString::number(qlonglong(cashNumber)), 8);
}

void frmEntryCash::showSlipNumber() {
    // The leading space keeps the number off the label's border.
    ui->lblCSSlip->setText(QLatin1Char(' ') + CashInvoiceSlip(CashNumbersComponent->CashNumber));
}

void frmEntryCash::ClearAll(bool blnClearAll) {
    clearTotalsOnFocus_ = true;
    platform::FlexGrid& grid = *entry_->flexMSEntry();
    // Every row below the heading gets its line number back, and every column from 1 on is
    // emptied.
    for (int row = 1; row < grid.Rows(); ++row) {
        grid.setTextMatrix(row, colLine, QString::number(row));
        for (int col = 1; col < grid.Cols(); ++col)
            grid.setTextMatrix(row, col, QString());
    }
    entry_->HideEditor();
    entry_->SetEditorText(QString());

    // The slip the numbers give next. The sale takes its slips and records its group when it
    // posts: a window left without a sale takes no number and leaves no group behind.
    CashNumbersComponent->GetNumbers();
    showSlipNumber();

    // With false, the total, the tendered cash and the change stay on screen; only the lines go.
    if (blnClearAll) {
        ui->lblTotal->clear();
        ui->txtCash->clear();
        ui->lblChange->clear();
    }
    entry_->SetCurrentCell(1, colCode);
    ui->lblPatInfo_0->clear();
}

// --- the tendered cash --------------------------------------------------------------------------

platform::Money frmEntryCash::cashValue() const {
    return typedCash(ui->txtCash->text());
}

// Tab without modifiers in the line editor and Enter in txtCash are used up here. txtCash's focus
// changes are only observed and still pass on to QDialog::eventFilter.
bool frmEntryCash::eventFilter(QObject* watched, QEvent* event) {
    // Tab in the line editor goes on to the tendered cash, the next stop after the lines, as Tab
    // does from the grid itself.
    if (watched == entry_->txtEntry() && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab &&
        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        ui->txtCash->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (watched == ui->txtCash) {
        switch (event->type()) {
        case QEvent::FocusIn:
            txtCash_GotFocus();
            break;
        case QEvent::FocusOut:
            txtCash_LostFocus();
            break;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // The Enter handler runs through kit::runGuarded, as the guarded buttons do.
                kit::runGuarded([this] { txtCash_Enter(); });
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmEntryCash::txtCash_GotFocus() {
    // A positive amount is shown plain for editing ("1,250.00" becomes its plain form) and
    // selected, so typing replaces it.
    const platform::Money value = cashValue();
    if (value > platform::Money())
        ui->txtCash->setText(value.plain());
    ui->txtCash->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ui->txtCash->selectAll();
}

void frmEntryCash::txtCash_LostFocus() {
    // On leaving, a positive amount is formatted with kMoneyFormat; zero or text that reads as no
    // amount empties the box.
    const platform::Money value = cashValue();
    if (value > platform::Money())
        ui->txtCash->setText(value.format(kMoneyFormat));
    else
        ui->txtCash->clear();
    ui->txtCash->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void frmEntryCash::txtCash_Enter() {
    // Cash equal to the total is accepted and gives zero change. Less cash than the total shows
    // the message and keeps the focus in the box.
    if (cashValue() >= platform::Money::shown(ui->lblTotal->text())) {
        ComputeChange();
        // Focus moves to Print Save only while it is enabled.
        if (ui->cmdPrintSave->isEnabled())
            ui->cmdPrintSave->setFocus();
        return;
    }
    platform::MsgBox(QStringLiteral("Amount is greater than tendered cash."),
                     platform::vbExclamation, QStringLiteral("MESSAGE"));
    ui->txtCash->setFocus();
}

void frmEntryCash::ComputeChange() {
    // For example, 1,000.00 tendered on a total of 862.50 shows 137.50. A negative change empties
    // the label instead.
    const platform::Money change = cashValue() - platform::Money::shown(ui->lblTotal->text());
    if (change >= platform::Money())
        ui->lblChange->setText(change.format(QStringLiteral("##,###,###0.00")));
    else
        ui->lblChange->clear();
}

// --- leaving ------------------------------------------------------------------------------------

// A posted sale closes without asking.
bool frmEntryCash::unsavedLines() const {
    // Once the sale has posted, leaving no longer counts its lines as unsaved; before that,
    // CanSave decides.
    return !posted_ && CanSave();
}

bool door::ShowEntryCash(const QString& idNum, const QString& roomId, QWidget* parent) {
    // Both values are set before the window is made, because its load reads them through RoomID()
    // and IDNum().
    frmEntryCash::setRoomID(roomId);
    frmEntryCash::setIDNum(idNum);
    frmEntryCash window(parent);
    platform::showModal(window);
    // The result is the static saved flag: Form_Load sets it false, so it is true only if this
    // sale set it.
    return frmEntryCash::EntrySaved();
}
