#pragma once

#include <QTableWidget>

namespace db {
class Recordset;
}

namespace platform {

class ColumnEdge;

// The text a grid shows for a database value: empty for null, a whole number without decimals.
QString cellText(const QVariant& value);

// A heading of a grid's format string: texts separated by '|', each optionally led by '<' (left),
// '>' (right) or '^' (centre).
struct GridHeading {
    QString text;
    Qt::Alignment alignment; // with Qt::AlignVCenter
};
QList<GridHeading> gridHeadings(const QString& format);

// The look and the behaviour the program's grids share: no editing, one cell selected at a time,
// fixed column widths and line heights, the lines' colours alternating.
void setUpGridView(QTableView& view);

// A text-cell grid as the program's windows use it: every value is cell text, row 0 is the
// heading row (one fixed row) and column 0 may be a fixed column (line numbers and pictures).
// Fixed cells are ordinary cells of the table, so row and column numbers mean the same to every
// caller; the view shows them in its headers, where they stay put while the lines scroll, and the
// current cell never lies in them.
//
// Widths are in twips (15 to a pixel), as the windows' layouts give them; a width of 0 hides the
// column, and a shown column is never narrower than its heading. The right edge of the grid never
// cuts a column in two: where one would reach past it, the column before it is drawn wider up to
// the edge, and the columns after are reached whole by scrolling (ColWidth still gives the width
// the window set). The signals carry the grid's events under the names the windows' handlers use.
class FlexGrid : public QTableWidget {
    Q_OBJECT
public:
    static constexpr int kTwipsPerPixel = 15;

    explicit FlexGrid(QWidget* parent = nullptr);

    int Rows() const { return rowCount(); }
    void setRows(int rows);
    int Cols() const { return columnCount(); }
    void setCols(int cols);
    int FixedRows() const { return fixedRows_; }
    void setFixedRows(int rows); // 0 or 1
    int FixedCols() const { return fixedCols_; }
    void setFixedCols(int cols); // 0 or 1

    // The current cell; -1 while the grid has no line or no column outside the fixed ones.
    int Row() const { return currentRow(); }
    int Col() const { return currentColumn(); }
    // Moving the current cell raises EnterCell, as a user's move does.
    void setRow(int row) { setCurrentCell(row, Col() < 0 ? fixedCols_ : Col()); }
    void setCol(int col) { setCurrentCell(Row() < 0 ? fixedRows_ : Row(), col); }

    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    // A picture drawn in the cell beside its text; a null pixmap removes it.
    void setCellPicture(int row, int col, const QPixmap& picture);
    bool hasCellPicture(int row, int col) const;
    qint64 cellPictureKey(int row, int col) const;

    // Headings and alignments from a format string: texts separated by '|', each optionally led
    // by '<' (left), '>' (right) or '^' (centre). The grid grows to hold every heading and never
    // shrinks.
    void setFormatString(const QString& format);

    int ColWidth(int col) const;
    void setColWidth(int col, int twips);
    // The width inside the grid's frame, which the columns share.
    int widthTwips() const { return (width() - 2 * frameWidth()) * kTwipsPerPixel; }
    // The height of a line, in pixels.
    int CellHeight() const;

    // The cell's rectangle in the coordinates of the viewport; empty for a hidden cell.
    QRect cellRect(int row, int col) const;
    // The whole line lies inside the visible part of the grid.
    bool RowIsVisible(int row) const;
    void ensureCellVisible(int row, int col);

    // The cell under the mouse pointer when it last moved over the lines (-1 before that).
    int MouseRow() const { return mouseRow_; }
    int MouseCol() const { return mouseCol_; }

    // The grid's own page moves, as its Page Up and Page Down keys make them.
    void pageUp();
    void pageDown();

    // Empties every cell, fixed ones included; rows and columns stay.
    void Clear();
    // Shows a recordset: its field names in the heading row, one line per record.
    void setDataSource(const db::Recordset& recordset);

    // While one lives, cell changes tell the view nothing; at its end the view hears of them all
    // in one change of the whole grid (headings kept in step). Filling hundreds of cells one
    // notice each costs many times the filling itself. Rows and columns must not be added or
    // removed meanwhile.
    class BulkChange {
    public:
        explicit BulkChange(FlexGrid& grid);
        ~BulkChange();
        BulkChange(const BulkChange&) = delete;
        BulkChange& operator=(const BulkChange&) = delete;

    private:
        FlexGrid& grid_;
        bool wasBlocked_;
    };

signals:
    void EnterCell();
    void Click();
    void DblClick();
    void GotFocus();
    void Scroll();
    void MouseMove();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // A new cell of a line takes its heading's alignment.
    Qt::Alignment lineAlignment(int col) const;
    void syncHeaders(int firstRow, int lastRow, int firstCol, int lastCol);
    void syncAllHeaders();
    void applyFixedParts();
    void keepCurrentOutsideFixed();
    void trackMouse(const QPoint& pos);

    int fixedRows_ = 1;
    int fixedCols_ = 1;
    int fixedColWidth_ = 300; // twips: the fixed column is shown by the vertical header
    int mouseRow_ = -1;
    int mouseCol_ = -1;
    ColumnEdge* edge_ = nullptr;
};

} // namespace platform
