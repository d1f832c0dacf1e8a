#include "platform/printing/PdfFonts.h"

#include <QMutex>
#include <QtEndian>
#include <algorithm>
#include <map>

namespace platform::printing {
namespace {

QMutex& fontsLock() {
    static QMutex lock;
    return lock;
}

quint16 u16(const QByteArray& data, qsizetype at) {
    return at + 2 <= data.size() ? qFromBigEndian<quint16>(data.constData() + at) : 0;
}
qint16 s16(const QByteArray& data, qsizetype at) {
    return static_cast<qint16>(u16(data, at));
}
quint32 u32(const QByteArray& data, qsizetype at) {
    return at + 4 <= data.size() ? qFromBigEndian<quint32>(data.constData() + at) : 0;
}
void put16(QByteArray& out, quint16 v) {
    char b[2];
    qToBigEndian(v, b);
    out.append(b, 2);
}
void put32(QByteArray& out, quint32 v) {
    char b[4];
    qToBigEndian(v, b);
    out.append(b, 4);
}

quint32 checksum(const QByteArray& table) {
    quint32 sum = 0;
    QByteArray padded = table;
    while (padded.size() % 4)
        padded.append('\0');
    for (qsizetype i = 0; i < padded.size(); i += 4)
        sum += qFromBigEndian<quint32>(padded.constData() + i);
    return sum;
}

// The zlib stream of data, as /FlateDecode reads it.
QByteArray deflated(const QByteArray& data) {
    return qCompress(data).mid(4);
}

QByteArray number(double v) {
    return QByteArray::number(qRound(v));
}

QByteArray utf16Hex(const QString& text) {
    QByteArray hex;
    for (QChar c : text)
        hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return hex;
}

// Walks the components of a composite glyph: `each(offset of its flags, its glyph)`. Returns
// where the components end (the glyph's instructions follow).
template <typename Each> qsizetype components(const QByteArray& glyph, Each each) {
    qsizetype at = 10;
    for (;;) {
        if (at + 4 > glyph.size())
            return glyph.size();
        const quint16 flags = u16(glyph, at);
        each(at, u16(glyph, at + 2));
        at += 4 + ((flags & 0x0001) ? 4 : 2);
        if (flags & 0x0008)
            at += 2;
        else if (flags & 0x0040)
            at += 4;
        else if (flags & 0x0080)
            at += 8;
        if (!(flags & 0x0020))
            return qMin(at, glyph.size());
    }
}

// A glyph's outline without its hinting instructions, which nothing reading a PDF runs.
QByteArray withoutInstructions(QByteArray glyph) {
    if (glyph.size() < 10)
        return glyph;
    const qint16 contours = s16(glyph, 0);
    if (contours >= 0) {
        const qsizetype at = 10 + 2 * qsizetype(contours);
        const qsizetype length = u16(glyph, at);
        if (at + 2 + length > glyph.size())
            return glyph;
        glyph.remove(at + 2, length);
        qToBigEndian<quint16>(0, glyph.data() + at);
        return glyph;
    }
    QList<qsizetype> flagsAt;
    const qsizetype end = components(glyph, [&](qsizetype at, quint16) { flagsAt.append(at); });
    for (qsizetype at : flagsAt)
        qToBigEndian<quint16>(u16(glyph, at) & ~0x0100, glyph.data() + at);
    glyph.truncate(end);
    return glyph;
}

// Printable Latin-1: what a document of this program prints almost always.
QString commonText() {
    QString text;
    for (char16_t c = 0x20; c <= 0xFF; ++c)
        if (c < 0x7F || c >= 0xA0)
            text += QChar(c);
    return text;
}

// The font's PostScript name from its name table; empty when it has none.
QString postScriptName(const QByteArray& names) {
    const int count = u16(names, 2);
    const int strings = u16(names, 4);
    for (int i = 0; i < count; ++i) {
        const qsizetype record = 6 + qsizetype(i) * 12;
        if (u16(names, record + 6) != 6)
            continue;
        const int platform = u16(names, record);
        const qsizetype length = u16(names, record + 8);
        const qsizetype at = strings + u16(names, record + 10);
        if (at + length > names.size())
            continue;
        QString name;
        if (platform == 3 || platform == 0) {
            for (qsizetype j = 0; j + 1 < length; j += 2)
                name += QChar(u16(names, at + j));
        } else {
            name = QString::fromLatin1(names.constData() + at, length);
        }
        if (!name.isEmpty())
            return name;
    }
    return {};
}

QString fontKey(const QRawFont& font) {
    return QStringLiteral("%1|%2|%3|%4")
        .arg(font.familyName(), font.styleName())
        .arg(font.weight())
        .arg(int(font.style()));
}
} // namespace

PdfFonts* PdfFonts::of(const QRawFont& font) {
    static std::map<QString, std::unique_ptr<PdfFonts>> fonts;
    const QString key = fontKey(font);
    QMutexLocker locker(&fontsLock());
    auto it = fonts.find(key);
    if (it == fonts.end()) {
        std::unique_ptr<PdfFonts> made(new PdfFonts);
        if (!made->load(font))
            made.reset();
        it = fonts.emplace(key, std::move(made)).first;
    }
    return it->second.get();
}

bool PdfFonts::load(const QRawFont& font) {
    head_ = font.fontTable("head");
    hhea_ = font.fontTable("hhea");
    maxp_ = font.fontTable("maxp");
    hmtx_ = font.fontTable("hmtx");
    loca_ = font.fontTable("loca");
    glyf_ = font.fontTable("glyf");
    if (head_.size() < 54 || hhea_.size() < 36 || maxp_.size() < 6 || hmtx_.isEmpty() ||
        loca_.isEmpty() || glyf_.isEmpty())
        return false;
    os2_ = font.fontTable("OS/2");
    family_ = postScriptName(font.fontTable("name"));
    if (family_.isEmpty())
        family_ = font.familyName() + QLatin1Char('-') + font.styleName();
    italic_ = font.style() != QFont::StyleNormal;
    unitsPerEm_ = qMax<int>(16, u16(head_, 18));
    glyphCount_ = u16(maxp_, 4);
    const bool longOffsets = s16(head_, 50) == 1;
    offsets_.resize(glyphCount_ + 1);
    for (int g = 0; g <= glyphCount_; ++g) {
        const quint32 offset = longOffsets ? u32(loca_, g * 4) : quint32(u16(loca_, g * 2)) * 2;
        offsets_[g] = qMin<quint32>(offset, glyf_.size());
    }
    for (int g = 0; g < glyphCount_; ++g)
        offsets_[g + 1] = qMax(offsets_[g + 1], offsets_[g]);
    const int metrics = qMax<int>(1, u16(hhea_, 34));
    widths_.resize(glyphCount_);
    for (int g = 0; g < glyphCount_; ++g) {
        const quint16 advance = u16(hmtx_, qMin(g, metrics - 1) * 4);
        widths_[g] = qRound(advance * 1000.0 / unitsPerEm_);
    }
    held_.fill(false, glyphCount_);

    const QString common = commonText();
    const QList<quint32> glyphs = font.glyphIndexesForString(common);
    QHash<quint32, QString> text;
    for (qsizetype i = 0; i < glyphs.size() && i < common.size(); ++i)
        if (glyphs[i] != 0 && !text.contains(glyphs[i]))
            text.insert(glyphs[i], common.at(i));
    QMutexLocker locker(&mutex_);
    for (auto it = text.cbegin(); it != text.cend(); ++it) {
        if (it.key() < quint32(glyphCount_)) {
            held_[it.key()] = true;
            text_.insert(it.key(), it.value());
        }
    }
    rebuild();
    return true;
}

int PdfFonts::width(quint32 glyph) const {
    return glyph < quint32(widths_.size()) ? widths_[glyph] : 0;
}

bool PdfFonts::holds(quint32 glyph) const {
    QMutexLocker locker(&mutex_);
    return glyph < quint32(held_.size()) && held_[glyph];
}

std::shared_ptr<const EmbeddedFont> PdfFonts::embed(const QList<quint32>& glyphs,
                                                    const QHash<quint32, QString>& unicode) {
    QMutexLocker locker(&mutex_);
    bool grown = false;
    for (quint32 g : glyphs) {
        if (g >= quint32(glyphCount_) || held_[g])
            continue;
        held_[g] = true;
        grown = true;
        const QString text = unicode.value(g);
        if (!text.isEmpty())
            text_.insert(g, text);
    }
    if (grown)
        rebuild();
    return current_;
}

void PdfFonts::rebuild() {
    // Composite glyphs draw other glyphs: those are held too.
    QList<quint32> pending;
    for (int g = 0; g < glyphCount_; ++g)
        if (held_[g])
            pending.append(g);
    held_[0] = true;
    while (!pending.isEmpty()) {
        const quint32 g = pending.takeLast();
        const QByteArray glyph = glyf_.mid(offsets_[g], offsets_[g + 1] - offsets_[g]);
        if (glyph.size() < 10 || s16(glyph, 0) >= 0)
            continue;
        components(glyph, [&](qsizetype, quint16 component) {
            if (component < glyphCount_ && !held_[component]) {
                held_[component] = true;
                pending.append(component);
            }
        });
    }

    // The glyphs keep their numbers; the ones left out are empty.
    QByteArray glyf;
    QByteArray loca;
    for (int g = 0; g < glyphCount_; ++g) {
        put32(loca, quint32(glyf.size()));
        if (held_[g]) {
            glyf.append(withoutInstructions(glyf_.mid(offsets_[g], offsets_[g + 1] - offsets_[g])));
            while (glyf.size() % 4)
                glyf.append('\0');
        }
    }
    put32(loca, quint32(glyf.size()));
    QByteArray head = head_;
    qToBigEndian<quint32>(0, head.data() + 8);
    qToBigEndian<qint16>(1, head.data() + 50);

    std::map<QByteArray, QByteArray> tables{{"head", head},  {"hhea", hhea_}, {"maxp", maxp_},
                                            {"hmtx", hmtx_}, {"loca", loca},  {"glyf", glyf}};
    if (!os2_.isEmpty())
        tables["OS/2"] = os2_;
    const quint16 count = quint16(tables.size());
    quint16 power = 1, log2 = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log2;
    }
    QByteArray program;
    put32(program, 0x00010000);
    put16(program, count);
    put16(program, power * 16);
    put16(program, log2);
    put16(program, count * 16 - power * 16);
    quint32 offset = 12 + 16 * count;
    qsizetype headAt = 0;
    for (const auto& [tag, data] : tables) {
        program.append(tag);
        put32(program, checksum(data));
        put32(program, offset);
        put32(program, quint32(data.size()));
        offset += (data.size() + 3) & ~3;
    }
    for (const auto& [tag, data] : tables) {
        if (tag == "head")
            headAt = program.size();
        program.append(data);
        while (program.size() % 4)
            program.append('\0');
    }
    qToBigEndian<quint32>(0xB1B0AFBA - checksum(program), program.data() + headAt + 8);

