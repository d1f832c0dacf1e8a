#pragma once

#include <QString>

namespace platform {
class AppError;
}

namespace mdlMain {

// The billing gates a window let its patient through, stated once when it accepts the patient:
// which gates apply, and which of them stood open then. A posting made with them reads them again
// inside its transaction, asking nobody: a gate that stood open and has closed meanwhile (the bill
// closed, the patient cleared for discharge) refuses the posting with the gate's message, and
// nothing is saved. A gate already closed when stated (a clearance the board let through on a
// discharge notice) is not asked again.
class PatientGates {
public:
    enum Gate : unsigned {
        BilledToday = 1, // admission: the bill was not made today
        BillMade = 2,    // admission: no bill is made (a made bill needs a supervisor's word)
        BillClosed = 4,  // admission: a made bill takes charges only while late charges are allowed
        Cleared = 8,     // admission: not cleared for discharge
        CashBasis = 16,  // admission: not on cash basis only
        VisitClosed = 32, // out-patient visit: of today, or late charges allowed
    };

    // No patient: nothing to ask (the employee and out-patient request windows, walk-ins).
    PatientGates() = default;
    // Reads the gates of the admission or visit `patientId` as they stand now. `patientName`
    // names the patient in the cash-basis refusal.
    PatientGates(const QString& patientId, unsigned gates, const QString& patientName = {});

    // The message of the first gate that stood open and is closed now; empty when none is.
    QString closedMeanwhile() const;
    // Raises AppError kGateClosed with that message and "Nothing was saved." when a gate closed.
    void recheck() const;

    // The number of the error recheck raises.
    static constexpr long kGateClosed = 3607;

private:
    // The gates among `gates` that are closed now.
    unsigned closedNow(unsigned gates) const;
    QString message(Gate gate) const;

    QString patientId_;
    QString patientName_;
    unsigned open_ = 0;
};

// The posting was refused because a billing gate closed after the window accepted the patient.
bool GateClosed(const platform::AppError& error);

} // namespace mdlMain
