/*
 * Shows a PickList in a modal dialog and returns the user's choice. PickListModel keeps every row,
 * but exposes only the indexes the current search lets through; the dialog feeds it the search
 * box's text on each change. After each change the dialog selects the first row and updates the
 * count. Enter, double-click and OK all end in cmdOk_Click, which records the current row's code
 * and its index in the original list and then accepts. pick and pickRow run the dialog modally and
 * return one or the other.
 */
#include "suite/PickListDialog.h"
#include "platform/widgets/EnterKey.h"

#include "platform/AppFont.h"
#include "platform/Modal.h"
#include "ui_PickListDialog.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPalette>
#include <QScreen>

namespace suite {

// The rows of a pick-list and the ones the search lets through. The search keys are made once,
// so narrowing a list of thousands of rows costs a pass of string compares per keystroke.
class PickListModel : public QAbstractTableModel {
public:
    // The upper-cased code (column 0) and the joined search columns are precomputed per row, so
    // filtering compares strings without recomputing them on each keystroke.
    PickListModel(PickList list, QObject* parent)
        : QAbstractTableModel(parent), list_(std::move(list)) {
        codes_.reserve(list_.rows.size());
        texts_.reserve(list_.rows.size());
        for (const PickList::Row& row : std::as_const(list_.rows)) {
            codes_ << row.cells.value(0).trimmed().toUpper();
            QStringList searched;
            for (int column : std::as_const(list_.searchColumns))
                searched << row.cells.value(column);
            // Joining with a newline keeps a search word from matching across two columns: with
            // cells "ANA" and "LYN", "ANALYN" would contain "NAL", but "ANA\nLYN" does not.
            texts_ << searched.join(QLatin1Char('\n')).toUpper();
        }
        // Starting with an empty filter makes every row visible and sets filtered_.
        setFilter(QString());
    }

    void setFilter(const QString& text) {
        // Runs of spaces collapse, so "  dela   cruz " becomes the words "DELA" and "CRUZ".
        const QString wanted = text.simplified().toUpper();
        const QStringList words = wanted.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        beginResetModel();
        // A longer text of the same beginning only narrows: the rows it lets through are among
        // those shown, so typing on looks at those alone.
        if (filtered_ && !shownFor_.isEmpty() && wanted.startsWith(shownFor_)) {
            QVector<int> narrowed;
            for (int i : std::as_const(visible_))
                if (matches(i, wanted, words))
                    narrowed.append(i);
            visible_ = std::move(narrowed);
        } else {
            // A text that is not an extension of the last one, such as after a backspace or a
            // paste, rescans every row.
            visible_.clear();
            for (int i = 0; i < list_.rows.size(); ++i)
                if (matches(i, wanted, words))
                    visible_.append(i);
        }
        filtered_ = true;
        // The text is recorded only after the visible rows are chosen, because the narrowing test
        // at the next call compares against it.
        shownFor_ = wanted;
        endResetModel();
    }

    int total() const { return int(list_.rows.size()); }
    QString code(int visibleRow) const {
        const int row = listRow(visibleRow);
        // An out-of-range visible row, such as -1 when nothing is current, gives an empty code,
        // which cmdOk_Click treats as no choice.
        return row < 0 ? QString() : list_.rows.at(row).cells.value(0).trimmed();
    }
    // Maps a row of the filtered view back to its index in the full list, or -1 when the view row
    // does not exist.
    int listRow(int visibleRow) const {
        if (visibleRow < 0 || visibleRow >= visible_.size())
            return -1;
        return visible_.at(visibleRow);
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        // The model is a flat table: only the invisible root has rows.
        return parent.isValid() ? 0 : int(visible_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(list_.headers.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= visible_.size())
            return {};
        const PickList::Row& row = list_.rows.at(visible_.at(index.row()));
        switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            return row.cells.value(index.column());
        case Qt::TextAlignmentRole:
            return int(
                Qt::AlignVCenter |
                (list_.rightAligned.contains(index.column()) ? Qt::AlignRight : Qt::AlignLeft));
        // Muted and warning rows get their own text colour. Other rows return no value and keep
        // the view's default.
        case Qt::ForegroundRole:
            if (row.tone == PickList::Tone::Muted)
                return QColor(0x80, 0x80, 0x80);
            if (row.tone == PickList::Tone::Warning)
                return QColor(0xb0, 0x1e, 0x1e);
            return {};
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal)
            return {};
        if (role == Qt::DisplayRole)
            return list_.headers.value(section);
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignVCenter |
                       (list_.rightAligned.contains(section) ? Qt::AlignRight : Qt::AlignLeft));
        return {};
    }

private:
    // A row matches when its code begins with the whole text, or when every word appears somewhere
    // in its search columns, in any order. Example: "DELA CRUZ" finds the name "CRUZ, JUAN DELA".
    // An empty text matches every row.
    bool matches(int i, const QString& wanted, const QStringList& words) const {
        if (wanted.isEmpty() || codes_.at(i).startsWith(wanted))
            return true;
        for (const QString& word : words)
            if (!texts_.at(i).contains(word))
                return false;
        return !words.isEmpty();
    }

    PickList list_;
    QStringList codes_;
    QStringList texts_;
    QVector<int> visible_;
    bool filtered_ = false;
    QString shownFor_; // the text the visible rows were chosen by
};

namespace {

bool movesInList(const QKeyEvent* key) {
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    // Home and End move in the list only with Ctrl. Without it they stay in the search box to move
    // its cursor.
    case Qt::Key_Home:
    case Qt::Key_End:
        return key->modifiers() & Qt::ControlModifier;
    default:
        return false;
    }
}

} // namespace

