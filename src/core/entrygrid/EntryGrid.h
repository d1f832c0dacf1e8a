#pragma once

#include "platform/Money.h"

#include "core/entrygrid/EntryGridConfig.h"

#include <QObject>
#include <QPointer>

class EntryEditor;
class EntryGridHost;
class QAbstractButton;
class QComboBox;
class QPushButton;
class QWidget;

namespace platform {
class FlexGrid;
class UpDownControl;
} // namespace platform

// The entry grid on which every entry window is built: the lines are text cells of the grid
// flexMSEntry (row 0 the heading, column 0 the line numbers), changed one cell at a time through
// one floating editor, txtEntry, laid over the current cell with its "..." button cmdEntry or its
// spinner UpDown. The window configures where and how the editor opens (EntryGridConfig) and
// supplies what a commit, a lookup and a double-click do (EntryGridHost); the keys, the pending
// cursor moves, the row functions and the previous orders are the grid's.
//
// Cursor moves asked for by a key in the editor or by a commit wait until the grid next takes the
// focus, which it does as soon as the editor hides; inside a handler of the window the hand-over
// waits until that handler returns, so a commit may hide the editor, store the cell and ask for the
// next cell in any order.
class EntryGrid : public QObject {
    Q_OBJECT
public:
    enum class Move {
        PlaceEditor,
        NextCell,
        PreviousCell,
        LineUp,
        LineDown,
        PageUp,
        PageDown,
    };

    // Takes the window's flexMSEntry (a platform::FlexGrid), its flexMSHPrevious and its Exit
    // button cmdClose where it has them, and makes the editor controls over the grid. Esc pressed
    // anywhere in the window clicks cmdClose.
    EntryGrid(QWidget& window, EntryGridHost& host, EntryGridConfig config);
    ~EntryGrid() override;

    platform::FlexGrid* flexMSEntry() const { return grid_; }
    platform::FlexGrid* flexMSHPrevious() const { return previous_; }
    EntryEditor* txtEntry() const { return editor_; }
    QPushButton* cmdEntry() const { return button_; }
    platform::UpDownControl* UpDown() const { return spinner_; }
    QComboBox* cbLotNumber() const { return lotList_; }
    const EntryGridConfig& config() const { return config_; }

    // The window's load: the editor controls take the grid's line height, the pending moves are
    // cleared and the editor is placed when the grid first takes the focus.
    void Reset();

    // Places the editor over cell (intRow, intCol) with the editor kind and length limit given;
    // nothing on a locked line or a column in ExcemptCols.
    void PutTextBox(qint16 intRow, qint16 intCol, float sngWhichCtrl, qint16 intMax);
    // The width in twips of a column whose editor shows `sample` whole with its "..." button
    // beside it, inside the column (the next column's text stays uncovered).
    int ButtonColumnTwips(const QString& sample) const;
    // The same over the current cell, with its column's entries of the tables.
    void PutTextBox();
    bool ExcemptCol(qint16 intCol) const;
    float WhichCtrl(int col) const;
    qint16 MaxLength(int col) const;
    bool RowLocked(int row) const;
    // The cell takes no editor: its line is locked, or takes the editor on its remarks only.
    bool CellLocked(int row, int col) const;

    // The grid's click: hides the editor and places it again over the current cell.
    void GridClick();

    // Cells. Numbers are read with the leading-number conversion: a text that does not begin with
    // a number reads as 0.
    int Rows() const;
    int Cols() const;
    int Row() const;
    int Col() const;
    void SetCurrentCell(int row, int col);
    QString Text(int row, int col) const;
    void SetText(int row, int col, const QString& text);
    double Value(int row, int col) const;
    // The amount a cell begins with (0 when none).
    platform::Money Amount(int row, int col) const;

