/*
 * Finds text that a window's layout cuts or strands, for layout tests. Each function looks through
 * the visible children of a window, measures what the text needs against the room it is given, and
 * returns one readable line per fault. An empty list means nothing was found. Captions and their
 * buddy boxes, button-like captions, table, tree and list cells, and a single line edit are each
 * checked by their own function.
 */
#include "support/CutText.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTreeView>

namespace support {
namespace {

QString plain(const QString& caption) {
    QString text = caption;
    // Drops the mnemonic marks but keeps a doubled "&&" as one literal "&", which is parked on
    // \x01 while the single marks are removed: "&Save && Close" becomes "Save & Close".
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

QString describe(const QWidget& w, const QString& text, const QSize& has, const QSize& needs) {
    return QStringLiteral("%1: \"%2\" has %3x%4, needs %5x%6")
        .arg(w.objectName(), text)
        .arg(has.width())
        .arg(has.height())
        .arg(needs.width())
        .arg(needs.height());
}

// A shortfall in either direction counts as cut.
bool tooSmall(const QSize& has, const QSize& needs) {
    return has.width() < needs.width() || has.height() < needs.height();
}

} // namespace

QStringList captionsApart(QWidget& window) {
    // Polished first so that style and fonts are settled before anything is measured.
    window.ensurePolished();
    QStringList apart;
    for (QLabel* label : window.findChildren<QLabel*>()) {
        QWidget* box = label->buddy();
        // Only a caption with a visible buddy and some text can stand apart from its box.
        if (!box || !label->isVisibleTo(&window) || !box->isVisibleTo(&window) ||
            label->text().trimmed().isEmpty())
            continue;
        // Where the caption's text ends, and where the box begins, in the window.
        const QRect text = label->fontMetrics().boundingRect(
            label->contentsRect(), int(label->alignment()), plain(label->text()));
        const QRect caption(label->mapTo(&window, text.topLeft()), text.size());
        const QRect named(box->mapTo(&window, QPoint(0, 0)), box->size());
        // The caption and the box are on one line when their vertical spans overlap.
        const bool oneLine = caption.top() < named.bottom() && named.top() < caption.bottom();
        const int gap = named.left() - caption.right();
        // A caption ending at x = 100 before a 150-pixel box starting at x = 300 has a gap of 200,
        // which is more than the box's width, so it is reported.
        if (oneLine && gap > named.width())
            apart << QStringLiteral("%1: \"%2\" stands %3 pixels before %4")
                         .arg(label->objectName(), label->text())
                         .arg(gap)
                         .arg(box->objectName());
    }
    return apart;
}

QStringList cutCaptions(QWidget& window) {
    window.ensurePolished();
    QStringList cut;
    // findChildren reaches every descendant, not only direct children.
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&window))
            continue;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            // Pictures and wrapped texts are the label's own business.
            if (label->text().trimmed().isEmpty() || label->wordWrap() || !label->pixmap().isNull())
                continue;
            const QSize needs = label->sizeHint();
            if (tooSmall(label->size(), needs))
                cut << describe(*label, label->text(), label->size(), needs);
        } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
            // Both kinds are QAbstractButton, whose sizeHint already includes the indicator.
            auto* box = static_cast<QAbstractButton*>(w);
            if (box->text().isEmpty())
                continue;
            const QSize needs = box->sizeHint();
            if (tooSmall(box->size(), needs))
                cut << describe(*box, box->text(), box->size(), needs);
        } else if (auto* button = qobject_cast<QPushButton*>(w)) {
            if (button->text().isEmpty())
                continue;
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            option.icon = button->icon();
            option.iconSize = button->iconSize();
            // The style's contents rectangle is the room left inside the bevel and padding. The
            // text needs its advance, plus the icon width and 4 pixels of spacing when there is an
            // icon, and one font height.
            const QRect contents =
                button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            const QFontMetrics metrics(button->font());
            int needs = metrics.horizontalAdvance(plain(button->text()));
            if (!button->icon().isNull())
                needs += button->iconSize().width() + 4;
            const QSize has(contents.width(), contents.height());
            const QSize wanted(needs, metrics.height());
            if (tooSmall(has, wanted))
                cut << describe(*button, button->text(), has, wanted);
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            if (group->title().isEmpty())
                continue;
            // Only the title's width is checked, since a group's height belongs to its contents.
            const int needs = QFontMetrics(group->font()).horizontalAdvance(plain(group->title()));
            if (group->width() < needs)
                cut << describe(*group, group->title(), group->size(), QSize(needs, 0));
        }
    }
    return cut;
}

