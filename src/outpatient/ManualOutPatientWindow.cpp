#include "outpatient/ManualOutPatientWindow.h"

#include "core/BillingGates.h"
#include "core/Conversions.h"
#include "core/Door.h"
#include "core/SharedDb.h"
#include "core/SlipPrinting.h"
#include "core/StockCard.h"
#include "core/WindowKit.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/mdlMain.h"
#include "outpatient/ChargePrintLines.h"
#include "platform/AppError.h"
#include "platform/MsgBox.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/widgets/FlexGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace mdlMain;

namespace {

const QString kManualEntryFormat = QStringLiteral(
    "<# |<Code |<Product Description |<Dosage Frq. |>Quantity |>Stock |>Amount |<Remarks");

} // namespace

ManualOutPatientWindow::ManualOutPatientWindow(QWidget* parent) : ManualEntryWindow(parent) {}

ManualOutPatientWindow::~ManualOutPatientWindow() = default;

QString ManualOutPatientWindow::blankThen(const QString& value) {
    return QStringLiteral(" ") + value;
}

void ManualOutPatientWindow::setUpOutPatient(QLabel& slip) {
    slip_ = &slip;
    txtHospNum_ = findChild<QLineEdit*>(QStringLiteral("txtHospNum"));
    txtAcctNum_ = findChild<QLineEdit*>(QStringLiteral("txtAcctNum"));
    entry_->flexMSEntry()->setEnabled(false);

    for (QLineEdit* box : {txtHospNum_, txtAcctNum_})
        kit::upperCaseAsTyped(*box);
    patientBox_ = kit::LookupBox(*txtHospNum_, [this] { return lookUpPatient(); });
    accountBox_ = kit::LookupBox(*txtAcctNum_, [this] { return accountLookup(); });
    connect(txtHospNum_, &QLineEdit::returnPressed, this,
            &ManualOutPatientWindow::cmdHospNum_Click);
    connect(findChild<QPushButton*>(QStringLiteral("cmdHospNum")), &QPushButton::clicked, this,
            &ManualOutPatientWindow::cmdHospNum_Click);
    connect(txtAcctNum_, &QLineEdit::returnPressed, this,
            &ManualOutPatientWindow::cmdAcctNum_Click);
    connect(findChild<QPushButton*>(QStringLiteral("cmdAcctNum")), &QPushButton::clicked, this,
            &ManualOutPatientWindow::cmdAcctNum_Click);
    // The visit's posted medicines, in the out-patient list ("NEW" for a walk-in lists nothing).
    connect(findChild<QPushButton*>(QStringLiteral("cmdPosted")), &QPushButton::clicked, this,
            [this] { door::ShowListPostedOP(txtHospNum_->text().trimmed(), this); });
}

// --- opening ------------------------------------------------------------------------------------

void ManualOutPatientWindow::loadLines(int columns) {
    lines_->LayOutGrid(kManualEntryFormat, columns, kRows);
    entry_->Reset();
    entry_->flexMSEntry()->setEnabled(false);
    showGivenVisit();
    for (const char* name :
         {"cmdPrintSave", "cmdSave", "cmdClearRow", "TypeA", "TypeB", "cmdApplyA", "cmdApplyB"})
        findChild<QWidget*>(QLatin1String(name))->setEnabled(false);
}

void ManualOutPatientWindow::showGivenVisit() {
    if (!PatientID.isEmpty() && OutPatientComponent->Search(PatientID)) {
        const suite::OutPatientComponent& visit = *OutPatientComponent;
        txtHospNum_->setText(blankThen(visit.OPDNumber));
        showPatient(visit);
    }
}

