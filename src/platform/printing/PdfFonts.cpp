/*
 * Reads a TrueType font's tables from a QRawFont and writes PDF subsets of it. of() keeps one
 * PdfFonts per font key for the whole process, guarded by fontsLock. Within a font, take() hands
 * out numbers in first-use order and pulls in a composite's components. reading() adds extra
 * numbers for glyphs that must read as other text. embed() learns missing texts and returns a
 * cached or newly made subset. make() builds the TrueType program, the ToUnicode CMap and the W
 * array from only the numbers drawn, with each glyph keeping its number, all under the font's
 * mutex_.
 */
#include "platform/printing/PdfFonts.h"

#include <QCryptographicHash>
#include <QMutex>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <map>

namespace platform::printing {
namespace {

QMutex& fontsLock() {
    static QMutex lock;
    return lock;
}

// Reads past the end yield 0 instead of touching memory, so a truncated table reads as zeros.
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

// The sfnt table checksum: big-endian 32-bit words summed with unsigned wrap-around, after
// zero-padding to a multiple of four; a 5-byte table is summed as two words.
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
    // qCompress puts a 4-byte big-endian length before the zlib stream; dropping it leaves what
    // /FlateDecode expects.
    return qCompress(data).mid(4);
}

QByteArray rounded(double v) {
    return QByteArray::number(qRound(v));
}

// A width to a tenth, without a trailing zero.
QByteArray tenths(double v) {
    // 600.1 stays "600.1"; 500.0 becomes "500." and then "500". The loop stops at the point, so
    // integer zeros are kept.
    QByteArray text = QByteArray::number(v, 'f', 1);
    while (text.endsWith('0'))
        text.chop(1);
    if (text.endsWith('.'))
        text.chop(1);
    return text;
}

QByteArray utf16Hex(const QString& text) {
    QByteArray hex;
    // One UTF-16 code unit as four uppercase hex digits, e.g. é gives "00E9"; characters outside
    // the BMP come out as their two surrogate units.
    for (QChar c : text)
        hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return hex;
}

// Walks the components of a composite glyph: `each(offset of its flags, its glyph)`. Returns
// where the components end (the glyph's instructions follow).
template <typename Each> qsizetype components(const QByteArray& glyph, Each each) {
    // Components start after the 10-byte glyph header. Each has flags and a glyph index, then
    // arguments of 4 bytes (flag 0x0001) or 2. A scale follows: 2 bytes (0x0008), 4 (0x0040) or 8
    // (0x0080). E.g. flags 0x0021 advance `at` by 8 and another component follows.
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
        // Flag 0x0020 means another component follows; without it the walk ends here, never past
        // the glyph's end.
        if (!(flags & 0x0020))
            return qMin(at, glyph.size());
    }
}

// A glyph's outline without its hinting instructions, which nothing reading a PDF runs; the
// glyphs a composite glyph draws are given their numbers in the subset.
template <typename Renumber> QByteArray subsetOutline(QByteArray glyph, Renumber renumber) {
    // Shorter than a glyph header: nothing to parse, kept as it is.
    if (glyph.size() < 10)
        return glyph;
    const qint16 contours = s16(glyph, 0);
    if (contours >= 0) {
        // A simple glyph has 2 bytes per contour end point after the header, then the instruction
        // length. With 2 contours that length sits at byte 14, and the instructions are cut out
        // and the length set to 0.
        const qsizetype at = 10 + 2 * qsizetype(contours);
        const qsizetype length = u16(glyph, at);
        if (at + 2 + length > glyph.size())
            return glyph;
        glyph.remove(at + 2, length);
        qToBigEndian<quint16>(0, glyph.data() + at);
        return glyph;
    }
    // Offsets are gathered first and then written in place; both writes keep the component's size,
    // so the offsets stay valid.
    QList<std::pair<qsizetype, quint16>> parts;
    const qsizetype end = components(glyph, [&](qsizetype at, quint16 component) {
        parts.append({at, component});
    });
    for (const auto& [at, component] : parts) {
        // Clears flag 0x0100 (instructions follow), as the instructions are truncated away below.
        qToBigEndian<quint16>(u16(glyph, at) & ~0x0100, glyph.data() + at);
        qToBigEndian<quint16>(renumber(component), glyph.data() + at + 2);
    }
    glyph.truncate(end);
    return glyph;
}

