#pragma once

// A workstation in a process of its own (the test program started again with a "*Child." filter),
// for the tests of several workstations at once. The parent waits for its "READY", then says "GO"
// and, where the child works until told, "STOP" on its input, a line each; a parent that has gone
// ends the input, which counts as any word.

#include "core/Posting.h"
#include "suite/ChargeSlipSeries.h"
#include "suite/DrugComponent.h"

#include <QString>
#include <atomic>
#include <memory>
#include <thread>

namespace db {
class Connection;
}

namespace support {

// Waits for the parent's next word.
void awaitParentWord();
// Says READY and waits for the parent's GO.
void sayReadyAndAwaitGo();

// The parent's STOP, listened for beside the child's work (made once the child has its GO), so
// that a child that is never told does not work for ever once its parent has gone.
class StopWord {
public:
    StopWord();
    ~StopWord();
    StopWord(const StopWord&) = delete;
    StopWord& operator=(const StopWord&) = delete;
    bool said() const { return said_; }

private:
    std::atomic<bool> said_{false};
    std::thread listening_;
};

// The hospital opened as a posting workstation has it: its own connection and the drug
// component's number series, whose postings write their lines as the drug component does.
class PostingWorkstation {
public:
    explicit PostingWorkstation(const QString& location);
    db::Connection& connection() { return *connection_; }
    bool connected() const { return connected_; }
    std::unique_ptr<mdlMain::Posting> posting(mdlMain::SlipNumberKind kind);

private:
    std::shared_ptr<db::Connection> connection_;
    suite::DrugComponent drugs_;
    bool connected_ = false;
    suite::ChargeSlipSeries series_;
};

} // namespace support