PickListDialog::PickListDialog(PickList list, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::PickListDialog>()) {
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(list.title);
    ui->lblTitle->setText(list.caption.isEmpty() ? list.title : list.caption);

    // These values are copied out before the list is moved into the model, because the list cannot
    // be read after the move.
    const QList<int> widths = list.widths;
    const QString searchText = list.searchText;
    const QString current = list.current;
    model_ = new PickListModel(std::move(list), this);
    ui->grdList->setModel(model_);
    QHeaderView* header = ui->grdList->horizontalHeader();
    header->setHighlightSections(false);
    header->setStretchLastSection(true);
    // The list's widths, or more where a heading or a value of any row needs it (every row
    // shows until the search narrows the list).
    int wanted = 0;
    for (int column = 0; column < model_->columnCount(); ++column) {
        // Each column gets its listed width or the width its contents need, whichever is larger.
        // The sum sets the dialog's width.
        const int fitting =
            qMax(widths.value(column), platform::fittingColumnWidth(*ui->grdList, column));
        ui->grdList->setColumnWidth(column, fitting);
        wanted += fitting;
    }
    ui->grdList->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ui->grdList->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    if (wanted > 0) {
        // A 48-pixel margin is added, the total is capped at the primary screen's usable width,
        // and the dialog only ever grows. Example: columns summing to 685 ask for 733.
        int widest = wanted + 48;
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            widest = qMin(widest, screen->availableGeometry().width());
        resize(qMax(width(), widest), height());
    }

    ui->txtSearch->installEventFilter(this);
    ui->grdList->installEventFilter(this);
    connect(ui->txtSearch, &QLineEdit::textChanged, this, &PickListDialog::txtSearch_Change);
    connect(ui->grdList, &QTableView::doubleClicked, this, &PickListDialog::grdList_DoubleClick);
    connect(ui->cmdOk, &QPushButton::clicked, this, &PickListDialog::cmdOk_Click);
    connect(ui->cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    // setText emits textChanged only when the text differs. The direct call makes sure the filter,
    // first-row selection and count are also set when the text stays empty.
    ui->txtSearch->setText(searchText.trimmed());
    txtSearch_Change(ui->txtSearch->text());
    // The preselected code is looked for among the visible rows only, so a row the initial search
    // hides is not selected.
    for (int row = 0; !current.isEmpty() && row < model_->rowCount(); ++row)
        if (model_->code(row) == current) {
            ui->grdList->setCurrentIndex(model_->index(row, 0));
            ui->grdList->scrollTo(model_->index(row, 0));
            break;
        }
    // Selecting the passed search text lets the first keystroke replace it.
    ui->txtSearch->setFocus();
    ui->txtSearch->selectAll();
}

PickListDialog::~PickListDialog() = default;

QString PickListDialog::pick(PickList list) {
    PickListDialog dialog(std::move(list));
    // A cancelled or closed dialog returns an empty code.
    if (platform::showModal(dialog) != QDialog::Accepted)
        return {};
    return dialog.picked();
}

int PickListDialog::pickRow(PickList list) {
    PickListDialog dialog(std::move(list));
    // The returned index counts rows of the original list, not of the filtered view, so callers
    // can index their own data with it. -1 means cancelled.
    if (platform::showModal(dialog) != QDialog::Accepted)
        return -1;
    return dialog.pickedRow();
}

int PickListDialog::visibleRows() const {
    return model_->rowCount();
}

QString PickListDialog::currentCode() const {
    return model_->code(ui->grdList->currentIndex().row());
}

void PickListDialog::txtSearch_Change(const QString& text) {
    model_->setFilter(text);
    // Making the top match current lets Enter pick it without moving the selection.
    if (model_->rowCount() > 0)
        ui->grdList->setCurrentIndex(model_->index(0, 0));
    ui->grdList->scrollToTop();
    showCount();
}

void PickListDialog::showCount() {
    const int shown = model_->rowCount();
    const int total = model_->total();
    // Example: 3 of 120 rows shown reads "3 of 120 item(s)". OK is disabled while no row is shown.
    ui->lblCount->setText(shown == total
                              ? QStringLiteral("%1 item(s)").arg(total)
                              : QStringLiteral("%1 of %2 item(s)").arg(shown).arg(total));
    ui->cmdOk->setEnabled(shown > 0);
}

void PickListDialog::grdList_DoubleClick() {
    cmdOk_Click();
}

void PickListDialog::cmdOk_Click() {
    const QString code = currentCode();
    // A row with an empty code cannot be picked, and the dialog stays open.
    if (code.isEmpty())
        return;
    picked_ = code;
    // The current index is read before accept(), while the filtered view still shows the same
    // rows.
    pickedRow_ = model_->listRow(ui->grdList->currentIndex().row());
    accept();
}

bool PickListDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Enter picks from either the search box or the list, and the event is consumed so it goes no
    // further.
    if (platform::isEnterKey(key)) {
        cmdOk_Click();
        return true;
    }
    // Navigation keys typed in the search box move the list's selection, so the user can choose a
    // row without leaving the box.
    if (watched == ui->txtSearch && movesInList(key)) {
        QApplication::sendEvent(ui->grdList, key);
        return true;
    }
    // Typing while the list has the focus goes on with the search.
    if (watched == ui->grdList && !movesInList(key) && !key->text().isEmpty() &&
        key->text().at(0).isPrint()) {
        ui->txtSearch->setFocus();
        QApplication::sendEvent(ui->txtSearch, key);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace suite
