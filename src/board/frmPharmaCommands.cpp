// The board's menus, pop-ups and toolbar, and the commands they run.

#include "board/BoardCommands.h"
#include "board/BoardIcons.h"
#include "board/frmPharma.h"
#include "ui_frmPharma.h"

#include "core/BillingGates.h"
#include "core/Door.h"
#include "core/MasterPatientInfo.h"
#include "core/WindowKit.h"
#include "core/clsCashInfo.h"
#include "core/frmBarcodeSettings.h"
#include "core/frmLogOff.h"
#include "core/frmOptions.h"
#include "core/frmShift.h"
#include "core/frmVerification.h"
#include "core/mdlMain.h"
#include "platform/AgentCharacter.h"
#include "platform/AppError.h"
#include "platform/Modal.h"
#include "platform/MsgBox.h"
#include "platform/db/Connection.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QToolBar>
#include <QToolButton>

using platform::MsgBox;

namespace {

// One entry of the toolbar table. index is the button's position and also its key in buttons_ and
// in board::buttonCommand. key, when not empty, goes into the action's data. A separator entry
// gets no icon, tip or handler. items lists the drop-down choices, which are numbered from 1.
struct ToolButton {
    int index;
    const char* key;
    bool separator;
    const char* tip;
    QStringList items; // drop-down items
};

// Built once, on the first call. The indexes run 1 to 18 in table order, with separators at 3, 6,
// 13 and 15. buildToolbar adds the entries in this order, so the order on the bar follows the
// table.
const std::vector<ToolButton>& toolButtons() {
    static const std::vector<ToolButton> buttons = {
        {1, "", false, "Process Pending Requests", {}},
        {2, "", false, "Automatic Dispensing", {}},
        {3, "", true, "", {}},
        {4, "ManualPosting", false, "Manual Posting", {"In-Patient", "Out-Patient"}},
        {5, "", false, "Employee's Medicines", {}},
        {6, "", true, "", {}},
        {7, "", false, "Post Returned Medicines", {"InPatient", "OutPatient"}},
        {8, "", false, "Correction Entry", {"In-Patient", "Out-Patient"}},
        {9, "", false, "Patient's Drug Profile", {}},
        {10, "", false, "List Posted Medicines", {"In-Patient", "Out-Patient"}},
        {11, "", false, "Drug Inquiry", {}},
        {12, "", false, "Log off", {}},
        {13, "", true, "", {}},
        {14, "", false, "Transcription Notes", {}},
        {15, "Sep2", true, "", {}},
        {16, "Assess", false, "Assessment Entry - Cash", {}},
        {17, "ProcessAssess", false, "Process Paid Assessment", {}},
        {18, "REVOKE", false, "Revoke Assessment Request", {}},
    };
    return buttons;
}

} // namespace

