#pragma once

#include <QString>
#include <functional>

class EntryGrid;
class QWidget;

// What the manual entry windows (manual posting, outside medicines) do alike with a line of their
// entry grid: take the drug component's item, the dosage lookup, the quantity's commit with the
// stock and large-quantity dialogs, the price change and clearing a line. Each window names its
// columns and shows its own total.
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
        int price = 8;   // the unit price in use
        int priceIn = 9; // the item's own in-patient price
        int barcode = -1;
        int last = 10; // clearing a line empties the columns from the code to this one
    };

    EntryLines(QWidget& window, EntryGrid& grid, Columns columns, std::function<void()> showTotal);

    // The end of a lookup: a code taken goes into the cell and the grid moves on; otherwise the
    // editor stays with its text.
    void StoreEntry(bool taken);

    // The line takes the drug component's current item: description, stock, prices (and barcode).
    void FillItem(int row);
    // With a quantity already on the line, its amount at the price in use.
    void PriceLine(int row);

    // The dosage cell's lookup: the typed dosage, else one picked from the dosage list. A dosage
    // on a line without a quantity brings its daily frequency as the quantity. True when taken.
    bool DosageLookup();

    // The quantity cell's commit. Above the line's stock the over-stock dialog decides ("1" keep,
    // "2" `substitute` another item, anything else refuse); above 100 units or 5000 the
    // large-line question. Accepted: the amount, the total and the next cell. False when refused.
    bool CommitQuantity(const std::function<bool()>& substitute);

    // The price dialog on the current line, which needs an item and a quantity the dialog can
    // hold (at most 32767; above it the change is refused with a word).
    void ChangePrice();

    // Asks, and blanks the current line (its number stays). True when the line was blanked.
    bool ClearLine();

private:
    QWidget& window_;
    EntryGrid& grid_;
    Columns col_;
    std::function<void()> showTotal_;
};
