// The assessment window: opening with or without a station request, the patient modes and
// lookup, the requesting doctor, clearing and leaving.

#include "cash/frmCashEntry.h"

#include "core/Conversions.h"
#include "core/Door.h"
#include "core/PostingChecks.h"
#include "core/TranscriptionPick.h"
#include "core/WindowKit.h"
#include "core/clsAssessInfo.h"
#include "core/entrygrid/EntryEditor.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/entrygrid/EntryGridLayouts.h"
#include "core/frmPatientList.h"
#include "core/mdlMain.h"
#include "platform/AppError.h"
#include "platform/Modal.h"
#include "platform/MsgBox.h"
#include "platform/widgets/FlexGrid.h"
#include "ui_frmCashEntry.h"

#include <QKeyEvent>

using namespace mdlMain;
using namespace cash;

namespace {

const bool frmCashEntryResetRegistered = mdlMain::registerStateReset(&frmCashEntry::resetState);

const QString kWalkInId = QStringLiteral("ASSESS");
const QString kCash = QStringLiteral("CASH");

// The patient kinds of the assessment patient search.
constexpr qint16 kInPatients = 3;
constexpr qint16 kOutPatients = 4;
constexpr qint16 kOnePatient = 2;

// Typed letters turn into capitals, where the cursor stands.
void typeInCapitals(QLineEdit* box) {
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& text) {
        const QString upper = text.toUpper();
        if (upper == text)
            return;
        const int cursor = box->cursorPosition();
        box->setText(upper);
        box->setCursorPosition(cursor);
    });
}

} // namespace

frmCashEntry::frmCashEntry(QWidget* parent)
    : CashLineWindow(parent), ui(std::make_unique<Ui::frmCashEntry>()) {
    ui->setupUi(this);
    ui->lblCaption->setStyleSheet(
        QStringLiteral("QLabel { color: #8a1c1c; font-weight: bold; font-size: 13pt; }"));
    for (QLabel* total : {ui->lblTotal, ui->lblDiscount})
        total->setStyleSheet(QStringLiteral("QLabel { background: white; border: 1px solid "
                                            "#7a7a7a; padding: 1px 4px; font-weight: bold; "
                                            "color: #0b3d91; }"));
    ui->frameS2->hide();

    cash::CashLineEntry::Rules rules;
    rules.translateBarcode = true;
    rules.mustBeStocked = true;
    rules.roundCommittedAmount = false;
    rules.regulatedItems = [this](const QString& code) {
        return CheckPDEARegulated(ui->txtDoctorID->text().trimmed(), *entry_->flexMSEntry(), code,
                                  ui->txtS2);
    };
    rules.checkStock = [] { return !isTransNote(); };
    attach(EntryGridLayouts::frmCashEntry(), *ui, std::move(rules), {colAmount, colRemarks});

    typeInCapitals(ui->txtIdNumber);
    typeInCapitals(ui->txtPatName);
    ui->txtPatName->installEventFilter(this);
    connect(ui->txtIdNumber, &QLineEdit::textChanged, this, &frmCashEntry::txtIdNumber_Change);
    connect(ui->txtIdNumber, &QLineEdit::returnPressed, this, &frmCashEntry::cmdIdnum_Click);
    connect(ui->txtPatName, &QLineEdit::returnPressed, this, &frmCashEntry::txtPatName_Enter);
    connect(ui->txtDoctorID, &QLineEdit::returnPressed, this, &frmCashEntry::txtDoctorID_Enter);
    doctorBox_ =
        kit::DoctorBox(*ui->txtDoctorID, [this](DoctorLookup when) { return lookUpDoctor(when); },
                       {ui->frameS2, ui->txtS2});
    connect(ui->chkInPatient, &QCheckBox::clicked, this, &frmCashEntry::chkInPatient_Click);
    connect(ui->chkOutPatient, &QCheckBox::clicked, this, &frmCashEntry::chkOutPatient_Click);
    connect(ui->cmdIdnum, &QPushButton::clicked, this, &frmCashEntry::cmdIdnum_Click);
    connect(ui->cmdDocCode, &QPushButton::clicked, this, &frmCashEntry::cmdDocCode_Click);
    connect(ui->chkTypeA, &QCheckBox::clicked, this, kit::guarded([this] { chkTypeA_Click(); }));
    connect(ui->cmdApplyA, &QPushButton::clicked, this,
            kit::guarded([this] { cmdApplyA_Click(); }));
}

