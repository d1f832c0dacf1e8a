#pragma once

// The random walk of a cash line window (the assessment and the replacement): an item typed,
// scanned or picked by name, quantities within and beyond the stock, a substitute, the price
// changed, a line cancelled, the lines cleared; after every step each line holds what the cash
// rules give it, as the walk knows how it was last priced.

#include "cash/CashLines.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/frmPriceInOut.h"
#include "support/CashRules.h"
#include "support/EntryDriver.h"
#include "support/EntryWalk.h"
#include "support/Figures.h"
#include "support/ModalInterceptor.h"
#include "support/PrintedRows.h"
#include "support/RandomWalk.h"
#include "support/TestDataFolder.h"

#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QTest>
#include <algorithm>

namespace cashtest {

// How a line was last priced, as the walk saw it happen, and what it charges by the cash rules.
struct CashLine {
    enum Kind {
        Committed,  // a quantity committed: the unit price charged times it
        LookedUp,   // looked up with a quantity: the selling price times it, raised
        Discounted, // the type A discount applied at `rate`
        Changed,    // the price changed: the new unit price times the quantity
        Restored    // the discount taken off: the selling price times the quantity
    };
    Kind kind = Committed;
    QString item;
    platform::Money unitPrice; // the price a committed quantity is charged at
    int rate = 0;
    platform::Money discount; // the discount the line carries (kept by a later commit)
};

class CashLineDriver : public support::EntryDriver {
public:
    using Money = platform::Money;
    // A line the save takes, as the rules price it.
    struct Ready {
        QString item;
        double quantity = 0;
        Money amount;
    };

    CashLineDriver(QWidget& window, EntryGrid& entry, QLabel& total,
                   support::TestDataFolder& folder, bool replacement)
        : EntryDriver(window, entry), total_(total), folder_(folder), replacement_(replacement) {}

    QString total() const { return total_.text(); }
    Money sellingPrice(const QString& code) const {
        return support::cashrules::sellingPrice(folder_, code).value_or(Money());
    }

    // --- the pharmacist's actions, each noted in the line's pricing as the window took it -------

    void typeCode(int row, const QString& text) {
        const QString before = cell(row, cash::colCode);
        typeInto(row, cash::colCode, text);
        // Taken: the editor moved on (the same code again is looked up again), or the line
        // holds another code (a regulated item keeps the editor open on the line it filled).
        const bool open =
            entry().EditorShown() && entry().Row() == row && entry().Col() == cash::colCode;
        if (!open || cell(row, cash::colCode) != before)
            tookItem(row, QString(), CashLine::LookedUp);
    }
    // Before the save: lines without a code cancelled, every coded line given a whole quantity
    // above 0 where it has none (a quantity beyond the stock proceeds), and a line of `code` when
    // none is left; every question answered Yes from now on.
    void workOff(support::RandomWalk& walk, support::ModalInterceptor& modals,
                 support::WalkMessages& boxes, const QString& code) {
        walk.note("work the rest off");
        modals.on<frmOverStock>([](frmOverStock&) {
            frmOverStock::setChoice(QStringLiteral("1"));
            return int(QDialog::Accepted);
        });
        boxes.setChooser([](const platform::MessageBoxCall&) { return int(platform::vbYes); });
        cutBack(walk);
        if (readyLines().isEmpty()) {
            walk.note(QStringLiteral("  line 1: %1, 3").arg(code));
            clearAll();
            typeCode(1, code);
            quantity(1, QStringLiteral("3"));
        }
    }

