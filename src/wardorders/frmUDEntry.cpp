// The unit-dose window: its load (patient header, next charge slip, the orders under the route
// filter), the earlier orders of a line with who discontinued it, the buttons that follow the
// lines, and the ways out.

#include "wardorders/frmUDEntry.h"

#include "core/BillingGates.h"
#include "core/Conversions.h"
#include "core/Door.h"
#include "core/SharedDb.h"
#include "core/ShownColumns.h"
#include "core/WindowKit.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/entrygrid/EntryGridLayouts.h"
#include "core/entrygrid/EntryLines.h"
#include "core/entrygrid/LineMarkers.h"
#include "core/mdlMain.h"
#include "platform/AppError.h"
#include "platform/Modal.h"
#include "platform/MsgBox.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/widgets/FlexGrid.h"
#include "ui_frmUDEntry.h"

#include <QCloseEvent>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalBlocker>

using namespace mdlMain;

namespace {

// Registers resetState with mdlMain's state resets; the bool exists only so the call runs at
// static initialisation.
const bool frmUDEntryResetRegistered = mdlMain::registerStateReset(&frmUDEntry::resetState);

// The load's heading, and the list's, which replaces it.
const QString kLoadFormat =
    QStringLiteral("<# |<Code |<Product Description |<Dosage Frq. |>Qty. Requested |>Qty. Issued "
                   "|>Stock |>Amount |<Remarks");
// Differs from kLoadFormat only in marking every heading with '<' where the load marks the four
// quantity and amount headings with '>'.
const QString kListFormat =
    QStringLiteral("<# |<Code |<Product Description |<Dosage Frq. |<Qty. Requested |<Qty. Issued "
                   "|<Stock |<Amount |<Remarks");

// Remarks are trimmed and then compared with this to tell a discontinued line.
const QString kDiscontinuedRemarks = LineMarkers::Discontinued;

} // namespace

frmUDEntry::frmUDEntry(QWidget* parent)
    : ManualEntryWindow(parent), ui(std::make_unique<Ui::frmUDEntry>()) {
    ui->setupUi(this);
    kit::fixEntryWindow(*this);
    header_ = kit::PatientHeader(*ui->fraPatInfo);
    // The label's mnemonic moves the focus to the order grid.
    ui->Label1_7->setBuddy(ui->flexMSEntry);

    // The grid layout and column map given to the line handling; price and priceIn share the
    // hidden price column, and last is the hidden request column.
    setUpLines(EntryGridLayouts::frmUDEntry(),
               EntryLines::Columns{.code = colCode,
                                   .description = colDescription,
                                   .dosage = colDosage,
                                   .quantity = colQuantity,
                                   .stock = colStock,
                                   .amount = colAmount,
                                   .remarks = colRemarks,
                                   .price = colPrice,
                                   .priceIn = colPrice,
                                   .last = colRequest,
                                   .frequency = colFrequency},
               Calls{.showTotal = [this] { showTotal(); },
                     .itemLookup = [this] { itemLookup(); },
                     .substitute = [this] { return substituteDrug(); },
                     .amountFormat = QStringLiteral("######.00"),
                     .largeLineAfterStockRefusal = true});

    // toggled also fires with false on the option being turned off, so only the one turned on
    // loads: Option1 loads every route, Option2 unit dose only.
    connect(ui->Option1, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            kit::runGuarded([this] { LoadUnitDoseList(kAllRoutes); });
    });
    connect(ui->Option2, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            kit::runGuarded([this] { LoadUnitDoseList(kUnitDoseOnly); });
    });
    connect(ui->cmdCancel, &QPushButton::clicked, this,
            kit::guarded([this] { cmdCancel_Click(); }));
    connect(ui->cmdDiscontinue, &QPushButton::clicked, this,
            kit::guarded([this] { cmdDiscontinue_Click(); }));
    connect(ui->cmdDrugProfile, &QPushButton::clicked, this,
            kit::guarded([this] { cmdDrugProfile_Click(); }));
    connect(ui->cmdPosted, &QPushButton::clicked, this,
            kit::guarded([this] { cmdPosted_Click(); }));
    // A failing load leaves the window open with what was loaded; the pharmacist leaves it with
    // Exit.
    kit::loadOnFirstShow(*this, kit::Placement::CentreOnScreen,
                         kit::guarded([this] { Form_Load(); }));
}

