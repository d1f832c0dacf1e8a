#include "core/entrygrid/EntryGrid.h"

#include "core/Conversions.h"
#include "core/ItemHelpers.h"
#include "core/StockCard.h"
#include "core/WindowKit.h"
#include "core/entrygrid/EntryEditor.h"
#include "core/entrygrid/EntryGridHost.h"
#include "platform/AppError.h"
#include "platform/MsgBox.h"
#include "platform/report/FieldFormat.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/UpDownControl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>
#include <cmath>
#include <stdexcept>

namespace {

constexpr int kButtonWidth = 22;
constexpr int kSpinnerWidth = 16;
// The editor's frame, padding and cursor around its text.
constexpr int kEditorChrome = 14;

} // namespace

EntryGrid::EntryGrid(QWidget& window, EntryGridHost& host, EntryGridConfig config)
    : QObject(&window), window_(&window), host_(host), config_(std::move(config)) {
    grid_ = window.findChild<platform::FlexGrid*>(QStringLiteral("flexMSEntry"));
    if (!grid_)
        throw std::logic_error("an entry window needs its grid flexMSEntry");
    previous_ = window.findChild<platform::FlexGrid*>(QStringLiteral("flexMSHPrevious"));
    closeButton_ = window.findChild<QAbstractButton*>(QStringLiteral("cmdClose"));

    // The editor controls float over the lines, so they live on the grid's viewport.
    QWidget* over = grid_->viewport();
    editor_ = new EntryEditor(over);
    editor_->setObjectName(QStringLiteral("txtEntry"));
    editor_->setFrame(false);
    editor_->setSelectOnFocus(config_.SelectOnFocus);
    editor_->setStyleSheet(QStringLiteral(
        "QLineEdit { background: #fffbe6; border: 1px solid #3a6fb0; padding: 0 3px; }"));
    button_ = new QPushButton(QStringLiteral("..."), over);
    button_->setObjectName(QStringLiteral("cmdEntry"));
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setAutoDefault(false);
    spinner_ = new platform::UpDownControl(over);
    spinner_->setObjectName(QStringLiteral("UpDown"));
    // A click on the button or the spinner leaves the focus in the editor.
    button_->setFocusProxy(editor_);
    spinner_->setFocusProxy(editor_);
    lotList_ = new QComboBox(over);
    lotList_->setObjectName(QStringLiteral("cbLotNumber"));
    for (QWidget* control : {static_cast<QWidget*>(editor_), static_cast<QWidget*>(button_),
                             static_cast<QWidget*>(spinner_), static_cast<QWidget*>(lotList_)})
        control->hide();

    connect(grid_, &platform::FlexGrid::EnterCell, this, &EntryGrid::flexMSEntry_EnterCell);
    connect(grid_, &platform::FlexGrid::Click, this, &EntryGrid::GridClick);
    connect(grid_, &platform::FlexGrid::DblClick, this,
            [this] { dispatch([this] { host_.flexMSEntry_DblClick(); }); });
    connect(grid_, &platform::FlexGrid::GotFocus, this, &EntryGrid::flexMSEntry_GotFocus);
    connect(grid_, &platform::FlexGrid::Scroll, this, &EntryGrid::flexMSEntry_Scroll);
    connect(grid_, &platform::FlexGrid::MouseMove, this, &EntryGrid::flexMSEntry_MouseMove);
    connect(grid_, &QTableWidget::cellChanged, this, &EntryGrid::cellChanged);
    grid_->installEventFilter(this);
    if (previous_) {
        connect(previous_, &QTableWidget::currentCellChanged, this,
                &EntryGrid::followPreviousOrdersCell);
        connect(previous_, &platform::FlexGrid::GotFocus, this,
                [this] { mdlMain::SetGridCellHighlight(*previous_, true); });
    }

    connect(editor_, &QLineEdit::textChanged, this, [this] {
        if (EditorShown())
            fitEditor();
    });
    connect(editor_, &EntryEditor::DblClick, this,
            [this] { commitOrLookUp(&EntryGridHost::txtEntry_DblClick); });
    editor_->setNavigation([this](int key) { return txtEntry_KeyDown(key); });
    connect(button_, &QPushButton::clicked, this,
            [this] { commitOrLookUp(&EntryGridHost::cmdEntry_Click); });
    connect(spinner_, &platform::UpDownControl::DownClick, this, &EntryGrid::UpDown_DownClick);
    connect(spinner_, &platform::UpDownControl::UpClick, this, &EntryGrid::UpDown_UpClick);
    lotList_->installEventFilter(this);

    // The window sees Esc before its controls: it runs the Exit button.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), &window);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        if (closeButton_)
            closeButton_->click();
    });
    window.installEventFilter(this);

    Reset();
}

