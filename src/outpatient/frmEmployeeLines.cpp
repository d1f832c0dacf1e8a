// The employee window's lines (the item and dosage lookups, the quantity's commit, clearing a
// line), the totals, and the employee discount rate with its type A panel.

#include "outpatient/frmEmployee.h"

#include "core/Conversions.h"
#include "core/ItemHelpers.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/entrygrid/EntryLines.h"
#include "core/mdlMain.h"
#include "outpatient/frmEntryOP.h"
#include "platform/MsgBox.h"
#include "platform/widgets/FlexGrid.h"
#include "ui_frmEmployee.h"

#include <QKeyEvent>
#include <QTimer>

using namespace mdlMain;

namespace {

const QString kTwoDigits = QStringLiteral("#####00.00");

} // namespace

double frmEmployee::NetUnitPrice(double priceIn, bool takesDiscount, double rate) {
    return takesDiscount ? priceIn - priceIn * rate / 100 : priceIn;
}

// --- the grid's calls ---------------------------------------------------------------------------

void frmEmployee::txtEntry_DblClick() {
    lines_->EditorDoubleClicked();
}

void frmEmployee::cmdEntry_Click() {
    lines_->ButtonClicked();
}

void frmEmployee::flexMSEntry_EnterCell() {
    refreshButtons();
}

void frmEmployee::flexMSEntry_GotFocus() {
    refreshButtons();
}

// A line counts once it has an item, a dosage and a quantity; an item of price 0 counts too.
bool frmEmployee::CanSaveRow(qint16 intRow) {
    return !entry_->BlankRow(intRow) && entry_->Value(intRow, colQuantity) > 0 &&
           !entry_->Text(intRow, colDosage).trimmed().isEmpty() &&
           !entry_->Text(intRow, colCode).trimmed().isEmpty();
}

bool frmEmployee::CanSave() {
    return entry_->CanSave();
}

QString frmEmployee::TotalCharges() {
    double sum = 0;
    for (int row = 1; row < entry_->Rows(); ++row)
        if (CanSaveRow(qint16(row)))
            sum += entry_->Value(row, colAmount);
    return conv::format(sum, QStringLiteral("######0.00"));
}

// --- the item -----------------------------------------------------------------------------------

double frmEmployee::rate() const {
    return conv::leadingNumber(ui->txtDiscount->text());
}

void frmEmployee::priceItem(int row) {
    const suite::DrugObject& drug = DrugComponent->Drug;
    const double priceIn = drug.Invent.SellingPriceIn;
    const double net = NetUnitPrice(priceIn, drug.SeniorCitizenDiscounted, rate());
    entry_->SetText(row, colDescription, drug.DrugName + QStringLiteral(" ") + drug.Description);
    entry_->SetText(row, colStock, conv::plainNumber(drug.Invent.StockOnHand));
    entry_->SetText(row, colPrice, conv::plainNumber(net));
    entry_->SetText(row, colUnitDiscount,
                    drug.SeniorCitizenDiscounted ? conv::plainNumber(priceIn - net) : QString());
}

// The item typed (a name goes through the drug list): never twice, never an inactive one. No
// barcode rule and no regulated-drug check in this window.
void frmEmployee::itemLookup() {
    QString code = entry_->EditorText();
    if (!conv::isNumeric(code)) {
        code = DrugListComponent->ShowList(code);
        entry_->SetEditorText(code);
    }
    if (IsDuplicateGridEntry(*entry_->flexMSEntry(), colCode, code, 1)) {
        if (!code.isEmpty())
            platform::MsgBox(QStringLiteral("The same medicine was already requested"),
                             platform::vbExclamation);
        lines_->StoreEntry(false);
        return;
    }
    suite::DrugObject& drug = DrugComponent->Drug;
    if (!drug.SearchDrug(code, QStringLiteral("20"), true)) {
        lines_->StoreEntry(false);
        return;
    }
    if (drug.Status) {
        platform::MsgBox(QStringLiteral("The drug was set to inactive."), platform::vbInformation,
                         QStringLiteral("MESSAGE"));
        lines_->StoreEntry(false);
        return;
    }
    const int row = entry_->Row();
    priceItem(row);
    if (entry_->Value(row, colQuantity) > 0) {
        entry_->SetText(row, colAmount,
                        conv::format(entry_->Value(row, colPrice) * entry_->Value(row, colQuantity),
                                     QStringLiteral("######0.00")));
        refreshLabels(Refresh::Lookup);
    }
    lines_->StoreEntry(true);
}

