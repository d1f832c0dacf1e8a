/*
 * The constructor asks each requested gate once and keeps in open_ only those not already closed.
 * closedMeanwhile() asks those again and reports the closed one that comes first in kOrder.
 * recheck() turns that report into an AppError numbered kGateClosed, which GateClosed()
 * recognises.
 */
#include "core/PatientGates.h"

#include "core/BillingGates.h"
#include "core/SharedDb.h"

#include "platform/AppError.h"
#include "platform/db/Connection.h"

namespace mdlMain {
namespace {

// The refusals in the order a window's search asks the gates.
constexpr PatientGates::Gate kOrder[] = {
    PatientGates::BilledToday, PatientGates::BillMade,  PatientGates::BillClosed,
    PatientGates::Cleared,     PatientGates::CashBasis, PatientGates::VisitClosed,
};

bool billMade(const QString& admissionNumber) {
    const db::Recordset rs = sessionConnection().open(
        QStringLiteral("SELECT BillingDate FROM Patient_Data.tbPatient WHERE IDNum = ?"),
        {admissionNumber});
    // A missing admission row counts as no bill made.
    return rs.recordCount() > 0 && BillingGates::BillMade(rs.text(QStringLiteral("BillingDate")));
}

} // namespace

PatientGates::PatientGates(const QString& patientId, unsigned gates, const QString& patientName)
    : patientId_(patientId.trimmed()), patientName_(patientName.trimmed()) {
    // For example, gates = BillMade|Cleared = 2|8 = 10; if Cleared is already closed (8), open_ =
    // 10 & ~8 = 2, so only BillMade is asked again later.
    open_ = gates & ~closedNow(gates);
}

unsigned PatientGates::closedNow(unsigned gates) const {
    unsigned closed = 0;
    const QString& id = patientId_;
    // isClosed runs only for requested gates, so the queries of gates nobody asked for are never
    // made.
    const auto ask = [&](Gate gate, auto isClosed) {
        if ((gates & gate) && isClosed())
            closed |= gate;
    };
    ask(BilledToday, [&] { return IsBilledToday(id); });
    ask(BillMade, [&] { return billMade(id); });
    // BillClosed asks billMade afresh rather than reusing the BillMade answer, since either gate
    // may be asked alone.
    ask(BillClosed, [&] { return billMade(id) && !HasLateCharges(id); });
    ask(Cleared, [&] { return CheckClearance(id); });
    ask(CashBasis, [&] { return !OkeyCharge(id); });
    ask(VisitClosed, [&] { return !IsOPDAdmittedToday(id) && !HasLateCharges(id); });
    return closed;
}

QString PatientGates::message(Gate gate) const {
    switch (gate) {
    case BilledToday:
        return BillingGates::kBillClosedTodayMessage;
    case BillMade:
        return BillingGates::kBillClosedNoChargesMessage;
    case Cleared:
        return BillingGates::kAlreadyClearedMessage;
    case CashBasis:
        return BillingGates::CashBasisMessage(patientName_, patientId_);
    // BillClosed and VisitClosed both fall here and share the general bill-closed message.
    default:
        return BillingGates::kBillClosedMessage;
    }
}

QString PatientGates::closedMeanwhile() const {
    // With no gate open, no query runs at all.
    if (open_ == 0)
        return {};
    const unsigned closed = closedNow(open_);
    // When several gates closed, kOrder decides whose message the user sees.
    for (Gate gate : kOrder)
        if (closed & gate)
            return message(gate);
    return {};
}

void PatientGates::recheck() const {
    const QString refusal = closedMeanwhile();
    if (!refusal.isEmpty())
        throw platform::AppError(kGateClosed, refusal + QStringLiteral(" Nothing was saved."),
                                 QStringLiteral("Posting"));
}

bool GateClosed(const platform::AppError& error) {
    return error.number() == PatientGates::kGateClosed;
}

} // namespace mdlMain
