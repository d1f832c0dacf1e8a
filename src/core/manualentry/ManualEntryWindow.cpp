/*
 * Builds the shared base of the manual entry dialogs. setUpLines() creates the EntryGrid and the
 * EntryLines over it and wires the form's buttons, and the grid's events are handed on to those
 * lines. Save and Print run through saveLines() and saveAndPrint(). Their once-per-patient flags
 * live in posted_, and a Pass object spends the global quantity-and-amount confirmation when each
 * pass ends. postReadyLines() and stockCardLine() give subclasses the common way to write rows,
 * and closing asks mayClose() first.
 */
#include "core/manualentry/ManualEntryWindow.h"

#include "core/Posting.h"
#include "core/StockCard.h"
#include "core/WindowKit.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/mdlMain.h"
#include "platform/AppError.h"
#include "platform/MsgBox.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>

#include <exception>

ManualEntryWindow::ManualEntryWindow(QWidget* parent) : QDialog(parent) {}

ManualEntryWindow::~ManualEntryWindow() = default;

QLabel* ManualEntryWindow::lblPatInfo(int index) const {
    return findChild<QLabel*>(QStringLiteral("lblPatInfo_%1").arg(index));
}

void ManualEntryWindow::setUpLines(EntryGridConfig layout, EntryLines::Columns columns,
                                   Calls calls) {
    columns_ = columns;
    entry_ = new EntryGrid(*this, *this, std::move(layout));
    // The default substitute reads lines_ when it is called, not when it is made, so it still
    // works although lines_ is only built by the next statement.
    std::function<bool()> substitute = calls.substitute;
    if (!substitute)
        substitute = [this] { return lines_->SubstituteDrug(); };
    lines_ = std::make_unique<EntryLines>(
        *this, *entry_, columns,
        EntryLines::Window{.showTotal = std::move(calls.showTotal),
                           .itemLookup = std::move(calls.itemLookup),
                           .substitute = std::move(substitute),
                           .amountFormat = calls.amountFormat,
                           .amount = std::move(calls.amount),
                           .largeLineAfterStockRefusal = calls.largeLineAfterStockRefusal,
                           .ready = [this](int row) { return CanSaveRow(qint16(row)); }});

    clearRow_ = findChild<QPushButton*>(QStringLiteral("cmdClearRow"));
    save_ = findChild<QPushButton*>(QStringLiteral("cmdSave"));
    printSave_ = findChild<QPushButton*>(QStringLiteral("cmdPrintSave"));
    if (clearRow_)
        connect(clearRow_, &QPushButton::clicked, this, [this] { cmdClearRow_Click(); });
    // Save checks settled() inside cmdSave_Click(), but Print checks it here, so a direct call to
    // cmdPrintSave_Click() skips settling the boxes.
    connect(save_, &QPushButton::clicked, this, kit::guarded([this] { cmdSave_Click(); }));
    connect(printSave_, &QPushButton::clicked, this, kit::guarded([this] {
                if (settled())
                    cmdPrintSave_Click();
            }));
    connect(findChild<QPushButton*>(QStringLiteral("cmdClose")), &QPushButton::clicked, this,
            &ManualEntryWindow::cmdClose_Click);
}

// --- the grid's calls ---------------------------------------------------------------------------

void ManualEntryWindow::txtEntry_DblClick() {
    lines_->EditorDoubleClicked();
}

void ManualEntryWindow::cmdEntry_Click() {
    lines_->ButtonClicked();
}

void ManualEntryWindow::flexMSEntry_DblClick() {
    lines_->GridDoubleClicked();
}

void ManualEntryWindow::flexMSEntry_EnterCell() {
    refreshButtons();
}

void ManualEntryWindow::flexMSEntry_GotFocus() {
    refreshButtons();
}

// --- the item -----------------------------------------------------------------------------------

bool ManualEntryWindow::substituteFromList(const std::function<bool(const QString& code)>& take) {
    const QString code = mdlMain::DrugListComponent->ShowList();
    // An empty code means the list gave no pick; a drug already on another line is refused before
    // `take` ever sees it.
    if (code.isEmpty())
        return false;
    if (lines_->OnAnotherLine(code))
        return false;
    return take(code);
}

bool ManualEntryWindow::fillActiveItem(int row) {
    if (EntryLines::Inactive())
        return false;
    lines_->FillItem(row);
    return true;
}

// --- the buttons the lines decide ---------------------------------------------------------------

void ManualEntryWindow::refreshButtons() {
    lines_->RefreshButtons(*clearRow_, *save_, *printSave_);
}

bool ManualEntryWindow::clearLine() {
    // Clear Row is turned off only when the line really was blanked; a declined question leaves
    // the buttons as they were.
    if (!lines_->ClearLine())
        return false;
    clearRow_->setEnabled(false);
    return true;
}

void ManualEntryWindow::cmdClearRow_Click() {
    clearLine();
}

// --- posting ------------------------------------------------------------------------------------

void ManualEntryWindow::setUpPosting(PostingRules rules) {
    rules_ = rules;
}

void ManualEntryWindow::windowLoaded() {
    // Resets all three flags, including blnPrinting, and spends any confirmation left over from an
    // earlier use of the window.
    posted_ = Posted();
    endPosting();
}