EntryGrid::~EntryGrid() = default;

void EntryGrid::Reset() {
    std::fill(std::begin(pending_), std::end(pending_), false);
    pending_[int(Move::PlaceEditor)] = true;
    editRow_ = editCol_ = -1;
    const int height = grid_->CellHeight();
    editor_->resize(editor_->width(), height);
    button_->resize(kButtonWidth, height);
    spinner_->resize(kSpinnerWidth, height);
}

// --- placing the editor -------------------------------------------------------------------------

bool EntryGrid::ExcemptCol(qint16 intCol) const {
    return config_.ExcemptCols.contains(intCol);
}

float EntryGrid::WhichCtrl(int col) const {
    return col >= 0 && col < config_.WhichCtrls.size() ? config_.WhichCtrls.at(col) : 0.0f;
}

qint16 EntryGrid::MaxLength(int col) const {
    return col >= 0 && col < config_.MaxLengths.size() ? config_.MaxLengths.at(col) : qint16(0);
}

bool EntryGrid::RowLocked(int row) const {
    return config_.LockCol >= 0 && !config_.LockTexts.isEmpty() &&
           config_.LockTexts.contains(Text(row, config_.LockCol));
}

bool EntryGrid::CellLocked(int row, int col) const {
    return RowLocked(row) || (config_.LockCol >= 0 && col != config_.RemarksCol &&
                              config_.RemarksOnlyTexts.contains(Text(row, config_.LockCol)));
}

void EntryGrid::PutTextBox(qint16 intRow, qint16 intCol, float sngWhichCtrl, qint16 intMax) {
    if (CellLocked(intRow, intCol) || ExcemptCol(intCol))
        return;
    if (intRow < 0 || intRow >= Rows() || intCol < 0 || intCol >= Cols())
        return;
    hideControls();
    const int side = sngWhichCtrl == 1 ? kButtonWidth : sngWhichCtrl == 2 ? kSpinnerWidth : 0;
    if (config_.CopyText == EntryGridConfig::CopyCellText::OnPlacement)
        editor_->setText(Text(Row(), Col()));
    editor_->setRules({config_.NumericCols.contains(intCol), config_.NoTypingCols.contains(intCol),
                       intMax > 0 ? int(intMax) : 0});
    editor_->setReadOnly(config_.ReadOnlyCols.contains(intCol));
    // Numbers stay where the column shows them.
    const QTableWidgetItem* heading = grid_->item(0, intCol);
    const auto across = heading ? Qt::Alignment(heading->textAlignment()) & Qt::AlignHorizontal_Mask
                                : Qt::AlignLeft;
    editor_->setAlignment((across ? across : Qt::AlignLeft) | Qt::AlignVCenter);

    // The editor always stands over the line it edits: the grid brings that line into view first.
    grid_->ensureCellVisible(intRow, intCol);
    const QRect cell = grid_->cellRect(intRow, intCol);
    if (cell.width() <= 0 || cell.height() <= 0)
        return; // a hidden column shows no editor
    companion_ = sngWhichCtrl == 1   ? static_cast<QWidget*>(button_)
                 : sngWhichCtrl == 2 ? static_cast<QWidget*>(spinner_)
                                     : nullptr;
    cellWidth_ = std::max(cell.width() - side, 12);
    editor_->setGeometry(cell.left(), cell.top(), cellWidth_, cell.height());
    fitEditor();
    if (companion_) {
        companion_->show();
        companion_->raise();
    }
    editor_->show();
    editor_->raise();
    editRow_ = Row();
    editCol_ = Col();
    if (editor_->isEnabled() && editor_->isVisible()) {
        // The editor placed again outdoes a hide earlier in the same handler: the grid is owed
        // no focus then (a scan that cancels its line goes on to the next line's code).
        gridFocusOwed_ = false;
        editor_->setFocus(Qt::OtherFocusReason);
        if (config_.SelectOnFocus)
            editor_->selectAll();
    }
}

