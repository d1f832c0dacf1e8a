// Random walks of a pharmacist through the cash sale of paid orders: brands picked for the
// generic orders, scanned and typed codes, quantities within and beyond the stock, substitutes,
// the type A and B discounts applied and taken off, the lines priced again; after every step the
// sale lines' statement holds, and Print posts and prints exactly the lines shown.

#include "EntryCashTest.h"

#include "support/EntryDriver.h"
#include "support/EntryWalk.h"
#include "support/RandomWalk.h"

using namespace entrycashtest;
using support::RandomWalk;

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

class EntryCashWalkTest : public EntryCashTest,
                          public ::testing::WithParamInterface<support::RandomWalk::Case> {
protected:
    void SetUp() override {
        EntryCashTest::SetUp();
        if (HasFatalFailure())
            return;
        addOrder(kPatient, kBiogesic, 3);
        addOrder(kPatient, kAmoxil, 4);
        addOrder(kPatient, kGauze, 2);
        addOrder(kPatient, kKeflex, 10);
    }

    static QStringList codes() {
        return {kBiogesic.code, kCalpol.code, kCalpol.barcode, kTempra.code, kAmoxil.code,
                kGauze.code,    kKeflex.code, "BIO",           "990099",     ""};
    }

    bool ready(int row) const { return window->CanSaveRow(qint16(row)); }

    // The statement of a sale line: its code names an item whose description and stock it shows,
    // priced at the item's out-patient price; its amount is that price times the quantity shown,
    // less the discount the line carries.
    void checkLines() {
        const EntryGrid& e = entry();
        support::ReadyLineRules rules;
        rules.cells = {.code = Col::colCode,
                       .description = Col::colDescription,
                       .price = Col::colPriceOut,
                       .stock = Col::colStock,
                       .quantity = Col::colQuantity,
                       .amount = -1};
        rules.ready = [this](int row) { return ready(row); };
        rules.price = [](int, const support::ItemFacts& item) { return item.priceOut; };
        support::expectReadyLines(folder, e, rules);
        for (int row = 1; row < e.Rows(); ++row) {
            if (!ready(row))
                continue;
            const double full =
                std::round(e.Value(row, Col::colPriceOut) * e.Value(row, Col::colQuantity) * 100) /
                100;
            const double shown = support::shownNumber(cell(row, Col::colAmount));
            const bool discounted = cell(row, Col::colDiscounted) == QLatin1String("*");
            const double net = full - e.Value(row, Col::colDiscount);
            EXPECT_TRUE(support::sameCents(shown, full) ||
                        (discounted && support::sameCents(shown, net)))
                << "line " << row << " shows the amount " << cell(row, Col::colAmount).toStdString()
                << " for " << cell(row, Col::colQuantity).toStdString() << " at "
                << cell(row, Col::colPriceOut).toStdString();
            EXPECT_TRUE(support::sameCents(shownNumber(cell(row, Col::colUnitPrice)),
                                           e.Value(row, Col::colPriceOut)))
                << "line " << row << " shows the unit price "
                << cell(row, Col::colUnitPrice).toStdString();
        }
        support::expectTotalOfLines(e, Col::colAmount, text("lblTotal"));
    }
    static double shownNumber(const QString& text) { return support::shownNumber(text); }

    QList<support::CardLine> shownLines() const {
        QList<support::CardLine> out;
        for (int row = 1; row < entry().Rows(); ++row)
            if (ready(row))
                out.append({.item = cell(row, Col::colCode).trimmed(),
                            .quantity = entry().Value(row, Col::colQuantity),
                            .amount = shownNumber(cell(row, Col::colAmount)),
                            .discount = entry().Value(row, Col::colDiscount)});
        return out;
    }
    QList<support::CardLine> posted() {
        return support::cardLines(
            folder.query("SELECT ItemID, Quantity, Amount, Discount FROM "
                         "Inventory.tbPharmaCashStockCard ORDER BY CashStockCardID"));
    }
};

