#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// How one entry window uses the entry grid, set when the window loads and never changed after.
// Columns are grid columns. The three column tables read 0 past their end, as a window's own
// tables read 0 in the entries it never sets.
struct EntryGridConfig {
    // The entries of the table that the window examines; an entry left at 0 keeps column 0 (the
    // line numbers) out of the editor's reach.
    QVector<qint16> ExcemptCols;
    // By column: the editor's maximum text length, 0 for no limit.
    QVector<qint16> MaxLengths;
    // By column: 1 the editor with the "..." button, 2 the editor with the spinner, anything else
    // the editor alone.
    QVector<float> WhichCtrls;

    // Columns on which a click in the grid never opens the editor, besides ExcemptCols.
    QVector<int> ClickExcludedCols{2};
    // The last data-entry column: the next-cell move goes from here to column 1 of the next line.
    int LastEntryCol = 4;
    // Quantity columns: the editor takes digits and one decimal point there, nothing else.
    QVector<int> NumericCols{4, 6};
    // Columns whose editor shows the cell's text but takes no change.
    QVector<int> ReadOnlyCols;
    // Columns where every typed character is dropped (their text comes from a pick list);
    // deleting still works.
    QVector<int> NoTypingCols;

    // When the editor takes the text of the cell it is going to edit: every time the current cell
    // changes, or when it is placed over the cell.
    enum class CopyCellText { OnCellEntry, OnPlacement };
    CopyCellText CopyText = CopyCellText::OnPlacement;

    // A scroll while the editor is open over this column stores its text in the cell unchecked;
    // -1: a scroll only hides the editor.
    int ScrollStoresCol = -1;

    // The amount column that TotalCharges adds up, and the total's format.
    int AmountCol = -1;
    QString TotalFormat = QStringLiteral("###0.00");
    // The column of a line's discount amount that TotalDiscount adds up; -1: none.
    int DiscountCol = -1;

    // CanSave: at least one line passes CanSaveRow, or every line does (a grid of blank lines
    // passing).
    enum class SaveRule { AnyRow, EveryRow };
    SaveRule CanSaveRule = SaveRule::AnyRow;

    // Lines whose LockCol reads one of these texts never take the editor.
    int LockCol = 3;
    QStringList LockTexts;
    // Lines whose LockCol reads one of these take the editor on their remarks (RemarksCol) only.
    QStringList RemarksOnlyTexts;

    // Space in the grid acts as a double-click on it (otherwise it is an ordinary key).
    bool SpaceIsDoubleClick = false;
    // The grid's tool tip shows "REMARKS: " and this column of the current line; -1: none.
    int RemarksCol = -1;
    // Page Up and Page Down move this many lines; 0: the grid's own page.
    int PageRows = 0;
    // After the pending moves, the grid's focus always places the editor on the current cell.
    bool PlaceAfterFocus = false;
    // The editor selects its whole text when it takes the focus.
    bool SelectOnFocus = true;
    // The column the lot list writes into; -1: the window keeps no lot.
    int LotCol = -1;
    // The item code column: a code its commit or lookup did not take leaves the editor showing
    // the item still on the line; -1: the window's lookups say what the editor shows.
    int CodeCol = 1;
    // A code refused at Enter stays in the editor to be put right (a window whose lookups say
    // what the editor shows); one that a save or a print entered first and that was refused goes
    // all the same: the editor shows the line's item again, never a code beside another item.
    bool CodeKeptAtEnter = false;
};
