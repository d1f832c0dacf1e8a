// The outside-medicine window: opening, the patient search with its billing gates, the
// requesting doctor with the outside doctor's S2 number, the posted list, and the ways out.

#include "outsidemeds/frmOutsideMeds.h"

#include "core/BillingGates.h"
#include "core/Conversions.h"
#include "core/Door.h"
#include "core/PostingChecks.h"
#include "core/ShownColumns.h"
#include "core/WindowKit.h"
#include "core/entrygrid/EntryEditor.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/entrygrid/EntryGridLayouts.h"
#include "core/entrygrid/EntryLines.h"
#include "core/entrygrid/ItemLabels.h"
#include "core/frmDeletePassword.h"
#include "core/mdlMain.h"
#include "outsidemeds/clsOutsideMeds.h"
#include "outsidemeds/frmOutSideMedsListofPosted.h"
#include "platform/AppError.h"
#include "platform/Modal.h"
#include "platform/MsgBox.h"
#include "platform/widgets/FlexGrid.h"
#include "ui_frmOutsideMeds.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLayout>
#include <QMap>
#include <QStyle>

using namespace mdlMain;

namespace {

const QString kFormat = QStringLiteral("<# |<Code |<Product Description |<Dosage Frq. |>Quantity "
                                       "|>Stock |>Amount |<Remarks |<Lot #");

// The previous orders sit below the buttons, beyond the window's first height: they show once
// the window is made this much taller.
constexpr int kPreviousOrdersTwips = 1800;

const bool stateResetRegistered = registerStateReset(&frmOutsideMeds::resetState);

} // namespace

frmOutsideMeds::State& frmOutsideMeds::state() {
    static State s;
    return s;
}

void frmOutsideMeds::resetState() {
    state() = State();
}

frmOutsideMeds::frmOutsideMeds(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmOutsideMeds>()) {
    (void)stateResetRegistered;
    ui->setupUi(this);
    designHeight_ = height();
    // A sizable window: made taller, it shows the previous orders.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    // Never smaller than it was drawn; the layout's own minimum stays below that.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    setMinimumSize(size());

    header_ = kit::PatientHeader(
        *ui->fraPatInfo, QStringLiteral("QLabel#lblS2 { font-weight: bold; color: #8a1c1c; }"));
    ui->lblExecPackage->setStyleSheet(
        QStringLiteral("QLabel { background: #8a1c1c; color: white; font-weight: bold;"
                       " padding: 2px 10px; }"));

    // Shown only when a patient needs them, or never.
    for (QWidget* hidden :
         {static_cast<QWidget*>(ui->lblExecPackage), static_cast<QWidget*>(ui->frameS2),
          static_cast<QWidget*>(ui->lblRX), static_cast<QWidget*>(ui->txtRX),
          static_cast<QWidget*>(ui->cmdPrintPreview), static_cast<QWidget*>(ui->Frame2)})
        hidden->hide();

    entry_ = new EntryGrid(*this, *this, EntryGridLayouts::frmOutsideMeds());
    lines_ = std::make_unique<EntryLines>(
        *this, *entry_, EntryLines::Columns{.barcode = colBarcode, .last = colBarcode},
        EntryLines::Window{.showTotal = [this] { showTotal(); },
                           .itemLookup = [this] { itemLookup(); },
                           .substitute = [this] { return substituteDrug(); },
                           .ready = [this](int row) { return CanSaveRow(qint16(row)); }});
    entry_->flexMSEntry()->setEnabled(false);
    entry_->flexMSEntry()->installEventFilter(this);
    entry_->flexMSHPrevious()->installEventFilter(this);

    connect(ui->txtFind, &QLineEdit::textChanged, this, [this] { ui->cmdFind->setEnabled(true); });
    kit::upperCaseAsTyped(*ui->txtFind);
    connect(ui->txtFind, &QLineEdit::returnPressed, this, [this] {
        kit::runGuarded([this] { patientSearch(); });
        // Then the lines, unless the accepted search already opened the first code.
        if (QApplication::focusWidget() != entry_->txtEntry())
            entry_->SetGridFocus();
    });
    connect(ui->cmdFind, &QPushButton::clicked, this, &frmOutsideMeds::cmdFind_Click);
    connect(ui->txtDocCode, &QLineEdit::returnPressed, this, &frmOutsideMeds::cmdDocCode_Click);
    connect(ui->cmdDocCode, &QPushButton::clicked, this, &frmOutsideMeds::cmdDocCode_Click);
    connect(ui->cmdClearRow, &QPushButton::clicked, this, &frmOutsideMeds::cmdClearRow_Click);
    connect(ui->cmdSave, &QPushButton::clicked, this, &frmOutsideMeds::cmdSave_Click);
    connect(ui->cmdPrintSave, &QPushButton::clicked, this, &frmOutsideMeds::cmdPrintSave_Click);
    connect(ui->cmdPrintPreview, &QPushButton::clicked, this,
            &frmOutsideMeds::cmdPrintPreview_Click);
    connect(ui->cmdPosted, &QPushButton::clicked, this, &frmOutsideMeds::cmdPosted_Click);
    connect(ui->cmdClose, &QPushButton::clicked, this, &frmOutsideMeds::cmdClose_Click);
    kit::loadOnFirstShow(*this, kit::Placement::CentreOnOwner, [this] { Form_Load(); });
}

