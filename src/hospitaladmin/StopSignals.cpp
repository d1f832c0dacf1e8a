#include "hospitaladmin/StopSignals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <sys/types.h>
#include <unistd.h>

namespace hospitaldb {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Read and written by the signal handler: the signal noted (0: none) and the server's program
// running now (0: none).
volatile sig_atomic_t noted = 0;
volatile sig_atomic_t runningProgram = 0;
// A pipe the handler writes a byte into: its reading end wakes a wait (-1: none).
int wake[2] = {-1, -1};

// The runs and armed connections alive (the tool's one thread makes them; a program that calls
// the owner's functions without a run, as the tests do from several threads, arms none).
std::atomic<int> runs{0};
std::atomic<int> armed{0};
struct sigaction previous[std::size(kSignals)] = {};

extern "C" void stopRun(int number) {
    if (noted == 0)
        noted = number;
    if (const pid_t program = runningProgram; program > 0)
        ::kill(program, SIGTERM);
    db::StatementStop::stopFromSignal();
    if (wake[1] >= 0) {
        const int saved = errno;
        [[maybe_unused]] const ssize_t written = ::write(wake[1], "!", 1);
        errno = saved;
    }
}

QString nameOf(int signal) {
    return signal == 0        ? QString()
           : signal == SIGINT ? QStringLiteral("SIGINT")
           : signal == SIGHUP ? QStringLiteral("SIGHUP")
                              : QStringLiteral("SIGTERM");
}

} // namespace

StopSignals::StopSignals() {
    if (runs++ > 0)
        return;
    noted = 0;
    if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0)
        wake[0] = wake[1] = -1;
    struct sigaction stop = {};
    stop.sa_handler = stopRun;
    // A system call the signal comes in goes on: the run itself looks for the stop (a question
    // on the terminal waits in ppoll, which a signal always ends).
    stop.sa_flags = SA_RESTART;
    sigemptyset(&stop.sa_mask);
    // One the tool was started ignoring (SIGHUP under nohup, SIGINT in a shell's background job)
    // stays ignored.
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        if (::sigaction(kSignals[i], nullptr, &previous[i]) == 0 &&
            previous[i].sa_handler != SIG_IGN)
            ::sigaction(kSignals[i], &stop, nullptr);
}

StopSignals::~StopSignals() {
    if (--runs > 0)
        return;
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &previous[i], nullptr);
    runningProgram = 0;
    for (int& end : wake) {
        if (end >= 0)
            ::close(end);
        end = -1;
    }
}

QString StopSignals::caught() {
    return nameOf(noted);
}

void StopSignals::stopHere() {
    if (stopped())
        throw db::statementsStoppedError();
}

StopSignals::Statements::Statements(db::Connection& connection) {
    if (runs == 0)
        return;
    if (armed++ == 0)
        stop_.emplace(connection);
    // A signal that came before the connection was armed stops the run all the same.
    if (stopped()) {
        --armed;
        stop_.reset();
        throw db::statementsStoppedError();
    }
    counted_ = true;
}

StopSignals::Statements::~Statements() {
    if (counted_)
        --armed;
}

void StopSignals::programStarted(qint64 pid) {
    runningProgram = sig_atomic_t(pid);
    if (noted != 0)
        ::kill(pid_t(pid), SIGTERM);
}

void StopSignals::programEnded() {
    runningProgram = 0;
}

int StopSignals::wakeDescriptor() {
    return wake[0];
}

QString stoppedText() {
    return QStringLiteral("pharmacy-db was asked to end (%1)").arg(StopSignals::caught());
}

QString stoppedWhile(const QString& doing, const QString& left) {
    return QStringLiteral("%1 while it %2: %3").arg(stoppedText(), doing, left);
}

} // namespace hospitaldb
