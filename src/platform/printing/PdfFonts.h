#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QRawFont>
#include <QString>
#include <memory>
#include <optional>

namespace platform::printing {

// What each glyph drawn reads: its text, nothing (an empty one), or, without one, what the font's
// glyph reads already.
using GlyphTexts = QList<std::optional<QString>>;

// A font as a document embeds it: a TrueType program holding the glyphs the document draws,
// with everything a CIDFontType2 needs around it.
struct EmbeddedFont {
    QByteArray name;       // base font name, with a subset tag made from the subset's content
    QByteArray program;    // deflated TrueType program
    int programLength = 0; // its length before deflating
    QByteArray toUnicode;  // deflated ToUnicode CMap
    QByteArray widths;     // the W array, "[…]"
    QByteArray descriptor; // the FontDescriptor's entries but FontName and FontFile2
};

// A font the PDF writer embeds, and the subsets this process made of it. Glyphs are numbered in
// the order the process first drew them (the common Latin ones first), a number once given stays,
// and a document's subset holds the glyphs it drew under those numbers. A subset once made is kept
// for the next document drawing the same glyphs (a reprint). Thread-safe.
class PdfFonts {
public:
    // The font of a raw font, shared by the whole process; null when it cannot be embedded (not
    // a TrueType font).
    static PdfFonts* of(const QRawFont& font);
    // A font of its own, as a process that has printed nothing yet makes it.
    static std::unique_ptr<PdfFonts> load(const QRawFont& font);

    // The advance of one of the font's glyphs in thousandths of an em, to a tenth of those (as the
    // document's W array gives it).
    double width(quint32 glyph) const;

    // The numbers of the font's glyphs (what a document draws), given now to the glyphs that have
    // none yet, each reading as its text of `texts` where one is given (an empty one: nothing, as
    // a mark drawn apart from the letter that reads for both): a glyph drawn for other characters
    // than it reads as already (a font's one glyph for "·" and "∙") is drawn under a number of its
    // own that reads so. True when every glyph also reads as text already.
    bool number(const QList<quint32>& glyphs, QList<quint16>& numbers,
                const GlyphTexts& texts = {});

    // The subset of a document that drew the glyphs numbered n where `drawn[n]` is not 0;
    // `unicode` gives the text of the font's glyphs that read as nothing yet.
    std::shared_ptr<const EmbeddedFont> embed(const QByteArray& drawn,
                                              const QHash<quint32, QString>& unicode);

private:
    PdfFonts() = default;
    bool read(const QRawFont& font);
    quint16 take(quint32 glyph);
    quint16 reading(quint32 glyph, const std::optional<QString>& text);
    QString textOf(qsizetype number) const;
    std::shared_ptr<const EmbeddedFont> make(const QByteArray& drawn) const;

    QString family_;
    QByteArray head_, hhea_, maxp_, hmtx_, glyf_, os2_;
    QByteArray descriptor_;
    int glyphCount_ = 0;
    int metrics_ = 1;                         // hhea's number of long horizontal metrics
    QList<quint32> offsets_;                  // loca, glyphCount_ + 1 entries
    QList<double> widths_;                    // per glyph, thousandths of an em
    QList<int> number_;                       // per glyph: its number, -1 when it has none yet
    QList<QString> text_;                     // per glyph: what it reads
    QList<std::optional<QString>> aliasText_; // per number: what it reads, if not its glyph's text
    QHash<std::pair<quint32, QString>, quint16> aliases_; // the numbers of glyphs read otherwise
    QList<quint32> taken_;                                // per number: the glyph
    QList<QByteArray> outlines_;                          // per number: its outline as embedded
    QList<QList<quint16>> parts_; // per number: the numbers of the glyphs it draws
    QHash<QByteArray, std::shared_ptr<const EmbeddedFont>> made_; // by the numbers drawn
    mutable QMutex mutex_;
};

} // namespace platform::printing
