// Random walks of a pharmacist through the returns of an admitted patient: charge slips and their
// items picked (or the lists closed), quantities within and beyond what was issued, lines cleared;
// after every step the return lines' statement holds, and Save and Print posts and prints exactly
// the lines shown.

#include "ReturnTest.h"

#include "support/EntryDriver.h"
#include "support/EntryWalk.h"
#include "support/RandomWalk.h"

using namespace returntest;
using support::RandomWalk;

namespace {

class ReturnWalkTest : public ReturnTest,
                       public ::testing::WithParamInterface<support::RandomWalk::Case> {
protected:
    void SetUp() override {
        ReturnTest::SetUp();
        if (HasFatalFailure())
            return;
        folder.exec("UPDATE Inventory.tbPharmaSwitch SET KeyValue = '0' WHERE IDKey = '15'");
    }

    bool ready(int row) const { return window->CanSaveRow(qint16(row)); }

    // The statement of a return line: its code names an item whose description and stock it
    // shows; its amount is the unit price times the quantity shown.
    void checkLines(const support::EntryDriver& driver) {
        support::ReadyLineRules rules;
        rules.cells = {.code = Col::colCode,
                       .description = Col::colDescription,
                       .stock = Col::colStock,
                       .quantity = Col::colQuantity,
                       .amount = Col::colAmount};
        rules.ready = [this](int row) { return ready(row); };
        rules.amount = [this](int row) {
            return entry().Value(row, Col::colUnitPrice) * entry().Value(row, Col::colQuantity);
        };
        support::expectReadyLines(folder, entry(), rules);
        support::expectTotalOfLines(entry(), Col::colAmount, label(6));
        support::expectEditorShowsItsCell(entry(), driver.given());
    }

    QList<support::CardLine> shownLines() const {
        QList<support::CardLine> out;
        for (int row = 1; row < entry().Rows(); ++row)
            if (ready(row))
                out.append({.item = cell(row, Col::colCode).trimmed(),
                            .quantity = entry().Value(row, Col::colQuantity),
                            .amount = support::shownNumber(cell(row, Col::colAmount))});
        return out;
    }
    QList<support::CardLine> posted() { return support::cardLines(postedUnder(kFirstMemo)); }
};

TEST_P(ReturnWalkTest, ShownIsPostedAndPrinted) {
    RandomWalk walk(GetParam());
    support::WalkMessages boxes(walk);
    frmReturn& w = open(1);
    search(kPatient);
    support::EntryDriver driver(w, w.entry());
    support::answerEntryDialogs(modals, walk, driver,
                                {kSlip1, kSlip2, kSlip3, kAmoxicillin.code, kParacetamol.code,
                                 kCeftriaxone.code, kSalbutamol.code});
    // The walk keeps to the first lines, where a pharmacist works.
    auto line = [&] { return 1 + walk.below(qMin(5, driver.lines())); };
    const QStringList quantities = {"0", "1", "2", "4", "6", "10", "25", "2.5", ""};
    const QList<RandomWalk::Step> steps = {
        {"slip", 5,
         [&] {
             const int r = line();
             driver.typeInto(r, Col::colChargeSlip, QString());
             return QStringLiteral("line %1").arg(r);
         }},
        {"item", 5,
         [&] {
             const int r = line();
             driver.typeInto(r, Col::colCode, QString());
             return QStringLiteral("line %1").arg(r);
         }},
        {"quantity", 8,
         [&] {
             const int r = line();
             const QString q = walk.pick(quantities);
             driver.typeInto(r, Col::colQuantity, q);
             return QStringLiteral("line %1: %2").arg(r).arg(q);
         }},
        {"clear the line", 1,
         [&] {
             const int r = line();
             driver.click("cmdClearRow", r);
             return QStringLiteral("line %1").arg(r);
         }},
        movingKeyStep(walk, driver),
    };
    if (!walk.run(walk.stepCount(200), steps, [&] { checkLines(driver); }))
        return;

    boxes.setChooser([&walk](const platform::MessageBoxCall&) {
        return int(walk.chance(85) ? platform::vbYes : platform::vbNo);
    });
    const QList<support::CardLine> shown = shownLines();
    const QString total = label(6);
    walk.note("Save and Print");
    driver.click("cmdPrintSave");
    const QList<support::CardLine> took = posted();
    if (!took.isEmpty()) {
        const QStringList printed = slips->prints("CMSlip");
        EXPECT_EQ(printed.size(), 1);
        support::expectPostedAndPrinted(
            shown, total, took, printed.isEmpty() ? QString() : support::pdfText(printed.first()));
    } else {
        checkLines(driver);
    }
    if (HasFailure())
        walk.reportFailure("at its save");
}

INSTANTIATE_TEST_SUITE_P(Seeds, ReturnWalkTest,
                         ::testing::ValuesIn(RandomWalk::seeds({{1}, {2}, {3}})));

} // namespace
