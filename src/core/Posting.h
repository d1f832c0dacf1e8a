#pragma once

#include "core/PatientGates.h"
#include "core/StockCard.h"

#include "platform/db/Transaction.h"

#include <QString>
#include <functional>

namespace platform {
class AppError;
}
namespace suite {
class ChargeSlipSeries;
}

namespace mdlMain {

// One posting: its number, every line, the lines' row completions and print lines, and whatever
// else the window writes for it, in one write transaction taken when the Posting is made. Two
// workstations never take the same number, and a failure leaves nothing half-posted: destroyed
// without commit() (an error thrown, the window's handler showing it), the posting rolls back
// whole, its number included, and the window keeps its lines for a retry.
//
//     Posting posting(connection, SlipNumberKind::DispensingChargeSlip);
//     for (each line) {
//         posting.append(line);                          // numbered, written
//         UpdateStockCardLot(lot, posting.number(), ...); // joins the transaction
//     }
//     posting.commit();
//
// Everything run on the session's connection between the two joins the transaction. Ask the
// user nothing while a Posting lives: it holds the hospital's write lock.
class Posting {
public:
    using LineWriter = std::function<void(const QVariantList& values)>;

    // A posting numbered by the drug component's ChargeSlip series and written through its
    // AppendStockCard (mdlMain::DrugComponent): the dispensing charge slip, the credit memo or the
    // adjustment slip.
    Posting(db::Connection& connection, SlipNumberKind kind);
    // The same with the series and the line writer given.
    Posting(db::Connection& connection, SlipNumberKind kind, suite::ChargeSlipSeries& series,
            LineWriter writer);
    // A posting whose window numbers and writes it itself (assessments, cash sales, outside
    // medicines): the transaction alone.
    explicit Posting(db::Connection& connection);
    // The same for a patient's charge, credit or dispensing: once the transaction is open, the
    // gates the window stated when it accepted the patient are read again (PatientGates::recheck);
    // one closed meanwhile refuses the posting before anything is written.
    Posting(db::Connection& connection, SlipNumberKind kind, const PatientGates& gates);
    Posting(db::Connection& connection, const PatientGates& gates);
    ~Posting();
    Posting(const Posting&) = delete;
    Posting& operator=(const Posting&) = delete;

    // The posting's number, taken from the hospital's numbering at the first call (one
    // statement): the first number from the series' next one (or from `shown`, the number the
    // window shows, where the window starts from that and it is not past the series) that no line
    // holds and nobody took. The series moves past it; the server writes no line of this posting
    // under any other.
    const QString& number(const QString& shown = QString());
    // Writes one line under the posting's number (position 5 for charge slips, position 25 for
    // credit memos and adjustment slips, with position 24 the return or correction when the line
    // does not say).
    void append(StockCardLine line);
    int linesWritten() const { return lines_; }

    // Moves rows of the posting from one state to the next (an assessment from unpaid to paid, an
    // order from active to dispensed): the statement's WHERE names the state they must be in, and
    // it must change `rows` rows. Otherwise another workstation posted them first: AppError
    // kAlreadyPosted with `message` is thrown, and the posting rolls back whole. The drug
    // component's AppendStockCard checks the station requests it issues the same way.
    void changeState(const QString& sql, const QVariantList& params, int rows,
                     const QString& message);

    // Commits the posting. A number taken for a posting that wrote no line under it is given
    // back first: a posting that writes nothing leaves its series as it was.
    void commit();

private:
    QString seriesName() const;

    db::Connection& connection_;
    db::Transaction transaction_;
    std::optional<SlipNumberKind> kind_;
    suite::ChargeSlipSeries* series_ = nullptr;
    LineWriter writer_;
    QString number_;
    int lines_ = 0;
};

// The posting failed because another workstation had already posted its rows: the window shows
// the message and closes (or reloads), so that the user sees what stands now.
bool PostedElsewhere(const platform::AppError& error);

} // namespace mdlMain
