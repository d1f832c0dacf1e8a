/*
 * Gives a QTableView over a model the numbering of a FlexGrid: grid row 0 is the model's
 * horizontal header, grid row r from 1 on is model row r - 1, and columns are the same in both.
 * Widths are given and read in twips at 15 to a pixel. The ColumnEdge made at construction reports
 * extra pixels for a column, and ColWidth subtracts them so it returns the width that was set.
 * Mouse moves and presses record the cell under the pointer before the view handles them.
 */
#include "platform/widgets/ModelGrid.h"

#include "platform/widgets/ColumnEdge.h"
#include "platform/widgets/FlexGrid.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <cmath>

namespace platform {
namespace {

// Draws the view's current cell on the tooltip colour, as the program's grids mark it.
class CurrentCellDelegate : public QStyledItemDelegate {
public:
    explicit CurrentCellDelegate(QTableView& view) : QStyledItemDelegate(&view), view_(view) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        // The base options are filled first, so only the background of the current cell changes
        // and every other cell keeps the style's own brush.
        QStyledItemDelegate::initStyleOption(option, index);
        if (index == view_.currentIndex())
            option->backgroundBrush = view_.palette().color(QPalette::ToolTipBase);
    }

private:
    QTableView& view_;
};

} // namespace

ModelGrid::ModelGrid(QWidget* parent) : QTableView(parent) {
    setUpGridView(*this);
    verticalHeader()->setVisible(false);
    // The delegate's parent is this view, so it is deleted with the view.
    setItemDelegate(new CurrentCellDelegate(*this));
    edge_ = new ColumnEdge(*this);
}

// The heading row counts as a row: a model of 10 lines gives 11, and with no model only the
// heading row remains.
int ModelGrid::Rows() const {
    return model() ? model()->rowCount() + 1 : 1;
}

int ModelGrid::Cols() const {
    return model() ? model()->columnCount() : 0;
}

int ModelGrid::Row() const {
    // Model row 0 is grid row 1; there is no current cell, and so -1, while the index is invalid.
    return currentIndex().isValid() ? currentIndex().row() + 1 : -1;
}

int ModelGrid::Col() const {
    return currentIndex().isValid() ? currentIndex().column() : -1;
}

void ModelGrid::setCurrentCell(int row, int col) {
    // Row 0 and cells outside the grid are ignored, so the current cell never lands on the
    // heading; grid row 3 selects model row 2.
    if (model() && row >= 1 && row < Rows() && col >= 0 && col < Cols())
        setCurrentIndex(model()->index(row - 1, col));
}

QString ModelGrid::TextMatrix(int row, int col) const {
    if (!model() || row < 0 || row >= Rows() || col < 0 || col >= Cols())
        return {};
    // The heading row reads the model's horizontal header text.
    if (row == 0)
        return model()->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString();
    return model()->data(model()->index(row - 1, col), Qt::DisplayRole).toString();
}

void ModelGrid::setTextMatrix(int row, int col, const QString& text) {
    // Row 0 is rejected here, so headings cannot be set; whether the text is kept is up to the
    // model's setData.
    if (model() && row >= 1 && row < Rows() && col >= 0 && col < Cols())
        model()->setData(model()->index(row - 1, col), text, Qt::EditRole);
}

int ModelGrid::ColWidth(int col) const {
    // A hidden column reads as 0, the width that hides it in setColWidth.
    if (col < 0 || col >= Cols() || isColumnHidden(col))
        return 0;
    // For example, 120 pixels with 20 extra gives (120 - 20) * 15 = 1500 twips.
    return (columnWidth(col) - edge_->extra(col)) * FlexGrid::kTwipsPerPixel;
}

void ModelGrid::setColWidth(int col, int twips) {
    if (col < 0 || col >= Cols())
        return;
    if (twips <= 0) {
        setColumnHidden(col, true);
        return;
    }
    setColumnHidden(col, false);
    // The column's extra is dropped before its new width is set, so the extra is not subtracted
    // from a width it was not added to.
    edge_->forget(col);
    // This rounds to the nearest pixel: 1000 twips gives 66.67, so 67 pixels, and ColWidth then
    // reads 1005.
    setColumnWidth(col, int(std::lround(double(twips) / FlexGrid::kTwipsPerPixel)));
}

int ModelGrid::widthTwips() const {
    return (width() - 2 * frameWidth()) * FlexGrid::kTwipsPerPixel;
}

void ModelGrid::mouseMoveEvent(QMouseEvent* event) {
    // The cell is recorded before the base handler runs, and MouseMove is emitted after it, so
    // handlers read the current pointer cell.
    trackMouse(event->position().toPoint());
    QTableView::mouseMoveEvent(event);
    emit MouseMove();
}

void ModelGrid::mousePressEvent(QMouseEvent* event) {
    trackMouse(event->position().toPoint());
    QTableView::mousePressEvent(event);
}

void ModelGrid::trackMouse(const QPoint& pos) {
    const QModelIndex under = indexAt(pos);
    // Over the headers or the empty area past the lines, the last cell stays recorded.
    if (under.isValid()) {
        mouseRow_ = under.row() + 1;
        mouseCol_ = under.column();
    }
}

} // namespace platform
