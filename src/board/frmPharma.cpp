/*
 * The pharmacy board's main window. The constructor builds the grid over a RequestListModel, the
 * toolbar, popups, status bar, agent character and speech, and wires the timers and event filters.
 * It then runs Form_Load and starts only timerDetect, tmrNotice and tmrFOQuery. Form_Activate runs
 * after the first show and whenever another modal window closes; on the program's first activation
 * it asks for the shift. Closing asks for confirmation and then runs Form_Unload, which stops
 * everything, releases the shared mdlMain components and ends the event loop. eventFilter routes
 * the mouse and keys of the splitter, tree, grid and search box to the board's handlers.
 */
#include "board/frmPharma.h"

#include "board/RequestListModel.h"
#include "core/WindowKit.h"
#include "core/frmLogOff.h"
#include "core/frmShift.h"
#include "core/mdlMain.h"
#include "ui_frmPharma.h"

#include "platform/AgentCharacter.h"
#include "platform/AppError.h"
#include "platform/Modal.h"
#include "platform/MsgBox.h"
#include "platform/Settings.h"
#include "platform/Speech.h"
#include "platform/db/Connection.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QHeaderView>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QThread>

using platform::MsgBox;

// The layout is kept in the system's twips.
using kit::tw;

frmPharma::frmPharma(QWidget* parent) : QMainWindow(parent), ui(std::make_unique<Ui::frmPharma>()) {
    ui->setupUi(this);
    // Maximised, also where no window manager does it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    setWindowState(Qt::WindowMaximized);

    // The model is parented to the window, so it is deleted with it.
    list_ = new board::RequestListModel(this);
    QTableView* grid = ui->flexMSHList;
    grid->setModel(list_);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have a fixed height: the font height plus 6 pixels.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->horizontalHeader()->setSectionsClickable(false);
    grid->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    ui->fraSplitter->setFrameShape(QFrame::Box);
    ui->fraSplitter->setStyleSheet(QStringLiteral("background: palette(dark);"));
    // tw turns twips into pixels; the splitter handle is 90 twips wide.
    ui->imgSplitter->setFixedWidth(tw(90));

    buildToolbar();
    buildPopups();
    buildStatusBar();

    Agent1 = new platform::AgentCharacter(ui->centralwidget);
    Agent1->setObjectName(QStringLiteral("Agent1"));
    speech_ = new platform::Speech(this);

    // Intervals are in milliseconds: 10 s, 0.5 s, 60 s, 20 s, 60 s, 0.5 s and 0.5 s. Only three of
    // these timers are started at the end of the constructor; here the others just get their
    // interval.
    timerDetect.setInterval(10000);
    timerB.setInterval(500);
    tmrNotice.setInterval(60000);
    tmrMerlin.setInterval(20000);
    tmrFOQuery.setInterval(60000);
    tmrFOBlink.setInterval(500);
    timerComm.setInterval(500);
    connect(&timerDetect, &QTimer::timeout, this, &frmPharma::timerDetect_Timer);
    connect(&timerB, &QTimer::timeout, this, &frmPharma::timerB_Timer);
    connect(&tmrNotice, &QTimer::timeout, this, &frmPharma::tmrNotice_Timer);
    connect(&tmrMerlin, &QTimer::timeout, this, &frmPharma::tmrMerlin_Timer);
    connect(&tmrFOQuery, &QTimer::timeout, this, &frmPharma::tmrFOQuery_Timer);
    connect(&tmrFOBlink, &QTimer::timeout, this, &frmPharma::tmrFOBlink_Timer);
    connect(&timerComm, &QTimer::timeout, this, &frmPharma::timerComm_Timer);

    connectCommands();

    ui->treCategory->installEventFilter(this);
    ui->treCategory->viewport()->installEventFilter(this);
    grid->installEventFilter(this);
    grid->viewport()->installEventFilter(this);
    ui->imgSplitter->installEventFilter(this);
    ui->txtSearch->installEventFilter(this);
    // Another modal window of the program closing gives the board back its activation, once no
    // modal window is left open above it.
    platform::setModalClosedObserver([board = QPointer<frmPharma>(this)](QDialog&) {
        // The QPointer keeps a callback from touching a board that has already been destroyed. The
        // zero delay lets the dialog finish closing, so activeModalWidget reflects what is still
        // open.
        if (board)
            QTimer::singleShot(0, board, [board] {
                if (board && board->isVisible() && !board->unloaded_ &&
                    !QApplication::activeModalWidget())
                    board->Form_Activate();
            });
    });

    // The window sees Esc before its controls.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Window context: Esc closes the board whichever of its controls has focus.
    esc->setContext(Qt::WindowShortcut);
    connect(esc, &QShortcut::activated, this, &QWidget::close);

    // The load runs before the timers start, so their first ticks see a loaded board.
    Form_Load();

    timerDetect.start();
    tmrNotice.start();
    tmrFOQuery.start();
}

