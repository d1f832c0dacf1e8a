// The "Previous Orders" grid of the entry windows: the patient's earlier orders of the item on
// the current line, as the drug component lists them.

#include "core/Conversions.h"
#include "core/ItemHelpers.h"
#include "core/WindowKit.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/mdlMain.h"
#include "platform/AppError.h"
#include "platform/MsgBox.h"
#include "platform/db/Recordset.h"
#include "platform/widgets/FlexGrid.h"

namespace {

// A sixth of the grid's width for each column, two sixths for the product name and the remark.
void setWidths(platform::FlexGrid& grid, bool generic) {
    const int one = kit::wholeTwips(grid.widthTwips() / 6.0);
    const QVector<int> widths = generic ? QVector<int>{one, 2 * one, one, one, one, 2 * one}
                                        : QVector<int>{one, one, one, one, 2 * one};
    for (int col = 0; col < widths.size() && col < grid.Cols(); ++col)
        grid.setColWidth(col, widths.at(col));
}

void layOut(platform::FlexGrid& grid, bool generic) {
    grid.setCols(generic ? 6 : 5);
    grid.setFormatString(
        generic
            ? QStringLiteral("<Trans. Date |<Product Name |<Frequency |<Quantity |<Dosage |<Remark")
            : QStringLiteral("<Trans. Date |<Frequency |<Quantity |<Dosage |<Remark"));
    setWidths(grid, generic);
}

} // namespace

void EntryGrid::followPreviousOrdersCell(int row, int col, int leftRow, int leftCol) {
    if (QTableWidgetItem* left = previous_->item(leftRow, leftCol))
        left->setBackground(previous_->palette().color(QPalette::Base));
    if (row >= 0 && col >= 0)
        mdlMain::SetGridCellHighlight(*previous_, true);
}

void EntryGrid::FitPreviousOrders() {
    if (previous_)
        setWidths(*previous_, previous_->Cols() == 6);
}

int EntryGrid::LoadListProfile(const QString& strIdnum, const QString& strItemID, bool generic) {
    if (!previous_)
        return 0;
    platform::FlexGrid& grid = *previous_;
    grid.setUpdatesEnabled(false);
    grid.clearContents();
    grid.setFixedRows(1);
    grid.setFixedCols(0);
    grid.setSelectionMode(QAbstractItemView::NoSelection);
    grid.clearSelection();
    grid.setRows(2);
    layOut(grid, generic);

    db::Recordset orders;
    if (mdlMain::DrugComponent && mdlMain::DrugComponent->isConnected()) {
        try {
            suite::DrugObject& drug = mdlMain::DrugComponent->Drug;
            orders = generic ? drug.ListProfileGeneric(strIdnum, conv::leadingNumber(strItemID))
                             : drug.ListProfile(strIdnum, strItemID);
        } catch (const platform::AppError& e) {
            // The lines stay as they are; only the earlier orders cannot be shown.
            grid.setUpdatesEnabled(true);
            platform::MsgBox(e.description());
            return 0;
        }
    }
    if (orders.recordCount() > 0) {
        grid.setDataSource(orders);
        setWidths(grid, generic);
    }
    grid.setCurrentCell(1, 0);
    mdlMain::SetGridCellHighlight(grid, true);
    grid.setUpdatesEnabled(true);
    return orders.recordCount();
}
