/*
 * Lets the user pick a patient, or for the cash option a receipt line, from a list that reloads as
 * the search text changes. The choice and the search settings live in a static State. Callers set
 * ListOption and SearchString before building the window, because the constructor loads the list
 * at once. OK writes the hospital number, or the receipt number, patient name and date, then
 * clears isCancel and accepts; Cancel, Esc and an empty list leave isCancel set.
 */
#include "core/frmPatientList.h"

#include "core/ItemHelpers.h"
#include "core/WindowKit.h"
#include "core/clsAssessInfo.h"
#include "core/mdlMain.h"
#include "ui_frmPatientList.h"

#include "platform/AppError.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "platform/db/Dates.h"
#include "platform/widgets/FlexGrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStyle>
#include <QTimer>

namespace {

const bool frmPatientListResetRegistered = mdlMain::registerStateReset(&frmPatientList::resetState);

const QString kPatientHeader =
    QStringLiteral("<Admission No. |<Hospital No. |<Last Name|<First Name |<Middle Name");
const QString kCashHeader =
    QStringLiteral("<OR #. |<Patient Name |<ItemId |Description  |Trans Date    |TransType");

// Shows the rows under the heading of a format string. An empty list shows one empty line.
void fillList(platform::FlexGrid& grid, const std::optional<db::Recordset>& rows,
              const QString& format) {
    // A missing result is shown as an empty recordset, so the grid is always reset to the new
    // format.
    grid.setDataSource(rows ? *rows : db::Recordset());
    grid.setFormatString(format);
    grid.resizeColumnsToContents();
    // Row 0 is the heading, so the first data row becomes current only when one exists.
    if (grid.Rows() > 1)
        grid.setCurrentCell(1, 0);
}

void paintCell(QTableWidget& grid, int row, int column, bool highlighted) {
    if (QTableWidgetItem* item = grid.item(row, column)) {
        item->setBackground(
            grid.palette().color(highlighted ? QPalette::ToolTipBase : QPalette::Base));
        item->setForeground(grid.palette().color(QPalette::Text));
    }
}

} // namespace

frmPatientList::State& frmPatientList::state() {
    // The State is built on first use and kept for the whole program; resetState replaces it with
    // a default State.
    static State s;
    return s;
}

void frmPatientList::resetState() {
    state() = State();
}

frmPatientList::frmPatientList(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmPatientList>()) {
    ui->setupUi(this);
    txtSearch = ui->txtSearch;
    cmdSearch = ui->cmdSearch;
    chkAuto = ui->chkAuto;
    flexMSHList = ui->flexMSHList;
    cmdOK = ui->cmdOK;
    cmdCancel = ui->cmdCancel;

    cmdSearch->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    kit::upperCaseBeforeChange(*txtSearch);
    // The highlighted cell shows where the user is; a selection colour would hide it.
    flexMSHList->setSelectionMode(QAbstractItemView::NoSelection);
    flexMSHList->clearSelection();
    flexMSHList->setFixedCols(0);
    txtSearch->installEventFilter(this);
    flexMSHList->installEventFilter(this);

    connect(txtSearch, &QLineEdit::textChanged, this, &frmPatientList::txtSearch_Change);
    connect(txtSearch, &QLineEdit::returnPressed, this, &frmPatientList::LoadList);
    connect(cmdSearch, &QToolButton::clicked, this, &frmPatientList::cmdSearch_Click);
    connect(chkAuto, &QCheckBox::clicked, this, &frmPatientList::chkAuto_Click);
    connect(flexMSHList, &QTableWidget::currentCellChanged, this,
            &frmPatientList::flexMSHList_EnterCell);
    connect(flexMSHList, &QTableWidget::cellClicked, this,
            [this](int row, int) { flexMSHList_Click(row); });
    connect(flexMSHList, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        if (row >= 1)
            cmdOK_Click();
    });
    connect(cmdOK, &QPushButton::clicked, this, &frmPatientList::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPatientList::cmdCancel_Click);

    // Form_Load runs inside the constructor, so State must already hold the option and the search
    // text.
    Form_Load();
}

frmPatientList::~frmPatientList() = default;

void frmPatientList::Form_Load() {
    State& s = state();
    s.isCancel = true;
    // The box is checked before the search text is set below, so setting the text reloads the list
    // through txtSearch_Change.
    chkAuto->setChecked(true);
    cmdSearch->setEnabled(false);
    s.DrugID.clear();
    if (s.ListOption == 3)
        setWindowTitle(QStringLiteral("PatientList (Registered IN-PATIENT )"));
    else if (s.ListOption == 5)
        setWindowTitle(QStringLiteral("PatientList (Cash Transaction)"));
    else
        setWindowTitle(QStringLiteral("PatientList (Registered OUT-PATIENT )"));
    if (s.SearchString.isEmpty())
        LoadList();
    else
        txtSearch->setText(s.SearchString); // the change loads the list
}

