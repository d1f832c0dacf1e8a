#include "core/ShownColumns.h"

#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/ModelGrid.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QLayout>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <climits>
#include <functional>

namespace kit {
namespace {

int pixels(int twips) {
    return twips / platform::FlexGrid::kTwipsPerPixel;
}

// What a window manager's frame adds to a window's width at least, before the window is framed
// (its borders).
constexpr int kFrameAllowance = 8;

// The width the grid's lines have: its frame, a fixed column (`fixedPixels`) and a vertical
// scroll bar taken off (the bar comes with more lines). Worked out from the grid's own width: a
// window being shown for the first time has not yet told its viewport the size it gets.
int linesWidth(const QTableView& grid, int fixedPixels) {
    const int scrollBar =
        grid.verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
            ? 0
            : grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid);
    return grid.width() - 2 * grid.frameWidth() - fixedPixels - scrollBar;
}

// Widens the window as showColumnsThrough says; `shownPixels` gives a column's width among the
// scrolling columns (0 for a fixed one).
void widenThrough(QTableView& grid, int lastColumn, const std::function<int(int)>& shownPixels,
                  int fixedPixels) {
    QWidget& window = *grid.window();
    if (!window.layout())
        return;
    // The columns' own widths, without what the grid draws up to its edge.
    const QHeaderView& top = *grid.horizontalHeader();
    int end = 0;
    for (int visual = 0; visual <= top.visualIndex(lastColumn); ++visual)
        end += shownPixels(top.logicalIndex(visual));
    const int widthBefore = window.width();
    // Never wider than its screen, frame and all: past that the grid scrolls.
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect();
    const int frame = std::max(window.frameGeometry().width() - window.width(), kFrameAllowance);
    const int widest = room.isValid() ? room.width() - frame : INT_MAX;
    // The layout may give the grid only part of what the window gains: a few rounds at most.
    for (int round = 0; round < 3; ++round) {
        const int more = std::min(end - linesWidth(grid, fixedPixels), widest - window.width());
        if (more <= 0)
            break;
        const int before = grid.width();
        const QSize size(window.width() + more, window.height());
        if (window.minimumWidth() == window.maximumWidth())
            window.setFixedSize(size);
        else
            window.resize(size);
        // Lay the window out at once at its new size: the window system tells of it later.
        window.layout()->invalidate();
        window.layout()->activate();
        if (grid.width() == before)
            break;
    }
    // The window keeps its centre: its frame moves left by half of what it gained, and stays on
    // its screen. (The frame's position is what move() sets; the inner geometry sits a title bar
    // lower.)
    const int gained = window.width() - widthBefore;
    if (gained == 0)
        return;
    QPoint at = window.pos() - QPoint(gained / 2, 0);
    if (room.isValid())
        at.setX(std::clamp(at.x(), room.left(),
                           std::max(room.left(), room.right() + 1 - window.width() - frame)));
    window.move(at);
}

} // namespace

void showColumnsThrough(platform::FlexGrid& grid, int lastColumn) {
    const bool fixed = grid.FixedCols() > 0;
    widenThrough(
        grid, lastColumn,
        [&grid, fixed](int col) { return col == 0 && fixed ? 0 : pixels(grid.ColWidth(col)); },
        fixed ? pixels(grid.ColWidth(0)) : 0);
}

void showColumnsThrough(platform::ModelGrid& grid, int lastColumn) {
    widenThrough(
        grid, lastColumn, [&grid](int col) { return pixels(grid.ColWidth(col)); }, 0);
}

} // namespace kit
