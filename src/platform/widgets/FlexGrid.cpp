/*
 * Shows a table whose row 0 and column 0 can be "fixed": when fixed they are hidden, and their
 * texts are copied into the horizontal and vertical header items so they stay on screen while the
 * grid scrolls. Cells are made only when first written, and each takes the alignment of the row-0
 * cell in its column. Every model dataChanged runs syncHeaders, so writing row 0 or column 0
 * updates the headers. BulkChange silences the model during mass writes and then sends one
 * dataChanged covering the whole grid. Widths are passed in twips, and ColumnEdge's extra pixels
 * are taken out again when a width is read.
 */
#include "platform/widgets/FlexGrid.h"

#include "platform/db/Recordset.h"
#include "platform/widgets/ColumnEdge.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPalette>
#include <QScrollBar>
#include <QSignalBlocker>
#include <cmath>

namespace platform {
namespace {

// Cells can be selected but carry no editable flag, so typing never opens an editor in a cell.
constexpr Qt::ItemFlags kCellFlags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
constexpr Qt::Alignment kHeadingAlignment = Qt::AlignLeft | Qt::AlignVCenter;

// std::lround rounds to the nearest pixel, and halves round away from zero.
int toPixels(int twips) {
    return int(std::lround(double(twips) / FlexGrid::kTwipsPerPixel));
}

QTableWidgetItem* newCell(const QString& text, Qt::Alignment alignment) {
    auto* cell = new QTableWidgetItem(text);
    cell->setFlags(kCellFlags);
    cell->setTextAlignment(alignment);
    return cell;
}

} // namespace

// A null value gives an empty cell, so a missing field shows blank instead of "0".
QString cellText(const QVariant& value) {
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::Double) {
        const double number = value.toDouble();
        // A whole number under 10^15 has the same digits as its integer, far cheaper.
        if (std::fabs(number) < 1e15 && number == std::trunc(number))
            return QString::number(qint64(number));
        // Fractions and very large numbers keep 15 significant digits, so 0.1+0.2 shows as "0.3"
        // and not with trailing binary noise.
        return QString::number(number, 'g', 15);
    }
    return value.toString();
}

// Splits on '|', so "<Name|>Amount|^Qty" gives three headings aligned left, right and centre. An
// empty format still gives one empty heading, because split keeps empty parts.
QList<GridHeading> gridHeadings(const QString& format) {
    QList<GridHeading> headings;
    for (QString text : format.split(QLatin1Char('|'))) {
        Qt::Alignment align = Qt::AlignLeft;
        if (!text.isEmpty()) {
            const QChar lead = text.at(0);
            // A leading mark is removed only when it is one of these three; any other first
            // character stays in the text, and the heading is left-aligned.
            if (lead == u'<' || lead == u'>' || lead == u'^') {
                align = lead == u'>'   ? Qt::AlignRight
                        : lead == u'^' ? Qt::AlignHCenter
                                       : Qt::AlignLeft;
                text.remove(0, 1);
            }
        }
        headings.append({text, align | Qt::AlignVCenter});
    }
    return headings;
}

// Makes the view read-only with one selected cell at a time, and lets the mouse be tracked without
// a button held so hover events reach mouseMoveEvent.
void setUpGridView(QTableView& view) {
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    view.setSelectionMode(QAbstractItemView::SingleSelection);
    view.setSelectionBehavior(QAbstractItemView::SelectItems);
    view.setTabKeyNavigation(false);
    view.setWordWrap(false);
    view.setMouseTracking(true);
    view.setAlternatingRowColors(true);
    view.setCornerButtonEnabled(false);
    view.setStyleSheet(QStringLiteral("QTableView { gridline-color: #c8c8c8; }"));
    // A disabled grid (one emptied for the next patient) marks no current cell.
    QPalette palette = view.palette();
    palette.setColor(QPalette::Disabled, QPalette::Highlight, Qt::transparent);
    palette.setColor(QPalette::Disabled, QPalette::HighlightedText,
                     palette.color(QPalette::Disabled, QPalette::Text));
    view.setPalette(palette);

    QHeaderView* top = view.horizontalHeader();
    top->setSectionsClickable(false);
    top->setHighlightSections(false);
    // With Fixed mode the user cannot drag columns wider or narrower; only setColWidth changes
    // widths.
    top->setSectionResizeMode(QHeaderView::Fixed);
    top->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A minimum of 0 lets setColWidth give a column any small pixel width, as long as the
    // heading's size hint allows it.
    top->setMinimumSectionSize(0);
    QHeaderView* side = view.verticalHeader();
    side->setSectionsClickable(false);
    side->setHighlightSections(false);
    side->setSectionResizeMode(QHeaderView::Fixed);
    side->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Rows are the font height plus 8 pixels, so the height follows the grid's font at
    // construction time.
    side->setDefaultSectionSize(view.fontMetrics().height() + 8);
}

