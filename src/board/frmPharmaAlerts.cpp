// The board's timers: pending-request detection with the banner and the spoken alerts, the
// discharge notices announced by the character, and the critical-stock "FOR ORDER" label.

#include "board/frmPharma.h"
#include "ui_frmPharma.h"

#include "board/BoardCommands.h"
#include "board/BoardIcons.h"
#include "core/BoardNotices.h"
#include "core/Door.h"
#include "core/mdlMain.h"
#include "platform/AgentCharacter.h"
#include "platform/AppError.h"
#include "platform/MsgBox.h"
#include "platform/Settings.h"
#include "platform/Speech.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include <QLabel>
#include <QToolButton>

namespace {

db::Connection& alertsDb() {
    if (!mdlMain::SessionComponent)
        throw platform::AppError(91,
                                 QStringLiteral("Object variable or With block variable not set"));
    return mdlMain::SessionComponent->SQLConnection();
}

// The banner's colour cycle while a request is pending; other colours stay as they are.
int nextPendingColor(int color) {
    switch (color) {
    case 64:
        return 12632319;
    case 12632319:
        return 8421631;
    case 8421631:
        return 255;
    case 255:
        return 192;
    case 192:
        return 128;
    case 128:
        return 64;
    default:
        return color;
    }
}

} // namespace