frmOutsideMeds::~frmOutsideMeds() = default;

QLabel* frmOutsideMeds::lblPatInfo(int index) const {
    return header_.label(index);
}

// --- opening ------------------------------------------------------------------------------------

void frmOutsideMeds::Form_Load() {
    gblnLimitsConfirmed = false;
    patient_ = Patient();

    platform::FlexGrid& grid = *entry_->flexMSEntry();
    grid.setFixedRows(1);
    grid.setFixedCols(1);
    grid.setCols(kColumns);
    grid.setRows(kRows);
    grid.setFormatString(kFormat);
    layOutColumns();
    entry_->NumberLines();
    entry_->Reset();
    grid.setEnabled(false);
    // No earlier orders before a line is looked at.
    entry_->LoadListProfile(QString(), QString());
    entry_->flexMSHPrevious()->setEnabled(false);

    kit::runGuarded([this] { applyPatientID(); });
    ui->cmdSave->setEnabled(false);
    ui->cmdPrintSave->setEnabled(false);
    ui->cmdClearRow->setEnabled(false);
    ItemLabels::SelectBarcodePrinter();
    // The window opens with no patient: the search box is where work starts.
    ui->txtFind->setFocus(Qt::OtherFocusReason);
}

// An admission given by the caller is shown without its gates; the lines wait for a search.
void frmOutsideMeds::applyPatientID() {
    const QString id = PatientID();
    if (!id.isEmpty() && PatientComponent->LoadInfo(id))
        showPatient();
}

