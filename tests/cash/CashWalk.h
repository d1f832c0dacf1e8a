#pragma once

// The random walk of a cash line window (the assessment and the replacement): an item typed,
// scanned or picked by name, quantities within and beyond the stock, a substitute, the price
// changed, a line cancelled, the lines cleared; after every step the cash lines' statement holds.

#include "cash/CashLines.h"
#include "core/Conversions.h"
#include "core/entrygrid/EntryGrid.h"
#include "support/EntryDriver.h"
#include "support/EntryWalk.h"
#include "support/ModalInterceptor.h"
#include "support/RandomWalk.h"
#include "support/TestDataFolder.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <cmath>

namespace cashtest {

// RoundPrice of an amount in cents: raised to the next quarter unless it is whole.
inline double raisedToQuarter(double amount) {
    const long long cents = std::llround(amount * 100);
    const long long part = cents % 100;
    if (part == 0)
        return double(cents) / 100;
    return double(cents - part + (part + 24) / 25 * 25) / 100;
}

class CashLineDriver : public support::EntryDriver {
public:
    CashLineDriver(QWidget& window, EntryGrid& entry, QLabel& total)
        : EntryDriver(window, entry), total_(total) {}

    void typeCode(int row, const QString& text) { typeInto(row, cash::colCode, text); }
    void quantity(int row, const QString& text) { typeInto(row, cash::colQuantity, text); }
    // A double-click on the unit price: the price dialog, answered by the walk.
    void changePrice(int row) {
        entry().SetCurrentCell(row, cash::colUnitPrice);
        emit entry().flexMSEntry()->DblClick();
    }
    void cancel(int row) { click("cmdClearRow", row); }
    void clearAll() { click("cmdClearAll"); }
    QString total() const { return total_.text(); }

    // A line the save takes: a code and a quantity.
    bool ready(int row) const {
        return !cell(row, cash::colCode).trimmed().isEmpty() &&
               !cell(row, cash::colQuantity).trimmed().isEmpty();
    }

    // The amounts the window's pricing gives the quantity shown: the unit price shown times the
    // quantity (a commit), that raised to the quarter where the window raises it, the selling
    // price times the quantity raised to the quarter (a line looked up with its quantity) or as
    // it stands (the discount taken off), and the type A discount's net amount at `rate`.
    QList<double> amounts(int row, bool raised, double rate) const {
        const double q = entry().Value(row, cash::colQuantity);
        const double price = entry().Value(row, cash::colUnitPrice);
        const double selling = entry().Value(row, cash::colSellingPrice);
        QList<double> out = {price * q, raisedToQuarter(price * q), selling * q,
                             raisedToQuarter(selling * q)};
        if (!raised)
            out.removeAt(1);
        if (cell(row, cash::colDiscountMark) == QLatin1String("*")) {
            const double a = raisedToQuarter(selling * q);
            const double d = raisedToQuarter(std::nearbyint(rate) / 100 * a);
            out << raisedToQuarter(a - d);
        }
        return out;
    }

    // The statement of a cash line: its code names an item whose description and stock it shows
    // and whose selling price is the base of its amounts; its amount is one its pricing gives the
    // quantity shown; the total is the sum of the lines; no editor shows a stale value.
    void check(support::TestDataFolder& folder, bool raised, double rate) const {
        support::ReadyLineRules rules;
        rules.cells = {.code = cash::colCode,
                       .description = cash::colDescription,
                       .price = cash::colSellingPrice,
                       .stock = cash::colStock,
                       .quantity = cash::colQuantity,
                       .amount = -1};
        rules.ready = [this](int row) { return ready(row); };
        rules.price = [](int, const support::ItemFacts& item) { return item.priceOut; };
        support::expectReadyLines(folder, entry(), rules);
        for (int row = 1; row <= lines(); ++row) {
            if (!ready(row))
                continue;
            const double shown = support::shownNumber(cell(row, cash::colAmount));
            const QList<double> allowed = amounts(row, raised, rate);
            const bool one = std::any_of(allowed.begin(), allowed.end(),
                                         [&](double a) { return support::sameCents(a, shown); });
            QStringList listed;
            for (double a : allowed)
                listed << QString::number(a, 'f', 2);
            EXPECT_TRUE(one) << "line " << row << " shows the amount "
                             << cell(row, cash::colAmount).toStdString() << " for the quantity "
                             << cell(row, cash::colQuantity).toStdString() << " at "
                             << cell(row, cash::colUnitPrice).toStdString()
                             << "; its pricing gives one of " << listed.join(", ").toStdString();
        }
        support::expectTotalOfLines(entry(), cash::colAmount, total());
        support::expectEditorShowsItsCell(entry(), given());
    }

    // The lines the save takes, as the stock card or the assessment takes them.
    QList<support::CardLine> readyLines(const QString& doctor = {}) const {
        QList<support::CardLine> out;
        for (int row = 1; row <= lines(); ++row)
            if (ready(row))
                out.append({.item = cell(row, cash::colCode).trimmed(),
                            .quantity = entry().Value(row, cash::colQuantity),
                            .amount = support::shownNumber(cell(row, cash::colAmount)),
                            .doctor = doctor});
        return out;
    }

private:
    QLabel& total_;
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
             const QString code = walk.pick(codes);
             driver.typeCode(r, code);
             return QStringLiteral("line %1: %2").arg(r).arg(code);
         }},
        {"quantity", 8,
         [&walk, &driver, line, quantities] {
             const int r = line();
             const QString q = walk.pick(quantities);
             driver.quantity(r, q);
             return QStringLiteral("line %1: %2").arg(r).arg(q);
         }},
        {"price change", 2,
         [&driver, line] {
             const int r = line();
             driver.changePrice(r);
             return QStringLiteral("line %1").arg(r);
         }},
        {"cancel", 1,
         [&driver, line] {
             const int r = line();
             driver.cancel(r);
             return QStringLiteral("line %1").arg(r);
         }},
        movingKeyStep(walk, driver),
        {"clear all", 1,
         [&driver] {
             driver.clearAll();
             return QString();
         }},
    };
}

} // namespace cashtest
