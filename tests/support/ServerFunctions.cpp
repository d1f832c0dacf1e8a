/*
 * Keeps test hospitals' databases on the tests' fixed clock: each hospital registered by
 * followFixedClock gets the server time written into its clock table on every clock change,
 * through the observer installed with the first registration and removed with the last.
 */
#include "support/ServerFunctions.h"

#include "platform/AppError.h"
#include "platform/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Dates.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace support {

void overrideServerFunction(db::Connection& connection, const QString& name,
                            const QVariant& value) {
    connection.overrideFunction(name, value);
}

namespace {

// A hospital whose clock follows the tests', with the owner's connection that sets it (made
// when the clocks are first fixed) and whether it is fixed there now.
struct Follower {
    QString ownerUrl;
    std::shared_ptr<db::Connection> owner;
    bool fixedThere = false;
};

std::vector<Follower>& followers() {
    static std::vector<Follower> list;
    return list;
}

void setClockOf(Follower& follower) {
    const bool fixed = platform::clock::isFixed();
    // Nothing is written while the clock is free and the hospital was never fixed; after a fix,
    // unfixing still writes NULL to release it.
    if (!fixed && !follower.fixedThere)
        return;
    try {
        // Opened on first need and kept for later clock changes.
        if (!follower.owner)
            follower.owner = db::Connection::openServer(follower.ownerUrl);
        follower.owner->execute(
            QStringLiteral("UPDATE inventory.tbpharmaclock SET FixedAt = ? WHERE ClockID = 1"),
            {fixed ? QVariant(db::isoDateTime(platform::clock::serverNow())) : QVariant()});
        follower.fixedThere = fixed;
    } catch (const platform::AppError& e) {
        ADD_FAILURE() << "cannot set the test hospital's clock: " << e.description().toStdString();
    }
}

void followAll() {
    for (Follower& follower : followers())
        setClockOf(follower);
}

} // namespace

void followFixedClock(const QString& ownerUrl) {
    if (followers().empty())
        platform::clock::setObserver(&followAll);
    followers().push_back({ownerUrl, nullptr, false});
    // Applies the current state at once, so a clock that is already fixed reaches the new
    // hospital.
    setClockOf(followers().back());
}

void stopFollowingFixedClock(const QString& ownerUrl) {
    auto& list = followers();
    std::erase_if(list, [&](const Follower& f) { return f.ownerUrl == ownerUrl; });
    if (list.empty())
        platform::clock::setObserver({});
}

} // namespace support
