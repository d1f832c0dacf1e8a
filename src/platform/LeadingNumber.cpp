/*
 * Scans a text from left to right, copying the characters of its leading number into a new string
 * and stopping at the first character that cannot continue it.
 */
#include "platform/LeadingNumber.h"

namespace platform {

namespace {
bool isCellBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}
bool isCellDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}
} // namespace

QString leadingNumberText(QStringView text) {
    QString number;
    bool digits = false, point = false, exponent = false;
    qsizetype i = 0;
    while (i < text.size() && isCellBlank(text[i]))
        ++i;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        number += text[i++];
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (isCellBlank(c))
            continue;
        if (isCellDigit(c)) {
            number += c;
            digits = true;
        } else if (c == u'.' && !point && !exponent) {
            number += c;
            point = true;
        } else if ((c == u'e' || c == u'E' || c == u'd' || c == u'D') && digits && !exponent) {
            // An exponent counts only when digits follow it.
            qsizetype j = i + 1;
            // A d or D exponent is written as e; "3e" or "3e-" stops before the e and gives "3".
            QString tail = QStringLiteral("e");
            if (j < text.size() && (text[j] == u'-' || text[j] == u'+'))
                tail += text[j++];
            if (j >= text.size() || !isCellDigit(text[j]))
                break;
            number += tail;
            exponent = true;
            // This leaves i just before the first exponent digit, which the loop's next turn
            // appends.
            i = j - 1;
        } else {
            break;
        }
    }
    // A sign or a point with no digit, as in "-.", gives an empty text.
    return digits ? number : QString();
}

} // namespace platform
