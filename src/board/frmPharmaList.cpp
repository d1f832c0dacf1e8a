// The category tree and the request list of the board.

#include "board/RequestListModel.h"
#include "board/frmPharma.h"
#include "ui_frmPharma.h"

#include "board/BoardIcons.h"
#include "core/WindowKit.h"
#include "core/clsCashInfo.h"
#include "core/mdlMain.h"
#include "platform/AppError.h"
#include "platform/AppFont.h"
#include "platform/MsgBox.h"
#include "platform/db/Connection.h"
#include "suite/ComponentNames.h"
#include "suite/StationComponent.h"

#include <QApplication>
#include <QHeaderView>
#include <QMenu>

using platform::MsgBox;

using kit::tw;

namespace {

// The hourglass while the list is rebuilt.
class Hourglass {
public:
    // Each instance pushes one wait cursor and its destructor pops it, so the cursor comes back
    // even when a load throws. Copying is deleted so that no second destructor restores a cursor
    // this one never set.
    Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QApplication::restoreOverrideCursor(); }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

} // namespace

// A null parent makes a top-level item of the tree, any other a child. The key is kept both in the
// item's UserRole data and in nodes_, so node() finds the item by key and nodeKey() reads the key
// back from the item.
QTreeWidgetItem* frmPharma::addNode(QTreeWidgetItem* parent, const QString& key,
                                    const QString& text, const QString& picture) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(ui->treCategory);
    item->setText(0, text);
    item->setData(0, Qt::UserRole, key);
    item->setIcon(0, board::icons::treeIcon(picture));
    nodes_.insert(key, item);
    return item;
}

// Null for a key that the last rebuild of the tree did not add.
QTreeWidgetItem* frmPharma::node(const QString& key) const {
    return nodes_.value(key, nullptr);
}

