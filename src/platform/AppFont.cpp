/*
 * Supplies the program's 8-point sans font and measures how wide a table column must be. The width
 * starts from the header's size hint and grows to the widest size hint the view's delegate gives
 * for the rows with the longest texts, plus one pixel when grid lines are drawn.
 */
#include "platform/AppFont.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QHeaderView>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <algorithm>
#include <vector>

namespace platform {

QFont applicationFont() {
    QFont font(QStringLiteral("Liberation Sans"), 8);
    // Where that family is missing, the closest sans takes its place, not a serif.
    font.setStyleHint(QFont::SansSerif);
    return font;
}

void useApplicationFont() {
    QApplication::setFont(applicationFont());
}

int fittingColumnWidth(const QTableView& view, int column) {
    const QAbstractItemModel* model = view.model();
    // No model, or a column outside it, gives a width of 0.
    if (!model || column < 0 || column >= model->columnCount())
        return 0;
    int width = view.horizontalHeader()->sectionSizeHint(column);

    constexpr int kMeasured = 16;
    std::vector<std::pair<qsizetype, int>> lengths;
    lengths.reserve(size_t(model->rowCount()));
    for (int row = 0; row < model->rowCount(); ++row)
        lengths.emplace_back(model->index(row, column).data().toString().size(), row);
    // Only the first kMeasured entries are sorted, longest text first: with 100 rows the 16
    // longest are measured, with 5 rows all 5.
    const auto end = lengths.begin() + std::min<qsizetype>(kMeasured, qsizetype(lengths.size()));
    std::partial_sort(lengths.begin(), end, lengths.end(),
                      [](const auto& a, const auto& b) { return a.first > b.first; });

    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.font = view.font();
    const int gridLine = view.showGrid() ? 1 : 0;
    for (auto it = lengths.begin(); it != end; ++it) {
        const QModelIndex index = model->index(it->second, column);
        width = std::max(width, view.itemDelegateForIndex(index)->sizeHint(option, index).width() +
                                    gridLine);
    }
    return width;
}

} // namespace platform
