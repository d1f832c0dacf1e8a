/*
 * Turns a typed password into its enciphered form and passes that form, never the typed text, to
 * suite::checkPassword.
 */
#include "core/PasswordForms.h"

#include "core/modEncryption.h"
#include "platform/db/Connection.h"

namespace passwords {

QString enciphered(const QString& typed) {
    // A character above 0xFF gives an empty result instead of cipher text, and no stored value
    // matches it.
    for (QChar c : typed)
        if (c.unicode() > 0xFF)
            return {};
    return modEncryption::CipherText(QStringLiteral("E"), modEncryption::CipherKey(), typed);
}

suite::PasswordCheck check(db::Connection& connection, const QString& employee,
                           const QString& department, const QString& typed) {
    return suite::checkPassword(connection, employee, department, enciphered(typed));
}

} // namespace passwords