void ManualEntryWindow::newPatient() {
    // blnPrinting is left alone because it is only true inside saveAndPrint()'s scoped block.
    posted_.blnSaved = false;
    posted_.blnPrinted = false;
}

void ManualEntryWindow::endPosting() {
    // gblnLimitsConfirmed is global, so a window without the question must not clear an answer
    // that another window depends on.
    if (rules_.limitsQuestion)
        mdlMain::gblnLimitsConfirmed = false;
}

ManualEntryWindow::Pass::Pass(ManualEntryWindow& window)
    : window_(window), failures_(std::uncaught_exceptions()) {}

ManualEntryWindow::Pass::~Pass() {
    if (!kept_ && std::uncaught_exceptions() == failures_)
        window_.endPosting();
}

void ManualEntryWindow::cmdSave_Click() {
    kit::runGuarded([this] {
        if (settled())
            Save();
    });
}

bool ManualEntryWindow::settled() {
    return entry_->SettleEditor();
}

ManualEntryWindow::Saved ManualEntryWindow::saveLines() {
    Pass pass(*this);
    // Returns before Save is disabled, and the Pass still spends the answer on this normal return.
    if (rules_.oncePerPatient && posted_.blnSaved)
        return {Saved::AlreadySaved};
    save_->setEnabled(false);
    QString number;
    try {
        number = postLines();
    } catch (const platform::AppError& e) {
        kit::showFailure(e);
        refreshButtons();
        return {Saved::Failed};
    }
    if (number.isEmpty()) {
        // Nothing was posted, so the confirmation is kept for the next try.
        pass.keepAnswer();
        refreshButtons();
        return {Saved::NothingPosted};
    }
    rules_.slip->setText(QStringLiteral(" ") + number);
    // While Print runs, the window stays filled so printSlip() can read it; saveAndPrint() then
    // empties it itself.
    if (!posted_.blnPrinting)
        waitForPatient();
    posted_.blnSaved = true;
    return {Saved::Posted, number};
}

ManualEntryWindow::Printed ManualEntryWindow::saveAndPrint() {
    // Save() may create its own Pass in saveLines(). The inner pass ends the posting when Save()
    // returns and this one ends it again, which is harmless because endPosting() only clears a
    // flag.
    const Pass pass(*this);
    if (rules_.oncePerPatient && posted_.blnPrinted)
        return Printed::AlreadyPrinted;
    printSave_->setEnabled(false);
    Saved saved;
    {
        // The rollback restores blnPrinting when the block ends, even if Save() throws.
        const QScopedValueRollback forPrint(posted_.blnPrinting, true);
        saved = Save();
    }
    if (!saved.wentThrough()) {
        refreshButtons();
        return Printed::NotSaved;
    }
    posted_.blnPrinted = printSlip();
    // The window is emptied even when the print failed, so the posted lines cannot be saved a
    // second time.
    waitForPatient();
    return posted_.blnPrinted ? Printed::Printed : Printed::NotPrinted;
}

QString ManualEntryWindow::postLines() {
    return QString();
}

bool ManualEntryWindow::printSlip() {
    return false;
}

void ManualEntryWindow::waitForPatient() {}

QString ManualEntryWindow::postReadyLines(mdlMain::Posting& posting,
                                          const std::function<void(int row)>& write) {
    suite::DrugObject& drug = mdlMain::DrugComponent->Drug;
    // Row 0 is never posted. Rows refused by CanSaveRow, or whose code the drug component cannot
    // find, are skipped without a message.
    for (int row = 1; row < entry_->Rows(); ++row) {
        if (!CanSaveRow(qint16(row)) || !drug.SearchDrug(entry_->Text(row, columns_.code)))
            continue;
        write(row);
    }
    // The test counts what `write` actually wrote, not the rows it visited, so a callback that
    // writes nothing leads to no commit.
    if (posting.linesWritten() == 0)
        return QString();
    posting.commit();
    return posting.number();
}

mdlMain::StockCardLine ManualEntryWindow::stockCardLine(int row, const QString& item) const {
    mdlMain::StockCardLine line;
    mdlMain::FillSessionFields(line);
    line.itemCode = item;
    line.quantity = entry_->Value(row, columns_.quantity);
    line.secondQuantity = qint16(0);
    line.amount = platform::Money::leading(entry_->Text(row, columns_.amount));
    line.dosage = entry_->Text(row, columns_.dosage);
    line.location = QStringLiteral("20");
    line.position26 = qint16(0);
    // Stored with the line, so that no list or report gives a discount again; a window that
    // gives one sets it.
    line.discount = platform::Money();
    return line;
}

// --- leaving ------------------------------------------------------------------------------------

void ManualEntryWindow::cmdClose_Click() {
    close();
}

void ManualEntryWindow::reject() {
    // Esc goes through close(), so closeEvent() asks mayClose() instead of letting QDialog reject
    // without asking.
    cmdClose_Click();
}

bool ManualEntryWindow::mayClose() {
    return kit::mayLeave(entry_->CanSave(), platform::vbInformation);
}

void ManualEntryWindow::closeEvent(QCloseEvent* event) {
    if (!mayClose()) {
        event->ignore();
        return;
    }
    event->accept();
    // Sets the dialog's result to Rejected once the close has been accepted.
    QDialog::done(QDialog::Rejected);
}
