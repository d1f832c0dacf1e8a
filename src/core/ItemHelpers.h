#pragma once

#include "platform/Money.h"

#include <QString>

class QTableWidget;

namespace mdlMain {

// The item code of a scanned barcode; a text that is no barcode on file comes back unchanged, so
// that a typed item code passes through. Empty text gives empty text.
QString GetItemIDByBarcode(const QString& scanned);
// The item has a barcode on file.
bool HasBarcode(const QString& itemCode);
// True: the item's label is printed once per unit of the line's quantity; False: once per line.
// `itemText` is the item's name followed directly by its description.
bool IsDuplicateBarcode(const QString& itemCode, const QString& itemText);
// The item takes the senior-citizen discount.
bool IsSeniorDiscounted(const QString& itemCode);

// The hospital's discount rates in percent: 1 senior citizen, 2 and 3 the cash employee rates.
double GetSeniorDiscount(qint32 kind);

// Marks the grid's current cell as the one being looked at (tool-tip background) or unmarks it.
// A grid without rows is left alone.
void SetGridCellHighlight(QTableWidget& grid, bool highlighted);
// The sum of the amounts in a column from `firstRow` down (cells that hold no number add nothing).
platform::Money SumGridColumn(const QTableWidget& grid, qint16 column, int firstRow);
// Another row from `firstRow` down (the current row left out) holds the same trimmed text in the
// column; the comparison is exact, letter case included.
bool IsDuplicateGridEntry(const QTableWidget& grid, qint16 column, const QString& text,
                          qint16 firstRow);

} // namespace mdlMain