// Adds the table's actions to the bar, then the pending banner, the speech button, a spacer and
// the FOR ORDER label. Each entry is stored in buttons_ under its index. connectCommands enables
// what buttons_ holds and setCommandEnabled reads buttons_[1], so this must run first. The timers'
// colour setters also need these labels to exist.
void frmPharma::buildToolbar() {
    QToolBar* bar = ui->tbrPharma;
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const ToolButton& b : toolButtons()) {
        QAction* action = nullptr;
        if (b.separator) {
            action = bar->addSeparator();
        } else {
            // The icon is picked by index. The text stays empty because the bar shows icons only,
            // so the tool tip carries the button's name.
            action = new QAction(board::icons::toolbarIcon(b.index), QString(), this);
            action->setToolTip(QString::fromUtf8(b.tip));
            bar->addAction(action);
            // The index is copied so that each lambda captures a plain int of its own.
            const int index = b.index;
            connect(action, &QAction::triggered, this,
                    [this, index] { tbrPharma_ButtonClick(index); });
            // Each drop-down item is named tbrPharma_<index>_<item>, counting from 1. For example,
            // button 4's "Out-Patient" is tbrPharma_4_2. An item starts enabled only if
            // board::isWired knows that name.
            if (!b.items.isEmpty()) {
                auto* menu = new QMenu(this);
                menu->setObjectName(QStringLiteral("tbrPharma_%1_menu").arg(index));
                for (int item = 1; item <= b.items.size(); ++item) {
                    QAction* choice = menu->addAction(b.items.at(item - 1));
                    choice->setObjectName(QStringLiteral("tbrPharma_%1_%2").arg(index).arg(item));
                    choice->setEnabled(board::isWired(choice->objectName()));
                    connect(choice, &QAction::triggered, this,
                            [this, index, item] { tbrPharma_ButtonMenuClick(index, item); });
                }
                action->setMenu(menu);
                // MenuButtonPopup splits the button. Its main part triggers tbrPharma_ButtonClick,
                // which repeats the last choice, and its arrow opens the menu. widgetForAction
                // only finds the widget after addAction, so this must follow it.
                if (auto* tool = qobject_cast<QToolButton*>(bar->widgetForAction(action)))
                    tool->setPopupMode(QToolButton::MenuButtonPopup);
            }
        }
        // Separators are named too, for example tbrPharma_3. The enabling loop in connectCommands
        // sees them by prefix and skips them through isSeparator.
        action->setObjectName(QStringLiteral("tbrPharma_%1").arg(b.index));
        if (qstrlen(b.key) > 0)
            action->setData(QString::fromLatin1(b.key));
        // Separators are stored as well. Slot 0 is never filled, and toolbarButton accepts indexes
        // from 1 only.
        buttons_[b.index] = action;
    }
    // Buttons without a command of their own, and the separator between them, start hidden.
    buttons_[9]->setVisible(false);
    buttons_[13]->setVisible(false);
    buttons_[17]->setVisible(false);

    // This separator divides the buttons from the banner and the controls after it.
    bar->addSeparator();

    // The pending banner: one of its two labels shows.
    pictPending = new QWidget(bar);
    pictPending->setObjectName(QStringLiteral("pictPending"));
    // Both labels get the same geometry inside this fixed-size box. Showing one and hiding the
    // other is how resetAlerts and timerDetect_Timer switch the banner between "no pending" and
    // "pending".
    pictPending->setFixedSize(190, 30);
    lblPendingBlue = new QLabel(QStringLiteral("No Pending Request"), pictPending);
    lblPendingBlue->setObjectName(QStringLiteral("lblPendingBlue"));
    lblPendingRed = new QLabel(QStringLiteral(" Pending Request"), pictPending);
    lblPendingRed->setObjectName(QStringLiteral("lblPendingRed"));
    // Both labels get a bold font 1.5 points larger than the default.
    for (QLabel* label : {lblPendingBlue, lblPendingRed}) {
        label->setGeometry(0, 2, 190, 26);
        label->setAlignment(Qt::AlignCenter);
        QFont font = label->font();
        font.setBold(true);
        font.setPointSizeF(font.pointSizeF() + 1.5);
        label->setFont(font);
    }
    // The blue label's colour is fixed. The red label's colour is set by setPendingBackColor and
    // cycled by timerB_Timer.
    lblPendingBlue->setStyleSheet(
        QStringLiteral("QLabel { background: #1f4e9a; color: white; border-radius: 3px; }"));
    // The banner starts blue. It turns red only when timerDetect_Timer finds a pending request.
    lblPendingRed->hide();
    lblPendingRed->setContextMenuPolicy(Qt::CustomContextMenu);
    // Right-clicking the red label opens mnuCheckPending below the pointer, offset by
    // kit::tw(200). Its two entries run jumpToAll for the out-patient or in-patient "All" node.
    connect(lblPendingRed, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        mnuCheckPending->exec(lblPendingRed->mapToGlobal(at) + QPoint(0, kit::tw(200)));
    });
    bar->addWidget(pictPending);

    // The button starts with speechIcon(true) and the tip "Stop", which is how Speech_Click shows
    // it while speech is on.
    Speech = new QToolButton(bar);
    Speech->setObjectName(QStringLiteral("Speech"));
    Speech->setAutoRaise(true);
    Speech->setIcon(board::icons::speechIcon(true));
    Speech->setIconSize(QSize(24, 24));
    Speech->setToolTip(QStringLiteral("Stop"));
    connect(Speech, &QToolButton::clicked, this, &frmPharma::Speech_Click);
    // A widget placed on a QToolBar is hidden through its action. The action is kept so
    // mnuMuteUnit_Click can hide the button while the unit is muted.
    speechAction_ = bar->addWidget(Speech);

    // The expanding spacer pushes the FOR ORDER label to the right end of the bar.
    auto* spacer = new QWidget(bar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar->addWidget(spacer);

    lblForOrder = new QLabel(QStringLiteral("FOR ORDER"), bar);
    lblForOrder->setObjectName(QStringLiteral("lblForOrder"));
    lblForOrder->setAlignment(Qt::AlignCenter);
    lblForOrder->setFixedSize(110, 26);
    QFont font = lblForOrder->font();
    font.setBold(true);
    lblForOrder->setFont(font);
    // A QLabel has no clicked signal, so this window watches the label's events through its own
    // event filter.
    lblForOrder->installEventFilter(this);
    bar->addWidget(lblForOrder);
    // The 8-pixel margin keeps the label off the bar's right edge.
    auto* margin = new QWidget(bar);
    margin->setFixedWidth(8);
    bar->addWidget(margin);

    // 64 is a value in the colour cycle of nextPendingColor, which runs 64, 12632319, 8421631,
    // 255, 192, 128 and back to 64. systemColor reads the low byte as red, so 255 becomes
    // QColor(255, 0, 0). kHighlightColor stands for the palette's highlight colour.
    setPendingBackColor(64);
    setForOrderBackColor(kHighlightColor);
}

