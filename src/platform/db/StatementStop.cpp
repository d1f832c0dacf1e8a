/*
 * StatementStop arms a process-wide stop while it lives: its constructor clears the stopped flag
 * and takes a cancel handle only for PostgreSQL. stopFromSignal then sets the flag and asks the
 * server to cancel the running statement; work polling statementsStopped can end with
 * statementsStoppedError.
 */
#include "platform/db/StatementStop.h"

#include "platform/db/Connection.h"

#include <atomic>
#include <csignal>
#include <libpq-fe.h>

namespace db {
namespace {

// Read by a signal handler: lock-free, and set before the handler may look at them.
std::atomic<PGcancel*> armedCancel{nullptr};
volatile std::sig_atomic_t stopArmed = 0;
volatile std::sig_atomic_t stopped = 0;

} // namespace

StatementStop::StatementStop(Connection& connection) {
    stopped = 0;
    if (connection.engine() == Engine::PostgreSQL)
        cancel_ = PQgetCancel(static_cast<PGconn*>(connection.nativeHandle()));
    // Stored before stopArmed is set, so a handler that sees the stop armed also finds the handle.
    armedCancel.store(static_cast<PGcancel*>(cancel_));
    stopArmed = 1;
}

StatementStop::~StatementStop() {
    // Disarmed and cleared before the handle is freed, so a late signal never sends through a
    // freed handle.
    stopArmed = 0;
    armedCancel.store(nullptr);
    stopped = 0;
    if (cancel_)
        PQfreeCancel(static_cast<PGcancel*>(cancel_));
}

void StatementStop::stopFromSignal() noexcept {
    if (!stopArmed)
        return;
    stopped = 1;
    if (PGcancel* cancel = armedCancel.load()) {
        char why[256];
        PQcancel(cancel, why, int(sizeof why));
    }
}

bool statementsStopped() noexcept {
    return stopped != 0;
}

platform::AppError statementsStoppedError() {
    return platform::AppError(platform::AppError::kDatabaseError,
                              QStringLiteral("The work was stopped, since the program was asked "
                                             "to end."),
                              QStringLiteral("Connection"), QStringLiteral("57014"));
}

} // namespace db
