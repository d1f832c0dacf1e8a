/*
 * Declares the board's main window: handlers named after the form's events, menus and timers, plus
 * accessors that expose its list, tree, toolbar and alert state. The list accessors follow a grid
 * convention with a heading at row 0, while the model underneath counts lines from 0. The timers
 * are public members; the constructor sets their intervals and connects each one to its own _Timer
 * handler. unloaded_ and activatedOnce_ decide whether activation, showing and closing still do
 * anything.
 */
#pragma once

#include "platform/db/Recordset.h"

#include <QHash>
#include <QMainWindow>
#include <QTimer>
#include <QVector>
#include <array>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QModelIndex;
class QToolButton;
class QTreeWidgetItem;

namespace Ui {
class frmPharma;
}
namespace platform {
class AgentCharacter;
class Speech;
} // namespace platform
namespace board {
class RequestListModel;
}

// The request board: the program's main window. It lists the pending requests and the cash
// assessments by category, watches the database for new requests, discharge notices and critical
// stock, and opens every other window of the program.
class frmPharma : public QMainWindow {
    Q_OBJECT
public:
    // Builds the whole window and runs Form_Load before returning.
    explicit frmPharma(QWidget* parent = nullptr);
    ~frmPharma() override;

    // --- Window (load, activation, close) ---
    void Form_Activate();
    // Lays the frames out from the central widget's size and skips the layout while minimised.
    void FitControls();
    // Applies the drag bar's position, clamped to a quarter through a half of the window width,
    // and recomputes the column widths.
    void MoveSplitter();

    // --- Category tree and request list ---
    bool LoadTreeView();
    void treCategory_NodeClick(QTreeWidgetItem* node);
    void ClickTreeView();
    bool loadList(const QString& strStation, const QString& strSearch, qint16 intOption,
                  qint16 intSorted, const QString& strInOut);
    bool LoadListAssessment(qint16 intWhat, qint16 intType, const QString& strSearch);
    void ClearGrid();
    qint16 Sorted() const;
    void LoadPatientSearch(const QString& strSearchPatient);
    void flexMSHList_DblClick();

    // --- Alerts and timers ---
    bool CheckPendingRequest(const QString& strRevenueId);
    // True when the admission has a discharge notice; auto-dispense then asks before going on.
    bool WarningNotice(const QString& strAdmNum);
    void timerDetect_Timer();
    void timerB_Timer();
    void tmrNotice_Timer();
    void tmrMerlin_Timer();
    void tmrFOQuery_Timer();
    void tmrFOBlink_Timer();
    void timerComm_Timer();
    void AnnounceDischargeNotice();
    void OpenDischargeNotice();
    void Speech_Click();
    void lblForOrder_Click();
    // The discharge windows switch the notices off while they are open and on again afterwards.
    void stopNotices();
    void resumeNotices(bool alsoRepeat);

    // --- Commands ---
    void mnuPending_Click();
    void mnuManualInPatient_Click();
    void mnuPostInPatient_Click();
    void mnuAdjustmentInPatient_Click();
    void mnuPostOutPatient_Click();
    void mnuAdjustmentOutPatient_Click();
    void mnuOutsideMeds_Click();
    void mnuListInPatient_Click();
    void mnuListOutPatient_Click();
    void mnuLogOff_Click();
    void mnuChangeShift_Click();
    void mnuInpatient_Click();
    void mnuOutPatient_Click();
    void mnuSorted_Click();
    void mnuFIFO_Click();
    void mnuRefresh_Click();
    void mnuMuteUnit_Click();
    void mnuHelpSearch_Click();
    void mnuReprintAssess_Click();
    void mnuRevokeAssess_Click();
    void mnuProcessTranscription_Click();
    void mnuAssessment_Click();
    void mnuOPDCASH_Click();
    void mnuCashAdjustment_Click();
    void mnuRxOn_Click();
    void mnuRxOFF_Click();
    void mnuAutoDispense_Click();
    void mnuPrinterSetup_Click();
    void mnuDrugsInquiry_Click();
    void mnuVerification_Click();
    void mnuAdmissionList_Click();
    void mnuUnitDoseList_Click();
    void mnuCriticalStock_Click();
    void mnuOptions_Click();
    void mnuBarcodeUnit_Click();
    void tbrPharma_ButtonClick(int index);
    void tbrPharma_ButtonMenuClick(int index, int item);