frmPharma::~frmPharma() {
    // Once the board is gone, closing a modal window calls nothing.
    platform::setModalClosedObserver(nullptr);
}

QMainWindow* mdlMain::NewMainWindow() {
    return new frmPharma();
}

void frmPharma::showError(const QString& description) {
    MsgBox(description);
}

void frmPharma::Form_Load() {
    try {
        // Mute defaults to "True", and every stored value except exactly "False" mutes.
        setMuted(platform::settings::GetSetting(QStringLiteral("Mute"), QStringLiteral("Unit"),
                                                QStringLiteral("True")) != QLatin1String("False"));
        // With no session component the server panel stays empty.
        panelServer_->setText(mdlMain::SessionComponent ? mdlMain::SessionComponent->ServerName
                                                        : QString());
        // The character lives in code; the name stays the one the program always loaded.
        Agent1->load(QStringLiteral("merlin"));
        speech_->prepare();

        // Row 1 is the first line under the heading row 0.
        intCurrentRow_ = 1;
        intSpeechStep_ = 1;
        blnSpeechOn_ = true;
        mdlMain::gblnRefreshList = false;
        // Toolbar buttons 4, 7, 8 and 10 start on their first drop-down choice.
        for (const int b : {4, 7, 8, 10})
            dropDown_[b] = 1;

        setCommandEnabled(ui->mnuPending, false);
        setCommandEnabled(buttons_[1], false);
        setCommandEnabled(ui->mnuAutoDispense, false);
        setCommandEnabled(buttons_[2], false);
        setCommandEnabled(ui->mnuProcessTranscription, false);
        setCommandEnabled(buttons_[14], false);
        ui->mnuFIFO->setChecked(false);
        ui->mnuSorted->setChecked(true);

        // These steps run in order: emptying the grid, loading the tree, reading the rights and
        // marking the log-on as entered. An AppError in any of them skips the rest, and only its
        // description is shown.
        ClearGrid();
        LoadTreeView();
        readStartUpRights();
        frmLogOff::setEntered(true);
    } catch (const platform::AppError& e) {
        showError(e.description());
    }
}

// The income summary follows the "S" right: for the employee of the start-up as after each
// log-off.
void frmPharma::readStartUpRights() {
    // Without a connected session the rights are empty, which hides the income summary.
    if (!mdlMain::SessionComponent || !mdlMain::SessionComponent->Connected())
        return applyIncomeSummaryRights(QString());
    const db::Recordset rs = mdlMain::SessionComponent->SQLConnection().call(
        QStringLiteral("Inventory.dbo.Pharma_GetPassword"),
        {mdlMain::SessionComponent->EmployeeCode, QStringLiteral("15")});
    // When no record comes back, the rights are empty and the menu is hidden.
    applyIncomeSummaryRights(rs.recordCount() > 0 ? rs.text(QStringLiteral("Rights")) : QString());
}

void frmPharma::applyIncomeSummaryRights(const QString& rights) {
    // The match is case-sensitive: rights "ABS" show the menu, "abs" hide it.
    ui->mnuIncomeSummary->setVisible(rights.contains(QLatin1Char('S'), Qt::CaseSensitive));
}

void frmPharma::setCaptionByShift(qint16 shift) {
    // A shift outside 1 to 3 leaves the title as it was.
    switch (shift) {
    case 1:
        setWindowTitle(QStringLiteral("Pharmacy Dispensing (First Shift)"));
        break;
    case 2:
        setWindowTitle(QStringLiteral("Pharmacy Dispensing (Second Shift)"));
        break;
    case 3:
        setWindowTitle(QStringLiteral("Pharmacy Dispensing (Third Shift)"));
        break;
    default:
        break;
    }
}