FlexGrid::FlexGrid(QWidget* parent) : QTableWidget(parent) {
    setUpGridView(*this);

    // Any change to the cells, including the single one a BulkChange sends, copies row 0 and
    // column 0 into the headers.
    connect(model(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) {
                syncHeaders(from.row(), to.row(), from.column(), to.column());
            });
    // When the current cell is cleared, Qt reports -1, and EnterCell is not emitted for that.
    connect(this, &QTableWidget::currentCellChanged, this, [this](int row, int col, int, int) {
        if (row >= 0 && col >= 0)
            emit EnterCell();
    });
    connect(this, &QTableWidget::cellClicked, this, [this] { emit Click(); });
    connect(this, &QTableWidget::cellDoubleClicked, this, [this] { emit DblClick(); });
    // ColumnEdge is parented to this grid, so it is deleted with it.
    edge_ = new ColumnEdge(*this);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { emit Scroll(); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { emit Scroll(); });

    // Starts with 2x2 cells; applyFixedParts then hides whatever is fixed.
    setRowCount(2);
    setColumnCount(2);
    applyFixedParts();
}

void FlexGrid::setRows(int rows) {
    // Negative counts are clamped to an empty grid.
    setRowCount(std::max(rows, 0));
    applyFixedParts();
}

void FlexGrid::setCols(int cols) {
    setColumnCount(std::max(cols, 0));
    applyFixedParts();
}

void FlexGrid::setFixedRows(int rows) {
    // Only one fixed row is supported: setFixedRows(3) behaves like setFixedRows(1).
    fixedRows_ = std::clamp(rows, 0, 1);
    applyFixedParts();
}

void FlexGrid::setFixedCols(int cols) {
    const bool wasFixed = fixedCols_ > 0;
    fixedCols_ = std::clamp(cols, 0, 1);
    // applyFixedParts only hides column 0, so when column 0 stops being fixed it has to be shown
    // again here.
    if (wasFixed && fixedCols_ == 0 && columnCount() > 0)
        setColumnHidden(0, false);
    applyFixedParts();
}

// Returns an empty text both for a cell never written and for one outside the grid.
QString FlexGrid::TextMatrix(int row, int col) const {
    const QTableWidgetItem* cell = item(row, col);
    return cell ? cell->text() : QString();
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text) {
    if (row < 0 || col < 0 || row >= rowCount() || col >= columnCount())
        return;
    if (QTableWidgetItem* cell = item(row, col)) {
        cell->setText(text);
        return;
    }
    // A new heading cell is left-aligned; a new line cell copies its column's row-0 alignment,
    // which setFormatString may have set.
    setItem(row, col, newCell(text, row > 0 ? lineAlignment(col) : kHeadingAlignment));
}

Qt::Alignment FlexGrid::lineAlignment(int col) const {
    const QTableWidgetItem* heading = item(0, col);
    return heading ? Qt::Alignment(heading->textAlignment()) : kHeadingAlignment;
}

void FlexGrid::setCellPicture(int row, int col, const QPixmap& picture) {
    // The cell is made first so the picture has an item to go on; outside the grid setTextMatrix
    // makes nothing, and the lookup below finds nothing.
    if (!item(row, col))
        setTextMatrix(row, col, QString());
    if (QTableWidgetItem* cell = item(row, col))
        cell->setData(Qt::DecorationRole, picture.isNull() ? QVariant() : QVariant(picture));
}

bool FlexGrid::hasCellPicture(int row, int col) const {
    const QTableWidgetItem* cell = item(row, col);
    return cell && cell->data(Qt::DecorationRole).canConvert<QPixmap>() &&
           !cell->data(Qt::DecorationRole).value<QPixmap>().isNull();
}

// Returns 0 when there is no picture; otherwise it returns the pixmap's cache key, which callers
// can compare to tell pictures apart.
qint64 FlexGrid::cellPictureKey(int row, int col) const {
    return hasCellPicture(row, col)
               ? item(row, col)->data(Qt::DecorationRole).value<QPixmap>().cacheKey()
               : 0;
}

// Columns are only added, never removed, and row 0 is created if the grid has no rows. Every
// existing cell in a described column takes the heading's alignment.
void FlexGrid::setFormatString(const QString& format) {
    const QList<GridHeading> headings = gridHeadings(format);
    if (headings.size() > columnCount())
        setCols(int(headings.size()));
    if (rowCount() < 1)
        setRows(1);
    for (int col = 0; col < headings.size(); ++col) {
        setTextMatrix(0, col, headings.at(col).text);
        for (int row = 0; row < rowCount(); ++row)
            if (QTableWidgetItem* cell = item(row, col))
                cell->setTextAlignment(headings.at(col).alignment);
    }
    syncAllHeaders();
}