frmUDEntry::~frmUDEntry() = default;

// --- opening ------------------------------------------------------------------------------------

void frmUDEntry::Form_Load() {
    // Every flag starts false on each opening, including blnRowsHandled, which mayClose relies on.
    blnRowsHandled = blnSaved = blnPrintMode = blnPrinted = blnPosted = false;
    patient_ = Patient();
    layOutGrid(kLoadFormat);
    entry_->Reset();

    // The header is filled only for a non-empty PatientID whose information loads; otherwise
    // patient_ stays default and the labels keep their designer text.
    const QString id = PatientID();
    if (!id.isEmpty() && PatientComponent->LoadInfo(id))
        fillHeader();

    // Selecting the option loads the list.
    if (ui->Option2->isChecked())
        LoadUnitDoseList(kUnitDoseOnly);
    else
        ui->Option2->setChecked(true);

    // Save and Print-Save begin disabled; only flexMSEntry_EnterCell and flexMSEntry_GotFocus turn
    // them on.
    ui->cmdPrintSave->setEnabled(false);
    ui->cmdSave->setEnabled(false);
}

void frmUDEntry::fillHeader() {
    const suite::PatientComponent& p = *PatientComponent;
    // The admission is kept trimmed, and the gates are built with the cash-basis and cleared
    // checks for that admission.
    patient_ = {p.AdmissionNumber.trimmed(), p.HospitalNumber, p.RoomNumber,
                PatientGates(p.AdmissionNumber, PatientGates::CashBasis | PatientGates::Cleared,
                             p.PatientName)};
    const QString blank = QStringLiteral(" ");
    ui->lblPatInfo_7->setText(blank + p.AdmissionNumber);
    ui->lblPatInfo_0->setText(blank + p.HospitalNumber);
    // Only what the next slip would be: the save settles the number it posts under.
    ui->lblPatInfo_5->setText(blank + DrugComponent->Drug.ChargeSlip.CurrentDispensingChargeSlip());
    ui->lblPatInfo_2->setText(blank + p.PatientName);
    ui->lblPatInfo_3->setText(blank + p.Doctor);
    ui->lblPatInfo_1->setText(blank + p.StationID + QStringLiteral(" - ") + p.Station);
    ui->lblPatInfo_4->setText(blank + p.RoomNumber + QStringLiteral(" - ") + p.Room);
    ui->lblPatInfo_8->setText(blank + p.Age);
    // Only the first letter of the sex is shown.
    ui->lblPatInfo_9->setText(blank + p.Sex.left(1));
}

void frmUDEntry::layOutGrid(const QString& format) {
    platform::FlexGrid& grid = *entry_->flexMSEntry();
    grid.Clear();
    grid.setFixedRows(1);
    grid.setFixedCols(1);
    grid.setCols(kColumns);
    grid.setRows(2);
    grid.setFormatString(format);

    // Widths are in sixteenths of the grid. For a width of 3200 twips, u is 200: Code 600, Dosage
    // at least 400, each quantity column 400, Remarks 1000.
    const int u = kit::wholeTwips(grid.widthTwips() / 16.0);
    grid.setColWidth(colLine, 400);
    grid.setColWidth(colCode, u + 400);
    grid.setColWidth(colDescription, std::max(5 * u, kit::kItemTextTwips));
    // Wide enough for the discontinue mark.
    const int mark = (grid.fontMetrics().horizontalAdvance(LineMarkers::DISCONTINUED) + 12) *
                     kit::kTwipsPerPixel;
    grid.setColWidth(colDosage, std::max(2 * u, mark));
    // Frequency, price and request are kept as hidden columns of width 0.
    grid.setColWidth(colFrequency, 0);
    for (int col : {colQuantity, colStock, colAmount})
        grid.setColWidth(col, 2 * u);
    grid.setColWidth(colRemarks, 5 * u);
    grid.setColWidth(colPrice, 0);
    grid.setColWidth(colRequest, 0);
    kit::showColumnsThrough(grid, colRemarks);
}

// --- the order list -----------------------------------------------------------------------------