QColor frmPharma::systemColor(int color) const {
    if (color == kHighlightColor)
        return palette().color(QPalette::Highlight);
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

void frmPharma::setPendingBackColor(int color) {
    lngPendingBack_ = color;
    lblPendingRed->setStyleSheet(
        QStringLiteral("QLabel { background: %1; color: white; border-radius: 3px; }")
            .arg(systemColor(color).name()));
}

void frmPharma::setForOrderBackColor(int color) {
    lngForOrderBack_ = color;
    lblForOrder->setStyleSheet(
        QStringLiteral("QLabel { background: %1; color: white; border-radius: 3px; }")
            .arg(systemColor(color).name()));
}

// A failing query in a tick is told to the user; the timer waits while the message is up, so
// that a broken connection does not pile message on message. A tick while a save of this
// workstation is open, or a statement waits on another workstation with its window up, does
// nothing: the next one looks again.
void frmPharma::guardedTick(QTimer& timer, const std::function<void()>& work) {
    if (db::writeTransactionOpen() || db::lockWaitShowing())
        return;
    try {
        work();
    } catch (const platform::AppError& e) {
        const bool running = timer.isActive();
        timer.stop();
        showError(e.description());
        if (running && !unloaded_)
            timer.start();
    }
}

bool frmPharma::CheckPendingRequest(const QString& strRevenueId) {
    return alertsDb()
               .call(QStringLiteral("Inventory..PharmaCsr_Check_Communication"), {strRevenueId})
               .recordCount() > 0;
}

bool frmPharma::WarningNotice(const QString& strAdmNum) {
    return alertsDb()
               .call(QStringLiteral("Inventory..Pharma_LoadDischargeNoticeWarning"), {strAdmNum})
               .recordCount() > 0;
}

void frmPharma::resetAlerts() {
    timerB.stop();
    timerDetect.start();
    lblPendingBlue->show();
    lblPendingRed->hide();
}

void frmPharma::timerDetect_Timer() {
    guardedTick(timerDetect, [this] {
        if (!CheckPendingRequest(QStringLiteral("PH")))
            return;
        lblPendingRed->show();
        lblPendingBlue->hide();
        timerDetect.stop();
        timerB.start();
    });
}

void frmPharma::timerB_Timer() {
    setPendingBackColor(nextPendingColor(lngPendingBack_));

    const QString stored =
        platform::settings::GetSetting(QStringLiteral("Mute"), QStringLiteral("Unit"));
    const bool muted = stored.isEmpty() ? isMuted() : stored != QLatin1String("False");
    if (muted)
        return;
    if (!blnSpeechOn_) {
        speech_->stop();
        return;
    }
    speech_->selectVoice(1);
    switch (intSpeechStep_) {
    case 1:
        speech_->speak(QStringLiteral("You Have Pending Request"));
        break;
    case 2:
        speech_->speak(QStringLiteral("There are Pending request."));
        break;
    case 3:
        speech_->speak(QStringLiteral("Please Check your Computer..."));
        break;
    default:
        speech_->stop();
        intSpeechStep_ = 1;
        return;
    }
    ++intSpeechStep_;
}

void frmPharma::Speech_Click() {
    blnSpeechOn_ = !blnSpeechOn_;
    Speech->setToolTip(blnSpeechOn_ ? QStringLiteral("Stop") : QStringLiteral("Play"));
    Speech->setIcon(board::icons::speechIcon(blnSpeechOn_));
}

void frmPharma::mnuMuteUnit_Click() {
    const bool muted = ui->mnuMuteUnit->isChecked();
    speechAction_->setVisible(!muted);
    // The choice holds for this session either way; a file that could not be saved to is said.
    if (!platform::settings::SaveSetting(QStringLiteral("Mute"), QStringLiteral("Unit"),
                                         muted ? QStringLiteral("True") : QStringLiteral("False")))
        platform::MsgBox(platform::settings::NotSavedMessage(), platform::vbExclamation);
}

void frmPharma::tmrNotice_Timer() {
    guardedTick(tmrNotice, [this] {
        tmrNotice.stop();
        const db::Recordset rs = alertsDb().call(
            QStringLiteral("INVENTORY..Pharma_LoadDischargeNoticeCount"), {QStringLiteral("PH")});
        // No row or no count: no notice.
        const int count = rs.recordCount() > 0 ? rs.field(QStringLiteral("RecCount")).toInt() : 0;
        if (count > 0) {
            tmrMerlin.stop();
            AnnounceDischargeNotice();
            tmrMerlin.start();
        } else {
            tmrMerlin.stop();
            Agent1->hideCharacter();
        }
        tmrNotice.start();
    });
    if (!unloaded_ && !tmrNotice.isActive())
        tmrNotice.start();
}

void frmPharma::tmrMerlin_Timer() {
    AnnounceDischargeNotice();
}

void frmPharma::AnnounceDischargeNotice() {
    Agent1->showCharacter();
    Agent1->setBalloonStyle(1);
    Agent1->play(QStringLiteral("announce"));
    Agent1->speak(QStringLiteral("You have a discharge notice!"));
    Agent1->speak(QStringLiteral("Double Click on the wizard."));
    Agent1->setBalloonVisible(false);
    Agent1->play(QStringLiteral("idle1_1"));
}

// The character's double-click: the notice list, then the clearance of the patient chosen. The
// check runs at once afterwards, announcing the notices left or hiding the character.
void frmPharma::OpenDischargeNotice() {
    if (!board::isWired(QStringLiteral("Agent1")))
        return;
    tmrNotice.stop();
    const door::DischargeChoice choice = door::ShowDischargeNotice(this);
    if (choice.Valid)
        door::ShowClearPatient(choice.IDNum, this);
    tmrNotice_Timer();
}

void frmPharma::stopNotices() {
    Agent1->stopAll();
    Agent1->hideCharacter();
    tmrMerlin.stop();
    tmrNotice.stop();
}

void frmPharma::resumeNotices(bool alsoRepeat) {
    tmrNotice.start();
    if (alsoRepeat)
        tmrMerlin.start();
}

void mdlMain::StopDischargeNotices() {
    if (auto* board = qobject_cast<frmPharma*>(gfrmPharma.data()))
        board->stopNotices();
}

void mdlMain::ResumeDischargeNotices(bool alsoRepeat) {
    if (auto* board = qobject_cast<frmPharma*>(gfrmPharma.data()))
        board->resumeNotices(alsoRepeat);
}

void frmPharma::tmrFOQuery_Timer() {
    const int before = intFOCounter_++;
    if (before != 59)
        return;
    intFOCounter_ = 0;
    guardedTick(tmrFOQuery, [this] {
        const db::Recordset rs =
            alertsDb().call(QStringLiteral("inventory..sp_inv_PharmaCriticalStocks"), {1});
        if (rs.recordCount() > 0) {
            tmrFOBlink.start();
        } else {
            tmrFOBlink.stop();
            setForOrderBackColor(kHighlightColor);
        }
    });
}

void frmPharma::tmrFOBlink_Timer() {
    if (lngForOrderBack_ == kHighlightColor)
        setForOrderBackColor(192);
    else if (lngForOrderBack_ == 192)
        setForOrderBackColor(kHighlightColor);
}

// The pharmacist has seen the alert: the label stops blinking and the stock is checked again at
// once, so that it blinks again while items are still critical.
void frmPharma::lblForOrder_Click() {
    tmrFOBlink.stop();
    setForOrderBackColor(kHighlightColor);
    door::ShowReport(26, {}, this);
    intFOCounter_ = 59;
    tmrFOQuery_Timer();
}

void frmPharma::timerComm_Timer() {
    if (db::writeTransactionOpen() || db::lockWaitShowing())
        return;
    ClickTreeView();
}
