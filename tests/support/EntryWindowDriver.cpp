/*
 * Implements the shared driver actions: typing into grid cells through the grid's own text editor,
 * reading a row's cells into a ShownLine, finding window controls by object name to click or type
 * into them, reading posted stock-card rows back from the test database, and the type A discount
 * panel. Grid actions first give the grid focus and make the target cell current. Every control
 * lookup goes through control(), which records a test failure when the name is not found.
 * stockCardSince keeps its place in the caller's lastRow, so successive calls return only rows
 * posted since the previous one.
 */
#include "support/EntryWindowDriver.h"

#include "core/Conversions.h"
#include "core/entrygrid/EntryEditor.h"
#include "core/entrygrid/EntryGrid.h"
#include "platform/db/Recordset.h"
#include "platform/widgets/FlexGrid.h"
#include "support/EntryWalk.h"
#include "support/Figures.h"
#include "support/Keys.h"
#include "support/ReadyRules.h"
#include "support/TestDataFolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace support {

void EntryWindowDriver::typeInto(int row, int col, const QString& text) {
    EntryGrid& g = grid();
    g.SetGridFocus();
    g.SetCurrentCell(row, col);
    // The editor may already be open on this cell; PutTextBox is only asked for when it does not
    // have focus.
    if (QApplication::focusWidget() != g.txtEntry())
        g.PutTextBox();
    if (QApplication::focusWidget() != g.txtEntry())
        return; // the cell takes no editor
    // Selecting everything first makes the typed text replace the editor's contents instead of
    // being inserted into them; an empty text clears them with Delete.
    g.txtEntry()->selectAll();
    if (!text.isEmpty())
        type(text);
    else
        press(Qt::Key_Delete);
    // Return ends the entry through the editor's own key handling, not by setting the cell
    // directly.
    press(Qt::Key_Return);
}

bool EntryWindowDriver::leaveTypedText() {
    EntryGrid& g = grid();
    // An editor whose text equals what the current cell already holds counts as nothing left
    // behind, so an editor that was merely opened returns false.
    if (!g.EditorShown() || g.EditorText() == g.Text(g.Row(), g.Col()))
        return false;
    g.txtEntry()->setFocus();
    // The Up key moves off the cell, leaving the typed text behind without pressing Return.
    press(Qt::Key_Up);
    return true;
}

void EntryWindowDriver::cancelLine(int row) {
    grid().SetGridFocus();
    // The line is made current before the clear button is looked at, so the button's state is read
    // with that row selected.
    grid().SetCurrentCell(row, columns_.code);
    if (control("cmdClearRow")->isEnabled())
        click("cmdClearRow");
}

void EntryWindowDriver::changePrice(int row) {
    platform::FlexGrid& g = *grid().flexMSEntry();
    grid().SetGridFocus();
    const QRect cell = g.cellRect(row, columns_.amount);
    // cellRect comes back empty for a cell outside the visible area, and nothing is clicked then.
    if (cell.isEmpty())
        return; // scrolled away
    // The clicks go to the viewport, where the grid receives its mouse events; a plain click makes
    // the amount cell current before the double click arrives.
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, cell.center());
}

bool EntryWindowDriver::waitsForPatient() const {
    // A disabled grid is taken as the sign that the window has posted and wants a new patient.
    return !grid().flexMSEntry()->isEnabled();
}

bool EntryWindowDriver::complete(const ShownLine& line) const {
    return readiness::manualLine(line, readiness::Amount::AboveZero);
}

ShownLine EntryWindowDriver::line(int row) const {
    const EntryGrid& g = grid();
    ShownLine l;
    l.row = row;
    l.code = g.Text(row, columns_.code);
    l.description = g.Text(row, columns_.description);
    l.dosage = g.Text(row, columns_.dosage);
    l.quantity = g.Text(row, columns_.quantity);
    l.amount = g.Text(row, columns_.amount);
    // The numbers as the test reads what the cells show, never through the grid's own reader.
    l.stock = shownNumber(g.Text(row, columns_.stock));
    l.price = shownNumber(g.Text(row, columns_.price));
    // A negative column index means the window has no such column; the field then keeps its
    // default of 0 or false.
    if (columns_.discount >= 0)
        l.discount = shownNumber(g.Text(row, columns_.discount));
    if (columns_.discountMark >= 0)
        l.discounted = !g.Text(row, columns_.discountMark).trimmed().isEmpty();
    l.windowReady = ready(row);
    // complete() runs last because its rule reads the fields filled above, including windowReady.
    l.ready = complete(l);
    return l;
}

