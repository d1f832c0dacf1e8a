/*
 * Builds the report viewer from a toolbar, a tree of group headings and a scroll area whose label
 * shows one page rendered as an image. setReport swaps in a PageSource, rebuilds the tree and
 * renders the current page. While the page count is still unknown, a callback is posted back to
 * the application's thread, and the shown_ counter makes it drop news about a report that has
 * since been replaced. Buttons, tree clicks and keys all navigate through showPage, which clamps
 * the page number before render and updateControls run. fitTree weighs the tree's width against
 * the room the page needs at its zoom, and runs after every rebuild, zoom change and resize.
 */
#include "platform/report/ReportViewer.h"

#include "platform/AppError.h"
#include "platform/MsgBox.h"
#include "platform/report/PagePainter.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <cmath>

namespace platform::report {
namespace {

// Points are 1/72 inch, so at 100 % one point becomes 96/72 pixels: a page 612 points wide is
// drawn 816 pixels wide.
constexpr double kScreenDpi = 96;

// The toolbar's own pictures, drawn so that they look the same everywhere.
QIcon drawnIcon(const std::function<void(QPainter&)>& draw) {
    // The drawing lambdas work in a 16 by 16 grid, which scale(2, 2) maps onto this 32-pixel
    // image. Coordinates ending in .5 put a 1-unit pen over whole grid cells.
    QPixmap pixmap(32, 32);
    // A new QPixmap's contents are undefined, so it is cleared first; whatever the drawing leaves
    // untouched stays see-through.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(2, 2);
    draw(p);
    return QIcon(pixmap);
}

QIcon drawPrinter() {
    return drawnIcon([](QPainter& p) {
        p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(QColor(0x9a, 0xa4, 0xb0));
        p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1, 1);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 10.5, 7, 4));
    });
}

QIcon drawSheet() {
    return drawnIcon([](QPainter& p) {
        p.setPen(QPen(QColor(0x1d, 0x6f, 0x42), 1));
        p.setBrush(QColor(0xe8, 0xf5, 0xe9));
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        for (double y : {5.5, 9.5})
            p.drawLine(QPointF(1.5, y), QPointF(14.5, y));
        p.drawLine(QPointF(6.5, 1.5), QPointF(6.5, 14.5));
    });
}

QIcon drawDocument() {
    return drawnIcon([](QPainter& p) {
        p.setPen(QPen(QColor(0x2b, 0x57, 0x9a), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2.5, 1.5, 11, 13));
        for (double y : {4.5, 7.0, 9.5, 12.0})
            p.drawLine(QPointF(4.5, y), QPointF(11.5, y));
    });
}

// Every button gets NoFocus, so keyboard focus stays on the viewer itself and keyPressEvent
// receives the paging keys. A null icon makes the button show text only.
QToolButton* toolButton(QWidget* parent, const QString& name, const QString& text,
                        const QIcon& icon, const QString& tip) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setIcon(icon);
    b->setToolTip(tip);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon);
    return b;
}

} // namespace

