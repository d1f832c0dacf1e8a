#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QRawFont>
#include <QString>
#include <memory>

namespace platform::printing {

// A font as the PDF writer embeds it: a TrueType program that keeps the font's glyph numbers
// and holds only some of its glyphs, with everything a CIDFontType2 needs around it. Made once
// and shared by every document that prints with the font; it only grows, when a document needs
// a glyph it lacks.
struct EmbeddedFont {
    QByteArray name;       // base font name, with its subset tag
    QByteArray program;    // deflated TrueType program
    int programLength = 0; // its length before deflating
    QByteArray toUnicode;  // deflated ToUnicode CMap
    QByteArray widths;     // the W array, "[…]"
    QByteArray descriptor; // the FontDescriptor's entries but FontName and FontFile2
};

// The fonts this process has embedded. Thread-safe.
class PdfFonts {
public:
    // The font of a raw font, or null when it cannot be embedded (not a TrueType font).
    static PdfFonts* of(const QRawFont& font);

    // The advance of a glyph in thousandths of an em, as the W array has it.
    int width(quint32 glyph) const;

    // The embedded font holding at least `glyphs`; `unicode` gives the text of the glyphs that
    // the font does not hold yet.
    std::shared_ptr<const EmbeddedFont> embed(const QList<quint32>& glyphs,
                                              const QHash<quint32, QString>& unicode);

    // Whether the embedded font already holds the glyph.
    bool holds(quint32 glyph) const;

private:
    PdfFonts() = default;
    bool load(const QRawFont& font);
    void rebuild();

    QString family_;
    bool italic_ = false;
    QByteArray head_, hhea_, maxp_, hmtx_, loca_, glyf_, os2_;
    int unitsPerEm_ = 1000;
    int glyphCount_ = 0;
    QList<quint32> offsets_; // loca, glyphCount_ + 1 entries
    QList<int> widths_;      // per glyph, thousandths of an em
    QList<bool> held_;       // per glyph: in the subset
    QHash<quint32, QString> text_;
    int generation_ = 0;
    std::shared_ptr<const EmbeddedFont> current_;
    mutable QMutex mutex_;
};

} // namespace platform::printing
