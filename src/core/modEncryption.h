#pragma once

#include <QString>

// The password system's text cipher, with the seed of the hospital data folder in use.
namespace modEncryption {

// Mode "E" enciphers, "D" deciphers; any other mode gives an empty text.
QString CipherText(const QString& mode, const QString& key, const QString& text);

// The data folder's cipher key: the key passwords are compared under.
QString CipherKey();

} // namespace modEncryption