int EntryGrid::ButtonColumnTwips(const QString& sample) const {
    constexpr int kGridLine = 1;
    const int pixels =
        editor_->fontMetrics().horizontalAdvance(sample) + kEditorChrome + kButtonWidth + kGridLine;
    return pixels * platform::FlexGrid::kTwipsPerPixel;
}

// The editor is never narrower than its text (a code of five digits in a narrow code column):
// it reaches over the next column while it needs to, its button or spinner beside it.
void EntryGrid::fitEditor() {
    const int needed = editor_->fontMetrics().horizontalAdvance(editor_->text()) + kEditorChrome;
    const int side = companion_ ? companion_->width() : 0;
    const int room = grid_->viewport()->width() - editor_->x() - side;
    const int width = std::max(cellWidth_, std::min(needed, room));
    editor_->resize(width, editor_->height());
    if (companion_)
        companion_->setGeometry(editor_->x() + width, editor_->y(), side, editor_->height());
}

void EntryGrid::PutTextBox() {
    const int col = Col();
    PutTextBox(qint16(Row()), qint16(col), WhichCtrl(col), MaxLength(col));
}

void EntryGrid::GridClick() {
    if (Rows() <= 1)
        return;
    hideControls();
    lotList_->hide();
    const int col = Col();
    if (Row() >= 1 && col >= 0 && !ExcemptCol(qint16(col)) &&
        !config_.ClickExcludedCols.contains(col))
        PutTextBox(qint16(Row()), qint16(col), WhichCtrl(col), MaxLength(col));
    dispatch([this] { host_.flexMSEntry_Click(); });
}

// --- focus and pending moves --------------------------------------------------------------------

void EntryGrid::hideControls() {
    if (editor_->window()->focusWidget() == editor_ || editor_->hasFocus())
        focusGridQuietly();
    editor_->hide();
    button_->hide();
    spinner_->hide();
}

void EntryGrid::focusGridQuietly() {
    quietFocus_ = true;
    grid_->setFocus(Qt::OtherFocusReason);
    quietFocus_ = false;
}

void EntryGrid::HideEditor() {
    const bool hadFocus = editor_->window()->focusWidget() == editor_ || editor_->hasFocus();
    hideControls();
    if (hadFocus)
        giveGridFocus();
}

void EntryGrid::giveGridFocus() {
    if (dispatchDepth_ > 0) {
        gridFocusOwed_ = true;
        return;
    }
    SetGridFocus();
}

void EntryGrid::SetGridFocus() {
    if (!grid_->isEnabled())
        return;
    const int before = focusEvents_;
    grid_->setFocus(Qt::OtherFocusReason);
    // A grid that had the focus already, or a window that is not active, raises no focus event.
    if (focusEvents_ == before)
        carryOutMoves();
}

void EntryGrid::flexMSEntry_GotFocus() {
    ++focusEvents_;
    carryOutMoves();
}

void EntryGrid::RequestMove(Move move) {
    pending_[int(move)] = true;
}

bool EntryGrid::MovePending(Move move) const {
    return pending_[int(move)];
}

void EntryGrid::carryOutMoves() {
    if (quietFocus_ || inGotFocus_)
        return;
    inGotFocus_ = true;
    auto take = [this](Move move) {
        const bool set = pending_[int(move)];
        pending_[int(move)] = false;
        return set;
    };
    const bool hasLines = Rows() > 1 && Row() >= 1;
    if (take(Move::PlaceEditor))
        GridClick();
    if (take(Move::NextCell) && hasLines) {
        int row = Row();
        int col = Col();
        if (col < config_.LastEntryCol) {
            for (int c = col + 1; c <= config_.LastEntryCol; ++c)
                if (!ExcemptCol(qint16(c))) {
                    col = c;
                    break;
                }
        } else {
            if (row < Rows() - 1)
                ++row;
            col = 1;
        }
        SetCurrentCell(row, col);
        GridClick();
    }
    if (take(Move::PreviousCell) && hasLines) {
        int col = Col();
        const int first = grid_->FixedCols() > 0 ? 1 : 0;
        if (col > 0)
            for (int c = col - 1; c >= first; --c)
                if (!ExcemptCol(qint16(c))) {
                    col = c;
                    break;
                }
        SetCurrentCell(Row(), col);
        GridClick();
    }
    if (take(Move::LineUp) && hasLines && Row() > 1)
        SetCurrentCell(Row() - 1, Col());
    if (take(Move::LineDown) && hasLines && Row() < Rows() - 1)
        SetCurrentCell(Row() + 1, Col());
    if (take(Move::PageUp) && hasLines) {
        if (config_.PageRows > 0)
            SetCurrentCell(std::max(1, Row() - config_.PageRows), Col());
        else
            grid_->pageUp();
    }
    if (take(Move::PageDown) && hasLines) {
        if (config_.PageRows > 0)
            SetCurrentCell(std::min(Rows() - 1, Row() + config_.PageRows), Col());
        else
            grid_->pageDown();
    }
    if (config_.PlaceAfterFocus && hasLines)
        PutTextBox();
    inGotFocus_ = false;
    dispatch([this] { host_.flexMSEntry_GotFocus(); });
}

