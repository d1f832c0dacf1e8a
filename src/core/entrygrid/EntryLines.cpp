/*
 * Handles a line of the manual entry windows on top of EntryGrid. The grid's editor and button
 * events are routed by column to the code lookup, the dosage lookup, the quantity commit or the
 * remarks accept. Each path that changes a line reprices it, clears its discount columns and asks
 * the window for its total. mdlMain::DrugComponent is shared state: PharmacyItem loads an item
 * into it and FillItem copies that same item into the row, so the search must come just before the
 * fill. Columns gives the column positions, where -1 means the window has no such column, and
 * Window supplies each window's total, lookups, pricing and save rule. The over-stock,
 * large-quantity and price dialogs are shown modally and pass values through their static setters
 * and getters.
 */
#include "core/entrygrid/EntryLines.h"

#include "core/Conversions.h"
#include "core/ItemHelpers.h"
#include "core/LineLimits.h"
#include "core/LookupBox.h"
#include "core/PostingChecks.h"
#include "core/ShownColumns.h"
#include "core/WindowKit.h"
#include "core/entrygrid/EntryEditor.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/frmOverQty.h"
#include "core/frmOverStock.h"
#include "core/frmPriceInOut.h"
#include "core/mdlMain.h"
#include "platform/Modal.h"
#include "platform/MsgBox.h"
#include "platform/widgets/FlexGrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QStyle>

#include <limits>

EntryLines::EntryLines(QWidget& window, EntryGrid& grid, Columns columns, Window calls)
    : window_(window), grid_(grid), col_(columns), calls_(std::move(calls)) {}

void EntryLines::LayOutGrid(const QString& format, int columns, int rows) {
    platform::FlexGrid& grid = *grid_.flexMSEntry();
    grid.setFixedRows(1);
    grid.setFixedCols(1);
    grid.setCols(columns);
    grid.setRows(rows);
    grid.setFormatString(format);

    // The scroll bar's pixel width is turned into twips, so every width here is in the same unit
    // as widthTwips.
    const int scrollBar = grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid) *
                          platform::FlexGrid::kTwipsPerPixel;
    const int numbers = 450;
    // The shares below add up to all of w. For example, a grid 9000 twips wide with a 255-twip
    // scroll bar leaves w = 9000 - 450 - 255 - 60 = 8235, and the code column gets about 906 twips
    // (11%).
    const double w = grid.widthTwips() - numbers - scrollBar - 60;
    grid.setColWidth(0, numbers);
    grid.setColWidth(col_.code, kit::wholeTwips(w * 0.11));
    // The dosage column is wide enough for its title "Dosage Frq.".
    grid.setColWidth(col_.description, std::max(kit::wholeTwips(w * 0.31), kit::kItemTextTwips));
    grid.setColWidth(col_.dosage, kit::wholeTwips(w * 0.11));
    grid.setColWidth(col_.quantity, kit::wholeTwips(w * 0.09));
    grid.setColWidth(col_.stock, kit::wholeTwips(w * 0.08));
    grid.setColWidth(col_.amount, kit::wholeTwips(w * 0.10));
    grid.setColWidth(col_.remarks, kit::wholeTwips(w * 0.20));
    // A width of 0 hides the columns after the remarks, such as the unit prices that are kept per
    // line but not shown.
    for (int col = col_.remarks + 1; col < columns; ++col)
        grid.setColWidth(col, 0);
    kit::showColumnsThrough(grid, col_.remarks);
    // Numbering comes after the rows are set, so every row gets its number in the fixed column.
    grid_.NumberLines();
}

void EntryLines::EditorDoubleClicked() {
    const int col = grid_.Col();
    if (col == col_.quantity) {
        // A refused quantity gives the focus back to the editor, so the typed text can be
        // corrected.
        if (!CommitQuantity())
            StoreEntry(false);
    } else if (col == col_.remarks) {
        grid_.AcceptEntry();
    } else {
        // Any other column behaves like the "..." button.
        ButtonClicked();
    }
}

void EntryLines::ButtonClicked() {
    const int col = grid_.Col();
    if (col == col_.code)
        calls_.itemLookup();
    else if (col == col_.dosage)
        StoreEntry(DosageLookup());
    else
        StoreEntry(false);
}

void EntryLines::GridDoubleClicked() {
    const int row = grid_.Row();
    // The header row and blank lines have no price to change.
    if (grid_.Col() == col_.amount && row >= 1 && !grid_.BlankRow(qint16(row)))
        ChangePrice();
}

void EntryLines::StoreEntry(bool taken) {
    // A lookup that ends with an empty editor counts as not taken.
    if (taken && !grid_.EditorText().isEmpty()) {
        grid_.AcceptEntry();
        return;
    }
    if (grid_.EditorShown())
        grid_.txtEntry()->setFocus();
}