// The visible columns share the width beside the line numbers in the proportions of the design
// (the description and the remarks five parts, the numbers two, the code one and a little); a
// column narrower than its heading takes what it lacks from the description and the remarks.
void frmOutsideMeds::layOutColumns() {
    platform::FlexGrid& grid = *entry_->flexMSEntry();
    if (grid.Cols() < kColumns)
        return;
    const int scrollBar = grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid) *
                          platform::FlexGrid::kTwipsPerPixel;
    const int numbers = 450;
    const double u = std::max(0.0, (grid.widthTwips() - numbers - scrollBar - 60 - 400) / 19.0);
    QMap<int, double> widths{{colCode, u + 400},   {colDescription, 5 * u}, {colDosage, 2 * u},
                             {colQuantity, 2 * u}, {colStock, 2 * u},       {colAmount, 2 * u},
                             {colRemarks, 5 * u}};
    const auto heading = [&](int col) {
        return double(grid.horizontalHeader()->sectionSizeHint(col) *
                      platform::FlexGrid::kTwipsPerPixel);
    };
    double lacking = 0;
    for (auto it = widths.begin(); it != widths.end(); ++it)
        if (it.key() != colDescription && it.key() != colRemarks &&
            it.value() < heading(it.key())) {
            lacking += heading(it.key()) - it.value();
            it.value() = heading(it.key());
        }
    for (int wide : {colDescription, colRemarks})
        widths[wide] = std::max(heading(wide), widths[wide] - lacking / 2);
    // The description holds the longest item name; the remarks give up what it takes.
    const double more = std::max(0.0, kit::kItemTextTwips - widths[colDescription]);
    widths[colDescription] += more;
    widths[colRemarks] = std::max(heading(colRemarks), widths[colRemarks] - more);

    grid.setColWidth(colLine, numbers);
    for (auto it = widths.cbegin(); it != widths.cend(); ++it)
        grid.setColWidth(it.key(), kit::wholeTwips(it.value()));
    // The price columns, the lot and the barcode are kept, not shown.
    for (int col : {colPrice, colPriceIn, colLot, colBarcode})
        grid.setColWidth(col, 0);
}

void frmOutsideMeds::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    ui->Frame2->setVisible(height() >= designHeight_ + kit::tw(kPreviousOrdersTwips));
}

// The grids share their new widths among their columns; the open editor follows its cell.
bool frmOutsideMeds::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        if (watched == entry_->flexMSEntry()) {
            layOutColumns();
            if (entry_->EditorShown())
                entry_->PutTextBox();
        } else if (watched == entry_->flexMSHPrevious()) {
            entry_->FitPreviousOrders();
        }
    }
    return QDialog::eventFilter(watched, event);
}

// --- the patient --------------------------------------------------------------------------------

void frmOutsideMeds::cmdFind_Click() {
    kit::runGuarded([this] { patientSearch(); });
}

// True when the admission was accepted. A refused search leaves the accepted patient and the
// lines as they were: the lines are still recorded for the patient accepted last.
bool frmOutsideMeds::patientSearch() {
    QString text = ui->txtFind->text();
    if (!conv::isNumeric(text)) {
        text = AdmissionListComponent->ShowList(text);
        ui->txtFind->setText(text);
    }
    if (text.trimmed().isEmpty())
        return false;

    const QString id = text.trimmed();
    suite::PatientComponent& found = *PatientComponent;
    if (!found.LoadInfo(id)) {
        platform::MsgBox(QStringLiteral("Patient number not found!"), platform::vbInformation);
        ui->txtFind->setFocus();
        return false;
    }
    if (IsBilledToday(found.AdmissionNumber)) {
        platform::MsgBox(BillingGates::kBillClosedTodayMessage, platform::vbInformation,
                         BillingGates::kMessageTitle);
        return false;
    }

    bool refused = false;
    if (BillingGates::BillMade(found.Billed)) {
        // A bill made on an earlier day takes outside medicines only on a supervisor's word;
        // then the other gates no longer apply.
        frmDeletePassword::setOKCharge(false);
        frmDeletePassword password(this);
        platform::showModal(password);
        if (!frmDeletePassword::OKCharge()) {
            platform::MsgBox(BillingGates::kBillClosedNoChargesMessage, platform::vbInformation,
                             BillingGates::kMessageTitle);
            return false;
        }
        entry_->SetEditorText(QString());
        for (int index : {0, 1, 2, 3, 4, 5, 7, 8, 9})
            lblPatInfo(index)->clear();
    } else {
        if (CheckClearance(found.AdmissionNumber)) {
            platform::MsgBox(BillingGates::kAlreadyClearedMessage, platform::vbInformation,
                             BillingGates::kMessageTitle);
            return false;
        }
        if (!OkeyCharge(id)) {
            platform::MsgBox(
                BillingGates::CashBasisMessage(found.PatientName, found.AdmissionNumber),
                platform::vbCritical, BillingGates::kCashBasisTitle);
            refused = true;
        }
    }
    BillingGates::ShowPatientsMedNote(found.AdmissionNumber.trimmed());

    if (refused) {
        ui->txtFind->clear();
        ui->txtFind->setFocus();
        return false;
    }
    acceptPatient();
    return true;
}

