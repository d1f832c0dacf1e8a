#pragma once

// What every entry window offers a pharmacist, one action a call: the base of each window's
// driver (the seam the random walks drive the real windows through). A window's driver adds its
// own actions by their names (scan a label, issue, apply a discount, save) and reads its ready
// lines; this part types into the grid's editor, presses keys and buttons, and remembers what the
// pharmacist gave the editor that it may still show uncommitted.

#include "platform/Money.h"
#include "support/ModalInterceptor.h"
#include "support/RandomWalk.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class EntryGrid;
class QWidget;

namespace support {

class EntryDriver {
public:
    EntryDriver(QWidget& window, EntryGrid& entry) : window_(window), entry_(entry) {}
    virtual ~EntryDriver() = default;

    QWidget& window() const { return window_; }
    EntryGrid& entry() const { return entry_; }
    // The lines of the grid (its rows but the heading).
    int lines() const;
    QString cell(int row, int col) const;
    // A line at random.
    int anyLine(RandomWalk& walk) const { return 1 + walk.below(lines()); }

    // What the pharmacist gave the editor (typed, scanned, picked from a list) and may still stand
    // in it uncommitted; it goes when the editor closes or moves to another cell.
    const QStringList& given() const { return given_; }
    void gave(const QString& text) { given_ << text; }

    // The editor over a cell: the text typed over what it shows, then Enter. Nothing when the
    // cell takes no editor. What a refused commit leaves in the editor counts as given.
    void typeInto(int row, int col, const QString& text);
    // Space in the grid on a cell.
    void spaceOn(int row, int col);
    // A key in the editor (Up, Down, Home, End), or in the grid when no editor is open.
    void press(int key);
    // A button of the window, with a cell of a line current first (row 0: as it stands).
    void click(const char* button, int row = 0, int col = 1);
    // The text a label or a line box of the window shows.
    QString text(const char* name) const;
    // Types into a line box of the window over its text, then Enter.
    void typeInBox(const char* name, const QString& text);

private:
    void forgetGiven(int row, int col);

    QWidget& window_;
    EntryGrid& entry_;
    QStringList given_;
};

// The dialogs an entry step may open, each answered as the walk decides and noted in its trail:
// the over-stock dialog (proceed, substitute, cancel), the large-quantity dialog (keep, refuse)
// and the suite's pick list (one of `picks`, or closed without a pick; what it picked counts as
// given to the driver's editor).
void answerEntryDialogs(ModalInterceptor& modals, RandomWalk& walk, EntryDriver& driver,
                        const QStringList& picks);
// The price dialog answered with one of a few prices, below and above the price it shows;
// `typed` hears the price typed. `lineQuantity` tells the quantity cell of the line the dialog
// prices, as it reads when the dialog opens: the dialog must show it (expectPriceDialogShows).
void answerPriceDialog(ModalInterceptor& modals, RandomWalk& walk,
                       std::function<void(const QString& typed)> typed,
                       std::function<QString()> lineQuantity);
// What the price dialog shows, held against the line it prices: the line's quantity as its
// quantity cell `lineQuantity` reads, a part of a unit too; and, once a new price passed
// (`price`), the amount that price gives that quantity, rounded once to the centavo.
void expectPriceDialogShows(QWidget& dialog, const QString& lineQuantity,
                            std::optional<platform::Money> price = std::nullopt);
// A walk's step that moves through the lines with Up, Down, Home or End.
RandomWalk::Step movingKeyStep(RandomWalk& walk, EntryDriver& driver, int weight = 2);

} // namespace support
