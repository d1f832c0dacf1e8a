#pragma once

namespace platform {
class FlexGrid;
class ModelGrid;
} // namespace platform

namespace kit {

// The width of a column that shows an item's name and description whole, the longest of the
// formulary included, at the program's font.
inline constexpr int kItemTextTwips = 5100;
// The width of a column that shows a 13-digit barcode whole.
inline constexpr int kBarcodeTwips = 1350;

// Widens the grid's window until the grid shows its columns up to `lastColumn` whole, keeping the
// widths the columns were given: a window opens wider than drawn where the program's font and
// its values need it. The window keeps its centre; one whose layout does not stretch the grid is
// left alone.
void showColumnsThrough(platform::FlexGrid& grid, int lastColumn);
void showColumnsThrough(platform::ModelGrid& grid, int lastColumn);

} // namespace kit
