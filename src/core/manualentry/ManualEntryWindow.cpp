#include "core/manualentry/ManualEntryWindow.h"

#include "core/Posting.h"
#include "core/StockCard.h"
#include "core/WindowKit.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/mdlMain.h"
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
                           .amount = std::move(calls.amount),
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

// --- the item -----------------------------------------------------------------------------------

bool ManualEntryWindow::substituteFromList(const std::function<bool(const QString& code)>& take) {
    const QString code = mdlMain::DrugListComponent->ShowList();
    if (code.isEmpty())
        return false;
    if (lines_->OnAnotherLine(code))
        return false;
    return take(code);
}

bool ManualEntryWindow::pharmacyItem(const QString& code) {
    if (mdlMain::DrugComponent->Drug.SearchDrug(code, QStringLiteral("20"), true))
        return true;
    platform::MsgBox(QStringLiteral("Drug code not found!"), platform::vbExclamation);
    return false;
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
    if (!lines_->ClearLine())
        return false;
    clearRow_->setEnabled(false);
    return true;
}

void ManualEntryWindow::cmdClearRow_Click() {
    clearLine();
}

// --- the manual posting windows' save and print ------------------------------------------------

ManualEntryWindow::SaveResult ManualEntryWindow::postOnce(const std::function<QString()>& post,
                                                          QLabel& slip,
                                                          const std::function<void()>& empty) {
    QString number;
    const SaveResult result = EntryLines::PostOnce(posted_.blnSaved, *save_, post, number);
    if (result == SaveResult::Refused)
        refreshButtons();
    if (result != SaveResult::Posted)
        return result;
    slip.setText(QStringLiteral(" ") + number);
    if (!posted_.blnPrinting)
        empty();
    posted_.blnSaved = true;
    return SaveResult::Posted;
}

void ManualEntryWindow::printPosted(const std::function<SaveResult()>& save,
                                    const std::function<bool()>& print,
                                    const std::function<void()>& empty) {
    if (!posted_.blnPrinted) {
        printSave_->setEnabled(false);
        posted_.blnPrinting = true;
        const SaveResult saved = save();
        posted_.blnPrinting = false;
        if (saved == SaveResult::Refused) {
            refreshButtons();
        } else {
            posted_.blnPrinted = print();
            empty();
        }
    }
    mdlMain::gblnLimitsConfirmed = false;
}

QString ManualEntryWindow::postReadyLines(mdlMain::Posting& posting,
                                          const std::function<void(int row)>& write) {
    suite::DrugObject& drug = mdlMain::DrugComponent->Drug;
    for (int row = 1; row < entry_->Rows(); ++row) {
        if (!CanSaveRow(qint16(row)) || !drug.SearchDrug(entry_->Text(row, columns_.code)))
            continue;
        write(row);
    }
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
