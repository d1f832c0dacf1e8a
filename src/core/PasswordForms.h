#pragma once

#include "suite/PasswordCheck.h"

#include <QString>

namespace db {
class Connection;
}

// Passwords are compared as the password table keeps them: enciphered with the data folder's key
// and seed. A typed password is enciphered and the two enciphered forms are compared, so that no
// stored password is ever deciphered.
namespace passwords {

// The enciphered form of a typed password; empty when it has none: the data folder lacks its key
// or seed, or the text holds a character the cipher cannot carry (no stored password can).
QString enciphered(const QString& typed);

// Whether the typed password is that of the employee of the department, as the hospital's
// functions answer (suite::checkPassword): the stored one is never read, nor either form sent. A
// NULL or empty stored value matches nothing, nor does a text the cipher cannot carry. A refused
// check carries the words for the user.
suite::PasswordCheck check(db::Connection& connection, const QString& employee,
                           const QString& department, const QString& typed);

} // namespace passwords