QList<ShownLine> EntryWindowDriver::lines() const {
    QList<ShownLine> shown;
    // Rows are scanned from 1 to Rows()-1, so row 0 is never read; blank rows are skipped, so the
    // row numbers in the result can have gaps.
    for (int row = 1; row < grid().Rows(); ++row)
        if (!grid().BlankRow(qint16(row)))
            shown.append(line(row));
    return shown;
}

QWidget* EntryWindowDriver::control(const char* name) const {
    auto* found = window().findChild<QWidget*>(QString::fromLatin1(name));
    // EXPECT_NE records a non-fatal failure and the test goes on; callers then get nullptr.
    EXPECT_NE(found, nullptr) << "no control " << name;
    return found;
}

void EntryWindowDriver::click(const char* name) const {
    auto* button = qobject_cast<QAbstractButton*>(control(name));
    // A missing control, one that is not a button, or a disabled button is ignored without a
    // click.
    if (button && button->isEnabled())
        QTest::mouseClick(button, Qt::LeftButton);
}

void EntryWindowDriver::enterIn(const char* box, const QString& text) const {
    auto* edit = qobject_cast<QLineEdit*>(control(box));
    if (!edit)
        return;
    edit->setFocus();
    edit->selectAll();
    // Same replace-then-Return pattern as typeInto, but keys go straight to the box.
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

QString EntryWindowDriver::boxText(const char* box) const {
    auto* edit = qobject_cast<QLineEdit*>(control(box));
    return edit ? edit->text().trimmed() : QString();
}

ShownTotals EntryWindowDriver::netIn(const QLabel* label) {
    // Only net is set; gross and discount stay unset. A blank label reads as 0.
    return {.net = figures::leading(label->text())};
}

QList<PostedLine> EntryWindowDriver::stockCardSince(TestDataFolder& folder, const QString& idNum,
                                                    qlonglong& lastRow) {
    db::Recordset rows =
        folder.query("SELECT StockCardID, ItemID, DosageID, Quantity, Amount, Discount, DoctorID, "
                     "AccountNum, UserID, HostID, Shift, TransDate, LocationID, RoomID, "
                     "PatientType, RequestSource, TransMark FROM Inventory.tbInvStockCard "
                     "WHERE IdNum = ? AND StockCardID > ? ORDER BY StockCardID",
                     {idNum, lastRow});
    QList<PostedLine> posted;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        // Each row advances lastRow, so after the loop it holds the largest StockCardID read.
        // Example: lastRow 12 with rows 13 and 15 returns two lines and leaves 15; an empty result
        // leaves it unchanged.
        lastRow = rows.field("StockCardID").toLongLong();
        posted.append({.item = rows.text("ItemID"),
                       .dosage = rows.text("DosageID"),
                       .quantity = rows.field("Quantity").toDouble(),
                       .amount = figures::stored(rows.field("Amount")),
                       .discount = figures::stored(rows.field("Discount")),
                       .doctor = rows.text("DoctorID"),
                       .account = rows.text("AccountNum"),
                       .stamps = stampsOf(rows)});
    }
    return posted;
}

QStringList TypeADiscountDriver::discountRates() const {
    QStringList listed;
    if (auto* rates = qobject_cast<QComboBox*>(control("cmbA")))
        for (int i = 0; i < rates->count(); ++i)
            listed << rates->itemText(i);
    return listed;
}

bool TypeADiscountDriver::applyDiscount(const QString& rate) {
    auto* typeA = qobject_cast<QCheckBox*>(control("chkTypeA"));
    if (!typeA || !typeA->isEnabled())
        return false;
    // A click toggles the box, so it is clicked only when unticked, keeping an already ticked box
    // ticked.
    if (!typeA->isChecked())
        QTest::mouseClick(typeA, Qt::LeftButton);
    qobject_cast<QComboBox*>(control("cmbA"))->setCurrentText(rate);
    click("cmdApplyA");
    return true;
}

bool TypeADiscountDriver::removeDiscount() {
    auto* typeA = qobject_cast<QCheckBox*>(control("chkTypeA"));
    if (!typeA || !typeA->isEnabled() || !typeA->isChecked())
        return false;
    // Unticking the box is the removal; false when it was not ticked or cannot be changed.
    QTest::mouseClick(typeA, Qt::LeftButton);
    return true;
}

ShownTotals TypeADiscountDriver::totals() const {
    auto number = [this](const char* label) {
        // Each total is the figure its label begins with, read by the tests' own parser.
        return figures::leading(qobject_cast<QLabel*>(control(label))->text());
    };
    return {
        .gross = number("lblGross"), .discount = number("lblDiscount"), .net = number("lblNet")};
}

} // namespace support
