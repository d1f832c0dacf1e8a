#pragma once

#include "core/PostingChecks.h"
#include "platform/Money.h"

#include <QString>
#include <functional>

class EntryGrid;
class QLabel;
class QLineEdit;
class QWidget;

// What the manual entry windows (manual posting, outside medicines) do alike with a line of their
// entry grid: the grid's double-clicks and "..." button, take the drug component's item, the
// dosage lookup, the quantity's commit with the stock and large-quantity dialogs, the price change
// and clearing a line. Each window names its columns and brings its own total, item lookup and
// over-stock substitute.
class EntryLines {
public:
    // The defaults are the manual entry windows' common layout.
    struct Columns {
        int code = 1;
        int description = 2;
        int dosage = 3;
        int quantity = 4;
        int stock = 5;
        int amount = 6;
        int remarks = 7;
        int price = 8;   // the unit price in use
        int priceIn = 9; // the item's own in-patient price
        int barcode = -1;
        // A copy of every amount the lines compute, kept for a discount to start from; -1: none.
        int baseAmount = -1;
        // The discount mark and the discount amount a discount writes into a line; an amount the
        // lines compute anew takes the line's discount off (-1: the window has none).
        int discountMark = -1;
        int discount = -1;
        // The unit price in use is the out-patient price instead of the in-patient one.
        bool outPatientPrice = false;
        // A dosage taken brings its daily frequency as the quantity even over one typed before.
        bool dosageReplacesQuantity = false;
        int last = 10; // clearing a line empties the columns from the code to this one
        // Where a dosage looked up on a line without a number there puts its daily frequency;
        // -1: the quantity.
        int frequency = -1;
    };

    struct Window {
        std::function<void()> showTotal;
        // The code cell's lookup; it ends with StoreEntry.
        std::function<void()> itemLookup;
        // The over-stock dialog's "find substitute drug": true when the line took another item.
        std::function<bool()> substitute;
        // How a line's amount is written when it is priced.
        QString amountFormat = QStringLiteral("###0.00");
        // What a line is charged for a quantity; without it, the unit price shown times the
        // quantity, to the centavo.
        std::function<platform::Money(int row, double quantity)> amount;
        // A quantity refused at the over-stock dialog still meets the large-line question.
        bool largeLineAfterStockRefusal = false;
        // The line would be posted as it stands (the window's CanSaveRow).
        std::function<bool(int)> ready;
    };

    EntryLines(QWidget& window, EntryGrid& grid, Columns columns, Window calls);

    // What the line is charged for that quantity (Window::amount).
    platform::Money AmountOf(int row, double quantity) const;

    // The manual posting windows' grid: a header row and the line numbers, `rows` rows of
    // `columns` columns headed by `format`. The columns from the code to the remarks share the
    // width beside the numbers and the scroll bar; those after the remarks are hidden.
    void LayOutGrid(const QString& format, int columns, int rows);

    // The grid's calls: a double-click (or Enter) in the editor commits the quantity, accepts the
    // remarks or looks up the cell; the "..." button looks up the code or the dosage; a
    // double-click on a line's amount changes its price.
    void EditorDoubleClicked();
    void ButtonClicked();
    void GridDoubleClicked();

    // The end of a lookup: a code taken goes into the cell and the grid moves on; otherwise the
    // editor stays with its text.
    void StoreEntry(bool taken);

    // The code stands on another line than the current one: says "The same medicine was already
    // requested" and answers true.
    bool OnAnotherLine(const QString& code) const;
    // The drug component's current item is inactive: says so and answers true.
    static bool Inactive();
    // The item of `code` at the pharmacy is in the drug component; a code that is not says
    // "Drug code not found!" (nothing is said for no code: a list closed without a pick).
    static bool PharmacyItem(const QString& code);

    // The line takes the drug component's current item: its code, description, stock, prices (and
    // barcode), all from that one item. An editor open on the line's code shows the code taken.
    void FillItem(int row);
    // With an item and a quantity on the line, its amount at the price in use.
    void PriceLine(int row);

    // The sum of a column over the lines that would be posted, in `format`: what the totals
    // show is what a save posts.
    QString ReadyTotal(int col, const QString& format) const;

    // The code cell's lookup of the manual posting windows: an item that has a barcode only by
    // scanning it, a name through the drug list, no item twice, no inactive item, then the PDEA
    // rule for the doctor (with the S2 number in `s2Box`). Ends with StoreEntry.
    void CodeLookup(const QString& doctorCode, QLineEdit* s2Box);
    // The line takes the item of that code at the pharmacy: false (after saying why, for an
    // inactive item) when it is not taken.
    bool TakeItem(const QString& code);
    // The over-stock dialog's "find substitute drug" of the manual posting windows: an item
    // picked from the drug list, which passes the code lookup's checks (an item with a barcode
    // only by scanning, not on another line, active). True when the line took it.
    bool SubstituteDrug();

    // The dosage cell's lookup: the typed dosage, else one picked from the dosage list. A dosage
    // on a line without a quantity brings its daily frequency as the quantity. True when taken.
    bool DosageLookup();

    // The quantity cell's commit. Above the line's stock the over-stock dialog decides ("1" keep,
    // "2" substitute another item, anything else refuse); above 100 units or 5000 the
    // large-line question. Accepted: the amount, the total and the next cell. False when refused.
    bool CommitQuantity();

    // The price dialog on the current line, which needs an item and a quantity the dialog can
    // hold (at most 32767; above it the change is refused with a word).
    void ChangePrice();

    // Asks, and blanks the current line (its number stays). True when the line was blanked.
    bool ClearLine();

    // The buttons the lines decide: clearing a line needs a current line that is not blank,
    // saving and printing a line that can be saved.
    void RefreshButtons(QWidget& clearRow, QWidget& save, QWidget& printSave) const;

    // The requesting doctor typed or picked into the header: taken, the grid goes on; not, the
    // doctor box keeps the focus. The name shows after `namePrefix` (the window's kit::DoctorBox
    // keeps the S2 entry with the doctor taken). True when a doctor was taken.
    bool TakeDoctor(QLineEdit& doctorCode, QLabel& doctorName,
                    const QString& namePrefix = QStringLiteral(" DR. "),
                    mdlMain::DoctorLookup when = mdlMain::DoctorLookup::AtEnter);

    // The patient's earlier orders of the item on line `row` in the grid below the lines.
    void LoadProfileOf(int row, const QString& admissionNumber);

private:
    void keepBaseAmount(int row);

    QWidget& window_;
    EntryGrid& grid_;
    Columns col_;
    Window calls_;
};