// Builds the four context menus, owned by this window. Every entry is named, so connectCommands
// finds it by name and links it to its handler through the commandHandlers table. This must
// therefore run before connectCommands.
void frmPharma::buildPopups() {
    auto popup = [this](const QString& name, const QString& title) {
        auto* menu = new QMenu(title, this);
        menu->setObjectName(name);
        return menu;
    };
    auto entry = [this](QMenu* menu, const QString& name, const QString& caption) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(name);
        return action;
    };
    mnuPopUp = popup(QStringLiteral("mnuPopUp"), QStringLiteral("PopUpMnu"));
    entry(mnuPopUp, QStringLiteral("mnuRxOn"), QStringLiteral("Rx O&N"));
    entry(mnuPopUp, QStringLiteral("mnuRxOFF"), QStringLiteral("Rx O&FF"));

    mnuCheckPending = popup(QStringLiteral("mnuCheckPending"), QStringLiteral("Check Pending"));
    entry(mnuCheckPending, QStringLiteral("mnuOutPatient"), QStringLiteral("Out Patient"));
    entry(mnuCheckPending, QStringLiteral("mnuInpatient"), QStringLiteral("In Patient"));

    mnuPopUp2 = popup(QStringLiteral("mnuPopUp2"), QStringLiteral("PopUp2"));
    entry(mnuPopUp2, QStringLiteral("mnuReprintAssess"), QStringLiteral("Reprint Assessment"));
    entry(mnuPopUp2, QStringLiteral("mnuRevokeAssess"), QStringLiteral("Revoke Assessment"));
    // The separator is named so it can be found by name. It carries no command.
    mnuPopUp2->addSeparator()->setObjectName(QStringLiteral("sep18"));
    entry(mnuPopUp2, QStringLiteral("mnuHelpSearch"), QStringLiteral("Help Search Patient"));

    mnuPopUp3 = popup(QStringLiteral("mnuPopUp3"), QStringLiteral("PopUp3"));
    entry(mnuPopUp3, QStringLiteral("mnuOPDCharge"), QStringLiteral("OPD Charge"));
    // In the handler table, mnuOPDCharge runs the same handler as a double-click on the list.
    entry(mnuPopUp3, QStringLiteral("mnuOPDCASH"), QStringLiteral("CASH"));
}