    // The lines a save stored are the ready lines as the rules price them, line for line; the
    // walk counts each. Returns their total.
    Money expectStored(support::RandomWalk& walk, const QList<Ready>& shown,
                       const QList<Ready>& stored) const {
        QList<Ready> want = shown;
        Money total;
        for (const Ready& line : stored) {
            auto x = std::find_if(want.begin(), want.end(),
                                  [&](const Ready& r) { return r.item == line.item; });
            if (x == want.end()) {
                ADD_FAILURE() << "stored a line of " << line.item.toStdString()
                              << " not shown ready";
                continue;
            }
            EXPECT_EQ(line.quantity, x->quantity) << line.item.toStdString();
            EXPECT_EQ(line.amount, x->amount) << line.item.toStdString();
            total += x->amount;
            walk.tally().lines++;
            want.erase(x);
        }
        for (const Ready& x : want)
            ADD_FAILURE() << "the ready line of " << x.item.toStdString() << " was not stored";
        if (!stored.isEmpty())
            walk.tally().postings++;
        return total;
    }

private:
    // Lines without a code cancelled; coded lines given a whole quantity above 0.
    void cutBack(support::RandomWalk& walk) {
        for (int row = lines(); row >= 1; --row) {
            if (entry().BlankRow(qint16(row)))
                continue;
            const QString q = cell(row, cash::colQuantity).trimmed();
            if (code(row).isEmpty()) {
                walk.note(QStringLiteral("  cancel line %1").arg(row));
                cancel(row);
            } else if (q.isEmpty() || q.contains(QLatin1Char('.')) ||
                       !(value(row, cash::colQuantity) > 0)) {
                walk.note(QStringLiteral("  quantity of line %1").arg(row));
                quantity(row, QStringLiteral("2"));
            }
        }
    }

public:
    void quantity(int row, const QString& text) {
        const QString before = cell(row, cash::colCode);
        typeInto(row, cash::colQuantity, text);
        if (entry().EditorShown() && entry().Row() == row && entry().Col() == cash::colQuantity)
            return;                                 // refused: the editor keeps the quantity
        tookItem(row, before, CashLine::Committed); // a substitute
        CashLine& line = lines_[row];
        line.kind = CashLine::Committed;
    }
    // A double-click on the unit price: the price dialog, answered by the walk (answerPrices).
    void changePrice(int row) {
        priced_.reset();
        entry().SetCurrentCell(row, cash::colUnitPrice);
        emit entry().flexMSEntry()->DblClick();
        if (!priced_)
            return;
        // A price below the selling price is refused and the selling price kept.
        CashLine& line = lines_[row];
        line.item = cell(row, cash::colCode).trimmed();
        line.unitPrice = std::max(*priced_, sellingPrice(line.item));
        line.kind = CashLine::Changed;
    }
    void cancel(int row) {
        const QStringList before = rowText(row);
        click("cmdClearRow", row);
        if (rowText(row) == before)
            return; // No to the question, or a blank line
        QMap<int, CashLine> moved;
        for (auto it = lines_.begin(); it != lines_.end(); ++it)
            if (it.key() != row)
                moved[it.key() > row ? it.key() - 1 : it.key()] = it.value();
        lines_ = moved;
    }
    void clearAll() {
        click("cmdClearAll");
        cleared();
    }
    // The window cleared its lines (Clear All, a save).
    void cleared() {
        if (entry().BlankRows() == entry().Rows() - 1)
            lines_.clear();
    }
    // Apply: every line with a code priced afresh and discounted at `rate`.
    void applied(int rate) {
        for (int row = 1; row <= lines(); ++row) {
            if (cell(row, cash::colCode).trimmed().isEmpty())
                continue;
            CashLine& line = lines_[row];
            line.item = cell(row, cash::colCode).trimmed();
            line.kind = CashLine::Discounted;
            line.rate = rate;
            line.discount = support::cashrules::assessmentTypeA(sellingPrice(line.item),
                                                                value(row, cash::colQuantity), rate)
                                .discount;
        }
    }
    // The discount taken off: every line carrying one charges its selling price again.
    void removed() {
        for (auto it = lines_.begin(); it != lines_.end(); ++it)
            if (it->discount > Money()) {
                it->kind = CashLine::Restored;
                it->discount = Money();
            }
    }
    // The price dialog answered with one of a few prices, below and above the price it shows.
    void answerPrices(support::ModalInterceptor& modals, support::RandomWalk& walk) {
        modals.on<frmPriceInOut>([this, &walk](frmPriceInOut& d) {
            const QString price = walk.pick(QStringList{"3.00", "260", "1", "12.75", "45.5"});
            walk.note(QStringLiteral("   new price: %1").arg(price));
            priced_ = support::figures::read(price);
            // The line priced: its quantity, a part of a unit too, is what the dialog shows and
            // prices.
            const QString quantity = cell(entry().Row(), cash::colQuantity);
            d.show();
            support::expectPriceDialogShows(d, quantity);
            auto* box = d.findChild<QLineEdit*>(QStringLiteral("txtNewPrice"));
            box->selectAll();
            QTest::keyClicks(box, price);
            QTest::keyClick(box, Qt::Key_Return);
            // A price below the selling price is refused and that price put back.
            if (box->text() == price)
                support::expectPriceDialogShows(d, quantity, priced_);
            QTest::keyClick(d.findChild<QLineEdit*>(QStringLiteral("txtTotalAmount")),
                            Qt::Key_Return);
            return d.result();
        });
    }

