// The request windows' lines: loading a pending request, the scan confirmation with the four
// answers of "CODE NOT ACCEPTED", the dosage lookup, the issued quantity's commit, cancel and
// delay, the senior-citizen discount and the rules the posting relies on. A scanner types the
// code and Enter, so the whole confirmation runs from the keyboard.

#include "core/requests/RequestLines.h"

#include "core/Conversions.h"
#include "core/ItemHelpers.h"
#include "core/LineLimits.h"
#include "core/PharmacyLocation.h"
#include "core/PostingChecks.h"
#include "core/entrygrid/EntryEditor.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/entrygrid/GridPictures.h"
#include "core/entrygrid/LineMarkers.h"
#include "core/frmMessageBoxBarCode.h"
#include "core/frmOverQty.h"
#include "core/frmOverStock.h"
#include "core/mdlMain.h"
#include "platform/Modal.h"
#include "platform/MsgBox.h"
#include "platform/db/Recordset.h"
#include "platform/widgets/FlexGrid.h"

using namespace mdlMain;

namespace requests {
namespace {

const QString kUseTheBarcode = QStringLiteral("Please use the barcode!!!");
const QString kInactiveForFill =
    QStringLiteral("The drug was set to inactive.  Please refer to pharmacy warehouse staff.");
const QString kAlreadyRequested = QStringLiteral("The same medicine was already requested");

QString amountText(platform::Money amount) {
    return amount.format(QStringLiteral("######.00"));
}

// An amount less the senior-citizen rate (rounded to the centavo once), as plain number text.
QString discounted(platform::Money full, double rate) {
    return (full - full.percent(rate)).plain();
}

} // namespace

platform::Money Host::unitPrice(const EntryGrid& grid, int row) const {
    return grid.Amount(row, colPrice);
}

Lines::Lines(EntryGrid& grid, Host& host, Layout layout, bool& itemResolved)
    : grid_(grid), host_(host), layout_(std::move(layout)), itemResolved_(itemResolved) {}

// --- loading ------------------------------------------------------------------------------------

bool Lines::FillLine(int line, const db::Recordset& request) {
    const bool generic = conv::toFlag(request.field(QStringLiteral("IsGeneric")));
    const QString requested = request.text(QStringLiteral("Drug Code"));
    suite::DrugObject& drug = DrugComponent->Drug;
    if (generic ? !drug.Generic.Search(conv::leadingNumber(requested))
                : !drug.SearchDrug(requested))
        return false;

    platform::FlexGrid& grid = *grid_.flexMSEntry();
    grid.setRows(line + 1);
    const int row = line;
    auto set = [&](int col, const QString& text) {
        if (col >= 0)
            grid.setTextMatrix(row, col, text);
    };
    const QString none;
    set(colLine, QString::number(line) + (generic ? QStringLiteral("+") : none));
    set(colDosage, request.text(QStringLiteral("Dosage")));
    set(colRequested, conv::plainText(request.field(QStringLiteral("Quantity"))));
    set(colIssued, QStringLiteral("0"));
    set(colRemarks, request.text(QStringLiteral("Remarks")));
    set(colRequestNumber, conv::plainText(request.field(QStringLiteral("RequestNumber"))));
    set(colNurse, request.text(QStringLiteral("user")));
    set(colRequestDate, request.text(QStringLiteral("Request Date")));
    set(colDiscountMark, none);
    set(layout_.colBarcode, request.text(QStringLiteral("Barcode")));
    set(layout_.colScanned, layout_.scannedAtLoad);
    set(layout_.colFinished, none);
    set(layout_.colLot, none);
    if (generic) {
        set(colCode, requested);
        set(colDescription, QStringLiteral("G: ") + drug.Generic.GenericName);
        set(colStock, QStringLiteral("n/a"));
        set(colAmount, none);
        set(colPrice, QStringLiteral("n/a"));
        set(colOldAmount, none);
        set(colRequestedItem, requested);
        set(colGenericPending, LineMarkers::Flag);
        set(colGenericRequest, LineMarkers::Flag);
        set(colGenericName, drug.Generic.GenericName);
        set(layout_.colSellPriceOut, none);
        set(layout_.colChargedPrice, none);
    } else {
        const platform::Money price =
            layout_.outPatientPrice ? drug.Invent.SellingPriceOut : drug.Invent.SellingPriceIn;
        set(colCode, drug.DrugCode);
        set(colDescription, drug.DrugName + QStringLiteral(" ") + drug.Description);
        set(colStock, conv::plainNumber(drug.Invent.StockOnHand));
        set(colAmount,
            price.times(grid_.Value(row, colIssued)).format(QStringLiteral("#####0.00")));
        set(colPrice, price.plain());
        const QVariant requestAmount = request.field(QStringLiteral("Amount"));
        set(colOldAmount,
            requestAmount.isNull() ? none : platform::Money::fromValue(requestAmount).plain());
        set(colRequestedItem, drug.DrugCode);
        set(colGenericPending, none);
        set(colGenericRequest, none);
        set(colGenericName, none);
        set(layout_.colSellPriceOut, drug.Invent.SellingPriceOut.plain());
        set(layout_.colChargedPrice, drug.Invent.SellingPriceIn.plain());
    }
    grid.setCellPicture(row, colDiscount, GridPictures::ilsGrid(1));
    return true;
}

// --- what the posting relies on -----------------------------------------------------------------

bool Lines::CanSaveRow(qint16 row) const {
    if (grid_.BlankRow(row) || grid_.Text(row, layout_.colFinished) != LineMarkers::Scanned)
        return false;
    if (grid_.Text(row, colIssued).trimmed() == LineMarkers::XXX)
        return true;
    return grid_.Value(row, colIssued) > 0 && grid_.Amount(row, colAmount) > platform::Money() &&
           grid_.Value(row, layout_.colScanned) == 1 &&
           !grid_.Text(row, colDosage).trimmed().isEmpty() &&
           !grid_.Text(row, colCode).trimmed().isEmpty() &&
           grid_.Text(row, colGenericPending) != LineMarkers::Flag;
}

qint16 Lines::InactiveDrugs() const {
    suite::DrugObject& drug = DrugComponent->Drug;
    for (int row = 1; row < grid_.Rows(); ++row) {
        if (!CanSaveRow(qint16(row)) || grid_.Text(row, colDosage) == LineMarkers::CANCELLED)
            continue;
        if (drug.SearchDrug(grid_.Text(row, colCode).trimmed()) && drug.Status)
            return qint16(row);
    }
    return 0;
}

bool Lines::holdsLine(int row) const {
    return row >= 1 && row < grid_.Rows() && !grid_.BlankRow(qint16(row));
}

// --- the item of a line -------------------------------------------------------------------------

void Lines::writeItem(int row, const QString& code, const suite::DrugObject& drug) {
    const platform::Money price =
        layout_.outPatientPrice ? drug.Invent.SellingPriceOut : drug.Invent.SellingPriceIn;
    grid_.SetText(row, colCode, code);
    grid_.SetText(row, colDescription, drug.DrugName + QStringLiteral(" ") + drug.Description);
    grid_.SetText(row, colStock, conv::plainNumber(drug.Invent.StockOnHand));
    grid_.SetText(row, colPrice, price.plain());
    if (layout_.colChargedPrice >= 0)
        grid_.SetText(row, layout_.colChargedPrice, drug.Invent.SellingPriceIn.plain());
    if (layout_.colSellPriceOut >= 0)
        grid_.SetText(row, layout_.colSellPriceOut, drug.Invent.SellingPriceOut.plain());
    grid_.SetText(row, layout_.colBarcode, drug.Invent.Barcode);
}

// A generic request that got a product: its number loses the "+", its pending mark goes.
void Lines::resolveGeneric(int row) {
    if (grid_.Text(row, colGenericPending) != LineMarkers::Flag)
        return;
    QString number = grid_.Text(row, colLine);
    grid_.SetText(row, colLine, number.remove(QLatin1Char('+')));
    grid_.SetText(row, colGenericPending, QString());
}

// --- the issued quantity ------------------------------------------------------------------------

void Lines::CommitIssued() {
    const int row = grid_.Row();
    if (!holdsLine(row))
        return;
    const double quantity = conv::leadingNumber(grid_.EditorText());
    if (!limits::TakeQuantity(quantity, host_.unitPrice(grid_, row)))
        return;

    bool substituted = false;
    if (quantity > grid_.Value(row, colStock)) {
        frmOverStock overStock(grid_.flexMSEntry()->window());
        platform::showModal(overStock);
        const QString choice = frmOverStock::Choice();
        if (choice == QStringLiteral("X"))
            return;
        if (choice == QStringLiteral("2")) {
            const QString code = DrugListComponent->ShowList().trimmed();
            if (code.isEmpty())
                return;
            // Another drug for the line: everything that describes the item follows the new one,
            // so that its label, its scan and its price are the new item's. Nobody has scanned
            // it yet, so the line waits for its scan again. The request stays the line's.
            suite::DrugObject& drug = DrugComponent->Drug;
            if (drug.SearchDrug(code, kPharmacyLocation, true)) {
                writeItem(row, drug.DrugCode, drug);
                resolveGeneric(row);
                grid_.SetText(row, layout_.colScanned, QString());
                grid_.SetText(row, layout_.colFinished, QString());
                grid_.flexMSEntry()->setCellPicture(row, colLine, GridPictures::imgUncheck());
                substituted = true;
            }
        }
    }

    // A substitute comes with a price of its own.
    const platform::Money price = host_.unitPrice(grid_, row);
    if ((substituted && !limits::TakeQuantity(quantity, price)) ||
        !frmOverQty::ConfirmLargeLine(grid_.flexMSEntry()->window(),
                                      grid_.Text(row, colDescription), quantity, price)) {
        // The quantity is refused, but the line holds the substitute: its amount is the
        // substitute's for the quantity the line shows, never the old item's.
        if (substituted) {
            SetLineAmount(row, amountText(price.times(grid_.Value(row, colIssued))));
            host_.showTotal(QStringLiteral(" ") + grid_.TotalCharges());
        }
        return;
    }

    SetLineAmount(row, amountText(price.times(quantity)));
    host_.showTotal(QStringLiteral(" ") + grid_.TotalCharges());
    grid_.AcceptEntry();
}

// --- cancel, delay and the discount -------------------------------------------------------------

void Lines::SetLineAmount(int row, const QString& fullAmount) {
    if (grid_.Text(row, colDiscountMark) != LineMarkers::Flag) {
        grid_.SetText(row, colAmount, fullAmount);
        return;
    }
    // A rate that takes nothing off leaves the amount as the commit writes it.
    const double rate = host_.discountRate();
    grid_.SetText(row, colOldAmount, fullAmount);
    grid_.SetText(row, colAmount,
                  rate == 0 ? fullAmount : discounted(platform::Money::leading(fullAmount), rate));
}

void Lines::ShowPlainTotal() {
    const platform::Money sum = SumGridColumn(*grid_.flexMSEntry(), colAmount, 1);
    host_.showTotal((sum >= platform::Money() ? QStringLiteral(" ") : QString()) + sum.plain());
}

// The full amount is the one the mark keeps for its undo: every new amount of a marked line keeps
// it (SetLineAmount, ToggleDiscount); a line whose amount is no number (delayed) took no discount.
std::optional<platform::Money> Lines::Discount(int row, platform::Money charged) const {
    if (grid_.Text(row, colDiscountMark) != LineMarkers::Flag ||
        !conv::isNumeric(grid_.Text(row, colAmount)))
        return std::nullopt;
    const platform::Money given = platform::Money::leading(grid_.Text(row, colOldAmount)) - charged;
    if (given <= platform::Money())
        return std::nullopt;
    return given;
}

// A line without a request (the empty line of a patient without requests) is not marked.
bool Lines::MarkLine(const QString& question, const QString& marker) {
    const int row = grid_.Row();
    if (!holdsLine(row))
        return false;
    if (platform::MsgBox(question, platform::vbYesNo | platform::vbQuestion) != platform::vbYes)
        return false;
    grid_.SetText(row, colDosage, marker);
    grid_.SetText(row, colRemarks, marker);
    grid_.SetText(row, layout_.colFinished, LineMarkers::Scanned);
    for (int col : {colRequested, colIssued, colStock, colAmount})
        grid_.SetText(row, col, LineMarkers::XXX);
    grid_.flexMSEntry()->setCellPicture(row, colDiscount, GridPictures::ilsGrid(3));
    ShowPlainTotal();
    grid_.HideEditor();
    grid_.SetGridFocus();
    return true;
}

// Applying keeps the amount it replaces; undoing gives that amount back: the full amount of the
// quantity shown, since every new amount of a discounted line keeps it (SetLineAmount). A line
// whose amount is no number (delayed) changes only its mark.
void Lines::ToggleDiscount() {
    const double rate = host_.discountRate();
    platform::FlexGrid& grid = *grid_.flexMSEntry();
    const int row = grid_.Row();
    if (!holdsLine(row) || grid.ColWidth(colDiscount) == 0 ||
        grid_.Text(row, colDosage) == LineMarkers::CANCELLED)
        return;
    const QString amount = grid_.Text(row, colAmount);
    const bool priced = conv::isNumeric(amount);
    if (grid_.Text(row, colDiscountMark) != LineMarkers::Flag) {
        if (priced) {
            const platform::Money full = platform::Money::leading(amount);
            grid_.SetText(row, colOldAmount, amount);
            grid_.SetText(row, colAmount, discounted(full, rate));
        }
        grid.setCellPicture(row, colDiscount, GridPictures::ilsGrid(2));
        grid_.SetText(row, colDiscountMark, LineMarkers::Flag);
    } else {
        if (priced)
            grid_.SetText(row, colAmount, grid_.Text(row, colOldAmount));
        grid.setCellPicture(row, colDiscount, GridPictures::ilsGrid(1));
        grid_.SetText(row, colDiscountMark, QString());
    }
    ShowPlainTotal();
}

// --- the lookup: scan confirmation and dosage ---------------------------------------------------

// Code entry in the code column, the dosage lookup in the dosage column, nothing stored
// elsewhere. Only a row that holds a request is judged: the empty line of a patient without
// requests takes no item.
void Lines::Lookup() {
    bool stored = false;
    const int col = grid_.Col();
    if (!holdsLine(grid_.Row())) {
        if (grid_.EditorText().isEmpty())
            grid_.txtEntry()->setFocus();
        return;
    }
    if (col == colCode) {
        if (!judgeCode(stored))
            return;
        // The line's own item; an emptied line has none, and then every line is examined.
        if (!CheckPDEARegulated(host_.requestingDoctor().trimmed(), *grid_.flexMSEntry(),
                                grid_.Text(grid_.Row(), colCode)))
            return;
    } else if (col == colDosage) {
        stored = lookUpDosage();
    }

    if (stored)
        grid_.SetText(grid_.Row(), grid_.Col(), grid_.EditorText());
    if (grid_.EditorText().isEmpty()) {
        grid_.txtEntry()->setFocus();
    } else if (stored) {
        grid_.AcceptEntry();
        grid_.SetEditorText(QString());
    }
}

void Lines::useTheBarcode() {
    platform::MsgBox(kUseTheBarcode, platform::vbCritical, QStringLiteral("MESSAGE!"));
    grid_.txtEntry()->setFocus();
}

void Lines::showScanTotal() {
    const QString total = grid_.TotalCharges();
    host_.showTotal(layout_.totalBlankAfterScan ? total + QStringLiteral(" ")
                                                : QStringLiteral(" ") + total);
}

// The editor goes to a cell of the judged line, showing that cell's text.
void Lines::moveEditor(int row, int col, const QPixmap* picture) {
    if (picture)
        grid_.flexMSEntry()->setCellPicture(row, colLine, *picture);
    grid_.SetCurrentCell(row, col);
    grid_.SetEditorText(grid_.Text(row, colCode));
    grid_.PutTextBox();
}

// False when the routine ends here (without the PDEA check); `stored` tells whether the line took
// a value that the end step writes back.
bool Lines::judgeCode(bool& stored) {
    const int line = grid_.Row();
    const bool emptied = grid_.Text(line, colDescription).isEmpty();
    QString text = grid_.EditorText();

    // An item that carries a barcode must be scanned into an emptied line, not typed.
    if (emptied) {
        if (HasBarcode(text)) {
            useTheBarcode();
            return false;
        }
        text = GetItemIDByBarcode(text);
        grid_.SetEditorText(text);
    }

    bool accepted = true;
    const QString barcode = grid_.Text(line, layout_.colBarcode);
    if (text != barcode && !conv::isNumeric(text)) {
        // A name: the drug list finds the code.
        text = DrugListComponent->ShowList(text);
        grid_.SetEditorText(text);
        if (emptied) {
            if (!text.isEmpty() && HasBarcode(text))
                useTheBarcode();
            else
                grid_.SetEditorText(QString());
            return false;
        }
    } else {
        QString picked = text;
        if (grid_.Text(line, colGenericPending) == LineMarkers::Flag) {
            // The products of the generic the station asked for; the scanned text names none.
            picked = DrugListComponent->ShowList(QVariant(), QVariant(), QVariant(),
                                                 grid_.Text(line, colRequestedItem));
        }
        accepted = !picked.isEmpty();
        if (accepted) {
            text = picked;
            grid_.SetEditorText(text);
        }
    }

    grid_.SetText(line, layout_.colScanned, QString());
    if (text == barcode)
        return scanMatches(line);
    if (barcode.isEmpty()) {
        stored = scanWithoutBarcode(line, text, accepted);
        return true;
    }
    return scanMismatches(line, text, accepted, stored);
}

// The label of the line's own item.
bool Lines::scanMatches(int line) {
    suite::DrugObject& drug = DrugComponent->Drug;
    if (!drug.SearchDrug(grid_.Text(line, colCode), kPharmacyLocation, true)) {
        moveEditor(line, colCode, &GridPictures::imgUncheck());
        return false;
    }
    grid_.SetText(line, layout_.colScanned, LineMarkers::Scanned);
    grid_.SetText(line, layout_.colFinished, LineMarkers::Scanned);
    moveEditor(line, colIssued, &GridPictures::imgCheck());
    return true;
}

// A line whose item has no barcode is confirmed by the entry itself; a code typed there fills it
// afresh from the item master. True when the line took the item.
bool Lines::scanWithoutBarcode(int line, const QString& text, bool accepted) {
    grid_.SetText(line, layout_.colScanned, LineMarkers::Scanned);
    if (line == grid_.Rows() - 1 && itemResolved_) {
        grid_.SetText(line, layout_.colFinished, LineMarkers::Scanned);
        moveEditor(line, colCode, &GridPictures::imgCheck());
        return false;
    }
    bool stored = false;
    suite::DrugObject& drug = DrugComponent->Drug;
    if (accepted && drug.SearchDrug(text, kPharmacyLocation, true)) {
        if (!drug.Status) {
            fillFromDrug(line, text);
            stored = true;
        } else {
            platform::MsgBox(kInactiveForFill);
        }
    }
    grid_.SetText(line, layout_.colFinished, LineMarkers::Scanned);
    moveEditor(line, colDosage, &GridPictures::imgCheck());
    return stored;
}

// The line takes the item the drug component has just found.
void Lines::fillFromDrug(int line, const QString& code) {
    writeItem(line, code, DrugComponent->Drug);
    itemResolved_ = true;
    const double issued = grid_.Value(line, colIssued);
    if (issued > 0) {
        SetLineAmount(line, amountText(host_.unitPrice(grid_, line).times(issued)));
        showScanTotal();
    }
    resolveGeneric(line);
}

// Another item's label on a line with a barcode: "CODE NOT ACCEPTED" asks what to do.
bool Lines::scanMismatches(int line, const QString& text, bool accepted, bool& stored) {
    grid_.SetText(line, layout_.colScanned, LineMarkers::Scanned);
    frmMessageBoxBarCode dialog(grid_.flexMSEntry()->window());
    platform::showModal(dialog);

    const auto retry = [&] {
        grid_.SetText(line, layout_.colScanned, LineMarkers::NotScanned);
        grid_.flexMSEntry()->setCellPicture(line, colLine, GridPictures::imgWrong());
        grid_.SetCurrentCell(line, colCode);
        grid_.SetEditorText(grid_.Text(line, colCode));
        grid_.PutTextBox();
        // The next scan replaces the code rather than adding to it.
        grid_.txtEntry()->selectAll();
    };
    if (gblnBarcodeClosed)
        return false;
    if (gblnBarcodeRetry) {
        retry();
        return true;
    }
    if (gblnBarcodeCancel) {
        const bool cancelled = host_.cancelRequest();
        if (!cancelled && layout_.refusedCancelIsRetry) {
            // Not cancelled after all: the rejected label leaves the line waiting for its scan.
            retry();
            return true;
        }
        grid_.SetText(line, layout_.colScanned, LineMarkers::Scanned);
        grid_.flexMSEntry()->setCellPicture(line, colLine, GridPictures::imgWrong());
        if (line == grid_.Rows() - 1) {
            grid_.SetText(line, layout_.colFinished, LineMarkers::Scanned);
            moveEditor(line, colCode, nullptr);
        } else {
            moveEditor(line + 1, colCode, nullptr);
        }
        return true;
    }

    // Change Request: the line is emptied for its substitute. A scanned label names its item by
    // its barcode, so the item is looked for, and compared with the other lines, by its code.
    const QString item = GetItemIDByBarcode(text);
    suite::DrugObject& drug = DrugComponent->Drug;
    const platform::FlexGrid& grid = *grid_.flexMSEntry();
    if (IsDuplicateGridEntry(grid, colCode, text, 1) ||
        (item != text && IsDuplicateGridEntry(grid, colCode, item, 1))) {
        platform::MsgBox(kAlreadyRequested, platform::vbExclamation);
    } else if (accepted && drug.SearchDrug(item, kPharmacyLocation, true)) {
        if (!drug.Status) {
            emptyLine(line);
            stored = true;
        } else {
            platform::MsgBox(layout_.inactiveOnChange);
        }
    }
    grid_.SetText(line, layout_.colScanned, LineMarkers::Scanned);
    moveEditor(line, colCode, &GridPictures::imgUncheck());
    if (line == grid_.Rows() - 1)
        itemResolved_ = false;
    return true;
}

void Lines::emptyLine(int line) {
    for (int col :
         {int(colCode), int(colDescription), int(colStock), int(colPrice), layout_.colChargedPrice,
          layout_.colBarcode, int(colDosage), layout_.colSellPriceOut})
        if (col >= 0)
            grid_.SetText(line, col, QString());
    if (grid_.Value(line, colIssued) > 0) {
        grid_.SetText(line, colAmount, QString());
        showScanTotal();
    }
    if (grid_.Text(line, layout_.colGenericEmptied) == LineMarkers::Flag) {
        grid_.SetText(line, colLine, QString());
        grid_.SetText(line, colGenericPending, QString());
    }
}

// True when a dosage was found; the editor then holds its code.
bool Lines::lookUpDosage() {
    const int line = grid_.Row();
    if (!DosageComponent->GetInfo(grid_.EditorText())) {
        grid_.SetEditorText(DosageListComponent->ShowList());
        if (!DosageComponent->GetInfo(grid_.EditorText()))
            return false;
    }
    grid_.SetEditorText(DosageComponent->DosageID);
    if (grid_.Value(line, colRequested) <= 0)
        grid_.SetText(line, colRequested, DosageComponent->Frequency);
    return true;
}

} // namespace requests