// Links every named action to runCommand, connects the tree, the list and the character's
// double-click, and then sets each command's first enabled state. The toolbar and the pop-ups must
// already be built.
void frmPharma::connectCommands() {
    // The hidden "&Print" menu only holds entries without a command.
    ui->mnuPrint->menuAction()->setVisible(false);

    // Every command runs through runCommand, which tells the user about a failure.
    for (const QString& name : commandHandlers().keys())
        if (QAction* action = command(name))
            connect(action, &QAction::triggered, this, [this, name] { runCommand(name); });

    // A mouse click on a tree node arrives here.
    connect(ui->treCategory, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { treeNodeClicked(item); });
    // The keyboard moves through the tree as clicks do.
    connect(ui->treCategory, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // A mouse click also changes the current item. The flag keeps that click from running the
        // node handling a second time, so only keyboard moves go through this path.
        if (!treeMousePressed_)
            treeNodeClicked(item);
    });
    // Changes of the list's current row, whether by mouse or keyboard, go to listCurrentChanged.
    connect(ui->flexMSHList->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { listCurrentChanged(current); });
    // OpenDischargeNotice returns at once unless board::isWired("Agent1") holds.
    connect(Agent1, &platform::AgentCharacter::doubleClicked, this,
            &frmPharma::OpenDischargeNotice);

    // Commands whose window is not built yet stay disabled from the start.
    QList<QAction*> all = findChildren<QAction*>();
    // Menu and toolbar actions get wanted set to true here. Drop-down menus, separators and
    // actions that carry a submenu are skipped. That also skips the toolbar buttons that have a
    // drop-down.
    for (QAction* action : all) {
        const QString name = action->objectName();
        if (name.startsWith(QLatin1String("mnu")) || name.startsWith(QLatin1String("tbrPharma_")))
            if (!name.endsWith(QLatin1String("_menu")) && !action->isSeparator() && !action->menu())
                setCommandEnabled(action, true);
    }
    // This loop reaches every toolbar button, including those with a drop-down that the loop above
    // skips. Empty slots and separators are passed over.
    for (int i = 1; i < int(buttons_.size()); ++i)
        if (buttons_[i] && !buttons_[i]->isSeparator())
            setCommandEnabled(buttons_[i], true);
}

// Records the caller's wish in the "wanted" property, then enables the action only if
// board::isWired knows its name. A null action is ignored. Because commandWanted and
// refreshHandOver read "wanted", a command hidden for lack of a window keeps its intended state.
void frmPharma::setCommandEnabled(QAction* action, bool enabled) {
    if (!action)
        return;
    action->setProperty("wanted", enabled);
    // The hand-over commands also need isHandOverWired for the selected row's trimmed column-1
    // text. A blank row therefore leaves them disabled even when wanted.
    bool runs = enabled && board::isWired(action->objectName());
    // The hand-over also needs the window for the kind of the selected row.
    if (action == ui->mnuPending || action == buttons_[1])
        runs = runs && board::isHandOverWired(listText(listRow(), 1).trimmed());
    action->setEnabled(runs);
}

// The selected row changed: the hand-over follows its kind.
void frmPharma::refreshHandOver() {
    // The cast gives the initializer list one element type. Each action is set again from its
    // stored wish, so a command its caller turned off stays off when the row changes.
    for (QAction* action : {static_cast<QAction*>(ui->mnuPending), buttons_[1]})
        if (action)
            setCommandEnabled(action, action->property("wanted").toBool());
}

// Qt's findChild searches all descendants. It returns null when no object has the name, and one of
// them when several share it.
QAction* frmPharma::command(const QString& name) const {
    return findChild<QAction*>(name);
}

// Returns false for a missing action, or for one whose "wanted" was never set, because an invalid
// QVariant converts to false.
bool frmPharma::commandWanted(const QString& name) const {
    const QAction* action = command(name);
    return action && action->property("wanted").toBool();
}

// Only indexes 1 up to one less than the size of buttons_ are accepted, and others give null.
// Separator entries are returned like buttons.
QAction* frmPharma::toolbarButton(int index) const {
    return index >= 1 && index < int(buttons_.size()) ? buttons_[index] : nullptr;
}

