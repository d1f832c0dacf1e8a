/*
 * Runs a random walk over a manual drug-entry window: steps type codes, dosages and quantities,
 * change prices, discounts, rates and doctors, and the dialogs they raise are answered at random,
 * with check() comparing each shown line and total against the pricing rules after every step.
 * run() goes patient by patient: it takes a patient, reads stock, runs a batch of steps, mostly
 * completes the lines, then saves or prints through finish(), which compares what posted, and any
 * slip, with the lines shown. State shared across steps: rate_ (the discount in force),
 * changedPrice_ (prices set through the price dialog, by row) and typedPrice_ (what that dialog
 * was given), reset after each posting.
 */
#include "support/ManualEntryWalk.h"

#include "core/LineLimits.h"
#include "core/entrygrid/EntryEditor.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/frmOverQty.h"
#include "core/frmOverStock.h"
#include "core/frmPriceInOut.h"
#include "support/EntryDriver.h"
#include "support/EntryWalk.h"
#include "support/Figures.h"
#include "support/Keys.h"
#include "support/MoneySweep.h"
#include "support/PdfPrinter.h"
#include "support/Pesos.h"
#include "support/PickList.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <iostream>

namespace support {
namespace {

// The pick-list answer never uses the last entry, "ZZ", but the dosage step types it;
// completeLines replaces it as it does an empty dosage.
const QStringList kDosages = {"TID", "BID", "OD", "QID", "Q6H", "HS", "PRN", "ZZ"};

// Quantities as a pharmacist types them: mostly a few units, now and then nothing, a fraction,
// more than the stock or than the size limits.
QString anyQuantity(RandomWalk& walk) {
    // Out of 20: 0 to 15 give 1 to 12, 16 gives "2.5", 17 gives "0", 18 gives 30 to 69, and 19
    // gives "101".
    const int kind = walk.below(20);
    if (kind < 16)
        return QString::number(1 + walk.below(12));
    if (kind < 17)
        return QStringLiteral("2.5");
    if (kind < 18)
        return QStringLiteral("0");
    if (kind < 19)
        return QString::number(30 + walk.below(40));
    return QStringLiteral("101");
}

using pricing::Money;

// A total the window does not show prints as "none", so the report shows it missing rather than
// blank.
QString money(const std::optional<Money>& m) {
    return m ? m->toString() : QStringLiteral("none");
}

// The lines as the window shows them, for a failure's report.
std::string describe(const EntryWindowDriver& driver) {
    QString text = QStringLiteral("The lines shown:\n");
    for (const ShownLine& l : driver.lines())
        text += QStringLiteral("  %1 | %2 | %3 | %4 | qty %5 | stock %6 | price %7 | amount %8 | "
                               "discount %9%10%11\n")
                    .arg(l.row)
                    .arg(l.code, l.description, l.dosage, l.quantity)
                    .arg(l.stock)
                    .arg(l.price)
                    .arg(l.amount)
                    .arg(l.discount)
                    .arg(l.discounted ? QStringLiteral(" *") : QString(),
                         l.ready ? QStringLiteral(" ready") : QString());
    const ShownTotals t = driver.totals();
    text += QStringLiteral("  totals: gross %1, discount %2, net %3\n")
                .arg(money(t.gross), money(t.discount), money(t.net));
    return text.toStdString();
}

} // namespace

// IsSeniorDiscounted is set from takesDiscount over any value the master map holds; an empty
// barcode is passed as a null QVariant rather than an empty string.
TestDataFolder::Item WalkItem::row(const QVariantMap& master) const {
    QVariantMap columns = master;
    columns.insert(QStringLiteral("IsSeniorDiscounted"), takesDiscount ? 1 : 0);
    return {.id = code,
            .name = name,
            .desc = desc,
            .barcode = barcode.isEmpty() ? QVariant() : QVariant(barcode),
            .stock = stock,
            .priceIn = priceIn,
            .priceOut = priceOut,
            .inactive = inactive,
            .regulated = regulated,
            .master = columns};
}

const QList<WalkItem>& walkItems() {
    // Built once and returned by reference, so the pointers item() hands out stay valid for the
    // life of the program. The codes differ, so a lookup by code finds one item.
    static const QList<WalkItem> items = {
        {"660001", "", "CO-AMOXICLAV", "625MG TABLET", 200, 6.75, 7.75},
        {"660002", "4800066000012", "IBUPROFEN", "400MG TABLET", 50, 2.5, 3.35},
        {"660003", "4800066000029", "CEFAZOLIN", "1G VIAL", 5, 210, 231.45, false},
        {"660004", "4800066000036", "NALBUPHINE", "10MG/ML AMPULE", 20, 85, 86.5, false, false,
         true},
        {"660005", "", "FAMOTIDINE", "20MG TABLET", 40, 6.5, 7.5, true, true},
        {"660006", "4800066000043", "MEROPENEM", "1G VIAL", 3, 180.33, 199.99, false},
        {"660007", "4800066000050", "AMBROXOL", "15MG/5ML SYRUP", 100, 1.17, 1.23},
    };
    return items;
}

void addWalkItems(TestDataFolder& folder, const QVariantMap& master) {
    for (const WalkItem& item : walkItems())
        folder.addItem(item.row(master));
}

void offerTypeARates(TestDataFolder& folder, const QList<double>& rates) {
    // Every existing discount row is deleted first, so only the given rates are offered; an empty
    // list leaves none.
    folder.exec("DELETE FROM Inventory.tbPharmaDiscounts");
    for (double rate : rates)
        folder.addRow("Inventory.tbPharmaDiscounts", {{"Discount", rate}, {"TypeA", 1}});
}

// The rate is ignored: the in-patient price stands whatever the discount.
std::optional<Money> inPatientPrice(const pricing::ItemPrices& item, double) {
    return item.in;
}

// Item, rate and discount flag are ignored: the line is what pricing::atPrice makes of price and
// quantity alone.
pricing::Line atPrice(const pricing::ItemPrices&, Money price, double quantity, double, bool) {
    return pricing::atPrice(price, quantity);
}

QStringList ManualEntryWalk::refusals() {
    // The refusals any save may name, plus the one a code of no item gets.
    return postingRefusals() << QStringLiteral("Drug code not found!");
}

ManualEntryWalk::ManualEntryWalk(RandomWalk& walk, ModalInterceptor& modals, PdfPrinter& printer,
                                 TestDataFolder& folder, Window window)
    : walk_(walk), modals_(modals), printer_(printer), folder_(folder), w_(std::move(window)),
      driver_(w_.driver), messages_(walk) {
    // The handlers are registered before any step runs, so the dialogs of the very first step are
    // answered; the fingerprint reads this object's driver whenever the walk asks for it.
    answerDialogs();
    walk_.setFingerprint([this] { return fingerprint(); });
}

QString ManualEntryWalk::fingerprint() const {
    // Each shown line's fields, the three totals, whether the window waits for a patient and the
    // doctor shown, joined by '#' into one string.
    QStringList shown;
    for (const ShownLine& l : driver_.lines())
        shown << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                     .arg(l.row)
                     .arg(l.code, l.dosage, l.quantity, l.amount)
                     .arg(l.price)
                     .arg(l.discount)
                     .arg(l.discounted);
    const ShownTotals t = driver_.totals();
    shown << money(t.gross) << money(t.discount) << money(t.net)
          << (driver_.waitsForPatient() ? QStringLiteral("waits") : QStringLiteral("open"));
    if (const auto doctor = driver_.doctorShown())
        shown << *doctor;
    return shown.join(QLatin1Char('#'));
}

const pricing::ItemPrices& ManualEntryWalk::prices(const QString& code) {
    // Cached by trimmed code, so a code with blanks and the same code without them share one
    // lookup in the folder.
    const QString key = code.trimmed();
    if (!prices_.contains(key))
        prices_.insert(key, pricing::itemPrices(folder_, key));
    return prices_[key];
}

const WalkItem* ManualEntryWalk::item(const QString& code) const {
    // A linear search; the pointer points into the static list of walkItems().
    for (const WalkItem& i : walkItems())
        if (i.code == code)
            return &i;
    return nullptr;
}

void ManualEntryWalk::readStock() {
    // Read before each patient's steps; check() compares each line's stock with these figures.
    for (const WalkItem& i : walkItems())
        stock_.insert(i.code, folder_.stockOnHand(i.code));
}

int ManualEntryWalk::rowWhere(const std::function<bool(const ShownLine&)>& wanted,
                              const std::function<int()>& otherwise) {
    QList<int> rows;
    for (const ShownLine& l : driver_.lines())
        if (wanted(l))
            rows << l.row;
    // 85 times in 100 a matching row, when there is one; otherwise the fallback, which may be a
    // row that does not match, such as an empty one.
    return !rows.isEmpty() && walk_.chance(85) ? walk_.pick(rows) : otherwise();
}

int ManualEntryWalk::itemRow() {
    return rowWhere([](const ShownLine& l) { return !l.code.trimmed().isEmpty(); },
                    [this] { return anyRow(); });
}

// A row with a code and a quantity above 0, else one with a code, else any row.
int ManualEntryWalk::pricedRow() {
    return rowWhere(
        [](const ShownLine& l) {
            return !l.code.trimmed().isEmpty() && figures::number(l.quantity) > 0;
        },
        [this] { return itemRow(); });
}

int ManualEntryWalk::anyRow() {
    // Rows() less one is the highest line number. 90 times in 100 one of the first six lines, or
    // of all of them when there are fewer; else any line. With 20 lines: mostly 1 to 6, otherwise
    // 1 to 20.
    const int lines = driver_.grid().Rows() - 1;
    return walk_.chance(90) ? 1 + walk_.below(std::min(6, lines)) : 1 + walk_.below(lines);
}

// The dialogs a step may bring up, answered at random as a pharmacist would.
void ManualEntryWalk::answerDialogs() {
    modals_.on(QStringLiteral("PickListDialog"), [this](QDialog& list) {
        QString code;
        // A dosage list gets a dosage other than the last, any other list an item's code; 20 times
        // in 100 the answer is no code at all.
        if (list.windowTitle().contains(QStringLiteral("Dosage"))) {
            if (walk_.chance(80))
                code = walk_.pick(kDosages.mid(0, kDosages.size() - 1));
        } else if (walk_.chance(80)) {
            code = walk_.pick(walkItems()).code;
        }
        walk_.note(QStringLiteral("   %1: \"%2\"").arg(list.windowTitle(), code));
        return pickFromList(list, code);
    });
    modals_.on<frmOverStock>([this](frmOverStock& d) {
        d.show();
        // Mostly the quantity is kept: a pharmacist who typed it means it.
        const int pick = walk_.below(5);
        const int choice = pick < 3 ? 0 : pick - 2;
        walk_.note(QStringLiteral("   over stock: %1").arg(QStringList{"1", "2", "X"}[choice]));
        // Up for "X", Down for "2" and no key for "1"; Enter then takes the selection.
        if (choice == 2)
            QTest::keyClick(&d, Qt::Key_Up);
        else if (choice == 1)
            QTest::keyClick(&d, Qt::Key_Down);
        QTest::keyClick(&d, Qt::Key_Return);
        return d.result();
    });
    modals_.on<frmOverQty>([this](frmOverQty& d) {
        const bool yes = walk_.chance(60);
        walk_.note(QStringLiteral("   large line: %1").arg(yes ? "yes" : "no"));
        // The dialog's own button handlers are called directly instead of clicking; 60 times in
        // 100 the answer is yes.
        yes ? d.imgYes_Click(0) : d.imgNo_Click(0);
        return d.result();
    });
    modals_.on<frmPriceInOut>([this](frmPriceInOut& d) {
        d.show();
        auto* price = d.findChild<QLineEdit*>(QStringLiteral("txtNewPrice"));
        // The price the dialog shows as the actual one, to type around: now and then below it,
        // which is refused and put back.
        const Money actual = frmPriceInOut::ItemPrice();
        // 20 times in 100 half the actual price, rounded down to a whole centavo; otherwise 1 to
        // 2000 centavos above it. An actual price of 86.50 gives 43.25, or 86.51 to 106.50.
        const Money typed = walk_.chance(20) ? Money::fromCentavos(actual.centavos() / 2)
                                             : actual + Money::fromCentavos(1 + walk_.below(2000));
        walk_.note(QStringLiteral("   new price: %1").arg(typed.toString()));
        // Left for the price step, which works out from it the price the line must end with.
        typedPrice_ = typed.toString();
        // The line priced: its quantity, a part of a unit too, is what the dialog shows and
        // prices.
        const EntryGrid& grid = driver_.grid();
        // The quantity comes from the grid's current row, the line the price change started on.
        const QString quantity = grid.Text(grid.Row(), driver_.columns().quantity);
        expectPriceDialogShows(d, quantity);
        // At most three tries until the dialog is accepted: the first types the chosen price, the
        // later ones retype what the box holds, such as the actual price put back after a refused
        // one.
        for (int attempt = 0; attempt < 3 && d.result() != QDialog::Accepted; ++attempt) {
            const QString text = attempt == 0 ? typed.toString() : price->text();
            price->setFocus();
            price->selectAll();
            QTest::keyClicks(price, text);
            QTest::keyClick(price, Qt::Key_Return);
            // A price that passes moves on to the total, where Enter proceeds.
            if (price->text() == text) {
                expectPriceDialogShows(d, quantity, figures::read(text));
                QTest::keyClick(d.findChild<QLineEdit*>(QStringLiteral("txtTotalAmount")),
                                Qt::Key_Return);
            }
        }
        return d.result();
    });
}

QList<RandomWalk::Step> ManualEntryWalk::steps() {
    EntryWindowDriver& d = driver_;
    // A step that changes cells without typing into the editor: an editor still open over a cell
    // that changed shows the cell's new text.
    auto byProgram = [this](std::function<QString()> action) {
        return [this, action] {
            EntryGrid& g = driver_.grid();
            const bool open = g.EditorShown();
            const int row = g.Row();
            const int col = g.Col();
            const QString before = g.Text(row, col);
            const QString said = action();
            // The editor is compared only when it is still open over the same cell and that cell's
            // text changed; a step that moved or closed the editor is not checked.
            if (open && g.EditorShown() && g.Row() == row && g.Col() == col &&
                g.Text(row, col) != before) {
                EXPECT_EQ(g.EditorText(), g.Text(row, col))
                    << "the editor over line " << row << " shows another value than its cell";
            }
            return said;
        };
    };
    QList<RandomWalk::Step> list = {
        {"code", w_.codeWeight,
         [this, &d] {
             const int row = anyRow();
             // Another item than the line holds (the next one): the same changes nothing.
             const QList<WalkItem>& items = walkItems();
             // If the item drawn is the one the line already holds, the next one is taken,
             // wrapping: the last item gives the first.
             qsizetype pick = walk_.below(int(items.size()));
             if (items[pick].code == d.grid().Text(row, d.columns().code).trimmed())
                 pick = (pick + 1) % items.size();
             const WalkItem& it = items[pick];
             QString text;
             // Out of 10: 0 and 1 give the code, 2 the code after a blank, 3 to 7 the barcode
             // where barcodes are on and the item has one, 8 four letters of the name or a code of
             // no item, and 9 leaves the text empty.
             const int kind = walk_.below(10);
             // Mostly the label a scanner reads, the code where the item has none; now and
             // then the code of an item with a barcode, which is refused.
             if (kind < 2)
                 text = it.code;
             else if (kind < 3)
                 text = QStringLiteral(" ") + it.code;
             else if (kind < 8)
                 text = it.barcode.isEmpty() || !w_.barcodes ? it.code : it.barcode;
             else if (kind < 9)
                 text = walk_.chance(50) ? it.name.left(4) : QStringLiteral("669999");
             d.typeCode(row, text);
             return QStringLiteral("line %1: \"%2\"").arg(row).arg(text);
         }},
        {"dosage", 4,
         [this, &d] {
             const int row = itemRow();
             const QString text = walk_.pick(kDosages);
             d.typeDosage(row, text);
             return QStringLiteral("line %1: \"%2\"").arg(row).arg(text);
         }},
        {"quantity", 6,
         [this, &d] {
             const int row = itemRow();
             QString text = anyQuantity(walk_);
             // A quantity equal to the cell gets one more; "2.5" fails toInt, which gives 0, so
             // "1" is typed.
             if (text == d.grid().Text(row, d.columns().quantity).trimmed())
                 text = QString::number(text.toInt() + 1); // the same changes nothing
             d.typeQuantity(row, text);
             return QStringLiteral("line %1: \"%2\"").arg(row).arg(text);
         }},
        // More than a line holds (a quantity cell takes digits and a point only): refused with a
        // word before any question, the line as it was.
        {"quantity past the bound", 1,
         [this, &d] {
             const int row = itemRow();
             // One of three fixed quantities, each five digits long.
             const QString text = walk_.pick(QStringList{"32768", "99999", "40000"});
             // The line's cells as they read: code, quantity, amount.
             const auto cells = [&d, row] {
                 const EntryLines::Columns& c = d.columns();
                 return QStringList{d.grid().Text(row, c.code), d.grid().Text(row, c.quantity),
                                    d.grid().Text(row, c.amount)};
             };
             const QStringList before = cells();
             // Questions shown so far, so the count afterwards proves this quantity raised none.
             const int questions = modals_.shown(QStringLiteral("frmOverStock")) +
                                   modals_.shown(QStringLiteral("frmOverQty"));
             // Messages from earlier steps are drained so that only this step's messages are
             // compared.
             messages_.take();
             d.typeQuantity(row, text);
             // A line that takes no quantity (a discontinued one) opens no editor and says
             // nothing; one that does keeps what was typed in its editor.
             const bool kept = d.grid().EditorShown() && d.grid().EditorText() == text;
             QStringList said;
             for (const WalkMessages::Box& box : messages_.take())
                 said << box.call.prompt;
             // Counted for run(), which after 4 or more of these steps expects at least one
             // refusal.
             ++pastBound_;
             pastBoundRefused_ += kept ? 1 : 0;
             EXPECT_EQ(said, kept ? QStringList{limits::kQuantityTooLargeMessage} : QStringList{})
                 << "line " << row << ": \"" << text.toStdString() << "\"";
             EXPECT_EQ(modals_.shown(QStringLiteral("frmOverStock")) +
                           modals_.shown(QStringLiteral("frmOverQty")),
                       questions)
                 << "a question asked of a quantity no line holds";
             EXPECT_EQ(cells(), before) << "line " << row << " changed";
             return QStringLiteral("line %1: \"%2\"").arg(row).arg(text);
         },
         2},
        {"cancel line", 1, byProgram([this, &d] {
             const int row = itemRow();
             d.cancelLine(row);
             // A cancelled line that is now blank loses the price recorded for it; a line that
             // still holds an item keeps it.
             if (d.grid().BlankRow(qint16(row)))
                 changedPrice_.remove(row);
             return QStringLiteral("line %1").arg(row);
         })},
    };
    // The patient looked up again with lines in the grid.
    list.append({"patient again", w_.patientAgain ? 1 : 0, byProgram([&d] {
                     d.takePatient();
                     return QString();
                 })});
    // The price, discount, rate and doctor steps are added only where the window has that control.
    if (d.hasPriceChange()) {
        list.append({"price", 2, byProgram([this, &d] {
                         const int row = pricedRow();
                         // Reset, so a change that brings up no dialog leaves no price from an
                         // earlier one.
                         typedPrice_.reset();
                         d.changePrice(row);
                         const QString code = d.grid().Text(row, d.columns().code).trimmed();
                         if (typedPrice_ && prices(code).found) {
                             // The dialog's actual price is the item's in-patient price: below
                             // it, the dialog puts that price back.
                             const Money floor = prices(code).in;
                             const Money typed = *figures::read(*typedPrice_);
                             // The row keeps the typed price where pricing::priceTaken takes it
                             // against the in-patient price, and that price otherwise.
                             changedPrice_.insert(row, pricing::priceTaken(floor, typed) ? typed
                                                                                         : floor);
                         }
                         return QStringLiteral("line %1").arg(row);
                     })});
    }
    if (!d.discountRates().isEmpty()) {
        list.append({"discount", 2, byProgram([this, &d] {
                         const QString rate = walk_.pick(d.discountRates());
                         // rate_ changes only when the window took the discount; "10%" becomes 10.
                         if (d.applyDiscount(rate))
                             rate_ = figures::number(QString(rate).remove('%'));
                         return rate;
                     })});
        list.append({"no discount", 1, byProgram([this, &d] {
                         if (d.removeDiscount())
                             rate_ = 0;
                         return QString();
                     })});
    }
    if (d.hasRateBox()) {
        list.append({"rate", 1, byProgram([this, &d] {
                         const QString typed =
                             walk_.pick(QStringList{"0", "5", "10", "15", "20", "100", "150"});
                         d.typeRate(typed);
                         // rate_ follows what the box ends with: "150" leaves 0, "15" leaves 15.
                         if (typed.toDouble() > 100) {
                             // Not taken: the box keeps the focus until the rate is put right.
                             d.typeRate(QStringLiteral("0"));
                             rate_ = 0;
                         } else {
                             rate_ = typed.toDouble();
                         }
                         return typed;
                     })});
    }
    if (!w_.doctors.isEmpty()) {
        list.append({"doctor", 1, byProgram([this, &d] {
                         QStringList others = w_.doctors;
                         // Another doctor than the one shown, unless the shown one is the only
                         // doctor.
                         others.removeAll(d.doctorShown().value_or(QString()));
                         const QString code = walk_.pick(others.isEmpty() ? w_.doctors : others);
                         d.takeDoctor(code);
                         return code;
                     })});
    }
    // The window's own extra steps are wrapped like the rest, so they get the editor check too.
    for (const RandomWalk::Step& step : w_.more)
        list.append({step.name, step.weight, byProgram(step.run)});
    return list;
}

void ManualEntryWalk::check() {
    // The complete lines' priced figures, whose sum the window's totals must equal.
    QList<pricing::Line> ready;
    for (const ShownLine& l : driver_.lines()) {
        // The walk's rule says which lines are complete; the window's own test must agree.
        EXPECT_EQ(l.windowReady, l.ready)
            << "line " << l.row << ": the window takes the line for "
            << (l.windowReady ? "complete" : "incomplete") << ", the rule for "
            << (l.ready ? "complete" : "incomplete");
        // A line with no code is still checked for completeness above, then skipped.
        if (l.code.isEmpty())
            continue;
        SCOPED_TRACE(QStringLiteral("line %1 (%2)").arg(l.row).arg(l.code).toStdString());
        EXPECT_EQ(l.code, l.code.trimmed()) << "a code posted with blanks";
        // Looked up by trimmed code, so a code posted with blanks still finds its item after that
        // failure.
        const WalkItem* it = item(l.code.trimmed());
        if (!it) {
            ADD_FAILURE() << "the line holds a code of no item";
            continue;
        }
        EXPECT_FALSE(it->inactive) << "a line holds an inactive item";
        // The code and the item's data come from one lookup.
        EXPECT_EQ(l.description, it->description());
        EXPECT_DOUBLE_EQ(l.stock, stock_.value(it->code));
        // With no expected price from the window's rule, the unit price goes unchecked.
        const std::optional<Money> expected = price(l);
        if (expected) {
            EXPECT_EQ(figures::stored(l.price), *expected) << "the line's unit price";
        }
        if (!l.ready)
            continue;
        const pricing::Line p = priced(l);
        const std::optional<Money> amount = shownMoney(l.amount);
        // The amount must show exactly two decimals and equal the rule's amount: "12.50" passes,
        // "12.5" fails.
        EXPECT_TRUE(
            QRegularExpression(QStringLiteral("^\\d+\\.\\d\\d$")).match(l.amount).hasMatch() &&
            amount && *amount == p.amount)
            << "quantity " << l.quantity.toStdString() << " at " << l.price << " shows \""
            << l.amount.toStdString() << "\" where the rules make " << p.text().toStdString();
        // A negative column index means the window has no discount column.
        if (driver_.columns().discount >= 0) {
            EXPECT_EQ(figures::stored(l.discount), p.discount) << "the line's discount";
        }
        ready.append(p);
    }
    // Every manual window shows its total; the gross and discount totals are compared where the
    // window shows them.
    const pricing::Line sum = pricing::total(ready);
    const ShownTotals shown = driver_.totals();
    if (!shown.net) {
        ADD_FAILURE() << "the window shows no total";
        return;
    }
    // The lines are written to stderr once any failure exists or the total differs, before the
    // total's own failure is reported.
    if (::testing::Test::HasFailure() || *shown.net != sum.amount)
        std::cerr << describe(driver_) << std::flush;
    EXPECT_EQ(*shown.net, sum.amount) << "the total";
    if (shown.discount) {
        EXPECT_EQ(*shown.discount, sum.discount) << "the discount total";
    }
    if (shown.gross) {
        EXPECT_EQ(*shown.gross, sum.gross) << "the gross total";
    }
}

// The unit price a line must show: a price the walk's price change took (until the line goes
// back to its item's), else the item's price by the window's rule.
std::optional<Money> ManualEntryWalk::price(const ShownLine& line) {
    // A recorded price is dropped once the line shows its list price again, and from then on the
    // list price is expected.
    const std::optional<Money> list = w_.listPrice(prices(line.code), rate_);
    // No list price: nothing is expected, and a recorded price is kept.
    if (!list)
        return list;
    if (figures::stored(line.price) == *list)
        changedPrice_.remove(line.row);
    return changedPrice_.contains(line.row) ? changedPrice_[line.row] : *list;
}

pricing::Line ManualEntryWalk::priced(const ShownLine& line) {
    // Falls back to the shown price when none is expected, so such a line can still be priced.
    return w_.rule(prices(line.code), price(line).value_or(figures::stored(line.price)),
                   figures::number(line.quantity), rate_, line.discounted);
}

bool ManualEntryWalk::complete(int row) const {
    for (const ShownLine& l : driver_.lines())
        if (l.row == row)
            return l.ready;
    return false;
}

void ManualEntryWalk::completeLines() {
    walk_.note(QStringLiteral("complete the lines"));
    for (const ShownLine& l : driver_.lines()) {
        const WalkItem* it = item(l.code.trimmed());
        // Complete lines, codes of no item and inactive items are left as they stand.
        if (l.ready || !it || it->inactive)
            continue;
        if (l.dosage.trimmed().isEmpty() || l.dosage == QLatin1String("ZZ")) {
            walk_.note(QStringLiteral("  dosage of line %1: OD").arg(l.row));
            driver_.typeDosage(l.row, QStringLiteral("OD"));
        }
        // Asked again: the dosage just typed may have completed the line.
        if (!complete(l.row)) {
            // A quantity between 1 and the stock, at most 5: stock 3 gives 1 to 3, stock 0 gives
            // 1, stock 200 gives 1 to 5.
            const int most = std::clamp(int(stock_.value(it->code)), 1, 5);
            const QString q = QString::number(1 + walk_.below(most));
            walk_.note(QStringLiteral("  quantity of line %1: %2").arg(l.row).arg(q));
            driver_.typeQuantity(l.row, q);
        }
    }
    // After the lines, a window with doctors and none shown gets the first doctor in its list.
    if (!w_.doctors.isEmpty() && driver_.doctorShown().value_or(QString()).isEmpty())
        driver_.takeDoctor(w_.doctors.first());
}

bool ManualEntryWalk::run(int count) {
    int done = 0;
    QList<RandomWalk::Step> all;
    // Each round takes a patient, runs 4 to 27 steps (fewer once count is nearly reached) and
    // saves; count counts steps, not patients.
    while (done < count) {
        driver_.takePatient();
        if (all.isEmpty())
            all = steps(); // the window's own controls decide its steps
        readStock();
        // Lines posted before this point are drained and dropped, so finish() compares only what
        // its own save posts.
        driver_.newlyPosted();
        check();
        const int n = std::min(count - done, 4 + walk_.below(24));
        // check() runs after every step; a false return ends the walk at once.
        if (!walk_.run(n, all, [this] { check(); }))
            return false;
        done += n;
        // Mostly the lines are made whole before the save; now and then saved as they stand.
        if (walk_.chance(70))
            completeLines();
        check();
        finish();
        // Any failure so far, from a step or from the save, ends the walk here with a report.
        if (::testing::Test::HasFailure()) {
            walk_.reportFailure(QStringLiteral("at its save"));
            return false;
        }
    }
    // Checked once, after every round has been saved.
    expectWholeCentavos(folder_.connection());
    // A walk that typed past the bound often enough saw it refused on a line that takes a
    // quantity.
    if (pastBound_ >= 4) {
        EXPECT_GT(pastBoundRefused_, 0) << "no quantity past the bound was refused";
    }
    walk_.finish(w_.test);
    return !::testing::Test::HasFailure();
}

void ManualEntryWalk::finish() {
    // The save enters text left in the editor first, as Enter would (the windows' own tests walk
    // that); the walk saves the lines as they stand.
    if (driver_.leaveTypedText())
        walk_.note(QStringLiteral("typed text left behind"));
    // The lines before the save show whether a refused save changed them; the lines the driver
    // says will post are paired by index with what posts.
    const QList<ShownLine> before = driver_.lines();
    QList<ShownLine> expected;
    for (const ShownLine& l : before)
        if (driver_.posts(l))
            expected.append(l);
    const auto doctor = driver_.doctorShown();
    const auto account = driver_.accountShown();
    const bool print = walk_.chance(50);
    // Slips printed before this save, so only new ones count as its slip.
    const QStringList slipsBefore = w_.slip.isEmpty() ? QStringList() : printer_.prints(w_.slip);
    // A disabled button refuses the save without a word: the lines are not all complete.
    const auto* button = driver_.window().findChild<QAbstractButton*>(driver_.saveButton(print));
    // A missing or disabled button counts as not offered, and then no named refusal is required.
    const bool offered = button && button->isEnabled();
    walk_.note(QStringLiteral("%1%2").arg(print ? QStringLiteral("print") : QStringLiteral("save"),
                                          offered ? QString() : QStringLiteral(" (disabled)")));
    ++walk_.tally().saves;
    // The session moves on before the save, so the stamps expected below are this save's.
    session_.next();
    messages_.take(); // what the steps were told
    print ? driver_.print() : driver_.save();
    const QList<WalkMessages::Box> boxes = messages_.take();
    QStringList slips;
    if (!w_.slip.isEmpty())
        for (const QString& pdf : printer_.prints(w_.slip))
            if (!slipsBefore.contains(pdf))
                slips.append(pdf);

    const QList<PostedLine> posted = driver_.newlyPosted();
    // Nothing posted: a named refusal is required only when the button was enabled and some line
    // would have posted.
    if (posted.isEmpty()) {
        // Refused: the window said why, the lines stay as they were, and no slip prints.
        if (offered && !expected.isEmpty())
            expectNamedRefusal(boxes, refusals() + w_.refusals,
                               QStringLiteral("The %1 of\n%2")
                                   .arg(print ? QStringLiteral("print") : QStringLiteral("save"),
                                        QString::fromStdString(describe(driver_))));
        // A window back to waiting for a patient has no lines left to compare.
        if (!driver_.waitsForPatient()) {
            const QList<ShownLine> after = driver_.lines();
            EXPECT_EQ(after.size(), before.size()) << "a refused save changed the lines";
        }
        EXPECT_TRUE(slips.isEmpty()) << "a slip printed for nothing posted";
        return;
    }
    // ASSERT leaves finish() on a count mismatch, since the loop below pairs the two lists by
    // index.
    ASSERT_EQ(posted.size(), expected.size()) << "posted lines besides the ready lines shown";
    for (int i = 0; i < posted.size(); ++i) {
        const PostedLine& p = posted[i];
        const ShownLine& l = expected[i];
        SCOPED_TRACE(QStringLiteral("line %1").arg(l.row).toStdString());
        EXPECT_EQ(p.item, l.code.trimmed());
        EXPECT_EQ(p.dosage, l.dosage);
        EXPECT_DOUBLE_EQ(p.quantity, figures::number(l.quantity));
        // The account is compared where the window shows one.
        if (account) {
            EXPECT_EQ(p.account, account);
        }
        EXPECT_EQ(p.stamps, session_.expected(w_.stamps, w_.stampColumns))
            << "the stamps of the line posted";
        // A window that posts no charges is checked only for item, dosage, quantity, account and
        // stamps.
        if (!driver_.postsCharges())
            continue;
        if (!p.amount || !p.discount || !p.doctor) {
            ADD_FAILURE() << "the posted line was not read back whole";
            continue;
        }
        const pricing::Line rule = priced(l);
        EXPECT_EQ(*p.amount, rule.amount)
            << "the amount posted (" << rule.text().toStdString() << ")";
        EXPECT_EQ(*p.discount, rule.discount) << "the discount posted";
        // A window without a doctor posts none.
        EXPECT_EQ(*p.doctor, doctor ? *doctor : QString());
    }
    EXPECT_TRUE(driver_.waitsForPatient()) << "posted lines stay in the window";
    ++walk_.tally().postings;
    walk_.tally().lines += int(posted.size());
    // The slip is checked only on a print by a window that names one.
    if (print && !w_.slip.isEmpty())
        checkSlip(slips, expected);
    // The recorded prices go with the posted lines.
    changedPrice_.clear();
    // The discount went with the patient: the next one starts without it.
    rate_ = 0;
}

// The slip's lines, in an order of their own: each is one line posted, with its quantity and the
// amount the rules make; then the count and the total.
void ManualEntryWalk::checkSlip(const QStringList& slips, const QList<ShownLine>& posted) {
    // Exactly one new slip; ASSERT leaves the check when there is any other number.
    ASSERT_EQ(slips.size(), 1) << "the slip of the lines posted";
    ++walk_.tally().slips;
    const PrintedSlip slip = readSlip(slips.first());
    ASSERT_EQ(slip.lines.size(), posted.size()) << slip.text.toStdString();
    // Each printed line removes the first shown line it matches by item name, quantity and amount,
    // so two equal lines need two printed lines.
    QList<ShownLine> shown = posted;
    Money sum;
    for (const ShownLine& l : posted)
        sum += priced(l).amount;
    for (const PrintedLine& p : slip.lines) {
        const auto found = std::find_if(shown.begin(), shown.end(), [&](const ShownLine& l) {
            const WalkItem* it = item(l.code.trimmed());
            return it && p.text.contains(it->name) && p.quantity == figures::number(l.quantity) &&
                   p.amount == priced(l).amount;
        });
        EXPECT_TRUE(found != shown.end())
            << "printed: " << p.text.toStdString() << " " << p.quantity << " "
            << p.amount.toString().toStdString() << "\n"
            << slip.text.toStdString();
        if (found != shown.end())
            shown.erase(found);
    }
    EXPECT_EQ(slip.count, posted.size());
    EXPECT_TRUE(slip.total && *slip.total == sum)
        << "the slip's total, where its lines make " << sum.toString().toStdString();
}

} // namespace support
