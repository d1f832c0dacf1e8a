// The ward-request window: its load (patient header, next charge slip, one line per pending
// request), the grid's layout and the ways out.

#include "inpatient/frmCommEntry.h"

#include "core/BillingGates.h"
#include "core/Conversions.h"
#include "core/Door.h"
#include "core/ItemHelpers.h"
#include "core/SharedDb.h"
#include "core/ShownColumns.h"
#include "core/WindowKit.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/entrygrid/EntryGridLayouts.h"
#include "core/entrygrid/GridPictures.h"
#include "core/entrygrid/ItemLabels.h"
#include "core/mdlMain.h"
#include "platform/AppError.h"
#include "platform/Modal.h"
#include "platform/MsgBox.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/widgets/FlexGrid.h"
#include "ui_frmCommEntry.h"

#include <QApplication>
#include <QCloseEvent>
#include <QSet>
#include <QSignalBlocker>

using namespace mdlMain;

namespace {

const bool stateResetRegistered = mdlMain::registerStateReset(&frmCommEntry::resetState);

const QString kFormat =
    QStringLiteral(" |<Code |<Product Description |<Dosage Frq. |>Requested|>Issued |>Stock "
                   "|>Amount |<Remarks |<SellPriceIn |<RequestNumber |<S.C. Discount |<Requesting "
                   "Nurse |<Request Date |<Mark |<OldAmount ||||<Generic Request|||Barcode");

// Buttons whose routine or window is not part of the program yet: they stay disabled.
const QSet<QString>& unavailableCommands() {
    static const QSet<QString> names;
    return names;
}

// The ward's lines: the in-patient price, which the pharmacist may change, and the out-patient
// price kept beside it.
requests::Layout linesLayout() {
    requests::Layout layout;
    layout.colBarcode = frmCommEntry::colBarcode;
    layout.colScanned = frmCommEntry::colScanned;
    layout.colFinished = frmCommEntry::colFinished;
    layout.colSellPriceOut = frmCommEntry::colSellPriceOut;
    layout.colChargedPrice = frmCommEntry::colChargedPrice;
    layout.colLot = frmCommEntry::colLot;
    layout.scannedAtLoad = QStringLiteral("0");
    layout.colGenericEmptied = frmCommEntry::colGenericRequest;
    layout.inactiveOnChange =
        QStringLiteral("The drug was set to inactive.  Please refer to Stock Room staff.");
    layout.totalBlankAfterScan = true;
    return layout;
}

} // namespace

