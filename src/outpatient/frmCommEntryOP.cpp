// The out-patient request window: its controls, its load (patient header, next charge slip, one
// line per pending request, the requesting doctor of the last line), the grid's layout, its ways
// out and Process as CASH.

#include "outpatient/frmCommEntryOP.h"

#include "core/Conversions.h"
#include "core/Door.h"
#include "core/ShownColumns.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/entrygrid/EntryGridLayouts.h"
#include "core/entrygrid/ItemLabels.h"
#include "core/mdlMain.h"
#include "platform/AppError.h"
#include "platform/Modal.h"
#include "platform/MsgBox.h"
#include "platform/db/Recordset.h"
#include "platform/widgets/FlexGrid.h"
#include "ui_frmCommEntryOP.h"

using namespace mdlMain;

namespace {

const bool frmCommEntryOPResetRegistered = mdlMain::registerStateReset(&frmCommEntryOP::resetState);

const QString kCommEntryOPFormat = QStringLiteral(
    " |<Code |<Product Description |<Dosage Frq. |>Requested|>Issued |>Stock |>Amount |<Remarks "
    "|<SellPriceIn |<RequestNumber |<S.C. Discount |<Requesting Nurse |<Request Date |<Mark "
    "|<OldAmount ||||<Generic Request|Barcode");

} // namespace

frmCommEntryOP::frmCommEntryOP(QWidget* parent)
    : requests::Window(state(), parent), ui(std::make_unique<Ui::frmCommEntryOP>()) {
    ui->setupUi(this);
    // The out-patient lines: priced at the out-patient price, nothing kept beyond the lot column.
    build(controlsOf(*ui), EntryGridLayouts::frmCommEntryOP(),
          {.colBarcode = colBarcode,
           .colScanned = colScanned,
           .colFinished = colFinished,
           .outPatientPrice = true,
           .colGenericEmptied = colGenericPending,
           .inactiveOnChange = QStringLiteral(
               "The drug was set to inactive.  Please refer to pharmacy warehouse staff."),
           .refusedCancelIsRetry = true},
          state().blnItemResolved, {.colLot = colLot});
    // The header's design text: a blank, but for the station and the account.
    for (int index = 0; lblPatInfo(index); ++index)
        if (index != 1 && index != 8)
            lblPatInfo(index)->setText(QStringLiteral(" "));
    ui->fraPatInfo->setStyleSheet(ui->fraPatInfo->styleSheet() +
                                  QStringLiteral("QGroupBox#fraPatInfo { font-weight: bold; }"
                                                 "QGroupBox#fraPatInfo QLabel { font-weight: "
                                                 "normal; }"
                                                 "QLabel[objectName^=\"lblPatInfo\"] { "
                                                 "font-weight: bold; min-height: 16px; }"));

    // Controls the window keeps but never shows.
    for (QWidget* hidden :
         {static_cast<QWidget*>(ui->chkSenior), static_cast<QWidget*>(ui->Label1_8),
          static_cast<QWidget*>(ui->txtDiscount), static_cast<QWidget*>(ui->Label1_9),
          static_cast<QWidget*>(ui->Frame2)})
        hidden->hide();

    connect(ui->cmdPosted, &QPushButton::clicked, this,
            [this] { door::ShowListPostedOP(ui->lblPatInfo_7->text(), this); });
    connect(ui->cmdCash, &QPushButton::clicked, this, &frmCommEntryOP::cmdCash_Click);
}

frmCommEntryOP::~frmCommEntryOP() = default;

// --- opening ------------------------------------------------------------------------------------

frmCommEntryOP::Loaded frmCommEntryOP::loadPatient() {
    // A failing component or database is shown; the window opens with what was loaded.
    kit::runGuarded([this] { loadLines(); });

    entry_->flexMSEntry()->setEnabled(true);
    ui->cmdCancel->setEnabled(true);
    ui->txtDiscount->setEnabled(false);
    return entry_->BlankRow(1) ? Loaded::NoLines : Loaded::Lines;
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
    fillLines(
        requests,
        [this](const db::Recordset& request) {
            ui->txtDocCode->setText(request.text(QStringLiteral("DoctorID")));
            const QVariant doctor = request.field(QStringLiteral("Doctor"));
            ui->lblPatInfo_3->setText(doctor.isNull() ? QString()
                                                      : QStringLiteral(" ") + doctor.toString());
        },
        [](platform::Money sum) {
            return (sum >= platform::Money() ? QStringLiteral(" ") : QString()) + sum.plain();
        });
}

// The columns keep the widths of the grid as first drawn (10155 twips); the window is wider, so
// that the item's name and the remarks show whole at the program's font.
void frmCommEntryOP::layOutGrid() {
    const double w = 10155;
    const int c = kit::wholeTwips(w / 16);
    layOutColumns(
        kCommEntryOPFormat, kColumns, [c](int parts, int less) { return parts * c - less; },
        kit::wholeTwips(w / 16 + 300));
}

void frmCommEntryOP::fillHeader() {
    const suite::OutPatientComponent& p = *OutPatientComponent;
    showPatient(p.OPDNumber, p.HospitalNumber, p.PatientName, p.Doctor, p.Age, p.Sex);
    const State& s = state();
    const QString blank = QStringLiteral(" ");
    ui->txtDocCode->setText(p.DoctorCode);
    ui->lblPatInfo_1->setText(blank + s.StationName);
    ui->lblPatInfo_4->setText(blank + s.RequestedStationID + QStringLiteral(" (OP)"));
    ui->lblPatInfo_8->setText(blank + p.AccountName);
}

// --- leaving ------------------------------------------------------------------------------------

// Every way out but a posting's is Exit (the close box included): the board then keeps its list as
// it is.
void frmCommEntryOP::leaving(bool afterPosting) {
    if (!afterPosting)
        setCancelledForm(true);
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
    leaveUnasked();
}

// --- the door ---------------------------------------------------------------------------------

bool door::ShowCommEntryOP(const QString& patientId, const QString& requestedStationId,
                           const QString& stationName, QWidget* parent) {
    frmCommEntryOP::State& s = frmCommEntryOP::state();
    s.StationName = stationName;
    s.RequestedStationID = requestedStationId;
    s.PatientID = patientId;
    return frmCommEntryOP::showCancelled(parent);
}
