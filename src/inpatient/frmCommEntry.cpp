// The ward-request window: its controls, its load (patient header, next charge slip, one line per
// pending request), the grid's layout and the item labels.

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
#include "core/entrygrid/ItemLabels.h"
#include "core/mdlMain.h"
#include "platform/AppError.h"
#include "platform/Modal.h"
#include "platform/MsgBox.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/widgets/FlexGrid.h"
#include "ui_frmCommEntry.h"

using namespace mdlMain;

namespace {

// The constant exists only so that registering resetState with mdlMain runs once, at static
// initialisation, before any window is built.
const bool frmCommEntryResetRegistered = mdlMain::registerStateReset(&frmCommEntry::resetState);

// Column headings in grid order, with "|" between columns and a leading "<" or ">" per heading;
// empty segments are headingless columns, which puts the Barcode heading at index 22, matching
// colBarcode.
const QString kCommEntryFormat =
    QStringLiteral(" |<Code |<Product Description |<Dosage Frq. |>Requested|>Issued |>Stock "
                   "|>Amount |<Remarks |<SellPriceIn |<RequestNumber |<S.C. Discount |<Requesting "
                   "Nurse |<Request Date |<Mark |<OldAmount ||||<Generic Request|||Barcode");

} // namespace

frmCommEntry::frmCommEntry(QWidget* parent)
    : requests::Window(state(), parent), ui(std::make_unique<Ui::frmCommEntry>()) {
    // setupUi must run first, because controlsOf(*ui) in build hands the base class widgets that
    // exist only after it.
    ui->setupUi(this);
    // The ward's lines: the in-patient price, which the pharmacist may change, and the out-patient
    // price kept beside it.
    build(controlsOf(*ui), EntryGridLayouts::frmCommEntry(),
          {.colBarcode = colBarcode,
           .colScanned = colScanned,
           .colFinished = colFinished,
           .colSellPriceOut = colSellPriceOut,
           .colChargedPrice = colChargedPrice,
           .colLot = colLot,
           .scannedAtLoad = QStringLiteral("0"),
           .colGenericEmptied = colGenericRequest,
           .inactiveOnChange =
               QStringLiteral("The drug was set to inactive.  Please refer to Stock Room staff."),
           .totalBlankAfterScan = true},
          state().FillFlag, {.colLot = colLot, .delays = true});
    ui->lblHint->setStyleSheet(QStringLiteral("color: #0b3d91; font-weight: bold;"));

    // Controls the window keeps but never shows.
    for (QWidget* hidden :
         {static_cast<QWidget*>(ui->chkSenior), static_cast<QWidget*>(ui->lblSenior),
          static_cast<QWidget*>(ui->txtDiscount), static_cast<QWidget*>(ui->lblPercent),
          static_cast<QWidget*>(ui->cmdDrugProfile), static_cast<QWidget*>(ui->chkOPPrice),
          static_cast<QWidget*>(ui->cmdtestqr), static_cast<QWidget*>(ui->imgQR),
          static_cast<QWidget*>(ui->txtQRCode), static_cast<QWidget*>(ui->txtfind)})
        hidden->hide();

    // Label 7 holds the admission number; the drug profile reads it as AdmNum too.
    connect(ui->cmdPosted, &QPushButton::clicked, this,
            [this] { door::ShowListPosted(ui->lblPatInfo_7->text(), this); });
    // The hidden drug profile of the patient shown.
    connect(ui->cmdDrugProfile, &QPushButton::clicked, this, kit::guarded([this] {
                // Captions are trimmed because fillHeader and showPatient-style labels start with
                // a blank.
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
    connect(ui->cmdDelayReq, &QPushButton::clicked, this,
            kit::guarded([this] { cmdDelayReq_Click(); }));
    connect(ui->optBarcode, &QRadioButton::clicked, this, &frmCommEntry::optBarcode_Click);
    connect(ui->optQRCode, &QRadioButton::clicked, this, &frmCommEntry::optQRCode_Click);
    connect(ui->cmdtestqr, &QPushButton::clicked, this,
            kit::guarded([this] { cmdtestqr_Click(); }));
}

frmCommEntry::~frmCommEntry() = default;

// --- opening ------------------------------------------------------------------------------------

frmCommEntry::Loaded frmCommEntry::loadPatient() {
    bool senior = false;
    bool linesLoaded = false;
    const QString id = PatientID();
    // An empty ID, a missing PatientComponent or a failed LoadInfo skips the whole load: senior
    // and linesLoaded stay false, so the result is NoLines and Cancel is enabled.
    if (!id.trimmed().isEmpty() && PatientComponent && PatientComponent->LoadInfo(id)) {
        suite::PatientComponent& patient = *PatientComponent;
        // Any Billed text other than this one counts as a bill already made; such a patient goes
        // on only when late charges exist, otherwise the load stops.
        if (patient.Billed != QStringLiteral("01/01/1900") && !HasLateCharges(id)) {
            platform::MsgBox(BillingGates::kBillClosedMessage, platform::vbInformation,
                             BillingGates::kMessageTitle);
            return Loaded::Stopped;
        }
        // gates_ is set before the header is filled and the lines loaded.
        gates_ =
            PatientGates(patient.AdmissionNumber,
                         PatientGates::CashBasis | PatientGates::BillClosed, patient.PatientName);
        BillingGates::ShowPatientsMedNote(patient.AdmissionNumber.trimmed());
        fillHeader();

        // Only a senior patient shows the discount; for everyone else the discount column is
        // hidden by giving it zero width.
        senior = patient.SeniorCitizen;
        if (senior) {
            ui->txtDiscount->setText(QString::number(gintSeniorDiscount));
            ui->chkSenior->setChecked(true);
        } else {
            ui->chkSenior->setChecked(false);
            ui->txtDiscount->setEnabled(false);
            entry_->flexMSEntry()->setColWidth(colDiscount, 0);
        }

        // Only requests pending for this patient from the requested station are listed.
        db::Recordset requests = DrugComponent->Drug.ListPendingRequests(id, RequestedStationID());
        linesLoaded = fillLines(requests, nullptr, [](platform::Money sum) { return sum.plain(); });
    }

    // This runs whether or not a patient loaded, so txtDiscount ends disabled for every non-senior
    // or unloaded case.
    if (senior) {
        ui->cmdCancel->setEnabled(false);
    } else {
        ui->cmdCancel->setEnabled(true);
        ui->txtDiscount->setEnabled(false);
    }
    // NoLines covers both a failed patient load and a patient with no pending lines.
    return linesLoaded ? Loaded::Lines : Loaded::NoLines;
}

void frmCommEntry::layOutGrid() {
    const double w = entry_->flexMSEntry()->widthTwips();
    // The grid width is cut into 19 equal parts; for example, w = 19000 twips gives c = 1000, so a
    // column of 3 parts less 50 gets 2950 twips.
    const double c = w / 19;
    layOutColumns(
        kCommEntryFormat, kColumns,
        [c](int parts, int less) { return kit::wholeTwips(parts * c - less); },
        kit::wholeTwips(w / 16 + 300));
    // Remarks is passed as the last column to show.
    kit::showColumnsThrough(*entry_->flexMSEntry(), colRemarks);
}

void frmCommEntry::fillHeader() {
    const suite::PatientComponent& p = *PatientComponent;
    showPatient(p.AdmissionNumber, p.HospitalNumber, p.PatientName, p.Doctor, p.Age, p.Sex);
    const QString blank = QStringLiteral(" ");
    // Label 4 shows the requested station with the patient's room in brackets; the slip later
    // prints this text as the room.
    ui->lblPatInfo_1->setText(blank + p.StationID + QStringLiteral(" - ") + p.Station);
    ui->lblPatInfo_4->setText(blank + RequestedStationID() + QStringLiteral(" (") + p.RoomNumber +
                              QStringLiteral(")"));
    ui->lblPatInfo_8->setText(blank + p.Company);
    // txtDocCode holds the doctor's ID rather than the name; the PDEA check reads it from here.
    ui->txtDocCode->setText(p.DoctorID);
}

// --- item labels --------------------------------------------------------------------------------

void frmCommEntry::cmdPrintBarcode_Click() {
    // The labels take the patient's name (label 2), age (label 9) and room (label 4); optQRCode
    // chooses QR labels over barcodes, drawn through imgQR.
    ItemLabels::PrintBarcodes({*entry_->flexMSEntry(), *ui->lblPatInfo_2, *ui->lblPatInfo_9,
                               *ui->lblPatInfo_4, *ui->optQRCode, *ui->imgQR});
}

void frmCommEntry::optBarcode_Click() {
    // The caption changes only when the option is checked.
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
    // Both setters must run before showCancelled, because loadPatient reads PatientID and
    // RequestedStationID while the window opens.
    frmCommEntry::setRequestedStationID(requestedStationId);
    frmCommEntry::setPatientID(patientId);
    // The caller gets the window's cancelled flag as the result.
    return frmCommEntry::showCancelled(parent);
}
