#pragma once

// A small entry window for the entry-grid tests, configured as a real window would be: its grid,
// its column tables and a commit and lookup that price and store lines the way the request,
// manual-posting and cash windows do.

#include "core/entrygrid/EntryEditor.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/entrygrid/EntryGridHost.h"
#include "platform/widgets/FlexGrid.h"
#include "support/Keys.h"
#include "support/PharmacyTest.h"

#include <QApplication>
#include <QDialog>
#include <QStringList>
#include <memory>

class QLabel;
class QPushButton;

namespace entrygridtest {

enum class Kind { Request, Manual, Cash };

class TestWindow : public QDialog, public EntryGridHost {
    Q_OBJECT
public:
    // `lines` lines of sample data are loaded into a grid shaped as the window's.
    TestWindow(Kind kind, int lines);

    EntryGrid& entry() { return *entry_; }
    platform::FlexGrid& grid() { return *grid_; }
    // Shows the window and makes it the active one, so that focus moves as for a user.
    bool showActive();

    const Kind kind;
    int qtyCol = 0;
    int priceCol = 0;
    int amountCol = 0;
    int remarksCol = 0;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClose = nullptr;
    QLabel* lblTotal = nullptr;

    // What the grid asked of the window.
    QStringList commits; // "row,col=text" of each accepted commit
    int lookups = 0;
    int gridDoubleClicks = 0;
    int enterCells = 0;
    bool closedByExit = false;
    // The next commit fails as a database failure would.
    bool failNextCommit = false;

    void txtEntry_DblClick() override;
    void cmdEntry_Click() override;
    void flexMSEntry_DblClick() override;
    bool CanSaveRow(qint16 intRow) override;
    void flexMSEntry_EnterCell() override;
    void flexMSEntry_GotFocus() override;

private:
    void layoutRequest(int lines);
    void layoutManual(int lines);
    void layoutCash(int lines);

    platform::FlexGrid* grid_ = nullptr;
    EntryGrid* entry_ = nullptr;
};

using support::press;
using support::type;

// A test of the grid on a test window of its own.
class EntryGridTest : public support::PharmacyTest {
protected:
    TestWindow& make(Kind kind, int lines) {
        window = std::make_unique<TestWindow>(kind, lines);
        return *window;
    }
    // Makes the window and shows it as the active one.
    TestWindow& open(Kind kind, int lines) {
        make(kind, lines);
        EXPECT_TRUE(window->showActive());
        return *window;
    }
    bool editorOpen() const { return window->entry().EditorShown(); }
    bool editorHasFocus() const {
        return QApplication::focusWidget() == window->entry().txtEntry();
    }

    std::unique_ptr<TestWindow> window;
};

} // namespace entrygridtest