    // --- What tests and the discharge windows look at ---
    QAction* command(const QString& name) const;
    // The enabled state the tree and the list ask for, before the wiring of the board says
    // whether the command's window exists.
    bool commandWanted(const QString& name) const;
    QAction* toolbarButton(int index) const;
    QTreeWidgetItem* node(const QString& key) const;
    QString nodeKey(const QTreeWidgetItem* item) const;
    // The list as the grid convention reads it: row 0 the heading, lines from row 1.
    int listRows() const;
    // The current row in grid numbering; Form_Load sets it to 1, the first line.
    int listRow() const { return intCurrentRow_; }
    void setListRow(int row);
    QString listText(int row, int column) const;
    void setListText(int row, int column, const QString& text);
    int listColumnWidth(int column) const;
    // Dereferences Agent1, which exists once the constructor has run.
    platform::AgentCharacter& agent() const { return *Agent1; }
    QMenu* popupMenu(const QString& name) const;
    int dropDownChoice(int buttonIndex) const;
    int spokenAlertStep() const { return intSpeechStep_; }
    bool spokenAlertsOn() const { return blnSpeechOn_; }
    int criticalStockTicks() const { return intFOCounter_; }
    bool speechControlVisible() const;
    // Colours as the system numbers them (blue * 65536 + green * 256 + red).
    int pendingBackColor() const { return lngPendingBack_; }
    int forOrderBackColor() const { return lngForOrderBack_; }
    static constexpr int kHighlightColor = int(0x8000000D);

    // The constructor sets the intervals and starts only timerDetect, tmrNotice and tmrFOQuery.
    // Form_Unload stops all seven.
    QTimer timerDetect, timerB, tmrNotice, tmrMerlin, tmrFOQuery, tmrFOBlink, timerComm;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load();
    void Form_Unload();
    void buildToolbar();
    void buildPopups();
    void buildStatusBar();
    void connectCommands();
    void setCaptionByShift(qint16 shift);
    void applyIncomeSummaryRights(const QString& rights);
    void readStartUpRights();
    void setCommandEnabled(QAction* action, bool enabled);
    void refreshHandOver();
    void resetAlerts();
    void setPendingBackColor(int color);
    void setForOrderBackColor(int color);
    void selectListRow(int row);
    void listMouseDown(const QPoint& at, Qt::MouseButton button);
    void listKeyDown(int key);
    void treeNodeClicked(QTreeWidgetItem* item);
    void showError(const QString& description);
    void guardedTick(QTimer& timer, const std::function<void()>& work);
    QColor systemColor(int color) const;
    int reloadSelected();
    void applyColumnWidths();
    void resetColumnWidths();
    void bindList(const db::Recordset& rows);
    void finishListLoad();
    void listCurrentChanged(const QModelIndex& current);
    void runCommand(const QString& name);
    static const QHash<QString, void (frmPharma::*)()>& commandHandlers();
    void jumpToAll(const QString& categoryKey);
    void setPrescriptionMark(bool on);
    QString selectedParentKey() const;
    QString parentKey(const QTreeWidgetItem* item) const;
    QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const QString& key, const QString& text,
                             const QString& picture);
    void setMuted(bool muted);
    bool isMuted() const;

    // The form generated from the designer, owned here and set up first in the constructor.
    std::unique_ptr<Ui::frmPharma> ui;
    // Owned through its Qt parent, the window.
    board::RequestListModel* list_ = nullptr;
    platform::AgentCharacter* Agent1 = nullptr;
    platform::Speech* speech_ = nullptr;
    QToolButton* Speech = nullptr;
    QAction* speechAction_ = nullptr;
    QLabel* lblPendingBlue = nullptr;
    QLabel* lblPendingRed = nullptr;
    QLabel* lblForOrder = nullptr;
    QWidget* pictPending = nullptr;
    QLabel* panelEmployee_ = nullptr;
    QLabel* panelServer_ = nullptr;
    // Toolbar actions indexed by button number; Form_Load disables buttons 1, 2 and 14.
    std::array<QAction*, 19> buttons_{};
    QMenu* mnuPopUp = nullptr;
    QMenu* mnuCheckPending = nullptr;
    QMenu* mnuPopUp2 = nullptr;
    QMenu* mnuPopUp3 = nullptr;

    // Window state.
    int intCurrentRow_ = 1;
    // Form_Load resets it to 1.
    int intSpeechStep_ = 1;
    bool blnSpeechOn_ = true;
    // The chosen drop-down entry of each toolbar button; Form_Load sets buttons 4, 7, 8 and 10 to
    // 1.
    std::array<int, 19> dropDown_{};
    int intFOCounter_ = 0;
    // 64 in the system numbering is red 64, green 0, blue 0.
    int lngPendingBack_ = 64;
    int lngForOrderBack_ = kHighlightColor;
    db::Recordset rsList_;
    QHash<QString, QTreeWidgetItem*> nodes_;
    QVector<int> columnWidths_;
    // Set by Form_Activate. Until it is set, showEvent schedules one activation.
    bool activatedOnce_ = false;
    // Set first by Form_Unload; after that, activation does nothing and close is accepted at once.
    bool unloaded_ = false;
    bool programmaticSelection_ = false;
    // True between a press and a release on the tree's viewport.
    bool treeMousePressed_ = false;
};