int FlexGrid::ColWidth(int col) const {
    // The fixed column is the vertical header, so its width is the stored twips and not a section
    // width.
    if (col == 0 && fixedCols_ > 0)
        return fixedColWidth_;
    if (col < 0 || col >= columnCount() || isColumnHidden(col))
        return 0;
    // ColumnEdge's extra pixels are subtracted, so a column widened to the right edge reports the
    // width it was given.
    return (columnWidth(col) - edge_->extra(col)) * kTwipsPerPixel;
}

void FlexGrid::setColWidth(int col, int twips) {
    if (col < 0 || col >= columnCount())
        return;
    if (col == 0 && fixedCols_ > 0) {
        fixedColWidth_ = std::max(twips, 0);
        verticalHeader()->setFixedWidth(toPixels(fixedColWidth_));
        return;
    }
    // A width of zero or less hides the column instead of drawing it zero pixels wide.
    if (twips <= 0) {
        setColumnHidden(col, true);
        return;
    }
    setColumnHidden(col, false);
    // A width given here replaces any extra the edge had drawn on this column.
    edge_->forget(col);
    // A shown column is never narrower than its heading.
    const QHeaderView& top = *horizontalHeader();
    // For example, a small twips width on a column whose heading needs 80 pixels still gives 80
    // pixels. A blank heading, or a hidden header row, imposes no minimum.
    const int heading =
        top.isHidden() || TextMatrix(0, col).trimmed().isEmpty() ? 0 : top.sectionSizeHint(col);
    setColumnWidth(col, std::max(toPixels(twips), heading));
}

int FlexGrid::CellHeight() const {
    return verticalHeader()->defaultSectionSize();
}

QRect FlexGrid::cellRect(int row, int col) const {
    if (row < 0 || col < 0 || row >= rowCount() || col >= columnCount())
        return {};
    return visualRect(model()->index(row, col));
}

// Only the vertical position counts: a row cut off by the bottom edge is not visible, but a
// horizontally scrolled row still is.
bool FlexGrid::RowIsVisible(int row) const {
    if (row < 0 || row >= rowCount() || isRowHidden(row))
        return false;
    const int top = rowViewportPosition(row);
    return top >= 0 && top + rowHeight(row) <= viewport()->height();
}

void FlexGrid::ensureCellVisible(int row, int col) {
    if (row < 0 || col < 0 || row >= rowCount() || col >= columnCount())
        return;
    scrollTo(model()->index(row, col), QAbstractItemView::EnsureVisible);
}

void FlexGrid::pageUp() {
    // Moves a page as Qt would, but never onto the hidden fixed row, and keeps the current column.
    const QModelIndex to = moveCursor(QAbstractItemView::MovePageUp, Qt::NoModifier);
    if (to.isValid())
        setCurrentCell(std::max(to.row(), fixedRows_), Col());
}

void FlexGrid::pageDown() {
    const QModelIndex to = moveCursor(QAbstractItemView::MovePageDown, Qt::NoModifier);
    if (to.isValid())
        setCurrentCell(std::max(to.row(), fixedRows_), Col());
}

// Items and their alignments stay; only texts and pictures are emptied, with one dataChanged at
// the end.
void FlexGrid::Clear() {
    const BulkChange bulk(*this);
    for (int row = 0; row < rowCount(); ++row)
        for (int col = 0; col < columnCount(); ++col)
            if (QTableWidgetItem* cell = item(row, col)) {
                cell->setText(QString());
                cell->setData(Qt::DecorationRole, QVariant());
            }
}

void FlexGrid::setDataSource(const db::Recordset& recordset) {
    Clear();
    setCols(fixedCols_ + recordset.fieldCount());
    // An empty recordset still gets one blank line under the headings.
    setRows(fixedRows_ + std::max(recordset.recordCount(), 1));
    // The bulk starts after the resizes, so applyFixedParts has already run with signals on.
    const BulkChange bulk(*this);
    for (int field = 0; field < recordset.fieldCount(); ++field)
        setTextMatrix(0, fixedCols_ + field, recordset.fieldNames().at(field));
    // The lines' cells are new (the grid was emptied), each aligned as its heading.
    QList<Qt::Alignment> alignments;
    // Alignments are read once from row 0 before the line cells are made, and are not looked up
    // again for each record.
    for (int field = 0; field < recordset.fieldCount(); ++field)
        alignments.append(lineAlignment(fixedCols_ + field));
    for (int record = 0; record < recordset.recordCount(); ++record)
        for (int field = 0; field < recordset.fieldCount(); ++field) {
            const QString text = cellText(recordset.value(record, field));
            const int row = fixedRows_ + record;
            const int col = fixedCols_ + field;
            if (QTableWidgetItem* cell = item(row, col))
                cell->setText(text);
            else
                setItem(row, col, newCell(text, alignments.at(field)));
        }
}