// The over-stock dialog's "find substitute drug": another item for the line, which must pass the
// same checks as a code typed into it.
bool frmEmployee::substituteDrug() {
    const QString code = DrugListComponent->ShowList();
    if (code.isEmpty())
        return false;
    if (lines_->OnAnotherLine(code))
        return false;
    suite::DrugObject& drug = DrugComponent->Drug;
    if (!drug.SearchDrug(code, QStringLiteral("20"), true)) {
        platform::MsgBox(QStringLiteral("Drug code not found!"), platform::vbExclamation);
        return false;
    }
    if (drug.Status) {
        platform::MsgBox(QStringLiteral("The drug was set to inactive."), platform::vbInformation,
                         QStringLiteral("MESSAGE"));
        return false;
    }
    const int row = entry_->Row();
    entry_->SetText(row, colCode, drug.DrugCode);
    priceItem(row);
    return true;
}

void frmEmployee::cmdClearRow_Click() {
    if (lines_->ClearLine()) {
        ui->cmdClearRow->setEnabled(false);
        refreshLabels(Refresh::Clear);
    }
}

// --- the totals ---------------------------------------------------------------------------------

// Gross is the sum of the complete lines' amounts; the discount label is the rate applied to it.
void frmEmployee::refreshLabels(Refresh after) {
    const double r = rate();
    const QString total = TotalCharges();
    ui->lblGross->setText(
        QStringLiteral(" ") +
        (after == Refresh::Lookup ? total : conv::format(conv::leadingNumber(total), kTwoDigits)));
    const double gross = conv::leadingNumber(ui->lblGross->text());
    const QString discountPattern =
        after == Refresh::Lookup ? QStringLiteral("#######.00") : kTwoDigits;
    ui->lblDiscount->setText(QStringLiteral(" ") + conv::format(r / 100 * gross, discountPattern));
    const double discount = conv::leadingNumber(ui->lblDiscount->text());
    const QString netPattern = after == Refresh::Lookup   ? QStringLiteral("#######.00")
                               : after == Refresh::Commit ? QStringLiteral("####0.00")
                                                          : kTwoDigits;
    ui->lblNet->setText(QStringLiteral(" ") + conv::format(gross - discount, netPattern));
    refreshButtons();
}

// --- the rate -----------------------------------------------------------------------------------

void frmEmployee::chkTypeA_Click() {
    kit::runGuarded([this] {
        const bool ticked = ui->chkTypeA->isChecked();
        if (ticked) {
            ui->chkTypeB->setChecked(false);
            ui->TypeB->setEnabled(false);
            ui->cmdApplyB->setEnabled(false);
        }
        ui->TypeA->setEnabled(ticked);
        ui->cmdApplyA->setEnabled(ticked);
        if (!ticked)
            RemoveDiscounts();
    });
}

void frmEmployee::cmdApplyA_Click() {
    kit::runGuarded([this] {
        ui->txtDiscount->setText(QString(ui->cmbA->currentText()).remove(QLatin1Char('%')));
        refreshLabels(Refresh::Rate);
    });
}

void frmEmployee::RemoveDiscounts() {
    ui->txtDiscount->setText(QStringLiteral("0"));
    refreshLabels(Refresh::Rate);
}

// Leaving the rate box: a rate above 100 keeps the focus there; any other gives the discount
// and net of the gross shown.
void frmEmployee::txtDiscount_LostFocus() {
    const double r = rate();
    if (r > 100) {
        QTimer::singleShot(0, ui->txtDiscount, [box = ui->txtDiscount] { box->setFocus(); });
        return;
    }
    const double gross = conv::leadingNumber(ui->lblGross->text());
    ui->lblDiscount->setText(QStringLiteral(" ") + conv::format(r / 100 * gross, kTwoDigits));
    const double discount = conv::leadingNumber(ui->lblDiscount->text());
    ui->lblNet->setText(QStringLiteral(" ") + conv::format(gross - discount, kTwoDigits));
}

bool frmEmployee::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->txtDiscount) {
        if (event->type() == QEvent::FocusOut) {
            txtDiscount_LostFocus();
        } else if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                if (entry_->flexMSEntry()->isEnabled())
                    entry_->SetGridFocus();
                return true;
            }
            const QString text = key->text();
            if (!text.isEmpty() && text.at(0).isPrint()) {
                // Digits and the point make a rate, at most three characters of it; the keys
                // that move and erase pass.
                if (!text.at(0).isDigit() && !QStringLiteral(".!\"%&'(").contains(text.at(0)))
                    return true;
                const QLineEdit& box = *ui->txtDiscount;
                if (box.text().size() - box.selectedText().size() >= 3)
                    return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
