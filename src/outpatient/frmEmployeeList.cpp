/*
 * Lists the employees that the Inventory.Pharma_CompanySearchEmp procedure finds for the search
 * text, running the search again on every change of that text. Register checks the chosen row's
 * account against class "S" and, if it passes, saves the registration with "C"; it then closes the
 * window as cancelled either way. OK stores the chosen row's account in state().CompanyID and
 * accepts. State lives in one static that outlasts the window. Form_Load clears CompanyID and
 * OPD_ID first, so the caller never reads a value left over from an earlier showing.
 */
#include "outpatient/frmEmployeeList.h"

#include "core/ItemHelpers.h"
#include "core/SharedDb.h"
#include "core/WindowKit.h"
#include "core/mdlMain.h"
#include "outpatient/clsEmployeeReg.h"
#include "platform/AppError.h"
#include "platform/MsgBox.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/widgets/FlexGrid.h"
#include "ui_frmEmployeeList.h"

#include <QKeyEvent>
#include <QTimer>

using namespace mdlMain;

namespace {

// The flag only makes resetState get registered during static initialisation; nothing reads the
// flag.
const bool frmEmployeeListResetRegistered = registerStateReset(&frmEmployeeList::resetState);

// The header's order fixes the column indexes read below: column 0 is the hospital number and
// column 4 is the account.
const QString kHeader = QStringLiteral("<HospNum    |<LastName                |<FirstName         "
                                       "        |MiddleName|<Account # ");

// Gives the cell the highlight colour or the plain window colour, and does nothing for a cell with
// no item.
void paintCell(QTableWidget& grid, int row, int column, bool highlighted) {
    if (QTableWidgetItem* item = grid.item(row, column))
        item->setBackground(
            grid.palette().color(highlighted ? QPalette::ToolTipBase : QPalette::Window));
}

} // namespace

frmEmployeeList::State& frmEmployeeList::state() {
    // A function-local static, so every frmEmployeeList shares one State and keeps it between
    // showings until resetState.
    static State s;
    return s;
}

void frmEmployeeList::resetState() {
    state() = State();
}

frmEmployeeList::frmEmployeeList(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmEmployeeList>()) {
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Register lies over OK: OK is reached by its key.
    ui->cmdRegister->raise();
    kit::upperCaseBeforeChange(*ui->txtSearch);
    ui->flexMSHList->setSelectionMode(QAbstractItemView::NoSelection);
    ui->flexMSHList->setFixedCols(0);
    ui->flexMSHList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui->txtSearch->installEventFilter(this);
    ui->flexMSHList->installEventFilter(this);

    // The change of text is what runs each search, including the one Form_Load starts by setting
    // the text.
    connect(ui->txtSearch, &QLineEdit::textChanged, this,
            kit::guarded([this] { LoadEmployee(ui->txtSearch->text()); }));
    connect(ui->flexMSHList, &QTableWidget::currentCellChanged, this,
            &frmEmployeeList::flexMSHList_EnterCell);
    // Clicking the first line arms Up, so a single Up goes back to the search box.
    connect(ui->flexMSHList, &QTableWidget::cellClicked, this,
            [this](int row, int) { upArmed_ = row == 1; });
    connect(ui->flexMSHList, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        if (row >= 1)
            cmdRegister_Click();
    });
    connect(ui->cmdRegister, &QPushButton::clicked, this, &frmEmployeeList::cmdRegister_Click);
    connect(ui->cmdOK, &QPushButton::clicked, this, &frmEmployeeList::cmdOK_Click);
    connect(ui->cmdCancel, &QPushButton::clicked, this, &frmEmployeeList::cmdCancel_Click);
    kit::loadOnFirstShow(*this, kit::Placement::CentreOnScreen,
                         [this] { kit::runGuarded([this] { Form_Load(); }); });
}

frmEmployeeList::~frmEmployeeList() = default;

