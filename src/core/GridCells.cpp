/*
 * Reads and writes a grid cell's text, creating the item on first write so that an empty cell and
 * a missing item read alike.
 */
#include "core/GridCells.h"

#include <QTableWidget>

namespace grid {

QString cellText(const QTableWidget& grid, int row, int column) {
    const QTableWidgetItem* item = grid.item(row, column);
    return item ? item->text() : QString();
}

void setCellText(QTableWidget& grid, int row, int column, const QString& text) {
    if (QTableWidgetItem* item = grid.item(row, column))
        item->setText(text);
    else
        grid.setItem(row, column, new QTableWidgetItem(text));
}

} // namespace grid