template <typename F> void EntryGrid::dispatch(F&& handler) {
    struct Depth {
        int& depth;
        explicit Depth(int& d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
    };
    // The cell under the editor as the handler found it: a handler may leave the editor open on
    // text the user typed, but when it changed the cell itself the editor shows the cell.
    const bool outermost = dispatchDepth_ == 0;
    const int row = editRow_;
    const int col = editCol_;
    const QString before = outermost && EditorShown() ? Text(row, col) : QString();
    {
        const Depth inside(dispatchDepth_);
        // A failing lookup or commit stops there; the window stays open with its lines.
        kit::runGuarded(std::forward<F>(handler));
    }
    if (outermost && EditorShown() && row == editRow_ && col == editCol_ &&
        Text(row, col) != before)
        followCell();
    if (dispatchDepth_ == 0 && gridFocusOwed_) {
        gridFocusOwed_ = false;
        SetGridFocus();
    }
}

void EntryGrid::commitOrLookUp(void (EntryGridHost::*handler)(), bool beforeAction) {
    const bool outermost = dispatchDepth_ == 0;
    const int row = editRow_;
    const int col = editCol_;
    const bool onCode = outermost && EditorShown() && col >= 0 && col == config_.CodeCol &&
                        (beforeAction || !config_.CodeKeptAtEnter);
    dispatch([this, handler] { (host_.*handler)(); });
    // Still over the same code: it was not taken. The line keeps its item, and the editor shows
    // that item's code, never the refused one beside its description (an empty line keeps what
    // was typed, to be put right).
    if (!onCode || !EditorShown() || row != editRow_ || col != editCol_)
        return;
    const QString item = Text(row, col);
    if (item.trimmed().isEmpty() || EditorText() == item)
        return;
    takeCellText(row, col);
    if (config_.SelectOnFocus)
        editor_->selectAll();
}

bool EntryGrid::SettleEditor() {
    if (!EditorShown() || editRow_ < 0 || editCol_ < 0 || EditorText() == Text(editRow_, editCol_))
        return true;
    const int row = editRow_;
    const int col = editCol_;
    const int accepted = accepts_;
    commitOrLookUp(&EntryGridHost::txtEntry_DblClick, true);
    // Taken, or moved on to another cell (a scan confirmed); refused, it stays over its cell.
    return accepts_ != accepted || !EditorShown() || editRow_ != row || editCol_ != col;
}

// The editor never shows a value other than its cell's: when the program changes the cell under
// the open editor (a discount applied, a price changed), the editor takes the new text. Inside
// the grid's own handlers the check waits until the handler is done (see dispatch).
void EntryGrid::cellChanged(int row, int col) {
    if (dispatchDepth_ == 0 && EditorShown() && row == editRow_ && col == editCol_) {
        followCell();
        return;
    }
    // The hidden editor keeps the text it took from its cell for when it is placed there again
    // (the window's first placement, after a load that filled the lines): while nobody typed
    // over that text, it takes the cell's new one.
    if (!EditorShown() && row == takenRow_ && col == takenCol_ && editor_->text() == taken_) {
        taken_ = Text(row, col);
        editor_->setText(taken_);
    }
}

void EntryGrid::takeCellText(int row, int col) {
    takenRow_ = row;
    takenCol_ = col;
    taken_ = Text(row, col);
    editor_->setText(taken_);
}

void EntryGrid::followCell() {
    const QString text = Text(editRow_, editCol_);
    if (editor_->text() == text)
        return;
    takeCellText(editRow_, editCol_);
    if (config_.SelectOnFocus && editor_->hasFocus())
        editor_->selectAll();
}

// --- the grid's events --------------------------------------------------------------------------

void EntryGrid::flexMSEntry_EnterCell() {
    if (config_.CopyText == EntryGridConfig::CopyCellText::OnCellEntry)
        takeCellText(Row(), Col());
    GridClick();
    dispatch([this] { host_.flexMSEntry_EnterCell(); });
}

void EntryGrid::flexMSEntry_Scroll() {
    // Only the text of the cell the open editor stands over may be kept, never a left-over text
    // landing in another line.
    if (config_.ScrollStoresCol >= 0 && EditorShown() && Col() == config_.ScrollStoresCol &&
        Row() == editRow_ && Col() == editCol_)
        SetText(Row(), Col(), EditorText());
    lotList_->hide();
    HideEditor();
}

void EntryGrid::flexMSEntry_MouseMove() {
    if (config_.RemarksCol >= 0 && Row() >= 1)
        grid_->setToolTip(QStringLiteral("REMARKS: ") + Text(Row(), config_.RemarksCol));
}

bool EntryGrid::flexMSEntry_KeyDown(QKeyEvent* event) {
    if (Rows() <= 1)
        return false;
    const int key = event->key();
    switch (key) {
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        GridClick();
        return true;
    case Qt::Key_Space:
        if (config_.SpaceIsDoubleClick) {
            dispatch([this] { host_.flexMSEntry_DblClick(); });
            return true;
        }
        break;
    case Qt::Key_Home:
    case Qt::Key_End:
        // The same cell moves as in the editor, so that a line can be walked from the grid too.
        if (event->modifiers() == Qt::NoModifier) {
            RequestMove(key == Qt::Key_Home ? Move::PreviousCell : Move::NextCell);
            carryOutMoves();
            return true;
        }
        break;
    default:
        break;
    }
    GridClick();
    const QString text = event->text();
    const bool printable = !text.isEmpty() && text.at(0).isPrint();
    if (printable) {
        // Typing in the grid goes on in the editor just opened over the current cell.
        if (EditorShown() && editor_->hasFocus())
            QCoreApplication::sendEvent(editor_, event);
        return true;
    }
    return false;
}

bool EntryGrid::txtEntry_KeyDown(int key) {
    if (Rows() <= 1)
        return false;
    switch (key) {
    case Qt::Key_Home:
        RequestMove(Move::PreviousCell);
        break;
    case Qt::Key_End:
        RequestMove(Move::NextCell);
        break;
    case Qt::Key_Up:
        RequestMove(Move::LineUp);
        break;
    case Qt::Key_Down:
        RequestMove(Move::LineDown);
        break;
    case Qt::Key_PageUp:
        RequestMove(Move::PageUp);
        break;
    case Qt::Key_PageDown:
        RequestMove(Move::PageDown);
        break;
    default:
        return false;
    }
    // A move leaves what was typed behind, uncommitted, also where nothing can move (the first
    // line, the last): the editor placed over this cell again shows the cell.
    if (config_.CopyText == EntryGridConfig::CopyCellText::OnCellEntry)
        followCell();
    HideEditor();
    return true;
}

void EntryGrid::UpDown_DownClick() {
    editor_->setText(SpinDown(editor_->text()));
}

void EntryGrid::UpDown_UpClick() {
    editor_->setText(SpinUp(editor_->text()));
}

void EntryGrid::cbLotNumber_Validate() {
    if (config_.LotCol >= 0)
        mdlMain::ApplyLotSelection(*lotList_, *grid_, qint16(config_.LotCol));
}

bool EntryGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        // A key the editor or a companion let pass climbs up to the grid: it is not the grid's.
        if (QApplication::focusWidget() != grid_)
            return true;
        return flexMSEntry_KeyDown(static_cast<QKeyEvent*>(event));
    }
    if (watched == lotList_) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                lotList_->hide();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            cbLotNumber_Validate();
        }
        return false;
    }
    if (watched == window_ && event->type() == QEvent::Show && grid_->isEnabled()) {
        // The window opens on its lines.
        if (EditorShown())
            editor_->setFocus(Qt::OtherFocusReason);
        else
            grid_->setFocus(Qt::OtherFocusReason);
    }
    return QObject::eventFilter(watched, event);
}

