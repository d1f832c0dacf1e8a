/*
 * Enciphers or deciphers text one character at a time, chaining each output value into the next
 * step. Characters above U+00FF count as '?', and values are written as two uppercase hexadecimal
 * digits padded with a space.
 */
#include "platform/Cipher.h"

namespace platform {
namespace {

int ansiCode(QChar c) {
    const char16_t u = c.unicode();
    return u <= 0xFF ? int(u) : int('?');
}

QString hex2(int value) {
    return QString::number(value, 16).toUpper().rightJustified(2, QLatin1Char(' '));
}

} // namespace

QString cipherText(const QString& mode, const QString& key, const QString& text, int seed) {
    if (key.isEmpty() || (mode != QLatin1String("E") && mode != QLatin1String("D")))
        return {};
    QString out;
    int keyPos = -1;
    auto nextKeyCode = [&] {
        keyPos = (keyPos + 1) % key.size();
        return ansiCode(key.at(keyPos));
    };

    // E.g. seed 16, key "A", text "A": running is 16, (65 + 16) % 255 = 81, 81 XOR 65 = 16, giving
    // "1010".
    if (mode == QLatin1String("E")) {
        int running = seed & 0xFF;
        out = hex2(running);
        for (QChar c : text) {
            int value = (ansiCode(c) + running) % 255;
            value ^= nextKeyCode();
            out += hex2(value);
            running = value;
        }
        return out;
    }

    bool ok = false;
    // The first pair is the seed, which starts the chain just as in enciphering.
    int running = text.left(2).trimmed().toInt(&ok, 16);
    if (!ok)
        return {};
    for (int i = 2; i + 1 < text.size(); i += 2) {
        const int value = text.mid(i, 2).trimmed().toInt(&ok, 16);
        if (!ok)
            return {};
        int code = value ^ nextKeyCode();
        // Undoes the addition modulo 255: a code not above the running value had wrapped. In the
        // example, 16 XOR 65 = 81, and 81 - 16 = 65 gives "A" back.
        code = code <= running ? code + 255 - running : code - running;
        // Enciphering gives 0 and 255 the same form; a typed text holds no 0.
        if ((code & 0xFF) == 0)
            code = 255;
        out += QChar(char16_t(code & 0xFF));
        running = value;
    }
    return out;
}

} // namespace platform