ReportViewer::ReportViewer(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CRViewer1"));
    // The viewer takes focus by click and Tab, while its children refuse focus, so keys reach
    // keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("barViewer"));
    bar->setAutoFillBackground(true);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(2);
    const QStyle* st = style();
    print_ = toolButton(bar, QStringLiteral("btnPrint"), tr("Print"), printIcon(),
                        tr("Print the report"));
    excel_ = toolButton(bar, QStringLiteral("btnExportExcel"), tr("Excel"), excelIcon(),
                        tr("Export the report to an Excel workbook"));
    rtf_ = toolButton(bar, QStringLiteral("btnExportRtf"), tr("Rich Text"), richTextIcon(),
                      tr("Export the report to a Rich Text document"));
    auto* treeButton = toolButton(bar, QStringLiteral("btnGroupTree"), tr("Groups"),
                                  st->standardIcon(QStyle::SP_FileDialogListView),
                                  tr("Show or hide the group tree"));
    treeButton->setCheckable(true);
    first_ = toolButton(bar, QStringLiteral("btnFirstPage"), {},
                        st->standardIcon(QStyle::SP_MediaSkipBackward), tr("First page"));
    previous_ = toolButton(bar, QStringLiteral("btnPreviousPage"), {},
                           st->standardIcon(QStyle::SP_MediaSeekBackward), tr("Previous page"));
    next_ = toolButton(bar, QStringLiteral("btnNextPage"), {},
                       st->standardIcon(QStyle::SP_MediaSeekForward), tr("Next page"));
    last_ = toolButton(bar, QStringLiteral("btnLastPage"), {},
                       st->standardIcon(QStyle::SP_MediaSkipForward), tr("Last page"));
    // The navigation buttons were given empty text, so they are switched to show their icons
    // alone.
    for (QToolButton* b : {first_, previous_, next_, last_})
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    pageLabel_ = new QLabel(bar);
    pageLabel_->setObjectName(QStringLiteral("lblPage"));
    // The label is sized for four-digit page numbers, so the buttons beside it don't move as the
    // text changes.
    pageLabel_->setMinimumWidth(
        pageLabel_->fontMetrics().horizontalAdvance(QStringLiteral("Page 9999 of 9999")) + 8);
    pageLabel_->setAlignment(Qt::AlignCenter);
    zoomBox_ = new QComboBox(bar);
    zoomBox_->setObjectName(QStringLiteral("cboZoom"));
    zoomBox_->setFocusPolicy(Qt::NoFocus);
    // Data 0 stands for fitting the page width, the same value that setZoom and render treat as
    // fit-to-width.
    zoomBox_->addItem(tr("Page Width"), 0);
    for (int percent : {50, 75, 100, 125, 150, 200})
        zoomBox_->addItem(QStringLiteral("%1%").arg(percent), percent);
    // This selects the entry whose data equals the starting zoom of 100.
    zoomBox_->setCurrentIndex(zoomBox_->findData(zoom_));

    row->addWidget(print_);
    row->addWidget(excel_);
    row->addWidget(rtf_);
    row->addSpacing(8);
    row->addWidget(treeButton);
    row->addSpacing(8);
    row->addWidget(first_);
    row->addWidget(previous_);
    row->addWidget(pageLabel_);
    row->addWidget(next_);
    row->addWidget(last_);
    row->addSpacing(8);
    row->addWidget(zoomBox_);
    row->addStretch(1);
    layout->addWidget(bar);

    splitter_ = new QSplitter(Qt::Horizontal, this);
    tree_ = new QTreeWidget(splitter_);
    tree_->setObjectName(QStringLiteral("treGroups"));
    tree_->setHeaderHidden(true);
    tree_->setUniformRowHeights(true); // a long report lists thousands of headings
    // Headings two levels deep keep their text near the edge, so that the tree beside a whole
    // page at 100 % on a screen 1280 wide still shows them whole.
    tree_->setIndentation(10);
    tree_->setFocusPolicy(Qt::NoFocus);
    scroll_ = new QScrollArea(splitter_);
    scroll_->setObjectName(QStringLiteral("scrPage"));
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Dark);
    // The label is created without a parent; setWidget reparents it into the scroll area, which
    // then owns it.
    paper_ = new QLabel;
    paper_->setObjectName(QStringLiteral("lblPaper"));
    paper_->setAlignment(Qt::AlignCenter);
    scroll_->setWidget(paper_);
    // The label keeps the size render gives it, so the scroll area shows scroll bars when the page
    // is larger than the viewport.
    scroll_->setWidgetResizable(false);
    splitter_->addWidget(tree_);
    splitter_->addWidget(scroll_);
    // Extra width from a resize goes to the page pane, not to the tree.
    splitter_->setStretchFactor(1, 1);
    // These are starting widths only; fitTree sets the tree's real width once headings exist.
    splitter_->setSizes({220, 800});
    layout->addWidget(splitter_, 1);

    connect(print_, &QToolButton::clicked, this, &ReportViewer::printRequested);
    connect(excel_, &QToolButton::clicked, this,
            [this] { emit exportRequested(ExportFormat::Excel); });
    connect(rtf_, &QToolButton::clicked, this,
            [this] { emit exportRequested(ExportFormat::RichText); });
    connect(first_, &QToolButton::clicked, this, [this] { showPage(0); });
    connect(previous_, &QToolButton::clicked, this, [this] { showPage(page_ - 1); });
    connect(next_, &QToolButton::clicked, this, [this] { showPage(page_ + 1); });
    connect(last_, &QToolButton::clicked, this, [this] { showPage(pageCount() - 1); });
    // activated fires only when the user picks an entry, not when setZoom calls setCurrentIndex,
    // so the two don't call each other in a loop.
    connect(zoomBox_, &QComboBox::activated, this,
            [this](int index) { setZoom(zoomBox_->itemData(index).toInt()); });
    // The tree shows only if the button is on, the display option allows it and the tree has at
    // least one heading.
    connect(treeButton, &QToolButton::toggled, this, [this](bool on) {
        showTree(on && displayGroupTree_ && tree_->topLevelItemCount() > 0);
    });
    // Each node stores its page in Qt::UserRole, and the root stores page 0; a node without that
    // data is ignored.
    connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        const QVariant page = item->data(0, Qt::UserRole);
        if (page.isValid())
            showPage(page.toInt());
    });
    // Checking the button must come before clear(), because buildGroupTree reads isChecked to
    // decide whether the tree shows.
    treeButton->setChecked(true);
    clear();
}

