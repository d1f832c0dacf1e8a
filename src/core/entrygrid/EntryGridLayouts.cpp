#include "core/entrygrid/EntryGridLayouts.h"

#include "core/entrygrid/LineMarkers.h"

#include <initializer_list>
#include <utility>

namespace EntryGridLayouts {
namespace {

// A column table from the entries a window sets; the others read 0.
template <typename T> QVector<T> byColumn(std::initializer_list<std::pair<int, T>> entries) {
    QVector<T> table;
    for (const auto& [col, value] : entries) {
        if (table.size() <= col)
            table.resize(col + 1, T(0));
        table[col] = value;
    }
    return table;
}

// The manual posting windows: editor text taken on every cell entry, a scroll keeps the typed
// quantity, and Save needs one complete line.
EntryGridConfig manualPosting(QVector<qint16> excempt) {
    EntryGridConfig c;
    c.ExcemptCols = std::move(excempt);
    c.MaxLengths = byColumn<qint16>({{3, 8}, {4, 5}});
    c.WhichCtrls = byColumn<float>({{1, 1}, {3, 1}, {4, 2}});
    c.LastEntryCol = 4;
    c.NumericCols = {4, 6};
    c.CopyText = EntryGridConfig::CopyCellText::OnCellEntry;
    c.ScrollStoresCol = 4;
    c.AmountCol = 6;
    c.CanSaveRule = EntryGridConfig::SaveRule::AnyRow;
    return c;
}

// The request windows: the issued quantity (column 5) is the quantity typed, cancelled and delayed
// lines take no editor (their markers stay until the window closes), Space toggles like a
// double-click and every line must be finished.
EntryGridConfig requestLines() {
    EntryGridConfig c;
    c.ExcemptCols = {0, 0, 4, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    c.MaxLengths = byColumn<qint16>({{1, 0}, {3, 8}, {4, 5}, {5, 5}});
    c.WhichCtrls = byColumn<float>({{1, 1}, {3, 1}, {5, 2}});
    c.ClickExcludedCols = {2, 11};
    c.LastEntryCol = 5;
    c.NumericCols = {5};
    c.CopyText = EntryGridConfig::CopyCellText::OnPlacement;
    c.AmountCol = 7;
    c.CanSaveRule = EntryGridConfig::SaveRule::EveryRow;
    c.LockTexts = {LineMarkers::CANCELLED, LineMarkers::DELAYED};
    c.SpaceIsDoubleClick = true;
    c.RemarksCol = 8;
    // The code cell confirms a scan: each of its answers says what the editor shows.
    c.CodeCol = -1;
    return c;
}

// The cash windows: nine-line pages, the editor placed again at every focus, grouped totals.
EntryGridConfig cashLines(QVector<qint16> excempt, int lastEntryCol) {
    EntryGridConfig c;
    c.ExcemptCols = std::move(excempt);
    c.MaxLengths = byColumn<qint16>({{1, 10}, {3, 12}, {4, 5}});
    c.WhichCtrls = byColumn<float>({{1, 1}, {3, 1}, {4, 2}});
    c.LastEntryCol = lastEntryCol;
    c.NumericCols = {4, 6};
    c.CopyText = EntryGridConfig::CopyCellText::OnCellEntry;
    c.ScrollStoresCol = 4;
    c.AmountCol = 6;
    c.TotalFormat = QStringLiteral("##,###,##0.00");
    c.CanSaveRule = EntryGridConfig::SaveRule::AnyRow;
    c.PageRows = 9;
    c.PlaceAfterFocus = true;
    return c;
}

EntryGridConfig returnLines(QVector<qint16> maxLengths) {
    EntryGridConfig c;
    c.ExcemptCols = {2, 3, 5, 6, 7, 8};
    c.MaxLengths = std::move(maxLengths);
    c.WhichCtrls = byColumn<float>({{0, 1}, {1, 1}, {4, 2}});
    c.LastEntryCol = 4;
    c.NumericCols = {4, 6};
    c.ReadOnlyCols = {0};
    c.NoTypingCols = {1};
    c.CopyText = EntryGridConfig::CopyCellText::OnCellEntry;
    c.ScrollStoresCol = 4;
    c.AmountCol = 6;
    c.CanSaveRule = EntryGridConfig::SaveRule::AnyRow;
    c.SelectOnFocus = false;
    return c;
}

} // namespace

EntryGridConfig frmEntry() {
    EntryGridConfig c = manualPosting({0, 5, 6, 10, 0, 0});
    c.LotCol = 10;
    return c;
}

EntryGridConfig frmEntryOP() {
    EntryGridConfig c = manualPosting({0, 5, 6, 13, 0, 0});
    // The hidden price and discount columns never take the editor.
    c.ClickExcludedCols = {2, 8, 9, 10, 11, 12};
    c.DiscountCol = 10;
    return c;
}

EntryGridConfig frmEmployee() {
    EntryGridConfig c = manualPosting({2, 5, 6, 9, 0, 0});
    c.MaxLengths = byColumn<qint16>({{1, 10}, {3, 8}, {4, 5}});
    // The hidden price columns never take the editor.
    c.ClickExcludedCols = {2, 8, 9};
    c.TotalFormat = QStringLiteral("######0.00");
    return c;
}

EntryGridConfig frmCommEntry() {
    EntryGridConfig c = requestLines();
    c.ExcemptCols += {22, 25, 0};
    c.LotCol = 25;
    return c;
}

EntryGridConfig frmCommEntryOP() {
    EntryGridConfig c = requestLines();
    c.ExcemptCols += {0, 0, 0};
    // The issued quantity takes any length.
    c.MaxLengths = byColumn<qint16>({{1, 0}, {3, 8}, {4, 5}});
    return c;
}

EntryGridConfig frmCashEntry() {
    EntryGridConfig c = cashLines({0, 3, 5, 7, 0, 0}, 6);
    // A code of any length: a scanned barcode is longer than an item code.
    c.MaxLengths[1] = 0;
    c.ReadOnlyCols = {6};
    c.DiscountCol = 10;
    return c;
}

EntryGridConfig frmEntryCash() {
    EntryGridConfig c = cashLines({2, 3, 5, 6, 20, 0}, 4);
    // A line is a generic order: each refusal of a brand at Enter says what the editor offers
    // next.
    c.CodeKeptAtEnter = true;
    return c;
}

EntryGridConfig frmCashReplace() {
    EntryGridConfig c = cashLines({2, 3, 5, 7, 0, 0}, 6);
    c.ReadOnlyCols = {6};
    return c;
}

EntryGridConfig frmReturn() {
    return returnLines(byColumn<qint16>({{3, 8}, {4, 5}}));
}

EntryGridConfig frmReturnOP() {
    return returnLines(byColumn<qint16>({{1, 5}, {3, 8}, {4, 5}}));
}

EntryGridConfig frmUDEntry() {
    EntryGridConfig c;
    c.ExcemptCols = {2, 4, 6, 7, 0, 0};
    c.MaxLengths = byColumn<qint16>({{1, 10}, {3, 8}, {5, 5}});
    c.WhichCtrls = byColumn<float>({{1, 1}, {3, 1}, {5, 2}});
    c.LastEntryCol = 8;
    c.NumericCols = {5};
    c.CopyText = EntryGridConfig::CopyCellText::OnPlacement;
    c.AmountCol = 7;
    c.CanSaveRule = EntryGridConfig::SaveRule::AnyRow;
    c.LockTexts = {LineMarkers::XXX, LineMarkers::BYPASSED};
    // A discontinued order is stopped on the station's side already: it takes remarks only, and
    // never becomes a line to post again.
    c.RemarksOnlyTexts = {LineMarkers::DISCONTINUED};
    c.RemarksCol = 8;
    // A lookup that fails at Enter puts back what was typed.
    c.CodeKeptAtEnter = true;
    return c;
}

EntryGridConfig frmOutsideMeds() {
    EntryGridConfig c = manualPosting({0, 5, 6, 10, 0, 0});
    c.ClickExcludedCols = {2, 8, 9, 10, 11};
    c.NumericCols = {4};
    return c;
}

} // namespace EntryGridLayouts
