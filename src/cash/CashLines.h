#pragma once

#include "platform/Money.h"

#include <QString>
#include <functional>

class EntryGrid;
class QWidget;

namespace platform {
class FlexGrid;
}

// The line entry of the cash windows, the assessment and the replacement of a paid receipt: an
// item looked up by code or name, a quantity committed against the stock shown, the price
// changed, a line cancelled. The two windows differ only in the points their Rules name.
namespace cash {

// The columns of a cash line (the assessment's grid has 18, the replacement's 16).
enum Column : int {
    colLine = 0,          // line number after one blank
    colCode = 1,          // item code as typed or picked
    colDescription = 2,   // drug name, a blank, description
    colUnitPrice = 3,     // unit price charged
    colQuantity = 4,      // quantity as typed or requested
    colStock = 5,         // stock on hand when the item was looked up
    colAmount = 6,        // the line's amount
    colRemarks = 7,       // nothing in the cash windows
    colSellingPrice = 8,  // the out-patient selling price: the base of recomputed amounts
    colDiscountMark = 9,  // "*" while the line carries the type A discount
    colDiscount = 10,     // the line's discount amount
    colPriceIn = 12,      // in-patient selling price
    colPriceOut = 13,     // out-patient selling price
    colAmountIn = 14,     // quantity x in-patient price
    colAmountOut = 15,    // quantity x out-patient price: the undiscounted, unrounded amount;
                          // a transcription note's request number
    colLot = 16,          // lot number (never filled)
    colRequestNumber = 17 // the station request a line came from
};

// The cash grid's heading and column widths: a sixteenth of the grid's width shared out over the
// visible columns 0 to 6; the rest are hidden.
void LayOutLines(platform::FlexGrid& grid, int rows, int cols);

class CashLineEntry {
public:
    struct Rules {
        // A scanned barcode in the code cell becomes its item code before the search.
        bool translateBarcode = true;
        // The item must be carried at the pharmacy to be found (lookup and substitute).
        bool mustBeStocked = true;
        // The amount of a committed quantity is raised to the quarter (RoundPrice).
        bool roundCommittedAmount = false;
        // The window's PDEA rule after a lookup, given the code looked up (empty: every line's);
        // False ends the lookup where it stands. None: no rule.
        std::function<bool(const QString& code)> regulatedItems;
        // A quantity above the stock shown is questioned.
        std::function<bool()> checkStock;
        // Shows the lines' total after an amount changed.
        std::function<void()> showTotal;
    };

    CashLineEntry(QWidget& window, EntryGrid& entry, Rules rules);

    // The "..." button, and a commit on a column that commits nothing itself: on the code cell
    // the item lookup, elsewhere the editor only keeps the focus.
    void Lookup();
    // Enter or a double-click on the quantity cell.
    void CommitQuantity();
    // A double-click on the unit price of a line with a committed quantity.
    void ChangePrice();
    // The Cancel button: after the question, the lines below move up one row. `removing` runs
    // on the line before it goes. False when nothing was removed.
    bool CancelLine(const std::function<void(int row)>& removing = {});

    // A line that can be posted: it has a code and a quantity above 0.
    bool Complete(int row) const;

    // The line takes the drug component's current item (code left as it is).
    void FillItem(int row);
    // A line with a quantity priced from the item's selling price, raised to the quarter.
    void PriceFromSellingPrice(int row);

    // Amount texts: "#########0.00" (two decimals) and the plain number of a raised amount.
    static QString TwoDecimals(platform::Money value);
    static QString Raised(platform::Money amount);

private:
    bool takeItem(const QString& code);
    bool substitute();
    void keepEditor();
    bool takesQuantity(int row, double quantity) const;

    QWidget& window_;
    EntryGrid& entry_;
    Rules rules_;
};

} // namespace cash
