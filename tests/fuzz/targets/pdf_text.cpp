// The PDF writer's text: any text in any of the program's fonts, shaped or plain, surrogate pairs
// and characters no font has. A document either needs the ordinary printer (a character no font
// has, a font that cannot be embedded) or is written whole: its cross-reference table points at
// its objects, and its text, read back through the fonts' ToUnicode maps by a reader written here,
// holds the letters drawn, in order (blanks as blanks; left-to-right text only, since a line of
// mixed directions prints in its visual order).
//
// Input: every line is a text drawn on a line of its own; the first byte picks the font, the
// second its size.

#include "FuzzSupport.h"

#include "platform/printing/PdfWritingPrinter.h"

#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QtEndian>

namespace {

const char* const kFamilies[] = {
    "Arial",           "Courier New", "DejaVu Sans", "DejaVu Sans Mono", "Liberation Serif",
    "Times New Roman", "Tahoma",      "Code 128"};

// --- reading the document back
// --------------------------------------------------------------------

class PdfReader {
public:
    explicit PdfReader(QByteArray bytes) : pdf_(std::move(bytes)) {}

    // The cross-reference table: every object it lists begins where it says.
    QString readObjects() {
        const qsizetype start = pdf_.lastIndexOf("startxref\n");
        if (start < 0 || !pdf_.endsWith("%%EOF\n"))
            return QStringLiteral("no startxref or %%EOF at the end");
        const qsizetype xref = pdf_.mid(start + 10).split('\n').value(0).toLongLong();
        if (!pdf_.mid(xref).startsWith("xref\n0 "))
            return QStringLiteral("startxref does not point at the table");
        const QList<QByteArray> lines = pdf_.mid(xref).split('\n');
        const int count = lines.value(1).mid(2).toInt();
        for (int id = 1; id < count; ++id) {
            const QByteArray entry = lines.value(2 + id);
            if (!entry.endsWith(" 00000 n "))
                return QStringLiteral("entry %1 is not in use").arg(id);
            const qsizetype at = entry.left(10).toLongLong();
            if (!pdf_.mid(at).startsWith(QByteArray::number(id) + " 0 obj\n"))
                return QStringLiteral("object %1 is not where the table says").arg(id);
            offsets_[id] = at;
        }
        return {};
    }

    QByteArray object(int id) const {
        const auto it = offsets_.find(id);
        if (it == offsets_.end())
            return {};
        const qsizetype end = pdf_.indexOf("endobj", it->second);
        return pdf_.mid(it->second, end - it->second);
    }

    // A stream's data, inflated.
    QByteArray stream(int id) const {
        const QByteArray o = object(id);
        static const QRegularExpression length(QStringLiteral("/Length (\\d+)"));
        const QRegularExpressionMatch m = length.match(QString::fromLatin1(o.left(300)));
        const qsizetype at = o.indexOf(">>\nstream\n");
        if (!m.hasMatch() || at < 0)
            return {};
        QByteArray data = o.mid(at + 10, m.captured(1).toLongLong());
        QByteArray sized(4, '\0');
        qToBigEndian<quint32>(quint32(data.size() * 8 + 1024), sized.data());
        return qUncompress(sized + data);
    }

    static int reference(const QByteArray& object, const QByteArray& key) {
        const QRegularExpression r(QStringLiteral("%1 (\\d+) 0 R").arg(QLatin1String(key)));
        return r.match(QString::fromLatin1(object)).captured(1).toInt();
    }

private:
    QByteArray pdf_;
    std::map<int, qsizetype> offsets_;
};

// Glyph number to text, from a ToUnicode map.
std::map<int, QString> toUnicode(const QByteArray& cmap) {
    std::map<int, QString> map;
    static const QRegularExpression pair(QStringLiteral("<([0-9A-Fa-f]{4})> <([0-9A-Fa-f]*)>"));
    auto it = pair.globalMatch(QString::fromLatin1(cmap));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        QString text;
        const QString hex = m.captured(2);
        for (qsizetype i = 0; i + 4 <= hex.size(); i += 4)
            text += QChar(char16_t(hex.mid(i, 4).toUInt(nullptr, 16)));
        map[m.captured(1).toInt(nullptr, 16)] = text;
    }
    return map;
}

