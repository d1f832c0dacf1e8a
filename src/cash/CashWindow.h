#pragma once

#include "cash/CashLines.h"
#include "core/KeptState.h"
#include "core/entrygrid/EntryGridConfig.h"
#include "core/entrygrid/EntryGridHost.h"

#include <QDialog>
#include <QList>
#include <memory>

class EntryGrid;
class QLabel;
class QPushButton;
class QVariant;

// The frame of the cash windows, the assessment (frmCashEntry), the sale (frmEntryCash) and the
// replacement (frmCashReplace): a fixed dialog around the entry grid, loaded at its first showing
// (a failing load shows its failure and leaves the window open), with Form_Activate at every
// activation, and Close (Esc) that asks first while the grid holds lines the window would lose.
class CashWindow : public QDialog, protected EntryGridHost {
    Q_OBJECT
public:
    ~CashWindow() override;

    EntryGrid& entry() const { return *entry_; }

    void cmdClose_Click();

public slots:
    // Esc, however it reaches the dialog, is the Close button.
    void reject() override;

protected:
    explicit CashWindow(QWidget* parent);
    // The derived window calls this once its form is set up: the frame, the entry grid on it,
    // the load at the first showing, and `close` as the Close button.
    void attach(EntryGridConfig grid, QPushButton& close);

    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    virtual void Form_Load() = 0;
    // At every activation of the window.
    virtual void Form_Activate() {}
    // The window holds lines it would lose: Close asks first.
    virtual bool unsavedLines() const;
    // The window closes: what it lets go of.
    virtual void leaving() {}

    EntryGrid* entry_ = nullptr;
};

// The cash windows that key their lines through cash::CashLineEntry, the assessment and the
// replacement: the grid's calls go to the line entry, the Cancel button follows the current line,
// Clear All, and Save and Print post through the window's own posting.
class CashLineWindow : public CashWindow {
    Q_OBJECT
public:
    ~CashLineWindow() override;

    // A line can be saved: it has a code and a quantity above 0.
    bool CanSaveRow(qint16 intRow) override;

    // Empties the lines (with their total when `blnClearAll`); the window's own fields follow.
    virtual void ClearAll(bool blnClearAll) = 0;

    void cmdClearRow_Click();
    void cmdClearAll_Click();
    void cmdSave_Click();
    void cmdPrintSave_Click();

protected:
    explicit CashLineWindow(QWidget* parent);

    // Attaches the frame (CashWindow::attach) and the line entry with the window's rules to the
    // form's buttons cmdClearRow, cmdClearAll, cmdSave, cmdPrintSave, cmdClose; the entry shows
    // its totals in the form's lblTotal. `passOver` are the columns a commit writes back as they
    // stand, the cursor moving on.
    template <typename Form>
    void attach(EntryGridConfig grid, Form& form, cash::CashLineEntry::Rules rules,
                QList<int> passOver) {
        attachLines(std::move(grid),
                    {form.cmdClearRow, form.cmdClearAll, form.cmdSave, form.cmdPrintSave,
                     form.cmdClose, form.lblTotal},
                    std::move(rules), std::move(passOver));
    }

    // The grid's calls.
    void txtEntry_DblClick() override;
    void cmdEntry_Click() override;
    void flexMSEntry_DblClick() override;
    void flexMSEntry_EnterCell() override;
    void flexMSEntry_GotFocus() override;

    void refreshCancelButton();
    void showTotal();
    // Empties the grid's lines and, with `blnClearAll`, the total; the cursor on the first code.
    void clearLines(bool blnClearAll);

    // Before Save and Print: what the window's boxes show is what it posts. Text typed into the
    // lines' editor and not entered is entered first, as Enter would (a window adds its lookup
    // boxes); false when that was refused, and nothing is posted.
    virtual bool settled();
    // The posting of Save (`print` false) and of Print: False when refused or failed, the window
    // as it stands.
    virtual bool saveLines(bool print) = 0;
    // After Print's posting: the slip.
    virtual void printSlip() = 0;
    // After a posting and its slip, the lines cleared.
    virtual void posted() {}
    // The line about to be cancelled.
    virtual void cancelling(int row) { Q_UNUSED(row); }

    std::unique_ptr<cash::CashLineEntry> lines_;

private:
    struct Controls {
        QPushButton* cmdClearRow = nullptr;
        QPushButton* cmdClearAll = nullptr;
        QPushButton* cmdSave = nullptr;
        QPushButton* cmdPrintSave = nullptr;
        QPushButton* cmdClose = nullptr;
        QLabel* lblTotal = nullptr;
    };
    void attachLines(EntryGridConfig grid, const Controls& controls,
                     cash::CashLineEntry::Rules rules, QList<int> passOver);
    void post(bool print);

    Controls controls_;
    QList<int> passOver_;
};
