#pragma once

#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QString>

namespace platform {

// Plain Latin text (letters of the Latin alphabets, digits, punctuation and blanks) is one glyph
// per character, each placed by its advance and the font's kerning: where a full text layout
// places it, without shaping it. For such text `glyphs` and `advances` are filled and the answer
// is true; any other text (other scripts, control characters, a soft hyphen, a character the font
// lacks) needs a text layout.
bool plainGlyphs(const QRawFont& font, const QString& text, QList<quint32>& glyphs,
                 QList<QPointF>& advances);

} // namespace platform
