// The PDF writer's text: any text in any of the program's fonts, shaped or plain, surrogate pairs
// and characters no font has. A document either needs the ordinary printer (only for a character
// none of the system's TrueType fonts has, or a control character) or is written whole: its
// cross-reference table points at its objects, and its text, read back by a reader of the format
// written here (the page's content streams operator by operator, each string through its font's
// ToUnicode map, which must hold every code shown), holds the letters and marks drawn, in order
// (blanks as blanks), none lost and none that was not drawn; a text of right-to-left letters,
// which prints in its visual order, holds the letters and marks drawn in some order (a bracket
// perhaps as its mirror image). The reader takes what the format allows, not the writer's own way
// of writing it (how it numbers glyphs, spaces them, maps them).
//
// Input: the first byte picks the font, the second its size, the third's lowest bit bold; every
// line of the rest is a text drawn on a line of its own.

#include "FuzzSupport.h"
#include "PdfTextReader.h"

#include "platform/printing/PdfWritingPrinter.h"

#include <QFile>
#include <QFontDatabase>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <map>

namespace {

const char* const kFamilies[] = {
    "Arial",           "Courier New", "DejaVu Sans", "DejaVu Sans Mono", "Liberation Serif",
    "Times New Roman", "Tahoma",      "Code 128"};

bool leftToRight(const QString& text) {
    for (QChar c : text) {
        const QChar::Direction d = c.direction();
        if (d == QChar::DirR || d == QChar::DirAL || d == QChar::DirRLE || d == QChar::DirRLO ||
            d == QChar::DirRLI || d == QChar::DirAN || d == QChar::DirFSI)
            return false;
    }
    return true;
}

// What a text reads as, its letters and marks compared in their compatibility form (a ligature's
// letters read as the ligature, a letter drawn precomposed as the letter and its marks, whichever
// was drawn first): blanks as one blank each, what prints nothing left out. Control characters (a
// tab among them) print nothing, or one empty glyph that fonts share between them and which reads
// as whichever of them the process drew first: they are left out. So are the characters that show
// nothing (Unicode's default-ignorable ones, and the other format characters), and the line and
// paragraph separators, which a line laid out alone draws as nothing, giving them no room. A mark
// is compared as any letter: a letter and its marks read as they were drawn, none lost and none
// added. Hyphens are not compared (the layout draws a soft hyphen as one where it sees fit), nor
// replacement characters (a font draws one for a mark it lacks).
QString asRead(const QString& text) {
    QString out;
    for (const char32_t c : text.normalized(QString::NormalizationForm_KD).toUcs4()) {
        const QChar::Category kind = QChar::category(c);
        if (kind == QChar::Other_Control || kind == QChar::Other_Format ||
            fuzz::defaultIgnorable(c) || kind == QChar::Separator_Line ||
            kind == QChar::Separator_Paragraph || c == u'-' || c == QChar::ReplacementCharacter)
            continue;
        if (QChar::isSpace(c))
            out += QChar(u' ');
        else
            out += QString::fromUcs4(&c, 1);
    }
    return out;
}

// The system's fonts the writer can embed (TrueType: their glyphs in a "glyf" table).
const QList<QRawFont>& trueTypeFonts() {
    static const QList<QRawFont> fonts = [] {
        QList<QRawFont> all;
        for (const QString& family : QFontDatabase::families()) {
            const QRawFont font = QRawFont::fromFont(QFont(family));
            if (font.isValid() && !font.fontTable("glyf").isEmpty())
                all.append(font);
        }
        return all;
    }();
    return fonts;
}

// Whether a character of the texts is in none of the system's fonts the writer can embed (none
// maps it to a glyph of its own, past the glyph for characters it lacks), so that the writer
// cannot draw it; or is a control or format character, which the layout leaves to the font of the
// text around it, where it may have no glyph.
bool noFontHasOne(const QStringList& texts) {
    static std::map<char32_t, bool> held;
    for (const QString& text : texts) {
        for (const char32_t c : text.toUcs4()) {
            const QChar::Category kind = QChar::category(c);
            if (kind == QChar::Other_Control || kind == QChar::Other_Format)
                return true;
            auto it = held.find(c);
            if (it == held.end()) {
                const QString character = QString::fromUcs4(&c, 1);
                const bool some = std::any_of(
                    trueTypeFonts().cbegin(), trueTypeFonts().cend(), [&](const QRawFont& f) {
                        return f.supportsCharacter(c) &&
                               f.glyphIndexesForString(character).value(0) != 0;
                    });
                it = held.emplace(c, some).first;
            }
            if (!it->second)
                return true;
        }
    }
    return false;
}

// Whether Qt's own layout draws some of the texts in a font whose outlines are not TrueType (a
// fallback the system picks for a character the font lacks, such as a ligature of a Type 1 or CFF
// font), which the writer cannot embed either.
bool layoutFallsBackToOtherOutlines(const QStringList& texts, const QFont& font) {
    for (const QString& text : texts) {
        QTextLayout layout(text, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        for (const QGlyphRun& run : layout.glyphRuns())
            if (run.rawFont().fontTable("glyf").isEmpty())
                return true;
    }
    return false;
}

void judgeInput(const uint8_t* data, size_t size) {
    fuzz::needGui();
    if (size < 3)
        return;
    const QStringList texts = fuzz::lines(fuzz::text(data + 3, size - 3), 40);
    QFont font{QString::fromLatin1(kFamilies[data[0] % std::size(kFamilies)])};
    font.setPointSizeF(4 + data[1] % 24);
    font.setBold(data[2] & 1);

    const QString path = fuzz::scratchFolder() + QStringLiteral("/text.pdf");
    QFile::remove(path);
    platform::printing::PdfWritingPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setResolution(72);
    printer.setFullPage(true);
    QPainter painter;
    fuzz::require(painter.begin(&printer), "the writer begins a document");
    painter.setFont(font);
    double y = 20;
    for (const QString& text : texts) {
        painter.drawText(QPointF(20, y), text);
        y += 14;
    }
    const bool written = painter.end();
    // Printed again by the ordinary printer: only for what the writer cannot draw.
    if (printer.unsupported()) {
        fuzz::check(noFontHasOne(texts) || layoutFallsBackToOtherOutlines(texts, font),
                    "a document goes to the ordinary printer only for a character no font has, "
                    "or one its layout draws from outlines that are not TrueType",
                    texts.join(u'\n'));
        return;
    }
    fuzz::check(written, "a supported document is written", printer.error());
    QFile file(path);
    fuzz::require(file.open(QIODevice::ReadOnly), "the document is there");
    fuzz::pdf::PdfDocument pdf(file.readAll());
    const QString objects = pdf.readObjects();
    fuzz::check(objects.isEmpty(), "the cross-reference table points at every object", objects);
    QString error;
    const QString read = fuzz::pdf::pageText(pdf, error);
    fuzz::check(error.isEmpty(),
                "the page's fonts are its resources, and every code shown reads through its font's "
                "map to text",
                error);

    QString expected;
    bool inOrder = true;
    for (const QString& text : texts) {
        inOrder = inOrder && leftToRight(text);
        expected += asRead(text);
    }
    QString got = asRead(read);
    if (!inOrder) {
        // Drawn right to left, a bracket is drawn as its mirror image, which reads as that.
        for (QString* text : {&expected, &got}) {
            for (QChar& c : *text)
                c = std::min(c, c.mirroredChar());
            std::sort(text->begin(), text->end());
        }
    }
    fuzz::check(got == expected, "the document reads as the text drawn",
                QStringLiteral("drawn \"%1\", read \"%2\"").arg(expected, got));
}

} // namespace

// Before the first input, under libFuzzer: reading every font takes longer than an input may.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::needGui();
    (void)trueTypeFonts();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::run(data, size, judgeInput);
}