    // --- what the lines must be -----------------------------------------------------------------

    // A line the save takes: a code and a quantity.
    bool ready(int row) const {
        return !cell(row, cash::colCode).trimmed().isEmpty() &&
               !cell(row, cash::colQuantity).trimmed().isEmpty();
    }
    // The amount the cash rules give a line priced as it was.
    Money amount(int row) const {
        namespace rules = support::cashrules;
        CashLine fresh;
        fresh.unitPrice = sellingPrice(code(row));
        const CashLine line = lines_.value(row, fresh);
        const double q = value(row, cash::colQuantity);
        const Money selling = sellingPrice(code(row));
        switch (line.kind) {
        case CashLine::Committed: {
            const Money a = rules::lineAmount(line.unitPrice, q);
            return replacement_ ? rules::raisedToQuarter(a) : a;
        }
        case CashLine::LookedUp:
            return rules::looked(selling, q);
        case CashLine::Discounted:
            return rules::assessmentTypeA(selling, q, line.rate).amount;
        case CashLine::Changed:
            return rules::lineAmount(line.unitPrice, q);
        case CashLine::Restored:
            return rules::lineAmount(selling, q);
        }
        return Money();
    }
    QString how(int row) const {
        static const char* kinds[] = {"a committed quantity", "looked up", "discounted",
                                      "a changed price", "restored"};
        const CashLine line = lines_.value(row);
        return QStringLiteral("%1 at %2").arg(kinds[line.kind], line.unitPrice.toString());
    }

    // The statement of the cash lines: a ready line's code names an item whose description and
    // stock it shows; its amount is what the rules give it; the total is the sum of those; no
    // editor shows a stale value.
    void check() const {
        support::ReadyLineRules rules;
        rules.cells = {.code = cash::colCode,
                       .description = cash::colDescription,
                       .price = cash::colSellingPrice,
                       .stock = cash::colStock,
                       .quantity = cash::colQuantity,
                       .amount = -1};
        rules.ready = [this](int row) { return ready(row); };
        rules.price = [](int, const support::ItemFacts& item) { return item.priceOut; };
        support::expectReadyLines(folder_, entry(), rules);
        Money sum;
        for (int row = 1; row <= lines(); ++row) {
            if (!ready(row))
                continue;
            const Money want = amount(row);
            sum += want;
            EXPECT_EQ(support::figures::shown(cell(row, cash::colAmount)), want)
                << "line " << row << " (" << code(row).toStdString() << ", quantity "
                << cell(row, cash::colQuantity).toStdString() << ", " << how(row).toStdString()
                << ") shows the amount " << cell(row, cash::colAmount).toStdString();
        }
        EXPECT_EQ(support::figures::shown(total()), sum)
            << "the total shown \"" << total().toStdString() << '"';
        support::expectEditorShowsItsCell(entry(), given());
    }