QStringList ManualOutPatientWindow::DiscountRates(bool typeA) {
    const QString sql =
        typeA ? QStringLiteral("SELECT coalesce(Discount, 0) AS \"DiscountRate\" FROM "
                               "Inventory.tbPharmaDiscounts WHERE TypeA = 1 ORDER BY Discount")
              : QStringLiteral("SELECT coalesce(Discount, 0) AS \"DiscountRate\" FROM "
                               "Inventory.tbPharmaDiscounts WHERE TypeB = 1 ORDER BY Discount");
    db::Recordset rates = sessionConnection().open(sql);
    QStringList listed;
    for (rates.moveFirst(); !rates.eof(); rates.moveNext())
        listed << conv::plainNumber(rates.field(QStringLiteral("DiscountRate")).toDouble()) +
                      QStringLiteral("%");
    return listed;
}

double ManualOutPatientWindow::RateOf(const QString& listed) {
    return conv::numericValue(QString(listed).remove(QLatin1Char('%')));
}

void ManualOutPatientWindow::fillRates(QComboBox& list, const QStringList& rates) {
    list.clear();
    list.addItems(rates);
    if (!rates.isEmpty())
        list.setCurrentIndex(0);
}

// --- the patient --------------------------------------------------------------------------------

void ManualOutPatientWindow::focusIfEnabled(QWidget* widget) {
    if (widget->isEnabled())
        widget->setFocus();
}

void ManualOutPatientWindow::cmdHospNum_Click() {
    kit::runGuarded([this] { patientLookup(); });
}

// An account refused stays in the box as typed, beside the name of the account taken before: a
// save looks it up again before it posts.
void ManualOutPatientWindow::cmdAcctNum_Click() {
    kit::runGuarded([this] {
        if (accountLookup())
            accountTaken();
    });
}

void ManualOutPatientWindow::accountGone(const QList<QLabel*>& names) {
    accountBox_.letGo();
    for (QLabel* name : names)
        name->clear();
}

// An account typed over the one taken is looked up; with none taken the window's own checks say
// what the save makes of the box. A patient looked up first brings their account: one typed over
// it goes to that patient's lines as typed.
bool ManualOutPatientWindow::settled() {
    return accountBox_.keepTypedOver([this] {
        return ManualEntryWindow::settled() && patientBox_.settle();
    }) && (!accountBox_.holds() || accountBox_.settle());
}

QString ManualOutPatientWindow::nothingPicked(const QString&) {
    return QString();
}

// A lookup that took nobody leaves the patient the header shows, whose lines these are: the box
// shows that patient again, never a refused or unknown number over their lines.
void ManualOutPatientWindow::patientLookup() {
    patientBox_.lookUp();
}

bool ManualOutPatientWindow::lookUpPatient() {
    const QString typed = txtHospNum_->text();
    // The list's flag counts only when the list gave the pick: a number found as typed is a
    // visit.
    bool fromList = false;
    QString pick = typed;
    if (!OutPatientComponent->Search(typed)) {
        pick = PreviousOutPatientListComponent->ShowList(typed);
        fromList = !pick.isEmpty();
    }
    if (pick.isEmpty())
        pick = nothingPicked(typed);
    if (pick.isEmpty())
        return false;
    const std::optional<Patient> before = patient_;
    const bool taken = fromList && PreviousOutPatientListComponent->MasterOrRegistered
                           ? acceptWalkIn(pick)
                           : acceptVisit(pick);
    if (!taken)
        return false;
    newPatient();
    // A discount or rate is given to a patient: the lines kept for another one are priced
    // without it, and the panel starts afresh.
    if (!before || before->walkIn != patient_->walkIn || before->opdNumber != patient_->opdNumber ||
        before->hospitalNumber != patient_->hospitalNumber) {
        RemoveDiscounts();
        clearDiscounts();
    }
    return true;
}

// A number that is no visit changes nothing: the patient shown stays, with their lines.
bool ManualOutPatientWindow::findVisit(const QString& pick) {
    if (OutPatientComponent->Search(pick))
        return true;
    platform::MsgBox(QStringLiteral("Hospital Number not found."), platform::vbExclamation);
    focusIfEnabled(txtHospNum_);
    return false;
}

