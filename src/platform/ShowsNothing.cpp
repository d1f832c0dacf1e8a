/*
 * Decides which characters show nothing and uses that to remove, list or spell out such characters
 * in a QString. Every public function walks the text through forEachCharacter, so a surrogate pair
 * is tested as one code point and is copied or dropped whole.
 */
#include "platform/ShowsNothing.h"

#include <QChar>

namespace platform {

bool showsNothing(char32_t c) {
    // The format characters that show: signs set before a number or over it.
    if ((c >= 0x0600 && c <= 0x0605) || c == 0x06DD || c == 0x070F || c == 0x0890 || c == 0x0891 ||
        c == 0x08E2 || c == 0x110BD || c == 0x110CD)
        return false;
    // Any character of the Other_Format category counts, plus the listed code points and ranges
    // outside it; the exceptions above are checked first, so a format character among them still
    // shows.
    return QChar::category(c) == QChar::Other_Format || c == 0x034F || c == 0x115F || c == 0x1160 ||
           c == 0x17B4 || c == 0x17B5 || (c >= 0x180B && c <= 0x180F) ||
           (c >= 0x2060 && c <= 0x206F) || c == 0x3164 || (c >= 0xFE00 && c <= 0xFE0F) ||
           c == 0xFFA0 || (c >= 0xFFF0 && c <= 0xFFF8) || (c >= 0xE0000 && c <= 0xE0FFF);
}

namespace {

// Calls `each(start, length, character)` for every character of the text, a surrogate pair as
// one.
template <typename Each> void forEachCharacter(const QString& text, Each each) {
    for (qsizetype i = 0; i < text.size();) {
        const QChar unit = text.at(i);
        // A high surrogate at the end of the text, or one not followed by a low surrogate, is
        // passed on alone as its own 16-bit value with length 1.
        const bool pair =
            unit.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        each(i, pair ? 2 : 1, pair ? QChar::surrogateToUcs4(unit, text.at(i + 1)) : unit.unicode());
        i += pair ? 2 : 1;
    }
}

QString codeOf(char32_t c) {
    // Pads to four hex digits and upper-cases the result: 0x200B gives "U+200B", and 0xE0001 gives
    // "U+E0001".
    return QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace

QString withoutWhatShowsNothing(const QString& text, QList<qsizetype>* at) {
    QString kept;
    kept.reserve(text.size());
    if (at)
        at->clear();
    forEachCharacter(text, [&](qsizetype start, qsizetype length, char32_t c) {
        if (showsNothing(c))
            return;
        // Each kept UTF-16 unit records its index in `text`: "a", U+200B, "b" gives kept "ab" and
        // at [0, 2, 3].
        kept += QStringView(text).mid(start, length);
        if (at)
            for (qsizetype k = 0; k < length; ++k)
                at->append(start + k);
    });
    // The closing entry maps the kept text's end to the original end, so `at` holds kept.size() +
    // 1 entries.
    if (at)
        at->append(text.size());
    return kept;
}

QStringList codesOfWhatShowsNothing(const QString& text) {
    QStringList codes;
    forEachCharacter(text, [&](qsizetype, qsizetype, char32_t c) {
        if (showsNothing(c))
            codes << codeOf(c);
    });
    return codes;
}

QString withWhatShowsNothingShown(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    forEachCharacter(text, [&](qsizetype start, qsizetype length, char32_t c) {
        if (showsNothing(c))
            shown += QLatin1Char('<') + codeOf(c) + QLatin1Char('>');
        else
            shown += QStringView(text).mid(start, length);
    });
    return shown;
}

} // namespace platform