    // What a step can change: the first lines' code, quantity, unit price and amount, the total.
    QString fingerprint() const {
        QStringList shown;
        for (int row = 1; row <= qMin(8, lines()); ++row)
            for (int col : {cash::colCode, cash::colQuantity, cash::colUnitPrice, cash::colAmount})
                shown << cell(row, col);
        return shown.join(QLatin1Char('|')) + total();
    }

    // The lines the save takes.
    QList<Ready> readyLines() const {
        QList<Ready> out;
        for (int row = 1; row <= lines(); ++row)
            if (ready(row))
                out.append({code(row), value(row, cash::colQuantity), amount(row)});
        return out;
    }

private:
    QString code(int row) const { return cell(row, cash::colCode).trimmed(); }
    // A number a cell shows, as the test reads it.
    double value(int row, int col) const { return support::shownNumber(entry().Text(row, col)); }
    QStringList rowText(int row) const {
        QStringList out;
        for (int col = 1; col <= cash::colAmount; ++col)
            out << cell(row, col);
        return out;
    }
    // The line took another item (a lookup, a substitute): charged at its selling price.
    void tookItem(int row, const QString& before, CashLine::Kind kind) {
        if (!before.isNull() && cell(row, cash::colCode) == before)
            return;
        CashLine& line = lines_[row];
        line.item = code(row);
        line.unitPrice = sellingPrice(line.item);
        line.kind = kind;
    }

    QLabel& total_;
    support::TestDataFolder& folder_;
    bool replacement_;
    QMap<int, CashLine> lines_;
    std::optional<Money> priced_;
};

// The steps both cash line windows share.
inline QList<support::RandomWalk::Step>
cashLineSteps(support::RandomWalk& walk, CashLineDriver& driver, const QStringList& codes) {
    // The walk keeps to the first lines, where a pharmacist works.
    auto line = [&walk, &driver] { return 1 + walk.below(qMin(6, driver.lines())); };
    const QStringList quantities = {"0", "1", "2", "3", "5", "10", "60", "2.5", "", "4X"};
    return {
        {"code", 8,
         [&walk, &driver, line, codes] {
             const int r = line();
             // Mostly an item not yet on the lines: one there is refused as a duplicate.
             const auto onLines = [&driver](const QString& code) {
                 for (int row = 1; row <= driver.lines(); ++row)
                     if (!code.isEmpty() && driver.cell(row, cash::colCode) == code)
                         return true;
                 return false;
             };
             QString code = walk.pick(codes);
             for (int k = 0; k < codes.size() && onLines(code) && walk.chance(80); ++k)
                 code = codes.at((codes.indexOf(code) + 1) % codes.size());
             driver.typeCode(r, code);
             return QStringLiteral("line %1: %2").arg(r).arg(code);
         }},
        {"quantity", 8,
         [&walk, &driver, line, quantities] {
             const int r = line();
             // Another quantity than the line holds: the same one again changes nothing.
             QString q = walk.pick(quantities);
             if (q == driver.cell(r, cash::colQuantity))
                 q = quantities.at((quantities.indexOf(q) + 1) % quantities.size());
             driver.quantity(r, q);
             return QStringLiteral("line %1: %2").arg(r).arg(q);
         }},
        {"price change", 2,
         [&walk, &driver, line] {
             // Mostly a line with a quantity: the dialog opens on those only.
             int r = line();
             for (int k = 0; k < 6 && !driver.ready(r) && walk.chance(80); ++k)
                 r = 1 + r % qMin(6, driver.lines());
             driver.changePrice(r);
             return QStringLiteral("line %1").arg(r);
         }},
        {"cancel", 1,
         [&driver, line] {
             const int r = line();
             driver.cancel(r);
             return QStringLiteral("line %1").arg(r);
         }},
        movingKeyStep(walk, driver, 1),
        {"clear all", 1,
         [&driver] {
             driver.clearAll();
             return QString();
         }},
    };
}

} // namespace cashtest
