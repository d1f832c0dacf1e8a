// The out-patient request window: its load (patient header, next charge slip, one line per
// pending request, the requesting doctor of the last line), the grid's layout and the ways out.

#include "outpatient/frmCommEntryOP.h"

#include "core/Conversions.h"
#include "core/Door.h"
#include "core/ItemHelpers.h"
#include "core/ShownColumns.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/entrygrid/EntryGridLayouts.h"
#include "core/entrygrid/GridPictures.h"
#include "core/entrygrid/ItemLabels.h"
#include "core/mdlMain.h"
#include "platform/AppError.h"
#include "platform/Modal.h"
#include "platform/MsgBox.h"
#include "platform/db/Recordset.h"
#include "platform/widgets/FlexGrid.h"
#include "ui_frmCommEntryOP.h"

#include <QApplication>
#include <QCloseEvent>
#include <QSet>
#include <QSignalBlocker>

using namespace mdlMain;

namespace {

const bool stateResetRegistered = mdlMain::registerStateReset(&frmCommEntryOP::resetState);

const QString kFormat = QStringLiteral(
    " |<Code |<Product Description |<Dosage Frq. |>Requested|>Issued |>Stock |>Amount |<Remarks "
    "|<SellPriceIn |<RequestNumber |<S.C. Discount |<Requesting Nurse |<Request Date |<Mark "
    "|<OldAmount ||||<Generic Request|Barcode");

// Buttons whose routine or window is not part of the program yet: they stay disabled.
const QSet<QString>& unavailableCommands() {
    static const QSet<QString> names;
    return names;
}

// The out-patient lines: priced at the out-patient price, nothing kept beyond the lot column.
requests::Layout linesLayout() {
    requests::Layout layout;
    layout.colBarcode = frmCommEntryOP::colBarcode;
    layout.colScanned = frmCommEntryOP::colScanned;
    layout.colFinished = frmCommEntryOP::colFinished;
    layout.outPatientPrice = true;
    layout.colGenericEmptied = frmCommEntryOP::colGenericPending;
    layout.inactiveOnChange =
        QStringLiteral("The drug was set to inactive.  Please refer to pharmacy warehouse staff.");
    layout.refusedCancelIsRetry = true;
    return layout;
}

} // namespace

frmCommEntryOP::frmCommEntryOP(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmCommEntryOP>()) {
    ui->setupUi(this);
    kit::fixEntryWindow(*this);

    header_ = kit::PatientHeader(*ui->fraPatInfo);
    // The header's design text: a blank, but for the station and the account.
    for (int index = 0; index < header_.count(); ++index)
        if (index != 1 && index != 8)
            header_.label(index)->setText(QStringLiteral(" "));
    ui->fraPatInfo->setStyleSheet(ui->fraPatInfo->styleSheet() +
                                  QStringLiteral("QGroupBox#fraPatInfo { font-weight: bold; }"
                                                 "QGroupBox#fraPatInfo QLabel { font-weight: "
                                                 "normal; }"
                                                 "QLabel[objectName^=\"lblPatInfo\"] { "
                                                 "font-weight: bold; min-height: 16px; }"));
    // Alt+A reaches the doctor's code, the one box of the header that takes typing.
    ui->lblCaption_7->setBuddy(ui->txtDocCode);

    // Controls the window keeps but never shows.
    for (QWidget* hidden :
         {static_cast<QWidget*>(ui->chkSenior), static_cast<QWidget*>(ui->Label1_8),
          static_cast<QWidget*>(ui->txtDiscount), static_cast<QWidget*>(ui->Label1_9),
          static_cast<QWidget*>(ui->Frame2)})
        hidden->hide();
    for (QAbstractButton* b : findChildren<QAbstractButton*>())
        if (unavailableCommands().contains(b->objectName()))
            b->setEnabled(false);

    entry_ = new EntryGrid(*this, *this, EntryGridLayouts::frmCommEntryOP());
    lines_ = std::make_unique<requests::Lines>(*entry_, static_cast<requests::Host&>(*this),
                                               linesLayout(), state().blnItemResolved);

    connect(ui->cmdClose, &QPushButton::clicked, this, &frmCommEntryOP::cmdClose_Click);
    connect(ui->cmdPosted, &QPushButton::clicked, this,
            [this] { door::ShowListPostedOP(ui->lblPatInfo_7->text(), this); });
    connect(ui->cmdCancel, &QPushButton::clicked, this,
            kit::guarded([this] { cmdCancel_Click(); }));
    connect(ui->cmdCash, &QPushButton::clicked, this, &frmCommEntryOP::cmdCash_Click);
    connect(ui->cmdSave, &QPushButton::clicked, this, kit::guarded([this] { cmdSave_Click(); }));
    connect(ui->cmdPrintSave, &QPushButton::clicked, this,
            kit::guarded([this] { cmdPrintSave_Click(); }));
    connect(ui->cmdPrintPreview, &QPushButton::clicked, this,
            kit::guarded([this] { cmdPrintPreview_Click(); }));
    connect(ui->cmdPrintBarcode, &QPushButton::clicked, this,
            kit::guarded([this] { cmdPrintBarcode_Click(); }));
    connect(ui->cmdDocCode, &QPushButton::clicked, this,
            kit::guarded([this] { cmdDocCode_Click(); }));
    connect(ui->txtDocCode, &QLineEdit::returnPressed, this,
            kit::guarded([this] { cmdDocCode_Click(); }));
    kit::loadOnFirstShow(*this, kit::Placement::CentreOnScreen,
                         kit::guarded([this] { Form_Load(); }));
}