// Finds a pop-up by its object name, for example "mnuPopUp2". It returns null when there is none.
QMenu* frmPharma::popupMenu(const QString& name) const {
    return findChild<QMenu*>(name);
}

// An index outside dropDown_ gives 0. Unlike toolbarButton, index 0 is accepted here.
int frmPharma::dropDownChoice(int buttonIndex) const {
    return buttonIndex >= 0 && buttonIndex < int(dropDown_.size()) ? dropDown_[buttonIndex] : 0;
}

// Maps each action's object name to its member handler, built once on the first call. A name here
// with no matching action is skipped by connectCommands. Two names may share a handler, as
// mnuOPDCharge does.
const QHash<QString, void (frmPharma::*)()>& frmPharma::commandHandlers() {
    static const QHash<QString, void (frmPharma::*)()> handlers = {
        {QStringLiteral("mnuPending"), &frmPharma::mnuPending_Click},
        {QStringLiteral("mnuManualInPatient"), &frmPharma::mnuManualInPatient_Click},
        {QStringLiteral("mnuManualOutPatient"), &frmPharma::mnuManualOutPatient_Click},
        {QStringLiteral("mnuPostInPatient"), &frmPharma::mnuPostInPatient_Click},
        {QStringLiteral("mnuAdjustmentInPatient"), &frmPharma::mnuAdjustmentInPatient_Click},
        {QStringLiteral("mnuPostOutPatient"), &frmPharma::mnuPostOutPatient_Click},
        {QStringLiteral("mnuAdjustmentOutPatient"), &frmPharma::mnuAdjustmentOutPatient_Click},
        {QStringLiteral("mnuOutsideMeds"), &frmPharma::mnuOutsideMeds_Click},
        {QStringLiteral("mnuListInPatient"), &frmPharma::mnuListInPatient_Click},
        {QStringLiteral("mnuListOutPatient"), &frmPharma::mnuListOutPatient_Click},
        {QStringLiteral("mnuEmployeesMeds"), &frmPharma::mnuEmployeesMeds_Click},
        {QStringLiteral("mnuSorted"), &frmPharma::mnuSorted_Click},
        {QStringLiteral("mnuFIFO"), &frmPharma::mnuFIFO_Click},
        {QStringLiteral("mnuRefresh"), &frmPharma::mnuRefresh_Click},
        {QStringLiteral("mnuDrugsInquiry"), &frmPharma::mnuDrugsInquiry_Click},
        {QStringLiteral("mnuVerification"), &frmPharma::mnuVerification_Click},
        {QStringLiteral("mnuAdmissionList"), &frmPharma::mnuAdmissionList_Click},
        {QStringLiteral("mnuUnitDoseList"), &frmPharma::mnuUnitDoseList_Click},
        {QStringLiteral("mnuCriticalStock"), &frmPharma::mnuCriticalStock_Click},
        {QStringLiteral("mnuPDEA"), &frmPharma::mnuPDEA_Click},
        {QStringLiteral("mnuDischarge"), &frmPharma::mnuDischarge_Click},
        {QStringLiteral("mnuForDischarge"), &frmPharma::mnuForDischarge_Click},
        {QStringLiteral("mnuDIRIP"), &frmPharma::mnuDIRIP_Click},
        {QStringLiteral("mnuOPD"), &frmPharma::mnuOPD_Click},
        {QStringLiteral("mnuZULAdmin"), &frmPharma::mnuZULAdmin_Click},
        {QStringLiteral("mnuRepSisMeds"), &frmPharma::mnuRepSisMeds_Click},
        {QStringLiteral("mnuDIRCashSales"), &frmPharma::mnuDIRCashSales_Click},
        {QStringLiteral("mnuIncomeSummary"), &frmPharma::mnuIncomeSummary_Click},
        {QStringLiteral("mnuSeniorCitizenReport"), &frmPharma::mnuSeniorCitizenReport_Click},
        {QStringLiteral("mnuConsumption"), &frmPharma::mnuConsumption_Click},
        {QStringLiteral("mnuDispenserReport"), &frmPharma::mnuDispenserReport_Click},
        {QStringLiteral("mnuOptions"), &frmPharma::mnuOptions_Click},
        {QStringLiteral("mnuPrinterSetup"), &frmPharma::mnuPrinterSetup_Click},
        {QStringLiteral("mnuBarcodeUnit"), &frmPharma::mnuBarcodeUnit_Click},
        {QStringLiteral("mnuMuteUnit"), &frmPharma::mnuMuteUnit_Click},
        {QStringLiteral("mnuChangeShift"), &frmPharma::mnuChangeShift_Click},
        {QStringLiteral("mnuLogOff"), &frmPharma::mnuLogOff_Click},
        {QStringLiteral("mnuRxOn"), &frmPharma::mnuRxOn_Click},
        {QStringLiteral("mnuRxOFF"), &frmPharma::mnuRxOFF_Click},
        {QStringLiteral("mnuOutPatient"), &frmPharma::mnuOutPatient_Click},
        {QStringLiteral("mnuInpatient"), &frmPharma::mnuInpatient_Click},
        {QStringLiteral("mnuReprintAssess"), &frmPharma::mnuReprintAssess_Click},
        {QStringLiteral("mnuRevokeAssess"), &frmPharma::mnuRevokeAssess_Click},
        {QStringLiteral("mnuProcessTranscription"), &frmPharma::mnuProcessTranscription_Click},
        {QStringLiteral("mnuAssessment"), &frmPharma::mnuAssessment_Click},
        {QStringLiteral("mnuOPDCASH"), &frmPharma::mnuOPDCASH_Click},
        {QStringLiteral("mnuCashAdjustment"), &frmPharma::mnuCashAdjustment_Click},
        {QStringLiteral("mnuAutoDispense"), &frmPharma::mnuAutoDispense_Click},
        {QStringLiteral("mnuHelpSearch"), &frmPharma::mnuHelpSearch_Click},
        {QStringLiteral("mnuOPDCharge"), &frmPharma::flexMSHList_DblClick},
    };
    return handlers;
}

