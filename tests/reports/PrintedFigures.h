#pragma once

// What a laid-out report prints, read back from the engine's page model: its detail rows, its
// group footers under the headings they close, and the named figures of its report header and
// footer. The reports' tests compare these with figures of their own.

#include "platform/report/PageModel.h"

#include <QHash>
#include <QMap>
#include <QStringList>
#include <QVariant>

namespace reportstest {

struct PrintedRow {
    QString group; // the headings the row stands under, outer first, joined by " / "
    QHash<QString, platform::report::PageItem> items; // by item name
};

struct PrintedFigures {
    QList<PrintedRow> rows;                          // in printing order
    QMap<QString, QHash<QString, QVariant>> footers; // group key -> footer item name -> value
    QHash<QString, QVariant> named;                  // named items of the report header and footer
    int pages = 0;

    // Each row as the values of the named items ("2.00" for numbers, the value's text otherwise),
    // joined by " | "; sorted, so that two lists compare whatever the order.
    QStringList rowTexts(const QStringList& names, bool sorted = true) const;
};

PrintedFigures readBack(const platform::report::PageModel& model);

// What a report should print, built line by line from the stock card (or whatever the report
// lists): each line's row, the groups it stands under and the figures its footers and totals add
// up. A footer or total names the figure it adds ("#" counts the lines).
class Expectation {
public:
    using Sums = QHash<QString, QString>; // printed item name -> figure
    Expectation(QList<Sums> footers, Sums totals)
        : footerSums_(std::move(footers)), totalSums_(std::move(totals)) {}

    void add(const QStringList& groups, const QStringList& row,
             const QHash<QString, double>& figures);
    // Fails the test where the printed rows, footers or totals differ.
    void check(const PrintedFigures& printed, const QStringList& rowNames) const;

    int lines() const { return int(rows_.size()); }

private:
    QList<Sums> footerSums_;
    Sums totalSums_;
    QStringList rows_;
    QMap<QString, QHash<QString, double>> footers_;
    QHash<QString, double> totals_;
};

// A value as the tests compare it: numbers with two decimals, anything else as its text.
QString figure(const QVariant& value);

} // namespace reportstest
