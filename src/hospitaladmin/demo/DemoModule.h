#pragma once

#include "hospitaladmin/demo/DemoHospital.h"

#include <QDateTime>
#include <QString>
#include <random>
#include <vector>

namespace hospitaldb {

// What a demo filler gets besides the connection: the sizes asked for, one random source that
// makes the whole hospital reproducible from the seed, the moment the hospital is made (the
// server clock) and the folder's cipher key and seed for the password table.
class DemoContext {
public:
    DemoContext(const DemoSize& size, QDateTime now, QString cipherKey, int cipherSeed);

    const DemoSize& size;
    const QDateTime now;
    const QString cipherKey;
    const int cipherSeed;

    int between(int low, int high);       // inclusive
    double real(double low, double high); // [low, high)
    bool chance(double probability);
    template <typename List> const auto& pick(const List& list) {
        return list[between(0, int(std::size(list)) - 1)];
    }
    std::mt19937& engine() { return rng_; }

    // Told how far the filling has come (see Progress).
    Progress progress;
    void tell(const QString& step, qint64 done, qint64 total) const {
        if (progress)
            progress(step, done, total);
    }

    // When a row of the demo happened: `secondsBefore` seconds before the demo's hour on the day
    // `daysAgo` days before it is made. `longest` is the most seconds before that any row of the
    // same kind is dated. Where that would reach past midnight, the kind's rows are drawn closer
    // together, in the same order: today's between midnight and now, an earlier day's in the
    // first `longest` seconds of that day. Every row stays on its day and none is after now.
    QDateTime before(int daysAgo, qint64 secondsBefore, qint64 longest) const;

private:
    std::mt19937 rng_;
};

// A module's share of the demo hospital: adds its rows inside the demo's one transaction, after
// the fillers listed before it.
struct DemoFiller {
    QString module;
    void (*fill)(db::Connection& connection, DemoContext& demo);
};

// Every filler, in the order of the modules (DemoHospital.cpp).
const std::vector<DemoFiller>& demoFillers();

} // namespace hospitaldb