TEST_P(EntryCashWalkTest, ShownIsPostedAndPrinted) {
    RandomWalk walk(GetParam());
    support::WalkMessages boxes(walk);
    frmEntryCash& w = open();
    support::EntryDriver driver(w, w.entry());
    support::answerEntryDialogs(modals, walk, driver, codes().mid(0, 7));
    auto line = [&] { return driver.anyLine(walk); };
    const QStringList quantities = {"0", "1", "2", "3", "5", "10", "400", "2.5", ""};
    // A type ticked or cleared, or its rates chosen and applied.
    const auto discount = [&](const char* box, QStringList rates, const char* apply) {
        auto* check = control<QCheckBox>(box);
        if (!check->isChecked() || walk.chance(30)) {
            check->click();
            return QStringLiteral("%1 %2").arg(box).arg(check->isChecked());
        }
        QStringList chosen;
        for (const QString& name : rates) {
            auto* list = window->findChild<QComboBox*>(name);
            list->setCurrentIndex(walk.below(list->count()));
            chosen << list->currentText();
        }
        driver.click(apply);
        return QStringLiteral("%1 %2").arg(apply, chosen.join(", "));
    };

    const QList<RandomWalk::Step> steps = {
        {"its own code", 6,
         [&] {
             const int r = line();
             const QString code = cell(r, Col::colCode);
             driver.typeInto(r, Col::colCode, code);
             return QStringLiteral("line %1: %2").arg(r).arg(code);
         }},
        {"another code", 3,
         [&] {
             const int r = line();
             const QString code = walk.pick(codes());
             driver.typeInto(r, Col::colCode, code);
             return QStringLiteral("line %1: %2").arg(r).arg(code);
         }},
        {"quantity", 8,
         [&] {
             const int r = line();
             const QString q = walk.pick(quantities);
             driver.typeInto(r, Col::colQuantity, q);
             return QStringLiteral("line %1: %2").arg(r).arg(q);
         }},
        {"type A", 2, [&] { return discount("chkTypeA", {"cmbA"}, "cmdApplyA"); }},
        {"type B", 2,
         [&] {
             return discount("chkTypeB", {"cmbB1", "cmbB2"}, "cmdApplyB");
         }},
        {"price again", 1,
         [&] {
             const int r = line();
             entry().SetCurrentCell(r, Col::colDescription);
             emit grid().DblClick();
             return QStringLiteral("line %1").arg(r);
         }},
        movingKeyStep(walk, driver),
    };
    if (!walk.run(walk.stepCount(200), steps, [&] {
            checkLines();
            support::expectEditorShowsItsCell(entry(), driver.given());
        }))
        return;

    // Every line given its brand and a quantity, mostly, then Print.
    walk.note("work the rest off");
    for (int r = 1; r <= driver.lines(); ++r) {
        if (ready(r))
            continue;
        const QString own = folder
                                .query("SELECT ItemID FROM Inventory.tbInvPrescription WHERE "
                                       "RequestNum = ?",
                                       {cell(r, Col::colRequest).trimmed()})
                                .text("ItemID");
        if (cell(r, Col::colGeneric) == QLatin1String("*")) {
            walk.note(QStringLiteral("  brand of line %1: %2").arg(r).arg(own));
            support::answerPickList(modals, own);
            driver.typeInto(r, Col::colCode, cell(r, Col::colCode));
            support::answerEntryDialogs(modals, walk, driver, codes().mid(0, 7));
        }
        if (!ready(r)) {
            walk.note(QStringLiteral("  quantity of line %1").arg(r));
            driver.typeInto(r, Col::colQuantity, "1");
        }
        checkLines();
    }
    boxes.setChooser([&walk](const platform::MessageBoxCall&) {
        return int(walk.chance(85) ? platform::vbYes : platform::vbNo);
    });
    const QList<support::CardLine> shown = shownLines();
    const QString total = text("lblTotal");
    walk.note("Print");
    if (enabled("cmdPrintSave"))
        control<QPushButton>("cmdPrintSave")->click();
    const QList<support::CardLine> took = posted();
    if (!took.isEmpty()) {
        support::expectPostedAndPrinted(shown, total, took,
                                        receipts->texts().join(QLatin1Char(' ')));
    }
    if (HasFailure())
        walk.reportFailure("at its save");
}

INSTANTIATE_TEST_SUITE_P(
    Seeds, EntryCashWalkTest,
    ::testing::ValuesIn(RandomWalk::seeds({{1}, {2}, {3}, kFirstKept, kSecondKept})));

} // namespace
