/*
 * Lays out the cash grid and runs the line entry shared by the cash windows. A code lookup checks
 * for duplicates and inactive items, then fills the line from the drug component's current item. A
 * committed quantity is checked against limits and the stock shown, then priced from the unit
 * price. A price change goes through frmPriceInOut, and a cancel moves the rows below up by one. A
 * lookup of a line that holds a quantity, a commit, a price change and a cancel each end with the
 * Rules' showTotal, and the other Rules decide where a lookup or commit stops.
 */
#include "cash/CashLines.h"

#include "core/CashPricing.h"
#include "core/Conversions.h"
#include "core/ItemHelpers.h"
#include "core/LineLimits.h"
#include "core/PharmacyLocation.h"
#include "core/ShownColumns.h"
#include "core/WindowKit.h"
#include "core/entrygrid/EntryEditor.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/frmOverStock.h"
#include "core/frmPriceInOut.h"
#include "core/mdlMain.h"
#include "platform/Modal.h"
#include "platform/MsgBox.h"
#include "platform/widgets/FlexGrid.h"

#include <QStyle>
#include <algorithm>

using namespace mdlMain;

namespace cash {
namespace {

// Eleven headings, one for each of columns 0 to 10.
const QString kCashLinesFormat =
    QStringLiteral("<# |<Code |<Product Description |>Unit Price |>Quantity "
                   "|>Stock |>Amount |<Remarks |<OldUnitPrice |<OldAmount "
                   "|<IP Price");

} // namespace

void LayOutLines(platform::FlexGrid& grid, int rows, int cols) {
    grid.Clear();
    grid.setFixedRows(1);
    grid.setFixedCols(1);
    grid.setCols(cols);
    grid.setRows(rows);
    grid.setFormatString(kCashLinesFormat);

    // The scroll bar's width, converted to twips so it can be taken off the grid's width in twips.
    const int scrollBar = grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid) *
                          platform::FlexGrid::kTwipsPerPixel;
    // With 8000 twips and a 240-twip scroll bar, w is a sixteenth of 7760, about 485. Code is then
    // about 885, each of the four number columns about 970, and the description 5w+200 or
    // kit::kItemTextTwips, whichever is larger.
    const int w = kit::wholeTwips((grid.widthTwips() - scrollBar) / 16.0);
    grid.setColWidth(colLine, 400);
    grid.setColWidth(colCode, w + 400);
    grid.setColWidth(colDescription, std::max(5 * w + 200, kit::kItemTextTwips));
    for (int col : {colUnitPrice, colQuantity, colStock, colAmount})
        grid.setColWidth(col, 2 * w);
    // The rest holds what the user does not edit.
    for (int col = colRemarks; col < cols; ++col)
        grid.setColWidth(col, 0);
    kit::showColumnsThrough(grid, colAmount);
}

CashLineEntry::CashLineEntry(QWidget& window, EntryGrid& entry, Rules rules)
    : window_(window), entry_(entry), rules_(std::move(rules)) {}

bool CashLineEntry::Complete(int row) const {
    // A blank row, a quantity of 0 or less, or a code of spaces only makes the line incomplete.
    return !entry_.BlankRow(qint16(row)) && entry_.Value(row, colQuantity) > 0 &&
           !entry_.Text(row, colCode).trimmed().isEmpty();
}

QString CashLineEntry::TwoDecimals(platform::Money value) {
    return value.format(QStringLiteral("#########0.00"));
}

// The amount, to the centavo, raised to the next quarter.
QString CashLineEntry::Raised(platform::Money amount) {
    return RoundPrice(amount, platform::Money::fromCentavos(25)).plain();
}

void CashLineEntry::keepEditor() {
    // Nothing is focused when the editor is not shown.
    if (entry_.EditorShown())
        entry_.txtEntry()->setFocus();
}

// --- the item -----------------------------------------------------------------------------------

void CashLineEntry::Lookup() {
    // Outside the code column, Lookup only keeps the editor focused.
    if (entry_.Col() != colCode) {
        keepEditor();
        return;
    }
    QString code = entry_.EditorText();
    if (rules_.translateBarcode) {
        code = GetItemIDByBarcode(code);
        entry_.SetEditorText(code);
    }
    // Runs after the barcode translation, on its result.
    if (!conv::isNumeric(code)) {
        // A name or part of one: the drug list finds the item.
        code = DrugListComponent->ShowList(code);
        entry_.SetEditorText(code);
    }

    bool taken = false;
    if (IsDuplicateGridEntry(*entry_.flexMSEntry(), colCode, code, 1)) {
        // An empty code matches the blank lines: refused without a word.
        if (!code.isEmpty())
            platform::MsgBox(QStringLiteral("The same item was already requested"),
                             platform::vbExclamation);
    } else {
        taken = takeItem(code);
    }

    // Runs whether or not the item was taken. It reads the editor again, which takeItem clears for
    // an inactive item. False leaves the editor as it is, without accepting or refocusing.
    if (rules_.regulatedItems) {
        const QString looked =
            rules_.translateBarcode ? GetItemIDByBarcode(entry_.EditorText()) : entry_.EditorText();
        if (!rules_.regulatedItems(looked))
            return;
    }
    // Only an item that was taken, with a code still in the editor, is accepted. Every other path
    // keeps the editor open.
    if (taken && !entry_.EditorText().isEmpty()) {
        // The code goes into the cell as it was typed or picked.
        entry_.AcceptEntry();
        return;
    }
    keepEditor();
}

