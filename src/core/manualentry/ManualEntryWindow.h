#pragma once

#include "core/entrygrid/EntryGridConfig.h"
#include "core/entrygrid/EntryGridHost.h"
#include "core/entrygrid/EntryLines.h"

#include <QDialog>
#include <memory>

class EntryGrid;
class QLabel;
class QPushButton;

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

    // The buttons the lines decide: clearing a line, saving and printing.
    virtual void refreshButtons();
    // Blanks the current line after asking; true when it was blanked (Clear Row goes off).
    bool clearLine();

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