ReportViewer::~ReportViewer() = default;

QIcon ReportViewer::printIcon() {
    return drawPrinter();
}

QIcon ReportViewer::excelIcon() {
    return drawSheet();
}

QIcon ReportViewer::richTextIcon() {
    return drawDocument();
}

void ReportViewer::setReport(std::shared_ptr<PageSource> pages) {
    pages_ = std::move(pages);
    // The cached whole-report model belonged to the old source, so it is dropped.
    whole_.reset();
    hasReport_ = true;
    page_ = 0;
    // Each report gets a new number; a callback compares it later to see whether its report is
    // still the one shown.
    const int shown = ++shown_;
    buildGroupTree();
    render();
    // A known count means paging is already done, so the tree and the page label are already
    // complete and no callback is needed.
    if (pages_->knownPageCount() >= 0)
        return;
    // The source tells on its own thread; the viewer hears on its own.
    pages_->whenPaged([viewer = QPointer<ReportViewer>(this), shown] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [viewer, shown] {
                if (viewer && viewer->hasReport_ && viewer->shown_ == shown)
                    viewer->paged();
            },
            Qt::QueuedConnection);
    });
}

void ReportViewer::paged() {
    try {
        // If paging failed, this call throws the AppError. The viewer is cleared before the
        // message appears, so no half-paged report stays on screen.
        pages_->pageCount(); // tells a failure of the paging
    } catch (const AppError& e) {
        clear();
        MsgBox(e.description(), vbOKOnly);
        return;
    }
    buildGroupTree();
    render(); // the page shown prints the page count now
}

void ReportViewer::setReport(PageModel model) {
    // A finished model is wrapped as a page source so that both overloads share one path.
    setReport(std::make_shared<ModelPages>(std::move(model)));
}

const PageModel& ReportViewer::report() const {
    // Laying out every page is built on the first call and kept in the mutable cache until
    // setReport or clear resets it.
    if (!whole_)
        whole_ = pages_->whole();
    return *whole_;
}

void ReportViewer::clear() {
    // An empty model stands in rather than a null pointer, so every member that dereferences
    // pages_ keeps working without a report.
    pages_ = std::make_shared<ModelPages>(PageModel());
    whole_.reset();
    hasReport_ = false;
    // Raising the counter makes any pending paging callback of the previous report do nothing.
    ++shown_;
    page_ = 0;
    buildGroupTree();
    render();
}

void ReportViewer::setDisplayGroupTree(bool display) {
    displayGroupTree_ = display;
    // The rebuild also updates the tree button's enabled state and the tree's visibility under the
    // new option.
    buildGroupTree();
}

void ReportViewer::showPage(int page) {
    // With no report, or a report without pages, navigation does nothing.
    if (!hasReport_ || !pages_->hasPage(0))
        return;
    // A page past the end is the last (known once every page is found).
    if (!pages_->hasPage(page))
        page = page < 0 ? 0 : pageCount() - 1;
    // Asking again for the page already drawn skips re-rendering; picture_ is null only after an
    // empty render.
    if (page == page_ && !picture_.isNull())
        return;
    page_ = page;
    render();
    // A new page always opens at its top.
    scroll_->verticalScrollBar()->setValue(0);
}

void ReportViewer::setZoom(int percent) {
    // 0 stays as fit-to-width; other values are clamped, so 500 becomes 400 and 5 becomes 10.
    zoom_ = percent == 0 ? 0 : std::clamp(percent, 10, 400);
    const int at = zoomBox_->findData(zoom_);
    // A zoom that isn't in the list, such as 110, leaves the box showing its previous entry.
    if (at >= 0)
        zoomBox_->setCurrentIndex(at);
    // The tree's width depends on how wide the page is at the new zoom, so it is fitted before the
    // page is drawn.
    fitTree();
    render();
}