// --- cells and the editor -----------------------------------------------------------------------

int EntryGrid::Rows() const {
    return grid_->Rows();
}

int EntryGrid::Cols() const {
    return grid_->Cols();
}

int EntryGrid::Row() const {
    return grid_->Row();
}

int EntryGrid::Col() const {
    return grid_->Col();
}

void EntryGrid::SetCurrentCell(int row, int col) {
    grid_->setCurrentCell(row, col);
}

QString EntryGrid::Text(int row, int col) const {
    return grid_->TextMatrix(row, col);
}

void EntryGrid::SetText(int row, int col, const QString& text) {
    grid_->setTextMatrix(row, col, text);
}

double EntryGrid::Value(int row, int col) const {
    return conv::leadingNumber(Text(row, col));
}

platform::Money EntryGrid::Amount(int row, int col) const {
    return platform::Money::leading(Text(row, col));
}

QString EntryGrid::EditorText() const {
    return editor_->text();
}

void EntryGrid::SetEditorText(const QString& text) {
    editor_->setText(text);
}

bool EntryGrid::EditorShown() const {
    return !editor_->isHidden();
}

void EntryGrid::AcceptEntry() {
    AcceptEntry(EditorText());
}

void EntryGrid::AcceptEntry(const QString& cellText) {
    ++accepts_;
    // The move runs when the grid takes the focus from the hidden editor, once the handler that
    // accepted the entry has returned.
    dispatch([&] {
        hideControls();
        SetText(Row(), Col(), cellText);
        RequestMove(Move::NextCell);
        gridFocusOwed_ = true;
    });
}

