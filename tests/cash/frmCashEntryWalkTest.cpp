// Random walks of a pharmacist through cash assessments: items typed, scanned and picked by name,
// quantities within and beyond the stock, substitutes, price changes, the type A discount applied
// and taken off, a regulated item without the doctor's S2 number, lines cancelled and cleared;
// after every step the cash lines' statement holds, and Save and Print stores and prints exactly
// the lines shown.

#include "CashEntryTest.h"
#include "CashWalk.h"

#include "support/Figures.h"
#include "support/MoneySweep.h"
#include "support/Pesos.h"
#include "support/PostingStamps.h"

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

    int rate() const {
        return support::cashrules::rateOf(control<QComboBox>("cmbA")->currentText());
    }

    struct Assessed {
        QList<CashLineDriver::Ready> lines;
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
            out.lines.append({rs.text("ItemID"), rs.field("Quantity").toDouble(),
                              support::figures::stored(rs.field("Amount"))});
            if (!out.references.contains(rs.text("Refnum")))
                out.references << rs.text("Refnum");
        }
        return out;
    }
    void expectSlip(const QString& text, const QList<CashLineDriver::Ready>& lines,
                    platform::Money total, const QString& reference) {
        namespace rules = support::cashrules;
        const QList<QStringList> rows = support::printedRows(text);
        EXPECT_GE(support::rowWith(rows, {"No.", reference}), 0) << text.toStdString();
        // Each line on a row of its own: quantity, code, description and amount, the amount last.
        QList<int> taken;
        for (const CashLineDriver::Ready& x : lines) {
            const int at = support::expectLine(
                rows, text, {QString::number(x.quantity), x.item, rules::printed(x.amount)},
                support::itemFacts(folder, x.item).description, taken);
            if (at < 0)
                continue;
            EXPECT_EQ(rows.at(at).constLast(), rules::printed(x.amount));
        }
        EXPECT_EQ(rows.value(support::rowWith(rows, {"item(s)", "TOTAL", "AMOUNT", "DUE"})),
                  (QStringList{QString::number(lines.size()), "item(s)", "TOTAL", "AMOUNT", "DUE",
                               rules::printed(total)}))
            << text.toStdString();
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
    using platform::Money;
    RandomWalk walk(GetParam());
    support::WalkMessages boxes(walk);
    frmCashEntry& w = open();
    CashLineDriver driver(w, w.entry(), *control<QLabel>("lblTotal"), folder, false);
    support::answerEntryDialogs(modals, walk, driver, codes().mid(0, 8));
    driver.answerPrices(modals, walk);
    walk.setFingerprint([&] { return driver.fingerprint() + text("txtDoctorID"); });

    QList<RandomWalk::Step> steps = cashLineSteps(walk, driver, codes());
    steps.append({"discount", 3, [&] {
                      auto* box = control<QCheckBox>("chkTypeA");
                      auto* rates = control<QComboBox>("cmbA");
                      QString done;
                      if (!box->isChecked() || walk.chance(30)) {
                          box->click();
                          if (!box->isChecked())
                              driver.removed();
                          done = QStringLiteral("ticked %1").arg(box->isChecked());
                          if (!box->isChecked() || walk.chance(30))
                              return done;
                      }
                      rates->setCurrentIndex(walk.below(rates->count()));
                      click("cmdApplyA");
                      driver.applied(rate());
                      return done + QStringLiteral(" applied %1").arg(rates->currentText());
                  }});
    steps.append({"doctor", 1, [&] {
                      const QString code = walk.pick(QStringList{"6601", "225", ""});
                      typeDoctor(code);
                      return code;
                  }});
    const auto check = [&] { driver.check(); };
    if (!walk.run(walk.stepCount(200), steps, check))
        return;

    // The rest worked off: whole quantities, a quantity on every coded line, and one line at
    // least; then Save or Save and Print, the questions answered Yes.
    driver.workOff(walk, modals, boxes, kVitaminC.code);
    typeDoctor("6601");
    check();
    const bool print = walk.chance(70);
    const int before = lastLine();
    const QList<CashLineDriver::Ready> shown = driver.readyLines();
    walk.note(print ? "Save and Print" : "Save");
    walk.tally().saves++;
    support::PostingSession session;
    session.next();
    click(print ? "cmdPrintSave" : "cmdSave");
    driver.cleared();
    // The assessment's lines name the employee logged on now, at the server's time.
    const support::StampColumns kept = {.host = "",
                                        .shift = "",
                                        .location = "",
                                        .room = "",
                                        .patientType = "",
                                        .requestSource = "",
                                        .transMark = ""};
    db::Recordset stamped = folder.query(
        "SELECT UserID, TransDate FROM Billing.tbCashCommunication WHERE CashCommID > ?", {before});
    for (stamped.moveFirst(); !stamped.eof(); stamped.moveNext())
        EXPECT_EQ(support::stampsOf(stamped, kept), session.expected({.serverClock = true}, kept));

    // What it stored are the lines the rules price, line for line, under one reference.
    const Assessed stored = assessedAfter(before);
    EXPECT_EQ(stored.references.size(), 1);
    const Money total = driver.expectStored(walk, shown, stored.lines);
    if (print && !stored.references.isEmpty()) {
        walk.tally().slips++;
        expectSlip(support::pdfLines(slips->last()), shown, total, stored.references.first());
    }
    support::expectWholeCentavos(folder.connection());
    if (HasFailure())
        walk.reportFailure("at its save");
    walk.finish(QStringLiteral("CashEntryWalkTest"));
}

INSTANTIATE_TEST_SUITE_P(Seeds, CashEntryWalkTest,
                         ::testing::ValuesIn(RandomWalk::seeds({{1}, {2}, {3}})));

} // namespace