bool CashLineEntry::takeItem(const QString& code) {
    suite::DrugObject& drug = DrugComponent->Drug;
    // mustBeStocked asks the pharmacy location for a carried item.
    const bool found = rules_.mustBeStocked ? drug.SearchDrug(code, kPharmacyLocation, true)
                                            : drug.SearchDrug(code, kPharmacyLocation);
    if (!found) {
        platform::MsgBox(QStringLiteral("Item code not found."), platform::vbInformation);
        return false;
    }
    // A set Status means inactive: the editor is cleared and the line is not filled.
    if (drug.Status) {
        platform::MsgBox(drug.DrugName + QStringLiteral(" ") + drug.Description +
                             QStringLiteral(" was set to inactive."),
                         platform::vbInformation, QStringLiteral("MESSAGE"));
        entry_.SetEditorText(QString());
        return false;
    }
    const int row = entry_.Row();
    entry_.SetText(row, colCode, code.trimmed());
    FillItem(row);
    // A line that already holds a quantity is priced again from the new item, and the total is
    // shown.
    if (entry_.Value(row, colQuantity) > 0) {
        PriceFromSellingPrice(row);
        rules_.showTotal();
    }
    return true;
}

void CashLineEntry::FillItem(int row) {
    const suite::DrugObject& drug = DrugComponent->Drug;
    // The out-patient selling price fills the unit price, the selling price and the out-patient
    // price alike.
    const platform::Money price = drug.Invent.SellingPriceOut;
    entry_.SetText(row, colDescription, drug.DrugName + QStringLiteral(" ") + drug.Description);
    entry_.SetText(row, colUnitPrice, price.format(QStringLiteral("######0.00")));
    entry_.SetText(row, colSellingPrice, price.plain());
    entry_.SetText(row, colStock, conv::plainNumber(drug.Invent.StockOnHand));
    entry_.SetText(row, colPriceIn, drug.Invent.SellingPriceIn.plain());
    entry_.SetText(row, colPriceOut, price.plain());
}

void CashLineEntry::PriceFromSellingPrice(int row) {
    // Selling price 12.35 and quantity 2: the amount is 24.70 raised to the quarter. The
    // in-patient amount at 10.00 is "20.00".
    const double quantity = entry_.Value(row, colQuantity);
    entry_.SetText(row, colAmount, Raised(entry_.Amount(row, colSellingPrice).times(quantity)));
    entry_.SetText(row, colAmountIn, TwoDecimals(entry_.Amount(row, colPriceIn).times(quantity)));
    entry_.SetText(row, colAmountOut, TwoDecimals(entry_.Amount(row, colPriceOut).times(quantity)));
}

// --- the quantity -------------------------------------------------------------------------------

void CashLineEntry::CommitQuantity() {
    const int row = entry_.Row();
    // Row 0 is the heading; there is no line to commit.
    if (row < 1)
        return;
    const QString typed = entry_.EditorText();
    const double quantity = conv::leadingNumber(typed);
    // Checked before the stock question, so a quantity the limits refuse never reaches the dialog.
    if (!takesQuantity(row, quantity)) {
        keepEditor();
        return;
    }

    // The stock read when the item was looked up, not a fresh one.
    if (entry_.Value(row, colStock) < quantity && (!rules_.checkStock || rules_.checkStock())) {
        // Only this showing's answer counts.
        frmOverStock::setChoice(QString());
        frmOverStock overStock(&window_);
        platform::showModal(overStock);
        const QString choice = frmOverStock::Choice();
        // "1" keeps the quantity as typed, "2" looks for a substitute, and any other answer leaves
        // the editor open.
        if (choice == QStringLiteral("2")) {
            if (!substitute()) {
                keepEditor();
                return;
            }
        } else if (choice != QStringLiteral("1")) {
            keepEditor();
            return;
        }
    }

    // A substitute comes with prices of its own.
    if (!takesQuantity(row, quantity)) {
        keepEditor();
        return;
    }
    // The unit price charged, which ChangePrice may have set apart from the selling price. It is
    // raised only when the window's rule asks for it.
    const platform::Money amount = entry_.Amount(row, colUnitPrice).times(quantity);
    entry_.SetText(row, colAmount,
                   rules_.roundCommittedAmount ? Raised(amount) : TwoDecimals(amount));
    entry_.SetText(row, colAmountIn, TwoDecimals(entry_.Amount(row, colPriceIn).times(quantity)));
    entry_.SetText(row, colAmountOut, TwoDecimals(entry_.Amount(row, colPriceOut).times(quantity)));
    rules_.showTotal();
    // The cell takes the text as typed, not the number read from it.
    entry_.AcceptEntry(typed);
}

