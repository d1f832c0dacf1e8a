#include "core/PasswordForms.h"

#include "core/modEncryption.h"

#include <QVariant>

namespace passwords {

QString enciphered(const QString& typed) {
    for (QChar c : typed)
        if (c.unicode() > 0xFF)
            return {};
    return modEncryption::CipherText(QStringLiteral("E"), modEncryption::CipherKey(), typed);
}

bool matches(const QString& typed, const QVariant& stored) {
    if (stored.isNull())
        return false;
    const QString form = enciphered(typed);
    return !form.isEmpty() && form == stored.toString();
}

} // namespace passwords
