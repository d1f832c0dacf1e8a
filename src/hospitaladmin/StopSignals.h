#pragma once

// The signals that ask the owner's tool to end (SIGTERM, SIGINT, SIGHUP), taken over while a run
// that must say what it left lives.

#include "platform/db/StatementStop.h"

#include <QString>
#include <optional>

namespace db {
class Connection;
}

namespace hospitaldb {

// While one lives, each of those signals stops the run instead of ending the process: the first
// that comes is noted, the server's program the run started (programStarted) is ended, and the
// statement under way on the connection armed (Statements) is cancelled. The run sees the stop at
// its next step (stopHere, or a statement that fails), undoes what it made, and says what it left
// (stoppedWhile). Runs nest: the outermost takes the signals, forgetting one noted before it, and
// once it ends they are handled as before again. A signal the process was started ignoring
// (nohup's SIGHUP) stays ignored. Killed outright (SIGKILL), none of this runs.
class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The signal noted, as it may be shown ("SIGTERM"); empty: none came.
    static QString caught();
    static bool stopped() { return !caught().isEmpty(); }
    // Fails as a stopped statement does (db::statementsStoppedError) once a signal was noted.
    static void stopHere();

    // While it lives, a signal cancels the statement under way on `connection` and fails every
    // later statement (db::StatementStop); made once a signal was noted, it fails at once. One
    // connection at a time is armed: one made while another lives only looks for the stop (the
    // statements of every connection fail all the same). Without a run alive it does nothing.
    // What undoes a stopped run's work arms none.
    class Statements {
    public:
        explicit Statements(db::Connection& connection);
        ~Statements();
        Statements(const Statements&) = delete;
        Statements& operator=(const Statements&) = delete;

    private:
        std::optional<db::StatementStop> stop_;
        bool counted_ = false;
    };

    // The server's program the run has started (its process id) and ended: a signal ends it, and
    // one noted before it started ends it at once.
    static void programStarted(qint64 pid);
    static void programEnded();

    // A descriptor that becomes readable once a signal is noted (-1 while no run lives), for a
    // wait on something else (a line typed on the terminal) to end at once.
    static int wakeDescriptor();
};

// "pharmacy-db was asked to end (SIGTERM)", of the signal noted.
QString stoppedText();
// The one line a run stopped by a signal says of itself: "pharmacy-db was asked to end (SIGTERM)
// while it <doing>: <left>", `left` saying what stands (or that nothing was changed).
QString stoppedWhile(const QString& doing, const QString& left);

} // namespace hospitaldb