void ReportViewer::render() {
    // Without a page, the picture, the label and its size are all emptied, so nothing can be
    // scrolled.
    if (!hasReport_ || !pages_->hasPage(0)) {
        picture_ = QImage();
        paper_->clear();
        paper_->resize(0, 0);
        updateControls();
        return;
    }
    double scale = zoom_ / 100.0;
    if (zoom_ == 0) {
        // 24 pixels are kept back for the border around the paper, matching the 24 added to the
        // label's size below.
        const double room = scroll_->viewport()->width() - 24;
        // The page width is converted to pixels at 96 dpi. For example, a 1000-pixel viewport
        // gives 976 of room, and 976 / 816 makes the scale about 1.196 for a 612-point page; the
        // scale never goes below 0.1.
        scale = std::max(0.1, room / (pages_->description().pageSize.width() * kScreenDpi / 72));
    }
    // On a 2x screen the page is rendered with twice the pixels, and setDevicePixelRatio then
    // shows it at its logical size, so it stays sharp.
    const double ratio = devicePixelRatioF();
    picture_ = renderPage(*pages_, page_, kScreenDpi * scale * ratio);
    QPixmap pixmap = QPixmap::fromImage(picture_);
    pixmap.setDevicePixelRatio(ratio);
    paper_->setPixmap(pixmap);
    // The label is 24 pixels larger each way than the page, and the centred pixmap leaves a
    // 12-pixel border all round.
    paper_->resize(pixmap.deviceIndependentSize().toSize() + QSize(24, 24));
    updateControls();
}

void ReportViewer::updateControls() {
    const int count = hasReport_ ? pages_->knownPageCount() : 0; // -1: still being found
    // A count of -1, still unknown, counts as having pages, and more pages are then assumed.
    const bool any = count != 0;
    // With 5 pages and page_ 4, more is false, so Next and Last are disabled.
    const bool more = count < 0 || page_ + 1 < count;
    for (QToolButton* b : {print_, excel_, rtf_})
        b->setEnabled(any);
    first_->setEnabled(any && page_ > 0);
    previous_->setEnabled(any && page_ > 0);
    next_->setEnabled(any && more);
    last_->setEnabled(any && more);
    pageLabel_->setText(any ? tr("Page %1 of %2")
                                  .arg(page_ + 1)
                                  .arg(count < 0 ? kCountToFollow : QString::number(count))
                            : QString());
}

// A node for each printed group heading, under the heading of the group around it; a node
// opens the page its heading prints on.
void ReportViewer::buildGroupTree() {
    tree_->clear();
    const PageModel& report = pages_->description();
    // The headings are those of every page: until they are known, no tree.
    const bool known = pages_->knownPageCount() >= 0;
    auto* root =
        new QTreeWidgetItem(QStringList(report.title.isEmpty() ? report.name : report.title));
    root->setData(0, Qt::UserRole, 0);
    // open holds, by level, the latest node at that level, which is where a heading one level
    // deeper attaches.
    QList<QTreeWidgetItem*> open; // the latest node of each level
    for (const GroupHeading& heading : known ? pages_->groupHeadings() : QList<GroupHeading>()) {
        const int level = heading.level;
        // A heading attaches under the latest node one level up, or under the root when it is at
        // level 0 or that level has no open node. For levels 0, 1, 0, 2, the 1 goes under the
        // first 0, while the 2 goes under the root, because the second 0 cleared level 1.
        QTreeWidgetItem* parent =
            level > 0 && level - 1 < open.size() && open.at(level - 1) ? open.at(level - 1) : root;
        auto* node = new QTreeWidgetItem(parent, QStringList(heading.text));
        // A tree narrower than its longest heading (the page takes the room) names it whole here.
        node->setToolTip(0, heading.text);
        node->setData(0, Qt::UserRole, heading.page);
        node->setToolTip(0, node->text(0));
        if (open.size() <= level)
            open.resize(level + 1);
        open[level] = node;
        // Deeper levels are cleared, so a later heading can't attach to a node from a group that
        // has already ended.
        for (qsizetype k = level + 1; k < open.size(); ++k)
            open[k] = nullptr;
    }
    const bool anyGroup = root->childCount() > 0;
    if (anyGroup) {
        tree_->addTopLevelItem(root);
        tree_->expandAll();
        fitTree();
    } else {
        // A root with no children was never added to the tree, so nothing else owns it and it must
        // be deleted here.
        delete root;
    }
    // Only the constructor held a local pointer to this button, so it is found again by its object
    // name.
    auto* button = findChild<QToolButton*>(QStringLiteral("btnGroupTree"));
    button->setEnabled(displayGroupTree_ && anyGroup);
    showTree(displayGroupTree_ && anyGroup && button->isChecked());
}

