#pragma once

#include <QString>

namespace db {
class Connection;
}

namespace suite {

// Whether a password is an employee's, as the hospital's functions answer. Neither the password
// nor the enciphered form the password table keeps is sent: the server gives a challenge, the
// answer is a hash of the challenge and the enciphered form, and the verdict comes in a statement
// of its own. Every check counts until a right one; after several wrong ones in a row the
// hospital makes the employee wait, and then refuses him for a while.
struct PasswordCheck {
    enum class Result { Accepted, Wrong, Refused };
    Result result = Result::Wrong;
    // Refused: why, in words for the user (too many failures, or another workstation checking
    // the same employee's password just then).
    QString message;

    bool accepted() const { return result == Result::Accepted; }
    bool refused() const { return result == Result::Refused; }
};

// `enciphered` is the typed password as the password table keeps it; an empty one is wrong. Runs
// outside any transaction (each step must be committed before the next): throws AppError inside
// one, and when the database cannot answer.
PasswordCheck checkPassword(db::Connection& connection, const QString& employee,
                            const QString& department, const QString& enciphered);

} // namespace suite