void frmUDEntry::LoadUnitDoseList(const QString& strOralOrInjectible) {
    platform::FlexGrid& grid = *entry_->flexMSEntry();
    bool matched = false;
    {
        const QSignalBlocker quiet(grid);
        grid.setUpdatesEnabled(false);
        // The guard turns drawing back on at the block's end even when a call below throws; the
        // signal blocker ends there too.
        const auto redraw = qScopeGuard([&grid] { grid.setUpdatesEnabled(true); });
        layOutGrid(kListFormat);
        grid.setCurrentCell(1, colCode);
        orders_ = {LoadedOrder()};

        suite::DrugObject& drug = DrugComponent->Drug;
        db::Recordset orders = drug.ListUnitDose(PatientID());
        int n = 1;
        for (orders.moveFirst(); !orders.eof(); orders.moveNext()) {
            // An order whose drug code is not found is skipped; SearchDrug also loads the drug
            // fields that the route test and fillOrder read.
            if (!drug.SearchDrug(orders.text(QStringLiteral("DrugCode"))))
                continue;
            const bool filterBranch = drug.OralOrInjectible == strOralOrInjectible;
            // An empty strOralOrInjectible lets every route through.
            if (!filterBranch && !strOralOrInjectible.isEmpty())
                continue;
            // matched is set before the status check, so orders that match but all have status "R"
            // still enable the grid with no lines.
            matched = true;
            if (orders.text(QStringLiteral("RecordStatus")).trimmed() == QLatin1String("R"))
                continue;
            // The grid grows one line per shown order, so n shown orders give n + 1 rows with the
            // heading.
            grid.setRows(n + 1);
            orders_.append({orders.field(QStringLiteral("UnitDoseID")),
                            orders.text(QStringLiteral("DateIssued")),
                            orders.text(QStringLiteral("DrugCode"))});

            const bool issuedToday = IssuedUnitDose(PatientID().trimmed(), drug.DrugCode);
            const QString remarks =
                issuedToday ? LineMarkers::Issued : orders.text(QStringLiteral("Remark"));
            // The line and its number are both n. A line is blocked only when the drug was issued
            // today and its route differs from strOralOrInjectible.
            fillOrder(n, n, issuedToday && !filterBranch, orders.field(QStringLiteral("DosageID")),
                      orders.field(QStringLiteral("Quantity")),
                      orders.field(QStringLiteral("Amount")), remarks);
            ++n;
        }
        loadProfileOf(grid.Row());
    }

    if (matched)
        entry_->SetEditorText(entry_->Text(grid.Row(), grid.Col()));
    else
        entry_->HideEditor();
    // With nothing matched the grid is disabled, and refreshRowButtons then turns both row buttons
    // off, since a listed line needs an enabled grid.
    grid.setEnabled(matched);
    refreshRowButtons();
}

// One listed order on line `row`; a blocked one (issued today, outside the filter's route) shows
// its drug alone.
void frmUDEntry::fillOrder(int row, int number, bool blockedOrder, const QVariant& dosage,
                           const QVariant& quantity, const QVariant& amount,
                           const QString& remarks) {
    const suite::DrugObject& drug = DrugComponent->Drug;
    entry_->SetText(row, colLine, QString::number(number));
    entry_->SetText(row, colCode, drug.DrugCode);
    entry_->SetText(row, colDescription, drug.DrugName + QStringLiteral(" ") + drug.Description);
    if (blockedOrder) {
        // A blocked line gets the XXX mark in dosage, quantity, stock, amount and the hidden
        // price, so no values of it are shown.
        for (int col : {colDosage, colQuantity, colStock, colPrice, colAmount})
            entry_->SetText(row, col, LineMarkers::XXX);
    } else {
        entry_->SetText(row, colDosage, dosage.toString());
        entry_->SetText(row, colQuantity, conv::plainNumber(quantity.toDouble()));
        entry_->SetText(row, colStock, conv::plainNumber(drug.Invent.StockOnHand));
        entry_->SetText(row, colPrice, drug.Invent.SellingPriceIn.plain());
        entry_->SetText(row, colAmount,
                        platform::Money::fromValue(amount).format(QStringLiteral("######0.00")));
    }
    // The total is recomputed after each line's amount is written.
    ui->lblPatInfo_6->setText(TotalCharges());
    entry_->SetText(row, colRemarks, remarks);
}

// --- the earlier orders -------------------------------------------------------------------------

