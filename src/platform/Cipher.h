#pragma once

#include <QString>

namespace platform {

// The password system's reversible text cipher. Mode "E" enciphers, "D" deciphers, any other
// mode gives an empty text. Each character is combined with the previous output and a cycled key
// letter and written as two hexadecimal characters after the two characters of the seed.
QString cipherText(const QString& mode, const QString& key, const QString& text, int seed);

} // namespace platform