// The header of the patient component's admission; the number is only what the next would be:
// the save takes the number it records under.
void frmOutsideMeds::showPatient() {
    header_.showAdmission(*PatientComponent, clsOutsideMeds().getChargeSlip());
}

void frmOutsideMeds::acceptPatient() {
    const suite::PatientComponent& p = *PatientComponent;
    // The lines go to this admission, whatever the patient component loads later.
    // A made bill passed on a supervisor's word, asked no more; an open one on every gate.
    const unsigned gates = BillingGates::BillMade(p.Billed)
                               ? PatientGates::BilledToday
                               : PatientGates::BilledToday | PatientGates::BillMade |
                                     PatientGates::Cleared | PatientGates::CashBasis;
    patient_ = {p.AdmissionNumber.trimmed(), p.HospitalNumber.trimmed(), p.RoomNumber,
                PatientGates(p.AdmissionNumber, gates, p.PatientName)};

    showPatient();
    ui->txtFind->setText(QStringLiteral(" ") + p.AdmissionNumber);
    ui->txtDocCode->setText(p.DoctorID);
    // An S2 number belongs to the prescription of this patient's doctor: one typed for the last
    // patient's outside doctor does not stay.
    ShowS2NumberEntry(p.DoctorID.trimmed(), ui->frameS2, ui->txtS2);

    const QString package = GetExecutivePackage(patient_.admissionNumber);
    ui->lblExecPackage->setText(package);
    ui->lblExecPackage->setVisible(!package.isEmpty());

    entry_->SetCurrentCell(1, colCode);
    entry_->HideEditor();
    ui->cmdFind->setEnabled(false);
    entry_->flexMSEntry()->setEnabled(true);
    entry_->SetGridFocus();
}

// --- the doctor ---------------------------------------------------------------------------------

void frmOutsideMeds::cmdDocCode_Click() {
    kit::runGuarded([this] {
        lines_->TakeDoctor(*ui->txtDocCode, *ui->lblPatInfo_3, *ui->frameS2, *ui->txtS2);
    });
}

// --- the buttons the lines decide ---------------------------------------------------------------

void frmOutsideMeds::refreshButtons() {
    lines_->RefreshButtons(*ui->cmdClearRow, *ui->cmdSave, *ui->cmdPrintSave);
}

void frmOutsideMeds::showTotal() {
    ui->lblPatInfo_6->setText(QStringLiteral(" ") +
                              lines_->ReadyTotal(colAmount, entry_->config().TotalFormat));
}

void frmOutsideMeds::loadProfileOf(int row) {
    lines_->LoadProfileOf(row, patient_.admissionNumber);
}

// --- the posted list and leaving ----------------------------------------------------------------

void frmOutsideMeds::cmdPosted_Click() {
    const QString id = ui->txtFind->text().trimmed();
    if (!id.isEmpty())
        kit::runGuarded([&] {
            frmOutSideMedsListofPosted::setIDNum(id);
            frmOutSideMedsListofPosted posted(this);
            platform::showModal(posted);
        });
}

void frmOutsideMeds::cmdClose_Click() {
    close();
}

void frmOutsideMeds::reject() {
    cmdClose_Click();
}

// Unsaved lines go without a question: nothing of them was charged or recorded.
void frmOutsideMeds::closeEvent(QCloseEvent* event) {
    event->accept();
    QDialog::done(QDialog::Rejected);
}

void door::ShowOutsideMeds(QWidget* parent) {
    frmOutsideMeds window(parent);
    platform::showModal(window);
}
