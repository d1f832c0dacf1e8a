/*
 * Lists the admitted patients whose transcribed orders wait for the pharmacy, in a FlexGrid whose
 * row 0 is the heading, and shows the latest doctor's orders of the current row below it.
 * Form_Load, run on the first show, clears the picked admission, lays out the grid and loads the
 * list through the Sorted box, whose toggling reloads it. Moving the current cell repaints the
 * highlight and loads orders when the row is a new one. Process, Enter and double-click copy the
 * current row into TranscriptionPick::state() and the static State and accept; Close clears the
 * pick and rejects.
 */
#include "wardorders/frmTranscription.h"

#include "core/ItemHelpers.h"
#include "core/SharedDb.h"
#include "core/SlipPrinting.h"
#include "core/TranscriptionPick.h"
#include "core/WindowKit.h"
#include "core/mdlMain.h"
#include "platform/db/Connection.h"
#include "platform/widgets/FlexGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The call runs during static initialisation; the bool exists only so that it runs.
const bool frmTranscriptionResetRegistered =
    mdlMain::registerStateReset(&frmTranscription::resetState);

const QString kHeader = QStringLiteral("<Hosp. # |<Adm. # |<Patient Name |<Room |<Station "
                                       "|<StationID |<Billed |<Requested By|");

QPushButton* button(const QString& name, const QString& text, QWidget* parent) {
    // autoDefault is off, so no button becomes the default when focused and takes Enter; the
    // grid's Enter is handled in eventFilter.
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

// The hourglass while a statement or a print runs.
struct Hourglass {
    Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QApplication::restoreOverrideCursor(); }
    // Copying is deleted, so each override cursor set here is restored exactly once.
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

} // namespace

frmTranscription::State& frmTranscription::state() {
    // One State is shared by every window of this class; it is created on the first call and lasts
    // until the program exits.
    static State s;
    return s;
}

void frmTranscription::resetState() {
    // A default-constructed State empties all four strings.
    state() = State();
}