// The line's amounts at each of its prices stay what the hospital stores.
bool CashLineEntry::takesQuantity(int row, double quantity) const {
    // The quantity is checked against the highest of the three prices: unit 10, in 12 and out 11
    // check with 12.
    return limits::TakeQuantity(
        quantity, std::max({entry_.Amount(row, colUnitPrice), entry_.Amount(row, colPriceIn),
                            entry_.Amount(row, colPriceOut)}));
}

// The over-stock dialog's "find substitute": the line takes the item picked, whatever its stock,
// status or rule.
bool CashLineEntry::substitute() {
    const QString code = DrugListComponent->ShowList();
    // An empty code (nothing picked) keeps the editor open.
    if (code.isEmpty())
        return false;
    suite::DrugObject& drug = DrugComponent->Drug;
    // Without mustBeStocked the search is made without a location.
    const bool found = rules_.mustBeStocked ? drug.SearchDrug(code, kPharmacyLocation, true)
                                            : drug.SearchDrug(code);
    if (!found) {
        platform::MsgBox(QStringLiteral("Drug code not found!"), platform::vbExclamation);
        return false;
    }
    const int row = entry_.Row();
    // The line's quantity stays. CommitQuantity checks it again against the new prices.
    entry_.SetText(row, colCode, code);
    FillItem(row);
    return true;
}

// --- the price ----------------------------------------------------------------------------------

void CashLineEntry::ChangePrice() {
    const int row = entry_.Row();
    // Only the unit price cell of a line that is not blank.
    if (row < 1 || entry_.Col() != colUnitPrice || entry_.BlankRow(qint16(row)))
        return;
    // The dialog needs numbers: only a line with a committed quantity is priced again.
    for (int col : {colQuantity, colAmount, colUnitPrice, colSellingPrice})
        if (!conv::isNumeric(entry_.Text(row, col)))
            return;
    const double quantity = conv::numericValue(entry_.Text(row, colQuantity));

    frmPriceInOut::setItemDesc(entry_.Text(row, colDescription));
    // The setters must run before the dialog is built, which reads them. The quantity goes in both
    // as a whole number and as typed.
    frmPriceInOut::setItemQuantity(conv::toInteger16(quantity));
    frmPriceInOut::setLineQuantity(quantity);
    frmPriceInOut::setItemPrice(entry_.Amount(row, colSellingPrice));
    frmPriceInOut::setNewItemPrice(entry_.Amount(row, colUnitPrice));
    frmPriceInOut::setTotalAmount(entry_.Amount(row, colAmount));
    frmPriceInOut dialog(&window_);
    // A cancelled dialog leaves the line as it was.
    if (platform::showModal(dialog) != QDialog::Accepted)
        return;
    // The new price times the quantity the line holds, as the dialog showed it.
    const platform::Money price = frmPriceInOut::ItemPrice();
    // This amount is not raised, and the in- and out-patient amounts keep their earlier values.
    entry_.SetText(row, colAmount, price.times(quantity).format(QStringLiteral("#######0.00")));
    entry_.SetText(row, colUnitPrice, price.format(QStringLiteral("#######0.00")));
    rules_.showTotal();
}

// --- cancelling a line --------------------------------------------------------------------------

bool CashLineEntry::CancelLine(const std::function<void(int row)>& removing) {
    const int row = entry_.Row();
    // Row 0 and blank lines cannot be cancelled.
    if (row < 1 || entry_.BlankRow(qint16(row)))
        return false;
    if (platform::MsgBox(QStringLiteral("Are you sure to delete the request?"),
                         platform::vbYesNo | platform::vbQuestion) != platform::vbYes)
        return false;
    // Runs before the rows move, so it still sees the cancelled line's cells.
    if (removing)
        removing(row);
    // With 6 rows, cancelling row 2 copies rows 3 to 5 up into rows 2 to 4 and blanks row 5.
    // Column 0, the line number, is left in place.
    const int last = entry_.Rows() - 1;
    const int cols = entry_.Cols();
    for (int r = row; r < last; ++r)
        for (int c = colCode; c < cols; ++c)
            entry_.SetText(r, c, entry_.Text(r + 1, c));
    for (int c = colCode; c < cols; ++c)
        entry_.SetText(last, c, QString());

    entry_.HideEditor();
    const int col = entry_.Col();
    // On the code or quantity column, the editor takes the cell's new text, which is now the next
    // line's.
    if (col == colQuantity || col == colCode)
        entry_.SetEditorText(entry_.Text(row, col));
    entry_.SetGridFocus();
    rules_.showTotal();
    return true;
}

} // namespace cash