// A TrueType program of the tables.
QByteArray trueType(const std::map<QByteArray, QByteArray>& tables) {
    // Directory header: searchRange is 16 times the largest power of two not above the table
    // count, entrySelector its log2. For 7 tables: power 4, log2 2, searchRange 64, rangeShift 112
    // − 64 = 48.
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
    // Table data starts after the 12-byte header and 16 bytes per directory entry. std::map visits
    // tags in ascending byte order, so the directory comes out sorted, and both loops lay the
    // tables out in the same order.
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
    // head's checkSumAdjustment (byte 8) makes the whole font sum to 0xB1B0AFBA; make() zeroes
    // that field before this checksum is taken.
    qToBigEndian<quint32>(0xB1B0AFBA - checksum(program), program.data() + headAt + 8);
    return program;
}

// Printable Latin-1: what a document of this program prints almost always.
QString commonText() {
    // 0x20–0x7E and 0xA0–0xFF, leaving out DEL and the C1 controls: 191 characters.
    QString text;
    for (char16_t c = 0x20; c <= 0xFF; ++c)
        if (c < 0x7F || c >= 0xA0)
            text += QChar(c);
    return text;
}

// The font's PostScript name from its name table; empty when it has none.
QString postScriptName(const QByteArray& names) {
    // Name records are 12 bytes from offset 6, strings start at the offset stored at byte 4.
    // nameID 6 (at +6) is the PostScript name; platforms 0 and 3 hold UTF-16BE, others single
    // bytes. The first non-empty one wins.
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

// Which font a raw font is, from its own tables. Qt's family name is not asked for: the font the
// system makes up to draw characters that no font has knows none, and asking for it fails.
QString fontKey(const QRawFont& font) {
    const QByteArray names = font.fontTable("name");
    QString name = postScriptName(names);
    // Without a PostScript name the key rests on a SHA-1 of the name and head tables. Style,
    // weight and italic are added so faces sharing a name get separate entries.
    if (name.isEmpty())
        name = QString::fromLatin1(
            QCryptographicHash::hash(names + font.fontTable("head"), QCryptographicHash::Sha1)
                .toHex());
    return QStringLiteral("%1|%2|%3|%4")
        .arg(name, font.styleName())
        .arg(font.weight())
        .arg(int(font.style()));
}
} // namespace

PdfFonts* PdfFonts::of(const QRawFont& font) {
    // The map lives for the process. A font that fails to load is stored as null too, so later
    // calls return null without reading it again; fontKey is computed outside the lock.
    static std::map<QString, std::unique_ptr<PdfFonts>> fonts;
    const QString key = fontKey(font);
    QMutexLocker locker(&fontsLock());
    auto it = fonts.find(key);
    if (it == fonts.end())
        it = fonts.emplace(key, load(font)).first;
    return it->second.get();
}

std::unique_ptr<PdfFonts> PdfFonts::load(const QRawFont& font) {
    // Plain new, as the constructor is private to std::make_unique.
    std::unique_ptr<PdfFonts> made(new PdfFonts);
    if (!made->read(font))
        made.reset();
    return made;
}

