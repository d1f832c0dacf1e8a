/*
 * Reads the cipher key, seed and check from a hospital's INI settings file and judges them.
 * hospitalCipherProblem tests in order existence, readability, a key, the key's form, a seed and
 * then the check, and returns the first problem it finds. The check is compared only when the file
 * holds one.
 */
#include "platform/HospitalCipher.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <algorithm>

namespace platform {

HospitalCipher readHospitalCipher(const QString& file) {
    const QSettings ini(file, QSettings::IniFormat);
    HospitalCipher cipher;
    cipher.key = ini.value(QStringLiteral("Security/CipherKey")).toString();
    bool ok = false;
    // Base 0 follows the C convention, so "0x1F" reads as 31; a seed that fails to parse or lies
    // outside 0..255 leaves seed empty.
    const int seed =
        ini.value(QStringLiteral("Security/CipherSeed")).toString().trimmed().toInt(&ok, 0);
    if (ok && seed >= 0 && seed <= 255)
        cipher.seed = seed;
    cipher.check = ini.value(QStringLiteral("Security/CipherCheck")).toString().trimmed();
    return cipher;
}

QString hospitalCipherProblem(const QString& file) {
    const QFileInfo info(file);
    if (!info.exists())
        return QStringLiteral("it is missing");
    // Opening the file serves only as a readability test; a directory fails through isFile.
    QFile readable(file);
    if (!info.isFile() || !readable.open(QIODevice::ReadOnly))
        return QStringLiteral("it cannot be read");
    const HospitalCipher cipher = readHospitalCipher(file);
    if (cipher.key.isEmpty())
        return QStringLiteral("it holds no CipherKey in its Security section");
    if (cipher.key.size() != kCipherKeyLength ||
        !std::all_of(cipher.key.cbegin(), cipher.key.cend(),
                     [](QChar c) { return c >= u'A' && c <= u'Z'; }))
        return QStringLiteral("its CipherKey is not a hospital's key (%1 letters A to Z)")
            .arg(kCipherKeyLength);
    if (!cipher.seed)
        return QStringLiteral("it holds no CipherSeed from 0 to 255 in its Security section");
    if (!cipher.check.isEmpty() && cipher.check != cipherCheck(cipher.key, *cipher.seed))
        return QStringLiteral("its CipherKey or CipherSeed was changed since it was written (they "
                              "do not give its CipherCheck)");
    return {};
}

QString cipherCheck(const QString& key, int seed) {
    // The first 16 lowercase hexadecimal characters of the SHA-256 of the key, a colon and the
    // seed, so seed 7 hashes the key followed by ":7".
    const QByteArray digest = QCryptographicHash::hash(
        QStringLiteral("%1:%2").arg(key).arg(seed).toUtf8(), QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.toHex().left(16));
}

} // namespace platform