    // The editor.
    QString EditorText() const;
    void SetEditorText(const QString& text);
    bool EditorShown() const;
    // Hides txtEntry, cmdEntry and UpDown; the grid takes the focus when the editor had it.
    void HideEditor();
    // The accepted end of a commit or lookup: the current cell takes the editor's text (or the
    // text given), the editor hides and the next-cell move waits for the grid's focus.
    void AcceptEntry();
    void AcceptEntry(const QString& cellText);
    void RequestMove(Move move);
    bool MovePending(Move move) const;
    // Before the window acts: text typed into the open editor and not entered is committed as
    // Enter would commit it. True when nothing waited or the commit took it; false when it was
    // refused (the commit said why) and the editor stays over its cell.
    bool SettleEditor();
    // Gives the grid the focus when it is enabled, carrying out the pending moves.
    void SetGridFocus();

    // Row functions.
    bool BlankRow(qint16 intRow) const;
    qint16 BlankRows() const;
    QString NoSaveRows() const;
    bool CanSave() const;
    QString TotalCharges() const;
    // The sum of the lines' discount amounts, in the total's format.
    QString TotalDiscount() const;
    // The sum of a column's numbers over the lines in the total's format.
    QString TotalOf(int col) const;
    // Empties the lines (line numbers stay) and the editor, and hides the editor.
    void ClearAll();
    // Writes each line's number, after one blank, into column 0.
    void NumberLines();

    // Fills flexMSHPrevious with the patient's earlier orders of an item, or of a generic when
    // `generic`; returns how many there are.
    int LoadListProfile(const QString& strIdnum, const QString& strItemID, bool generic = false);
    // Shares flexMSHPrevious's width among its columns again, after the grid changed its size.
    void FitPreviousOrders();

    // The spinner's steps on an editor text (down never below 0).
    static QString SpinDown(const QString& text);
    static QString SpinUp(const QString& text);
    // A number as plain text, up to 15 significant digits (2.5, 26.664, -0.4).
    static QString PlainNumber(double value);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void flexMSEntry_EnterCell();
    void flexMSEntry_GotFocus();
    void flexMSEntry_Scroll();
    void flexMSEntry_MouseMove();
    bool flexMSEntry_KeyDown(class QKeyEvent* event);
    bool txtEntry_KeyDown(int key);
    void UpDown_DownClick();
    void UpDown_UpClick();
    void cbLotNumber_Validate();
    void cellChanged(int row, int col);
    void followCell();
    // The editor takes the cell's text, and remembers which cell it came from.
    void takeCellText(int row, int col);
    // The previous orders mark the cell being looked at.
    void followPreviousOrdersCell(int row, int col, int leftRow, int leftCol);

    void fitEditor();
    void carryOutMoves();
    void hideControls();
    void focusGridQuietly();
    void giveGridFocus();
    template <typename F> void dispatch(F&& handler);
    // The editor's commit or the "..." button's lookup, through dispatch: on the item code, a
    // code not taken leaves the editor showing the item still on the line.
    void commitOrLookUp(void (EntryGridHost::*handler)(), bool beforeAction = false);

    QPointer<QWidget> window_;
    EntryGridHost& host_;
    EntryGridConfig config_;
    platform::FlexGrid* grid_ = nullptr;
    platform::FlexGrid* previous_ = nullptr;
    QPointer<QAbstractButton> closeButton_;
    EntryEditor* editor_ = nullptr;
    QPushButton* button_ = nullptr;
    platform::UpDownControl* spinner_ = nullptr;
    QComboBox* lotList_ = nullptr;

    bool pending_[7] = {};
    int editRow_ = -1;
    int editCol_ = -1;
    QWidget* companion_ = nullptr; // the button or spinner beside the editor, if any
    int cellWidth_ = 0;            // the editor's width over its cell
    int takenRow_ = -1;            // the cell whose text the editor took last, and that text
    int takenCol_ = -1;
    QString taken_;
    int focusEvents_ = 0;
    int accepts_ = 0; // entries accepted (AcceptEntry) so far
    int dispatchDepth_ = 0;
    bool gridFocusOwed_ = false;
    bool quietFocus_ = false;
    bool inGotFocus_ = false;
};