bool PdfFonts::read(const QRawFont& font) {
    head_ = font.fontTable("head");
    hhea_ = font.fontTable("hhea");
    maxp_ = font.fontTable("maxp");
    hmtx_ = font.fontTable("hmtx");
    const QByteArray loca = font.fontTable("loca");
    glyf_ = font.fontTable("glyf");
    // The sizes cover the fields read below: head's indexToLocFormat at 50, hhea's
    // numberOfHMetrics at 34, maxp's numGlyphs at 4. A font without glyf or loca tables fails
    // here.
    if (head_.size() < 54 || hhea_.size() < 36 || maxp_.size() < 6 || hmtx_.isEmpty() ||
        loca.isEmpty() || glyf_.isEmpty())
        return false;
    glyphCount_ = u16(maxp_, 4);
    if (glyphCount_ == 0)
        return false;
    os2_ = font.fontTable("OS/2");
    family_ = postScriptName(font.fontTable("name"));
    if (family_.isEmpty())
        family_ = QStringLiteral("Embedded-") + font.styleName();
    const bool italic = font.style() != QFont::StyleNormal;
    // unitsPerEm is floored at 16, so no division below can be by zero.
    const int unitsPerEm = qMax<int>(16, u16(head_, 18));
    const bool longOffsets = s16(head_, 50) == 1;
    offsets_.resize(glyphCount_ + 1);
    for (int g = 0; g <= glyphCount_; ++g) {
        // Short loca entries store half the offset: 0x0120 means byte 576.
        const quint32 offset = longOffsets ? u32(loca, g * 4) : quint32(u16(loca, g * 2)) * 2;
        // Offsets are clamped to glyf, then made non-decreasing, so every glyph's length
        // offsets_[g+1] − offsets_[g] is at least zero.
        offsets_[g] = qMin<quint32>(offset, glyf_.size());
    }
    for (int g = 0; g < glyphCount_; ++g)
        offsets_[g + 1] = qMax(offsets_[g + 1], offsets_[g]);
    // Glyphs past numberOfHMetrics share the last long metric's advance.
    metrics_ = qBound<int>(1, u16(hhea_, 34), glyphCount_);
    widths_.resize(glyphCount_);
    for (int g = 0; g < glyphCount_; ++g) {
        const quint16 advance = u16(hmtx_, qMin(g, metrics_ - 1) * 4);
        // E.g. advance 1229 at 2048 units per em: 1229 × 10000 / 2048 ≈ 6000.98, rounded 6001,
        // giving 600.1.
        widths_[g] = std::round(advance * 10000.0 / unitsPerEm) / 10;
    }
    number_.fill(-1, glyphCount_);
    text_.resize(glyphCount_);

    const double scale = 1000.0 / unitsPerEm;
    const double ascent = s16(hhea_, 4) * scale;
    const double descent = s16(hhea_, 6) * scale;
    double capHeight = ascent;
    if (os2_.size() >= 90 && u16(os2_, 0) >= 2)
        capHeight = s16(os2_, 88) * scale;
    // Values are scaled to 1000 units per em. Flags 4 is Symbolic, and 68 adds Italic (64); the
    // bounding box comes from head's xMin, yMin, xMax and yMax.
    descriptor_ = "/Flags " + QByteArray(italic ? "68" : "4") + " /FontBBox [" +
                  rounded(s16(head_, 36) * scale) + ' ' + rounded(s16(head_, 38) * scale) + ' ' +
                  rounded(s16(head_, 40) * scale) + ' ' + rounded(s16(head_, 42) * scale) +
                  "] /ItalicAngle " + (italic ? "-12" : "0") + " /Ascent " + rounded(ascent) +
                  " /Descent " + rounded(descent) + " /CapHeight " + rounded(capHeight) +
                  " /StemV 80";

    // The common glyphs are numbered first, in the font's order, and read as their characters.
    const QString common = commonText();
    const QList<quint32> glyphs = font.glyphIndexesForString(common);
    std::map<quint32, QChar> text;
    // Glyph 0 and characters the font lacks are skipped. emplace keeps the first character of a
    // glyph drawn for several, and the map orders glyphs by index.
    for (qsizetype i = 0; i < glyphs.size() && i < common.size(); ++i)
        if (glyphs[i] != 0 && glyphs[i] < quint32(glyphCount_))
            text.emplace(glyphs[i], common.at(i));
    QMutexLocker locker(&mutex_);
    // Glyph 0 is taken first so that it gets number 0, which take() also returns for glyphs out of
    // range.
    take(0);
    for (const auto& [glyph, c] : text) {
        take(glyph);
        text_[glyph] = c;
    }
    return true;
}

double PdfFonts::width(quint32 glyph) const {
    return glyph < quint32(widths_.size()) ? widths_[glyph] : 0;
}

quint16 PdfFonts::take(quint32 glyph) {
    if (glyph >= quint32(glyphCount_))
        return 0;
    // A glyph keeps its first number for the life of the process.
    if (number_[glyph] >= 0)
        return quint16(number_[glyph]);
    const int n = int(taken_.size());
    // The number and empty slots are set before any component is taken: the components append
    // their own entries after n, and a composite that refers back to itself finds a number and
    // stops.
    number_[glyph] = n;
    taken_.append(glyph);
    outlines_.append(QByteArray());
    parts_.append(QList<quint16>());
    // A composite glyph draws other glyphs: they are numbered with it.
    const QByteArray outline = glyf_.mid(offsets_[glyph], offsets_[glyph + 1] - offsets_[glyph]);
    QList<quint16> parts;
    if (outline.size() >= 10 && s16(outline, 0) < 0)
        components(outline, [&](qsizetype, quint16 component) { parts.append(take(component)); });
    outlines_[n] = subsetOutline(outline, [this](quint16 component) {
        return component < glyphCount_ ? quint16(qMax(0, number_[component])) : quint16(0);
    });
    parts_[n] = parts;
    return quint16(n);
}