namespace {

QString columnName(const QAbstractItemView& view, int column) {
    return QStringLiteral("%1 column %2 \"%3\"")
        .arg(view.objectName())
        .arg(column)
        .arg(view.model()->headerData(column, Qt::Horizontal).toString());
}

// Whether a column has a heading or a value to show (an empty helper column has neither).
bool showsText(const QAbstractItemView& view, int column) {
    const QAbstractItemModel& model = *view.model();
    if (!model.headerData(column, Qt::Horizontal).toString().trimmed().isEmpty())
        return true;
    // At most 500 rows are read, so that a large model does not make the check slow.
    for (int r = 0; r < std::min(model.rowCount(), 500); ++r)
        if (!model.index(r, column).data().toString().trimmed().isEmpty())
            return true;
    return false;
}

// A table's or tree's columns: each shown column as wide as its heading and its shown values
// need, and none cut by the view's right edge while it is scrolled to the left (a column wholly
// past the edge is reached whole by scrolling).
void checkColumns(QAbstractItemView& view, QHeaderView& header, QStringList& cut) {
    const int right = view.viewport()->width();
    for (int c = 0; c < header.count(); ++c) {
        // Hidden and zero-width columns are helper columns and are not measured.
        if (header.isSectionHidden(c) || header.sectionSize(c) == 0)
            continue;
        const int has = header.sectionSize(c);
        // The heading's need counts only while the header is shown.
        const int heading = header.isVisible() ? header.sectionSizeHint(c) : 0;
        const int values = view.sizeHintForColumn(c);
        if (has < std::max(heading, values))
            cut << QStringLiteral("%1: has %2, needs %3 for the heading and %4 for the values")
                       .arg(columnName(view, c))
                       .arg(has)
                       .arg(heading)
                       .arg(values);
        // Adding the header's offset gives where the column starts when scrolled fully left. With
        // a 400-pixel viewport, a column at 350 that is 100 wide ends at 450 and is reported; one
        // starting at 420 is reached whole by scrolling and is not.
        const int start = header.sectionViewportPosition(c) + header.offset();
        if (start < right && start + has > right && showsText(view, c))
            cut << QStringLiteral("%1: ends at %2, past the view's width %3")
                       .arg(columnName(view, c))
                       .arg(start + has)
                       .arg(right);
    }
}

} // namespace

QStringList cutCells(QWidget& window) {
    window.ensurePolished();
    QStringList cut;
    for (QAbstractItemView* view : window.findChildren<QAbstractItemView*>()) {
        if (!view->isVisibleTo(&window) || !view->model())
            continue;
        if (auto* table = qobject_cast<QTableView*>(view)) {
            checkColumns(*table, *table->horizontalHeader(), cut);
            // The fixed column shows its texts in the vertical header.
            const QHeaderView& rows = *table->verticalHeader();
            // The vertical header shows the fixed column's texts, so it must be as wide as its
            // hint.
            if (rows.isVisible() && rows.width() < rows.sizeHint().width())
                cut << QStringLiteral("%1 fixed column: has %2, needs %3")
                           .arg(table->objectName())
                           .arg(rows.width())
                           .arg(rows.sizeHint().width());
        } else if (auto* tree = qobject_cast<QTreeView*>(view)) {
            checkColumns(*tree, *tree->header(), cut);
        } else if (auto* list = qobject_cast<QListView*>(view)) {
            const int width = list->viewport()->width();
            const QAbstractItemModel& model = *list->model();
            for (int r = 0; r < model.rowCount(list->rootIndex()); ++r) {
                const QModelIndex index = model.index(r, list->modelColumn(), list->rootIndex());
                // A line needs its visual left edge plus its hinted width, so an indented or
                // scrolled line is counted where it sits.
                const int needs =
                    list->visualRect(index).left() + list->sizeHintForIndex(index).width();
                if (!list->isRowHidden(r) && needs > width)
                    cut << QStringLiteral("%1 line %2 \"%3\": needs %4, the list has %5")
                               .arg(list->objectName())
                               .arg(r)
                               .arg(index.data().toString())
                               .arg(needs)
                               .arg(width);
            }
        }
    }
    return cut;
}

bool showsWholeText(QLineEdit& box) {
    // The cursor and the selection are saved because measuring moves the cursor; they are put back
    // afterwards.
    const int kept = box.cursorPosition();
    const int selected = box.selectionStart();
    const int selectedLength = box.selectionLength();
    box.end(false);
    // With the cursor at the end, the input-method cursor rectangle gives the x where the text
    // ends.
    const int end = box.inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    // selectionStart is -1 when nothing is selected, and only then is the plain cursor position
    // restored.
    if (selected >= 0)
        box.setSelection(selected, selectedLength);
    else
        box.setCursorPosition(kept);
    // The text begins one full text advance left of its end; the whole text shows only when both
    // ends lie inside the contents rectangle.
    const int begin = end - box.fontMetrics().horizontalAdvance(box.text());
    return begin >= box.contentsRect().left() && end <= box.contentsRect().right();
}

} // namespace support
