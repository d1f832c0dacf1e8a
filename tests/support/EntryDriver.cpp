/*
 * Drives an entry window the way a pharmacist would, with simulated keys and clicks on its grid,
 * editor, boxes and buttons, and installs answers for the modal dialogs that entry steps can open.
 * The driver keeps `given_`, the texts put into the grid's editor that may still stand there
 * uncommitted. Every action aimed at a cell first calls forgetGiven, which drops that list once
 * the editor is closed or stands on another cell, so expectEditorShowsItsCell only excuses the
 * current step's input. The dialog answers note each choice in the walk's trail, and the pick-list
 * answer passes what it picked back through gave.
 */
#include "support/EntryDriver.h"

#include "core/entrygrid/EntryEditor.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/frmOverQty.h"
#include "core/frmOverStock.h"
#include "core/frmPriceInOut.h"
#include "platform/widgets/FlexGrid.h"
#include "suite/PickListDialog.h"
#include "support/Figures.h"
#include "support/Keys.h"
#include "support/Pesos.h"
#include "support/PickList.h"
#include "support/PricingRules.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace support {

// Row 0 is the heading, so a grid of 4 rows has 3 lines.
int EntryDriver::lines() const {
    return entry_.Rows() - 1;
}

QString EntryDriver::cell(int row, int col) const {
    return entry_.Text(row, col);
}

// The list survives only while the editor is open on exactly this cell. Once the editor is closed
// or has moved, what was given was either committed or dropped, so it no longer explains what the
// editor shows.
void EntryDriver::forgetGiven(int row, int col) {
    if (!entry_.EditorShown() || entry_.Row() != row || entry_.Col() != col)
        given_.clear();
}

void EntryDriver::typeInto(int row, int col, const QString& text) {
    forgetGiven(row, col);
    entry_.SetCurrentCell(row, col);
    // PutTextBox is called only when moving to the cell left no editor shown, so an editor already
    // open there keeps its text until the select-all below.
    if (!entry_.EditorShown())
        entry_.PutTextBox();
    // A click into the cell gives an editor standing there the focus back from a button.
    if (entry_.EditorShown() && QApplication::focusWidget() != entry_.txtEntry())
        entry_.txtEntry()->setFocus();
    // If the cell takes no editor, or the focus could not be moved into it, typed keys would land
    // elsewhere, so the step does nothing.
    if (!entry_.EditorShown() || QApplication::focusWidget() != entry_.txtEntry())
        return;
    // Selecting everything first makes the typed text replace what the editor shows instead of
    // being inserted into it.
    entry_.txtEntry()->selectAll();
    support::type(text);
    // The text is recorded before Enter because the commit may change it or refuse it.
    given_ << entry_.txtEntry()->text();
    support::press(Qt::Key_Return);
    // A refused commit leaves the editor open with the text as the commit made it (a scanned
    // barcode becomes its item's code): still the pharmacist's, not yet the cell's.
    if (entry_.EditorShown() && entry_.Row() == row && entry_.Col() == col)
        given_ << entry_.txtEntry()->text();
}

void EntryDriver::spaceOn(int row, int col) {
    forgetGiven(row, col);
    entry_.SetCurrentCell(row, col);
    // The key goes to the grid widget rather than the editor, so this works whether or not an
    // editor is open.
    QTest::keyClick(entry_.flexMSEntry(), Qt::Key_Space);
}

void EntryDriver::press(int key) {
    // With no editor open, the grid takes the focus so the key moves its current cell.
    if (!entry_.EditorShown())
        entry_.flexMSEntry()->setFocus();
    // The cell is read before the key, so the given texts are kept only if the editor is still
    // open on that same cell afterwards.
    const int row = entry_.Row();
    const int col = entry_.Col();
    support::press(Qt::Key(key));
    forgetGiven(row, col);
}

void EntryDriver::click(const char* button, int row, int col) {
    // Row 0 leaves the current cell as it is; any other row makes that cell current before the
    // click.
    if (row > 0) {
        forgetGiven(row, col);
        entry_.SetCurrentCell(row, col);
    }
    auto* b = window_.findChild<QAbstractButton*>(QString::fromLatin1(button));
    // A button that is missing, disabled or hidden is skipped without failing, so a step naming
    // such a button does nothing.
    if (b && b->isEnabled() && b->isVisible())
        QTest::mouseClick(b, Qt::LeftButton);
}

QString EntryDriver::text(const char* name) const {
    // A line box with that name wins over a label with that name; with neither, the result is a
    // null QString.
    if (auto* box = window_.findChild<QLineEdit*>(QString::fromLatin1(name)))
        return box->text();
    auto* label = window_.findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QString();
}

