#pragma once

// The signals that ask the owner's tool to end (SIGTERM, SIGINT, SIGHUP), taken over while a run
// that must say what it left lives.

#include <QString>
#include <csignal>
#include <iterator>

namespace hospitaldb {

// While it lives each of those signals goes to `handler` (which may only do what a signal handler
// may) instead of ending the process; then each is handled as before again.
class StopSignals {
public:
    explicit StopSignals(void (*handler)(int)) {
        struct sigaction stop = {};
        stop.sa_handler = handler;
        sigemptyset(&stop.sa_mask);
        for (std::size_t i = 0; i < std::size(kSignals); ++i)
            ::sigaction(kSignals[i], &stop, &previous_[i]);
    }
    ~StopSignals() {
        for (std::size_t i = 0; i < std::size(kSignals); ++i)
            ::sigaction(kSignals[i], &previous_[i], nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // One of them as it may be shown ("SIGTERM"; empty for 0, none).
    static QString nameOf(int signal) {
        return signal == 0        ? QString()
               : signal == SIGINT ? QStringLiteral("SIGINT")
               : signal == SIGHUP ? QStringLiteral("SIGHUP")
                                  : QStringLiteral("SIGTERM");
    }

private:
    static constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
    struct sigaction previous_[std::size(kSignals)] = {};
};

} // namespace hospitaldb
