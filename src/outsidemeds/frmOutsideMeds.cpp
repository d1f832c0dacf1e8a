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

const QString kOutsideMedsFormat =
    QStringLiteral("<# |<Code |<Product Description |<Dosage Frq. |>Quantity "
                   "|>Stock |>Amount |<Remarks |<Lot #");

// The previous orders sit below the buttons, beyond the window's first height: they show once
// the window is made this much taller.
constexpr int kPreviousOrdersTwips = 1800;

const bool frmOutsideMedsResetRegistered = registerStateReset(&frmOutsideMeds::resetState);

} // namespace

frmOutsideMeds::frmOutsideMeds(QWidget* parent)
    : AdmissionEntryWindow(parent), ui(std::make_unique<Ui::frmOutsideMeds>()) {
    (void)frmOutsideMedsResetRegistered;
    ui->setupUi(this);
    designHeight_ = height();
    // A sizable window: made taller, it shows the previous orders.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    // Never smaller than it was drawn; the layout's own minimum stays below that.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    setMinimumSize(size());

    setUpLines(EntryGridLayouts::frmOutsideMeds(),
               EntryLines::Columns{.barcode = colBarcode, .last = colBarcode},
               Calls{.showTotal = [this] { showTotal(); },
                     .itemLookup = [this] { itemLookup(); },
                     .substitute = [this] { return substituteDrug(); }});
    setUpAdmission({.hidden = {ui->Frame2}, .trimHospitalNumber = true});
    entry_->flexMSEntry()->installEventFilter(this);
    entry_->flexMSHPrevious()->installEventFilter(this);

    connect(ui->cmdPrintPreview, &QPushButton::clicked, this,
            &frmOutsideMeds::cmdPrintPreview_Click);
    connect(ui->cmdPosted, &QPushButton::clicked, this, &frmOutsideMeds::cmdPosted_Click);
    kit::loadOnFirstShow(*this, kit::Placement::CentreOnOwner, [this] { Form_Load(); });
}

frmOutsideMeds::~frmOutsideMeds() = default;

// --- opening ------------------------------------------------------------------------------------

void frmOutsideMeds::Form_Load() {
    windowLoaded();
    patient_ = Patient();

    platform::FlexGrid& grid = *entry_->flexMSEntry();
    grid.setFixedRows(1);
    grid.setFixedCols(1);
    grid.setCols(kColumns);
    grid.setRows(kRows);
    grid.setFormatString(kOutsideMedsFormat);
    layOutColumns();
    entry_->NumberLines();
    clearLines();

    kit::runGuarded([this] { applyPatientID(); });
    buttonsOff();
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

// --- the gates ----------------------------------------------------------------------------------

bool frmOutsideMeds::firstGate(const QString& admissionNumber) {
    if (!IsBilledToday(admissionNumber))
        return true;
    platform::MsgBox(BillingGates::kBillClosedTodayMessage, platform::vbInformation,
                     BillingGates::kMessageTitle);
    return false;
}

// A bill made on an earlier day takes outside medicines only on a supervisor's word.
frmOutsideMeds::MadeBill frmOutsideMeds::madeBill(const QString&) {
    frmDeletePassword::setOKCharge(false);
    frmDeletePassword password(this);
    platform::showModal(password);
    if (!frmDeletePassword::OKCharge()) {
        platform::MsgBox(BillingGates::kBillClosedNoChargesMessage, platform::vbInformation,
                         BillingGates::kMessageTitle);
        return MadeBill::Refused;
    }
    entry_->SetEditorText(QString());
    for (int index : {0, 1, 2, 3, 4, 5, 7, 8, 9})
        lblPatInfo(index)->clear();
    return MadeBill::Taken;
}

// A made bill passed on a supervisor's word, asked no more; an open one on every gate.
unsigned frmOutsideMeds::gatesPassed(bool billMade) const {
    return billMade ? PatientGates::BilledToday
                    : PatientGates::BilledToday | PatientGates::BillMade | PatientGates::Cleared |
                          PatientGates::CashBasis;
}

QString frmOutsideMeds::nextSlip() const {
    return clsOutsideMeds().getChargeSlip();
}

// --- the posted list ----------------------------------------------------------------------------

void frmOutsideMeds::cmdPosted_Click() {
    const QString id = ui->txtFind->text().trimmed();
    if (!id.isEmpty())
        kit::runGuarded([&] {
            frmOutSideMedsListofPosted::setIDNum(id);
            frmOutSideMedsListofPosted posted(this);
            platform::showModal(posted);
        });
}

void door::ShowOutsideMeds(QWidget* parent) {
    frmOutsideMeds window(parent);
    platform::showModal(window);
}
