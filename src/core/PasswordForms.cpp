#include "core/PasswordForms.h"

#include "core/modEncryption.h"
#include "platform/db/Connection.h"

namespace passwords {

QString enciphered(const QString& typed) {
    for (QChar c : typed)
        if (c.unicode() > 0xFF)
            return {};
    return modEncryption::CipherText(QStringLiteral("E"), modEncryption::CipherKey(), typed);
}

bool matches(db::Connection& connection, const QString& employee, const QString& department,
             const QString& typed) {
    const QString form = enciphered(typed);
    if (form.isEmpty())
        return false;
    return connection
               .open(QStringLiteral("SELECT Pharma_CheckPassword(?, ?, ?) AS Valid"),
                     {employee, department, form})
               .value(0, 0)
               .toInt() == 1;
}

} // namespace passwords