quint16 PdfFonts::reading(quint32 glyph, const std::optional<QString>& reads) {
    const quint16 n = take(glyph);
    // With no text given, the glyph reads as whatever its own text is.
    if (glyph >= quint32(glyphCount_) || !reads)
        return n;
    const QString& text = *reads;
    // A glyph that reads as nothing here always does so under a number of its own: its own number
    // may come to read as the text another cluster gives it.
    if (!text.isEmpty()) {
        if (text_[glyph].isEmpty()) {
            text_[glyph] = text;
            // Cached subsets carry the old ToUnicode map, so they are dropped.
            made_.clear();
            return n;
        }
        // Characters alike but in form (a blank and a no-break space) read through one number.
        if (text_[glyph] == text || text_[glyph].normalized(QString::NormalizationForm_KD) ==
                                        text.normalized(QString::NormalizationForm_KD))
            return n;
    }
    // Otherwise (other text, or none) the glyph is drawn under an alias number reading `text`. One
    // alias per glyph and text is reused, e.g. a glyph reading "·" drawn for "∙" gets a second
    // number once.
    const auto alias = aliases_.constFind({glyph, text});
    if (alias != aliases_.cend())
        return *alias;
    const quint16 m = quint16(taken_.size());
    taken_.append(glyph);
    // The alias shares its glyph's outline and parts; aliasText_ entries below m stay empty, so
    // those numbers read as their glyph.
    outlines_.append(outlines_[n]);
    parts_.append(parts_[n]);
    aliasText_.resize(m + 1);
    aliasText_[m] = text;
    aliases_.insert({glyph, text}, m);
    return m;
}

QString PdfFonts::textOf(qsizetype n) const {
    // aliasText_ only reaches the highest alias, hence the size check before falling back to the
    // glyph's text.
    return n < aliasText_.size() && aliasText_[n] ? *aliasText_[n] : text_[taken_[n]];
}

bool PdfFonts::number(const QList<quint32>& glyphs, QList<quint16>& numbers,
                      const GlyphTexts& texts) {
    numbers.resize(glyphs.size());
    bool reads = true;
    QMutexLocker locker(&mutex_);
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        numbers[i] = reading(glyphs[i], texts.value(i));
        // Judged by the glyph's own text, after reading() may have set it.
        if (glyphs[i] >= quint32(glyphCount_) || text_[glyphs[i]].isEmpty())
            reads = false;
    }
    return reads;
}

std::shared_ptr<const EmbeddedFont> PdfFonts::embed(const QByteArray& drawn,
                                                    const QHash<quint32, QString>& unicode) {
    QMutexLocker locker(&mutex_);
    bool learnt = false;
    for (auto it = unicode.cbegin(); it != unicode.cend(); ++it) {
        const quint32 g = it.key();
        // Only glyphs already numbered and still reading nothing learn their text; any learnt text
        // changes the CMaps, so the cache is dropped.
        if (g < quint32(glyphCount_) && number_[g] >= 0 && text_[g].isEmpty() &&
            !it.value().isEmpty()) {
            text_[g] = it.value();
            learnt = true;
        }
    }
    if (learnt)
        made_.clear();
    if (const auto it = made_.constFind(drawn); it != made_.cend())
        return *it;
    // At 64 cached subsets the whole cache is cleared; subsets already handed out stay alive
    // through their shared_ptr.
    if (made_.size() >= 64)
        made_.clear();
    return *made_.insert(drawn, make(drawn));
}