void EntryLines::CodeLookup(const QString& doctorCode, QLineEdit* s2Box) {
    using namespace mdlMain;
    // A code that has a barcode must be scanned, not typed. This clears the editor and answers
    // true, which ends the lookup.
    auto mustBeScanned = [this](const QString& code) {
        if (!HasBarcode(code))
            return false;
        platform::MsgBox(QStringLiteral("Please use the barcode!!!"), platform::vbCritical,
                         QStringLiteral("Pharmacy"));
        grid_.SetEditorText(QString());
        return true;
    };

    QString code = grid_.EditorText();
    if (mustBeScanned(code))
        return;
    // Whatever GetItemIDByBarcode returns for the typed text replaces the editor text before any
    // check.
    code = GetItemIDByBarcode(code);
    grid_.SetEditorText(code);
    if (!conv::isNumeric(code)) {
        // A name or part of one: the drug list finds the item.
        code = DrugListComponent->ShowList(code);
        grid_.SetEditorText(code);
        // The drug list can return an item that has a barcode, so the check runs again on its
        // pick.
        if (mustBeScanned(code))
            return;
    }

    bool taken = false;
    if (IsDuplicateGridEntry(*grid_.flexMSEntry(), col_.code, code, 1)) {
        // An empty code, left when the list was closed without a pick, is refused without a
        // message.
        if (!code.isEmpty())
            platform::MsgBox(QStringLiteral("The same medicine was already requested"),
                             platform::vbExclamation);
    } else {
        taken = TakeItem(code);
    }

    // The PDEA check runs even when no item was taken. When it fails, the lookup ends without
    // StoreEntry.
    if (!CheckPDEARegulated(doctorCode, *grid_.flexMSEntry(),
                            GetItemIDByBarcode(grid_.EditorText()), s2Box))
        return;
    StoreEntry(taken);
}

bool EntryLines::TakeItem(const QString& code) {
    // The order matters: the search loads the drug component, the inactive check reads it, and the
    // fill copies it.
    if (!PharmacyItem(code))
        return false;
    if (Inactive())
        return false;
    const int row = grid_.Row();
    FillItem(row);
    PriceLine(row);
    // PriceLine writes an amount only when the line already has a quantity.
    return true;
}

bool EntryLines::SubstituteDrug() {
    using namespace mdlMain;
    const QString code = DrugListComponent->ShowList();
    // The list closed without a pick.
    if (code.isEmpty())
        return false;
    if (HasBarcode(code)) {
        platform::MsgBox(QStringLiteral("Please use the barcode!!!"), platform::vbCritical,
                         QStringLiteral("Pharmacy"));
        return false;
    }
    // Here the duplicate check comes before the search, unlike in CodeLookup.
    if (OnAnotherLine(code))
        return false;
    if (!PharmacyItem(code))
        return false;
    if (Inactive())
        return false;
    // The line is not priced here; CommitQuantity prices the substitute itself.
    FillItem(grid_.Row());
    return true;
}

bool EntryLines::OnAnotherLine(const QString& code) const {
    if (!mdlMain::IsDuplicateGridEntry(*grid_.flexMSEntry(), qint16(col_.code), code, 1))
        return false;
    platform::MsgBox(QStringLiteral("The same medicine was already requested"),
                     platform::vbExclamation);
    return true;
}

bool EntryLines::PharmacyItem(const QString& code) {
    if (mdlMain::DrugComponent->Drug.SearchDrug(code, QStringLiteral("20"), true))
        return true;
    // A blank or whitespace-only code is refused without a message.
    if (!code.trimmed().isEmpty())
        platform::MsgBox(QStringLiteral("Drug code not found!"), platform::vbExclamation);
    return false;
}

bool EntryLines::Inactive() {
    // A true Status counts as inactive.
    if (!mdlMain::DrugComponent->Drug.Status)
        return false;
    platform::MsgBox(QStringLiteral("Drug was set to inactive."), platform::vbInformation,
                     QStringLiteral("MESSAGE"));
    return true;
}

void EntryLines::FillItem(int row) {
    const suite::DrugObject& drug = mdlMain::DrugComponent->Drug;
    // The price is read once and used for both the price column and the in-patient price column.
    const QString priceIn = drug.Invent.SellingPriceIn.plain();
    // The code goes in with the item's data, whatever check comes after: a line never holds one
    // item's code beside another item's description and price.
    grid_.SetText(row, col_.code, drug.DrugCode);
    // The editor is updated only when it sits on this line's code cell.
    if (grid_.Row() == row && grid_.Col() == col_.code)
        grid_.SetEditorText(drug.DrugCode);
    grid_.SetText(row, col_.description, drug.DrugName + QStringLiteral(" ") + drug.Description);
    // CommitQuantity compares a typed quantity with this stock figure.
    grid_.SetText(row, col_.stock, conv::plainNumber(drug.Invent.StockOnHand));
    grid_.SetText(row, col_.price,
                  col_.outPatientPrice ? drug.Invent.SellingPriceOut.plain() : priceIn);
    grid_.SetText(row, col_.priceIn, priceIn);
    if (col_.barcode >= 0)
        grid_.SetText(row, col_.barcode, drug.Invent.Barcode);
}