// The tree as wide as its longest heading, so that none is cut, but never more than a third of
// the viewer, nor more than the page at its zoom leaves beside it where the two fit: the whole
// paper, its margins too (a page at 100 % on a screen 1280 wide), where the headings still show
// whole beside it, else at least what the page prints, so that none of its columns hides behind
// the tree.
void ReportViewer::fitTree() {
    constexpr int kNarrowest = 160;
    tree_->resizeColumnToContents(0);
    // The tree's scroll bar takes room only where its headings are more than it shows.
    int rows = 0;
    for (QTreeWidgetItemIterator it(tree_); *it; ++it)
        ++rows;
    // Rows are uniform, so the first row's height times the row count gives the list's full
    // height; max(1, …) covers an empty tree whose row height is 0.
    const bool scrolls = rows * std::max(1, tree_->sizeHintForRow(0)) >
                         splitter_->height() - 2 * tree_->frameWidth();
    const int wanted = tree_->columnWidth(0) + 2 * tree_->frameWidth() +
                       (scrolls ? tree_->verticalScrollBar()->sizeHint().width() : 0);
    // The tree never takes more than a third of the viewer's width.
    int most = width() / 3;
    // At fit-to-width the page adapts to any room, so only a fixed zoom limits the tree further.
    if (hasReport_ && pages_->hasPage(0) && zoom_ != 0) {
        // The room beside a page `points` wide, shown with the paper's border on each side.
        const auto roomBeside = [&](double points) {
            const int page = 24 + int(std::ceil(points * kScreenDpi / 72 * zoom_ / 100.0)) +
                             2 * scroll_->frameWidth() +
                             scroll_->verticalScrollBar()->sizeHint().width();
            return splitter_->width() - splitter_->handleWidth() - page;
        };
        // What the page prints reaches to its last item's right edge, short of the paper's.
        double printed = 0;
        // Only the first page's items are measured, taken as a sample of how far the report
        // prints.
        for (const PageItem& item : pages_->page(0).items)
            printed = std::max(printed, item.rect.right());
        const int paperRoom = roomBeside(pages_->description().pageSize.width());
        const int printedRoom = roomBeside(printed);
        // If the whole paper fits beside a tree of its wanted width (limited to a third of the
        // viewer, but at least 160), the tree is capped at the room the paper leaves. Failing
        // that, it is capped at the room the printed part leaves, provided that is still at least
        // 160; otherwise only the one-third cap holds.
        if (paperRoom >= std::max(kNarrowest, std::min(wanted, most)))
            most = std::min(most, paperRoom);
        else if (printedRoom >= kNarrowest)
            most = std::min(most, printedRoom);
    }
    // The max keeps the upper bound at least 160, because std::clamp needs its upper bound not
    // below its lower. For example, wanted 300 with most 120 gives 160.
    treeWidth_ = std::clamp(wanted, kNarrowest, std::max(kNarrowest, most));
    // A hidden tree only stores its width, and showTree applies it when the tree shows again.
    if (tree_->isVisible())
        splitter_->setSizes({treeWidth_, std::max(200, splitter_->width() - treeWidth_)});
}

void ReportViewer::showTree(bool show) {
    tree_->setVisible(show);
    // A tree shown again gets its width back (the splitter leaves a hidden pane none).
    if (show)
        splitter_->setSizes({treeWidth_, std::max(200, splitter_->width() - treeWidth_)});
}

void ReportViewer::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_PageDown:
        showPage(page_ + 1);
        break;
    case Qt::Key_PageUp:
        showPage(page_ - 1);
        break;
    case Qt::Key_Home:
        if (event->modifiers() & Qt::ControlModifier)
            showPage(0);
        else
            scroll_->verticalScrollBar()->setValue(0);
        break;
    case Qt::Key_End:
        if (event->modifiers() & Qt::ControlModifier)
            showPage(pageCount() - 1);
        else
            scroll_->verticalScrollBar()->setValue(scroll_->verticalScrollBar()->maximum());
        break;
    case Qt::Key_Down:
        scroll_->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
    case Qt::Key_Up:
        scroll_->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
        break;
    default:
        QWidget::keyPressEvent(event);
        // Keys the viewer doesn't handle go to QWidget unaccepted, so a parent can still handle
        // them.
        return;
    }
    event->accept();
}

void ReportViewer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The page's room changes with the viewer's: the tree gives it what it needs.
    fitTree();
    // Only fit-to-width depends on the viewport's width, so only then is the page drawn again.
    if (zoom_ == 0)
        render();
}

} // namespace platform::report
