// Random walks of a pharmacist through cash assessments: items typed, scanned and picked by name,
// quantities within and beyond the stock, substitutes, price changes, the type A discount applied
// and taken off, a regulated item without the doctor's S2 number, lines cancelled and cleared;
// after every step the cash lines' statement holds, and Save and Print stores and prints exactly
// the lines shown.

#include "CashEntryTest.h"
#include "CashWalk.h"

#include <QComboBox>

using namespace cashtest;
using support::RandomWalk;

namespace {

class CashEntryWalkTest : public CashEntryTest,
                          public ::testing::WithParamInterface<support::RandomWalk::Case> {
protected:
    static QStringList codes() {
        return {kAmoxicillin.code,
                kParacetamol.code,
                kParacetamol.barcode,
                kMorphine.code,
                kRetired.code,
                kCeftriaxone.code,
                kCefuroxime.code,
                kVitaminC.code,
                "AMOX",
                "669999",
                ""};
    }

    double rate() const { return conv::leadingNumber(control<QComboBox>("cmbA")->currentText()); }

    struct Assessed {
        QList<support::CardLine> lines;
        QStringList references;
    };
    // The assessment lines written after row `after`.
    Assessed assessedAfter(int after) {
        Assessed out;
        db::Recordset rs = folder.query("SELECT Refnum, ItemID, Quantity, Amount, DoctorID FROM "
                                        "Billing.tbCashCommunication WHERE CashCommID > ? "
                                        "ORDER BY CashCommID",
                                        {after});
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            out.lines.append({.item = rs.text("ItemID"),
                              .quantity = rs.field("Quantity").toDouble(),
                              .amount = rs.field("Amount").toDouble(),
                              .doctor = rs.text("DoctorID")});
            if (!out.references.contains(rs.text("Refnum")))
                out.references << rs.text("Refnum");
        }
        return out;
    }
    int lastLine() {
        return folder
            .query("SELECT coalesce(max(CashCommID), 0) AS n FROM "
                   "Billing.tbCashCommunication")
            .field("n")
            .toInt();
    }
};

TEST_P(CashEntryWalkTest, ShownIsStoredAndPrinted) {
    RandomWalk walk(GetParam());
    support::WalkMessages boxes(walk);
    frmCashEntry& w = open();
    CashLineDriver driver(w, w.entry(), *control<QLabel>("lblTotal"));
    support::answerEntryDialogs(modals, walk, driver, codes().mid(0, 8));
    support::answerPriceDialog(modals, walk);

    QList<RandomWalk::Step> steps = cashLineSteps(walk, driver, codes());
    // The rate the discounted lines carry: the one chosen when Apply was last clicked. The list
    // may show another since (a key pressed while it has the focus); it counts at the next Apply.
    double applied = rate();
    steps.append({"discount", 3, [&] {
                      auto* box = control<QCheckBox>("chkTypeA");
                      auto* rates = control<QComboBox>("cmbA");
                      if (!box->isChecked() || walk.chance(30)) {
                          box->click();
                          return QStringLiteral("ticked %1").arg(box->isChecked());
                      }
                      rates->setCurrentIndex(walk.below(rates->count()));
                      applied = rate();
                      click("cmdApplyA");
                      return QStringLiteral("applied %1").arg(rates->currentText());
                  }});
    steps.append({"doctor", 1, [&] {
                      const QString code = walk.pick(QStringList{"6601", "225", ""});
                      typeDoctor(code);
                      return code;
                  }});
    const auto check = [&] { driver.check(folder, false, applied); };
    if (!walk.run(walk.stepCount(200), steps, check))
        return;

    // Save or Save and Print: what it stores and prints are the lines shown.
    boxes.setChooser([&walk](const platform::MessageBoxCall&) {
        return int(walk.chance(85) ? platform::vbYes : platform::vbNo);
    });
    const bool print = walk.chance(70);
    const int before = lastLine();
    const QList<support::CardLine> shown = driver.readyLines(text("txtDoctorID").trimmed());
    const QString total = driver.total();
    walk.note(print ? "Save and Print" : "Save");
    click(print ? "cmdPrintSave" : "cmdSave");
    const Assessed stored = assessedAfter(before);
    if (!stored.lines.isEmpty()) {
        EXPECT_EQ(stored.references.size(), 1);
        // Save prints nothing: its lines are checked against the figures of a Print.
        const QString printed = print ? slips->lastText() : QString();
        support::expectPostedAndPrinted(shown, total, stored.lines, printed);
        if (print)
            support::expectPrinted(printed, {stored.references.value(0)});
    } else {
        check(); // a refused save leaves the lines as they were
    }
    if (HasFailure())
        walk.reportFailure("at its save");
}

INSTANTIATE_TEST_SUITE_P(Seeds, CashEntryWalkTest,
                         ::testing::ValuesIn(RandomWalk::seeds({{1}, {2}, {3}})));

} // namespace
