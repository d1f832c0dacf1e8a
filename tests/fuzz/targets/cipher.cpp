// The password cipher: what it writes for any key, seed and text, and reading back what it wrote.
// The password check compares enciphered forms, so two passwords that read differently must
// never be enciphered alike: deciphering gives back every text of characters the cipher carries
// (codes 1 to 255; any other is enciphered as "?"). Any text deciphers without harm.
//
// Input: line 1 the key, line 2 the seed, the rest the text.

#include "FuzzSupport.h"

#include "platform/Cipher.h"

namespace {

// The text as the cipher carries it: one byte a character, "?" for those past 255.
QString carried(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        if (c.unicode() > 0xFF)
            c = QLatin1Char('?');
    return out;
}

bool isCipherDigit(QChar c) {
    return c == u' ' || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F');
}

void judgeInput(const uint8_t* data, size_t size) {
    const QStringList parts = fuzz::lines(fuzz::text(data, size), 3);
    const QString key = parts.value(0);
    const int seed = parts.value(1).trimmed().toInt();
    const QString text = parts.value(2);

    const QString enciphered = platform::cipherText(QStringLiteral("E"), key, text, seed);
    if (key.isEmpty()) {
        fuzz::check(enciphered.isEmpty(), "no key enciphers nothing");
    } else {
        fuzz::check(enciphered.size() == 2 + 2 * text.size(),
                    "two characters for the seed and for each character", enciphered);
        for (QChar c : enciphered)
            fuzz::check(isCipherDigit(c), "the enciphered form is hexadecimal", enciphered);
        const QString back = platform::cipherText(QStringLiteral("D"), key, enciphered, seed);
        if (!carried(text).contains(QChar(0)))
            fuzz::check(back == carried(text), "deciphering gives back the text",
                        QStringLiteral("key \"%1\" seed %2 text \"%3\": \"%4\"")
                            .arg(key)
                            .arg(seed)
                            .arg(text, back));
    }
    // Other modes give nothing; any text deciphers to at most one character per two.
    fuzz::check(platform::cipherText(QStringLiteral("X"), key, text, seed).isEmpty(),
                "an unknown mode gives nothing");
    const QString deciphered = platform::cipherText(QStringLiteral("D"), key, text, seed);
    fuzz::check(deciphered.size() <= text.size() / 2, "deciphering shortens", deciphered);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::run(data, size, judgeInput);
}
