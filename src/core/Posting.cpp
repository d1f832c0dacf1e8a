/*
 * Builds a posting on one database transaction opened when the object is constructed.
 * Series-numbered kinds take their slip number lazily from a ChargeSlipSeries and write each
 * stock-card line through a LineWriter, while the connection-only constructors leave numbering and
 * writing to the window. append() takes the number itself, so the first line numbers the posting,
 * and commit() gives an unused number back before committing. The gate-checking constructors read
 * PatientGates again after the transaction is open, so a refusal throws before anything is
 * written.
 */
#include "core/Posting.h"

#include "core/mdlMain.h"

#include "platform/AppError.h"
#include "platform/db/Connection.h"
#include "suite/ChargeSlipSeries.h"
#include "suite/HospitalNumbers.h"

namespace mdlMain {
namespace {

// Only these three kinds take a number from the charge-slip series; the series constructor refuses
// any other kind with error 5.
bool numberedBySeries(SlipNumberKind kind) {
    return kind == SlipNumberKind::DispensingChargeSlip || kind == SlipNumberKind::CreditMemo ||
           kind == SlipNumberKind::AdjustmentSlip;
}

// The drug component, which must work on the posting's connection: a posting is one
// transaction on one connection.
suite::DrugComponent& drugComponentOn(db::Connection& connection) {
    // The connection is compared by address, so a component connected to a different connection
    // object is refused just like a missing or disconnected one.
    if (!DrugComponent || !DrugComponent->isConnected() ||
        &DrugComponent->connection() != &connection)
        throw platform::AppError(3709,
                                 QStringLiteral("The drug component is not connected to the "
                                                "posting's database connection."),
                                 QStringLiteral("Posting"));
    return *DrugComponent;
}

} // namespace

// The drug component is checked before delegating; the lambda reads the global DrugComponent again
// at each append instead of holding a reference.
Posting::Posting(db::Connection& connection, SlipNumberKind kind)
    : Posting(connection, kind, drugComponentOn(connection).Drug.ChargeSlip,
              [](const QVariantList& values) { DrugComponent->Drug.AppendStockCard(values); }) {}

Posting::Posting(db::Connection& connection, SlipNumberKind kind, suite::ChargeSlipSeries& series,
                 LineWriter writer)
    : connection_(connection), transaction_(connection), kind_(kind), series_(&series),
      writer_(std::move(writer)) {
    // Member initialisers have already run here, so the transaction is open when the kind is
    // refused.
    if (!numberedBySeries(kind))
        throw platform::AppError(5,
                                 QStringLiteral("This kind of posting is not numbered by the "
                                                "charge-slip series."),
                                 QStringLiteral("Posting"));
}

// kind_ stays empty and series_ null: number() throws on such a posting, so only the transaction
// and changeState are meant for it.
Posting::Posting(db::Connection& connection) : connection_(connection), transaction_(connection) {}

Posting::Posting(db::Connection& connection, SlipNumberKind kind, const PatientGates& gates)
    : Posting(connection, kind) {
    // The delegated constructor has already opened the transaction, so the gates are read inside
    // it.
    gates.recheck();
}

Posting::Posting(db::Connection& connection, const PatientGates& gates) : Posting(connection) {
    gates.recheck();
}

Posting::~Posting() = default;

QString Posting::seriesName() const {
    // Any kind other than credit memo or adjustment slip falls back to the dispensing charge-slip
    // series name.
    switch (*kind_) {
    case SlipNumberKind::CreditMemo:
        return suite::numbers::kCreditMemo;
    case SlipNumberKind::AdjustmentSlip:
        return suite::numbers::kAdjustmentSlip;
    default:
        return suite::numbers::kDispensingChargeSlip;
    }
}

// The first successful call caches the number; later calls return it and ignore `shown`.
const QString& Posting::number(const QString& shown) {
    if (!number_.isEmpty())
        return number_;
    if (!series_)
        throw platform::AppError(5, QStringLiteral("This posting is numbered by its own window."),
                                 QStringLiteral("Posting.number"));
    // The taken number is trimmed before use; a blank result is refused rather than cached, so a
    // later call asks the series again.
    const QString taken = series_->Take(seriesName(), shown).trimmed();
    if (taken.isEmpty())
        throw platform::AppError(5, QStringLiteral("The number series gave no number."),
                                 QStringLiteral("Posting.number"));
    number_ = taken;
    return number_;
}

void Posting::append(StockCardLine line) {
    // Called without a shown number: if the window has not yet taken the number, the first append
    // takes it here.
    const QString& slip = number();
    if (*kind_ == SlipNumberKind::DispensingChargeSlip) {
        line.reference = slip;
    } else {
        // A credit memo or adjustment number stands only on a return or a correction.
        line.creditMemoNumber = slip;
        // A line that already names its transaction kind keeps it; otherwise a credit-memo line
        // becomes a Return and an adjustment-slip line a Correction.
        if (!line.transactionKind)
            line.transactionKind = *kind_ == SlipNumberKind::CreditMemo
                                       ? TransactionKind::Return
                                       : TransactionKind::Correction;
    }
    writer_(line.toValues());
    // Counted only after the writer returns, so a throwing write leaves lines_ unchanged and
    // commit() sees only lines actually written.
    ++lines_;
}

void Posting::changeState(const QString& sql, const QVariantList& params, int rows,
                          const QString& message) {
    db::changeState(connection_, sql, params, rows, message);
}

void Posting::commit() {
    // series_ is non-null whenever number_ is set, because number() throws without a series; a
    // number with zero lines goes back before the commit.
    if (!number_.isEmpty() && lines_ == 0)
        series_->GiveBack(seriesName(), number_);
    transaction_.commit();
}

bool PostedElsewhere(const platform::AppError& error) {
    return error.number() == platform::AppError::kAlreadyPosted;
}

} // namespace mdlMain