frmCommEntry::frmCommEntry(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmCommEntry>()) {
    ui->setupUi(this);
    kit::fixEntryWindow(*this);

    header_ = kit::PatientHeader(*ui->fraPatInfo);
    ui->lblHint->setStyleSheet(QStringLiteral("color: #0b3d91; font-weight: bold;"));
    // Alt+A reaches the doctor's code, the one box of the header that takes typing.
    ui->lblCaption_7->setBuddy(ui->txtDocCode);

    // Controls the window keeps but never shows.
    for (QWidget* hidden :
         {static_cast<QWidget*>(ui->chkSenior), static_cast<QWidget*>(ui->lblSenior),
          static_cast<QWidget*>(ui->txtDiscount), static_cast<QWidget*>(ui->lblPercent),
          static_cast<QWidget*>(ui->cmdDrugProfile), static_cast<QWidget*>(ui->chkOPPrice),
          static_cast<QWidget*>(ui->cmdtestqr), static_cast<QWidget*>(ui->imgQR),
          static_cast<QWidget*>(ui->txtQRCode), static_cast<QWidget*>(ui->txtfind)})
        hidden->hide();
    for (QAbstractButton* b : findChildren<QAbstractButton*>())
        if (unavailableCommands().contains(b->objectName()))
            b->setEnabled(false);

    entry_ = new EntryGrid(*this, *this, EntryGridLayouts::frmCommEntry());
    lines_ = std::make_unique<requests::Lines>(*entry_, static_cast<requests::Host&>(*this),
                                               linesLayout(), state().FillFlag);

    connect(ui->cmdClose, &QPushButton::clicked, this, &frmCommEntry::cmdClose_Click);
    connect(ui->cmdPosted, &QPushButton::clicked, this,
            [this] { door::ShowListPosted(ui->lblPatInfo_7->text(), this); });
    // The hidden drug profile of the patient shown.
    connect(ui->cmdDrugProfile, &QPushButton::clicked, this, kit::guarded([this] {
                const auto caption = [this](int index) {
                    return lblPatInfo(index)->text().trimmed();
                };
                door::ReportInputs in;
                in.PatientName = caption(2);
                in.Doctor = caption(3);
                in.AdmNum = caption(7);
                in.Room = caption(4);
                in.HospNum = caption(0);
                in.Station = caption(1);
                door::ShowReport(16, in, this);
            }));
    connect(ui->cmdCancel, &QPushButton::clicked, this,
            kit::guarded([this] { cmdCancel_Click(); }));
    connect(ui->cmdDelayReq, &QPushButton::clicked, this,
            kit::guarded([this] { cmdDelayReq_Click(); }));
    connect(ui->cmdDocCode, &QPushButton::clicked, this,
            kit::guarded([this] { cmdDocCode_Click(); }));
    connect(ui->txtDocCode, &QLineEdit::returnPressed, this,
            kit::guarded([this] { cmdDocCode_Click(); }));
    connect(ui->cmdPrintBarcode, &QPushButton::clicked, this,
            kit::guarded([this] { cmdPrintBarcode_Click(); }));
    connect(ui->cmdSave, &QPushButton::clicked, this, kit::guarded([this] { cmdSave_Click(); }));
    connect(ui->cmdPrintSave, &QPushButton::clicked, this,
            kit::guarded([this] { cmdPrintSave_Click(); }));
    connect(ui->cmdPrintPreview, &QPushButton::clicked, this,
            kit::guarded([this] { cmdPrintPreview_Click(); }));
    connect(ui->optBarcode, &QRadioButton::clicked, this, &frmCommEntry::optBarcode_Click);
    connect(ui->optQRCode, &QRadioButton::clicked, this, &frmCommEntry::optQRCode_Click);
    connect(ui->cmdtestqr, &QPushButton::clicked, this,
            kit::guarded([this] { cmdtestqr_Click(); }));
    // A failing load leaves the window open with what was loaded; the pharmacist leaves it with
    // Exit.
    kit::loadOnFirstShow(*this, kit::Placement::CentreOnScreen,
                         kit::guarded([this] { Form_Load(); }));
}

frmCommEntry::~frmCommEntry() = default;

frmCommEntry::State& frmCommEntry::state() {
    static State s;
    return s;
}

void frmCommEntry::resetState() {
    state() = State();
}

QLabel* frmCommEntry::lblPatInfo(int index) const {
    return header_.label(index);
}

void frmCommEntry::enableCommand(QAbstractButton* button, bool enabled) {
    button->setEnabled(enabled && !unavailableCommands().contains(button->objectName()));
}

// --- opening ------------------------------------------------------------------------------------

bool frmCommEntry::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return QDialog::event(event);
}