// --- row functions ------------------------------------------------------------------------------

bool EntryGrid::BlankRow(qint16 intRow) const {
    for (int col = 1; col < Cols(); ++col)
        if (!Text(intRow, col).trimmed().isEmpty())
            return false;
    return true;
}

qint16 EntryGrid::BlankRows() const {
    qint16 count = 0;
    for (int row = 1; row < Rows(); ++row)
        if (BlankRow(qint16(row)))
            ++count;
    return count;
}

QString EntryGrid::NoSaveRows() const {
    QString rows;
    for (int row = 1; row < Rows(); ++row)
        if (!BlankRow(qint16(row)) && !host_.CanSaveRow(qint16(row)))
            rows += QLatin1Char(' ') + QString::number(row) + QStringLiteral(", ");
    rows.chop(rows.isEmpty() ? 0 : 2);
    return rows;
}

bool EntryGrid::CanSave() const {
    if (config_.CanSaveRule == EntryGridConfig::SaveRule::AnyRow) {
        for (int row = 1; row < Rows(); ++row)
            if (host_.CanSaveRow(qint16(row)))
                return true;
        return false;
    }
    bool allBlank = true;
    for (int row = 1; row < Rows() && allBlank; ++row)
        allBlank = BlankRow(qint16(row));
    if (allBlank)
        return true;
    for (int row = 1; row < Rows(); ++row)
        if (!host_.CanSaveRow(qint16(row)))
            return false;
    return true;
}

QString EntryGrid::TotalCharges() const {
    return TotalOf(config_.AmountCol);
}

QString EntryGrid::TotalDiscount() const {
    return TotalOf(config_.DiscountCol);
}

QString EntryGrid::TotalOf(int col) const {
    platform::Money sum;
    for (int row = 1; row < Rows(); ++row)
        sum += Amount(row, col);
    return sum.format(config_.TotalFormat);
}

void EntryGrid::ClearAll() {
    for (int row = 1; row < Rows(); ++row)
        for (int col = 1; col < Cols(); ++col)
            SetText(row, col, QString());
    // The editor is as empty as the current cell.
    takenRow_ = Row();
    takenCol_ = Col();
    taken_.clear();
    editor_->setText(taken_);
    HideEditor();
}

void EntryGrid::NumberLines() {
    for (int row = 1; row < Rows(); ++row)
        SetText(row, 0, QLatin1Char(' ') + QString::number(row));
}

// --- the spinner --------------------------------------------------------------------------------

QString EntryGrid::SpinDown(const QString& text) {
    const double value = conv::leadingNumber(text);
    // Whole numbers as the spinner counts them: halves go to the even neighbour. It never goes
    // below nothing: a quantity takes no sign from the keys, nor from the spinner.
    if (std::nearbyint(value) > 0 && value >= 1)
        return conv::plainNumber(value - 1);
    return text;
}

QString EntryGrid::SpinUp(const QString& text) {
    return QString::number(std::nearbyint(conv::leadingNumber(text)) + 1, 'f', 0);
}
