// Random walks of a pharmacist through the returns of an admitted patient: charge slips and their
// items picked (or the lists closed), quantities within and beyond what was issued, lines cleared;
// after every step the return lines' statement holds, and Save and Print posts and prints exactly
// the lines shown.

#include "ReturnTest.h"

#include "support/CashRules.h"
#include "support/EntryDriver.h"
#include "support/EntryWalk.h"
#include "support/Figures.h"
#include "support/MoneySweep.h"
#include "support/Pesos.h"
#include "support/PostingStamps.h"
#include "support/PrintedRows.h"
#include "support/RandomWalk.h"

#include <map>

using namespace returntest;
using platform::Money;
using support::RandomWalk;
namespace rules = support::cashrules;

namespace {

class ReturnWalkTest : public ReturnTest,
                       public ::testing::WithParamInterface<support::RandomWalk::Case> {
protected:
    void SetUp() override {
        ReturnTest::SetUp();
        if (HasFatalFailure())
            return;
        folder.exec("UPDATE Inventory.tbPharmaSwitch SET KeyValue = '0' WHERE IDKey = '15'");
        // Charges whose unit prices run past the centavo: a part returned is a share rounded once.
        charge(kPatient, "990201", kSlip3, kParacetamol, 3, 10, "", "2026-03-11 10:00:00");
        charge(kPatient, "990201", kSlip3, kCeftriaxone, 7, 100, "", "2026-03-11 10:00:00");
    }

    // What a return line must credit, by the return rules: the charge of its item on its slip,
    // less what was credited of it before; the rest of it returned credits what is left of the
    // posted amount, a part its share of the posted amount.
    struct Expected {
        bool ready = false;
        QString slip, item;
        double quantity = 0;
        Money credit;
    };
    Expected expected(int row) {
        Expected e;
        e.slip = cell(row, Col::colChargeSlip).trimmed();
        e.item = cell(row, Col::colCode).trimmed();
        e.quantity = support::shownNumber(entry().Text(row, Col::colQuantity));
        if (e.slip.isEmpty() || e.item.isEmpty() || !(e.quantity > 0))
            return e;
        db::Recordset charged = folder.query(
            "SELECT Quantity, Amount FROM Inventory.tbInvStockCard WHERE IdNum = ? AND RefNum = ? "
            "AND ItemID = ? AND CreditMemoNum IS NULL",
            {kPatient, e.slip, e.item});
        if (charged.recordCount() != 1)
            return e;
        db::Recordset credited = folder.query(
            "SELECT coalesce(sum(Quantity), 0) AS q, coalesce(round(sum(Amount), 2), 0) AS a FROM "
            "Inventory.tbInvStockCard WHERE IdNum = ? AND RefNum = ? AND ItemID = ? AND "
            "CreditMemoNum IS NOT NULL",
            {kPatient, e.slip, e.item});
        const double posted = charged.field("Quantity").toDouble();
        const Money amount = support::figures::stored(charged.field("Amount"));
        const double left = posted - credited.field("q").toDouble();
        e.ready = true;
        e.credit = e.quantity == left ? amount - support::figures::stored(credited.field("a"))
                                      : rules::credit(amount, posted, e.quantity);
        return e;
    }

    // The statement of the return lines after every step: each ready line's item shows its
    // description and stock and credits what the rules give; the total is their sum.
    void checkLines(const support::EntryDriver& driver) {
        support::ReadyLineRules cells;
        cells.cells = {.code = Col::colCode,
                       .description = Col::colDescription,
                       .stock = Col::colStock,
                       .quantity = Col::colQuantity,
                       .amount = -1};
        cells.ready = [this](int row) { return expected(row).ready; };
        support::expectReadyLines(folder, entry(), cells);
        Money total;
        for (int row = 1; row < entry().Rows(); ++row) {
            const Expected x = expected(row);
            if (!x.ready)
                continue;
            total += x.credit;
            EXPECT_EQ(support::figures::shown(cell(row, Col::colAmount)), x.credit)
                << "line " << row << ": " << x.quantity << " of " << x.item.toStdString()
                << " from slip " << x.slip.toStdString();
        }
        EXPECT_EQ(support::figures::shown(label(6)), total)
            << "the total shown \"" << label(6).toStdString() << '"';
        support::expectEditorShowsItsCell(entry(), driver.given());
    }

    void expectMemo(const QString& text, const QList<Expected>& lines, Money total) {
        const QList<QStringList> rows = support::printedRows(text);
        // Each line on a row of its own: its charge slip, its item's description, the quantity
        // returned and the credit, the credit last.
        QList<int> taken;
        for (const Expected& x : lines) {
            const int at = support::expectLine(
                rows, text, {x.slip, QString::number(x.quantity), rules::printed(x.credit)},
                support::itemFacts(folder, x.item).description, taken);
            if (at < 0)
                continue;
            EXPECT_EQ(rows.at(at).constLast(), rules::printed(x.credit));
            EXPECT_EQ(rows.at(at).first(), x.slip);
        }
        EXPECT_EQ(rows.value(support::rowWith(rows, {"item(s)", "TOTAL", "AMOUNT"})),
                  (QStringList{QString::number(lines.size()), "item(s)", "TOTAL", "AMOUNT",
                               rules::printed(total)}))
            << text.toStdString();
    }

    QList<Expected> readyLines() {
        QList<Expected> out;
        for (int row = 1; row < entry().Rows(); ++row)
            if (const Expected x = expected(row); x.ready)
                out.append(x);
        return out;
    }
};

TEST_P(ReturnWalkTest, ShownIsPostedAndPrinted) {
    RandomWalk walk(GetParam());
    support::WalkMessages boxes(walk);
    support::PostingSession session;
    frmReturn& w = open(1);
    search(kPatient);
    support::EntryDriver driver(w, w.entry());
    const QStringList picks = {
        kSlip1,          kSlip2, kSlip3, kAmoxicillin.code, kParacetamol.code, kCeftriaxone.code,
        kSalbutamol.code};
    support::answerEntryDialogs(modals, walk, driver, picks);
    walk.setFingerprint([&] {
        QStringList shown;
        for (int row = 1; row <= 6; ++row)
            for (int col : {int(Col::colChargeSlip), int(Col::colCode), int(Col::colQuantity),
                            int(Col::colAmount)})
                shown << cell(row, col);
        return shown.join(QLatin1Char('|')) + label(6);
    });
    // The walk keeps to the first lines, where a pharmacist works, and mostly goes on with a
    // line not yet ready.
    auto line = [&] { return 1 + walk.below(qMin(5, driver.lines())); };
    auto open = [&] {
        const int r = line();
        if (walk.chance(30))
            return r;
        for (int k = 0; k < 5; ++k)
            if (const int row = 1 + (r - 1 + k) % 5; !expected(row).ready)
                return row;
        return r;
    };
    const QStringList quantities = {"1", "2", "3", "4", "6", "10", "25", "0", "2.5", ""};
    const QList<RandomWalk::Step> steps = {
        {"slip", 5,
         [&] {
             const int r = open();
             support::answerEntryDialogs(modals, walk, driver, {kSlip1, kSlip2, kSlip3});
             driver.typeInto(r, Col::colChargeSlip, QString());
             return QStringLiteral("line %1").arg(r);
         }},
        {"item", 5,
         [&] {
             const int r = open();
             support::answerEntryDialogs(modals, walk, driver, picks.mid(3));
             driver.typeInto(r, Col::colCode, QString());
             return QStringLiteral("line %1").arg(r);
         }},
        {"quantity", 10,
         [&] {
             // Mostly a line with an item, and a part of what is left to return of it; now and
             // then more, 0 or no number.
             int r = line();
             for (int k = 0; k < 5 && walk.chance(80) && !(entry().Value(r, Col::colIssued) >= 1);
                  ++k)
                 r = 1 + r % 5;
             // Mostly a part of what is left to return; now and then more, 0 or no number.
             const int left = int(entry().Value(r, Col::colIssued));
             QString q = left >= 1 && walk.chance(75) ? QString::number(1 + walk.below(left))
                                                      : walk.pick(quantities);
             if (q == cell(r, Col::colQuantity))
                 q = quantities.at((quantities.indexOf(q) + 1) % quantities.size());
             driver.typeInto(r, Col::colQuantity, q);
             return QStringLiteral("line %1: %2").arg(r).arg(q);
         }},
        {"clear the line", 2,
         [&] {
             const int r = line();
             driver.click("cmdClearRow", r);
             return QStringLiteral("line %1").arg(r);
         }},
        movingKeyStep(walk, driver, 1),
    };
    if (!walk.run(walk.stepCount(200), steps, [&] { checkLines(driver); }))
        return;

    // Lines left incomplete are cleared; with none ready, one is keyed: the rest of a slip.
    walk.note("work the rest off");
    boxes.setChooser([](const platform::MessageBoxCall&) { return int(platform::vbYes); });
    for (int r = 5; r >= 1; --r)
        if (!expected(r).ready && !window->BlankRow(qint16(r))) {
            walk.note(QStringLiteral("  clear line %1").arg(r));
            driver.click("cmdClearRow", r);
        }
    if (readyLines().isEmpty()) {
        int r = 1;
        while (r < 5 && !window->BlankRow(qint16(r)))
            ++r;
        walk.note(QStringLiteral("  line %1: slip %2, %3").arg(r).arg(kSlip3, kParacetamol.code));
        keyLine(r, kSlip3, kParacetamol.code, walk.chance(50) ? "1" : "3");
        support::answerEntryDialogs(modals, walk, driver, picks);
    }
    checkLines(driver);

    const QList<Expected> lines = readyLines();
    walk.note("Save and Print");
    walk.tally().saves++;
    session.next();
    driver.click("cmdPrintSave");
    const support::Stamps stamps = session.expected({.room = "MW-990"});

    // The credit memo holds the lines the rules give, line for line.
    std::map<std::pair<QString, QString>, Expected> want;
    for (const Expected& x : lines)
        want[{x.slip, x.item}] = x;
    Money total;
    db::Recordset rs = postedUnder(kFirstMemo);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const auto x = want.find({rs.text("RefNum"), rs.text("ItemID")});
        if (x == want.end()) {
            ADD_FAILURE() << "credited " << rs.text("ItemID").toStdString() << " of slip "
                          << rs.text("RefNum").toStdString() << ", not a line shown ready";
            continue;
        }
        EXPECT_EQ(rs.field("Quantity").toDouble(), x->second.quantity);
        EXPECT_EQ(support::stampsOf(rs), stamps)
            << "the stamps of the credit of " << x->second.item.toStdString();
        EXPECT_EQ(support::figures::stored(rs.field("Amount")), x->second.credit)
            << x->second.quantity << " of " << x->second.item.toStdString() << " from slip "
            << x->second.slip.toStdString();
        total += x->second.credit;
        walk.tally().lines++;
        want.erase(x);
    }
    for (const auto& [key, x] : want)
        ADD_FAILURE() << "the ready line of " << x.item.toStdString() << " from slip "
                      << x.slip.toStdString() << " was not credited";
    if (rs.recordCount() > 0)
        walk.tally().postings++;

    // The memo, line by line: each credit on the row of its item, and the total.
    const QStringList printed = slips->prints("CMSlip");
    EXPECT_EQ(printed.size(), 1);
    if (printed.size() == 1) {
        walk.tally().slips++;
        expectMemo(support::pdfLines(printed.first()), lines, total);
    }
    support::expectWholeCentavos(folder.connection());
    if (HasFailure())
        walk.reportFailure("at its save");
    walk.finish(QStringLiteral("ReturnWalkTest"));
}

INSTANTIATE_TEST_SUITE_P(Seeds, ReturnWalkTest,
                         ::testing::ValuesIn(RandomWalk::seeds({{1}, {2}, {3}})));

} // namespace
