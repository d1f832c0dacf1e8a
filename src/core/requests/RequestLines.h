#pragma once

#include "platform/Money.h"

#include <QString>
#include <optional>

class EntryGrid;
class QPixmap;

namespace db {
class Recordset;
}
namespace suite {
class DrugObject;
}

// The lines of a request window (the ward-request and the out-patient request window): one
// pending request of a nursing station per line of the entry grid, loaded from the drug
// component, confirmed by scanning the item's label into the code cell, given an issued quantity,
// cancelled. Both windows keep the same cells in columns 0 to 19; what they keep beyond, which
// price they charge and a few texts are the window's layout.
namespace requests {

// The columns both request windows share. A window's own Column scope derives from Columns and
// adds the columns it keeps beyond them.
struct Columns {
    enum Column : int {
        colLine = 0,            // line number ("+" after it on a generic request), check picture
        colCode = 1,            // item code
        colDescription = 2,     // drug name, a blank, description; "G: " and the generic name
        colDosage = 3,          // dosage frequency, or "CANCELLED" / "DELAYED"
        colRequested = 4,       // requested quantity
        colIssued = 5,          // issued quantity: the column the editor commits
        colStock = 6,           // stock on hand ("n/a" on a generic request)
        colAmount = 7,          // amount charged
        colRemarks = 8,         // remarks, or the marker
        colPrice = 9,           // the unit price the line is priced at ("n/a" on a generic request)
        colRequestNumber = 10,  // the station's request number
        colDiscount = 11,       // senior-citizen discount picture
        colNurse = 12,          // requesting nurse
        colRequestDate = 13,    // request date
        colDiscountMark = 14,   // "*" while the discount is applied
        colOldAmount = 15,      // the amount before the discount was applied
        colRequestedItem = 16,  // the item or generic the station asked for
        colGenericPending = 17, // "*" while a generic request has no product yet
        colGenericRequest = 18, // "*" on a generic request
        colGenericName = 19,    // the generic's name
    };
};
using enum Columns::Column;

// What differs between the two windows' lines.
struct Layout {
    int colBarcode = -1;  // the barcode a scan must match
    int colScanned = -1;  // "1" once a scan was taken and accepted
    int colFinished = -1; // "1" once the line is confirmed or cancelled
    // Further columns of the ward-request window: the out-patient price and the price charged
    // (-1 where the window keeps none), and the lot.
    int colSellPriceOut = -1;
    int colChargedPrice = -1;
    int colLot = -1;
    // The price column holds the out-patient price (SellingPriceOut), else the in-patient price.
    bool outPatientPrice = false;
    // The scanned flag of a line as loaded.
    QString scannedAtLoad{};
    // Change Request empties the line number of a generic request when this column reads "*".
    int colGenericEmptied = colGenericRequest;
    // The message of an inactive item scanned for a Change Request.
    QString inactiveOnChange{};
    // The total after a scan filled or emptied a line: the blank after the figure (else before).
    bool totalBlankAfterScan = false;
    // Cancel Request chosen in "CODE NOT ACCEPTED" and then answered No leaves the line as Retry
    // Scan does; otherwise the line counts as scanned and, on the last line, as finished.
    bool refusedCancelIsRetry = false;
};

// What the window supplies to its lines.
class Host {
public:
    virtual ~Host() = default;
    // The requesting doctor's code as typed (the PDEA rule reads it).
    virtual QString requestingDoctor() const = 0;
    // The total-charges label of the header.
    virtual void showTotal(const QString& text) = 0;
    // The window's Cancel Request on the current line, with its question: true when cancelled.
    virtual bool cancelRequest() = 0;
    // The unit price a line is charged at; by default its price column.
    virtual platform::Money unitPrice(const EntryGrid& grid, int row) const;
    // The senior-citizen rate in percent that the discount toggle takes off a line.
    virtual double discountRate() const = 0;
};

class Lines {
public:
    // `itemResolved` is the window's flag that a scan gave an item to a line without barcode; it
    // outlives the window.
    Lines(EntryGrid& grid, Host& host, Layout layout, bool& itemResolved);

    const Layout& layout() const { return layout_; }

    // Writes pending request `request` as line `line` (growing the grid); false, and no line,
    // when its item or generic no longer exists.
    bool FillLine(int line, const db::Recordset& request);

    // The "..." button and the commit of the code and dosage columns: the scan confirmation in
    // the code column, the dosage lookup in the dosage column.
    void Lookup();
    // The commit of the issued quantity, with its stock and large-quantity checks.
    void CommitIssued();
    // Marks the current line (CANCELLED, DELAYED) after the question; false when it was not
    // marked (no line there, or the answer No).
    bool MarkLine(const QString& question, const QString& marker);
    // The senior-citizen discount of the current line at the host's rate, on and off.
    void ToggleDiscount();
    // A line's amount for its full (undiscounted) amount: a line that carries the discount keeps
    // its full amount for the undo and is charged the discounted one.
    void SetLineAmount(int row, const QString& fullAmount);
    // The total label after a discount, a cancel or a delay: the plain sum of the amounts.
    void ShowPlainTotal();
    // The discount a line charged `charged` was given: its full amount less `charged`, while it
    // carries the discount mark and its amount cell holds a number; none when nothing came off.
    std::optional<platform::Money> Discount(int row, platform::Money charged) const;

    // The editor goes to a cell of a line, showing that line's code (ready for its label), the
    // line's check picture set first when one is given.
    void moveEditor(int row, int col, const QPixmap* picture);

    // The line may be posted: confirmed (or cancelled or delayed), priced, with dosage and item.
    bool CanSaveRow(qint16 row) const;
    // The first line that may be posted, is not cancelled, and whose item is inactive; 0: none.
    qint16 InactiveDrugs() const;

private:
    // Scan confirmation.
    bool judgeCode(bool& stored);
    bool scanMatches(int line);
    bool scanWithoutBarcode(int line, const QString& text, bool accepted);
    bool scanMismatches(int line, const QString& text, bool accepted, bool& stored);
    void fillFromDrug(int line, const QString& code);
    void emptyLine(int line);
    bool lookUpDosage();
    void useTheBarcode();
    void showScanTotal();
    // The drug component's current item becomes the line's item.
    void writeItem(int row, const QString& code, const suite::DrugObject& drug);
    void resolveGeneric(int row);
    bool holdsLine(int row) const;

    EntryGrid& grid_;
    Host& host_;
    Layout layout_;
    bool& itemResolved_;
};

} // namespace requests