// Runs nothing unless board::isWired knows the name, and nothing if the table has no handler for
// it. AppError is caught first so that its description is shown. Other std::exception failures
// show their what() text, and any other exception escapes.
void frmPharma::runCommand(const QString& name) {
    if (!board::isWired(name))
        return;
    const auto handler = commandHandlers().value(name, nullptr);
    if (!handler)
        return;
    try {
        (this->*handler)();
    } catch (const platform::AppError& e) {
        showError(e.description());
    } catch (const std::exception& e) {
        showError(QString::fromLocal8Bit(e.what()));
    }
}

// Buttons 4, 7, 8 and 10 have drop-downs, so their main part repeats the item chosen last. For
// example, after "Out-Patient" is picked on button 8, dropDown_[8] is 2 and later clicks run
// buttonCommand(8, 2). Every other button maps by index alone.
void frmPharma::tbrPharma_ButtonClick(int index) {
    switch (index) {
    case 4:
    case 7:
    case 8:
    case 10:
        runCommand(board::buttonCommand(index, dropDown_[index]));
        break;
    default:
        runCommand(board::buttonCommand(index));
        break;
    }
}

// The choice is stored after the command runs. It is stored even when runCommand did nothing or
// caught a failure.
void frmPharma::tbrPharma_ButtonMenuClick(int index, int item) {
    runCommand(board::buttonCommand(index, item));
    dropDown_[index] = item;
}

// --- The request hand-over ---

