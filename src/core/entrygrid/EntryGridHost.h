#pragma once

#include <QtGlobal>

// What an entry window supplies to its entry grid: what a commit, a lookup and a double-click do
// in its columns, and when one of its lines is complete. The grid calls these from its own
// event handlers and reads the current cell, the editor's text and the cells through EntryGrid.
class EntryGridHost {
public:
    virtual ~EntryGridHost() = default;

    // The commit routine: Enter or a double-click in the editor.
    virtual void txtEntry_DblClick() = 0;
    // The lookup routine: a click on the "..." button.
    virtual void cmdEntry_Click() {}
    // A double-click on the grid, and Space in it where the window's configuration says so.
    virtual void flexMSEntry_DblClick() {}
    // The line can be posted; CanSave, BlankRows and NoSaveRows ask it.
    virtual bool CanSaveRow(qint16 intRow) = 0;

    // The window's part of the grid's events, run after the grid's own part.
    virtual void flexMSEntry_Click() {}
    virtual void flexMSEntry_EnterCell() {}
    virtual void flexMSEntry_GotFocus() {}
};