// A null item gives an empty key, which is what lets parentKey() of a top-level item come out
// empty.
QString frmPharma::nodeKey(const QTreeWidgetItem* item) const {
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

// The key of the item's parent: "_1" for "_1.1", and empty for both a null item and the root "_0".
QString frmPharma::parentKey(const QTreeWidgetItem* item) const {
    return item ? nodeKey(item->parent()) : QString();
}

// Empty when the tree has no current item.
QString frmPharma::selectedParentKey() const {
    return parentKey(ui->treCategory->currentItem());
}

// Returns false without touching the tree when the station component can't be created, no session
// is connected, or the station's own connection fails. The tree then keeps whatever it showed
// before.
bool frmPharma::LoadTreeView() {
    std::unique_ptr<suite::StationComponent> station =
        suite::createComponentAs<suite::StationComponent>(suite::names::StationComponent);
    // Stays false unless all three checks pass and InitConnection succeeds on the session's
    // connection string.
    bool connected = false;
    if (station && mdlMain::SessionComponent && mdlMain::SessionComponent->Connected())
        connected =
            station->InitConnection(mdlMain::SessionComponent->SQLConnection().connectionString());
    if (!connected) {
        MsgBox(QStringLiteral("Important component(LoadTreeView.Station) was unable to connecto to "
                              "server.;") +
                   QStringLiteral("Please contance EDP personell for assistance."),
               platform::vbInformation);
        return false;
    }

    // Set before clear() so that the selection changes caused by clearing and by setCurrentItem()
    // below don't reach treCategory_NodeClick through treeNodeClicked.
    programmaticSelection_ = true;
    ui->treCategory->clear();
    nodes_.clear();
    // A child's key is its parent's key plus ".n", so "_4.1.1" is Current under Paid under Cash.
    // The handlers below match these exact strings, so a renamed key must be renamed there too.
    QTreeWidgetItem* root = addNode(nullptr, QStringLiteral("_0"),
                                    QStringLiteral("Communication File"), QStringLiteral("CommOn"));
    QTreeWidgetItem* in = addNode(root, QStringLiteral("_1"), QStringLiteral("In-Patient"),
                                  QStringLiteral("AllPatients"));
    QTreeWidgetItem* out = addNode(root, QStringLiteral("_2"), QStringLiteral("Out-Patient"),
                                   QStringLiteral("AllPatients"));
    QTreeWidgetItem* cash =
        addNode(root, QStringLiteral("_4"), QStringLiteral("Cash"), QStringLiteral("AllPatients"));
    addNode(in, QStringLiteral("_1.1"), QStringLiteral("All"), QStringLiteral("Patient"));
    QTreeWidgetItem* byStation = addNode(in, QStringLiteral("_1.2"), QStringLiteral("By Station"),
                                         QStringLiteral("AllStations"));
    addNode(out, QStringLiteral("_2.1"), QStringLiteral("All"), QStringLiteral("Patient"));
    QTreeWidgetItem* paid = addNode(cash, QStringLiteral("_4.1"),
                                    QStringLiteral("Paid Assessments"), QStringLiteral("Peso"));
    QTreeWidgetItem* unpaid =
        addNode(cash, QStringLiteral("_4.2"), QStringLiteral("Unpaid Assessments"),
                QStringLiteral("PesoCancelled"));
    QTreeWidgetItem* revoked =
        addNode(cash, QStringLiteral("_4.3"), QStringLiteral("Revoked Assessments"),
                QStringLiteral("TrashEmpty"));
    // Each assessment branch gets Current as ".1" and Previous as ".2": "_4.2" gets "_4.2.1" and
    // "_4.2.2".
    for (QTreeWidgetItem* branch : {paid, unpaid, revoked}) {
        const QString key = nodeKey(branch);
        addNode(branch, key + QStringLiteral(".1"), QStringLiteral("Current"),
                QStringLiteral("Patient"));
        addNode(branch, key + QStringLiteral(".2"), QStringLiteral("Previous"),
                QStringLiteral("Patient"));
    }
    root->setExpanded(true);
    // In-Patient becomes current while programmaticSelection_ is still set, so no list is loaded
    // here.
    ui->treCategory->setCurrentItem(in);

    // Station nodes are keyed '@' plus StationID. For StationID "5" the key is "@5", and
    // reloadSelected strips the '@' with key.mid(1) to pass "5" back.
    db::Recordset stations = station->List();
    if (stations.recordCount() > 0) {
        for (stations.moveFirst(); !stations.eof(); stations.moveNext())
            addNode(byStation, QLatin1Char('@') + stations.text(QStringLiteral("StationID")),
                    stations.text(QStringLiteral("Station")), QStringLiteral("Station"));
    }
    // From here on, user selections reach treCategory_NodeClick again.
    programmaticSelection_ = false;
    return true;
}

// Ignores null items and the selections made while the tree is rebuilt.
void frmPharma::treeNodeClicked(QTreeWidgetItem* item) {
    if (item && !programmaticSelection_)
        treCategory_NodeClick(item);
}

// The auto-dispense command and button 2 are turned off for every node. Each branch then sets the
// pending command (menu and button 1) and buttons 14, 17 and 18 for its kind of node. A button
// that a branch doesn't name keeps its earlier state.
void frmPharma::treCategory_NodeClick(QTreeWidgetItem* clicked) {
    resetAlerts();
    const QString n = nodeKey(clicked);
    const QString p = parentKey(clicked);
    auto pending = [this](bool on) {
        setCommandEnabled(ui->mnuPending, on);
        setCommandEnabled(buttons_[1], on);
    };
    auto button = [this](int index, bool on) { setCommandEnabled(buttons_[index], on); };
    setCommandEnabled(ui->mnuAutoDispense, false);
    setCommandEnabled(buttons_[2], false);

    // Worked out before the chain because it is needed again after the list loads.
    const bool paidList = n == QLatin1String("_4.1.1") || n == QLatin1String("_4.1.2");
    if (n == QLatin1String("_0")) {
        pending(false);
        button(14, false);
        button(17, false);
        button(18, false);
    } else if (n == QLatin1String("_1") || n == QLatin1String("_2") || n == QLatin1String("_4")) {
        pending(false);
        button(17, false);
    } else if (n == QLatin1String("_1.1") || n == QLatin1String("_1.2") ||
               n == QLatin1String("_2.1")) {
        pending(true);
        button(14, false);
        button(17, false);
        button(18, false);
    } else if (p == QLatin1String("_1.2")) {
        pending(true);
        button(17, false);
    } else if (n == QLatin1String("_4.1") || n == QLatin1String("_4.2") ||
               n == QLatin1String("_4.3")) {
        pending(false);
        button(14, true);
        button(17, false);
        button(18, false);
    } else if (paidList) {
        pending(false);
        button(17, true);
        button(18, false);
    } else if (n == QLatin1String("_4.2.1") || n == QLatin1String("_4.2.2")) {
        pending(false);
        button(14, false);
        button(17, false);
        button(18, true);
    } else if (n == QLatin1String("_4.3.1") || n == QLatin1String("_4.3.2")) {
        pending(false);
        // Only Previous disables button 14 here. For Current the decision waits until the load
        // shows whether it has rows.
        if (n == QLatin1String("_4.3.2"))
            button(14, false);
        button(17, false);
        button(18, false);
    }

    // 1 when rows were loaded, 0 when the list was emptied, -1 when the node loads nothing and the
    // list is left as it was.
    const int loaded = reloadSelected();
    // On a paid list, button 14 is enabled only when rows loaded and the current row's first
    // column isn't "*". On Current revoked it is disabled when the load emptied the list.
    if (paidList)
        button(14, loaded == 1 && listText(listRow(), 0) != QLatin1String("*"));
    else if (n == QLatin1String("_4.3.1") && loaded != 1)
        button(14, false);
}

// Reloads the list for the current node without touching the commands.
void frmPharma::ClickTreeView() {
    reloadSelected();
}

// Reloads the list for the selected node: 1 loaded, 0 emptied, -1 left as it was.
int frmPharma::reloadSelected() {
    // The hourglass lasts through the error handling as well, until the function returns.
    Hourglass hourglass;
    QTreeWidgetItem* n = ui->treCategory->currentItem();
    if (!n) {
        // No tree (the station list failed): the list stays empty.
        ClearGrid();
        return 0;
    }
    const QString key = nodeKey(n);
    const QString p = parentKey(n);
    try {
        bool loaded = false;
        // The root and its direct children (In-Patient, Out-Patient, Cash) show an empty list.
        if (key == QLatin1String("_0") || p == QLatin1String("_0")) {
            ClearGrid();
            return 0;
        }
        // The text and the parent key are checked together. "All" under "_1" loads option 2 with
        // "I", and under "_2" with "O".
        if (n->text(0) == QLatin1String("All") &&
            (p == QLatin1String("_1") || p == QLatin1String("_2"))) {
            loaded = loadList(QString(), QString(), 2, Sorted(),
                              p == QLatin1String("_1") ? QStringLiteral("I") : QStringLiteral("O"));
        } else if (n->parent() && n->parent()->text(0) == QLatin1String("By Station") &&
                   p == QLatin1String("_1.2")) {
            // A station node: the station id without its '@', option 1, in-patients only.
            loaded = loadList(key.mid(1), QString(), 1, Sorted(), QStringLiteral("I"));
        } else if ((n->text(0) == QLatin1String("Current") ||
                    n->text(0) == QLatin1String("Previous")) &&
                   (p == QLatin1String("_4.1") || p == QLatin1String("_4.2") ||
                    p == QLatin1String("_4.3"))) {
            // Paid loads kind 1 with types 1 or 2, and unpaid loads kind 2 with types 1 or 2.
            // Revoked loads kind 2 with types 3 or 4, so "_4.3.2" (Previous revoked) calls
            // LoadListAssessment(2, 4, "").
            const bool current = n->text(0) == QLatin1String("Current");
            if (p == QLatin1String("_4.1"))
                loaded = LoadListAssessment(1, current ? 1 : 2, QString());
            else if (p == QLatin1String("_4.2"))
                loaded = LoadListAssessment(2, current ? 1 : 2, QString());
            else
                loaded = LoadListAssessment(2, current ? 3 : 4, QString());
        } else {
            // Reached by "_1.2" (By Station itself) and "_4.1" to "_4.3", whose parents are not
            // "_0". These nodes load nothing.
            return -1;
        }
        // loadList reports true even for zero rows, while LoadListAssessment reports false then.
        // Both end with an empty list.
        if (!loaded)
            ClearGrid();
        return loaded ? 1 : 0;
    } catch (const platform::AppError& e) {
        ClearGrid();
        showError(e.description());
        return 0;
    }
}

// When both menu items are checked, Sorted wins: 2 for sorted, 1 for FIFO, 0 for neither.
qint16 frmPharma::Sorted() const {
    if (ui->mnuSorted->isChecked())
        return 2;
    if (ui->mnuFIFO->isChecked())
        return 1;
    return 0;
}

void frmPharma::ClearGrid() {
    // Ten headings against the nine widths that resetColumnWidths stores. Column 9, "Warn",
    // therefore starts from the header's default section size.
    static const QStringList headings = {
        QStringLiteral("Hospital # "),   QStringLiteral("Admission # "),
        QStringLiteral("Patient Name "), QStringLiteral("QTY "),
        QStringLiteral("Room "),         QStringLiteral("RequestedDate "),
        QStringLiteral("Station "),      QStringLiteral("Station ID "),
        QStringLiteral("Billed "),       QStringLiteral("Warn")};
    list_->clear(headings);
    resetColumnWidths();
    applyColumnWidths();
    // Refreshes the hand-over state that depends on the list, now that it has no rows.
    refreshHandOver();
}

void frmPharma::resetColumnWidths() {
    // One stored width for each of columns 0 to 8.
    columnWidths_ = {tw(1000), tw(1000), tw(3000), tw(500), tw(1500),
                     tw(2000), tw(1000), tw(1000), tw(1000)};
}

// The list's own widths hold where the texts fit them; a column whose heading or values are
// wider grows to them, so that nothing in the list shows cut.
void frmPharma::applyColumnWidths() {
    QTableView* grid = ui->flexMSHList;
    const int columns = list_->columnCount();
    // Each column gets the larger of its stored width and the width that fits its contents, so it
    // never comes out narrower than stored.
    for (int c = 0; c < columns; ++c)
        grid->setColumnWidth(c, std::max(c < columnWidths_.size()
                                             ? columnWidths_.at(c)
                                             : grid->horizontalHeader()->defaultSectionSize(),
                                         platform::fittingColumnWidth(*grid, c)));
}

// Emptying the list and binding it again is one step for the view: the widths of the emptied
// list are restored and the rows shown under them.
void frmPharma::bindList(const db::Recordset& rows) {
    QTableView* grid = ui->flexMSHList;
    // An empty recordset leaves the headings-only list and disables the grid, so it takes no
    // input.
    if (rows.recordCount() == 0) {
        ClearGrid();
        grid->setEnabled(false);
        return;
    }
    // The stored widths are restored before binding, so the widths a previous list grew to don't
    // carry over.
    resetColumnWidths();
    list_->bind(rows);
    applyColumnWidths();
    grid->setEnabled(true);
}

// Must run after the caller has turned updates off; it turns them back on. The remembered row is
// clamped to the new last row. For an empty list that row is 0, which selectListRow ignores.
void frmPharma::finishListLoad() {
    const int lastRow = listRows() - 1;
    if (intCurrentRow_ > lastRow)
        intCurrentRow_ = lastRow;
    selectListRow(intCurrentRow_);
    refreshHandOver();
    ui->flexMSHList->setUpdatesEnabled(true);
}

// rsList_ is reset first, so a failed load doesn't leave the previous rows in it. An AppError is
// rethrown with this function named as its source, after updates are turned back on. The function
// returns true even when no rows came back.
bool frmPharma::loadList(const QString& strStation, const QString& strSearch, qint16 intOption,
                         qint16 intSorted, const QString& strInOut) {
    try {
        rsList_ = db::Recordset();
        // Raised as an AppError, so it takes the same rethrow path as a failed load.
        if (!mdlMain::PatientComponent)
            throw platform::AppError(91, QStringLiteral("Object variable or With block variable "
                                                        "not set"));
        rsList_ = mdlMain::PatientComponent->LoadCommunication(strStation, strSearch, intOption,
                                                               intSorted, strInOut);
        ui->flexMSHList->setUpdatesEnabled(false);
        bindList(rsList_);
        // The pending command follows whether this load found any rows.
        setCommandEnabled(ui->mnuPending, rsList_.recordCount() > 0);
        finishListLoad();
        return true;
    } catch (const platform::AppError& e) {
        ui->flexMSHList->setUpdatesEnabled(true);
        throw e.withSource(QStringLiteral("frmPharma.LoadList"));
    }
}

// Kind 1 loads paid assessments and ignores strSearch. Any other kind loads assessments of intType
// filtered by strSearch. Returns whether rows came back. The hourglass nests with
// reloadSelected's, and each one restores only its own cursor.
bool frmPharma::LoadListAssessment(qint16 intWhat, qint16 intType, const QString& strSearch) {
    Hourglass hourglass;
    try {
        rsList_ = db::Recordset();
        clsCashInfo& cash = mdlMain::FirstUse(mdlMain::gobjCashInfo);
        rsList_ = intWhat == 1 ? cash.LoadPharmaPaidAssessment(intType)
                               : cash.LoadPharmaAssessment(intType, strSearch);
        ui->flexMSHList->setUpdatesEnabled(false);
        bindList(rsList_);
        finishListLoad();
        return rsList_.recordCount() > 0;
    } catch (const platform::AppError& e) {
        ui->flexMSHList->setUpdatesEnabled(true);
        throw e.withSource(QStringLiteral("frmPharma.LoadListAssessment"));
    }
}

void frmPharma::LoadPatientSearch(const QString& strSearchPatient) {
    // Only Current or Previous under Unpaid ("_4.2") are searched; any other node leaves the list
    // untouched.
    QTreeWidgetItem* n = ui->treCategory->currentItem();
    if (!n ||
        !(n->text(0) == QLatin1String("Current") || n->text(0) == QLatin1String("Previous")) ||
        parentKey(n) != QLatin1String("_4.2"))
        return;
    const QString key = nodeKey(n);
    // "_4.2.1" searches type 1 and "_4.2.2" type 2. Errors are shown here rather than passed to
    // the caller.
    try {
        if (!LoadListAssessment(2, key == QLatin1String("_4.2.1") ? 1 : 2, strSearchPatient))
            ClearGrid();
    } catch (const platform::AppError& e) {
        ClearGrid();
        showError(e.description());
    }
    // Runs after every search that passes the guard, failed or not.
    setCommandEnabled(buttons_[14], false);
}

int frmPharma::listRows() const {
    // Rows are counted from 1, with row 0 standing for no line: a list of 3 lines has rows 1 to 3
    // and listRows() returns 4.
    return list_->lines() + 1;
}

QString frmPharma::listText(int row, int column) const {
    // Turns the 1-based row into the model's 0-based row.
    return list_->text(row - 1, column);
}

void frmPharma::setListText(int row, int column, const QString& text) {
    list_->setText(row - 1, column, text);
    // A longer text (a prescription mark) widens its column; a hidden column stays hidden.
    QTableView* grid = ui->flexMSHList;
    // A width of 0 marks a hidden column. Only shown columns grow, and they never shrink here.
    if (grid->columnWidth(column) > 0)
        grid->setColumnWidth(column, std::max(grid->columnWidth(column),
                                              platform::fittingColumnWidth(*grid, column)));
}

int frmPharma::listColumnWidth(int column) const {
    return ui->flexMSHList->columnWidth(column);
}

void frmPharma::setListRow(int row) {
    selectListRow(row);
}

void frmPharma::selectListRow(int row) {
    QTableView* grid = ui->flexMSHList;
    // Row 0 and rows past the last line are ignored, leaving the selection and intCurrentRow_
    // unchanged.
    if (row < 1 || row >= listRows())
        return;
    // Keeps the current column, or column 0 when nothing is current.
    const int column = std::max(0, grid->currentIndex().column());
    grid->setCurrentIndex(list_->index(row - 1, column));
    intCurrentRow_ = row;
}

void frmPharma::listCurrentChanged(const QModelIndex& current) {
    // An invalid index keeps the remembered row.
    if (current.isValid())
        intCurrentRow_ = current.row() + 1;
    refreshHandOver();
}

void frmPharma::listMouseDown(const QPoint& at, Qt::MouseButton button) {
    QTableView* grid = ui->flexMSHList;
    const QModelIndex under = grid->indexAt(at);
    // The row under the pointer becomes current before any menu opens, so the menu acts on that
    // row. Updates are paused while it changes.
    if (under.isValid()) {
        grid->setUpdatesEnabled(false);
        grid->setCurrentIndex(under);
        intCurrentRow_ = under.row() + 1;
        grid->setUpdatesEnabled(true);
    }
    if (button != Qt::RightButton)
        return;
    const QPoint where = grid->viewport()->mapToGlobal(at) + QPoint(0, tw(200));
    // Menu 2 needs a selected row under "_4.2" (Current or Previous unpaid). Menu 3 needs "_2.1"
    // (Out-Patient All). Each test is separate, but no node passes both.
    if (listRow() != 0 && selectedParentKey().startsWith(QLatin1String("_4.2")))
        mnuPopUp2->exec(where);
    if (nodeKey(ui->treCategory->currentItem()) == QLatin1String("_2.1"))
        mnuPopUp3->exec(where);
}

void frmPharma::listKeyDown(int key) {
    switch (key) {
    case Qt::Key_Left:
        if (ui->treCategory->isEnabled())
            ui->treCategory->setFocus();
        break;
    case Qt::Key_Delete:
        try {
            // Column 3 holds the quantity. A line already marked "(RX)" has the mark taken off,
            // and any other line gets it.
            if (listText(listRow(), 3).trimmed().startsWith(QLatin1String("(RX)")))
                mnuRxOFF_Click();
            else
                mnuRxOn_Click();
        } catch (const platform::AppError& e) {
            showError(e.description());
        }
        break;
    case Qt::Key_Return:
    // Enter acts like a double-click on the list.
    case Qt::Key_Enter:
        flexMSHList_DblClick();
        break;
    default:
        break;
    }
}

void frmPharma::flexMSHList_DblClick() {
    // A parent of "_1" or "_2" covers the All lists and By Station itself, and runs pending. Nodes
    // under "_4" run transcription. Station nodes (parent "_1.2") run pending. Any other node does
    // nothing.
    const QString p = selectedParentKey();
    if (p == QLatin1String("_1") || p == QLatin1String("_2"))
        runCommand(QStringLiteral("mnuPending"));
    else if (p == QLatin1String("_4"))
        runCommand(QStringLiteral("mnuProcessTranscription"));
    else if (p.startsWith(QLatin1String("_1")))
        runCommand(QStringLiteral("mnuPending"));
}