void frmPharma::mnuPending_Click() {
    // Column 1 holds the request's id. An id that ends in a digit takes the in-patient path with
    // the billing gates.
    const int row = listRow();
    const QString id = listText(row, 1).trimmed();
    // A blank line has nothing to hand over; the command shows disabled on it, and a double-click
    // or Enter on it beeps.
    if (!board::isHandOverWired(id)) {
        // Returns before id.back() is read, so an empty id never reaches that read.
        QApplication::beep();
        return;
    }
    if (id.back().isDigit()) {
        try {
            // Both gates are checked before returning, so the user sees every reason a request is
            // refused, not only the first.
            bool refused = false;
            if (!mdlMain::OkeyCharge(id)) {
                // The cash-basis message is built from the row's trimmed columns 2 and 1.
                MsgBox(mdlMain::BillingGates::CashBasisMessage(listText(row, 2).trimmed(),
                                                               listText(row, 1).trimmed()),
                       platform::vbCritical | platform::vbOKOnly,
                       mdlMain::BillingGates::kCashBasisTitle);
                refused = true;
            }
            // The second gate refuses the hand-over when the master patient info reports the id as
            // billed.
            if (mdlMain::FirstUse(mdlMain::gobjMasterPatientInfo).isBilled(id)) {
                MsgBox(mdlMain::BillingGates::kBoardBillClosedMessage, platform::vbInformation,
                       mdlMain::BillingGates::kMessageTitle);
                refused = true;
            }
            if (refused)
                return;
        } catch (const platform::AppError& e) {
            // A failure inside the gates is shown to the user, and the hand-over is dropped.
            showError(e.description());
            return;
        }
    }
    // An out-patient row passes no billing gate, and its window shows the station's name too.
    const QString station = listText(row, 7).trimmed();
    // The flag is raised before the window opens. When the window returns, it is set to the
    // opposite of cancelled, so a cancelled entry leaves it false.
    mdlMain::gblnRefreshList = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The out-patient window also receives the row's column 6 text.
    const bool cancelled =
        id.back().isDigit() ? door::ShowCommEntry(id, station, this)
                            : door::ShowCommEntryOP(id, station, listText(row, 6).trimmed(), this);
    mdlMain::gblnRefreshList = !cancelled;
    // The window's first activation ends the hourglass; one that never showed leaves it.
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

// --- Manual postings ---

void frmPharma::mnuManualInPatient_Click() {
    door::ShowEntry(this);
}

void frmPharma::mnuManualOutPatient_Click() {
    door::ShowEntryOP(this);
}

void frmPharma::mnuEmployeesMeds_Click() {
    door::ShowEmployee(this);
}

// --- Returns and corrections ---

void frmPharma::mnuPostInPatient_Click() {
    // The same window serves both commands: mode 1 from the in-patient post command, mode 2 from
    // the in-patient adjustment command.
    door::ShowReturn(1, this);
}

void frmPharma::mnuAdjustmentInPatient_Click() {
    door::ShowReturn(2, this);
}

void frmPharma::mnuPostOutPatient_Click() {
    // The out-patient window is opened the same way: mode 1 for posting, 2 for adjustment.
    door::ShowReturnOP(1, this);
}

void frmPharma::mnuAdjustmentOutPatient_Click() {
    door::ShowReturnOP(2, this);
}

// --- Outside medicines ---

void frmPharma::mnuOutsideMeds_Click() {
    door::ShowOutsideMeds(this);
}

void frmPharma::mnuListInPatient_Click() {
    door::ShowListPosted(QString(), this);
}

void frmPharma::mnuListOutPatient_Click() {
    door::ShowListPostedOP(QString(), this);
}

// --- Log-off, shift, list order, options ---

void frmPharma::mnuLogOff_Click() {
    // The entered flag is cleared before the window opens. When the modal window closes, the
    // income-summary rights are applied again from frmLogOff::Rights().
    frmLogOff::setEntered(false);
    frmLogOff window(this);
    platform::showModal(window);
    applyIncomeSummaryRights(frmLogOff::Rights());
}

void frmPharma::mnuChangeShift_Click() {
    // The caption is reset after every visit to the shift window. gblnShiftChanged is set only
    // when the shift value differs, and it is never cleared here.
    const qint16 before = frmShift::Shift();
    frmShift window(this);
    platform::showModal(window);
    setCaptionByShift(frmShift::Shift());
    if (frmShift::Shift() != before)
        mdlMain::gblnShiftChanged = true;
}

void frmPharma::mnuSorted_Click() {
    // Sorted and FIFO are kept opposite, so checking one unchecks the other. The list is then
    // reloaded in the new order.
    ui->mnuFIFO->setChecked(!ui->mnuSorted->isChecked());
    ClickTreeView();
}

void frmPharma::mnuFIFO_Click() {
    ui->mnuSorted->setChecked(!ui->mnuFIFO->isChecked());
    ClickTreeView();
}

void frmPharma::mnuRefresh_Click() {
    ClickTreeView();
}

void frmPharma::mnuInpatient_Click() {
    jumpToAll(QStringLiteral("_1"));
}

void frmPharma::mnuOutPatient_Click() {
    jumpToAll(QStringLiteral("_2"));
}

// The category's first child is taken as its "All" node. The jump does nothing when the category
// is missing or has no children.
void frmPharma::jumpToAll(const QString& categoryKey) {
    QTreeWidgetItem* category = node(categoryKey);
    if (!category || category->childCount() == 0)
        return;
    category->setExpanded(true);
    // The flag is raised only while the current item is set, so code that reads it can tell this
    // change from one made by the user.
    programmaticSelection_ = true;
    ui->treCategory->setCurrentItem(category->child(0));
    programmaticSelection_ = false;
    ui->treCategory->setFocus();
    // Both jumps run the node handling of the in-patient category; the list follows the
    // selected "All" node.
    treCategory_NodeClick(node(QStringLiteral("_1")));
}

// The search panel is raised above its siblings so it is not hidden behind other widgets.
void frmPharma::mnuHelpSearch_Click() {
    ui->pictSearch->show();
    ui->pictSearch->raise();
    ui->txtSearch->setFocus();
}

void frmPharma::mnuPrinterSetup_Click() {
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    platform::showModal(dialog);
}

void frmPharma::mnuDrugsInquiry_Click() {
    // Browsing only: the code picked is not used.
    if (mdlMain::DrugListComponent)
        mdlMain::DrugListComponent->ShowList(QVariant(), QVariant(), QVariant(), QVariant(), true);
}

void frmPharma::mnuVerification_Click() {
    // The report type is set on the class before the window is built.
    frmVerification::setReportType(18);
    frmVerification window(this);
    platform::showModal(window);
}

// --- Reports shown in the viewer ---

void frmPharma::mnuAdmissionList_Click() {
    door::ShowReport(1, {}, this);
}

void frmPharma::mnuUnitDoseList_Click() {
    door::ShowReport(3, {}, this);
}

void frmPharma::mnuCriticalStock_Click() {
    door::ShowReport(24, {}, this);
}

void frmPharma::mnuPDEA_Click() {
    door::ShowPDEA(this);
}

// --- The report windows: the date windows' report types ---

void frmPharma::mnuDischarge_Click() {
    door::ShowReports(2, this);
}

void frmPharma::mnuForDischarge_Click() {
    door::ShowReports(3, this);
}

void frmPharma::mnuDIRIP_Click() {
    door::ShowReports(1, this);
}

void frmPharma::mnuOPD_Click() {
    door::ShowReports(4, this);
}

void frmPharma::mnuZULAdmin_Click() {
    door::ShowReports(7, this);
}

void frmPharma::mnuRepSisMeds_Click() {
    door::ShowReports(8, this);
}

void frmPharma::mnuDIRCashSales_Click() {
    door::ShowReports(5, this);
}

void frmPharma::mnuIncomeSummary_Click() {
    door::ShowReportsRange(1, this);
}

void frmPharma::mnuSeniorCitizenReport_Click() {
    door::ShowReportsRange(27, this);
}

void frmPharma::mnuConsumption_Click() {
    door::ShowPostedDrugs(this);
}

void frmPharma::mnuDispenserReport_Click() {
    door::ShowDispReport(this);
}

// The options window is shown without waiting for it.
void frmPharma::mnuOptions_Click() {
    // show() does not block, so the board is disabled only while the window is built and first
    // shown. WA_DeleteOnClose frees the window when it closes.
    setEnabled(false);
    auto* options = new frmOptions(this);
    options->setAttribute(Qt::WA_DeleteOnClose);
    options->show();
    setEnabled(true);
}

void frmPharma::mnuBarcodeUnit_Click() {
    frmBarcodeSettings window(this);
    platform::showModal(window);
}