frmTranscription::frmTranscription(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmTranscription"));
    setWindowTitle(QStringLiteral("Transcription Notes"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    auto* listFrame = new QGroupBox(QStringLiteral("List of Patients"), this);
    flexMSHList = new platform::FlexGrid(listFrame);
    flexMSHList->setObjectName(QStringLiteral("flexMSHList"));
    flexMSHList->setFixedCols(0);
    // The grid selects nothing itself; the current cell is shown by SetGridCellHighlight and the
    // colour reset in currentCellChanged.
    flexMSHList->setSelectionMode(QAbstractItemView::NoSelection);
    flexMSHList->setFixedSize(kit::tw(12000), kit::tw(3600));
    (new QVBoxLayout(listFrame))->addWidget(flexMSHList);

    auto* remarksFrame = new QGroupBox(QStringLiteral("Remarks"), this);
    lblRemarks = new QLabel(remarksFrame);
    lblRemarks->setObjectName(QStringLiteral("lblRemarks"));
    lblRemarks->setFrameShape(QFrame::Box);
    lblRemarks->setWordWrap(true);
    lblRemarks->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblRemarks->setFixedHeight(kit::tw(1200));
    (new QVBoxLayout(remarksFrame))->addWidget(lblRemarks);

    chkSorted = new QCheckBox(QStringLiteral("&Sorted"), this);
    chkSorted->setObjectName(QStringLiteral("chkSorted"));
    cmdProcess = button(QStringLiteral("cmdProcess"), QStringLiteral("P&rocess"), this);
    cmdPrint = button(QStringLiteral("cmdPrint"), QStringLiteral("&Print"), this);
    cmdClose = button(QStringLiteral("cmdClose"), QStringLiteral("&Close"), this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(chkSorted);
    buttons->addStretch(1);
    buttons->addWidget(cmdProcess);
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(listFrame);
    layout->addWidget(remarksFrame);
    layout->addLayout(buttons);
    setFixedSize(sizeHint());

    flexMSHList->installEventFilter(this);
    connect(chkSorted, &QCheckBox::toggled, this, kit::guarded([this] { LoadList(); }));
    connect(cmdProcess, &QPushButton::clicked, this, [this] { cmdProcess_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(flexMSHList, &QTableWidget::currentCellChanged, this,
            [this](int row, int column, int previousRow, int previousColumn) {
                // The cell being left gets the palette's Base and Text colours back before the new
                // cell is highlighted.
                if (previousRow >= 0 && previousColumn >= 0)
                    if (QTableWidgetItem* item = flexMSHList->item(previousRow, previousColumn)) {
                        item->setBackground(flexMSHList->palette().color(QPalette::Base));
                        item->setForeground(flexMSHList->palette().color(QPalette::Text));
                    }
                if (row >= 0 && column >= 0)
                    mdlMain::SetGridCellHighlight(*flexMSHList, true);
                // Row 0 is the heading. Skipping ordersRow_ avoids querying again for the row
                // whose orders are already shown.
                if (row >= 1 && row != ordersRow_)
                    kit::runGuarded([this, row] { loadOrders(row); });
            });
    connect(flexMSHList, &platform::FlexGrid::GotFocus, this,
            [this] { mdlMain::SetGridCellHighlight(*flexMSHList, true); });
    connect(flexMSHList, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        // A double-click on a data row acts as Process, but only while Process is enabled.
        if (row >= 1 && cmdProcess->isEnabled())
            cmdProcess_Click();
    });

    kit::loadOnFirstShow(*this, kit::Placement::CentreOnScreen,
                         [this] { kit::runGuarded([this] { Form_Load(); }); });
}

bool frmTranscription::eventFilter(QObject* watched, QEvent* event) {
    if (watched == flexMSHList && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (cmdProcess->isEnabled())
                cmdProcess_Click();
            // Enter is consumed even when Process is disabled, so the grid never handles it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmTranscription::Form_Load() {
    // Each opening starts with no admission picked; only Process sets one.
    TranscriptionPick::state().IDNum.clear();
    layOutGrid();
    // If the box is already checked, setChecked(true) would not emit toggled, so the list is
    // loaded directly.
    if (chkSorted->isChecked())
        LoadList();
    else
        chkSorted->setChecked(true); // the change loads the list
}

// Nine columns over the grid's width in eighths; the station id and the address are kept hidden.
void frmTranscription::layOutGrid() {
    platform::FlexGrid& grid = *flexMSHList;
    grid.Clear();
    grid.setCols(kColumns);
    grid.setRows(2);
    grid.setFixedRows(1);
    grid.setFormatString(kHeader);
    // Widths are in eighths of the grid. With a width of 12000 twips the unit is 1500, so Name
    // gets 5900, Requested By 6000, and the five narrow columns 1500 each.
    const int unit = int(std::lround(grid.widthTwips() / 8.0));
    for (int column : {colHospNum, colAdmission, colRoom, colStation, colBilled})
        grid.setColWidth(column, unit);
    grid.setColWidth(colName, 4 * unit - 100);
    grid.setColWidth(colStationID, 0);
    grid.setColWidth(colRequestedBy, 4 * unit);
    grid.setColWidth(colAddress, 0);
}

void frmTranscription::LoadList() {
    Hourglass hourglass;
    db::Recordset patients = mdlMain::sessionConnection().call(
        QStringLiteral("Inventory.dbo.Pharma_PatientTranscription"),
        {QStringLiteral("PH"), chkSorted->isChecked() ? 1 : 2});
    platform::FlexGrid& grid = *flexMSHList;
    grid.setUpdatesEnabled(false);
    // Signals stay blocked until the method returns, so the relayout and setCurrentCell below do
    // not fire currentCellChanged; that is why the highlight and loadOrders(1) are applied by
    // hand.
    const QSignalBlocker quiet(grid);
    layOutGrid();
    // Forgetting the shown row makes the next move to any row load its orders.
    ordersRow_ = -1;
    const int rows = patients.recordCount();
    const bool any = rows > 0;
    // With no patients, both buttons are disabled and the grid keeps the single blank data row
    // from layOutGrid.
    cmdProcess->setEnabled(any);
    cmdPrint->setEnabled(any);
    if (any) {
        // One extra row for the heading.
        grid.setRows(rows + 1);
        int row = 1;
        for (patients.moveFirst(); !patients.eof(); patients.moveNext(), ++row)
            for (int column = 0; column < kColumns; ++column)
                grid.setTextMatrix(row, column, patients.field(column).toString());
        grid.setCurrentCell(1, 0);
        grid.clearSelection();
        mdlMain::SetGridCellHighlight(grid, true);
    }
    grid.setUpdatesEnabled(true);
    if (any)
        loadOrders(1);
    else
        lblRemarks->clear();
}

// The doctor's orders of the row's admission; the latest when there are several.
void frmTranscription::loadOrders(int row) {
    ordersRow_ = row;
    // ORDER BY TransDate IS NULL puts dated rows before undated ones, and dated rows come newest
    // first; only the first row is shown, and a null Orders reads as empty text.
    db::Recordset orders = mdlMain::sessionConnection().open(
        QStringLiteral("SELECT coalesce(Orders, '') AS \"Orders\" FROM "
                       "Inventory.dbo.tbInvPrescriptionOrders WHERE IdNum = ? "
                       "ORDER BY TransDate IS NULL, TransDate DESC"),
        {flexMSHList->TextMatrix(row, colAdmission)});
    if (orders.recordCount() > 0) {
        orders.moveFirst();
        lblRemarks->setText(orders.text(QStringLiteral("Orders")));
    } else {
        lblRemarks->clear();
    }
}

QString frmTranscription::cell(int column) const {
    // Every value is read from the current row, trimmed.
    return flexMSHList->TextMatrix(flexMSHList->Row(), column).trimmed();
}

void frmTranscription::cmdProcess_Click() {
    if (flexMSHList->Row() < 1)
        return;
    TranscriptionPick::state().IDNum = cell(colAdmission);
    // The room is written into both TranscriptionPick and State.
    TranscriptionPick::state().RoomID = cell(colRoom);
    State& s = state();
    s.Room = cell(colRoom);
    s.Station = cell(colStation);
    s.RequestBy = cell(colRequestedBy);
    s.Address = cell(colAddress);
    accept();
}

void frmTranscription::cmdClose_Click() {
    // Only TranscriptionPick is cleared; State keeps the values of the last Process.
    TranscriptionPick::state().RoomID.clear();
    TranscriptionPick::state().IDNum.clear();
    reject();
}

// The patient's note, on the printer the user chooses; the window stays open.
void frmTranscription::cmdPrint_Click() {
    if (flexMSHList->Row() < 1)
        return;
    Hourglass hourglass;
    // The report's @IDNUM is the current admission, and ISSUEDBY is the session employee's name.
    SlipPrinting::PrintSlipReport(
        QStringLiteral("\\TranscriptionNote.rpt"),
        {{QStringLiteral("@IDNUM"), cell(colAdmission)},
         {QStringLiteral("ISSUEDBY"), mdlMain::SessionComponent->EmployeeName}},
        true, true);
}