std::shared_ptr<const EmbeddedFont> PdfFonts::make(const QByteArray& drawn) const {
    // The glyphs drawn, the glyphs those draw, and glyph 0.
    QByteArray held = drawn;
    // `held` flags numbers; number 0 is always held, as every font program starts with glyph 0.
    held.resize(qMax<qsizetype>(held.size(), 1), 0);
    held[0] = 1;
    QList<quint16> pending;
    for (qsizetype n = 0; n < held.size(); ++n)
        if (held[n] && n < taken_.size())
            pending.append(quint16(n));
    // Closes `held` over composite parts: drawn 5 with parts {3, 7} holds 0, 3, 5 and 7.
    while (!pending.isEmpty()) {
        for (quint16 part : parts_[pending.takeLast()]) {
            if (part >= held.size())
                held.resize(part + 1, 0);
            if (!held[part]) {
                held[part] = 1;
                pending.append(part);
            }
        }
    }
    // Trimmed to the highest held number + 1; numbers past taken_ are ignored.
    qsizetype count = qMin(held.size(), taken_.size());
    while (count > 1 && !held[count - 1])
        --count;

    // The other numbers below the highest are empty glyphs.
    QByteArray glyf;
    QList<quint32> starts;
    starts.reserve(count + 1);
    QByteArray hmtx;
    for (qsizetype n = 0; n < count; ++n) {
        starts.append(quint32(glyf.size()));
        // A number not held gets a zero-length glyph (two equal loca starts) and zero metrics, so
        // every glyph keeps its process number.
        if (!held[n]) {
            put32(hmtx, 0);
            continue;
        }
        glyf.append(outlines_[n]);
        while (glyf.size() % 4)
            glyf.append('\0');
        const qsizetype g = taken_[n];
        put16(hmtx, u16(hmtx_, qMin<qsizetype>(g, metrics_ - 1) * 4));
        // The left side bearing lies in the long metric for g < metrics_, otherwise in the bearing
        // array after the long metrics: g = metrics_ + 2 is read at metrics_ × 4 + 4.
        put16(hmtx, u16(hmtx_, g < metrics_ ? g * 4 + 2 : metrics_ * 4 + (g - metrics_) * 2));
    }
    starts.append(quint32(glyf.size()));
    // Short loca stores start / 2 in 16 bits; starts are even because each glyph is padded to 4. A
    // glyf of 140000 bytes gives 70000 and needs long offsets.
    const bool shortOffsets = glyf.size() / 2 <= 0xFFFF;
    QByteArray loca;
    for (quint32 start : starts) {
        if (shortOffsets)
            put16(loca, quint16(start / 2));
        else
            put32(loca, start);
    }
    QByteArray head = head_;
    // checkSumAdjustment is zeroed for trueType() to fill, and indexToLocFormat is set to the loca
    // written.
    qToBigEndian<quint32>(0, head.data() + 8);
    qToBigEndian<qint16>(shortOffsets ? 0 : 1, head.data() + 50);
    QByteArray hhea = hhea_;
    // Every number written has a long metric, so numberOfHMetrics and numGlyphs both equal count.
    qToBigEndian<quint16>(quint16(count), hhea.data() + 34);
    QByteArray maxp = maxp_;
    qToBigEndian<quint16>(quint16(count), maxp.data() + 4);
    // No cmap or name table is carried: glyphs are reached by their numbers.
    std::map<QByteArray, QByteArray> tables{{"head", head}, {"hhea", hhea}, {"maxp", maxp},
                                            {"hmtx", hmtx}, {"loca", loca}, {"glyf", glyf}};
    if (!os2_.isEmpty())
        tables["OS/2"] = os2_;
    const QByteArray program = trueType(tables);

    QByteArray cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // Every number the subset holds says what it reads, nothing included: a reader finding none
    // would take the number for a character of its own guessing, one never drawn.
    QList<int> mapped;
    // Number 0 is left out of the mapping.
    for (qsizetype n = 1; n < count; ++n)
        if (held[n])
            mapped.append(int(n));
    // At most 100 entries per bfchar block: 250 numbers make blocks of 100, 100 and 50.
    for (qsizetype i = 0; i < mapped.size(); i += 100) {
        const qsizetype n = qMin<qsizetype>(100, mapped.size() - i);
        cmap += QByteArray::number(n) + " beginbfchar\n";
        for (qsizetype j = i; j < i + n; ++j)
            cmap += '<' + QByteArray::number(mapped[j], 16).rightJustified(4, '0').toUpper() +
                    "> <" + utf16Hex(textOf(mapped[j])) + ">\n";
        cmap += "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";

    auto font = std::make_shared<EmbeddedFont>();
    // The tag names this very subset: another subset of the font, made in this process or in
    // another, has another tag.
    const QByteArray digest = QCryptographicHash::hash(program + cmap, QCryptographicHash::Sha256);
    QByteArray tag;
    // Six uppercase letters, each the first six digest bytes modulo 26.
    for (int i = 0; i < 6; ++i)
        tag += char('A' + quint8(digest[i]) % 26);
    QByteArray base;
    // Keeps printable ASCII but blanks and the PDF delimiters, which a name object cannot hold
    // unescaped.
    for (QChar c : family_)
        if (c.unicode() > 32 && c.unicode() < 127 &&
            !QByteArrayView("()<>[]{}/%#").contains(char(c.unicode())))
            base += char(c.unicode());
    font->name = tag + '+' + base;
    font->program = deflated(program);
    font->programLength = int(program.size());
    font->toUnicode = deflated(cmap);
    font->descriptor = descriptor_;

    // W: runs of consecutive glyphs with their widths.
    QByteArray w = "[";
    // Each run of held numbers becomes "start [widths…]": held 0, 1, 2 and 5 give "[0 [a b c] 5
    // [d] ]".
    for (qsizetype n = 0; n < count;) {
        if (!held[n]) {
            ++n;
            continue;
        }
        w += QByteArray::number(n) + " [";
        for (bool first = true; n < count && held[n]; ++n, first = false)
            w += (first ? "" : " ") + tenths(widths_[taken_[n]]);
        w += "] ";
    }
    font->widths = w + "]";
    return font;
}

} // namespace platform::printing
