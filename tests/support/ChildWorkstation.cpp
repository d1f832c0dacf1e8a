/*
 * Runs the child side of the several-workstation tests: the parent's words arrive as lines on the
 * standard input. StopWord watches for the stop on a thread of its own while the child works.
 * PostingWorkstation opens the location and hands out postings whose stock-card rows go through
 * its connection.
 */
#include "support/ChildWorkstation.h"

#include "hospitaldb/HospitalDb.h"
#include "platform/db/Connection.h"
#include "suite/StockCardRow.h"

#include <cstdio>
#include <iostream>
#include <string>

namespace support {

void awaitParentWord() {
    std::string word;
    std::getline(std::cin, word);
}

void sayReadyAndAwaitGo() {
    // Flushed so that the parent sees READY while the child is blocked reading its GO.
    std::printf("READY\n");
    std::fflush(stdout);
    awaitParentWord();
}

StopWord::StopWord()
    : listening_([this] {
          awaitParentWord();
          said_ = true;
      }) {}

// The join waits until the parent says a word or its input ends.
StopWord::~StopWord() {
    listening_.join();
}

PostingWorkstation::PostingWorkstation(const QString& location)
    : connection_((hospitaldb::registerStandIns(), db::Connection::openLocation(location))),
      drugs_(QStringLiteral("DrugComponent")),
      connected_(drugs_.InitConnect(connection_->connectionString())), series_(drugs_) {}

std::unique_ptr<mdlMain::Posting> PostingWorkstation::posting(mdlMain::SlipNumberKind kind) {
    return std::make_unique<mdlMain::Posting>(
        *connection_, kind, series_,
        [this](const QVariantList& v) { suite::appendStockCardRow(*connection_, v); });
}

} // namespace support