void frmUDEntry::loadProfileOf(int row) {
    if (row >= 1)
        LoadListProfile(ui->lblPatInfo_7->text(), entry_->Text(row, colCode), row);
}

void frmUDEntry::LoadListProfile(const QString& strIdnum, const QString& strItemID, int intRow) {
    // Nothing is added when no earlier orders load (a result of 0) or when the line's remarks are
    // not the discontinue mark.
    if (entry_->LoadListProfile(strIdnum, strItemID) == 0 ||
        entry_->Text(intRow, colRemarks).trimmed() != kDiscontinuedRemarks)
        return;

    // The earlier orders end with who discontinued the order, in one line across the columns.
    const db::Recordset info =
        sessionConnection().call(QStringLiteral("Inventory..Drug_DiscontinueInfo"),
                                 {strIdnum.trimmed(), strItemID.trimmed()});
    platform::FlexGrid& grid = *entry_->flexMSHPrevious();
    // The old row count is the new row's index, so the line goes after every earlier order.
    const int last = grid.Rows();
    grid.setRows(last + 1);
    if (info.recordCount() == 0) {
        // Without discontinue information, only the word shows in the first column.
        grid.setTextMatrix(last, 0, QStringLiteral("Discontinued"));
    } else {
        grid.setTextMatrix(last, 0, info.text(QStringLiteral("DiscDate")));
        const QString by = QStringLiteral("Discontinued by ") + info.text(QStringLiteral("user"));
        // The same text fills each column and then the span joins columns 1 to the last, so it
        // reads as one line.
        for (int col = 1; col < grid.Cols(); ++col)
            grid.setTextMatrix(last, col, by);
        grid.setSpan(last, 1, 1, grid.Cols() - 1);
    }
}

// --- the buttons the lines decide ---------------------------------------------------------------

// By-Pass needs a listed order that is not blocked, Discontinue one not yet discontinued.
void frmUDEntry::refreshRowButtons() {
    const int row = entry_->Row();
    const bool listed =
        row >= 1 && entry_->flexMSEntry()->isEnabled() && !entry_->BlankRow(qint16(row));
    ui->cmdCancel->setEnabled(listed && !blocked(row));
    ui->cmdDiscontinue->setEnabled(listed &&
                                   entry_->Text(row, colRemarks).trimmed() != kDiscontinuedRemarks);
}

void frmUDEntry::flexMSEntry_EnterCell() {
    const int row = entry_->Row();
    if (row < 1)
        return;
    refreshRowButtons();
    loadProfileOf(row);
    // When some lines are not by-passed and CanSave is false, both buttons keep their last state;
    // flexMSEntry_GotFocus instead sets them both ways.
    if (AllByPassed()) {
        ui->cmdPrintSave->setEnabled(false);
        ui->cmdSave->setEnabled(false);
    } else if (CanSave()) {
        ui->cmdPrintSave->setEnabled(true);
        ui->cmdSave->setEnabled(true);
    }
}

void frmUDEntry::flexMSEntry_GotFocus() {
    const bool canSave = !AllByPassed() && CanSave();
    ui->cmdPrintSave->setEnabled(canSave);
    ui->cmdSave->setEnabled(canSave);
    refreshRowButtons();
}

// --- leaving ------------------------------------------------------------------------------------

// Postable lines that no save of this opening handled.
bool frmUDEntry::unsavedRows() const {
    // blnRowsHandled is reset on each opening in Form_Load and is true only once a save has
    // handled the lines.
    return !AllByPassed() && CanSave() && !blnRowsHandled;
}

bool frmUDEntry::mayClose() {
    // The question is asked only when there are unsaved lines; Yes lets the window close and No
    // keeps it open.
    if (!unsavedRows() ||
        platform::MsgBox(QStringLiteral("Data will not be saved, do you wish to exit?"),
                         platform::vbYesNo | platform::vbQuestion) == platform::vbYes)
        return true;
    // Esc pressed in the lines leaves the focus on Exit.
    ui->cmdClose->setFocus();
    return false;
}

void door::ShowUDEntry(const QString& patientId, QWidget* parent) {
    // The patient is set before the window exists, because Form_Load reads PatientID() on the
    // first show.
    frmUDEntry::setPatientID(patientId);
    frmUDEntry window(parent);
    // The call returns when the window closes, and the window is then destroyed at the end of this
    // function.
    platform::showModal(window);
}
