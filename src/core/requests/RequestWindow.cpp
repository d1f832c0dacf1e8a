// The request windows' shared window: the set-up of the form, the load, the first activation,
// the ways out, the grid's and the lines' calls, and the posting of the lines under one charge
// slip (or the preview slip's rows) with its checks.
//
// Each posting is one transaction: a failure leaves nothing written and the lines in the window,
// so that a retry posts every line once.

#include "core/requests/RequestWindow.h"

#include "core/Conversions.h"
#include "core/ItemHelpers.h"
#include "core/PharmacyLocation.h"
#include "core/Posting.h"
#include "core/PostingChecks.h"
#include "core/SharedDb.h"
#include "core/ShownColumns.h"
#include "core/SlipPrintLines.h"
#include "core/SlipPrinting.h"
#include "core/StockCard.h"
#include "core/entrygrid/EntryEditor.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/entrygrid/EntryGridConfig.h"
#include "core/entrygrid/GridPictures.h"
#include "core/entrygrid/ItemLabels.h"
#include "core/entrygrid/LineMarkers.h"
#include "core/mdlMain.h"
#include "platform/AppError.h"
#include "platform/MsgBox.h"
#include "platform/db/Recordset.h"
#include "platform/widgets/FlexGrid.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSignalBlocker>

using namespace mdlMain;

namespace requests {
namespace {

// Buttons whose routine or window is not part of the program yet: they stay disabled.
const QSet<QString>& unavailableCommands() {
    static const QSet<QString> names;
    return names;
}

} // namespace

Window::Window(WindowState& kept, QWidget* parent) : QDialog(parent), kept_(kept) {}

Window::~Window() = default;

void Window::build(const Controls& controls, EntryGridConfig grid, Layout lines, bool& itemResolved,
                   PostingRules posting) {
    controls_ = controls;
    posting_ = posting;
    kit::fixEntryWindow(*this);

    header_ = kit::PatientHeader(*controls_.fraPatInfo);
    // Alt+A reaches the doctor's code, the one box of the header that takes typing.
    controls_.lblCaption_7->setBuddy(controls_.txtDocCode);
    for (QAbstractButton* b : findChildren<QAbstractButton*>())
        if (unavailableCommands().contains(b->objectName()))
            b->setEnabled(false);

    entry_ = new EntryGrid(*this, *this, std::move(grid));
    lines_ =
        std::make_unique<Lines>(*entry_, static_cast<Host&>(*this), std::move(lines), itemResolved);

    connect(controls_.cmdClose, &QPushButton::clicked, this, &Window::cmdClose_Click);
    connect(controls_.cmdCancel, &QPushButton::clicked, this,
            kit::guarded([this] { cmdCancel_Click(); }));
    connect(controls_.cmdSave, &QPushButton::clicked, this,
            kit::guarded([this] { cmdSave_Click(); }));
    connect(controls_.cmdPrintSave, &QPushButton::clicked, this,
            kit::guarded([this] { cmdPrintSave_Click(); }));
    connect(controls_.cmdPrintPreview, &QPushButton::clicked, this,
            kit::guarded([this] { cmdPrintPreview_Click(); }));
    connect(controls_.cmdPrintBarcode, &QPushButton::clicked, this,
            kit::guarded([this] { cmdPrintBarcode_Click(); }));
    connect(controls_.cmdDocCode, &QPushButton::clicked, this,
            kit::guarded([this] { cmdDocCode_Click(); }));
    connect(controls_.txtDocCode, &QLineEdit::returnPressed, this,
            kit::guarded([this] { cmdDocCode_Click(); }));
    doctorBox_ = kit::DoctorBox(*controls_.txtDocCode,
                                [this](DoctorLookup when) { return lookUpDoctor(when); });
    // No doctor is held before the load shows one.
    doctorBox_.letGo();
    // A failing load leaves the window open with what was loaded; the pharmacist leaves it with
    // Exit.
    kit::loadOnFirstShow(*this, kit::Placement::CentreOnScreen,
                         kit::guarded([this] { Form_Load(); }));
}

QLabel* Window::lblPatInfo(int index) const {
    return header_.label(index);
}

void Window::enableCommand(QAbstractButton* button, bool enabled) {
    button->setEnabled(enabled && !unavailableCommands().contains(button->objectName()));
}

// --- opening ------------------------------------------------------------------------------------

bool Window::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return QDialog::event(event);
}

