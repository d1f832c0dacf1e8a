#pragma once

#include <QTableView>

namespace platform {

class ColumnEdge;

// A grid over a table model, for lists too long to hold as cell items: the model makes a cell's
// text when it is shown. It looks and behaves as a FlexGrid with one heading row and no fixed
// column, and is numbered as one: row 0 is the heading row (the model's horizontal header) and
// the model's lines are rows 1 on. Widths are in twips; a width of 0 hides the column. The
// current cell is drawn highlighted.
class ModelGrid : public QTableView {
    Q_OBJECT
public:
    explicit ModelGrid(QWidget* parent = nullptr);

    int Rows() const;
    int Cols() const;
    // The current cell; -1 while there is none.
    int Row() const;
    int Col() const;
    void setCurrentCell(int row, int col);

    // A cell's text as shown (row 0: the heading); empty outside the grid.
    QString TextMatrix(int row, int col) const;
    // Stores a line's text in the model (its setData); the headings stay.
    void setTextMatrix(int row, int col, const QString& text);

    int ColWidth(int col) const;
    void setColWidth(int col, int twips);
    // The width inside the grid's frame, which the columns share.
    int widthTwips() const;

    // The cell under the mouse pointer when it last moved over the lines (-1 before that).
    int MouseRow() const { return mouseRow_; }
    int MouseCol() const { return mouseCol_; }

signals:
    void MouseMove();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void trackMouse(const QPoint& pos);

    int mouseRow_ = -1;
    int mouseCol_ = -1;
    ColumnEdge* edge_ = nullptr;
};

} // namespace platform
