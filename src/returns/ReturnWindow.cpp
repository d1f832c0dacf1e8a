// The return windows' frame: opening in the caller's mode, finding the patient through the
// billing gates, the header with the slip number, the requesting doctor, clearing and leaving.

#include "returns/ReturnWindow.h"

#include "core/BillingGates.h"
#include "core/PostingChecks.h"
#include "core/ShownColumns.h"
#include "core/entrygrid/EntryEditor.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/mdlMain.h"
#include "platform/MsgBox.h"
#include "platform/widgets/FlexGrid.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

using namespace mdlMain;

namespace {

const QString kReturnFormat =
    QStringLiteral("<Charge Slip |<Code |<Product Description |<Qty. Issued "
                   "|<Quantity |<Stock |<Amount |<Remarks");
const QString kBlank = QStringLiteral(" ");

} // namespace

ReturnWindow::ReturnWindow(ReturnState& state, ReturnWindowKind kind, QWidget* parent)
    : QDialog(parent), state_(state), kind_(std::move(kind)) {}

ReturnWindow::~ReturnWindow() = default;

void ReturnWindow::attach() {
    fraPatInfo = control<QGroupBox>("fraPatInfo");
    Label1_0 = control<QLabel>("Label1_0");
    txtFind = control<QLineEdit>("txtFind");
    cmdFind = control<QPushButton>("cmdFind");
    txtDocCode = control<QLineEdit>("txtDocCode");
    cmdDocCode = control<QPushButton>("cmdDocCode");
    cmdPosted = control<QPushButton>("cmdPosted");
    cmdClearRow = control<QPushButton>("cmdClearRow");
    cmdPrintSave = control<QPushButton>("cmdPrintSave");
    cmdSave = control<QPushButton>("cmdSave");
    cmdClose = control<QPushButton>("cmdClose");

    kit::fixEntryWindow(*this);
    // The total stands out wherever the window has it, and only the total.
    header_ = kit::PatientHeader(
        *fraPatInfo, QStringLiteral("QLabel#lblPatInfo_6 { font-weight: normal; color: black; }"
                                    "QLabel#lblPatInfo_%1 { font-weight: bold; color: #0b3d91; }")
                         .arg(kind_.totalLabel));

    entry_ = new EntryGrid(*this, *this, kind_.grid);
    entry_->flexMSEntry()->setEnabled(false);

    // The list of posted medicines of the find box's patient; the return window stays as it was.
    connect(cmdPosted, &QPushButton::clicked, this,
            [this] { kind_.showPosted(txtFind->text().trimmed(), this); });

    // Letters typed into the find box are capitals.
    connect(txtFind, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString upper = text.toUpper();
        if (upper == text)
            return;
        const int cursor = txtFind->cursorPosition();
        txtFind->setText(upper);
        txtFind->setCursorPosition(cursor);
    });
    patientBox_ = kit::LookupBox(
        *txtFind, [this] { return findAccepted(); }, cmdFind);
    connect(txtFind, &QLineEdit::returnPressed, this, &ReturnWindow::cmdFind_Click);
    connect(cmdFind, &QPushButton::clicked, this, &ReturnWindow::cmdFind_Click);
    doctorBox_ =
        kit::DoctorBox(*txtDocCode, [this](DoctorLookup when) { return lookUpDoctor(when); });
    connect(txtDocCode, &QLineEdit::returnPressed, this, &ReturnWindow::cmdDocCode_Click);
    connect(cmdDocCode, &QPushButton::clicked, this, &ReturnWindow::cmdDocCode_Click);
    connect(cmdClearRow, &QPushButton::clicked, this, &ReturnWindow::cmdClearRow_Click);
    connect(cmdSave, &QPushButton::clicked, this, &ReturnWindow::cmdSave_Click);
    connect(cmdPrintSave, &QPushButton::clicked, this, &ReturnWindow::cmdPrintSave_Click);
    connect(cmdClose, &QPushButton::clicked, this, &ReturnWindow::cmdClose_Click);
    kit::loadOnFirstShow(*this, kit::Placement::CentreOnScreen, [this] { Form_Load(); });
}

QLabel* ReturnWindow::lblPatInfo(int index) const {
    return header_.label(index);
}

// --- opening ------------------------------------------------------------------------------------

