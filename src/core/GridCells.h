#pragma once

#include <QString>

class QTableWidget;

// The grids of the program follow one convention: row 0 is the heading row, lines are rows 1 to
// rowCount() - 1, and every value is cell text.
namespace grid {

// The text of a cell; empty for a cell that holds nothing or lies outside the grid.
QString cellText(const QTableWidget& grid, int row, int column);
void setCellText(QTableWidget& grid, int row, int column, const QString& text);

} // namespace grid