// The caller shows the hourglass while the window loads; the first activation ends it.
void Window::Form_Activate() {
    if (activated_)
        return;
    activated_ = true;
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void Window::Form_Load() {
    clearLimitsConfirmed();
    blnSaved = false;
    gates_ = PatientGates();
    enableCommand(controls_.cmdPrintPreview, true);

    layOutGrid();
    entry_->Reset();
    const Loaded loaded = loadPatient();
    // The doctor the load shows is the one the lines go with.
    doctorBox_.took();
    if (loaded == Loaded::Stopped)
        return;

    enableCommand(controls_.cmdPrintSave, false);
    enableCommand(controls_.cmdSave, false);
    // Line 1's code cell becomes current: a cell entry whenever lines were loaded.
    if (entry_->Row() != 1 || entry_->Col() != colCode)
        entry_->SetCurrentCell(1, colCode);
    else if (loaded == Loaded::Lines)
        flexMSEntry_EnterCell();
    entry_->PutTextBox();

    ItemLabels::SelectBarcodePrinter();
}

bool Window::fillLines(db::Recordset& requests,
                       const std::function<void(const db::Recordset&)>& filled,
                       const std::function<QString(platform::Money)>& total) {
    int line = 1;
    for (requests.moveFirst(); !requests.eof(); requests.moveNext()) {
        if (!lines_->FillLine(line, requests))
            continue;
        if (filled)
            filled(requests);
        ++line;
    }
    if (line == 1)
        return false;
    platform::FlexGrid& grid = *entry_->flexMSEntry();
    for (int row = 1; row < grid.Rows(); ++row)
        grid.setCellPicture(row, colLine, GridPictures::imgUncheck());
    lblPatInfo(6)->setText(total(SumGridColumn(grid, colAmount, 1)));
    // The filling leaves the last line current; its earlier orders show first.
    {
        const QSignalBlocker quiet(grid);
        grid.setCurrentCell(grid.Rows() - 1, std::max(grid.Col(), 1));
    }
    loadProfileOf(grid.Rows() - 1);
    return true;
}

void Window::layOutColumns(const QString& format, int columns,
                           const std::function<int(int parts, int less)>& part, int code) {
    platform::FlexGrid& grid = *entry_->flexMSEntry();
    grid.setFixedRows(1);
    grid.setFixedCols(1);
    grid.setCols(columns);
    grid.setRows(2);
    grid.setFormatString(format);

    // Wide enough for the line number, its "+" and the check picture.
    grid.setColWidth(colLine, 720);
    for (int col : {colDescription, colRemarks, colNurse})
        grid.setColWidth(col, part(5, 0));
    grid.setColWidth(colDescription, std::max(part(5, 0), kit::kItemTextTwips));
    grid.setColWidth(colDosage, part(2, 0));
    grid.setColWidth(colAmount, part(2, 0));
    grid.setColWidth(colRequested, part(2, 200));
    grid.setColWidth(colIssued, part(2, 200));
    grid.setColWidth(colStock, part(2, 500));
    // A scanned 13-digit barcode shows whole in the editor with its "..." button beside it: the
    // editor never spills over the product description. The remarks give up what the code column
    // takes beyond its share, so that a window of a fixed width shows the same columns.
    const int scanned = std::max(code, entry_->ButtonColumnTwips(QStringLiteral("0000000000000")));
    grid.setColWidth(colCode, scanned);
    grid.setColWidth(colRemarks, std::max(part(5, 0) - (scanned - code), part(3, 0)));
    grid.setColWidth(colDiscount, code + 300);
    grid.setColWidth(colRequestDate, 2 * code);
    grid.setColWidth(colGenericName, 5 * code);
    const Layout& own = lines_->layout();
    grid.setColWidth(own.colBarcode, std::max(code, kit::kBarcodeTwips));
    for (int col : {int(colPrice), int(colRequestNumber), int(colDiscountMark), int(colOldAmount),
                    int(colRequestedItem), int(colGenericPending), int(colGenericRequest),
                    own.colSellPriceOut, own.colChargedPrice, own.colScanned, own.colFinished,
                    posting_.colLot})
        if (col >= 0)
            grid.setColWidth(col, 0);
}

void Window::showPatient(const QString& id, const QString& hospitalNumber, const QString& name,
                         const QString& doctor, const QString& age, const QString& sex) {
    const QString blank = QStringLiteral(" ");
    lblPatInfo(7)->setText(blank + id);
    lblPatInfo(0)->setText(blank + hospitalNumber);
    // Only a preview of the number: the posting settles it.
    lblPatInfo(5)->setText(blank + DrugComponent->Drug.ChargeSlip.CurrentDispensingChargeSlip());
    lblPatInfo(2)->setText(blank + name);
    lblPatInfo(3)->setText(blank + doctor);
    lblPatInfo(9)->setText(blank + age);
    lblPatInfo(10)->setText(blank + sex.left(1));
}

void Window::loadProfileOf(int row) {
    entry_->LoadListProfile(lblPatInfo(7)->text(), entry_->Text(row, colCode),
                            entry_->Text(row, colGenericPending) == QStringLiteral("*"));
}

// --- leaving ------------------------------------------------------------------------------------

void Window::cmdClose_Click() {
    kept_.CancelledForm = true;
    close();
}

void Window::reject() {
    cmdClose_Click();
}

// Every way out asks first while nothing was saved.
void Window::closeEvent(QCloseEvent* event) {
    if (!kit::mayLeave(!blnSaved, platform::vbQuestion)) {
        event->ignore();
        return;
    }
    leaving(closingPosted_);
    event->accept();
    QDialog::done(QDialog::Rejected);
}

// --- the grid's calls ---------------------------------------------------------------------------

void Window::txtEntry_DblClick() {
    if (entry_->Col() == colIssued)
        lines_->CommitIssued();
    else
        cmdEntry_Click();
}

// "..." and the commit of every column but the quantities.
void Window::cmdEntry_Click() {
    lines_->Lookup();
}

// The discount cell is reached with the mouse or, from the keyboard, by making it current.
void Window::flexMSEntry_DblClick() {
    if (entry_->flexMSEntry()->MouseCol() == colDiscount || entry_->Col() == colDiscount)
        lines_->ToggleDiscount();
    else
        otherCellDoubleClicked();
}

void Window::flexMSEntry_EnterCell() {
    const int row = entry_->Row();
    if (row < 1)
        return;
    kept_.lastRow = row;
    controls_.cmdCancel->setEnabled(entry_->Text(row, colDosage) != LineMarkers::CANCELLED);
    if (entry_->CanSave()) {
        enableCommand(controls_.cmdSave, true);
        enableCommand(controls_.cmdPrintSave, true);
    }
    loadProfileOf(row);
}

void Window::flexMSEntry_GotFocus() {
    const bool canSave = entry_->CanSave();
    enableCommand(controls_.cmdSave, canSave);
    enableCommand(controls_.cmdPrintSave, canSave);
}

// --- the request lines' calls -------------------------------------------------------------------

QString Window::requestingDoctor() const {
    return controls_.txtDocCode->text();
}

void Window::showTotal(const QString& text) {
    lblPatInfo(6)->setText(text);
}

bool Window::cancelRequest() {
    return cmdCancel_Click();
}

// A window without a rate of its own keeps txtDiscount empty: the toggle marks the line only.
double Window::discountRate() const {
    return conv::leadingNumber(controls_.txtDiscount->text());
}

// --- cancel and the requesting doctor -----------------------------------------------------------

bool Window::cmdCancel_Click() {
    if (!lines_->MarkLine(QStringLiteral("Are you sure to cancel the request?"),
                          LineMarkers::CANCELLED))
        return false;
    controls_.cmdCancel->setEnabled(false);
    return true;
}

void Window::cmdDocCode_Click() {
    doctorBox_.enter();
}

bool Window::lookUpDoctor(DoctorLookup when) {
    return kit::followDoctorLookup(
        TakeRequestingDoctor(*controls_.txtDocCode, *lblPatInfo(3), kDoctorNamePrefix, when),
        *controls_.txtDocCode, *entry_);
}

// --- what the posting relies on -----------------------------------------------------------------

bool Window::CanSaveRow(qint16 intRow) {
    return lines_->CanSaveRow(intRow);
}

qint16 Window::InactiveDrugs() {
    return lines_->InactiveDrugs();
}

bool Window::postingChecks(const QString& doctorMessage) {
    const platform::FlexGrid& grid = *entry_->flexMSEntry();
    return PostingChecks::RequestingDoctor(*controls_.txtDocCode, doctorMessage) &&
           PostingChecks::RegulatedItems(controls_.txtDocCode->text().trimmed(), grid) &&
           PostingChecks::WholeQuantities(grid, colIssued) &&
           PostingChecks::QtyAmountLimits(grid, colIssued, colAmount);
}

// --- the posting --------------------------------------------------------------------------------

class Window::Pass {
public:
    Pass(Window& window, PostingMode mode) : window_(window) {
        window_.blnPrintMode = mode != PostingMode::Save;
        window_.blnPreview = mode == PostingMode::Preview;
        window_.blnPostOk = false;
    }
    ~Pass() { window_.blnPrintMode = window_.blnPreview = window_.blnPostOk = false; }
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

private:
    Window& window_;
};

Window::PostingOutcome Window::post(PostingMode mode, const QString& doctorMessage, bool saves) {
    // What the lines' editor and the doctor box show is what is posted: text typed and not
    // entered is entered first, as Enter would; refused, nothing is done.
    if (!entry_->SettleEditor() || !doctorBox_.settle() || !postingChecks(doctorMessage))
        return Unchecked;
    PostingOutcome outcome = Checked;
    {
        const Pass pass(*this, mode);
        if (mode == PostingMode::PrintAndSave)
            controls_.cmdPrintSave->setEnabled(false);
        if (saves)
            outcome = save();
        outcome.postOk = blnPostOk;
    }
    clearLimitsConfirmed();
    if (mode == PostingMode::Save && outcome.postOk)
        leaveAfterPosting();
    return outcome;
}

void Window::clearLimitsConfirmed() {
    gblnLimitsConfirmed = false;
}

Window::PostingOutcome Window::save() {
    // A print ran the checks before its save; the save runs them again.
    if (blnPrintMode && !postingChecks(kRequestingDoctorMessage))
        return Refused;
    if (!entry_->CanSave() && !blnPreview) {
        platform::MsgBox(kIncompleteEntriesMessage, platform::vbExclamation);
        endSave();
        return Refused;
    }
    if (const qint16 line = InactiveDrugs()) {
        platform::MsgBox(InactiveDrugMessage(line), platform::vbExclamation);
        entry_->SetCurrentCell(entry_->Row(), colCode);
        entry_->SetGridFocus();
        endSave();
        return Refused;
    }
    blnPostOk = true;

    PostingOutcome outcome = blnPreview ? Previewed : Posted;
    try {
        if (blnPreview) {
            writePreview();
        } else {
            outcome.slipNumber = postLines();
            if (outcome.slipNumber.isEmpty())
                outcome.result = NothingPosted;
            else
                lblPatInfo(5)->setText(QStringLiteral(" ") + outcome.slipNumber);
        }
    } catch (const platform::AppError& e) {
        // Nothing of the posting was written: the lines stay for another try.
        blnPostOk = false;
        endSave();
        platform::MsgBox(e.description());
        // Another workstation posted these requests: this window's lines are stale. It closes
        // without asking, and the board lists what is still pending.
        if (PostedElsewhere(e))
            leaveUnasked();
        return Failed;
    }
    endSave();
    return outcome;
}

void Window::endSave() {
    kept_.CancelledForm = false;
}

void Window::leaveAfterPosting() {
    kept_.CancelledForm = false;
    closingPosted_ = true;
    close();
}

void Window::leaveUnasked() {
    blnSaved = true;
    leaveAfterPosting();
}

// A line's amount: the amount cell, or the item's price times the issued quantity when the cell
// holds no amount (a preview of a line not yet issued). The drug component holds the line's item.
platform::Money Window::lineAmount(int row) const {
    const platform::Money amount = entry_->Amount(row, colAmount);
    if (amount > platform::Money())
        return amount;
    const auto& item = DrugComponent->Drug.Invent;
    return (lines_->layout().outPatientPrice ? item.SellingPriceOut : item.SellingPriceIn)
        .times(entry_->Value(row, colIssued));
}

void Window::withdrawRequest(int row) {
    const QString request = entry_->Text(row, colRequestNumber).trimmed();
    if (!request.isEmpty())
        DrugComponent->Drug.RevokePendingRequest(request);
}

// One posting: the cancelled requests withdrawn, every other complete line under one charge slip
// with its lot. Returns the slip number, or nothing when no line was posted (the
// series is then left alone).
QString Window::postLines() {
    Posting posting(sessionConnection(), SlipNumberKind::DispensingChargeSlip, gates_);
    if (blnPrintMode)
        EraseCharge(chargePrintKey(), lblPatInfo(7)->text().trimmed(),
                    lblPatInfo(5)->text().trimmed());

    suite::DrugObject& drug = DrugComponent->Drug;
    const PostedPatient patient = postedPatient();
    bool handled = false;
    for (int row = 1; row < entry_->Rows(); ++row) {
        const QString marker = entry_->Text(row, colDosage).trimmed();
        if (!CanSaveRow(qint16(row)) && marker != LineMarkers::CANCELLED)
            continue;
        handled = true;
        if (marker == LineMarkers::CANCELLED) {
            withdrawRequest(row);
            continue;
        }
        if ((posting_.delays && marker == LineMarkers::DELAYED) ||
            !drug.SearchDrug(entry_->Text(row, colCode)))
            continue;

        const QString item = entry_->Text(row, colCode).trimmed();
        StockCardLine line;
        FillSessionFields(line);
        line.hospitalNumber = patient.hospitalNumber;
        line.patientId = patient.patientId;
        line.itemCode = item;
        line.quantity = entry_->Value(row, colIssued);
        line.secondQuantity = qint16(0);
        line.amount = lineAmount(row);
        line.discount = lines_->Discount(row, line.amount);
        line.dosage = marker;
        line.doctorCode = controls_.txtDocCode->text().trimmed();
        line.location = kPharmacyLocation;
        line.room = patient.room;
        line.remarks = entry_->Text(row, colRemarks).trimmed();
        line.requestNumber = entry_->Text(row, colRequestNumber).trimmed();
        line.requestSource = RequestSource::StationRequest;
        line.complete(entry_->Text(row, posting_.colLot).trimmed(), QString(), QString());
        fillCardLine(line, row);
        posting.append(line);
    }
    const QString number = posting.linesWritten() > 0 ? posting.number() : QString();
    posting.commit();
    if (handled)
        blnSaved = true;
    return number;
}

// The preview slip's rows under the number shown, written afresh. No number is taken.
void Window::writePreview() {
    Posting rows(sessionConnection());
    const QString slip = lblPatInfo(5)->text().trimmed();
    erasePreview(slip);

    suite::DrugObject& drug = DrugComponent->Drug;
    const PostedPatient patient = postedPatient();
    bool handled = false;
    for (int row = 1; row < entry_->Rows(); ++row) {
        handled = true;
        const QString marker = entry_->Text(row, colDosage).trimmed();
        // A cancelled request is withdrawn at once, as a save withdraws it: the preview shows the
        // slip without it, and the request leaves the board.
        if (marker == LineMarkers::CANCELLED) {
            withdrawRequest(row);
            continue;
        }
        // A generic request not yet resolved has no product: its code is the generic's.
        if ((posting_.delays && marker == LineMarkers::DELAYED) ||
            entry_->Text(row, colGenericPending) == LineMarkers::Flag ||
            !drug.SearchDrug(entry_->Text(row, colCode)))
            continue;
        ChargePreviewRow line;
        FillSessionFields(line);
        line.hospitalNumber = patient.hospitalNumber;
        line.patientId = patient.patientId;
        line.itemCode = entry_->Text(row, colCode);
        line.slipNumber = slip;
        line.quantity = entry_->Text(row, colRequested);
        line.amount = lineAmount(row);
        line.dosage = entry_->Text(row, colDosage);
        line.doctorCode = controls_.txtDocCode->text();
        line.room = patient.room;
        fillPreviewRow(line, row);
        AppendChargePreview(line);
    }
    rows.commit();
    if (handled)
        blnSaved = true;
}

QString Window::slipStation() const {
    return SlipPrinting::SlipStationName(kept_.RequestedStationID, lblPatInfo(1)->text());
}

void Window::focusFirstCode() {
    lines_->moveEditor(1, colCode, nullptr);
    entry_->txtEntry()->setFocus();
}

} // namespace requests
