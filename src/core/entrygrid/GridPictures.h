#pragma once

#include <QPixmap>

// The small pictures the entry grids draw in their cells, drawn by the program itself.
namespace GridPictures {

// Column 0 of a request line: not yet confirmed, scan accepted, scan rejected.
const QPixmap& imgUncheck();
const QPixmap& imgCheck();
const QPixmap& imgWrong();

// The senior-citizen discount column (the windows' image list ilsGrid): 1 not applied,
// 2 applied, 3 a cancelled line. Any other index gives a null picture.
const QPixmap& ilsGrid(int index);

} // namespace GridPictures
