#include "platform/widgets/ColumnEdge.h"

#include <QEvent>
#include <QHeaderView>
#include <QTableView>
#include <algorithm>

namespace platform {

ColumnEdge::ColumnEdge(QTableView& view) : QObject(&view), view_(view) {
    const QHeaderView* top = view.horizontalHeader();
    connect(top, &QHeaderView::sectionResized, this, [this](int col) {
        if (fitting_)
            return;
        // A width the window sets itself replaces the one drawn to the edge.
        forget(col);
        fit();
    });
    connect(top, &QHeaderView::sectionCountChanged, this, [this] { fit(); });
    viewport_ = view.viewport();
    viewport_->installEventFilter(this);
}

// Only while the column still has the width it was drawn with: the header resizes many columns
// at once (to their contents) before it tells of any, and the width it gave replaces ours.
bool ColumnEdge::drawnWider(int col) const {
    return col >= 0 && col == col_ && view_.columnWidth(col) == drawn_;
}

void ColumnEdge::forget(int col) {
    if (col == col_)
        col_ = -1;
}

bool ColumnEdge::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && watched == viewport_)
        fit();
    return false;
}

void ColumnEdge::fit() {
    if (fitting_)
        return;
    fitting_ = true;
    const QHeaderView& top = *view_.horizontalHeader();
    const int columns = view_.model() ? view_.model()->columnCount() : 0;
    if (drawnWider(col_) && col_ < columns && !view_.isColumnHidden(col_))
        view_.setColumnWidth(col_, view_.columnWidth(col_) - extra_);
    col_ = -1;
    extra_ = 0;
    const int right = view_.viewport()->width();
    int previous = -1;
    for (int visual = 0; visual < top.count(); ++visual) {
        const int col = top.logicalIndex(visual);
        if (top.isSectionHidden(col) || top.sectionSize(col) == 0)
            continue;
        const int start = top.sectionPosition(col);
        if (start >= right)
            break;
        if (start + top.sectionSize(col) > right) {
            if (previous >= 0) {
                col_ = previous;
                extra_ = right - start;
                view_.setColumnWidth(previous, view_.columnWidth(previous) + extra_);
                drawn_ = view_.columnWidth(previous);
            }
            break;
        }
        previous = col;
    }
    fitting_ = false;
}

} // namespace platform
