/*
 * Drives a request window through seeded random walks and holds what it shows against rules
 * written for the tests. walkRounds splits the walk's steps into rounds, each on a window it opens
 * and a RequestWalk built for it, all sharing one Rounds (the fill flag and the session's stamps).
 * In a round the walk runs drawn steps and calls check() after each, comparing the window's idea
 * of a ready line, each ready line's amount and the total with the pricing rules. workOff then
 * completes or marks the remaining lines. saveAndPrint saves up to four times, comparing the
 * stock-card rows posted, the request's issue stamps and the printed slip with the lines that were
 * ready before the save. Prices typed in the price dialog are kept per row in charged_ and replace
 * the list price in what is expected.
 */
#include "support/RequestWalk.h"

#include "core/entrygrid/EntryGrid.h"
#include "core/frmMessageBoxBarCode.h"
#include "support/Figures.h"
#include "support/MoneySweep.h"
#include "support/PdfPrinter.h"
#include "support/Pesos.h"
#include "support/TestDataFolder.h"

#include <QAbstractButton>
#include <QRegularExpression>
#include <algorithm>
#include <gtest/gtest.h>

namespace support {

using namespace requests;
using pricing::Money;

namespace {

// Amounts at which a rate or a share falls between centavos: 20 % of 33.33 is 6.666, of 0.05 is
// 0.01, of 1,234.57 is 246.914; and others as awkward.
const QStringList kRequestRoundPrices = {"33.33", "0.05",  "1234.57", "17.99", "2.67",
                                         "99.99", "45.45", "0.33",    "8.85",  "210.10"};

} // namespace

RequestWalk::RequestWalk(RandomWalk& walk, RequestDriver& driver, TestDataFolder& folder,
                         Rounds& rounds, Options options)
    : walk_(walk), driver_(driver), folder_(folder), rounds_(rounds), session_(rounds.session),
      options_(std::move(options)) {
    // The lambda captures this, so each round's RequestWalk replaces the previous round's
    // fingerprint in the shared walk.
    walk_.setFingerprint([this] { return fingerprint(); });
}

// Each item draws three values in this order: its in-patient price, its out-patient price and its
// stock. The order of the draws is part of what a seed replays.
void RequestWalk::priceRound(RandomWalk& walk, TestDataFolder& folder, const QStringList& items) {
    QStringList priced;
    for (const QString& item : items) {
        const QString in = walk.pick(kRequestRoundPrices);
        const QString out = walk.pick(kRequestRoundPrices);
        // A stock of 3 limits the issue step's whole quantities to 1..3, while 2500 or 4000 lets
        // them reach the cap of 12.
        const int stock = walk.pick(QList<int>{3, 40, 2500, 4000});
        folder.exec("UPDATE Inventory.tbinvent SET SellingPriceIn = ?, SellingPriceOut = ?, "
                    "StockOnHand = ? WHERE ItemID = ? AND LocationID = '20'",
                    {figures::read(in)->toValue(), figures::read(out)->toValue(), stock, item});
        // The trail gets one entry per item, e.g. "X 33.33/0.05 (40)", so a failure's output shows
        // the prices the round ran at.
        priced << QStringLiteral("%1 %2/%3 (%4)").arg(item, in, out).arg(stock);
    }
    walk.note(QStringLiteral("the round's prices: ") + priced.join(QStringLiteral(", ")));
}

// Runs rounds of kRoundSteps until the step count is used up, the last round possibly shorter: 25
// steps in rounds of 10 run as 10, 10 and 5. A failure during the steps or at a save ends the walk
// without its summary.
void RequestWalk::walkRounds(RandomWalk& walk, TestDataFolder& folder, ModalInterceptor& modals,
                             const PdfPrinter& printer, const Walk& rounds) {
    WalkMessages boxes(walk);
    Rounds kept;
    const int total = walk.stepCount(3 * kRoundSteps);
    for (int round = 0, done = 0; done < total; ++round) {
        const int steps = std::min(kRoundSteps, total - done);
        done += steps;
        // The default chooser is put back each round, because the previous round's workOff left
        // the save's mostly-Yes chooser in place.
        boxes.setChooser({});
        Round opened = rounds.open(round);
        // The same kept Rounds goes to every round, so the fill flag and the session carry over
        // from one window to the next.
        RequestWalk requests(walk, opened.driver, folder, kept, std::move(opened.options));
        requests.answerDialogs(modals);
        // run() has already reported the failure, with what replays it.
        if (!walk.run(steps, requests.steps(), [&] { requests.check(); }))
            return;
        requests.workOff(boxes);
        requests.saveAndPrint(boxes, opened.refused, rounds.posted, printer, rounds.report);
        // A failure found by the save's checks is reported here, with what replays the walk.
        if (::testing::Test::HasFailure()) {
            walk.reportFailure(QStringLiteral("at its save"));
            return;
        }
    }
    // Checked once, after all rounds, over the whole database.
    expectWholeCentavos(folder.connection());
    walk.finish(rounds.test);
}

int RequestWalk::requested(RandomWalk& walk) {
    // Three times in four a quantity of 1..12, otherwise one of 100, 120 or 250.
    return walk.chance(75) ? 1 + walk.below(12) : walk.pick(QList<int>{100, 120, 250});
}

void RequestWalk::answerDialogs(ModalInterceptor& modals) {
    answerEntryDialogs(modals, walk_, driver_, options_.codes);
    // The barcode mismatch box is answered by clicking one of its buttons, chosen by the walk.
    // Cancel is offered only while another mark keeps marked lines at most half.
    modals.on<frmMessageBoxBarCode>([this](frmMessageBoxBarCode& d) {
        // Cancel marks the line: not while half the lines are marked.
        QStringList buttons = {"cmdChange", "cmdRetry", "Command1"};
        if (mayMark())
            buttons << "cmdCancel";
        const QString button = walk_.pick(buttons);
        walk_.note(QStringLiteral("   CODE NOT ACCEPTED: %1").arg(button));
        // Change Request on the last line clears the window's fill flag.
        if (button == QLatin1String("cmdChange") && driver_.entry().Row() == driver_.lines())
            rounds_.filled = false;
        // The dialog is shown so that the button click acts on it; its result is the answer the
        // window receives.
        d.show();
        d.findChild<QAbstractButton*>(button)->click();
        return d.result();
    });
    // The price dialog is hooked only where the window has one. The typed price lands in
    // typedPrice_ for the price change step, and the dialog is offered the issued quantity of the
    // grid's current row.
    if (options_.delayAndPrice)
        answerPriceDialog(
            modals, walk_, [this](const QString& typed) { typedPrice_ = typed; },
            [this] { return driver_.cell(driver_.entry().Row(), colIssued); });
}

// Every grid cell from row 1 and column 1 on, joined by '|', then the total and the doctor after
// '#'. A step that changes any of these counts as having changed something.
QString RequestWalk::fingerprint() const {
    QStringList cells;
    const EntryGrid& g = driver_.entry();
    for (int row = 1; row < g.Rows(); ++row)
        for (int col = 1; col < g.Cols(); ++col)
            cells << g.Text(row, col);
    return cells.join(QLatin1Char('|')) + QLatin1Char('#') + driver_.total() + QLatin1Char('#') +
           driver_.doctor();
}

// The weights add up to 26, or 30 where the window has the price dialog and delays; "issue" is
// drawn most often.
QList<RandomWalk::Step> RequestWalk::steps() {
    // Mostly whole quantities a line takes, 100 and more now and then; now and then none, a
    // fraction or text, refused.
    auto quantity = [this](int row) {
        // Kinds 0-5 (six in ten) give a whole quantity within the line's stock capped at 12: stock
        // 0 or less is clamped to 1 and gives "1", stock 40 gives 1..12. Kinds 6-7 give a large
        // quantity, and 8-9 give one the window refuses or reads in part.
        const int kind = walk_.below(10);
        if (kind < 6) {
            const int stock = int(driver_.entry().Value(row, colStock));
            return QString::number(1 + walk_.below(std::clamp(stock, 1, 12)));
        }
        if (kind < 8)
            return walk_.pick(QStringList{"100", "150", "250"});
        return walk_.pick(QStringList{"0", "40", "120", "2.5", "3 TABS"});
    };
    QList<RandomWalk::Step> out = {
        {"scan its label", 3,
         [this] {
             // Scanning a line's own label is what lets the window take a quantity on it.
             const int r = unscannedLine();
             const QString label = driver_.label(r);
             scan(r, label);
             return QStringLiteral("line %1: %2").arg(r).arg(label);
         }},
        {"scan another label", 2,
         [this] {
             const int r = line();
             const QString text = walk_.pick(options_.codes);
             // Another item's label may cancel the line (an inactive one): not while half the
             // lines are marked.
             if (!mayMark())
                 return QStringLiteral("line %1: %2 (half the lines are marked: not)")
                     .arg(r)
                     .arg(text);
             scan(r, text);
             return QStringLiteral("line %1: %2").arg(r).arg(text);
         }},
        {"issue", 12,
         [this, quantity] {
             const int r = waitingLine();
             QString q = quantity(r);
             // A repeated quantity is bumped so that the step changes something. "3" already held
             // becomes "4", while "3 TABS" becomes "1", since its toInt() is 0.
             if (q == driver_.cell(r, colIssued).trimmed())
                 q = QString::number(q.toInt() + 1); // what it holds already changes nothing
             // The window takes a quantity once the line's barcode was scanned: mostly the
             // label is scanned first.
             const bool asks = !driver_.scanned(r) && driver_.label(r) != driver_.cell(r, colCode);
             const bool scanFirst = asks && walk_.chance(80);
             if (scanFirst)
                 scan(r, driver_.label(r));
             const QString before = driver_.cell(r, colCode);
             driver_.issue(r, q);
             // The item changed on issuing, so the window put a substitute on the line, and its
             // price is the new item's.
             if (driver_.cell(r, colCode) != before)
                 repriced(r); // a substitute
             return QStringLiteral("line %1: %2%3").arg(r).arg(scanFirst ? "scanned, " : "").arg(q);
         }},
        {"dosage", 2,
         [this] {
             const int r = line();
             QStringList dosages = {"BID", "OD", "TID", "ZZZ"};
             // The current dosage is dropped from the choices so that the step changes the line.
             // "ZZZ" stays in the draw as an unknown dosage.
             dosages.removeAll(driver_.cell(r, colDosage).trimmed());
             const QString dosage = walk_.pick(dosages);
             driver_.setDosage(r, dosage);
             return QStringLiteral("line %1: %2").arg(r).arg(dosage);
         }},
        {"S.C. discount", 4,
         [this] {
             const int r = line();
             driver_.toggleDiscount(r);
             return QStringLiteral("line %1").arg(r);
         }},
        {"cancel", 1,
         [this] {
             const int r = line();
             if (!mayMark())
                 return QStringLiteral("line %1 (half the lines are marked: not)").arg(r);
             driver_.cancel(r);
             return QStringLiteral("line %1").arg(r);
         }},
        {"doctor", 1,
         [this] {
             // Another doctor when there is one, else any of the options, so that a single doctor
             // is still typed.
             QStringList others = options_.doctors;
             others.removeAll(driver_.doctor());
             const QString code = walk_.pick(others.isEmpty() ? options_.doctors : others);
             driver_.setDoctor(code);
             return code;
         }},
        movingKeyStep(walk_, driver_, 1),
    };
    if (options_.delayAndPrice) {
        out.append({"price change", 3, [this] {
                        const int r = line();
                        // Reset first, so that a row whose dialog did not open keeps whatever
                        // charged_ already holds for it.
                        typedPrice_.reset();
                        driver_.changePrice(r);
                        if (typedPrice_) {
                            // Below the line's own price the dialog puts that price back.
                            const auto item =
                                pricing::itemPrices(folder_, driver_.cell(r, colCode));
                            const Money typed = figures::read(*typedPrice_).value_or(Money());
                            // The charged price is remembered per row and used by expectedLines in
                            // place of the list price. A typed price that priceTaken refuses
                            // leaves the list price.
                            charged_.insert(r, pricing::priceTaken(listPrice(item), typed)
                                                   ? typed
                                                   : listPrice(item));
                        }
                        return QStringLiteral("line %1").arg(r);
                    }});
        out.append(
            {"delay", 1, [this] {
                 const int r = line();
                 if (!mayMark())
                     return QStringLiteral("line %1 (half the lines are marked: not)").arg(r);
                 driver_.delay(r);
                 return QStringLiteral("line %1").arg(r);
             }});
    }
    return out;
}

// The code entry: another item on the line takes its own price. A line without a barcode takes a
// code typed into it afresh from the item master, its charged price with the rest, and sets the
// window's fill flag; but the last line, once the flag is set, is only confirmed. An inactive or
// unknown item, or a search that picked nothing, leaves the line as it was.
void RequestWalk::scan(int row, const QString& text) {
    // Read before the scan, since the scan changes the code cell and can add to what the drug list
    // gave.
    const QString before = driver_.cell(row, colCode);
    const bool barcode = driver_.label(row) != before;
    const bool confirmsOnly = row == driver_.lines() && rounds_.filled;
    const qsizetype given = driver_.given().size();
    driver_.scan(row, text);
    // A changed code means another item now sits on the line. Only a line without a barcode sets
    // the fill flag.
    if (driver_.cell(row, colCode) != before) {
        repriced(row);
        if (!barcode)
            rounds_.filled = true;
        return;
    }
    // An unchanged barcode line, or a last line that is only confirmed, was not refilled.
    if (barcode || confirmsOnly)
        return;
    // A search text is the code the drug list gave for it.
    const QString entry = driver_.given().size() > given ? driver_.given().last() : text.trimmed();
    const ItemFacts item = itemFacts(folder_, entry);
    // The same code typed again refills the line from the item master, so its price is taken
    // afresh.
    if (!entry.isEmpty() && item.found && !item.inactive) {
        repriced(row);
        rounds_.filled = true;
    }
}

// Mostly a line that is neither ready nor marked, while there is one; else any line.
int RequestWalk::waitingLine() {
    // Waiting means neither marked nor ready with a whole quantity; a ready line with "2.5" issued
    // still waits.
    QList<int> waiting;
    for (int r = 1; r <= driver_.lines(); ++r)
        if (!driver_.marked(r) && !(driver_.ready(r) && wholeQuantity(r)))
            waiting << r;
    if (!waiting.isEmpty() && walk_.chance(75))
        return walk_.pick(waiting);
    // Else a line that is not marked, mostly: a marked line takes no quantity.
    QList<int> open;
    for (int r = 1; r <= driver_.lines(); ++r)
        if (!driver_.marked(r))
            open << r;
    // Three in four draws take a waiting line while there is one. Otherwise nine in ten take an
    // unmarked line, and the rest take any line.
    return !open.isEmpty() && walk_.chance(90) ? walk_.pick(open) : line();
}

// Mostly a line whose barcode the window still asks for, while there is one.
int RequestWalk::unscannedLine() {
    QList<int> waiting;
    for (int r = 1; r <= driver_.lines(); ++r)
        if (!driver_.marked(r) && !driver_.scanned(r) &&
            driver_.label(r) != driver_.cell(r, colCode))
            waiting << r;
    // Nine in ten draws take such a line while there is one; otherwise any line, whose scan then
    // has nothing to ask.
    return !waiting.isEmpty() && walk_.chance(90) ? walk_.pick(waiting) : line();
}

// A mark cannot be taken back: the walk marks at most half the lines, so that the save has
// lines to post.
bool RequestWalk::wholeQuantity(int row) const {
    // A positive whole number with no leading zero, spaces allowed around it: "12" and " 3 "
    // match, "0", "012", "2.5" and "3 TABS" do not.
    static const QRegularExpression whole(QStringLiteral("^\\s*[1-9]\\d*\\s*$"));
    return whole.match(driver_.cell(row, colIssued)).hasMatch();
}

int RequestWalk::readyLines() const {
    int ready = 0;
    // Ready by the rule and issued a whole quantity; workOff uses the count to keep the last line
    // that could post unmarked.
    for (int r = 1; r <= driver_.lines(); ++r)
        ready += driver_.ready(r) && wholeQuantity(r) ? 1 : 0;
    return ready;
}

// One line per grid row, used in the trail before each save and in check's failure messages.
QString RequestWalk::describe() const {
    QStringList out;
    for (int r = 1; r <= driver_.lines(); ++r)
        out << QStringLiteral(
                   "    line %1: %2 | %3 | issued \"%4\" | amount \"%5\" | mark \"%6\"%7")
                   .arg(r)
                   .arg(driver_.cell(r, colCode), driver_.cell(r, colDosage),
                        driver_.cell(r, colIssued), driver_.cell(r, colAmount),
                        driver_.cell(r, colDiscountMark),
                        driver_.ready(r) ? QStringLiteral(" ready") : QString());
    return out.join(QLatin1Char('\n'));
}

bool RequestWalk::mayMark() const {
    int marked = 0;
    for (int r = 1; r <= driver_.lines(); ++r)
        marked += driver_.marked(r) ? 1 : 0;
    // A new mark is allowed while marks, counting it, stay at most half the lines. With 5 lines
    // and 1 marked, 2·2 = 4 ≤ 5 allows a second mark; with 2 marked, 6 > 5 refuses a third.
    return 2 * (marked + 1) <= driver_.lines();
}

Money RequestWalk::listPrice(const pricing::ItemPrices& item) const {
    return options_.outPatientPrice ? item.out : item.in;
}

// Only lines the rule calls ready are expected to post. Each is priced from its charged or list
// price and its shown quantity, with the senior rate applied where the discount mark shows the
// flag.
QList<RequestWalk::Expected> RequestWalk::expectedLines() {
    QList<Expected> out;
    for (int row = 1; row <= driver_.lines(); ++row) {
        if (!driver_.ready(row))
            continue;
        const QString code = driver_.cell(row, colCode).trimmed();
        const pricing::ItemPrices item = pricing::itemPrices(folder_, code);
        EXPECT_TRUE(item.found) << "line " << row << " is ready with the unknown item "
                                << code.toStdString();
        const Money price = charged_.value(row, listPrice(item));
        const double quantity = shownNumber(driver_.entry().Text(row, colIssued));
        const bool mark = driver_.cell(row, colDiscountMark) == LineMarkers::Flag;
        out.append({row, code, quantity,
                    pricing::requestLine(price, quantity, options_.seniorRate, mark)});
    }
    return out;
}

void RequestWalk::check() {
    // A disagreement prints every line with its cells so that the case can be read from the output
    // alone.
    for (int row = 1; row <= driver_.lines(); ++row)
        EXPECT_EQ(driver_.windowReady(row), driver_.ready(row))
            << "line " << row << ": the window takes the line for "
            << (driver_.windowReady(row) ? "complete" : "incomplete") << ", the rule for "
            << (driver_.ready(row) ? "complete" : "incomplete") << "\n"
            << describe().toStdString();
    const QList<Expected> lines = expectedLines();
    // For each ready line: the description and stock from the item's facts, the unit price from
    // the list, and the amount from the rules.
    for (const Expected& e : lines) {
        const QString code = e.item;
        const ItemFacts facts = itemFacts(folder_, code);
        EXPECT_EQ(driver_.cell(e.row, colDescription).trimmed(), facts.description.trimmed())
            << "line " << e.row << ", item " << code.toStdString();
        EXPECT_TRUE(sameCents(shownNumber(driver_.entry().Text(e.row, colStock)), facts.stock))
            << "line " << e.row << " shows the stock "
            << driver_.cell(e.row, colStock).toStdString() << " of item " << code.toStdString()
            << ", which has " << facts.stock;
        const pricing::ItemPrices item = pricing::itemPrices(folder_, code);
        EXPECT_EQ(figures::leading(driver_.cell(e.row, colPrice)), listPrice(item))
            << "line " << e.row << " shows the price "
            << driver_.cell(e.row, colPrice).toStdString() << " for item " << code.toStdString();
        const std::optional<Money> shown = shownMoney(driver_.cell(e.row, colAmount));
        EXPECT_TRUE(shown && *shown == e.line.amount)
            << "line " << e.row << " (" << code.toStdString() << ", issued "
            << driver_.cell(e.row, colIssued).toStdString() << ", mark \""
            << driver_.cell(e.row, colDiscountMark).toStdString() << "\") shows the amount \""
            << driver_.cell(e.row, colAmount).toStdString() << "\" where the rules make "
            << e.line.amount.toString().toStdString();
    }
    // The total is the sum of the lines: the ready ones as the rules price them, the others as
    // they stand (a cancelled line's "XXX" is nothing).
    Money sum;
    // Ready lines add their rule amount; other lines add the leading number of their amount cell,
    // or nothing when it has none.
    for (int row = 1; row <= driver_.lines(); ++row) {
        const auto ready = std::find_if(lines.begin(), lines.end(),
                                        [row](const Expected& e) { return e.row == row; });
        sum += ready != lines.end()
                   ? ready->line.amount
                   : figures::leading(driver_.cell(row, colAmount)).value_or(Money());
    }
    const std::optional<Money> total = shownMoney(driver_.total());
    EXPECT_TRUE(total && *total == sum)
        << "the total shows \"" << driver_.total().toStdString() << "\" where the lines make "
        << sum.toString().toStdString();
    // Checks that the grid's editor shows the cell it edits.
    expectEditorShowsItsCell(driver_.entry(), driver_.given());
}

void RequestWalk::workOff(WalkMessages& boxes) {
    walk_.note("work the rest off");
    // Questions asked while working off are answered Yes, so that scans and issues go through.
    boxes.setChooser([](const platform::MessageBoxCall&) { return int(platform::vbYes); });
    // A doctor is set four times in five, and always when none is shown, so that some saves are
    // tried without a new doctor entry.
    if (walk_.chance(80) || driver_.doctor().isEmpty())
        driver_.setDoctor(options_.doctors.first());
    for (int r = 1; r <= driver_.lines(); ++r) {
        // Lines still holding an inactive item are cancelled rather than made ready.
        if (itemFacts(folder_, driver_.cell(r, colCode)).inactive &&
            driver_.cell(r, colDosage) != LineMarkers::CANCELLED) {
            walk_.note(QStringLiteral("  cancel line %1").arg(r));
            driver_.cancel(r);
            continue;
        }
        // Lines already marked, or ready with a whole quantity, are left as they are.
        if (driver_.marked(r) || (driver_.ready(r) && wholeQuantity(r)))
            continue;
        const QString label = driver_.label(r);
        walk_.note(QStringLiteral("  scan line %1: %2").arg(r).arg(label));
        scan(r, label);
        if (driver_.cell(r, colDosage).trimmed().isEmpty()) {
            walk_.note(QStringLiteral("  dosage of line %1").arg(r));
            driver_.setDosage(r, "OD");
        }
        if (!driver_.ready(r) || !wholeQuantity(r)) {
            // The quantity is the line's stock clamped to 1..5: stock 40 issues 5, stock 0 issues
            // 1.
            const int q = std::clamp(int(driver_.entry().Value(r, colStock)), 1, 5);
            walk_.note(QStringLiteral("  issue line %1: %2").arg(r).arg(q));
            const QString before = driver_.cell(r, colCode);
            driver_.issue(r, QString::number(q));
            if (driver_.cell(r, colCode) != before)
                repriced(r);
        }
        // A line that will not be made ready is mostly marked, unless it is the last hope of a
        // posting.
        if (!driver_.ready(r) && readyLines() > 0 && walk_.chance(90)) {
            const bool delay = options_.delayAndPrice && walk_.chance(50);
            walk_.note(QStringLiteral("  %1 line %2").arg(delay ? "delay" : "cancel").arg(r));
            delay ? driver_.delay(r) : driver_.cancel(r);
        }
        // Each worked line is checked at once, so that a failure names the line that broke it.
        check();
    }
    // The questions of the save are mostly answered Yes.
    boxes.setChooser([&walk = walk_](const platform::MessageBoxCall&) {
        return int(walk.chance(85) ? platform::vbYes : platform::vbNo);
    });
}

namespace {

// The last stock-card row of `rows` (StockCardID), 0 when there is none.
qlonglong lastStockCardRowOf(db::Recordset rows) {
    // The highest StockCardID among the rows, not the last one read, since the rows come in no
    // stated order.
    qlonglong last = 0;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        last = std::max(last, rows.field("StockCardID").toLongLong());
    return last;
}

} // namespace

void RequestWalk::saveAndPrint(WalkMessages& boxes, const std::function<void()>& refused,
                               const std::function<db::Recordset()>& posted,
                               const PdfPrinter& printer, const QString& report) {
    // A save that closes the window ends the loop. A refused save leaves it open, and the lines
    // are worked off and saved again.
    for (int attempt = 0; attempt < 4 && driver_.window().isVisible(); ++attempt) {
        // Taken before the save, because a posting closes the window and its lines can no longer
        // be read.
        const QList<Expected> shown = expectedLines();
        const QString doctor = driver_.doctor();
        const int slipsBefore = int(printer.prints(report).size());
        // Rows posted by this save are those with a StockCardID above this one.
        const qlonglong before = lastStockCardRowOf(posted());
        walk_.note(QStringLiteral("Save and Print, the lines:\n") + describe());
        ++walk_.tally().saves;
        session_.next();
        // Boxes shown while working off are discarded, so that only the save's boxes are judged.
        boxes.take(); // what the steps were told
        auto* button = driver_.window().findChild<QAbstractButton*>(QStringLiteral("cmdPrintSave"));
        // A disabled Save and Print button is a refusal too; the test's refused callback stands in
        // for the click.
        if (button && button->isEnabled())
            driver_.click("cmdPrintSave");
        else
            refused();
        const QList<WalkMessages::Box> said = boxes.take();
        db::Recordset took = posted();
        if (driver_.window().isVisible()) {
            // A refused save must post no stock-card row and print no slip.
            EXPECT_EQ(lastStockCardRowOf(took), before) << "the window stayed open after posting";
            EXPECT_EQ(printer.prints(report).size(), slipsBefore) << "a refused save printed";
            // Refused or answered No, and said so: what is left is worked off again, and tried
            // again.
            if (!shown.isEmpty())
                expectNamedRefusal(said, postingRefusals(), QStringLiteral("Save and Print"));
            workOff(boxes);
            continue;
        }
        ++walk_.tally().postings;
        compare(shown, took, before, doctor);
        const QStringList slips = printer.prints(report);
        // A save with no ready lines prints a slip only where the window does so.
        const bool printsSlip = !shown.isEmpty() || options_.slipWithoutLines;
        EXPECT_EQ(slips.size(), slipsBefore + (printsSlip ? 1 : 0)) << "the slip of the save";
        if (!shown.isEmpty() && slips.size() > slipsBefore)
            compareSlip(shown, slips.last());
        return;
    }
    ADD_FAILURE() << "the window is still open after four saves";
}

void RequestWalk::compare(const QList<Expected>& shown, db::Recordset posted, qlonglong after,
                          const QString& doctor) {
    // Each posted row is paired with one expected line and removed from left, so two identical
    // lines need two identical rows.
    QList<Expected> left = shown;
    int count = 0;
    const Stamps session = session_.expected(options_.stamps);
    for (posted.moveFirst(); !posted.eof(); posted.moveNext()) {
        // The query's rows include earlier rounds; only rows with a StockCardID above the last one
        // before the save belong to this save.
        if (posted.field("StockCardID").toLongLong() <= after)
            continue; // an earlier round's
        ++count;
        const QString item = posted.text("ItemID").trimmed();
        const double quantity = posted.field("Quantity").toDouble();
        const Money amount = figures::stored(posted.field("Amount"));
        const Money discount = figures::stored(posted.field("Discount"));
        // A row matches on item, quantity and amount. Its discount, doctor, stamps and request are
        // then checked against that line.
        const auto found = std::find_if(left.begin(), left.end(), [&](const Expected& e) {
            return e.item == item && e.quantity == quantity && e.line.amount == amount;
        });
        if (found == left.end()) {
            ADD_FAILURE() << "posted " << item.toStdString() << " qty " << quantity << " amount "
                          << amount.toString().toStdString()
                          << ": no ready line shown is priced so by the rules";
            continue;
        }
        EXPECT_EQ(discount, found->line.discount)
            << "the discount posted on " << item.toStdString() << " ("
            << found->line.text().toStdString() << ")";
        EXPECT_EQ(posted.text("DoctorID").trimmed(), doctor) << "the doctor posted";
        EXPECT_EQ(stampsOf(posted), session) << "the stamps of " << item.toStdString();
        expectIssued(posted.text("RequestNum"), posted.text("RefNum"), session);
        left.erase(found);
        ++walk_.tally().lines;
    }
    // Both counts are checked: extra rows, and ready lines that posted nothing.
    EXPECT_EQ(count, shown.size()) << "posted lines besides the ready lines shown";
    EXPECT_TRUE(left.isEmpty()) << left.size() << " ready lines shown were not posted";
}

void RequestWalk::expectIssued(const QString& request, const QString& slip, const Stamps& session) {
    // The nurse request behind the posted row must show as issued, with the slip's number and the
    // save's session stamps.
    const db::Recordset r =
        folder_.query("SELECT RecordStatus, ReferenceNum, IssuedDate, IssuedBy FROM "
                      "Station.tbnursecommunicationfile WHERE RequestNum = ?",
                      {request.trimmed().toLongLong()});
    // ASSERT ends this check of the request alone when it does not find exactly one row.
    ASSERT_EQ(r.recordCount(), 1) << "request \"" << request.toStdString() << "\"";
    EXPECT_EQ(r.text("RecordStatus"), "I") << "request " << request.toStdString();
    EXPECT_EQ(r.text("ReferenceNum").trimmed(), slip.trimmed())
        << "request " << request.toStdString();
    EXPECT_EQ(r.text("IssuedDate"), session.at) << "request " << request.toStdString();
    EXPECT_EQ(r.text("IssuedBy").trimmed(), session.user) << "request " << request.toStdString();
}

void RequestWalk::compareSlip(const QList<Expected>& shown, const QString& pdf) {
    // The slip's lines are matched one to one by quantity, amount and the first word of the item's
    // description, whatever order they were printed in.
    const PrintedSlip slip = readSlip(pdf);
    ++walk_.tally().slips;
    // A slip with a different number of lines is not matched line by line.
    ASSERT_EQ(slip.lines.size(), shown.size()) << slip.text.toStdString();
    QList<Expected> left = shown;
    for (const PrintedLine& p : slip.lines) {
        const auto found = std::find_if(left.begin(), left.end(), [&](const Expected& e) {
            const ItemFacts item = itemFacts(folder_, e.item);
            return p.quantity == e.quantity && p.amount == e.line.amount &&
                   p.text.contains(item.description.section(' ', 0, 0));
        });
        EXPECT_TRUE(found != left.end()) << "printed: " << p.quantity << " " << p.text.toStdString()
                                         << " " << p.amount.toString().toStdString() << "\n"
                                         << slip.text.toStdString();
        if (found != left.end())
            left.erase(found);
    }
    Money expected;
    // The slip's total must equal the sum of the rule amounts of the ready lines.
    for (const Expected& e : shown)
        expected += e.line.amount;
    EXPECT_EQ(slip.count, shown.size()) << slip.text.toStdString();
    EXPECT_TRUE(slip.total && *slip.total == expected)
        << "the slip's total, where its lines make " << expected.toString().toStdString() << "\n"
        << slip.text.toStdString();
}

} // namespace support