frmCommEntryOP::~frmCommEntryOP() = default;

frmCommEntryOP::State& frmCommEntryOP::state() {
    static State s;
    return s;
}

void frmCommEntryOP::resetState() {
    state() = State();
}

QLabel* frmCommEntryOP::lblPatInfo(int index) const {
    return header_.label(index);
}

void frmCommEntryOP::enableCommand(QAbstractButton* button, bool enabled) {
    button->setEnabled(enabled && !unavailableCommands().contains(button->objectName()));
}

// --- opening ------------------------------------------------------------------------------------

bool frmCommEntryOP::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return QDialog::event(event);
}

// The board shows the hourglass while the window loads; the first activation ends it.
void frmCommEntryOP::Form_Activate() {
    if (activated_)
        return;
    activated_ = true;
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void frmCommEntryOP::Form_Load() {
    gblnLimitsConfirmed = false;
    blnEntrySaved = false;
    blnPrintMode = false;
    blnPrintSaveDone = false;

    layOutGrid();
    entry_->Reset();
    enableCommand(ui->cmdPrintPreview, true);

    // A failing component or database is shown; the window opens with what was loaded.
    kit::runGuarded([this] { loadLines(); });

    entry_->flexMSEntry()->setEnabled(true);
    ui->cmdCancel->setEnabled(true);
    ui->txtDiscount->setEnabled(false);
    enableCommand(ui->cmdPrintSave, false);
    enableCommand(ui->cmdSave, false);
    // Line 1's code cell becomes current: a cell entry whenever lines were loaded.
    if (entry_->Row() != 1 || entry_->Col() != colCode)
        entry_->SetCurrentCell(1, colCode);
    else if (!entry_->BlankRow(1))
        flexMSEntry_EnterCell();
    entry_->PutTextBox();

    ItemLabels::SelectBarcodePrinter();
}

// The patient, then the lines; the requesting doctor shown is that of the last line added.
void frmCommEntryOP::loadLines() {
    const State& s = state();
    if (s.PatientID.trimmed().isEmpty() || !OutPatientComponent ||
        !OutPatientComponent->Search(s.PatientID))
        return;
    fillHeader();

    db::Recordset requests =
        DrugComponent->Drug.ListPendingRequests(s.PatientID, s.RequestedStationID, "O");
    int line = 1;
    for (requests.moveFirst(); !requests.eof(); requests.moveNext()) {
        if (!lines_->FillLine(line, requests))
            continue;
        ui->txtDocCode->setText(requests.text(QStringLiteral("DoctorID")));
        const QVariant doctor = requests.field(QStringLiteral("Doctor"));
        ui->lblPatInfo_3->setText(doctor.isNull() ? QString()
                                                  : QStringLiteral(" ") + doctor.toString());
        ++line;
    }
    if (line == 1)
        return;
    platform::FlexGrid& grid = *entry_->flexMSEntry();
    for (int row = 1; row < grid.Rows(); ++row)
        grid.setCellPicture(row, colLine, GridPictures::imgUncheck());
    const double sum = SumGridColumn(grid, colAmount, 1);
    ui->lblPatInfo_6->setText((sum >= 0 ? QStringLiteral(" ") : QString()) +
                              conv::plainNumber(sum));
    // The filling leaves the last line current; its earlier orders show first.
    {
        const QSignalBlocker quiet(grid);
        grid.setCurrentCell(grid.Rows() - 1, std::max(grid.Col(), 1));
    }
    loadProfileOf(grid.Rows() - 1);
}

void frmCommEntryOP::layOutGrid() {
    platform::FlexGrid& grid = *entry_->flexMSEntry();
    grid.setFixedRows(1);
    grid.setFixedCols(1);
    grid.setCols(kColumns);
    grid.setRows(2);
    grid.setFormatString(kFormat);

    // The columns keep the widths of the grid as first drawn (10155 twips); the window is wider,
    // so that the item's name and the remarks show whole at the program's font.
    const double w = 10155;
    const int c = kit::wholeTwips(w / 16);
    // Wide enough for the line number, its "+" and the check picture.
    grid.setColWidth(colLine, 720);
    for (int col : {colDescription, colRemarks, colNurse})
        grid.setColWidth(col, 5 * c);
    grid.setColWidth(colDescription, std::max(5 * c, kit::kItemTextTwips));
    grid.setColWidth(colDosage, 2 * c);
    grid.setColWidth(colRequested, 2 * c - 200);
    grid.setColWidth(colIssued, 2 * c - 200);
    grid.setColWidth(colStock, 2 * c - 500);
    grid.setColWidth(colAmount, 2 * c);
    const int d = kit::wholeTwips(w / 16 + 300);
    grid.setColWidth(colCode, d);
    grid.setColWidth(colDiscount, d + 300);
    grid.setColWidth(colRequestDate, 2 * d);
    grid.setColWidth(colGenericName, 5 * d);
    grid.setColWidth(colBarcode, std::max(d, kit::kBarcodeTwips));
    for (int col :
         {colSellPriceIn, colRequestNumber, colDiscountMark, colOldAmount, colRequestedItem,
          colGenericPending, colGenericRequest, colScanned, colFinished, colLot})
        grid.setColWidth(col, 0);
}

void frmCommEntryOP::fillHeader() {
    const suite::OutPatientComponent& p = *OutPatientComponent;
    const State& s = state();
    const QString blank = QStringLiteral(" ");
    ui->lblPatInfo_7->setText(blank + p.OPDNumber);
    ui->lblPatInfo_0->setText(blank + p.HospitalNumber);
    // Only a preview of the number: the posting settles it.
    ui->lblPatInfo_5->setText(blank + DrugComponent->Drug.ChargeSlip.CurrentDispensingChargeSlip());
    ui->lblPatInfo_2->setText(blank + p.PatientName);
    ui->txtDocCode->setText(p.DoctorCode);
    ui->lblPatInfo_3->setText(blank + p.Doctor);
    ui->lblPatInfo_1->setText(blank + s.StationName);
    ui->lblPatInfo_4->setText(blank + s.RequestedStationID + QStringLiteral(" (OP)"));
    ui->lblPatInfo_9->setText(blank + p.Age);
    ui->lblPatInfo_10->setText(blank + p.Sex.left(1));
    ui->lblPatInfo_8->setText(blank + p.AccountName);
}

void frmCommEntryOP::loadProfileOf(int row) {
    entry_->LoadListProfile(ui->lblPatInfo_7->text(), entry_->Text(row, colCode),
                            entry_->Text(row, colGenericPending) == QStringLiteral("*"));
}

// --- leaving ------------------------------------------------------------------------------------

void frmCommEntryOP::cmdClose_Click() {
    state().CancelledForm = true;
    close();
}

void frmCommEntryOP::reject() {
    cmdClose_Click();
}

// Every way out asks first while no line was processed. Every way out but a posting's is Exit
// (the close box included): the board then keeps its list as it is.
void frmCommEntryOP::closeEvent(QCloseEvent* event) {
    if (!kit::mayLeave(!blnEntrySaved, platform::vbQuestion)) {
        event->ignore();
        return;
    }
    if (!closingPosted_)
        state().CancelledForm = true;
    event->accept();
    QDialog::done(QDialog::Rejected);
}

// Process as CASH: the whole request goes to the assessment window, and this window leaves
// without asking; the board reloads, as the request may now be assessed.
void frmCommEntryOP::cmdCash_Click() {
    try {
        door::ShowCashEntry(ui->lblPatInfo_7->text().trimmed(), state().RequestedStationID, this);
    } catch (const platform::AppError& e) {
        platform::MsgBox(e.description() + QStringLiteral(" frmPharma"));
        return;
    }
    blnEntrySaved = true;
    closingPosted_ = true;
    state().CancelledForm = false;
    close();
}

// --- the door ---------------------------------------------------------------------------------

bool door::ShowCommEntryOP(const QString& patientId, const QString& requestedStationId,
                           const QString& stationName, QWidget* parent) {
    frmCommEntryOP::State& s = frmCommEntryOP::state();
    s.StationName = stationName;
    s.RequestedStationID = requestedStationId;
    s.PatientID = patientId;
    {
        frmCommEntryOP window(parent);
        platform::showModal(window);
    }
    return frmCommEntryOP::CancelledForm();
}
