/*
 * Opens a window that clears one admission's discharge notice for the department. On first show,
 * Form_Load fills the boxes from the load procedure and stops the discharge notices; done resumes
 * them once, however the window closes. Save calls the clearance procedure and acts on its Result
 * code, and after an "already cleared" answer the window reloads to show the clearance that
 * stands. Escape is swallowed, so the window closes only through its buttons or the title-bar
 * close.
 */
#include "wardorders/frmClearPatient.h"
#include "ui_frmClearPatient.h"

#include "core/BillingGates.h"
#include "core/BoardNotices.h"
#include "core/Door.h"
#include "core/WindowKit.h"
#include "core/mdlMain.h"
#include "platform/Modal.h"
#include "platform/MsgBox.h"
#include "platform/db/Connection.h"
#include "wardorders/DischargeShared.h"

#include <QKeyEvent>
#include <QStyle>

using platform::MsgBox;

namespace {

// What the clearance procedure answers in its column Result.
enum ClearanceResult { Cleared = 0, WithPending = 1, AlreadyCleared = 2, NoNotice = 3 };

// Used both when Save is pressed without a loaded notice and when the procedure answers no notice
// or an unknown code.
const QString kNoNoticeMessage =
    QStringLiteral("There is no discharge notice for this patient.  Nothing was saved.");

} // namespace

frmClearPatient::frmClearPatient(const QString& idNum, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmClearPatient>()), IDNum_(idNum) {
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // The size is fixed after setupUi, so the designed size is the one kept.
    setFixedSize(size());

    connect(ui->cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(ui->cmdIgnore, &QPushButton::clicked, this, [this] { cmdIgnore_Click(); });

    // Form_Load runs when the window is first shown, with the window centred on its owner.
    kit::loadOnFirstShow(*this, kit::Placement::CentreOnOwner, [this] { Form_Load(); });
}

frmClearPatient::~frmClearPatient() = default;

void frmClearPatient::Form_Load() {
    kit::runGuarded([this] { LoadPatient(); });
    // Notices are stopped here and resumed in done, so the two calls pair up for the window's
    // lifetime.
    mdlMain::StopDischargeNotices();
}

void frmClearPatient::LoadPatient() {
    db::Recordset rs = mdlMain::SessionComponent->SQLConnection().call(
        QStringLiteral("Inventory..Pharma_LoadDischargeNoticePatient"),
        {IDNum_, discharge::kDepartment});
    // Without a notice row, noticeLoaded_ stays false and the boxes stay empty; Save then only
    // reports that there is no notice.
    if (rs.recordCount() == 0)
        return;
    noticeLoaded_ = true;
    auto text = [&](const char* field) { return rs.text(QLatin1String(field)); };
    auto date = [&](const char* field) {
        return discharge::generalDate(rs.field(QLatin1String(field)));
    };
    ui->txtSname->setText(text("LastName"));
    ui->txtFname->setText(text("FirstName"));
    ui->txtMname->setText(text("MiddleName"));
    ui->txtHospNo->setText(text("HospNum"));
    ui->txtAdmNo->setText(text("IDNum"));
    ui->txtAdmDate->setText(date("AdmDate"));
    ui->txtRoomNo->setText(text("RoomID"));
    ui->txtDoctor->setText(text("Doctor"));
    ui->txtNoticeDate->setText(date("NoticeDate"));
    ui->txtOrderDate->setText(date("OrderedDate"));
    ui->txtDischargeNurse->setText(text("DischargeNurse"));
    ui->txtRemarks->setPlainText(text("Remarks"));
    const suite::SessionComponent& session = *mdlMain::SessionComponent;
    // A NULL UserID means the notice is not cleared yet, so the box shows the logged-on employee
    // who would clear it, as "(code) name".
    ui->txtClearedBy->setText(rs.field(QStringLiteral("UserID")).isNull()
                                  ? QStringLiteral("(") + session.EmployeeCode +
                                        QStringLiteral(") ") + session.EmployeeName
                                  : text("UserID"));
    // ClearDate alone decides whether the window shows a cleared notice or one still to clear.
    const bool cleared = !rs.field(QStringLiteral("ClearDate")).isNull();
    ui->txtClearDate->setText(cleared ? date("ClearDate") : QStringLiteral("For clearing"));
    if (cleared) {
        // Cleared once: the window only shows the clearance, every box locked.
        ui->txtClearRemarks->setPlainText(text("ClearRemarks"));
        ui->txtClearRemarks->setReadOnly(true);
        ui->txtSname->setReadOnly(true);
        // The locked look follows the property.
        for (QWidget* locked :
             {static_cast<QWidget*>(ui->txtClearRemarks), static_cast<QWidget*>(ui->txtSname)}) {
            // Unpolishing and polishing again re-applies the style, so styling that depends on the
            // read-only property takes effect.
            style()->unpolish(locked);
            style()->polish(locked);
        }
        ui->cmdSave->setEnabled(false);
        ui->cmdIgnore->setText(QStringLiteral("&Close"));
        ui->cmdIgnore->setFocus();
    } else {
        ui->txtClearRemarks->setFocus();
    }
}

void frmClearPatient::cmdSave_Click() {
    if (!noticeLoaded_) {
        MsgBox(kNoNoticeMessage, platform::vbInformation);
        return;
    }
    kit::runGuarded([this] {
        db::Recordset rs;
        {
            // The hourglass lives in this inner block, so the cursor is restored before any
            // message box below.
            discharge::Hourglass hourglass;
            // The clearing employee is the one who started the program.
            rs = mdlMain::SessionComponent->SQLConnection().call(
                QStringLiteral("Inventory..Pharma_ClearPatientForDischarge"),
                {ui->txtAdmNo->text(), discharge::kDepartment,
                 mdlMain::SessionComponent->EmployeeCode, ui->txtClearRemarks->toPlainText()});
        }
        const int result =
            rs.recordCount() > 0 ? rs.field(QStringLiteral("Result")).toInt() : int(NoNotice);
        switch (result) {
        case Cleared:
            MsgBox(QStringLiteral("Patient has been cleared for discharge."),
                   platform::vbInformation | platform::vbOKOnly);
            accept();
            return;
        case WithPending:
            discharge::ShowWithPending();
            return;
        case AlreadyCleared:
            MsgBox(mdlMain::BillingGates::kAlreadyClearedMessage, platform::vbInformation,
                   mdlMain::BillingGates::kMessageTitle);
            // Show the clearance that stands.
            LoadPatient();
            return;
        // This branch covers NoNotice and any other number the procedure may return.
        default:
            MsgBox(kNoNoticeMessage, platform::vbInformation);
            return;
        }
    });
}

void frmClearPatient::cmdIgnore_Click() {
    reject();
}

void frmClearPatient::keyPressEvent(QKeyEvent* event) {
    // Escape is accepted and dropped so that QDialog does not reject the window on it.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmClearPatient::done(int result) {
    // done can be reached more than once, for example through accept followed by a close; the flag
    // makes notices resume only on the first call.
    if (!closed_) {
        closed_ = true;
        mdlMain::ResumeDischargeNotices(true);
    }
    QDialog::done(result);
}

void door::ShowClearPatient(const QString& idNum, QWidget* parent) {
    // The window lives on the stack and is shown modally, so it is destroyed once it closes.
    frmClearPatient window(idNum, parent);
    platform::showModal(window);
}
