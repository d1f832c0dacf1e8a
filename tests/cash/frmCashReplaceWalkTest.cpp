// Random walks of a pharmacist replacing the items of a paid receipt: items typed and picked by
// name, quantities within and beyond the stock, substitutes, price changes, lines cancelled and
// cleared; after every step the cash lines' statement holds, and Save and Print posts and prints
// exactly the new lines shown.

#include "CashReplaceTest.h"
#include "CashWalk.h"

using namespace cashtest;
using support::RandomWalk;

namespace {

class CashReplaceWalkTest : public CashReplaceTest,
                            public ::testing::WithParamInterface<support::RandomWalk::Case> {
protected:
    static QStringList codes() {
        return {kAmoxicillin.code, kVitaminC.code, kCeftriaxone.code, kCefuroxime.code,
                kRetired.code,     kExact.code,    kUnder.code,       kOver.code,
                kParacetamol.code, "CO-AMOX",      "669999",          ""};
    }

    // The receipt's new lines on the stock card (the reversals of its old ones left out).
    QList<support::CardLine> replacedBy() {
        return support::cardLines(stockCard(kReceipt), [](const db::Recordset& r) {
            return r.field("Amount").toDouble() >= 0;
        });
    }
};

TEST_P(CashReplaceWalkTest, ShownIsPostedAndPrinted) {
    RandomWalk walk(GetParam());
    support::WalkMessages boxes(walk);
    frmCashReplace& w = open();
    lookUp(kReceipt);
    CashLineDriver driver(w, w.entry(), *control<QLabel>("lblTotal"));
    support::answerEntryDialogs(modals, walk, driver, codes().mid(0, 9));
    support::answerPriceDialog(modals, walk);

    const auto check = [&] { driver.check(folder, true, 0); };
    if (!walk.run(walk.stepCount(200), cashLineSteps(walk, driver, codes()), check))
        return;

    boxes.setChooser([&walk](const platform::MessageBoxCall&) {
        return int(walk.chance(85) ? platform::vbYes : platform::vbNo);
    });
    const QList<support::CardLine> shown = driver.readyLines();
    const QString total = driver.total();
    walk.note("Save and Print");
    click("cmdPrintSave");
    const QList<support::CardLine> posted = replacedBy();
    if (window->isVisible()) {
        EXPECT_TRUE(posted.isEmpty()) << "the window stayed open after posting";
        check();
    } else {
        const QString printed = slips->lastText();
        support::expectPostedAndPrinted(shown, total, posted, printed);
        double sum = 0;
        for (const support::CardLine& line : shown)
            sum += line.amount;
        support::expectPrinted(
            printed, {QStringLiteral("Amount of the new items %1").arg(support::moneyText(sum))});
    }
    if (HasFailure())
        walk.reportFailure("at its save");
}

INSTANTIATE_TEST_SUITE_P(Seeds, CashReplaceWalkTest,
                         ::testing::ValuesIn(RandomWalk::seeds({{1}, {2}, {3}})));

} // namespace