void frmPharma::Form_Activate() {
    // Deferred activations and the modal-closed observer can still call this after unload; they do
    // nothing.
    if (unloaded_)
        return;
    activatedOnce_ = true;
    try {
        // Only on the program's first activation: the shift is reset to 0 and asked for in a modal
        // window, the title follows the chosen shift, and the flag is cleared so the question is
        // not asked again.
        if (mdlMain::gblnFirstActivate) {
            repaint();
            frmShift::setShift(0);
            frmShift shift(this);
            platform::showModal(shift);
            setCaptionByShift(frmShift::Shift());
            mdlMain::gblnFirstActivate = false;
        }
        if (frmLogOff::Entered()) {
            // The refresh flag is cleared before the reload, so each request for a refresh reloads
            // the list once.
            if (mdlMain::gblnRefreshList) {
                mdlMain::gblnRefreshList = false;
                ClickTreeView();
                if (ui->flexMSHList->isEnabled())
                    ui->flexMSHList->setFocus();
            }
            panelEmployee_->setText(QLatin1Char(' ') + mdlMain::gstrEmployeeName);
        } else {
            // Nobody logged on again: the program ends.
            close();
            // The user may refuse the close in closeEvent; only when the board has actually
            // unloaded does activation stop here.
            if (unloaded_)
                return;
        }
        // The discharge-notice check runs on every activation that gets this far.
        tmrNotice_Timer();
    } catch (const platform::AppError& e) {
        showError(e.description());
    }
}

void frmPharma::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Deferred so the window is on screen first. The flag is checked again because an activation
    // may have happened in the meantime.
    if (!activatedOnce_)
        QTimer::singleShot(0, this, [this] {
            if (!activatedOnce_ && isVisible())
                Form_Activate();
        });
}

void frmPharma::closeEvent(QCloseEvent* event) {
    // Once unloaded, a further close is accepted without asking again.
    if (unloaded_) {
        event->accept();
        return;
    }
    // gblnExitConfirmed skips the question; any answer other than No goes on to unload.
    if (!mdlMain::gblnExitConfirmed && MsgBox(QStringLiteral("Are you sure to close this program?"),
                                              platform::vbInformation | platform::vbYesNo,
                                              QStringLiteral("Pharmacy")) == platform::vbNo) {
        event->ignore();
        return;
    }
    Form_Unload();
    event->accept();
}

void frmPharma::Form_Unload() {
    // Set first, so a deferred activation or a close triggered during the unload does nothing.
    unloaded_ = true;
    for (QTimer* t :
         {&timerDetect, &timerB, &tmrNotice, &tmrMerlin, &tmrFOQuery, &tmrFOBlink, &timerComm})
        t->stop();
    Agent1->stopAll();
    Agent1->hideCharacter();
    speech_->stop();

    using namespace mdlMain;
    SessionComponent.reset();
    rsList_ = db::Recordset();
    list_->clear({});
    PatientComponent.reset();
    DrugComponent.reset();
    AdmissionListComponent.reset();
    DrugListComponent.reset();
    DosageComponent.reset();
    DosageListComponent.reset();
    CompanyComponent.reset();
    CompanyListComponent.reset();
    DoctorComponent.reset();
    DoctorListComponent.reset();
    OutPatientComponent.reset();
    PreviousOutPatientListComponent.reset();
    IssuedMedicinesComponent.reset();
    ChargeSlipListComponent.reset();
    OptionsComponent.reset();
    gobjMasterPatientInfo.reset();
    gobjShift.reset();
    DispensersComponent.reset();
    DispenserListComponent.reset();
    grsDrugInfo.reset();

    // The program ends at once, with whatever windows are still open.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible())
            w->hide();
    // The loop is exited only when one is running; an unload before exec leaves nothing to exit.
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(0);
}

void frmPharma::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FitControls();
}

