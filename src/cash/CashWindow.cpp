// The frame of the cash windows and the line keying the assessment and the replacement share.

#include "cash/CashWindow.h"

#include "core/Conversions.h"
#include "core/WindowKit.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/mdlMain.h"
#include "platform/MsgBox.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

using namespace cash;

// --- the frame ----------------------------------------------------------------------------------

CashWindow::CashWindow(QWidget* parent) : QDialog(parent) {}

CashWindow::~CashWindow() = default;

// The window is passed twice to EntryGrid: once as its parent widget and once as the EntryGridHost
// that receives the grid's calls. Form_Load is guarded, so a failing load is reported and the
// window stays open.
void CashWindow::attach(EntryGridConfig grid, QPushButton& close) {
    kit::fixEntryWindow(*this);
    entry_ = new EntryGrid(*this, *this, std::move(grid));
    connect(&close, &QPushButton::clicked, this, &CashWindow::cmdClose_Click);
    kit::loadOnFirstShow(*this, kit::Placement::CentreOnScreen,
                         kit::guarded([this] { Form_Load(); }));
}

// The activation hook runs before the base handler, and the event always continues to
// QDialog::event afterwards.
bool CashWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate)
        kit::runGuarded([this] { Form_Activate(); });
    return QDialog::event(event);
}

bool CashWindow::unsavedLines() const {
    return entry_->CanSave();
}

void CashWindow::cmdClose_Click() {
    close();
}

// Esc goes through close() rather than QDialog::reject, so closeEvent can still ask about unsaved
// lines.
void CashWindow::reject() {
    cmdClose_Click();
}

void CashWindow::closeEvent(QCloseEvent* event) {
    // When the exit has already been confirmed globally, the window closes without asking.
    // Otherwise, ignoring the event keeps the dialog open with its lines intact.
    if (!mdlMain::gblnExitConfirmed && !kit::mayLeave(unsavedLines(), platform::vbInformation)) {
        event->ignore();
        return;
    }
    event->accept();
    leaving();
    // leaving() runs before done(Rejected), which ends a modal showing.
    QDialog::done(QDialog::Rejected);
}

// --- the line keying ----------------------------------------------------------------------------

CashLineWindow::CashLineWindow(QWidget* parent) : CashWindow(parent) {}

CashLineWindow::~CashLineWindow() = default;

// controls_ and passOver_ must be stored first. Creating the line entry needs the *entry_ that
// CashWindow::attach creates, so it has to come after attach.
void CashLineWindow::attachLines(EntryGridConfig grid, const Controls& controls,
                                 CashLineEntry::Rules rules, QList<int> passOver) {
    controls_ = controls;
    passOver_ = std::move(passOver);
    CashWindow::attach(std::move(grid), *controls.cmdClose);
    rules.showTotal = [this] { showTotal(); };
    lines_ = std::make_unique<CashLineEntry>(*this, *entry_, std::move(rules));

    connect(controls.cmdClearRow, &QPushButton::clicked, this,
            kit::guarded([this] { cmdClearRow_Click(); }));
    connect(controls.cmdClearAll, &QPushButton::clicked, this, &CashLineWindow::cmdClearAll_Click);
    connect(controls.cmdSave, &QPushButton::clicked, this, &CashLineWindow::cmdSave_Click);
    connect(controls.cmdPrintSave, &QPushButton::clicked, this,
            &CashLineWindow::cmdPrintSave_Click);
}

// A double click on the quantity column commits the line. A double click on a passOver column
// accepts the text as it stands: with frmCashEntry's {colAmount, colRemarks}, the amount is
// written back unchanged. Any other column opens the lookup.
void CashLineWindow::txtEntry_DblClick() {
    const int col = entry_->Col();
    if (col == colQuantity)
        lines_->CommitQuantity();
    else if (passOver_.contains(col))
        // Read-only: written back as it stands, and the cursor moves on.
        entry_->AcceptEntry();
    else
        lines_->Lookup();
}

void CashLineWindow::cmdEntry_Click() {
    lines_->Lookup();
}

void CashLineWindow::flexMSEntry_DblClick() {
    lines_->ChangePrice();
}

void CashLineWindow::flexMSEntry_EnterCell() {
    refreshCancelButton();
}

void CashLineWindow::flexMSEntry_GotFocus() {
    refreshCancelButton();
}

void CashLineWindow::refreshCancelButton() {
    const int row = entry_->Row();
    // Cancel is enabled only on row 1 or later, and only when that row is not blank.
    controls_.cmdClearRow->setEnabled(row >= 1 && !entry_->BlankRow(qint16(row)));
}

bool CashLineWindow::CanSaveRow(qint16 intRow) {
    return lines_->Complete(intRow);
}

void CashLineWindow::showTotal() {
    controls_.lblTotal->setText(entry_->TotalCharges());
}

void CashLineWindow::cmdClearRow_Click() {
    // Cancel is disabled only when CancelLine reports that a line was cancelled. The cancelling
    // hook is called for the row about to go.
    if (lines_->CancelLine([this](int row) { cancelling(row); }))
        controls_.cmdClearRow->setEnabled(false);
}

void CashLineWindow::cmdClearAll_Click() {
    ClearAll(true);
}

// The lines are renumbered after being emptied, then the cursor goes to the first code.
void CashLineWindow::clearLines(bool blnClearAll) {
    entry_->ClearAll();
    entry_->NumberLines();
    if (blnClearAll)
        controls_.lblTotal->clear();
    entry_->SetCurrentCell(1, colCode);
    // Nothing to cancel on an empty line, also before the grid first takes the focus.
    refreshCancelButton();
}

// --- Save and Print -----------------------------------------------------------------------------

void CashLineWindow::cmdSave_Click() {
    post(false);
}

void CashLineWindow::cmdPrintSave_Click() {
    post(true);
}

bool CashLineWindow::settled() {
    return entry_->SettleEditor();
}

void CashLineWindow::post(bool print) {
    kit::runGuarded([this, print] {
        // saveLines runs only when settled() succeeds. A refused or failed save returns with no
        // slip and no clearing. Failures are reported by runGuarded.
        if (!settled() || !saveLines(print))
            return;
        if (print)
            printSlip();
        ClearAll(true);
        posted();
    });
}