void frmEmployeeList::Form_Load() {
    state().CompanyID.clear();
    FirstUse(gobjEmployeeReg).OPD_ID.clear();
    // With no search to set, the box's text does not change and no search would run, so the list
    // is loaded here directly.
    if (state().Search.isEmpty())
        LoadEmployee(ui->txtSearch->text());
    else
        ui->txtSearch->setText(state().Search); // the change runs the search
}

void frmEmployeeList::LoadEmployee(const QString& strSearch) {
    platform::FlexGrid& list = *ui->flexMSHList;
    const db::Recordset rows =
        sessionConnection().call(QStringLiteral("Inventory.Pharma_CompanySearchEmp"), {strSearch});
    // A search that finds nobody empties the list: Register must not take a row of an earlier
    // search.
    list.setDataSource(rows.recordCount() > 0 ? rows : db::Recordset());
    list.setFormatString(kHeader);
    list.resizeColumnsToContents();
    // Row 0 is the header, so the cursor goes to the first employee, if there is one.
    if (list.Rows() > 1)
        list.setCurrentCell(1, 0);
    list.clearSelection();
    SetGridCellHighlight(list, true);
    // An empty list is disabled, so Down in the search box leaves the focus where it is.
    list.setEnabled(rows.recordCount() > 0);
}

void frmEmployeeList::flexMSHList_EnterCell(int row, int column, int previousRow,
                                            int previousColumn) {
    if (previousRow >= 0 && previousColumn >= 0)
        paintCell(*ui->flexMSHList, previousRow, previousColumn, false);
    if (row >= 0 && column >= 0)
        SetGridCellHighlight(*ui->flexMSHList, true);
    // Arriving at the first line from another line needs a second Up to leave the list.
    upArmed_ = false;
}

void frmEmployeeList::cmdRegister_Click() {
    kit::runGuarded([this] {
        const platform::FlexGrid& list = *ui->flexMSHList;
        const int row = list.Row();
        // Row 0 or no row gives an empty hospital number, so Register does nothing.
        const QString hospNum = row >= 1 ? list.TextMatrix(row, 0) : QString();
        if (hospNum.isEmpty())
            return; // nobody listed: nothing to register
        const QString account = list.TextMatrix(row, 4);
        clsEmployeeReg& registration = FirstUse(gobjEmployeeReg);
        if (!registration.isValidAccount(account, QStringLiteral("S")))
            platform::MsgBox(
                QStringLiteral("Account Not Valid, Employee doesnt have Advances Account"),
                platform::vbInformation, QStringLiteral("MESSAGE"));
        else
            registration.SaveData(hospNum, account, QStringLiteral("C"));
        // Register closes the window as cancelled whether or not the account was valid; the caller
        // can tell the cases apart only by OPD_ID.
        QDialog::reject();
    });
}

void frmEmployeeList::cmdOK_Click() {
    const platform::FlexGrid& list = *ui->flexMSHList;
    // With no employee row chosen, CompanyID stays as Form_Load cleared it.
    if (list.Row() >= 1)
        state().CompanyID = list.TextMatrix(list.Row(), 4);
    accept();
}

void frmEmployeeList::cmdCancel_Click() {
    reject();
}

bool frmEmployeeList::eventFilter(QObject* watched, QEvent* event) {
    platform::FlexGrid* list = ui->flexMSHList;
    if (watched == ui->txtSearch) {
        if (event->type() == QEvent::FocusIn) {
            // Queued, so the select-all runs after the focus change has finished.
            QTimer::singleShot(0, ui->txtSearch, &QLineEdit::selectAll);
        } else if (event->type() == QEvent::KeyPress &&
                   static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down) {
            if (list->isEnabled())
                list->setFocus();
            // Down is consumed even when the list is disabled and takes no focus.
            return true;
        }
    } else if (watched == list) {
        if (event->type() == QEvent::FocusIn) {
            upArmed_ = list->currentRow() == 1;
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                cmdRegister_Click();
                return true;
            }
            if ((key == Qt::Key_Up || key == Qt::Key_PageUp) && list->currentRow() <= 1) {
                if (upArmed_) {
                    upArmed_ = false;
                    ui->txtSearch->setFocus();
                } else {
                    upArmed_ = true;
                }
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
