// Random walks of a pharmacist replacing the items of a paid receipt (of 150.00, or of 1,500.00):
// items typed and picked by name, quantities within and beyond the stock, substitutes, price
// changes, lines cancelled and cleared; after every step the cash lines' statement holds. New
// lines that cost more than the receipt are refused and post nothing; Save and Print of lines
// within it posts and prints exactly the new lines shown.

#include "CashReplaceTest.h"
#include "CashWalk.h"

#include "support/Figures.h"
#include "support/MoneySweep.h"
#include "support/Pesos.h"
#include "support/PostingStamps.h"

using namespace cashtest;
using support::RandomWalk;

namespace {

class CashReplaceWalkTest : public CashReplaceTest,
                            public ::testing::WithParamInterface<support::RandomWalk::Case> {
protected:
    void SetUp() override {
        CashReplaceTest::SetUp();
        if (HasFatalFailure())
            return;
        // The paid receipt as a sale posts it: unit prices in whole centavos (the fixture divides
        // the amount by the quantity), so that the sweep at the walk's end sees only what the
        // walk wrote.
        folder.exec("UPDATE Billing.tbCashCommunication SET UnitPrice = round(UnitPrice, 2)");
    }

    static QStringList codes() {
        return {kAmoxicillin.code, kVitaminC.code, kCeftriaxone.code, kCefuroxime.code,
                kRetired.code,     kExact.code,    kUnder.code,       kOver.code,
                kParacetamol.code, "CO-AMOX",      "669999",          ""};
    }

    // The replacement receipt, row by row: each new line under "REPLACED BY" with its quantity,
    // description and amount, their subtotal, and the amount of the new items.
    void expectReceipt(const QString& text, const QList<CashLineDriver::Ready>& lines,
                       platform::Money total) {
        namespace rules = support::cashrules;
        const QList<QStringList> rows = support::printedRows(text);
        const int head = support::rowWith(rows, {"REPLACED", "BY"});
        ASSERT_GE(head, 0) << text.toStdString();
        const int end = support::rowWith(rows, {"Subtotal"}, head);
        ASSERT_GT(end, head) << text.toStdString();
        QList<int> taken;
        for (const CashLineDriver::Ready& x : lines) {
            const QString description = support::itemFacts(folder, x.item).description;
            const int at = support::expectLine(
                rows, text, {QString::number(x.quantity), rules::printed(x.amount)}, description,
                taken, head);
            if (at < 0)
                continue;
            EXPECT_LT(at, end) << "the new line of " << x.item.toStdString() << " stands below "
                               << "its subtotal";
            EXPECT_EQ(rows.at(at), QStringList{QString::number(x.quantity)} +
                                       description.split(QLatin1Char(' '), Qt::SkipEmptyParts) +
                                       QStringList{rules::printed(x.amount)});
        }
        EXPECT_EQ(taken.size(), end - head - 1) << "rows under REPLACED BY:\n"
                                                << text.toStdString();
        EXPECT_EQ(rows.at(end), (QStringList{"Subtotal", rules::printed(total)}));
        EXPECT_EQ(rows.value(support::rowWith(rows, {"Amount", "of", "the", "new", "items"})),
                  (QStringList{"Amount", "of", "the", "new", "items", rules::printed(total)}));
    }

    // The receipt's new lines on the stock card (the reversals of its old ones left out).
    QList<support::CardLine> replacedBy(const QString& receipt) {
        return support::cardLines(stockCard(receipt), [](const db::Recordset& r) {
            return r.field("Amount").toDouble() >= 0;
        });
    }
};

TEST_P(CashReplaceWalkTest, ShownIsPostedAndPrinted) {
    using platform::Money;
    RandomWalk walk(GetParam());
    support::WalkMessages boxes(walk);
    frmCashReplace& w = open();
    const QString receipt = walk.chance(50) ? kReceipt : kLargeReceipt;
    walk.note("receipt " + receipt);
    lookUp(receipt);
    CashLineDriver driver(w, w.entry(), *control<QLabel>("lblTotal"), folder, true);
    support::answerEntryDialogs(modals, walk, driver, codes().mid(0, 9));
    driver.answerPrices(modals, walk);
    walk.setFingerprint([&] { return driver.fingerprint(); });

    const auto check = [&] { driver.check(); };
    if (!walk.run(walk.stepCount(200), cashLineSteps(walk, driver, codes()), check))
        return;

    // The rest worked off: a quantity on every coded line, and lines the receipt pays for (the
    // last lines cancelled while the new total is above it); then Save and Print, Yes.
    driver.workOff(walk, modals, boxes, kVitaminC.code);
    const Money paid = receipt == kReceipt ? 150_php : 1500_php;
    EXPECT_EQ(support::figures::shown(text("lblTotalReplace")), paid)
        << "the receipt's amount shows \"" << text("lblTotalReplace").toStdString() << "\"";
    const auto newTotal = [&] {
        Money sum;
        for (const CashLineDriver::Ready& line : driver.readyLines())
            sum += line.amount;
        return sum;
    };
    // More than the receipt is refused, and posts nothing.
    if (newTotal() > paid) {
        walk.note("Save, above the receipt");
        walk.tally().saves++;
        boxes.take();
        click("cmdSave");
        support::expectNamedRefusal(boxes.take(),
                                    {"Total amount must be equal or lesser to the amount of "
                                     "receipts listed on top."},
                                    "the save of " + text("lblTotal") + " for " +
                                        text("lblTotalReplace"));
        EXPECT_EQ(stockCard(receipt).recordCount(), 0) << "the refused save posted";
        EXPECT_TRUE(window->isVisible()) << "the window closed";
        if (HasFailure())
            walk.reportFailure("at its save above the receipt");
    }
    for (int row = driver.lines(); row >= 1 && newTotal() > paid; --row)
        if (driver.ready(row)) {
            walk.note(QStringLiteral("  cancel line %1").arg(row));
            driver.cancel(row);
        }
    driver.workOff(walk, modals, boxes, kVitaminC.code); // a line again, if none is left
    check();

    const QList<CashLineDriver::Ready> shown = driver.readyLines();
    walk.note("Save and Print");
    walk.tally().saves++;
    support::PostingSession session;
    session.next();
    click("cmdPrintSave");
    const QList<support::CardLine> posted = replacedBy(receipt);
    // Every line of the replacement, the receipt's taken back and the new ones, bears the stamps
    // of the save's session.
    db::Recordset card = stockCard(receipt);
    for (card.moveFirst(); !card.eof(); card.moveNext())
        EXPECT_EQ(support::stampsOf(card), session.expected({.room = "OPD", .patientType = "O"}))
            << "the stamps of " << card.text("ItemID").toStdString();
    EXPECT_FALSE(window->isVisible()) << "the window stayed open";
    QList<CashLineDriver::Ready> stored;
    for (const support::CardLine& line : posted)
        stored.append({line.item, line.quantity, support::figures::stored(line.amount)});
    const Money total = driver.expectStored(walk, shown, stored);
    const QStringList printed = slips->prints("ReplacementOR");
    EXPECT_EQ(printed.size(), 1);
    if (printed.size() == 1) {
        walk.tally().slips++;
        expectReceipt(support::pdfLines(printed.first()), shown, total);
    }
    support::expectWholeCentavos(folder.connection());
    if (HasFailure())
        walk.reportFailure("at its save");
    walk.finish(QStringLiteral("CashReplaceWalkTest"));
}

INSTANTIATE_TEST_SUITE_P(Seeds, CashReplaceWalkTest,
                         ::testing::ValuesIn(RandomWalk::seeds({{1}, {2}, {3}})));

} // namespace