frmCashEntry::~frmCashEntry() = default;

// --- opening ------------------------------------------------------------------------------------

void frmCashEntry::Form_Load() {
    loading_ = true;
    try {
        LayOutLines(*entry_->flexMSEntry(), kRows, kColumns);
        entry_->Reset();
        loadRates();
        ClearAll(true);
        if (!PatientID().isEmpty()) {
            ui->chkOutPatient->setChecked(true);
            chkOutPatient_Click();
            ui->txtIdNumber->setText(PatientID());
            patientLookup();
            loadStationRequest();
            holdLinesFor(PatientID());
        }
        loading_ = false;
    } catch (const platform::AppError& e) {
        // The window opens with what was loaded; the grid's first focus ends the load.
        platform::MsgBox(e.description() + QStringLiteral(" Form Load"));
    }
}

// A transcription note is loaded when the window first becomes active: a later activation (after
// a dialog over it closes) would enter its lines a second time.
void frmCashEntry::Form_Activate() {
    if (activated_ || !isTransNote())
        return;
    activated_ = true;
    kit::runGuarded([this] {
        const QString id = TranscriptionPick::state().IDNum;
        if (!conv::isNumeric(id))
            return;
        ui->chkInPatient->setChecked(true);
        chkInPatient_Click();
        ui->txtIdNumber->setText(id);
        patientLookup();
        DisplayTranscriptionRequest(id, TranscriptionPick::state().RoomID);
        holdLinesFor(id);
    });
}

// Lines loaded from a patient's request are that patient's: the mode cannot change, and the
// lookup takes no other patient (Clear All lets them go).
void frmCashEntry::holdLinesFor(const QString& patientId) {
    linesPatient_ = patientId.trimmed();
    ui->chkInPatient->setEnabled(false);
    ui->chkOutPatient->setEnabled(false);
}

// --- the patient --------------------------------------------------------------------------------

bool frmCashEntry::inPatientMode() const {
    return ui->chkInPatient->isChecked() || ui->chkOutPatient->isChecked();
}

void frmCashEntry::chkInPatient_Click() {
    if (ui->chkInPatient->isChecked()) {
        ui->chkOutPatient->setChecked(false);
        ui->lblCaption->setText(QStringLiteral("IN-PATIENT"));
    }
    SetPatientMode();
}

void frmCashEntry::chkOutPatient_Click() {
    if (ui->chkOutPatient->isChecked()) {
        ui->chkInPatient->setChecked(false);
        ui->lblCaption->setText(QStringLiteral("OUT-PATIENT"));
    }
    SetPatientMode();
}

void frmCashEntry::SetPatientMode() {
    ui->cmdPrintSave->setEnabled(true);
    ui->txtIdNumber->clear();
    ui->txtHospNum->clear();
    if (inPatientMode()) {
        ui->txtPatName->clear();
        ui->fraMasterInfo->setEnabled(true);
        ui->txtPatName->setEnabled(false);
        if (!loading_)
            ui->txtIdNumber->setFocus();
        return;
    }
    ui->lblCaption->setText(QStringLiteral("WALK-IN"));
    ui->txtIdNumber->setText(kWalkInId);
    ui->txtHospNum->setText(kCash);
    ui->txtPatName->setText(kCash);
    ui->fraMasterInfo->setEnabled(false);
    ui->txtPatName->setEnabled(true);
    ui->txtAccountName->clear();
    if (!loading_ && ui->txtPatName->isVisible())
        ui->txtPatName->setFocus();
}

// Every change of the id, typed or written, lets go of the patient it named, and of the account
// the patient is charged to.
void frmCashEntry::txtIdNumber_Change() {
    ui->txtPatName->clear();
    ui->txtHospNum->clear();
    ui->txtAccountName->clear();
}

void frmCashEntry::cmdIdnum_Click() {
    patientLookup();
}

// A failing lookup is told and ends there: a load or an activation goes on with what follows it.
void frmCashEntry::patientLookup() {
    kit::runGuarded([this] { lookUpPatient(); });
}