void frmPharma::FitControls() {
    QWidget* area = ui->centralwidget;
    QGroupBox* category = ui->fraCategory;
    QGroupBox* list = ui->fraList;
    QTableView* grid = ui->flexMSHList;
    // A central height of 100 twips or less counts as minimised.
    if (area->width() <= 0 || area->height() <= tw(100))
        return; // minimised: leave everything as it was

    // The category frame keeps its width and fills the height, less 100 twips.
    category->setGeometry(tw(10), 0, category->width(), area->height() - tw(100));
    ui->treCategory->setGeometry(tw(50), tw(250), category->width() - tw(100),
                                 category->height() - tw(300));
    // The search box is 30 pixels high, just above the bottom edge of the category frame.
    ui->pictSearch->setGeometry(tw(50), category->height() - tw(50) - 30,
                                category->width() - tw(100), 30);
    // The list frame starts right of the splitter and overlaps it by 20 twips.
    list->setGeometry(category->x() + category->width() + ui->imgSplitter->width() - tw(20),
                      category->y(), area->width() - category->width() - tw(75),
                      category->height());
    // Repainting is switched off during the change of geometry, so the grid is not redrawn at
    // intermediate sizes.
    grid->setUpdatesEnabled(false);
    grid->setGeometry(tw(50), tw(250), list->width() - tw(120), list->height() - tw(300));
    grid->setUpdatesEnabled(true);
    ui->imgSplitter->setGeometry(category->x() + category->width(), category->y() + tw(100),
                                 ui->imgSplitter->width(), category->height() - tw(100));
    // The agent stays at the list's bottom-right corner, 28 pixels from the right and 12 from the
    // bottom.
    Agent1->move(list->x() + list->width() - Agent1->width() - 28,
                 list->y() + list->height() - Agent1->height() - 12);
    Agent1->raise();
}

void frmPharma::MoveSplitter() {
    QFrame* bar = ui->fraSplitter;
    const int windowWidth = frameGeometry().width();
    int left = bar->x();
    // The bar is clamped between a quarter and a half of the window width; in a 1200-pixel window
    // it stays between 300 and 600.
    if (left < windowWidth / 4)
        left = windowWidth / 4;
    else if (left > windowWidth / 2)
        left = windowWidth / 2;
    bar->move(left, bar->y());

    QGroupBox* category = ui->fraCategory;
    category->resize(left, category->height());
    ui->treCategory->setGeometry(tw(50), tw(250), category->width() - tw(100),
                                 category->height() - tw(300));
    ui->pictSearch->setGeometry(tw(50), category->height() - tw(50) - 30,
                                category->width() - tw(100), 30);
    QGroupBox* list = ui->fraList;
    list->setGeometry(left + bar->width(), list->y(),
                      ui->centralwidget->width() - category->width() - tw(75), list->height());

    QTableView* grid = ui->flexMSHList;
    grid->setUpdatesEnabled(false);
    grid->setGeometry(tw(50), tw(250), list->width() - tw(120), list->height() - tw(300));
    // One unit is a fifth of the grid width. Columns 0, 1, 3 and 6 get one unit, column 2 three,
    // and 4, 5, 7 and 8 are hidden at width 0; any other column keeps its width. A 1000-pixel grid
    // gives 200 and 600.
    const int unit = qRound(grid->width() / 5.0);
    const int columns = list_->columnCount();
    for (int c = 0; c < columns; ++c) {
        if (c == 0 || c == 1 || c == 3 || c == 6)
            grid->setColumnWidth(c, unit);
        else if (c == 2)
            grid->setColumnWidth(c, unit * 3);
        else if (c == 4 || c == 5 || c == 7 || c == 8)
            grid->setColumnWidth(c, 0);
    }
    grid->setUpdatesEnabled(true);
    ui->imgSplitter->move(left, ui->imgSplitter->y());
    Agent1->move(list->x() + list->width() - Agent1->width() - 28,
                 list->y() + list->height() - Agent1->height() - 12);
}

