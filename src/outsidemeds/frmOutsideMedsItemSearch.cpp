/*
 * Offers a pick list over clsOutsideMeds::ItemList. On first show, and each time Enter is pressed
 * in the search box, the grid reloads with the trimmed text. OK or a double-click stores the
 * current row's code (column 1) in the static ItemID and accepts; Cancel empties ItemID and
 * rejects. ItemID lasts between showings until this window sets it again or the registered reset
 * clears it.
 */
#include "outsidemeds/frmOutsideMedsItemSearch.h"

#include "core/WindowKit.h"
#include "core/mdlMain.h"
#include "outsidemeds/clsOutsideMeds.h"
#include "platform/widgets/FlexGrid.h"
#include "ui_frmOutsideMedsItemSearch.h"

#include <QHeaderView>

namespace {

const bool frmOutsideMedsItemSearchResetRegistered =
    mdlMain::registerStateReset(&frmOutsideMedsItemSearch::resetState);

} // namespace

frmOutsideMedsItemSearch::State& frmOutsideMedsItemSearch::state() {
    static State s;
    return s;
}

void frmOutsideMedsItemSearch::resetState() {
    state() = State();
}

frmOutsideMedsItemSearch::frmOutsideMedsItemSearch(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmOutsideMedsItemSearch>()) {
    (void)frmOutsideMedsItemSearchResetRegistered;
    ui->setupUi(this);
    kit::fixEntryWindow(*this);
    ui->fgList->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui->fgList->horizontalHeader()->setStretchLastSection(true);

    connect(ui->txtSearch, &QLineEdit::returnPressed, this,
            &frmOutsideMedsItemSearch::LoadItemList);
    connect(ui->fgList, &QTableWidget::cellDoubleClicked, this,
            &frmOutsideMedsItemSearch::cmdOK_Click);
    connect(ui->cmdOK, &QPushButton::clicked, this, &frmOutsideMedsItemSearch::cmdOK_Click);
    connect(ui->cmdCancel, &QPushButton::clicked, this, &frmOutsideMedsItemSearch::cmdCancel_Click);
    // The first load uses whatever text the search box holds as the window opens.
    kit::loadOnFirstShow(*this, kit::Placement::CentreOnOwner, [this] { LoadItemList(); });
}

frmOutsideMedsItemSearch::~frmOutsideMedsItemSearch() = default;

platform::FlexGrid& frmOutsideMedsItemSearch::fgList() const {
    return *ui->fgList;
}

void frmOutsideMedsItemSearch::LoadItemList() {
    kit::runGuarded([this] {
        platform::FlexGrid& grid = *ui->fgList;
        // Each reload replaces the whole grid, and any failure goes through runGuarded.
        grid.setDataSource(clsOutsideMeds().ItemList(ui->txtSearch->text().trimmed()));
        grid.resizeColumnsToContents();
        if (grid.Rows() > 1)
            grid.setCurrentCell(1, 1);
    });
}

// An empty list has nothing to choose: OK then does nothing.
void frmOutsideMedsItemSearch::cmdOK_Click() {
    const platform::FlexGrid& grid = *ui->fgList;
    const int row = grid.Row();
    // A row below 1 gives an empty code, like an empty cell; ItemID then keeps its previous value
    // and the window stays open.
    const QString code = row >= 1 ? grid.TextMatrix(row, 1) : QString();
    if (code.isEmpty())
        return;
    setItemID(code);
    accept();
}

void frmOutsideMedsItemSearch::cmdCancel_Click() {
    // Cleared before rejecting, so a caller reading ItemID after Cancel never sees an earlier
    // choice.
    setItemID(QString());
    reject();
}
