// What the owner's tool does when another session holds what it needs on a server.

#include "pharmacydb/Tool.h"

#include "hospitaladmin/StopSignals.h"
#include "platform/AppError.h"

#include <QStringList>

namespace tool {

StoppableWaits::StoppableWaits() {
    before_ = db::setLockWaitHandler([](db::LockWait& wait) {
        while (!wait.take(100))
            if (hospitaldb::StopSignals::stopped())
                return false;
        return true;
    });
}

StoppableWaits::~StoppableWaits() {
    db::setLockWaitHandler(std::move(before_));
}

OwnerWaits::OwnerWaits(const QString& command) : command_(command) {
    before_ = db::setLockWaitHandler([this](db::LockWait& wait) {
        // The connection was lost as a commit went out: the tool does not wait for the server to
        // be back, and says that the commit may or may not have been kept.
        if (wait.cause() == db::LockWait::Cause::ServerBack)
            return false;
        // The server has the commit already and waits for its standby to confirm it: stopping
        // would not take it back.
        if (!wait.waitingText().isEmpty()) {
            err() << "pharmacy-db: the hospital's database server waits for its standby server to "
                     "confirm this, and the standby does not answer; waiting until it does (to "
                     "go on without it, give the primary synchronous_standby_names = '').\n";
            err().flush();
            while (!wait.take(1000)) {
            }
            return true;
        }
        holders_ = wait.holders();
        stopped_ = true;
        return false;
    });
}

OwnerWaits::~OwnerWaits() {
    db::setLockWaitHandler(std::move(before_));
}

QString OwnerWaits::heldUp(const platform::AppError& e, bool changedBefore) const {
    if (!stopped_ || e.number() != platform::AppError::kSaveCancelled)
        return {};
    QStringList described, logIns;
    for (const db::LockHolder& holder : holders_) {
        described << holder.described;
        if (!logIns.contains(holder.logIn))
            logIns << holder.logIn;
    }
    const QString what =
        QStringLiteral("%1 %2: another session holds the hospital's write lock, or a table or row "
                       "%1 changes, and every workstation that needs it would wait behind %1.")
            .arg(command_, changedBefore ? QStringLiteral("did not finish")
                                         : QStringLiteral("changed nothing"));
    if (logIns.isEmpty())
        return what + QStringLiteral(" pharmacy-db sessions --server URL lists the sessions; end "
                                     "a log-in's with --end LOGIN, then run %1 again.")
                          .arg(command_);
    const QString end =
        logIns.size() == 1
            ? QStringLiteral("End its sessions with pharmacy-db sessions --server URL --end %1 (or "
                             "let it finish)")
                  .arg(logIns.first())
            : QStringLiteral("End their sessions with pharmacy-db sessions --server URL --end "
                             "LOGIN for each of %1 (or let them finish)")
                  .arg(logIns.join(QStringLiteral(", ")));
    return what + QStringLiteral(" It is held by %1. %2, then run %3 again.")
                      .arg(described.join(QStringLiteral("; ")), end, command_);
}

} // namespace tool