    auto font = std::make_shared<EmbeddedFont>();
    ++generation_;
    const size_t seed = qHash(family_) ^ size_t(generation_) * 2654435761u;
    QByteArray tag;
    for (int i = 0; i < 6; ++i)
        tag += char('A' + (seed >> (i * 5)) % 26);
    QByteArray base;
    for (QChar c : family_)
        if (c.unicode() > 32 && c.unicode() < 127 &&
            !QByteArrayView("()<>[]{}/%#").contains(char(c.unicode())))
            base += char(c.unicode());
    font->name = tag + '+' + base;
    font->program = deflated(program);
    font->programLength = int(program.size());

    // W: runs of consecutive glyphs with their widths.
    QByteArray w = "[";
    for (int g = 0; g < glyphCount_;) {
        if (!held_[g]) {
            ++g;
            continue;
        }
        w += QByteArray::number(g) + " [";
        for (bool first = true; g < glyphCount_ && held_[g]; ++g, first = false)
            w += (first ? "" : " ") + QByteArray::number(widths_[g]);
        w += "] ";
    }
    w += "]";
    font->widths = w;

    QByteArray cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    QList<quint32> mapped = text_.keys();
    std::sort(mapped.begin(), mapped.end());
    for (qsizetype i = 0; i < mapped.size(); i += 100) {
        const qsizetype n = qMin<qsizetype>(100, mapped.size() - i);
        cmap += QByteArray::number(n) + " beginbfchar\n";
        for (qsizetype j = i; j < i + n; ++j)
            cmap += '<' + QByteArray::number(mapped[j], 16).rightJustified(4, '0').toUpper() +
                    "> <" + utf16Hex(text_.value(mapped[j])) + ">\n";
        cmap += "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    font->toUnicode = deflated(cmap);

    const double scale = 1000.0 / unitsPerEm_;
    const double ascent = s16(hhea_, 4) * scale;
    const double descent = s16(hhea_, 6) * scale;
    double capHeight = ascent;
    if (os2_.size() >= 90 && u16(os2_, 0) >= 2)
        capHeight = s16(os2_, 88) * scale;
    font->descriptor = "/Flags " + QByteArray(italic_ ? "68" : "4") + " /FontBBox [" +
                       number(s16(head_, 36) * scale) + ' ' + number(s16(head_, 38) * scale) + ' ' +
                       number(s16(head_, 40) * scale) + ' ' + number(s16(head_, 42) * scale) +
                       "] /ItalicAngle " + (italic_ ? "-12" : "0") + " /Ascent " + number(ascent) +
                       " /Descent " + number(descent) + " /CapHeight " + number(capHeight) +
                       " /StemV 80";
    current_ = std::move(font);
}

} // namespace platform::printing