void ReturnWindow::Form_Load() {
    askLimitsAgain();
    blnPrinting = blnSaved = blnPrinted = false;
    patient_ = Patient();
    postedNumber_.clear();

    setWindowTitle((state_.ReturnOrAdjustment == 1 ? QStringLiteral("Post Returned Medicines ( ")
                                                   : QStringLiteral("Adjust Posted Medicines ( ")) +
                   kind_.patientKind + QStringLiteral(" )"));
    if (state_.InorOut == 1)
        Label1_0->setText(QStringLiteral("Admission No."));
    else if (state_.InorOut == 2)
        Label1_0->setText(QStringLiteral("OPD No."));

    layOutGrid();
    entry_->Reset();
    entry_->flexMSEntry()->setEnabled(false);
    cmdPrintSave->setEnabled(false);
    cmdSave->setEnabled(false);
    cmdClearRow->setEnabled(false);
    // The window opens with no patient: the find box is where work starts.
    txtFind->setFocus(Qt::OtherFocusReason);
}

void ReturnWindow::layOutGrid() {
    platform::FlexGrid& grid = *entry_->flexMSEntry();
    grid.setFixedRows(1);
    grid.setFixedCols(0);
    grid.setCols(kColumns);
    grid.setRows(kRows);
    grid.setFormatString(kReturnFormat);

    // Sixteenths of the width beside the scroll bar: the slip 2, the code one and a bit, the
    // description 5, the four numbers 2 each; the hidden columns none.
    const int scrollBar = grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid) *
                          platform::FlexGrid::kTwipsPerPixel;
    const double room = grid.widthTwips() - scrollBar - 400 - 60;
    const double w = room / 16;
    grid.setColWidth(colChargeSlip, kit::wholeTwips(2 * w));
    grid.setColWidth(colCode, kit::wholeTwips(w + 400));
    grid.setColWidth(colDescription, std::max(kit::wholeTwips(5 * w), kit::kItemTextTwips));
    for (int col : {colIssued, colQuantity, colStock, colAmount})
        grid.setColWidth(col, kit::wholeTwips(2 * w));
    for (int col = colRemarks; col < kColumns; ++col)
        grid.setColWidth(col, 0);
    kit::showColumnsThrough(grid, colAmount);
}

// --- the patient --------------------------------------------------------------------------------

void ReturnWindow::cmdFind_Click() {
    kit::runGuarded([this] { findPatient(); });
}

// The find: the id typed or picked, the patient looked up and let through the billing gates;
// the patient accepted fills the header, and the lines start afresh. An id not found, a list
// closed without a pick, or a patient the gates refuse leaves the patient the header shows, whose
// lines these are: the find box shows that patient again, never another number over their lines.
void ReturnWindow::findPatient() {
    patientBox_.lookUp();
}

// What the boxes and the lines' editor show is what a Save or a Print posts: text typed and not
// entered is entered first, as Enter would. The lines are the patient's they were picked for: an
// id typed over the find box is not looked up in their place (a patient found would start the
// lines afresh); nothing is saved, the box shows their patient again, and the message says why.
// With no patient accepted there are no lines: the id is looked up.
bool ReturnWindow::settled() {
    if (patientBox_.typedOver()) {
        if (!patient_.accepted()) {
            patientBox_.lookUp();
            return false;
        }
        const QString typed = txtFind->text().trimmed();
        patientBox_.showHeld();
        platform::MsgBox(
            QStringLiteral("Nothing was saved. The lines were picked for %1 (%2), and %3 was "
                           "typed over that number and not looked up. Save or print again to "
                           "post the lines for %1, or type %3 and press Enter to start that "
                           "patient's %4.")
                .arg(patientName(), patient_.id, typed,
                     state_.ReturnOrAdjustment == 1 ? QStringLiteral("returns")
                                                    : QStringLiteral("corrections")),
            platform::vbInformation, QStringLiteral("Message"));
        txtFind->setFocus();
        return false;
    }
    // Without an accepted patient nothing is posted: the posting's checks say so.
    return !patient_.accepted() || (entry_->SettleEditor() && doctorBox_.settle());
}

bool ReturnWindow::findAccepted() {
    const QString id = pickPatient();
    if (id.trimmed().isEmpty())
        return false;
    if (!loadPatient(id)) {
        patientNotFound();
        txtFind->setFocus();
        return false;
    }
    if (const QString refusal = gateRefusal(id); !refusal.isEmpty()) {
        platform::MsgBox(refusal, platform::vbInformation, BillingGates::kMessageTitle);
        // With a patient accepted the box shows that patient again (the lookup box does).
        if (kind_.refusalEmptiesFindBox && !patient_.accepted()) {
            txtFind->clear();
            txtDocCode->clear();
            doctorBox_.took();
        }
        txtFind->setFocus();
        return false;
    }
    // The lines go to this patient, whatever the patient components load later.
    patient_ = patientRecord(id);
    showPatient();
    doctorBox_.took();
    startLines();
    return true;
}

