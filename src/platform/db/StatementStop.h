#pragma once

#include "platform/AppError.h"

namespace db {

class Connection;

// Lets a signal handler stop a long run of statements on one connection (pharmacy-db's check of
// a hospital it has just restored, whose every step the run must be able to undo): while a
// StatementStop lives, stopFromSignal() asks the server to cancel the statement under way (the
// driver's cancel request may be sent from a signal handler), and every later statement the
// connection layer runs fails before it is sent (statementsStoppedError) until it ends, so that
// no loop of statements goes on. One lives at a time; on a data folder statements are only
// failed, none is cancelled.
class StatementStop {
public:
    explicit StatementStop(Connection& connection);
    ~StatementStop();
    StatementStop(const StatementStop&) = delete;
    StatementStop& operator=(const StatementStop&) = delete;

    // Safe in a signal handler; does nothing while no StatementStop lives.
    static void stopFromSignal() noexcept;

private:
    void* cancel_ = nullptr; // the driver's cancel request of the connection
};

// Whether statements are stopped now; the connection layer then fails them with this error
// (SQLSTATE 57014).
bool statementsStopped() noexcept;
platform::AppError statementsStoppedError();

} // namespace db
