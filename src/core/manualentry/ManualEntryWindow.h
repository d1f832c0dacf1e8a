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
//
// The skeleton keeps what a posting did for the patient in the window (his lines posted, their
// slip printed, a save running for Print) and spends the quantity-and-amount question's Yes when
// a posting ends; the window says when it loaded (windowLoaded()) and when it took a patient
// (newPatient()), and acts on what its save returns.
class ManualEntryWindow : public QDialog, protected EntryGridHost {
    Q_OBJECT
public:
    ~ManualEntryWindow() override;

    EntryGrid& entry() const { return *entry_; }
    // The header label lblPatInfo_<index>; nullptr where the window has none.
    QLabel* lblPatInfo(int index) const;

    // Asks, and blanks the current line.
    virtual void cmdClearRow_Click();
    // Saves (the window's Save()) what the window's boxes show (settled()).
    void cmdSave_Click();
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
    // The drug component's item goes into line `row`, unless it is inactive (then says so).
    bool fillActiveItem(int row);

    // Before the window saves or prints: what its boxes show is what it acts on. Text typed and
    // not entered is entered first, as Enter would (the editor's; a window adds its lookup
    // boxes); false when that was refused (it said why), and nothing is to be done.
    virtual bool settled();

    // The buttons the lines decide: clearing a line, saving and printing.
    virtual void refreshButtons();
    // Blanks the current line after asking; true when it was blanked (Clear Row goes off).
    bool clearLine();

    // --- posting ---------------------------------------------------------------------------------
    //
    // Save runs the window's Save(); Print runs the window's own checks, then saveAndPrint(); both
    // once the window's boxes are settled(). The windows that charge their lines (manual
    // in-patient and out-patient posting, employee's medicines) end their Save() in saveLines();
    // the others save in their own way and say what happened the same way.

    // What a save did.
    struct Saved {
        enum Outcome {
            Refused,       // a check refused, and said why: nothing was written
            Failed,        // the save failed, and the window said why: nothing of it was written
            NothingPosted, // the save went through the lines and posted none of them
            AlreadySaved,  // the patient's lines were posted already: nothing more was
            Posted,        // the lines were posted under `number`
        };
        Outcome outcome = Refused;
        QString number = {};
        // The lines stand posted, by this save or by an earlier one.
        bool wentThrough() const { return outcome == AlreadySaved || outcome == Posted; }
    };
    // What a print did.
    enum class Printed {
        AlreadyPrinted, // the patient's slip was printed already: nothing was saved or printed
        NotSaved,       // the save did not go through: nothing was printed, the lines stay
        NotPrinted,     // the lines stand posted; the slip could not be printed (it said why)
        Printed,        // the slip of the posted lines was printed
    };

    // How the window posts; setUpPosting() after setUpLines(). Without it a window posts once per
    // patient and asks the quantity-and-amount question.
    struct PostingRules {
        // Shows the slip number a save posted under (saveLines()).
        QLabel* slip = nullptr;
        // One posting per patient: once the lines were posted a further save posts nothing, and
        // once their slip was printed a further print neither saves nor prints, until the window
        // takes a patient again (newPatient()).
        bool oncePerPatient = true;
        // The window's checks ask the quantity-and-amount question (PostingChecks::
        // QtyAmountLimits), whose Yes holds for one posting: the load and the end of every pass
        // spend it. Without the question the window leaves the answer alone.
        bool limitsQuestion = true;
    };
    void setUpPosting(PostingRules rules);

    // The window's load: no posting yet, and no answer of an earlier posting holds.
    void windowLoaded();
    // The window took a patient: his lines may be posted, and their slip printed, once.
    void newPatient();

    // One save, print or preview that got past the window's checks. When it ends the posting
    // ends: the quantity-and-amount question's Yes is spent, and the next posting asks again.
    // A failure that breaks the pass off (and reaches the handler) leaves the answer as it was.
    class Pass {
    public:
        explicit Pass(ManualEntryWindow& window);
        ~Pass();
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;
        // The answer holds for another try.
        void keepAnswer() { kept_ = true; }

    private:
        ManualEntryWindow& window_;
        int failures_;
        bool kept_ = false;
    };

    // The window's save: its own checks, each saying why it refuses, then the posting. Save and
    // Print run it.
    virtual Saved Save() = 0;

    // The save once the window's checks passed: "&Save" goes off and postLines() posts. A
    // failure is shown and the lines stay for another try, as they do when no line was posted.
    // Posted, the slip label shows the number and, unless Print runs, the window waits for its
    // next patient. Posting once per patient, a save after the posting posts nothing.
    Saved saveLines();
    // Print once the window's checks passed: "&Print" goes off, Save() runs for Print, and when
    // the lines stand posted printSlip() prints their slip and the window waits for its next
    // patient whatever the print did, so that they are never posted twice. A save that did not
    // go through keeps the lines. Posting once per patient, a print after the print does nothing.
    Printed saveAndPrint();
    // A save runs for Print: the window stays filled to print.
    bool printing() const { return posted_.blnPrinting; }
    // The patient's slip was printed.
    bool slipPrinted() const { return posted_.blnPrinted; }

    // The hooks of saveLines() and saveAndPrint().
    // One posting of the lines a save posts: the slip number, empty when no line was posted.
    // Raises a failure; nothing of the posting stays then. By default nothing is posted.
    virtual QString postLines();
    // Prints the slip of the posted lines the window shows; false after saying why it could not.
    // By default nothing is printed.
    virtual bool printSlip();
    // After a posting the window waits for its next patient. By default it stays as it is.
    virtual void waitForPatient();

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
    // Spends the quantity-and-amount question's Yes: the one place it is, for the whole family.
    void endPosting();

    // The post-once state of the patient in the window: his lines were posted (blnSaved), their
    // slip printed (blnPrinted); a save runs for Print (blnPrinting).
    struct Posted {
        bool blnSaved = false;
        bool blnPrinted = false;
        bool blnPrinting = false;
    };
    Posted posted_;
    PostingRules rules_;

    EntryLines::Columns columns_;
    QPushButton* clearRow_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* printSave_ = nullptr;
};
