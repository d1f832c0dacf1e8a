#pragma once

#include <QString>
#include <QVariant>

// Passwords are compared as the password table keeps them: enciphered with the data folder's key
// and seed. A typed password is enciphered and the two enciphered forms are compared, so that no
// stored password is ever deciphered.
namespace passwords {

// The enciphered form of a typed password; empty when it has none: the data folder lacks its key
// or seed, or the text holds a character the cipher cannot carry (no stored password can).
QString enciphered(const QString& typed);

// The typed password is the one stored (enciphered) in a password row; a NULL or empty stored
// value matches nothing.
bool matches(const QString& typed, const QVariant& stored);

} // namespace passwords