void ManualOutPatientWindow::showPatient(const QString& name, const QString& hospitalNumber,
                                         const QString& sex, const QString& age) {
    lblPatInfo(0)->setText(blankThen(name));
    lblPatInfo(1)->setText(blankThen(hospitalNumber));
    lblPatInfo(2)->setText(blankThen(sex.left(1)));
    lblPatInfo(3)->setText(blankThen(age));
    slip_->setText(blankThen(DrugComponent->Drug.ChargeSlip.CurrentDispensingChargeSlip()));
}

// --- the print ----------------------------------------------------------------------------------

QString ManualOutPatientWindow::slipStation(const QString&) const {
    return QString();
}

bool ManualOutPatientWindow::printChargeSlip(const QString& room, const QString& accountName) {
    try {
        const QString slip = slip_->text().trimmed();
        const QString id = patient_->walkIn ? GetStockCardIDNum(slip) : patient_->opdNumber;
        if (patient_->walkIn)
            txtHospNum_->setText(id);
        const QString userKey = outpatient::RebuildChargePrint(id, slip);
        SlipPrinting::PrintSlipReportRaising(
            outpatient::kChargeSlipReport,
            outpatient::SlipParameters({.name = lblPatInfo(0)->text().trimmed(),
                                        .patientId = id,
                                        .hospitalNumber = lblPatInfo(1)->text().trimmed(),
                                        .room = room,
                                        .issuedBy = gstrEmployeeCode,
                                        .transactionType = QStringLiteral("MP"),
                                        .userKey = userKey,
                                        .slipNumber = slip,
                                        .account = QStringLiteral("(") +
                                                   txtAcctNum_->text().trimmed() +
                                                   QStringLiteral(")") + accountName,
                                        .station = slipStation(id),
                                        .age = lblPatInfo(3)->text().trimmed(),
                                        .sex = lblPatInfo(2)->text().trimmed()}),
            false, false);
        return true;
    } catch (const platform::AppError& e) {
        kit::showFailure(e);
        return false;
    }
}

// --- emptying -----------------------------------------------------------------------------------

void ManualOutPatientWindow::clearPatient(const QList<QLabel*>& labels,
                                          const QList<QLineEdit*>& boxes) {
    entry_->ClearAll();
    for (int index = 0; index < 4; ++index)
        lblPatInfo(index)->clear();
    for (QLabel* label : labels)
        label->clear();
    for (QLineEdit* box : QList<QLineEdit*>{txtHospNum_, txtAcctNum_} + boxes)
        box->clear();
    forgetPatient();
    for (const char* name : {"cmdSave", "cmdPrintSave"})
        findChild<QPushButton*>(QLatin1String(name))->setEnabled(false);
    clearDiscounts();
}

void ManualOutPatientWindow::forgetPatient() {
    patient_.reset();
    patientBox_.letGo();
    accountBox_.letGo();
}

// The discount panel as the window opened it: no type ticked, the frames and Apply buttons off,
// every rate list on its first rate. The next patient gets no discount they were not given.
void ManualOutPatientWindow::clearDiscounts() {
    for (const char* box : {"chkTypeA", "chkTypeB"})
        findChild<QCheckBox*>(QLatin1String(box))->setChecked(false);
    for (const char* name : {"TypeA", "TypeB", "cmdApplyA", "cmdApplyB"})
        findChild<QWidget*>(QLatin1String(name))->setEnabled(false);
    for (const char* name : {"cmbA", "cmbB1", "cmbB2"}) {
        QComboBox* rates = findChild<QComboBox*>(QLatin1String(name));
        if (rates->count() > 0)
            rates->setCurrentIndex(0);
    }
}

void ManualOutPatientWindow::waitForPatient() {
    ClearAll();
    focusIfEnabled(txtHospNum_);
    entry_->flexMSEntry()->setEnabled(false);
}