platform::Money EntryLines::AmountOf(int row, double quantity) const {
    // Without a window rule, a price of 12.50 and a quantity of 4 give 50.00.
    return calls_.amount ? calls_.amount(row, quantity)
                         : grid_.Amount(row, col_.price).times(quantity);
}

void EntryLines::PriceLine(int row) {
    // With no code, or a quantity of zero or less, the amount is left as it was.
    if (grid_.Text(row, col_.code).trimmed().isEmpty() || !(grid_.Value(row, col_.quantity) > 0))
        return;
    grid_.SetText(row, col_.amount,
                  AmountOf(row, grid_.Value(row, col_.quantity)).format(calls_.amountFormat));
    keepBaseAmount(row);
    calls_.showTotal();
}

bool EntryLines::DosageLookup() {
    suite::DosageComponent& dosage = *mdlMain::DosageComponent;
    bool found = dosage.GetInfo(grid_.EditorText());
    // The dosage list is shown only when the typed text is not a known dosage. Its pick is then
    // looked up like typed text.
    if (!found) {
        grid_.SetEditorText(mdlMain::DosageListComponent->ShowList());
        found = dosage.GetInfo(grid_.EditorText());
    }
    // An editor left empty after the list closes counts as not taken, even if the lookup
    // succeeded.
    const bool taken = found && !grid_.EditorText().isEmpty();
    if (taken) {
        grid_.SetEditorText(dosage.DosageID);
        const int row = grid_.Row();
        // The dosage goes in before the totals, which count the line once it is complete.
        grid_.SetText(row, col_.dosage, dosage.DosageID);
        const int frequency = col_.frequency >= 0 ? col_.frequency : col_.quantity;
        // For example, with a frequency of 3, a line showing quantity 0 gets 3 and is priced. A
        // line showing 10 keeps 10 unless dosageReplacesQuantity is set.
        if (col_.dosageReplacesQuantity || !(grid_.Value(row, frequency) > 0)) {
            grid_.SetText(row, frequency, dosage.Frequency);
            // A quantity the dosage wrote is priced at once: the amount follows the quantity
            // shown, whatever amount an earlier quantity left.
            if (frequency == col_.quantity)
                PriceLine(row);
        }
        calls_.showTotal();
    }
    return taken;
}

bool EntryLines::CommitQuantity() {
    const int row = grid_.Row();
    // The header row holds no line.
    if (row < 1)
        return false;
    const QString typed = grid_.EditorText();
    const double quantity = conv::leadingNumber(typed);
    // The first check uses the current price, so a refused quantity never reaches the over-stock
    // dialog.
    if (!limits::TakeQuantity(quantity, grid_.Amount(row, col_.price)))
        return false;

    bool refused = false;
    // The quantity is compared with the stock figure that FillItem wrote into the line.
    if (grid_.Value(row, col_.stock) < quantity) {
        // Only this showing's answer counts.
        frmOverStock::setChoice(QString());
        frmOverStock overStock(&window_);
        platform::showModal(overStock);
        const QString choice = frmOverStock::Choice();
        if (choice == QStringLiteral("2")) {
            refused = !calls_.substitute();
            // The substitute stays in the line, whatever becomes of the quantity typed: priced
            // at its own price.
            if (!refused)
                PriceLine(row);
        } else {
            // "1" keeps the quantity. Any other answer, including none because the choice was
            // cleared, refuses it.
            refused = choice != QStringLiteral("1");
        }
        // With largeLineAfterStockRefusal, a refused quantity still meets the checks below, and
        // the final `refused` test then rejects it.
        if (refused && !calls_.largeLineAfterStockRefusal)
            return false;
    }

    // A substitute taken at the over-stock dialog comes with a price of its own.
    const platform::Money price = grid_.Amount(row, col_.price);
    // Short-circuit order: the large-line question is asked only for a quantity TakeQuantity
    // allows at the current price.
    if (!limits::TakeQuantity(quantity, price) ||
        !frmOverQty::ConfirmLargeLine(&window_, grid_.Text(row, col_.description), quantity,
                                      price) ||
        refused)
        return false;

    // The quantity goes in before the totals, which count the line with it.
    grid_.SetText(row, col_.quantity, typed);
    grid_.SetText(row, col_.amount, AmountOf(row, quantity).format(calls_.amountFormat));
    keepBaseAmount(row);
    calls_.showTotal();
    // Accepting with the typed text moves the grid on from the quantity cell.
    grid_.AcceptEntry(typed);
    return true;
}