void EntryDriver::typeInBox(const char* name, const QString& text) {
    auto* box = window_.findChild<QLineEdit*>(QString::fromLatin1(name));
    if (!box || !box->isEnabled())
        return;
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

void answerEntryDialogs(ModalInterceptor& modals, RandomWalk& walk, EntryDriver& driver,
                        const QStringList& picks) {
    modals.on<frmOverStock>([&walk](frmOverStock&) {
        const QString choice = walk.pick(QStringList{"1", "2", "X"});
        walk.note(QStringLiteral("   over stock: %1").arg(choice));
        frmOverStock::setChoice(choice);
        return int(QDialog::Accepted);
    });
    modals.on<frmOverQty>([&walk](frmOverQty&) {
        // The large-quantity dialog gets choice 1 when walk.chance(60) holds and choice 2
        // otherwise.
        const qint16 choice = walk.chance(60) ? 1 : 2;
        walk.note(QStringLiteral("   large quantity: %1").arg(choice));
        frmOverQty::setChoice(choice);
        return int(QDialog::Accepted);
    });
    modals.on(QStringLiteral("PickListDialog"), [&walk, &driver, picks](QDialog& list) {
        // When walk.chance(25) holds, an empty code is passed to pickFromList instead of one of
        // `picks`.
        const QString code = walk.chance(25) ? QString() : walk.pick(picks);
        const int result = pickFromList(list, code);
        const QString picked = static_cast<suite::PickListDialog&>(list).picked();
        walk.note(QStringLiteral("   pick list: \"%1\" gives \"%2\"").arg(code, picked));
        // The pick fills the editor without committing it, so it joins the driver's given texts.
        driver.gave(picked);
        return result;
    });
}

void answerPriceDialog(ModalInterceptor& modals, RandomWalk& walk,
                       std::function<void(const QString& typed)> typed,
                       std::function<QString()> lineQuantity) {
    modals.on<frmPriceInOut>([&walk, typed, lineQuantity](frmPriceInOut& d) {
        // Now and then an amount a rate or a share leaves between centavos.
        const QString price = walk.pick(
            QStringList{"3.00", "260", "1", "12.75", "45.5", "33.33", "1234.57", "405.05"});
        walk.note(QStringLiteral("   new price: %1").arg(price));
        // `typed` may be an empty std::function and is then skipped.
        if (typed)
            typed(price);
        // The quantity is read before the dialog is answered, as the cell reads while the dialog
        // is open.
        const QString quantity = lineQuantity();
        d.show();
        expectPriceDialogShows(d, quantity);
        auto* box = d.findChild<QLineEdit*>(QStringLiteral("txtNewPrice"));
        box->selectAll();
        QTest::keyClicks(box, price);
        QTest::keyClick(box, Qt::Key_Return);
        // A price below the actual one is refused and that one put back.
        if (box->text() == price)
            expectPriceDialogShows(d, quantity, figures::read(price));
        QTest::keyClick(d.findChild<QLineEdit*>(QStringLiteral("txtTotalAmount")), Qt::Key_Return);
        // The dialog's result after Enter in the total box becomes the intercepted modal's result.
        return d.result();
    });
}

void expectPriceDialogShows(QWidget& dialog, const QString& lineQuantity,
                            std::optional<platform::Money> price) {
    // Reading the "text" property serves a label and a line box alike. A missing widget yields
    // "<no name>", which then appears in the failure message.
    const auto shown = [&dialog](const char* name) {
        const QWidget* w = dialog.findChild<QWidget*>(QString::fromLatin1(name));
        return w ? w->property("text").toString() : QStringLiteral("<no %1>").arg(name);
    };
    const double quantity = figures::number(lineQuantity);
    EXPECT_EQ(figures::number(shown("lblQuantity")), quantity)
        << "the price dialog over a line of \"" << lineQuantity.toStdString()
        << "\" shows the quantity \"" << shown("lblQuantity").toStdString() << "\"";
    // Without a price, only the quantity is checked.
    if (!price)
        return;
    const std::optional<platform::Money> total = figures::shown(shown("txtTotalAmount"));
    EXPECT_EQ(total, std::optional(pricing::atPrice(*price, quantity).amount))
        << "the price dialog prices " << lineQuantity.toStdString() << " at "
        << figures::plain(*price).toStdString() << " to \"" << shown("txtTotalAmount").toStdString()
        << "\"";
}

RandomWalk::Step movingKeyStep(RandomWalk& walk, EntryDriver& driver, int weight) {
    return {QStringLiteral("key"), weight, [&walk, &driver] {
                const auto key =
                    walk.pick(QList<Qt::Key>{Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End});
                driver.press(key);
                // The step's trail text is the key code in hex, so Key_Up is noted as "1000013".
                return QString::number(int(key), 16);
            }};
}

} // namespace support
