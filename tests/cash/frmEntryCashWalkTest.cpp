// Random walks of a pharmacist through the cash sale of paid orders: brands picked for the
// generic orders, scanned and typed codes, quantities within and beyond the stock, substitutes,
// the type A and B discounts applied and taken off, the lines priced again; after every step the
// sale lines' statement holds, and Print posts and prints exactly the lines shown.

#include "EntryCashTest.h"

#include "support/CashRules.h"
#include "support/EntryDriver.h"
#include "support/EntryWalk.h"
#include "support/Figures.h"
#include "support/MoneySweep.h"
#include "support/Pesos.h"
#include "support/PostingStamps.h"
#include "support/PrintedRows.h"
#include "support/RandomWalk.h"

#include <cstdio>
#include <map>
#include <numeric>

using namespace entrycashtest;
using platform::Money;
using support::RandomWalk;
namespace rules = support::cashrules;

namespace {

// Cases the walk found, kept as their step lists.
const RandomWalk::Case kFirstKept = {
    1797149053827, 1,
    "type A; type A: 15; price again: 2; its own code: 0 49 6; its own code: 3 40 5; "
    "its own code: 0 47 2; type A; another code: 2 7 50 2; key: 2; key: 2; "
    "its own code: 1 1; its own code: 2 37 6; another code: 2 6 75 6; quantity: 2 0; "
    "another code: 2 8 47 4; its own code: 1 26 4; type B; quantity: 3 4 0; "
    "its own code: 3 31 3; quantity: 3 6 1 77 6; its own code: 1; another code: 2 3 24; "
    "its own code: 2 4; quantity: 2 1 1 6; quantity: 1 8; its own code: 3; "
    "its own code: 2 82 6; key: 2; quantity: 0 5 1 59 5; quantity: 3 5; quantity: 0 3; "
    "type B: 68 1 1; type A; another code: 0 7 91 3; type B; quantity: 1 6 0; quantity: 0 1; "
    "its own code: 1; quantity: 3 1; price again: 0; quantity: 2 6 1 67 5; key: 1; "
    "another code: 2 9; type B: 20; key: 2; quantity: 1 2; quantity: 1 8; quantity: 0 7; "
    "its own code: 1; type A; its own code: 3; quantity: 3 7; its own code: 0; "
    "its own code: 3; type A: 17; type B; quantity: 3 2; price again: 1; its own code: 2; "
    "another code: 1 1; type A; type B; its own code: 2; its own code: 0; another code: 1 3; "
    "its own code: 3; its own code: 0; quantity: 0 4; quantity: 0 8; quantity: 2 4; key: 1; "
    "type A; key: 0; another code: 3 8; quantity: 3 2; quantity: 1 3; price again: 2; "
    "quantity: 3 6 0; its own code: 1; its own code: 3; quantity: 3 6 2; quantity: 2 8; "
    "quantity: 0 7; quantity: 0 5; quantity: 3 5; quantity: 3 2; quantity: 1 8; "
    "its own code: 1; its own code: 3; its own code: 2; quantity: 1 4; quantity: 1 1; "
    "its own code: 0; price again: 2; another code: 3 9; quantity: 3 8; quantity: 0 6; "
    "type A: 94 1; its own code: 0; another code: 2 3; its own code: 2; type B; "
    "quantity: 3 7; its own code: 1; quantity: 1 4; its own code: 0; price again: 1; "
    "its own code: 3; its own code: 0; another code: 2 9; type A; quantity: 1 8; "
    "type A: 53 2; its own code: 1; quantity: 1 8; key: 3; quantity: 2 4; type B; type A; "
    "quantity: 1 3; another code: 0 2; quantity: 1 8; another code: 1 8; key: 2; "
    "quantity: 1 0; quantity: 2 2; another code: 1 1; quantity: 2 6; type A: 8; type B; "
    "type A; quantity: 1 6 2; key: 2; type B; quantity: 0 2; its own code: 1; quantity: 2 5; "
    "quantity: 2 7; type B: 38 0 0; key: 3; quantity: 3 7; quantity: 1 5 1 70 3; type A; "
    "quantity: 3 3; another code: 2 5; its own code: 3; price again: 2; its own code: 2; "
    "its own code: 0; another code: 3 4; key: 3; quantity: 2 1; its own code: 1; type A: 22; "
    "key: 1; its own code: 3; its own code: 1; its own code: 1; quantity: 0 8; type B; "
    "quantity: 0 3; type A; quantity: 2 1; quantity: 3 4; type B; its own code: 3; "
    "another code: 3 2; its own code: 1; quantity: 1 5 2; quantity: 1 8 2; "
    "another code: 1 7 82 6; type A; quantity: 2 7; quantity: 2 8; type A: 26; "
    "quantity: 0 7; another code: 0 0; another code: 0 6; another code: 3 2; quantity: 0 0; "
    "its own code: 3; its own code: 1; quantity: 2 0; price again: 3; type B; "
    "its own code: 1; its own code: 1; its own code: 2; another code: 1 8; price again: 2; "
    "its own code: 1; quantity: 3 3; its own code: 1; quantity: 2 6; quantity: 1 0; key: 3; "
    "quantity: 2 5; type B: 50 0 1; its own code: 0; quantity: 2 0; : 6 33"};
const RandomWalk::Case kSecondKept = {
    1797149316293, 1,
    "quantity: 0 8 0; quantity: 0 7 2; quantity: 1 7 0; quantity: 0 0; its own code: 2 87 5; "
    "its own code: 2; type A; its own code: 1 82 3; quantity: 2 7; its own code: 0 63 1; "
    "another code: 3 9 91 6; type B; its own code: 0; quantity: 2 6; type A; type A: 57 1; "
    "another code: 1 3 57 2; quantity: 1 5 0; quantity: 0 0; its own code: 0; type A: 55 0; "
    "key: 3; quantity: 1 0; its own code: 3; quantity: 0 1; type B; price again: 1; "
    "its own code: 3; quantity: 1 6 1 37 4; quantity: 2 1; quantity: 1 3; another code: 2 4; "
    "type B: 46 1 0; its own code: 1; its own code: 1; its own code: 1; its own code: 2; "
    "its own code: 0; quantity: 1 1; its own code: 1; its own code: 2; another code: 1 3; "
    "quantity: 1 6 0; its own code: 3; its own code: 1; quantity: 3 1; quantity: 3 2; "
    "its own code: 3; its own code: 1; quantity: 1 3; type B: 21; quantity: 2 2; "
    "quantity: 0 7; type B; quantity: 1 5 2; its own code: 1; quantity: 2 8; "
    "another code: 0 1; its own code: 0; its own code: 0; another code: 0 6; quantity: 0 0; "
    "type B: 79 0 1; key: 0; type A; its own code: 1; its own code: 2; quantity: 0 7; "
    "its own code: 3; quantity: 1 3; its own code: 3; quantity: 2 8; its own code: 3; "
    "type A: 64 0; its own code: 2; quantity: 1 5 2; quantity: 0 2; another code: 3 6; "
    "its own code: 0; its own code: 2; type B; its own code: 2; type A; its own code: 0; "
    "quantity: 1 3; quantity: 2 3; its own code: 0; its own code: 1; its own code: 3; "
    "type B; type B: 90 1 0; quantity: 2 7; type B: 90 0 1; quantity: 0 8; quantity: 2 2; "
    "type B: 29; another code: 3 5; quantity: 1 4; type A; quantity: 1 4; another code: 1 2; "
    "quantity: 2 1; key: 0; quantity: 1 5 1 31 0; quantity: 3 4; type B; its own code: 2; "
    "its own code: 3; quantity: 3 7; its own code: 0; key: 3; price again: 0; key: 3; "
    "quantity: 3 3; its own code: 2; its own code: 3; its own code: 3; quantity: 1 3; "
    "quantity: 3 7; type A; another code: 0 4; type B; type A; quantity: 3 8; type A: 62 1; "
    "key: 2; another code: 3 5; type A: 58 2; quantity: 3 2; price again: 0; "
    "another code: 2 8; type A: 95 2; its own code: 0; quantity: 0 6 1 61 1; "
    "its own code: 2; quantity: 0 0; its own code: 2; type A: 47 0; quantity: 2 8; "
    "its own code: 1; quantity: 1 6 2; key: 1; its own code: 3; quantity: 1 6 1 74 3; "
    "its own code: 3; quantity: 0 3; key: 2; quantity: 2 5; its own code: 3; "
    "its own code: 3; quantity: 2 7; its own code: 3; quantity: 3 4; quantity: 3 1; "
    "quantity: 1 3; its own code: 1; key: 3; quantity: 0 6 2; quantity: 2 6; key: 1; key: 2; "
    "type A: 22; price again: 1; quantity: 3 8; type B; quantity: 1 6 1 1; key: 2; "
    "another code: 0 4; its own code: 1; another code: 0 0; type A; type A: 14; "
    "another code: 1 0; type A; quantity: 0 6 2; quantity: 1 0; quantity: 0 2; "
    "its own code: 2; another code: 0 3; quantity: 2 4; quantity: 3 8; key: 0; "
    "another code: 2 4; quantity: 3 0; quantity: 3 2; its own code: 2; another code: 0 5; "
    "its own code: 2; price again: 0; type B; another code: 1 5; another code: 3 7 22; "
    "its own code: 2; type A; its own code: 1; its own code: 2; type B; another code: 0 2; "
    "type B: 55 0 0; its own code: 0; : 58 42"};

// Each instance runs one random walk, its parameter being a RandomWalk::Case. The fixture keeps in
// `discounts` a model of which lines carry an applied discount. expected() compares each grid line
// against that model and the cash rules, so every step that changes discounts or reprices a line
// must update `discounts` the way the window does.
class EntryCashWalkTest : public EntryCashTest,
                          public ::testing::WithParamInterface<support::RandomWalk::Case> {
protected:
    // The base SetUp runs first. A fatal failure there returns at once, so no orders or rates are
    // added to a folder the base fixture could not prepare.
    void SetUp() override {
        EntryCashTest::SetUp();
        if (HasFatalFailure())
            return;
        // These four orders are the four lines the walk's line() and waiting() choose from. The
        // work-off loop below also counts rows 1 to 4 for them.
        addOrder(kPatient, kBiogesic, 3);
        addOrder(kPatient, kAmoxil, 4);
        addOrder(kPatient, kGauze, 2);
        addOrder(kPatient, kKeflex, 10);
        // Rates that leave half centavos on the walk's amounts.
        folder.addRow("Inventory.tbPharmaDiscounts",
                      {{"Discount", 12.5}, {"TypeA", 1}, {"TypeB", 1}});
        // Both rates are flagged for type A and type B, so the combo boxes offer them for either
        // type. A rate of 12.5 on an amount such as 0.20 gives 0.025, which makes the rounding in
        // saleTypeA and saleTypeB matter.
        folder.addRow("Inventory.tbPharmaDiscounts", {{"Discount", 7}, {"TypeA", 1}, {"TypeB", 1}});
    }

    // The first seven codes are the ones handed to answerEntryDialogs through codes().mid(0, 7).
    // The last three, including the empty entry, are only ever typed by the "another code" step.
    static QStringList codes() {
        return {kBiogesic.code, kCalpol.code, kCalpol.barcode, kTempra.code, kAmoxil.code,
                kGauze.code,    kKeflex.code, "BIO",           "990099",     ""};
    }

    // What a line must be, by the cash sale's rules: the item its code names at its out-patient
    // price times the quantity shown, less the discount last applied to it, if no pricing of the
    // line came after.
    struct Expected {
        // ready is false when the code has no selling price, and also when the price is found but
        // the shown quantity is 0 or less. checkLines, readyLines and the posting check all skip
        // such lines.
        bool ready = false; // an item and a quantity above 0: the posting takes it
        QString item;
        double quantity = 0;
        // price is the item's selling price from the rules. amount and discount come from
        // `discounts` when the row has an entry, and otherwise amount is the plain line amount
        // with discount zero.
        Money price;
        Money amount;
        Money discount;
        bool discounted = false;
    };
    // Builds one line's expectation from the grid's code and quantity cells and the discount
    // model. With no price found (an empty or unpriced code), it returns with ready false and zero
    // money, so the line adds nothing to any total.
    Expected expected(int row) {
        Expected e;
        e.item = cell(row, Col::colCode).trimmed();
        // shownNumber reads the quantity the cell displays, not the text the walk typed. A
        // quantity the window refused or changed is therefore taken as shown.
        e.quantity = support::shownNumber(entry().Text(row, Col::colQuantity));
        const std::optional<Money> price = rules::sellingPrice(folder, e.item);
        if (!price)
            return e;
        e.price = *price;
        // The price is kept even when ready is false, but no caller uses a line that is not ready.
        e.ready = e.quantity > 0;
        // A recorded discount fixes both amount and discount as they were at Apply. typed() and
        // the "price again" step remove that record when the window reprices the line.
        const auto given = discounts.find(row);
        if (given != discounts.end()) {
            e.amount = given->second.amount;
            e.discount = given->second.discount;
            e.discounted = true;
        } else {
            // With no applied discount, the amount is lineAmount of the price and the shown
            // quantity, and the discount stays zero.
            e.amount = rules::lineAmount(e.price, e.quantity);
        }
        return e;
    }

    // The discount of every line priced above 0, by the type checked and the rates chosen.
    void applied() {
        // This mirrors Apply. When type A is ticked, only cmbA's rate counts and the second rate
        // is 0. Otherwise type B's two rates are read from cmbB1 and cmbB2. It is called right
        // after the apply button is clicked.
        const bool typeA = control<QCheckBox>("chkTypeA")->isChecked();
        const int first =
            rules::rateOf(control<QComboBox>(typeA ? "cmbA" : "cmbB1")->currentText());
        const int second = typeA ? 0 : rules::rateOf(control<QComboBox>("cmbB2")->currentText());
        // The model is rebuilt from nothing, so a row that no longer qualifies loses any discount
        // recorded earlier.
        discounts.clear();
        for (int row = 1; row < entry().Rows(); ++row) {
            const QString item = cell(row, Col::colCode).trimmed();
            const std::optional<Money> price = rules::sellingPrice(folder, item);
            // Rows without a price and rows still marked "*" as generic (no brand taken yet) get
            // no discount.
            if (!price || cell(row, Col::colGeneric) == QLatin1String("*"))
                continue;
            const Money full = rules::lineAmount(
                *price, support::shownNumber(entry().Text(row, Col::colQuantity)));
            // Only a line whose full amount is above zero gets an entry. A line with quantity 0
            // therefore stays unmarked and undiscounted.
            if (full > Money())
                discounts[row] =
                    typeA ? rules::saleTypeA(full, first) : rules::saleTypeB(full, first, second);
        }
    }

    // Types into a line's cell; a commit the window took prices the line afresh.
    void typed(support::EntryDriver& driver, int row, int col, const QString& text) {
        // When the editor is still shown on the same row and column after typing, the window
        // refused the entry and the line keeps its old price and discount. Only an accepted commit
        // drops the row from `discounts`.
        driver.typeInto(row, col, text);
        const bool refused = entry().EditorShown() && entry().Row() == row && entry().Col() == col;
        if (!refused)
            discounts.erase(row);
    }

    // The statement of the sale lines after every step: each line's item, unit price, amount,
    // discount and mark as the rules give them, and the totals the sums of those.
    void checkLines() {
        // expectReadyLines checks the code, description, stock and quantity cells of the lines
        // `ready` accepts. amount is set to -1 to leave it out of that check, because the loop
        // below compares it against the discount model instead.
        const EntryGrid& e = entry();
        support::ReadyLineRules cells;
        cells.cells = {.code = Col::colCode,
                       .description = Col::colDescription,
                       .stock = Col::colStock,
                       .quantity = Col::colQuantity,
                       .amount = -1};
        cells.ready = [this](int row) { return expected(row).ready; };
        support::expectReadyLines(folder, e, cells);
        // Totals are summed over ready lines only, and the two labels are compared against them
        // after the loop.
        Money total, discount;
        for (int row = 1; row < e.Rows(); ++row) {
            const Expected x = expected(row);
            if (!x.ready)
                continue;
            total += x.amount;
            discount += x.discount;
            EXPECT_EQ(support::figures::shown(cell(row, Col::colUnitPrice)), x.price)
                << "line " << row << ", item " << x.item.toStdString();
            EXPECT_EQ(support::figures::shown(cell(row, Col::colAmount)), x.amount)
                << "line " << row << ", item " << x.item.toStdString() << ", quantity "
                << x.quantity << (x.discounted ? ", discounted" : "");
            EXPECT_EQ(support::figures::shown(cell(row, Col::colDiscount)), x.discount)
                << "line " << row << ", item " << x.item.toStdString();
            // The discount mark "*" must appear exactly on the rows present in `discounts`,
            // neither more nor fewer.
            EXPECT_EQ(cell(row, Col::colDiscounted) == QLatin1String("*"), x.discounted)
                << "line " << row << " discount mark \""
                << cell(row, Col::colDiscounted).toStdString() << '"';
        }
        EXPECT_EQ(support::figures::shown(text("lblTotal")), total);
        EXPECT_EQ(support::figures::shown(text("lblDiscount")), discount);
    }

    // Returns the ready expectations in row order. These are the sale's lines that the posting and
    // receipt checks match against.
    QList<Expected> readyLines() {
        QList<Expected> out;
        for (int row = 1; row < entry().Rows(); ++row)
            if (const Expected x = expected(row); x.ready)
                out.append(x);
        return out;
    }

    // Splits the receipt text into rows of words. Line rows are searched from the first "Cash
    // Invoice No." heading onward. expectLine records each matched row in `taken`, so two lines
    // with the same figures cannot claim one printed row.
    void expectReceipt(const QString& text, const QList<Expected>& lines, Money total,
                       Money discount, const QStringList& slips) {
        const QList<QStringList> rows = support::printedRows(text);
        // Each line: its quantity, its item's description, unit price, discount and amount on
        // one printed row, under the heading of a slip.
        const int first = support::rowWith(rows, {"Cash", "Invoice", "No."});
        // Without a heading row, first is negative and the line search below runs with that start.
        EXPECT_GE(first, 0) << text.toStdString();
        QList<int> taken;
        for (const Expected& x : lines) {
            const QString description = support::itemFacts(folder, x.item).description;
            const int at =
                support::expectLine(rows, text,
                                    {QString::number(x.quantity), rules::printed(x.price),
                                     rules::printed(x.discount), rules::printed(x.amount)},
                                    description, taken, first);
            if (at < 0)
                continue;
            // The exact layout of a line row is: the quantity, the words of the item's
            // description, then unit price, discount and amount.
            EXPECT_EQ(rows.at(at), (QStringList{QString::number(x.quantity)} +
                                    description.split(QLatin1Char(' '), Qt::SkipEmptyParts) +
                                    QStringList{rules::printed(x.price), rules::printed(x.discount),
                                                rules::printed(x.amount)}));
        }
        // Each slip under its number, with its total: the sum of the amounts printed under it.
        for (const QString& slip : slips) {
            // A slip's total row is the first "Slip total" after its heading. The sum reads the
            // last word of each row between them, and a word that is not money counts as zero. For
            // example, rows ending 20.00 and 140.00 need "Slip total 160.00".
            const int head = support::rowWith(rows, {"Cash", "Invoice", "No.", slip});
            EXPECT_GE(head, 0) << slip.toStdString() << " is not printed";
            const int end = support::rowWith(rows, {"Slip", "total"}, head);
            EXPECT_GT(end, head) << slip.toStdString() << " has no total";
            if (head < 0 || end < 0)
                continue;
            Money sum;
            for (int at = head + 1; at < end; ++at)
                sum += support::figures::read(rows.at(at).value(rows.at(at).size() - 1))
                           .value_or(Money());
            EXPECT_EQ(rows.at(end), (QStringList{"Slip", "total", rules::printed(sum)}));
        }
        // Every ready line must have found its own row, so the count of taken rows equals the
        // number of lines.
        EXPECT_EQ(taken.size(), lines.size());
        // The summary row gives the number of lines, then "item(s) Less discount" and the discount
        // total. A missing row stops the check, since rows.at would go out of range.
        const int sums = support::rowWith(rows, {"item(s)", "Less", "discount"});
        ASSERT_GE(sums, 0) << text.toStdString();
        EXPECT_EQ(rows.at(sums), (QStringList{QString::number(lines.size()), "item(s)", "Less",
                                              "discount", rules::printed(discount)}));
        // rows.value on a missing row (index -1) gives an empty list, so an absent TOTAL AMOUNT
        // row fails the comparison instead of reading out of range.
        EXPECT_EQ(rows.value(support::rowWith(rows, {"TOTAL", "AMOUNT"})),
                  (QStringList{"TOTAL", "AMOUNT", rules::printed(total)}));
    }

    // This map is filled by applied(), trimmed by typed(), and cleared by ticking a type or by
    // "price again".
    std::map<int, rules::Priced> discounts; // the lines a discount was applied to, by row
};

// The test runs the walk's steps with the lines checked after each one, then completes every line
// and prints. It then checks both stock cards, the receipt and the centavos against the lines that
// were ready just before Print.
TEST_P(EntryCashWalkTest, ShownIsPostedAndPrinted) {
    RandomWalk walk(GetParam());
    // Message boxes raised during the walk are answered through `boxes`. Before each Print, its
    // chooser is set to answer every box with No or with Yes.
    support::WalkMessages boxes(walk);
    frmEntryCash& w = open();
    support::EntryDriver driver(w, w.entry());
    support::answerEntryDialogs(modals, walk, driver, codes().mid(0, 7));
    // The fingerprint joins every line's code, quantity, amount and discount cells with "|" and
    // appends both total labels. It reflects exactly what a step changed on screen.
    walk.setFingerprint([&] {
        QStringList shown;
        for (int row = 1; row < entry().Rows(); ++row)
            for (int col : {int(Col::colCode), int(Col::colQuantity), int(Col::colAmount),
                            int(Col::colDiscount)})
                shown << cell(row, col);
        return shown.join(QLatin1Char('|')) + text("lblTotal") + text("lblDiscount");
    });
    // walk.below(4) yields 0 to 3, so this picks a row from 1 to 4.
    auto line = [&] { return 1 + walk.below(4); }; // the four orders
    // Waiting generic lines first: a brand taken is progress.
    auto waiting = [&] {
        const int r = line();
        for (int k = 0; k < 4; ++k) {
            const int row = 1 + (r - 1 + k) % 4;
            if (cell(row, Col::colGeneric) == QLatin1String("*"))
                return row;
        }
        return r;
    };
    // The list mixes whole quantities with 0, a fraction and an empty entry, so both accepted and
    // refused quantities occur.
    const QStringList quantities = {"1", "2", "3", "5", "10", "400", "7", "0", "2.5", ""};
    const auto newQuantity = [&](int r) {
        // Another quantity than the line holds: the same one again changes nothing.
        QString q = walk.pick(quantities);
        // When the pick matches the cell, the next entry is taken, wrapping around: an empty cell
        // that drew "" gets "1".
        if (q == cell(r, Col::colQuantity))
            q = quantities.at((quantities.indexOf(q) + 1) % quantities.size());
        typed(driver, r, Col::colQuantity, q);
        return QStringLiteral("line %1: %2").arg(r).arg(q);
    };
    // A type ticked or cleared, or its rates chosen and applied.
    const auto discount = [&](const char* box, QStringList rates, const char* apply) {
        auto* check = control<QCheckBox>(box);
        QString done;
        if (!check->isChecked() || walk.chance(30)) {
            check->click();
            discounts.clear(); // ticking one type clears the other's discount
            done = QStringLiteral("%1 %2").arg(box).arg(check->isChecked());
            // A type ticked is mostly applied at once.
            if (!check->isChecked() || walk.chance(30))
                return done;
        }
        QStringList chosen;
        for (const QString& name : rates) {
            auto* list = window->findChild<QComboBox*>(name);
            list->setCurrentIndex(walk.below(list->count()));
            chosen << list->currentText();
        }
        driver.click(apply);
        applied();
        return (done.isEmpty() ? done : done + QLatin1String(", ")) +
               QStringLiteral("%1 %2").arg(apply, chosen.join(", "));
    };

    // Each step has a name, the number RandomWalk takes with it, and an action that returns the
    // text logged for that step. The kept cases above are written in these step names.
    const QList<RandomWalk::Step> steps = {
        {"its own code", 6,
         [&] {
             // When no line is marked "*", the step changes a quantity instead, so it still
             // changes the screen.
             const int r = waiting();
             // Every order has its brand: the pharmacist goes on with the quantities.
             if (cell(r, Col::colGeneric) != QLatin1String("*"))
                 return QStringLiteral("no order waits, ") + newQuantity(r);
             const QString code = cell(r, Col::colCode);
             typed(driver, r, Col::colCode, code);
             return QStringLiteral("line %1: %2").arg(r).arg(code);
         }},
        {"another code", 1,
         [&] {
             const int r = line();
             const QString code = walk.pick(codes());
             typed(driver, r, Col::colCode, code);
             return QStringLiteral("line %1: %2").arg(r).arg(code);
         }},
        {"quantity", 12, [&] { return newQuantity(line()); }},
        {"type A", 4, [&] { return discount("chkTypeA", {"cmbA"}, "cmdApplyA"); }},
        {"type B", 4,
         [&] {
             return discount("chkTypeB", {"cmbB1", "cmbB2"}, "cmdApplyB");
         }},
        {"price again", 1,
         [&] {
             // Double-clicking a line's description prices it again. The model then drops every
             // recorded discount, not only that row's.
             const int r = line();
             entry().SetCurrentCell(r, Col::colDescription);
             emit grid().DblClick();
             discounts.clear();
             return QStringLiteral("line %1").arg(r);
         }},
        movingKeyStep(walk, driver, 1),
    };
    // The walk runs for stepCount(200) steps. After each step, the lines and the editor's
    // agreement with its cell are checked. A false result ends the test before Print.
    if (!walk.run(walk.stepCount(200), steps, [&] {
            checkLines();
            support::expectEditorShowsItsCell(entry(), driver.given());
        }))
        return;

    // Every line given its brand and a quantity, then Print.
    walk.note("work the rest off");
    // Each of the four lines not yet ready is worked off. A generic line gets the item its order
    // names, looked up by request number, from the pick list. A line still not ready gets quantity
    // 1, with the over-stock dialog answered "1".
    for (int r = 1; r <= 4; ++r) {
        if (expected(r).ready)
            continue;
        const QString own = folder
                                .query("SELECT ItemID FROM Inventory.tbInvPrescription WHERE "
                                       "RequestNum = ?",
                                       {cell(r, Col::colRequest).trimmed()})
                                .text("ItemID");
        if (cell(r, Col::colGeneric) == QLatin1String("*")) {
            walk.note(QStringLiteral("  brand of line %1: %2").arg(r).arg(own));
            support::answerPickList(modals, own);
            typed(driver, r, Col::colCode, cell(r, Col::colCode));
            support::answerEntryDialogs(modals, walk, driver, codes().mid(0, 7));
        }
        if (!expected(r).ready) {
            walk.note(QStringLiteral("  quantity of line %1").arg(r));
            modals.on<frmOverStock>([&walk](frmOverStock&) {
                walk.note(QStringLiteral("   over stock: 1"));
                frmOverStock::setChoice(QStringLiteral("1"));
                return int(QDialog::Accepted);
            });
            typed(driver, r, Col::colQuantity, "1");
            support::answerEntryDialogs(modals, walk, driver, codes().mid(0, 7));
        }
        checkLines();
    }
    // The lines and their sums are taken before Print, because Print closes the window and the
    // grid can no longer be read.
    const QList<Expected> lines = readyLines();
    const Money total =
        std::accumulate(lines.begin(), lines.end(), Money(),
                        [](Money sum, const Expected& x) { return sum + x.amount; });
    const Money discounted =
        std::accumulate(lines.begin(), lines.end(), Money(),
                        [](Money sum, const Expected& x) { return sum + x.discount; });
    // The discount question: a No first, now and then (a refusal), then Yes.
    const bool typeChecked =
        control<QCheckBox>("chkTypeA")->isChecked() || control<QCheckBox>("chkTypeB")->isChecked();
    // With a type ticked, 30% of runs first answer No to every box. That refusal must leave the
    // window open, post nothing and leave the lines as they were.
    if (typeChecked && walk.chance(30)) {
        boxes.setChooser([](const platform::MessageBoxCall&) { return int(platform::vbNo); });
        walk.note("Print, No");
        walk.tally().saves++;
        driver.click("cmdPrintSave");
        EXPECT_TRUE(window->isVisible()) << "No to the discount question posted the sale";
        checkLines();
    }
    boxes.setChooser([](const platform::MessageBoxCall&) { return int(platform::vbYes); });
    walk.note("Print");
    walk.tally().saves++;
    // The session is advanced before the click, so the stamps it expects are those of this save.
    support::PostingSession session;
    session.next();
    driver.click("cmdPrintSave");
    // Each line of the sale, on the cash stock card and on the pharmacy's (below), bears the
    // stamps of the save's session: an out-patient's line of the station's order.
    const support::StampColumns cashCard = {.room = "", .requestSource = "", .transMark = ""};
    // Both go to the cash day the hospital has open, the walk's own.
    const QString cashDay = QStringLiteral("2026-03-12");
    db::Recordset stamped = folder.query("SELECT * FROM Inventory.tbPharmaCashStockCard");
    for (stamped.moveFirst(); !stamped.eof(); stamped.moveNext()) {
        EXPECT_EQ(support::stampsOf(stamped, cashCard),
                  session.expected({.patientType = "O"}, cashCard))
            << "the cash card's line of " << stamped.text("ItemID").toStdString();
        EXPECT_EQ(stamped.text("ReportDate").left(10), cashDay);
    }

    // The cash stock card holds the lines the rules give, line for line (a substitute can put
    // one item on two lines).
    QList<Expected> want = lines;
    // Each posted row is matched first by item and quantity, then by item alone. The matched
    // expectation is erased, so one item sold on two lines must be posted twice.
    db::Recordset rs = folder.query("SELECT CISlip, ItemID, Quantity, Amount, Discount FROM "
                                    "Inventory.tbPharmaCashStockCard ORDER BY CashStockCardID");
    QStringList slips;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString item = rs.text("ItemID");
        if (!slips.contains(rs.text("CISlip")))
            slips << rs.text("CISlip");
        const double quantity = rs.field("Quantity").toDouble();
        auto x = std::find_if(want.begin(), want.end(), [&](const Expected& e) {
            return e.item == item && e.quantity == quantity;
        });
        if (x == want.end())
            x = std::find_if(want.begin(), want.end(),
                             [&](const Expected& e) { return e.item == item; });
        if (x == want.end()) {
            ADD_FAILURE() << "posted a line of " << item.toStdString() << " not shown ready";
            continue;
        }
        EXPECT_EQ(quantity, x->quantity) << item.toStdString();
        EXPECT_EQ(support::figures::stored(rs.field("Amount")), x->amount) << item.toStdString();
        EXPECT_EQ(support::figures::stored(rs.field("Discount")), x->discount)
            << item.toStdString();
        walk.tally().lines++;
        want.erase(x);
    }
    // Whatever is left in `want` was ready on screen but never posted.
    for (const Expected& x : want)
        ADD_FAILURE() << "the ready line of " << x.item.toStdString() << " was not posted";
    // The postings tally counts only a save that wrote at least one slip.
    if (!slips.isEmpty())
        walk.tally().postings++;
    int pharmacyLines = 0;
    // Each slip's number is the RefNum of its lines on the pharmacy's stock card. The count over
    // all slips must equal the number of cash card rows.
    for (const QString& slip : slips) {
        stamped = folder.query("SELECT * FROM Inventory.tbInvStockCard WHERE RefNum = ?", {slip});
        for (stamped.moveFirst(); !stamped.eof(); stamped.moveNext(), ++pharmacyLines) {
            EXPECT_EQ(support::stampsOf(stamped),
                      session.expected({.room = "OP", .patientType = "O", .requestSource = "1"}))
                << "the pharmacy's line of " << stamped.text("ItemID").toStdString();
            EXPECT_EQ(stamped.text("ReportDate").left(10), cashDay);
        }
    }
    EXPECT_EQ(pharmacyLines, rs.recordCount()) << "the sale's lines on the pharmacy's stock card";
    EXPECT_FALSE(window->isVisible()) << "the window stayed open after Print";

    // The receipt, line by line: each line's amount on the row of its item, and the totals.
    const QStringList printed = receipts->prints("ORPrint");
    // Exactly one receipt must have been printed. The line-by-line check runs only when there is
    // exactly one.
    EXPECT_EQ(printed.size(), 1);
    if (printed.size() == 1) {
        walk.tally().slips++;
        expectReceipt(support::pdfLines(printed.first()), lines, total, discounted, slips);
    }
    // Every money value in the folder must be a whole number of centavos, including the half
    // centavos the rates set up in SetUp can produce.
    support::expectWholeCentavos(folder.connection());
    // The failure is reported with the label "at its save", alongside the walk's own record.
    if (HasFailure())
        walk.reportFailure("at its save");
    walk.finish(QStringLiteral("EntryCashWalkTest"));
}

// The suite runs seeds 1, 2 and 3 and the two kept cases, each as one parameter.
INSTANTIATE_TEST_SUITE_P(
    Seeds, EntryCashWalkTest,
    ::testing::ValuesIn(RandomWalk::seeds({{1}, {2}, {3}, kFirstKept, kSecondKept})));

} // namespace