// The caller shows the hourglass while the window loads; the first activation ends it.
void frmCommEntry::Form_Activate() {
    if (activated_)
        return;
    activated_ = true;
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void frmCommEntry::Form_Load() {
    gblnLimitsConfirmed = false;
    blnSaved = blnPrintMode = blnPreview = blnPostOk = false;
    currentLine_ = 0;
    gates_ = PatientGates();
    enableCommand(ui->cmdPrintPreview, true);

    layOutGrid();
    entry_->Reset();

    bool senior = false;
    bool linesLoaded = false;
    const QString id = PatientID();
    if (!id.trimmed().isEmpty() && PatientComponent && PatientComponent->LoadInfo(id)) {
        suite::PatientComponent& patient = *PatientComponent;
        if (patient.Billed != QStringLiteral("01/01/1900") && !HasLateCharges(id)) {
            platform::MsgBox(BillingGates::kBillClosedMessage, platform::vbInformation,
                             BillingGates::kMessageTitle);
            return;
        }
        gates_ =
            PatientGates(patient.AdmissionNumber,
                         PatientGates::CashBasis | PatientGates::BillClosed, patient.PatientName);
        BillingGates::ShowPatientsMedNote(patient.AdmissionNumber.trimmed());
        fillHeader();

        senior = patient.SeniorCitizen;
        if (senior) {
            ui->txtDiscount->setText(QString::number(gintSeniorDiscount));
            ui->chkSenior->setChecked(true);
        } else {
            ui->chkSenior->setChecked(false);
            ui->txtDiscount->setEnabled(false);
            entry_->flexMSEntry()->setColWidth(colDiscount, 0);
        }

        db::Recordset requests = DrugComponent->Drug.ListPendingRequests(id, RequestedStationID());
        int line = 1;
        for (requests.moveFirst(); !requests.eof(); requests.moveNext())
            if (lines_->FillLine(line, requests))
                ++line;
        linesLoaded = line > 1;
        if (linesLoaded) {
            platform::FlexGrid& grid = *entry_->flexMSEntry();
            for (int row = 1; row < grid.Rows(); ++row)
                grid.setCellPicture(row, colLine, GridPictures::imgUncheck());
            ui->lblPatInfo_6->setText(conv::plainNumber(SumGridColumn(grid, colAmount, 1)));
            // The filling leaves the last line current; its earlier orders show first.
            {
                const QSignalBlocker quiet(grid);
                grid.setCurrentCell(grid.Rows() - 1, std::max(grid.Col(), 1));
            }
            loadProfileOf(grid.Rows() - 1);
        }
    }

    if (senior) {
        ui->cmdCancel->setEnabled(false);
    } else {
        ui->cmdCancel->setEnabled(true);
        ui->txtDiscount->setEnabled(false);
    }

    enableCommand(ui->cmdPrintSave, false);
    enableCommand(ui->cmdSave, false);
    // Line 1's code cell becomes current: a cell entry whenever lines were loaded.
    if (entry_->Row() != 1 || entry_->Col() != colCode)
        entry_->SetCurrentCell(1, colCode);
    else if (linesLoaded)
        flexMSEntry_EnterCell();
    entry_->PutTextBox();

    ItemLabels::SelectBarcodePrinter();
}

void frmCommEntry::layOutGrid() {
    platform::FlexGrid& grid = *entry_->flexMSEntry();
    grid.setFixedRows(1);
    grid.setFixedCols(1);
    grid.setCols(kColumns);
    grid.setRows(2);
    grid.setFormatString(kFormat);

    const double w = grid.widthTwips();
    const double c = w / 19;
    // Wide enough for the line number, its "+" and the check picture.
    grid.setColWidth(colLine, 720);
    for (int col : {colDescription, colRemarks, colNurse})
        grid.setColWidth(col, kit::wholeTwips(5 * c));
    grid.setColWidth(colDescription, std::max(kit::wholeTwips(5 * c), kit::kItemTextTwips));
    grid.setColWidth(colDosage, kit::wholeTwips(2 * c));
    grid.setColWidth(colAmount, kit::wholeTwips(2 * c));
    grid.setColWidth(colRequested, kit::wholeTwips(2 * c - 200));
    grid.setColWidth(colIssued, kit::wholeTwips(2 * c - 200));
    grid.setColWidth(colStock, kit::wholeTwips(2 * c - 500));
    const int d = kit::wholeTwips(w / 16 + 300);
    grid.setColWidth(colCode, d);
    grid.setColWidth(colDiscount, d + 300);
    grid.setColWidth(colRequestDate, 2 * d);
    grid.setColWidth(colGenericName, 5 * d);
    grid.setColWidth(colBarcode, std::max(d, kit::kBarcodeTwips));
    for (int col : {colSellPriceIn, colRequestNumber, colDiscountMark, colOldAmount,
                    colRequestedItem, colGenericPending, colGenericRequest, colSellPriceOut,
                    colChargedPrice, colScanned, colFinished, colLot})
        grid.setColWidth(col, 0);
    kit::showColumnsThrough(grid, colRemarks);
}

void frmCommEntry::fillHeader() {
    const suite::PatientComponent& p = *PatientComponent;
    const QString blank = QStringLiteral(" ");
    ui->lblPatInfo_7->setText(blank + p.AdmissionNumber);
    ui->lblPatInfo_0->setText(blank + p.HospitalNumber);
    // Only a preview of the number: the posting settles it.
    ui->lblPatInfo_5->setText(blank + DrugComponent->Drug.ChargeSlip.CurrentDispensingChargeSlip());
    ui->lblPatInfo_2->setText(blank + p.PatientName);
    ui->lblPatInfo_3->setText(blank + p.Doctor);
    ui->lblPatInfo_1->setText(blank + p.StationID + QStringLiteral(" - ") + p.Station);
    ui->lblPatInfo_4->setText(blank + RequestedStationID() + QStringLiteral(" (") + p.RoomNumber +
                              QStringLiteral(")"));
    ui->lblPatInfo_9->setText(blank + p.Age);
    ui->lblPatInfo_10->setText(blank + p.Sex.left(1));
    ui->lblPatInfo_8->setText(blank + p.Company);
    ui->txtDocCode->setText(p.DoctorID);
}

void frmCommEntry::loadProfileOf(int row) {
    entry_->LoadListProfile(ui->lblPatInfo_7->text(), entry_->Text(row, colCode),
                            entry_->Text(row, colGenericPending) == QStringLiteral("*"));
}

// --- leaving ------------------------------------------------------------------------------------

void frmCommEntry::cmdClose_Click() {
    setCancelledForm(true);
    close();
}

void frmCommEntry::reject() {
    cmdClose_Click();
}

// Every way out asks first while nothing was saved; the close box leaves CancelledForm alone.
void frmCommEntry::closeEvent(QCloseEvent* event) {
    if (!kit::mayLeave(!blnSaved, platform::vbQuestion)) {
        event->ignore();
        return;
    }
    event->accept();
    QDialog::done(QDialog::Rejected);
}

// --- item labels --------------------------------------------------------------------------------

void frmCommEntry::cmdPrintBarcode_Click() {
    ItemLabels::PrintBarcodes({*entry_->flexMSEntry(), *ui->lblPatInfo_2, *ui->lblPatInfo_9,
                               *ui->lblPatInfo_4, *ui->optQRCode, *ui->imgQR});
}

void frmCommEntry::optBarcode_Click() {
    if (ui->optBarcode->isChecked())
        ui->cmdPrintBarcode->setText(ItemLabels::kPrintBarcodeCaption);
}

void frmCommEntry::optQRCode_Click() {
    if (ui->optQRCode->isChecked())
        ui->cmdPrintBarcode->setText(ItemLabels::kPrintQRCodeCaption);
}

void frmCommEntry::cmdtestqr_Click() {
    ItemLabels::TestQRCodes({*entry_->flexMSEntry(), *ui->lblPatInfo_2, *ui->lblPatInfo_9,
                             *ui->lblPatInfo_4, *ui->optQRCode, *ui->imgQR});
}

// --- the door ---------------------------------------------------------------------------------

bool door::ShowCommEntry(const QString& patientId, const QString& requestedStationId,
                         QWidget* parent) {
    frmCommEntry::setRequestedStationID(requestedStationId);
    frmCommEntry::setPatientID(patientId);
    {
        frmCommEntry window(parent);
        platform::showModal(window);
    }
    return frmCommEntry::CancelledForm();
}