void frmPatientList::PatientList(const QString& strSearch, qint16 intOption) {
    fillList(*flexMSHList,
             mdlMain::FirstUse(mdlMain::gobjAssessInfo).PatientList(intOption, 1, strSearch),
             kPatientHeader);
}

void frmPatientList::PatientListCashReturn(const QString& strSearch) {
    fillList(*flexMSHList,
             mdlMain::FirstUse(mdlMain::gobjAssessInfo).PatientListCashReturn(strSearch),
             kCashHeader);
}

void frmPatientList::LoadList() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The wait cursor and the frozen grid are undone on both paths. On failure this happens before
    // the message box, so the box shows the normal cursor.
    flexMSHList->setUpdatesEnabled(false);
    try {
        // Option 5 uses the cash-return query with the search text only. Every other option is
        // passed on to the patient query.
        if (state().ListOption == 5)
            PatientListCashReturn(txtSearch->text());
        else
            PatientList(txtSearch->text(), state().ListOption);
        mdlMain::SetGridCellHighlight(*flexMSHList, true);
    } catch (const platform::AppError& e) {
        flexMSHList->setUpdatesEnabled(true);
        QApplication::restoreOverrideCursor();
        platform::MsgBox(e.description(), platform::vbCritical);
        return;
    }
    flexMSHList->setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
}

void frmPatientList::txtSearch_Change() {
    if (chkAuto->isChecked())
        LoadList();
}

void frmPatientList::cmdSearch_Click() {
    LoadList();
}

void frmPatientList::chkAuto_Click() {
    // With automatic search on, the Search button is disabled. With it off, the button and Enter
    // are the ways to reload.
    cmdSearch->setEnabled(!chkAuto->isChecked());
}

void frmPatientList::flexMSHList_EnterCell(int row, int column, int previousRow,
                                           int previousColumn) {
    if (previousRow >= 0 && previousColumn >= 0)
        paintCell(*flexMSHList, previousRow, previousColumn, false);
    if (row >= 0 && column >= 0)
        paintCell(*flexMSHList, row, column, true);
    // Arriving at the first line from another line needs a second Up to leave the grid.
    upArmed_ = false;
}

void frmPatientList::flexMSHList_Click(int row) {
    // A click on the first line arms Up, so one Up then leaves the grid. A click on any other line
    // disarms it.
    upArmed_ = row == 1;
}

void frmPatientList::cmdOK_Click() {
    State& s = state();
    const int row = flexMSHList->Row();
    auto cell = [&](int column) { return flexMSHList->TextMatrix(row, column); };
    // In patient lists, an empty first column means the grid holds only the empty line. Cash lines
    // can be chosen even without a receipt number.
    if (row < 1 || (s.ListOption != 5 && cell(0).isEmpty())) {
        // Nothing listed: nothing to choose.
        cmdCancel_Click();
        return;
    }
    s.isCancel = false;
    if (s.ListOption == 5) {
        // A cash line without a receipt number takes the current time and an empty receipt number
        // and leaves PatientsName as it was. Otherwise the date in column 4 is taken at midnight.
        if (cell(0).isEmpty()) {
            s.TransDate = platform::clock::now();
            s.ORNumber.clear();
        } else {
            s.TransDate = db::parseDate(cell(4)).startOfDay();
            s.ORNumber = cell(0);
            s.PatientsName = cell(1);
        }
    } else {
        s.HospNumber = cell(0);
    }
    accept();
}

void frmPatientList::cmdCancel_Click() {
    reject();
}

void frmPatientList::reject() {
    // Every way of cancelling, Esc included, passes through here, so the drug id is cleared and
    // isCancel is set before the window closes.
    state().DrugID.clear();
    state().isCancel = true;
    QDialog::reject();
}

bool frmPatientList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtSearch) {
        if (event->type() == QEvent::FocusIn) {
            // Selecting after a zero delay runs once focus handling is over, so a mouse click that
            // gave the focus does not undo the selection.
            QTimer::singleShot(0, txtSearch, &QLineEdit::selectAll);
        } else if (event->type() == QEvent::KeyPress &&
                   static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down) {
            if (flexMSHList->isEnabled())
                flexMSHList->setFocus();
            // Down is always consumed in the search box, even when the grid is disabled and does
            // not take the focus.
            return true;
        }
    } else if (watched == flexMSHList) {
        if (event->type() == QEvent::FocusIn) {
            mdlMain::SetGridCellHighlight(*flexMSHList, true);
            // Entering the grid on the first line arms Up at once, so one Up returns to the search
            // box.
            upArmed_ = flexMSHList->currentRow() == 1;
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                cmdOK_Click();
                return true;
            }
            // On the top line, the first Up or PageUp only arms and the second moves to the search
            // box. Both keys are consumed, so the grid does not move.
            if ((key == Qt::Key_Up || key == Qt::Key_PageUp) && flexMSHList->currentRow() <= 1) {
                if (upArmed_) {
                    upArmed_ = false;
                    txtSearch->setFocus();
                } else {
                    upArmed_ = true;
                }
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