void frmCashEntry::lookUpPatient() {
    const qint16 option = ui->chkInPatient->isChecked() ? kInPatients : kOutPatients;
    clsAssessInfo& info = FirstUse(gobjAssessInfo);
    while (!info.PatientInformationFound(option, kOnePatient, ui->txtIdNumber->text())) {
        frmPatientList::state().ListOption = option;
        frmPatientList::state().SearchString = ui->txtIdNumber->text();
        {
            frmPatientList picker(this);
            platform::showModal(picker);
        }
        ui->txtIdNumber->setText(frmPatientList::state().HospNumber);
        if (frmPatientList::state().isCancel) {
            ui->txtHospNum->clear();
            ui->txtIdNumber->clear();
            ui->txtPatName->clear();
            return;
        }
    }
    if (!linesPatient_.isEmpty() && info.IDnumber.trimmed() != linesPatient_) {
        platform::MsgBox(QStringLiteral("The lines are the requests of %1. Clear All before "
                                        "assessing another patient.")
                             .arg(linesPatient_),
                         platform::vbExclamation, QStringLiteral("Message"));
        // Back to the patient the lines are of.
        if (!info.PatientInformationFound(option, kOnePatient, linesPatient_)) {
            ui->txtIdNumber->setText(linesPatient_);
            return;
        }
    }
    // The id first: its change lets go of the name and number that follow.
    ui->txtIdNumber->setText(info.IDnumber);
    ui->txtPatName->setText(info.LastName + QStringLiteral(", ") + info.FirstName +
                            QStringLiteral(" ") + info.MiddleName);
    ui->txtHospNum->setText(info.HospNumber);
    ui->txtAccountName->setText(info.AccountName());
    if (!loading_)
        txtPatName_Enter();
}

// Enter in the name goes on to the first line.
void frmCashEntry::txtPatName_Enter() {
    entry_->SetCurrentCell(1, colCode);
    entry_->SetGridFocus();
}

bool frmCashEntry::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->txtPatName) {
        if (event->type() == QEvent::FocusIn) {
            ui->txtPatName->selectAll();
        } else if (event->type() == QEvent::FocusOut) {
            // A walk-in buyer without a name is "CASH".
            if (ui->txtPatName->isEnabled() && ui->txtPatName->text().isEmpty())
                ui->txtPatName->setText(kCash);
        }
    }
    return QDialog::eventFilter(watched, event);
}

// --- the doctor ---------------------------------------------------------------------------------

void frmCashEntry::txtDoctorID_Enter() {
    if (ui->txtDoctorID->text().trimmed().isEmpty()) {
        // A doctor named in free text, without a code.
        ui->txtDoctor->setEnabled(true);
        ui->txtDoctor->setFocus();
        doctorBox_.took();
        return;
    }
    cmdDocCode_Click();
}

void frmCashEntry::cmdDocCode_Click() {
    kit::runGuarded([this] { doctorBox_.enter(); });
}

bool frmCashEntry::lookUpDoctor(DoctorLookup when) {
    return kit::followDoctorLookup(TakeRequestingDoctor(*ui->txtDoctorID, *ui->txtDoctor, when),
                                   *ui->txtDoctorID, *entry_);
}

// --- clearing -----------------------------------------------------------------------------------

// Back to a walk-in assessment; the doctor, the S2 entry, the completion mark and the discount
// controls stay for the next one.
void frmCashEntry::ClearAll(bool blnClearAll) {
    clearLines(blnClearAll);
    revoked_.clear();
    linesPatient_.clear();
    ui->chkInPatient->setEnabled(true);
    ui->chkOutPatient->setEnabled(true);
    if (blnClearAll)
        ui->lblDiscount->clear();

    ui->txtIdNumber->setText(kWalkInId);
    ui->txtHospNum->setText(kCash);
    ui->txtPatName->setText(kCash);
    ui->chkInPatient->setChecked(false);
    ui->chkOutPatient->setChecked(false);
    ui->txtAccountName->clear();
    ui->txtRX->clear();
    ui->txtS2->clear();
    SetPatientMode();
    if (!loading_)
        ui->txtPatName->setFocus();
}

// --- leaving ------------------------------------------------------------------------------------

// The next showing opens for no patient unless its caller names one.
void frmCashEntry::leaving() {
    setPatientID(QString());
    setRequestedStationID(QString());
}

void door::ShowCashEntry(const QString& patientId, const QString& requestedStationId,
                         QWidget* parent) {
    // A plain assessment is never a transcription note.
    if (patientId.isEmpty())
        frmCashEntry::setIsTransNote(false);
    frmCashEntry::setPatientID(patientId);
    frmCashEntry::setRequestedStationID(requestedStationId);
    {
        frmCashEntry window(parent);
        platform::showModal(window);
    }
    frmCashEntry::setPatientID(QString());
    frmCashEntry::setRequestedStationID(QString());
}