// blockSignals returns the previous state, so a nested BulkChange leaves the model blocked and
// only the outermost one emits.
FlexGrid::BulkChange::BulkChange(FlexGrid& grid)
    : grid_(grid), wasBlocked_(grid.model()->blockSignals(true)) {}

FlexGrid::BulkChange::~BulkChange() {
    QAbstractItemModel& cells = *grid_.model();
    cells.blockSignals(wasBlocked_);
    // A grid with no rows or columns has no index to report a change for.
    if (wasBlocked_ || cells.rowCount() == 0 || cells.columnCount() == 0)
        return;
    emit cells.dataChanged(cells.index(0, 0),
                           cells.index(cells.rowCount() - 1, cells.columnCount() - 1));
}

void FlexGrid::focusInEvent(QFocusEvent* event) {
    QTableWidget::focusInEvent(event);
    emit GotFocus();
}

void FlexGrid::mouseMoveEvent(QMouseEvent* event) {
    trackMouse(event->position().toPoint());
    QTableWidget::mouseMoveEvent(event);
    emit MouseMove();
}

void FlexGrid::mousePressEvent(QMouseEvent* event) {
    trackMouse(event->position().toPoint());
    QTableWidget::mousePressEvent(event);
}

// A position between or beyond the cells keeps the last cell the mouse was over.
void FlexGrid::trackMouse(const QPoint& pos) {
    const QModelIndex under = indexAt(pos);
    if (under.isValid()) {
        mouseRow_ = under.row();
        mouseCol_ = under.column();
    }
}

// Only changes that reach row 0 or column 0 are copied, and header items are made on first use.
// The vertical header also takes the fixed cell's picture but is always left-aligned.
void FlexGrid::syncHeaders(int firstRow, int lastRow, int firstCol, int lastCol) {
    if (fixedRows_ > 0 && firstRow <= 0) {
        for (int col = std::max(firstCol, 0); col <= lastCol && col < columnCount(); ++col) {
            const QTableWidgetItem* heading = item(0, col);
            QTableWidgetItem* label = horizontalHeaderItem(col);
            if (!label) {
                label = new QTableWidgetItem();
                setHorizontalHeaderItem(col, label);
            }
            label->setText(heading ? heading->text() : QString());
            label->setTextAlignment(heading ? Qt::Alignment(heading->textAlignment())
                                            : Qt::AlignLeft | Qt::AlignVCenter);
        }
    }
    if (fixedCols_ > 0 && firstCol <= 0) {
        for (int row = std::max(firstRow, 0); row <= lastRow && row < rowCount(); ++row) {
            const QTableWidgetItem* fixed = item(row, 0);
            QTableWidgetItem* label = verticalHeaderItem(row);
            if (!label) {
                label = new QTableWidgetItem();
                setVerticalHeaderItem(row, label);
            }
            label->setText(fixed ? fixed->text() : QString());
            label->setData(Qt::DecorationRole,
                           fixed ? fixed->data(Qt::DecorationRole) : QVariant());
            label->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        }
    }
}

void FlexGrid::syncAllHeaders() {
    syncHeaders(0, rowCount() - 1, 0, columnCount() - 1);
}

// Runs after every change of shape: it shows the headers standing in for fixed parts, hides the
// fixed row and column, copies them into the headers, and moves the current cell off them.
void FlexGrid::applyFixedParts() {
    horizontalHeader()->setVisible(fixedRows_ > 0);
    verticalHeader()->setVisible(fixedCols_ > 0);
    verticalHeader()->setFixedWidth(toPixels(fixedColWidth_));
    for (int row = 0; row < rowCount(); ++row)
        setRowHidden(row, row < fixedRows_);
    if (fixedCols_ > 0 && columnCount() > 0)
        setColumnHidden(0, true);
    syncAllHeaders();
    keepCurrentOutsideFixed();
}

// For example, with one fixed row and one fixed column, a current cell of (0,0) or (-1,-1) becomes
// (1,1). A grid with no line cells is left alone.
void FlexGrid::keepCurrentOutsideFixed() {
    if (rowCount() <= fixedRows_ || columnCount() <= fixedCols_)
        return;
    const int row = currentRow();
    const int col = currentColumn();
    if (row >= fixedRows_ && col >= fixedCols_)
        return;
    // Without this, setCurrentCell would emit currentCellChanged and so a spurious EnterCell.
    const QSignalBlocker quiet(this);
    setCurrentCell(std::max(row, fixedRows_), std::max(col, fixedCols_));
}

} // namespace platform
