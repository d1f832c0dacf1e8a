#include "core/manualentry/ManualEntryWindow.h"

#include "core/WindowKit.h"
#include "core/entrygrid/EntryGrid.h"
#include "platform/MsgBox.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

ManualEntryWindow::ManualEntryWindow(QWidget* parent) : QDialog(parent) {}

ManualEntryWindow::~ManualEntryWindow() = default;

QLabel* ManualEntryWindow::lblPatInfo(int index) const {
    return findChild<QLabel*>(QStringLiteral("lblPatInfo_%1").arg(index));
}

void ManualEntryWindow::setUpLines(EntryGridConfig layout, EntryLines::Columns columns,
                                   Calls calls) {
    columns_ = columns;
    entry_ = new EntryGrid(*this, *this, std::move(layout));
    std::function<bool()> substitute = calls.substitute;
    if (!substitute)
        substitute = [this] { return lines_->SubstituteDrug(); };
    lines_ = std::make_unique<EntryLines>(
        *this, *entry_, columns,
        EntryLines::Window{.showTotal = std::move(calls.showTotal),
                           .itemLookup = std::move(calls.itemLookup),
                           .substitute = std::move(substitute),
                           .amountFormat = calls.amountFormat,
                           .largeLineAfterStockRefusal = calls.largeLineAfterStockRefusal,
                           .ready = [this](int row) { return CanSaveRow(qint16(row)); }});

    clearRow_ = findChild<QPushButton*>(QStringLiteral("cmdClearRow"));
    save_ = findChild<QPushButton*>(QStringLiteral("cmdSave"));
    printSave_ = findChild<QPushButton*>(QStringLiteral("cmdPrintSave"));
    if (clearRow_)
        connect(clearRow_, &QPushButton::clicked, this, [this] { cmdClearRow_Click(); });
    connect(save_, &QPushButton::clicked, this, kit::guarded([this] { cmdSave_Click(); }));
    connect(printSave_, &QPushButton::clicked, this,
            kit::guarded([this] { cmdPrintSave_Click(); }));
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

// --- the buttons the lines decide ---------------------------------------------------------------

void ManualEntryWindow::refreshButtons() {
    lines_->RefreshButtons(*clearRow_, *save_, *printSave_);
}

bool ManualEntryWindow::clearLine() {
    if (!lines_->ClearLine())
        return false;
    clearRow_->setEnabled(false);
    return true;
}

void ManualEntryWindow::cmdClearRow_Click() {
    clearLine();
}

// --- leaving ------------------------------------------------------------------------------------

void ManualEntryWindow::cmdClose_Click() {
    close();
}

void ManualEntryWindow::reject() {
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
    QDialog::done(QDialog::Rejected);
}