void EntryLines::ChangePrice() {
    const int row = grid_.Row();
    // All four cells must be numbers, or the dialog is not shown.
    for (int col : {col_.quantity, col_.amount, col_.price, col_.priceIn})
        if (!conv::isNumeric(grid_.Text(row, col)))
            return;
    const double quantity = conv::numericValue(grid_.Text(row, col_.quantity));
    // 32767 is the largest qint16, and the dialog's item quantity is one.
    if (quantity > std::numeric_limits<qint16>::max()) {
        platform::MsgBox(QStringLiteral("The quantity is too large to change the price."),
                         platform::vbInformation);
        return;
    }

    frmPriceInOut::setItemDesc(grid_.Text(row, col_.description));
    frmPriceInOut::setItemQuantity(conv::toInteger16(quantity));
    // The full quantity is passed too, so a quantity with a fraction is not lost in the 16-bit
    // copy.
    frmPriceInOut::setLineQuantity(quantity);
    frmPriceInOut::setItemPrice(grid_.Amount(row, col_.priceIn));
    frmPriceInOut::setNewItemPrice(grid_.Amount(row, col_.price));
    frmPriceInOut::setTotalAmount(grid_.Amount(row, col_.amount));
    frmPriceInOut dialog(&window_);
    // A cancelled dialog leaves the line as it was.
    if (platform::showModal(dialog) != QDialog::Accepted)
        return;
    // The new price times the quantity the line shows, as the dialog showed it.
    const platform::Money price = frmPriceInOut::ItemPrice();
    // For example, a new price of 12.50 on a quantity of 4 writes 50.00. This fixed format is used
    // here, not the window's amountFormat.
    grid_.SetText(row, col_.amount, price.times(quantity).format(QStringLiteral("#######0.00")));
    grid_.SetText(row, col_.price, price.format(QStringLiteral("#######0.00")));
    keepBaseAmount(row);
    calls_.showTotal();
}

// The amount just computed is the line's amount before any discount; a discount given before
// was of another amount and goes, until the discount is applied again.
void EntryLines::keepBaseAmount(int row) {
    if (col_.baseAmount >= 0)
        grid_.SetText(row, col_.baseAmount, grid_.Text(row, col_.amount));
    for (int col : {col_.discountMark, col_.discount})
        if (col >= 0)
            grid_.SetText(row, col, QString());
}

QString EntryLines::ReadyTotal(int col, const QString& format) const {
    platform::Money sum;
    // Rows start at 1, after the header. The window's ready rule decides which lines count.
    for (int row = 1; row < grid_.Rows(); ++row)
        if (calls_.ready(row))
            sum += grid_.Amount(row, col);
    return sum.format(format);
}

bool EntryLines::ClearLine() {
    const int row = grid_.Row();
    if (row < 1 || grid_.BlankRow(qint16(row)))
        return false;
    if (platform::MsgBox(QStringLiteral("Are you sure to delete the request?"),
                         platform::vbYesNo | platform::vbQuestion) != platform::vbYes)
        return false;
    // Column 0 holds the line number, and it is never cleared.
    for (int col = col_.code; col <= col_.last; ++col)
        grid_.SetText(row, col, QString());
    // Hiding and emptying the editor keeps old text from being committed into the blanked line.
    grid_.HideEditor();
    grid_.SetEditorText(QString());
    grid_.SetGridFocus();
    calls_.showTotal();
    return true;
}

void EntryLines::RefreshButtons(QWidget& clearRow, QWidget& save, QWidget& printSave) const {
    const int row = grid_.Row();
    clearRow.setEnabled(row >= 1 && !grid_.BlankRow(qint16(row)));
    const bool canSave = grid_.CanSave();
    save.setEnabled(canSave);
    printSave.setEnabled(canSave);
}

bool EntryLines::TakeDoctor(QLineEdit& doctorCode, QLabel& doctorName, const QString& namePrefix,
                            mdlMain::DoctorLookup when) {
    return kit::followDoctorLookup(
        mdlMain::TakeRequestingDoctor(doctorCode, doctorName, namePrefix, when), doctorCode, grid_);
}

void EntryLines::LoadProfileOf(int row, const QString& admissionNumber) {
    if (row < 1)
        return;
    // The "previous" grid is enabled only when the item has earlier orders.
    const int found = grid_.LoadListProfile(admissionNumber, grid_.Text(row, col_.code));
    grid_.flexMSHPrevious()->setEnabled(found > 0);
}