void frmPharma::buildStatusBar() {
    // Each panel is a sunken label added permanently with the given stretch. CAPS and INS are
    // shown disabled.
    auto panel = [this](const QString& text, int stretch, bool dim) {
        auto* label = new QLabel(text, this);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setContentsMargins(4, 0, 4, 0);
        if (dim)
            label->setEnabled(false);
        statusBar()->addPermanentWidget(label, stretch);
        return label;
    };
    panelEmployee_ = panel(QLatin1Char(' ') + mdlMain::gstrEmployeeName, 3, false);
    panelEmployee_->setObjectName(QStringLiteral("sbrPharma_1"));
    panelServer_ = panel(QString(), 2, false);
    panelServer_->setObjectName(QStringLiteral("sbrPharma_2"));
    panel(QStringLiteral("CAPS"), 0, true)->setObjectName(QStringLiteral("sbrPharma_3"));
    panel(QStringLiteral("INS"), 0, true)->setObjectName(QStringLiteral("sbrPharma_4"));
}

void frmPharma::setMuted(bool muted) {
    ui->mnuMuteUnit->setChecked(muted);
    // The speech control is visible exactly when the unit is not muted.
    speechAction_->setVisible(!muted);
}

bool frmPharma::speechControlVisible() const {
    return speechAction_->isVisible();
}

bool frmPharma::isMuted() const {
    return ui->mnuMuteUnit->isChecked();
}

bool frmPharma::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == ui->imgSplitter) {
        if (type == QEvent::MouseButtonPress) {
            // A press shows the drag bar over the splitter image; the layout changes only on
            // release.
            ui->fraSplitter->setGeometry(ui->imgSplitter->geometry());
            ui->fraSplitter->show();
            ui->fraSplitter->raise();
            return true;
        }
        if (type == QEvent::MouseMove && ui->fraSplitter->isVisible()) {
            const int x = int(static_cast<QMouseEvent*>(event)->position().x());
            // The mouse x is relative to the splitter image, so the bar's position is rebuilt from
            // the category frame's right edge, 25 twips left of the cursor.
            ui->fraSplitter->move(x - tw(25) + ui->fraCategory->x() + ui->fraCategory->width(),
                                  ui->fraSplitter->y());
            return true;
        }
        if (type == QEvent::MouseButtonRelease && ui->fraSplitter->isVisible()) {
            // The release applies the bar's clamped position to the frames and columns.
            MoveSplitter();
            ui->fraSplitter->hide();
            return true;
        }
        return false;
    }
    if (watched == ui->treCategory->viewport()) {
        // Tracks whether a mouse button is held over the tree; the events still reach the tree.
        if (type == QEvent::MouseButtonPress)
            treeMousePressed_ = true;
        else if (type == QEvent::MouseButtonRelease)
            treeMousePressed_ = false;
        return false;
    }
    if (watched == ui->treCategory && type == QEvent::KeyPress) {
        // Right arrow jumps from the tree to the list, but only while the list is enabled.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Right &&
            ui->flexMSHList->isEnabled()) {
            ui->flexMSHList->setFocus();
            return true;
        }
        return false;
    }
    if (watched == ui->flexMSHList->viewport()) {
        if (type == QEvent::MouseButtonPress) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            listMouseDown(mouse->position().toPoint(), mouse->button());
            // A left press goes on to the view so it can select the row; other buttons stop here
            // after listMouseDown.
            return mouse->button() != Qt::LeftButton;
        }
        if (type == QEvent::MouseButtonDblClick) {
            flexMSHList_DblClick();
            return true;
        }
        return false;
    }
    if (watched == ui->flexMSHList && type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // These four keys are handled by the board and consumed; every other key reaches the view.
        if (key == Qt::Key_Left || key == Qt::Key_Delete || key == Qt::Key_Return ||
            key == Qt::Key_Enter) {
            listKeyDown(key);
            return true;
        }
        return false;
    }
    if (watched == lblForOrder && type == QEvent::MouseButtonRelease) {
        lblForOrder_Click();
        return true;
    }
    if (watched == ui->txtSearch) {
        if (type == QEvent::FocusIn)
            QTimer::singleShot(0, ui->txtSearch, &QLineEdit::selectAll);
        else if (type == QEvent::FocusOut)
            ui->pictSearch->hide();
        else if (type == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Enter searches for the box's text, and the key goes no further.
                LoadPatientSearch(ui->txtSearch->text());
                return true;
            }
        }
        return false;
    }
    return QMainWindow::eventFilter(watched, event);
}