// The page's text: each text block (BT ... ET) read through its font's map, in the order drawn.
QString pageText(const PdfReader& pdf, QString& error) {
    // The writer numbers the page tree 1.
    const QByteArray pages = pdf.object(1);
    static const QRegularExpression kid(QStringLiteral("/Kids \\[(\\d+) 0 R"));
    const int page = kid.match(QString::fromLatin1(pages)).captured(1).toInt();
    const QByteArray pageObject = pdf.object(page);
    const QByteArray content = pdf.stream(PdfReader::reference(pageObject, "/Contents"));
    const QByteArray resources = pdf.object(PdfReader::reference(pageObject, "/Resources"));
    std::map<QString, std::map<int, QString>> fonts;
    static const QRegularExpression fontEntry(QStringLiteral("/(F\\d+) (\\d+) 0 R"));
    auto entries = fontEntry.globalMatch(QString::fromLatin1(resources));
    while (entries.hasNext()) {
        const QRegularExpressionMatch m = entries.next();
        const QByteArray type0 = pdf.object(m.captured(2).toInt());
        fonts[m.captured(1)] = toUnicode(pdf.stream(PdfReader::reference(type0, "/ToUnicode")));
    }
    QString text;
    static const QRegularExpression block(QStringLiteral("BT /(F\\d+) ([^\\n]*)Tf\\n(.*?)ET"),
                                          QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression glyphs(QStringLiteral("<([0-9a-f]*)>"));
    auto blocks = block.globalMatch(QString::fromLatin1(content));
    while (blocks.hasNext()) {
        const QRegularExpressionMatch b = blocks.next();
        const auto font = fonts.find(b.captured(1));
        if (font == fonts.end()) {
            error =
                QStringLiteral("the font %1 is not among the page's resources").arg(b.captured(1));
            return text;
        }
        auto strings = glyphs.globalMatch(b.captured(3));
        while (strings.hasNext()) {
            const QString hex = strings.next().captured(1);
            for (qsizetype i = 0; i + 4 <= hex.size(); i += 4) {
                const int glyph = hex.mid(i, 4).toInt(nullptr, 16);
                const auto found = font->second.find(glyph);
                if (found != font->second.end())
                    text += found->second;
            }
        }
    }
    return text;
}

// --- the text drawn
// -------------------------------------------------------------------------------

bool leftToRight(const QString& text) {
    for (QChar c : text) {
        const QChar::Direction d = c.direction();
        if (d == QChar::DirR || d == QChar::DirAL || d == QChar::DirRLE || d == QChar::DirRLO ||
            d == QChar::DirRLI || d == QChar::DirAN || d == QChar::DirFSI)
            return false;
    }
    return true;
}

// What a text reads as, its letters compared in their compatibility form (a ligature's letters
// read as the ligature, whichever was drawn first): blanks as one blank each, what prints nothing
// left out. Control characters (a tab among them) print nothing, or one empty glyph that fonts
// share between them and which reads as whichever of them the process drew first: they are left
// out. So are marks set on a letter: a letter and its marks drawn as one glyph read as that glyph
// reads (a letter drawn precomposed reads as the letter alone). Hyphens are not compared (the
// layout draws a soft hyphen as one where it sees fit), nor replacement characters (a font
// draws one for a mark it lacks).
QString asRead(const QString& text) {
    QString out;
    for (QChar c : text.normalized(QString::NormalizationForm_KD)) {
        const QChar::Category kind = c.category();
        if (kind == QChar::Other_Control || kind == QChar::Other_Format ||
            kind == QChar::Mark_NonSpacing || kind == QChar::Mark_Enclosing ||
            kind == QChar::Mark_SpacingCombining || c == u'-' || c == QChar::ReplacementCharacter)
            continue;
        out += c.isSpace() ? QChar(u' ') : c;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::needGui();
    const QStringList texts = fuzz::lines(fuzz::text(data, size), 40);
    QFont font{QString::fromLatin1(kFamilies[size > 0 ? data[0] % std::size(kFamilies) : 0])};
    font.setPointSizeF(size > 1 ? 4 + data[1] % 24 : 10);
    font.setBold(size > 2 && (data[2] & 1));

    const QString path = fuzz::scratchFolder() + QStringLiteral("/text.pdf");
    QFile::remove(path);
    platform::printing::PdfWritingPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setResolution(72);
    printer.setFullPage(true);
    QPainter painter;
    fuzz::check(painter.begin(&printer), "the writer begins a document");
    painter.setFont(font);
    double y = 20;
    for (const QString& text : texts) {
        painter.drawText(QPointF(20, y), text);
        y += 14;
    }
    const bool written = painter.end();
    if (printer.unsupported())
        return 0; // printed again by the ordinary printer
    fuzz::check(written, "a supported document is written", printer.error());
    QFile file(path);
    fuzz::check(file.open(QIODevice::ReadOnly), "the document is there");
    PdfReader pdf(file.readAll());
    const QString objects = pdf.readObjects();
    fuzz::check(objects.isEmpty(), "the cross-reference table points at every object", objects);
    QString error;
    const QString read = pageText(pdf, error);
    fuzz::check(error.isEmpty(), "the page's fonts are its resources", error);

    QString expected;
    bool compare = true;
    for (const QString& text : texts) {
        compare = compare && leftToRight(text);
        expected += asRead(text);
    }
    if (compare)
        fuzz::check(asRead(read) == expected, "the document reads as the text drawn",
                    QStringLiteral("drawn \"%1\", read \"%2\"").arg(expected, asRead(read)));
    return 0;
}
