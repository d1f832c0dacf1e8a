// The manual in-patient posting window: opening, and what its billing gates make of a patient.

#include "inpatient/frmEntry.h"

#include "core/BillingGates.h"
#include "core/Door.h"
#include "core/WindowKit.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/entrygrid/EntryGridLayouts.h"
#include "core/entrygrid/EntryLines.h"
#include "core/mdlMain.h"
#include "platform/Modal.h"
#include "platform/MsgBox.h"
#include "ui_frmEntry.h"

using namespace mdlMain;

namespace {

const QString kEntryFormat =
    QStringLiteral("<# |<Code |<Product Description |<Dosage Frq. |>Quantity "
                   "|>Stock |>Amount |<Remarks |<Lot #");

} // namespace

frmEntry::frmEntry(QWidget* parent)
    : AdmissionEntryWindow(parent), ui(std::make_unique<Ui::frmEntry>()) {
    ui->setupUi(this);
    kit::fixEntryWindow(*this);
    connect(ui->cmdPosted, &QPushButton::clicked, this,
            [this] { door::ShowListPosted(ui->txtFind->text().trimmed(), this); });

    setUpLines(EntryGridLayouts::frmEntry(), EntryLines::Columns{.last = colLot},
               Calls{.showTotal = [this] { showTotal(); }, .itemLookup = [this] { itemLookup(); }});
    setUpAdmission({.keepTypedWhenNothingPicked = true});
    setUpPosting({.slip = ui->lblPatInfo_5});
    connect(ui->cmdPrintPreview, &QPushButton::clicked, this, &frmEntry::cmdPrintPreview_Click);
    kit::loadOnFirstShow(*this, kit::Placement::CentreOnScreen, [this] { Form_Load(); });
}

frmEntry::~frmEntry() = default;

// --- opening ------------------------------------------------------------------------------------

void frmEntry::Form_Load() {
    windowLoaded();
    patient_ = Patient();

    lines_->LayOutGrid(kEntryFormat, kColumns, kRows);
    clearLines();
    buttonsOff();
    // The window opens with no patient: the search box is where work starts.
    ui->txtFind->setFocus(Qt::OtherFocusReason);
}

// --- the gates ----------------------------------------------------------------------------------

// A made bill takes charges only while billing allows late ones.
frmEntry::MadeBill frmEntry::madeBill(const QString& id) {
    if (HasLateCharges(id))
        return MadeBill::Taken;
    platform::MsgBox(BillingGates::kBillClosedMessage, platform::vbInformation,
                     BillingGates::kMessageTitle);
    entry_->SetEditorText(QString());
    return MadeBill::RefusedAtNote;
}

// A made bill passed on late charges alone; an open one on clearance and cash basis too.
unsigned frmEntry::gatesPassed(bool billMade) const {
    return billMade ? PatientGates::BillClosed
                    : PatientGates::BillClosed | PatientGates::Cleared | PatientGates::CashBasis;
}

QString frmEntry::nextSlip() const {
    return DrugComponent->Drug.ChargeSlip.CurrentDispensingChargeSlip();
}

void door::ShowEntry(QWidget* parent) {
    frmEntry window(parent);
    platform::showModal(window);
}
