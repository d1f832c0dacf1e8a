#pragma once

#include <QString>
#include <exception>
#include <string>

namespace platform {

// An error travelling through the program: a number, a description and the place it came
// from ("Object.Routine"). Data routines pass errors on with their own source, keeping the
// number and the description.
class AppError : public std::exception {
public:
    // The base of application-defined error numbers.
    static constexpr long kAppErrorBase = static_cast<long>(0x80040000L);
    // Numbers of errors raised by the platform itself.
    static constexpr long kDatabaseError = 3604;
    static constexpr long kNoSuchProcedure = 3605;
    // A posting found its rows already moved on by another workstation (db::changeState).
    static constexpr long kAlreadyPosted = 3606;
    // A save waiting for the write lock was cancelled by its user (db::LockWaitHandler).
    static constexpr long kSaveCancelled = 3607;
    // A posting asked, showed or printed something while it held the write lock, and was rolled
    // back (db::refuseCommit).
    static constexpr long kRefusedUnderWriteLock = 3608;

    AppError(long number, QString description, QString source = {}, QString sqlState = {});

    long number() const noexcept { return number_; }
    const QString& description() const noexcept { return description_; }
    const QString& source() const noexcept { return source_; }
    // The five-character SQLSTATE of a database error ("23505" a duplicate key, "55P03" a lock
    // not granted in time), the same on every engine; empty for other errors.
    const QString& sqlState() const noexcept { return sqlState_; }

    // The same error passed on from another place.
    AppError withSource(const QString& source) const;

    const char* what() const noexcept override { return what_.c_str(); }

private:
    long number_;
    QString description_;
    QString source_;
    QString sqlState_;
    std::string what_;
};

} // namespace platform
