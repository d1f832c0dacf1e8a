/*
 * Fills the glyphs and kerned advances of a text that needs no shaping, and refuses any text
 * holding a control character, a soft hyphen or a character past U+024F.
 */
#include "platform/PlainGlyphs.h"

namespace platform {

bool plainGlyphs(const QRawFont& font, const QString& text, QList<quint32>& glyphs,
                 QList<QPointF>& advances) {
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u < 0xA0) || u == 0xAD || u > 0x24F)
            return false;
    }
    glyphs = font.glyphIndexesForString(text);
    // Glyph 0 is a font's missing glyph, so a character the font lacks sends the text to a full
    // layout.
    if (glyphs.size() != text.size() || glyphs.contains(0))
        return false;
    advances =
        font.advancesForGlyphIndexes(glyphs, QRawFont::SeparateAdvances | QRawFont::KernedAdvances);
    return advances.size() == glyphs.size();
}

} // namespace platform
