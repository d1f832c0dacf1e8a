#pragma once

#include "core/entrygrid/EntryGridConfig.h"
#include "core/entrygrid/EntryGridHost.h"
#include "core/entrygrid/EntryLines.h"

#include <QDialog>
#include <memory>

class EntryGrid;
class QLabel;
class QPushButton;

namespace mdlMain {
class Posting;
struct StockCardLine;
} // namespace mdlMain

// What the manual entry windows (manual in-patient and out-patient posting, employee's
// medicines, outside medicines, unit dose) are built on: the entry grid with its lines, the
// patient header's labels, the buttons every one of them has and the ways out.
//
// A window of the family sets up its form, then calls setUpLines() with its grid layout, its
// columns and its own lookups; that also wires the buttons it has of cmdClearRow, cmdSave,
// cmdPrintSave and cmdClose (found by name) to the handlers of the same names. The grid's calls
// go to the lines as most windows want them; a window overrides those it does otherwise.
class ManualEntryWindow : public QDialog, protected EntryGridHost {
    Q_OBJECT
public:
    ~ManualEntryWindow() override;

    EntryGrid& entry() const { return *entry_; }
    // The header label lblPatInfo_<index>; nullptr where the window has none.
    QLabel* lblPatInfo(int index) const;

    // Asks, and blanks the current line.
    virtual void cmdClearRow_Click();
    virtual void cmdSave_Click() = 0;
    virtual void cmdPrintSave_Click() = 0;
    void cmdClose_Click();

public slots:
    // Esc, however it reaches the dialog, is the Exit button.
    void reject() override;

protected:
    explicit ManualEntryWindow(QWidget* parent);

    // What the window brings to its lines; the lines' `ready` is the window's CanSaveRow.
    struct Calls {
        std::function<void()> showTotal;
        std::function<void()> itemLookup;
        // None: the manual posting windows' substitute (EntryLines::SubstituteDrug).
        std::function<bool()> substitute = {};
        QString amountFormat = QStringLiteral("###0.00");
        bool largeLineAfterStockRefusal = false;
        // None: the unit price shown times the quantity (EntryLines::Window::amount).
        std::function<platform::Money(int row, double quantity)> amount = {};
    };
    // The entry grid over the window's flexMSEntry and the lines on it.
    void setUpLines(EntryGridConfig layout, EntryLines::Columns columns, Calls calls);

    // The grid's calls: a commit, the "..." button and a double-click on the grid are the lines';
    // entering a cell and the grid taking the focus put the buttons right.
    void txtEntry_DblClick() override;
    void cmdEntry_Click() override;
    void flexMSEntry_DblClick() override;
    void flexMSEntry_EnterCell() override;
    void flexMSEntry_GotFocus() override;

    // The over-stock dialog's "find substitute drug" of a window with its own item rules: a drug
    // picked from the drug list that stands on no other line, which `take` looks up, checks and
    // puts into the current line (true when it did).
    bool substituteFromList(const std::function<bool(const QString& code)>& take);
    // The item of `code` at the pharmacy is in the drug component; else "Drug code not found!".
    static bool pharmacyItem(const QString& code);
    // The drug component's item goes into line `row`, unless it is inactive (then says so).
    bool fillActiveItem(int row);

    // The buttons the lines decide: clearing a line, saving and printing.
    virtual void refreshButtons();
    // Blanks the current line after asking; true when it was blanked (Clear Row goes off).
    bool clearLine();

    // The manual posting windows' save and print (in-patient and out-patient): one posting of the
    // lines under one charge slip, the slip printed only for lines that were posted.
    using SaveResult = EntryLines::SaveResult;
    struct Posted {
        bool blnSaved = false;    // the current patient's lines were posted
        bool blnPrinted = false;  // their slip was printed
        bool blnPrinting = false; // the save runs for Print: the window stays filled to print
    };
    // The save once the window's checks passed: `post` runs once (EntryLines::PostOnce); posted,
    // `slip` shows the number and, unless Print runs, `empty` readies the window for the next
    // patient. Refused: the buttons are put right.
    SaveResult postOnce(const std::function<QString()>& post, QLabel& slip,
                        const std::function<void()>& empty);
    // Print once the window's checks passed: `save` posts, then `print` prints the slip of the
    // posted lines (true when printed) and `empty` readies the window whatever the print did, so
    // that they are never posted twice. A refused save keeps the lines; after a printed slip Print
    // does nothing more.
    void printPosted(const std::function<SaveResult()>& save, const std::function<bool()>& print,
                     const std::function<void()>& empty);
    Posted posted_;

    // One posting of the lines a save posts (those CanSaveRow passes whose item the drug component
    // finds): `write` writes line `row` into `posting`. The slip number, or nothing when no line
    // was written (then nothing is committed).
    QString postReadyLines(mdlMain::Posting& posting, const std::function<void(int row)>& write);
    // The stock-card line of grid line `row` for `item` as the manual windows post it: the
    // session's fields, the quantity, amount and dosage shown, at the pharmacy, with no discount.
    mdlMain::StockCardLine stockCardLine(int row, const QString& item) const;

    // The window may close: by default, unsaved lines close only on the pharmacist's Yes.
    virtual bool mayClose();
    void closeEvent(QCloseEvent* event) override;

    // Where the lines keep a line's values, as setUpLines() was given them.
    const EntryLines::Columns& columns() const { return columns_; }

    EntryGrid* entry_ = nullptr;
    std::unique_ptr<EntryLines> lines_;

private:
    EntryLines::Columns columns_;
    QPushButton* clearRow_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* printSave_ = nullptr;
};