// Only what the next slip would be: the posting settles the number it takes.
QString ReturnWindow::slipNumberShown() const {
    suite::ChargeSlipSeries& series = DrugComponent->Drug.ChargeSlip;
    return state_.ReturnOrAdjustment == 1 ? series.CurrentCreditMemo()
                                          : series.CurrentAdjustmentSlip();
}

// A patient found: the lines start afresh on line 1, in the Code cell.
void ReturnWindow::startLines() {
    blnSaved = false;
    blnPrinted = false;
    postedNumber_.clear();
    entry_->HideEditor();
    for (int row = 1; row < entry_->Rows(); ++row)
        clearCells(row, colChargeSlip);
    entry_->SetEditorText(QString());
    lineChanged();
    platform::FlexGrid& grid = *entry_->flexMSEntry();
    grid.setEnabled(true);
    entry_->SetCurrentCell(1, colCode);
    entry_->RequestMove(EntryGrid::Move::PlaceEditor);
    entry_->SetGridFocus();
}

// The gates of the find, run again for the accepted patient before the checks ask anything: the
// bill may have closed or the patient been cleared since. False after showing why. The posting
// reads them once more under the write lock.
bool ReturnWindow::gatesOpen() {
    const QString refusal = patient_.gates.closedMeanwhile();
    if (refusal.isEmpty())
        return true;
    platform::MsgBox(refusal, platform::vbInformation, BillingGates::kMessageTitle);
    return false;
}

// --- the doctor ---------------------------------------------------------------------------------

void ReturnWindow::cmdDocCode_Click() {
    kit::runGuarded([this] { doctorBox_.enter(); });
}

bool ReturnWindow::lookUpDoctor(DoctorLookup when) {
    return kit::followDoctorLookup(
        TakeRequestingDoctor(*txtDocCode, *lblPatInfo(kind_.doctorLabel), kDoctorNamePrefix, when),
        *txtDocCode, *entry_);
}

// --- the buttons the lines decide ---------------------------------------------------------------

void ReturnWindow::refreshButtons() {
    const int row = entry_->Row();
    cmdClearRow->setEnabled(row >= 1 && !BlankRow(qint16(row)));
    // Lines post only for a patient a find accepted.
    const bool canSave = patient_.accepted() && CanSave();
    cmdSave->setEnabled(canSave);
    cmdPrintSave->setEnabled(canSave);
}

// The total and the buttons follow every change of a line.
void ReturnWindow::lineChanged() {
    lblPatInfo(kind_.totalLabel)->setText(kBlank + TotalCharges());
    refreshButtons();
}

QString ReturnWindow::patientName() const {
    return lblPatInfo(kind_.nameLabel)->text().trimmed();
}

// --- clearing -----------------------------------------------------------------------------------

void ReturnWindow::ClearAll() {
    header_.clear();
    patient_ = Patient();
    patientBox_.letGo();
    for (int row = 1; row < entry_->Rows(); ++row)
        clearCells(row, colChargeSlip);
    cmdFind->setEnabled(true);
    txtFind->clear();
    txtDocCode->clear();
    doctorBox_.took();
    entry_->SetEditorText(QString());
    txtFind->setEnabled(true);
    cmdPrintSave->setEnabled(false);
    cmdSave->setEnabled(false);
    entry_->HideEditor();
    if (txtFind->isEnabled() && (!kind_.focusesVisibleFindBox || txtFind->isVisible()))
        txtFind->setFocus();
}

void ReturnWindow::clearCells(int row, int fromCol) {
    for (int col = fromCol; col < entry_->Cols(); ++col)
        entry_->SetText(row, col, QString());
}

// --- leaving ------------------------------------------------------------------------------------

void ReturnWindow::cmdClose_Click() {
    QWidget* before = QApplication::focusWidget();
    close();
    // Kept open with lines to post: Esc from the find box or the lines goes to Exit.
    if (isVisible() && kind_.escapeGoesToExit &&
        (before == txtFind || before == entry_->txtEntry() || before == entry_->flexMSEntry()))
        cmdClose->setFocus();
}

void ReturnWindow::reject() {
    cmdClose_Click();
}

void ReturnWindow::closeEvent(QCloseEvent* event) {
    if (!kit::mayLeave(CanSave(), platform::vbInformation)) {
        event->ignore();
        return;
    }
    event->accept();
    QDialog::done(QDialog::Rejected);
}
