#pragma once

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
        // A quantity refused at the over-stock dialog still meets the large-line question.
        bool largeLineAfterStockRefusal = false;
    };

    EntryLines(QWidget& window, EntryGrid& grid, Columns columns, Window calls);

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

    // The line takes the drug component's current item: description, stock, prices (and barcode).
    void FillItem(int row);
    // With a quantity already on the line, its amount at the price in use.
    void PriceLine(int row);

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
    // doctor box keeps the focus. The S2 entry shows for the outside doctor only.
    void TakeDoctor(QLineEdit& doctorCode, QLabel& doctorName, QWidget& s2Frame, QLineEdit& s2);

    // The patient's earlier orders of the item on line `row` in the grid below the lines.
    void LoadProfileOf(int row, const QString& admissionNumber);

private:
    QWidget& window_;
    EntryGrid& grid_;
    Columns col_;
    Window calls_;
};
