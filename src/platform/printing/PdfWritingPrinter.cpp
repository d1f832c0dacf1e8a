#include "platform/printing/PdfWritingPrinter.h"

#include "platform/PlainGlyphs.h"
#include "platform/ShowsNothing.h"
#include "platform/printing/PdfFonts.h"
#include "platform/report/PagePainter.h"

#include <QDateTime>
#include <QFile>
#include <QGlyphRun>
#include <QHash>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPixmap>
#include <QSet>
#include <QTextLayout>
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <functional>
#include <iterator>
#include <map>
#include <zlib.h>

namespace platform::printing {
namespace {

// A number as PDF writes it: at most three decimals, no trailing zeros.
void put(QByteArray& out, double v) {
    qint64 thousandths = std::llround(v * 1000);
    char digits[32];
    char* end = digits;
    if (thousandths < 0) {
        *end++ = '-';
        thousandths = -thousandths;
    }
    end = std::to_chars(end, digits + sizeof digits, thousandths / 1000).ptr;
    if (int fraction = int(thousandths % 1000); fraction != 0) {
        *end++ = '.';
        for (int unit = 100; fraction != 0; unit /= 10) {
            *end++ = char('0' + fraction / unit);
            fraction %= unit;
        }
    }
    out.append(digits, end - digits);
    out += ' ';
}

// A glyph number as four hexadecimal digits.
void putGlyph(QByteArray& out, quint32 glyph) {
    static constexpr char hex[] = "0123456789abcdef";
    const char digits[4] = {hex[(glyph >> 12) & 15], hex[(glyph >> 8) & 15], hex[(glyph >> 4) & 15],
                            hex[glyph & 15]};
    out.append(digits, 4);
}

// Compressed for speed: pages and pictures are compressed anew for every print. A small window
// and hash (8 kB, 32 kB of tables in all) compress a page as well as the largest, but their tables
// cost next to nothing to set up, where the largest take longer than the page itself.
QByteArray quicklyDeflated(const QByteArray& data) {
    z_stream stream{};
    if (deflateInit2(&stream, 1, Z_DEFLATED, 13, 6, Z_DEFAULT_STRATEGY) != Z_OK)
        return qCompress(data, 1).mid(4);
    QByteArray out(qsizetype(deflateBound(&stream, uLong(data.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    const int done = deflate(&stream, Z_FINISH);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return done == Z_STREAM_END ? out : qCompress(data, 1).mid(4);
}

QByteArray textString(const QString& text) {
    QByteArray hex = "<FEFF";
    for (QChar c : text)
        hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0');
    return hex + '>';
}

void putColor(QByteArray& out, const QColor& color, const char* op) {
    put(out, color.redF());
    put(out, color.greenF());
    put(out, color.blueF());
    out += op;
    out += '\n';
}

// The characters that give the same glyphs in laid out text (a ligature's letters, a letter and
// its marks, a surrogate pair) and their glyphs in the font of the first, in the text's order,
// placed where the line draws them; the first of them is the one they read through.
struct Cluster {
    QGlyphRun glyphs;
    QString text;
};

qsizetype glyphCount(const QList<QGlyphRun>& runs) {
    qsizetype count = 0;
    for (const QGlyphRun& run : runs)
        count += run.glyphIndexes().size();
    return count;
}

// Whether the character of `length` at `at`, giving the glyphs `these`, is of one cluster with the
// one of `previousLength` before it, giving `previous`. The layout gives a character that is not
// the last of its cluster the cluster's first glyph alone, and the last one all of them: the two
// together give no more glyphs than the second alone, where two clusters give those of both.
bool sameCluster(const QTextLayout& layout, qsizetype at, qsizetype previousLength,
                 qsizetype length, const QList<QGlyphRun>& previous,
                 const QList<QGlyphRun>& these) {
    if (previous.isEmpty() || these.isEmpty() || previous.first().glyphIndexes().isEmpty() ||
        these.first().glyphIndexes().isEmpty())
        return false;
    return previous.first().rawFont() == these.first().rawFont() &&
           previous.first().glyphIndexes().first() == these.first().glyphIndexes().first() &&
           glyphCount(layout.glyphRuns(int(at - previousLength), int(previousLength + length))) ==
               glyphCount(these);
}

// The glyphs of `more` in the font and direction of `like` that `less` does not hold (glyph and
// place alike), in their order.
QGlyphRun glyphsBeyond(const QList<QGlyphRun>& more, const QList<QGlyphRun>& less,
                       const QGlyphRun& like) {
    const auto alike = [&](const QGlyphRun& run) {
        return run.rawFont() == like.rawFont() && run.isRightToLeft() == like.isRightToLeft();
    };
    QList<std::pair<quint32, QPointF>> held;
    for (const QGlyphRun& run : less)
        if (alike(run))
            for (qsizetype k = 0; k < run.glyphIndexes().size(); ++k)
                held.append({run.glyphIndexes()[k], run.positions().value(k)});
    QList<quint32> glyphs;
    QList<QPointF> places;
    for (const QGlyphRun& run : more) {
        if (!alike(run))
            continue;
        for (qsizetype k = 0; k < run.glyphIndexes().size(); ++k) {
            const std::pair<quint32, QPointF> glyph{run.glyphIndexes()[k],
                                                    run.positions().value(k)};
            if (!held.removeOne(glyph)) {
                glyphs.append(glyph.first);
                places.append(glyph.second);
            }
        }
    }
    QGlyphRun beyond = like;
    beyond.setGlyphIndexes(glyphs);
    beyond.setPositions(places);
    return beyond;
}

// The clusters of a line laid out from `text`. A character giving no glyph (a soft hyphen, a
// paragraph separator) is in none.
//
// The places the layout gives the glyphs of a part of a line are not always those it draws them
// at: left to right, past a paragraph separator (which it draws as nothing) they stand as far
// on as the separator's blank would take; right to left, short of the end of a run of the text
// whose last cluster has glyphs of their own width beside its first (an Arabic letter and a
// Latin mark), as far back as those. What it gives of the text up to a cluster's end (left to
// right) or from its start (right to left) stands where it is drawn: a cluster's glyphs are those
// that the text up to its end gives and the text up to its start does not (left to right), or
// those that the text from its start gives and the text from its end does not (right to left).
QList<Cluster> clusters(const QTextLayout& layout, const QString& text) {
    QList<std::pair<qsizetype, qsizetype>> bounds; // start and end of each cluster
    QList<QGlyphRun> previous;
    qsizetype start = 0, previousLength = 0;
    for (qsizetype at = 0; at <= text.size();) {
        const qsizetype length = at + 1 < text.size() && text.at(at).isHighSurrogate() &&
                                         text.at(at + 1).isLowSurrogate()
                                     ? 2
                                     : 1;
        const QList<QGlyphRun> these =
            at < text.size() ? layout.glyphRuns(int(at), int(length)) : QList<QGlyphRun>();
        if (at == text.size() ||
            !sameCluster(layout, at, previousLength, length, previous, these)) {
            if (at > start)
                bounds.append({start, at});
            start = at;
        }
        previous = these;
        previousLength = length;
        at += length;
    }
    const auto upTo = [&](qsizetype end) {
        return end > 0 ? layout.glyphRuns(0, int(end)) : QList<QGlyphRun>();
    };
    const auto from = [&](qsizetype begin) {
        return begin < text.size() ? layout.glyphRuns(int(begin), int(text.size() - begin))
                                   : QList<QGlyphRun>();
    };
    QList<Cluster> found;
    for (const auto& [begin, end] : bounds) {
        const QList<QGlyphRun> own = layout.glyphRuns(int(begin), int(end - begin));
        if (own.isEmpty() || own.first().glyphIndexes().isEmpty())
            continue;
        const QGlyphRun& like = own.first();
        QGlyphRun glyphs = like.isRightToLeft() ? glyphsBeyond(from(begin), from(end), like)
                                                : glyphsBeyond(upTo(end), upTo(begin), like);
        if (glyphs.glyphIndexes().isEmpty())
            glyphs = like;
        found.append({glyphs, text.mid(begin, end - begin)});
    }
    return found;
}

// The glyphs of a line laid out that stand for characters that show nothing (a zero-width or
// bidirectional mark, a variation selector, U+FEFF): the layout draws each as an empty glyph
// that takes no room, often the blank's, which in the document's text would read as a blank.
// Such glyphs are left out, as many as the text has such characters: they print nothing. Each
// is given as its run and its place in it. (A glyph's room is the distance to the glyph right of
// it in its run, or past the last, to the nearest glyph of another run or the line's end.)
QSet<std::pair<qsizetype, qsizetype>> silentGlyphs(const QList<QGlyphRun>& runs,
                                                   const QString& text, double lineEnd) {
    const QList<uint> codes = text.toUcs4();
    qsizetype unseen = std::count_if(codes.cbegin(), codes.cend(),
                                     [](uint c) { return platform::showsNothing(char32_t(c)); });
    QSet<std::pair<qsizetype, qsizetype>> silent;
    for (qsizetype r = 0; r < runs.size() && unseen > 0; ++r) {
        const QList<quint32> glyphs = runs[r].glyphIndexes();
        const QList<QPointF> positions = runs[r].positions();
        for (qsizetype g = 0; g < glyphs.size() && g < positions.size() && unseen > 0; ++g) {
            // A run written right to left holds its glyphs in the text's order, each to the
            // left of the one before.
            const qsizetype after = runs[r].isRightToLeft() ? g - 1 : g + 1;
            const double x = positions[g].x();
            double next = lineEnd;
            if (after >= 0 && after < positions.size()) {
                next = positions[after].x();
            } else {
                for (qsizetype o = 0; o < runs.size(); ++o)
                    for (const QPointF& at : runs[o].positions())
                        if (o != r && at.x() >= x - 0.001)
                            next = std::min(next, at.x());
            }
            if (std::abs(next - x) < 0.001 && runs[r].rawFont().pathForGlyph(glyphs[g]).isEmpty()) {
                silent.insert({r, g});
                --unseen;
            }
        }
    }
    return silent;
}

// A text one character to each glyph (plain text), as what each glyph reads.
GlyphTexts charactersOf(const QString& text) {
    GlyphTexts characters;
    characters.reserve(text.size());
    for (const QChar c : text)
        characters.append(QString(c));
    return characters;
}

struct DocumentFont {
    PdfFonts* fonts = nullptr;
    QByteArray resource;
    QByteArray drawn; // per number of the font's glyphs: drawn here
};

} // namespace

// What a document is written as, asked for when it begins: the paper (points), the title and
// creator, and the file: one already open, or the one of that name.
struct PdfSettings {
    QRectF paper;
    QString title;
    QString creator;
    QFile* file = nullptr;
    QString fileName;
};

// A spacing adjustment is written only where a glyph would otherwise stand farther than this from
// where the layout placed it (points): far below a printer's dot, and below what anyone sees.
constexpr double kVisibleShift = 0.01;

class PdfEngine : public QPaintEngine, public report::GlyphPlacer {
public:
    explicit PdfEngine(std::function<PdfSettings()> settings)
        : QPaintEngine(AllFeatures), settings_(std::move(settings)) {}

    bool begin(QPaintDevice* device) override;
    bool end() override;
    void updateState(const QPaintEngineState& changed) override;
    using QPaintEngine::drawLines;
    void drawLines(const QLineF* lines, int count) override;
    using QPaintEngine::drawRects;
    void drawRects(const QRectF* rects, int count) override;
    void drawPath(const QPainterPath& path) override;
    using QPaintEngine::drawPolygon;
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override;
    void drawPixmap(const QRectF& r, const QPixmap& pixmap, const QRectF& sr) override;
    void drawImage(const QRectF& r, const QImage& image, const QRectF& sr,
                   Qt::ImageConversionFlags flags) override;
    void drawTextItem(const QPointF& p, const QTextItem& item) override;
    Type type() const override { return User; }
    bool placeGlyphs(const QTransform& transform, const QRawFont& raw, double size,
                     const QPointF& origin, const report::ShapedText& shaped,
                     const QString& text) override;

    void newPage();
    bool unsupported() const { return unsupported_; }
    const QString& error() const { return error_; }

private:
    int reserve() { return ++objects_; }
    void startObject(int id);
    void writeStream(int id, const QByteArray& dictionary, const QByteArray& data);
    void finishPage();
    // Opens a shape in the painter's transform; closes it with "Q".
    void openShape();
    // Ends the text block that is open, if any.
    void closeText();
    bool stroke();
    bool fill() const { return brush_.style() != Qt::NoBrush; }
    void putPath(const QPainterPath& path);
    DocumentFont& documentFont(PdfFonts* fonts);
    // A painter's font as raw font and embedded font (null when it cannot be embedded).
    struct TextFont {
        QRawFont raw;
        PdfFonts* fonts = nullptr;
    };
    const TextFont& textFont(const QFont& font);
    // Writes glyphs of `size` points at their page positions (baseline). `texts` is what each
    // reads (an empty text: what the font's glyph reads already, if anything).
    void putGlyphs(double size, PdfFonts& fonts, const QList<quint32>& glyphs,
                   const QList<QPointF>& positions, const GlyphTexts& texts);

    std::function<PdfSettings()> settings_;
    PdfSettings document_;
    QRectF paper_;
    QByteArray out_;
    QList<qint64> offsets_; // per object, from 1
    int objects_ = 0;
    int pagesId_ = 0;
    int resourcesId_ = 0;
    QList<int> pageIds_;
    QByteArray content_;
    // The font ("/F1 9 Tf\n") of the text block left open for the next text in it, else empty.
    QByteArray textBlock_;
    QTransform matrix_;
    QPen pen_;
    QBrush brush_;
    std::map<PdfFonts*, DocumentFont> fonts_;
    QList<quint16> numbers_;
    QHash<QFont, TextFont> textFonts_;
    QHash<QRawFont, PdfFonts*> placedFonts_;            // the layout's raw fonts
    QHash<QString, std::pair<QByteArray, int>> images_; // key -> resource, object
    bool unsupported_ = false;
    QString error_;
};

bool PdfEngine::begin(QPaintDevice*) {
    document_ = settings_();
    paper_ = document_.paper;
    out_ = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    offsets_.clear();
    objects_ = 0;
    pageIds_.clear();
    fonts_.clear();
    textFonts_.clear();
    placedFonts_.clear();
    images_.clear();
    content_.clear();
    textBlock_.clear();
    unsupported_ = false;
    error_.clear();
    matrix_ = QTransform();
    pen_ = QPen();
    brush_ = QBrush();
    pagesId_ = reserve();
    resourcesId_ = reserve();
    newPage();
    setActive(true);
    return true;
}

void PdfEngine::startObject(int id) {
    if (offsets_.size() < id)
        offsets_.resize(id, 0);
    offsets_[id - 1] = out_.size();
    out_ += QByteArray::number(id) + " 0 obj\n";
}

void PdfEngine::writeStream(int id, const QByteArray& dictionary, const QByteArray& data) {
    startObject(id);
    out_ += "<< " + dictionary + " /Length " + QByteArray::number(data.size()) + " >>\nstream\n";
    out_ += data;
    out_ += "\nendstream\nendobj\n";
}

void PdfEngine::newPage() {
    if (!content_.isEmpty())
        finishPage();
    content_ = "1 0 0 -1 0 ";
    put(content_, paper_.height());
    content_ += "cm\n";
}

void PdfEngine::finishPage() {
    closeText();
    const int contents = reserve();
    writeStream(contents, "/Filter /FlateDecode", quicklyDeflated(content_));
    const int page = reserve();
    startObject(page);
    QByteArray box;
    put(box, paper_.width());
    put(box, paper_.height());
    out_ += "<< /Type /Page /Parent " + QByteArray::number(pagesId_) + " 0 R /MediaBox [0 0 " +
            box + "] /Resources " + QByteArray::number(resourcesId_) + " 0 R /Contents " +
            QByteArray::number(contents) + " 0 R >>\nendobj\n";
    pageIds_.append(page);
    content_.clear();
}

bool PdfEngine::end() {
    setActive(false);
    finishPage();

    QByteArray fontResources;
    for (auto& [fonts, used] : fonts_) {
        const std::shared_ptr<const EmbeddedFont> font = fonts->embed(used.drawn, {});
        const int type0 = reserve(), cid = reserve(), descriptor = reserve(), program = reserve(),
                  toUnicode = reserve();
        startObject(type0);
        out_ += "<< /Type /Font /Subtype /Type0 /BaseFont /" + font->name +
                " /Encoding /Identity-H /DescendantFonts [" + QByteArray::number(cid) +
                " 0 R] /ToUnicode " + QByteArray::number(toUnicode) + " 0 R >>\nendobj\n";
        startObject(cid);
        out_ += "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + font->name +
                " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> "
                "/FontDescriptor " +
                QByteArray::number(descriptor) + " 0 R /CIDToGIDMap /Identity /W " + font->widths +
                " >>\nendobj\n";
        startObject(descriptor);
        out_ += "<< /Type /FontDescriptor /FontName /" + font->name + ' ' + font->descriptor +
                " /FontFile2 " + QByteArray::number(program) + " 0 R >>\nendobj\n";
        writeStream(program,
                    "/Filter /FlateDecode /Length1 " + QByteArray::number(font->programLength),
                    font->program);
        writeStream(toUnicode, "/Filter /FlateDecode", font->toUnicode);
        fontResources += '/' + used.resource + ' ' + QByteArray::number(type0) + " 0 R ";
    }
    QByteArray imageResources;
    for (auto it = images_.cbegin(); it != images_.cend(); ++it)
        imageResources +=
            '/' + it.value().first + ' ' + QByteArray::number(it.value().second) + " 0 R ";
    startObject(resourcesId_);
    out_ += "<< /ProcSet [/PDF /Text /ImageB /ImageC] /Font << " + fontResources +
            ">> /XObject << " + imageResources + ">> >>\nendobj\n";

    startObject(pagesId_);
    out_ += "<< /Type /Pages /Kids [";
    for (int id : pageIds_)
        out_ += QByteArray::number(id) + " 0 R ";
    out_ += "] /Count " + QByteArray::number(pageIds_.size()) + " >>\nendobj\n";
    const int info = reserve();
    startObject(info);
    out_ += "<< /Title " + textString(document_.title) + " /Creator " +
            textString(document_.creator) + " /CreationDate (D:" +
            QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddhhmmss")).toLatin1() +
            "Z) >>\nendobj\n";
    const int catalog = reserve();
    startObject(catalog);
    out_ += "<< /Type /Catalog /Pages " + QByteArray::number(pagesId_) + " 0 R >>\nendobj\n";

    const qint64 xref = out_.size();
    out_ += "xref\n0 " + QByteArray::number(objects_ + 1) + "\n0000000000 65535 f \n";
    for (qint64 offset : offsets_)
        out_ += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    out_ += "trailer\n<< /Size " + QByteArray::number(objects_ + 1) + " /Root " +
            QByteArray::number(catalog) + " 0 R /Info " + QByteArray::number(info) +
            " 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";

    QByteArray document;
    document.swap(out_);
    fonts_.clear();
    textFonts_.clear();
    placedFonts_.clear();
    images_.clear();
    if (unsupported_)
        return false;
    QFile named(document_.fileName);
    QFile& file = document_.file ? *document_.file : named;
    if ((!file.isOpen() && !file.open(QIODevice::WriteOnly | QIODevice::Truncate)) ||
        file.write(document) != document.size() || !file.flush()) {
        error_ = file.errorString();
        return false;
    }
    return true;
}

void PdfEngine::updateState(const QPaintEngineState& changed) {
    const DirtyFlags dirty = changed.state();
    if (dirty & DirtyTransform)
        matrix_ = changed.transform();
    if (dirty & DirtyPen)
        pen_ = changed.pen();
    if (dirty & DirtyBrush)
        brush_ = changed.brush();
}

void PdfEngine::closeText() {
    if (textBlock_.isEmpty())
        return;
    content_ += "ET\n";
    textBlock_.clear();
}

void PdfEngine::openShape() {
    closeText();
    content_ += "q\n";
    if (!matrix_.isIdentity()) {
        put(content_, matrix_.m11());
        put(content_, matrix_.m12());
        put(content_, matrix_.m21());
        put(content_, matrix_.m22());
        put(content_, matrix_.dx());
        put(content_, matrix_.dy());
        content_ += "cm\n";
    }
}

bool PdfEngine::stroke() {
    if (pen_.style() == Qt::NoPen)
        return false;
    putColor(content_, pen_.color(), "RG");
    put(content_, pen_.widthF());
    content_ += "w ";
    content_ += pen_.capStyle() == Qt::SquareCap  ? "2 J "
                : pen_.capStyle() == Qt::RoundCap ? "1 J "
                                                  : "0 J ";
    content_ += pen_.joinStyle() == Qt::RoundJoin   ? "1 j\n"
                : pen_.joinStyle() == Qt::BevelJoin ? "2 j\n"
                                                    : "0 j\n";
    return true;
}

void PdfEngine::drawLines(const QLineF* lines, int count) {
    openShape();
    if (stroke()) {
        for (int i = 0; i < count; ++i) {
            put(content_, lines[i].x1());
            put(content_, lines[i].y1());
            content_ += "m ";
            put(content_, lines[i].x2());
            put(content_, lines[i].y2());
            content_ += "l\n";
        }
        content_ += "S\n";
    }
    content_ += "Q\n";
}

void PdfEngine::drawRects(const QRectF* rects, int count) {
    openShape();
    const bool filled = fill();
    if (filled)
        putColor(content_, brush_.color(), "rg");
    const bool stroked = stroke();
    for (int i = 0; i < count; ++i) {
        put(content_, rects[i].x());
        put(content_, rects[i].y());
        put(content_, rects[i].width());
        put(content_, rects[i].height());
        content_ += "re\n";
    }
    content_ += filled && stroked ? "B\n" : filled ? "f\n" : stroked ? "S\n" : "n\n";
    content_ += "Q\n";
}

void PdfEngine::putPath(const QPainterPath& path) {
    QPointF start;
    QPointF last;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            if (i > 0 && last == start)
                content_ += "h\n";
            put(content_, e.x);
            put(content_, e.y);
            content_ += "m\n";
            start = last = e;
            break;
        case QPainterPath::LineToElement:
            put(content_, e.x);
            put(content_, e.y);
            content_ += "l\n";
            last = e;
            break;
        case QPainterPath::CurveToElement:
            put(content_, e.x);
            put(content_, e.y);
            break;
        case QPainterPath::CurveToDataElement:
            put(content_, e.x);
            put(content_, e.y);
            if (i + 1 >= path.elementCount() ||
                path.elementAt(i + 1).type != QPainterPath::CurveToDataElement) {
                content_ += "c\n";
                last = e;
            }
            break;
        }
    }
    if (path.elementCount() > 1 && last == start)
        content_ += "h\n";
}

void PdfEngine::drawPath(const QPainterPath& path) {
    openShape();
    const bool filled = fill();
    if (filled)
        putColor(content_, brush_.color(), "rg");
    const bool stroked = stroke();
    putPath(path);
    const bool evenOdd = path.fillRule() == Qt::OddEvenFill;
    content_ += filled && stroked ? (evenOdd ? "B*\n" : "B\n")
                : filled          ? (evenOdd ? "f*\n" : "f\n")
                : stroked         ? "S\n"
                                  : "n\n";
    content_ += "Q\n";
}

void PdfEngine::drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) {
    if (count < 2)
        return;
    QPainterPath path(points[0]);
    for (int i = 1; i < count; ++i)
        path.lineTo(points[i]);
    if (mode == PolylineMode) {
        const QBrush brush = brush_;
        brush_ = QBrush();
        drawPath(path);
        brush_ = brush;
        return;
    }
    path.closeSubpath();
    path.setFillRule(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
    drawPath(path);
}

void PdfEngine::drawPixmap(const QRectF& r, const QPixmap& pixmap, const QRectF& sr) {
    drawImage(r, pixmap.toImage(), sr, Qt::AutoColor);
}

void PdfEngine::drawImage(const QRectF& r, const QImage& image, const QRectF& sr,
                          Qt::ImageConversionFlags) {
    const QRect part = sr.toAlignedRect().intersected(image.rect());
    if (part.isEmpty())
        return;
    const QString key = QStringLiteral("%1/%2,%3,%4,%5")
                            .arg(image.cacheKey())
                            .arg(part.x())
                            .arg(part.y())
                            .arg(part.width())
                            .arg(part.height());
    auto it = images_.find(key);
    if (it == images_.end()) {
        const QImage picture = part == image.rect() ? image : image.copy(part);
        const bool gray = picture.allGray();
        const QImage pixels =
            picture.convertToFormat(gray ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
        const qsizetype row = qsizetype(pixels.width()) * (gray ? 1 : 3);
        QByteArray data;
        data.reserve(row * pixels.height());
        for (int y = 0; y < pixels.height(); ++y)
            data.append(reinterpret_cast<const char*>(pixels.constScanLine(y)), row);
        const QByteArray size = "/Width " + QByteArray::number(pixels.width()) + " /Height " +
                                QByteArray::number(pixels.height()) + " /BitsPerComponent 8";
        QByteArray mask;
        if (picture.hasAlphaChannel()) {
            const QImage alpha = picture.convertToFormat(QImage::Format_Alpha8);
            QByteArray a;
            for (int y = 0; y < alpha.height(); ++y)
                a.append(reinterpret_cast<const char*>(alpha.constScanLine(y)), alpha.width());
            const int maskId = reserve();
            writeStream(maskId,
                        "/Type /XObject /Subtype /Image " + size +
                            " /ColorSpace /DeviceGray /Filter /FlateDecode",
                        quicklyDeflated(a));
            mask = " /SMask " + QByteArray::number(maskId) + " 0 R";
        }
        const int id = reserve();
        writeStream(id,
                    "/Type /XObject /Subtype /Image " + size + " /ColorSpace " +
                        (gray ? "/DeviceGray" : "/DeviceRGB") + mask + " /Filter /FlateDecode",
                    quicklyDeflated(data));
        it = images_.insert(key, {"Im" + QByteArray::number(images_.size() + 1), id});
    }
    openShape();
    put(content_, r.width());
    content_ += "0 0 ";
    put(content_, -r.height());
    put(content_, r.x());
    put(content_, r.y() + r.height());
    content_ += "cm /" + it.value().first + " Do\nQ\n";
}

DocumentFont& PdfEngine::documentFont(PdfFonts* fonts) {
    auto it = fonts_.find(fonts);
    if (it == fonts_.end()) {
        DocumentFont font;
        font.fonts = fonts;
        font.resource = "F" + QByteArray::number(fonts_.size() + 1);
        it = fonts_.emplace(fonts, std::move(font)).first;
    }
    return it->second;
}

const PdfEngine::TextFont& PdfEngine::textFont(const QFont& font) {
    auto it = textFonts_.find(font);
    if (it == textFonts_.end()) {
        TextFont made;
        made.raw = QRawFont::fromFont(font);
        made.fonts = made.raw.isValid() ? PdfFonts::of(made.raw) : nullptr;
        it = textFonts_.insert(font, made);
    }
    return *it;
}

void PdfEngine::drawTextItem(const QPointF& p, const QTextItem& item) {
    const QString text = item.text();
    if (text.isEmpty())
        return;
    // Plain Latin text in one font is placed without laying it out again.
    const TextFont& font = textFont(item.font());
    QList<quint32> glyphs;
    QList<QPointF> advances;
    if (font.fonts && plainGlyphs(font.raw, text, glyphs, advances)) {
        QList<QPointF> positions;
        positions.reserve(glyphs.size());
        QPointF at = p;
        for (const QPointF& advance : advances) {
            positions.append(at);
            at.rx() += advance.x();
        }
        putGlyphs(font.raw.pixelSize(), *font.fonts, glyphs, positions, charactersOf(text));
        return;
    }

    QTextLayout layout(text, item.font(), paintDevice());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return;
    const QList<QGlyphRun> runs = layout.glyphRuns();
    QList<PdfFonts*> fonts;
    for (const QGlyphRun& run : runs) {
        // A character no font has would print as glyph 0 and read as nothing: the ordinary
        // engine prints such a document, as it prints one in a font that cannot be embedded.
        fonts.append(PdfFonts::of(run.rawFont()));
        if (!fonts.last() || run.glyphIndexes().contains(0)) {
            unsupported_ = true;
            return;
        }
    }
    const QSet<std::pair<qsizetype, qsizetype>> silent =
        silentGlyphs(runs, text, line.horizontalAdvance());
    // What each glyph reads: a cluster's text through its first glyph, nothing through its others
    // (a mark drawn apart from its letter); a glyph of no cluster reads as its font's glyph does.
    // A cluster's first glyph is found in the line's runs by its font, glyph and place (the
    // nearest such glyph that no cluster has taken, should the layout give another place), its
    // others beside it (the layout places a mark alone otherwise than on its letter). Where the
    // first is drawn as nothing (the empty glyph of a zero-width joiner that the layout gave a
    // mark), the cluster reads through its next glyph drawn.
    QList<GlyphTexts> texts;
    for (const QGlyphRun& run : runs)
        texts.append(GlyphTexts(run.glyphIndexes().size()));
    for (const Cluster& cluster : clusters(layout, text)) {
        // A cluster of characters that show nothing alone is drawn as nothing (below).
        const QList<uint> codes = cluster.text.toUcs4();
        if (std::all_of(codes.cbegin(), codes.cend(),
                        [](uint c) { return platform::showsNothing(char32_t(c)); }))
            continue;
        const quint32 firstGlyph = cluster.glyphs.glyphIndexes().first();
        const QPointF firstPlace = cluster.glyphs.positions().value(0);
        qsizetype i = -1, k0 = -1;
        double nearest = 0;
        for (qsizetype r = 0; r < runs.size(); ++r) {
            if (runs[r].rawFont() != cluster.glyphs.rawFont())
                continue;
            for (qsizetype k = 0; k < runs[r].glyphIndexes().size(); ++k) {
                if (runs[r].glyphIndexes()[k] != firstGlyph || texts[r][k])
                    continue;
                const QPointF off = runs[r].positions().value(k) - firstPlace;
                const double distance = std::abs(off.x()) + std::abs(off.y());
                if (k0 < 0 || distance < nearest) {
                    i = r;
                    k0 = k;
                    nearest = distance;
                }
            }
        }
        if (k0 < 0)
            continue;
        GlyphTexts& reading = texts[i];
        const QList<quint32>& inRun = runs[i].glyphIndexes();
        QList<qsizetype> taken{k0};
        reading[k0] = QString();
        QList<quint32> others = cluster.glyphs.glyphIndexes();
        others.removeFirst();
        for (const quint32 glyph : others)
            for (qsizetype d = 1; d <= others.size(); ++d) {
                const qsizetype k = inRun.value(k0 + d) == glyph              ? k0 + d
                                    : k0 >= d && inRun.value(k0 - d) == glyph ? k0 - d
                                                                              : -1;
                if (k >= 0 && !reading[k]) {
                    reading[k] = QString();
                    taken.append(k);
                    break;
                }
            }
        // What shows nothing in it (a variation selector after its letter) reads as nothing.
        QList<uint> shown;
        std::copy_if(codes.cbegin(), codes.cend(), std::back_inserter(shown),
                     [](uint c) { return !platform::showsNothing(char32_t(c)); });
        const auto drawn = std::find_if(taken.cbegin(), taken.cend(), [&](qsizetype k) {
            return !silent.contains({i, k});
        });
        reading[drawn == taken.cend() ? k0 : *drawn] =
            QString::fromUcs4(reinterpret_cast<const char32_t*>(shown.constData()), shown.size());
    }
    const QPointF origin(p.x(), p.y() - line.ascent());
    for (qsizetype i = 0; i < runs.size(); ++i) {
        QList<quint32> drawn;
        QList<QPointF> positions;
        GlyphTexts reading;
        for (qsizetype g = 0; g < runs[i].glyphIndexes().size(); ++g) {
            if (silent.contains({i, g}))
                continue;
            drawn.append(runs[i].glyphIndexes()[g]);
            positions.append(runs[i].positions().value(g) + origin);
            reading.append(texts[i][g]);
        }
        if (!drawn.isEmpty())
            putGlyphs(runs[i].rawFont().pixelSize(), *fonts[i], drawn, positions, reading);
    }
}

bool PdfEngine::placeGlyphs(const QTransform& transform, const QRawFont& raw, double size,
                            const QPointF& origin, const report::ShapedText& shaped,
                            const QString& text) {
    auto it = placedFonts_.find(raw);
    if (it == placedFonts_.end())
        it = placedFonts_.insert(raw, PdfFonts::of(raw));
    if (!*it || shaped.glyphs.size() != text.size() ||
        shaped.advances.size() != shaped.glyphs.size())
        return false;
    QList<QPointF> positions;
    positions.reserve(shaped.glyphs.size());
    QPointF at = origin;
    for (const double advance : shaped.advances) {
        positions.append(at);
        at.rx() += advance;
    }
    matrix_ = transform;
    putGlyphs(size, **it, shaped.glyphs, positions, charactersOf(text));
    return true;
}

void PdfEngine::putGlyphs(double size, PdfFonts& fonts, const QList<quint32>& glyphs,
                          const QList<QPointF>& positions, const GlyphTexts& texts) {
    DocumentFont& used = documentFont(&fonts);
    fonts.number(glyphs, numbers_, texts);
    for (quint16 n : numbers_) {
        if (n >= used.drawn.size())
            used.drawn.resize(n + 1, 0);
        used.drawn[n] = 1;
    }

    // Text drawn untransformed, one run after another in one font, shares a text block: each
    // run is placed by its own text matrix.
    QByteArray font = '/' + used.resource + ' ';
    put(font, size);
    font += "Tf\n";
    const bool transformed = !matrix_.isIdentity();
    if (transformed) {
        openShape();
        content_ += "BT " + font;
    } else if (textBlock_ != font) {
        closeText();
        content_ += "BT " + font;
        textBlock_ = font;
    }
    // Where the PDF reader's pen stands: each glyph moves it on by its width in the font (W);
    // where it strays visibly from the next glyph's place, an adjustment brings it back.
    const double perUnit = size / 1000.0;
    double pen = 0;
    bool open = false;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        const QPointF at = positions[i];
        if (!open) {
            content_ += "1 0 0 -1 ";
            put(content_, at.x());
            put(content_, at.y());
            content_ += "Tm [<";
            pen = std::llround(at.x() * 1000) / 1000.0;
            open = true;
        } else if (std::abs(pen - at.x()) > kVisibleShift) {
            const double adjust = std::llround((pen - at.x()) / perUnit * 1000) / 1000.0;
            content_ += "> ";
            put(content_, adjust);
            content_ += '<';
            pen -= adjust * perUnit;
        }
        putGlyph(content_, numbers_[i]);
        pen += fonts.width(glyphs[i]) * perUnit;
        if (i + 1 < glyphs.size() && std::abs(positions[i + 1].y() - at.y()) > 0.001) {
            content_ += ">] TJ\n";
            open = false;
        }
    }
    if (open)
        content_ += ">] TJ\n";
    if (transformed)
        content_ += "ET\nQ\n";
}

namespace {

// The metrics of a PDF page of `paper` (points), at 72 dots an inch.
int pdfMetric(const QRectF& paper, QPaintDevice::PaintDeviceMetric metric, double scale) {
    switch (metric) {
    case QPaintDevice::PdmWidth:
        return qRound(paper.width());
    case QPaintDevice::PdmHeight:
        return qRound(paper.height());
    case QPaintDevice::PdmWidthMM:
        return qRound(paper.width() * 25.4 / 72);
    case QPaintDevice::PdmHeightMM:
        return qRound(paper.height() * 25.4 / 72);
    case QPaintDevice::PdmNumColors:
        return INT_MAX;
    case QPaintDevice::PdmDepth:
        return 32;
    case QPaintDevice::PdmDpiX:
    case QPaintDevice::PdmDpiY:
    case QPaintDevice::PdmPhysicalDpiX:
    case QPaintDevice::PdmPhysicalDpiY:
        return 72;
    case QPaintDevice::PdmDevicePixelRatio:
        return 1;
    case QPaintDevice::PdmDevicePixelRatioScaled:
        return int(scale);
    }
    return 0;
}

} // namespace

PdfDocument::PdfDocument(QFile& file, const QPageLayout& layout, const QString& title,
                         const QString& creator)
    : layout_(layout), engine_(std::make_unique<PdfEngine>([this, &file, title, creator] {
          return PdfSettings{layout_.fullRectPoints(), title, creator, &file, file.fileName()};
      })) {}

PdfDocument::~PdfDocument() = default;

void PdfDocument::newPage() {
    engine_->newPage();
}

bool PdfDocument::unsupported() const {
    return engine_->unsupported();
}

QString PdfDocument::error() const {
    return engine_->error();
}

QPaintEngine* PdfDocument::paintEngine() const {
    return engine_.get();
}

int PdfDocument::metric(PaintDeviceMetric metric) const {
    return pdfMetric(layout_.fullRectPoints(), metric, devicePixelRatioFScale());
}

PdfWritingPrinter::PdfWritingPrinter(PrinterMode mode)
    : QPrinter(mode), engine_(std::make_unique<PdfEngine>([this] {
          return PdfSettings{pageLayout().fullRectPoints(), docName(), creator(), nullptr,
                             outputFileName()};
      })) {}

PdfWritingPrinter::PdfWritingPrinter(const QPrinterInfo& printer, PrinterMode mode)
    : QPrinter(printer, mode), engine_(std::make_unique<PdfEngine>([this] {
          return PdfSettings{pageLayout().fullRectPoints(), docName(), creator(), nullptr,
                             outputFileName()};
      })) {}

PdfWritingPrinter::~PdfWritingPrinter() = default;

bool PdfWritingPrinter::unsupported() const {
    return engine_->unsupported();
}

QString PdfWritingPrinter::error() const {
    return engine_->error();
}

bool PdfWritingPrinter::newPage() {
    if (!writesPdf())
        return QPrinter::newPage();
    engine_->newPage();
    return true;
}

QPaintEngine* PdfWritingPrinter::paintEngine() const {
    return writesPdf() ? engine_.get() : QPrinter::paintEngine();
}

int PdfWritingPrinter::metric(PaintDeviceMetric metric) const {
    if (!writesPdf())
        return QPrinter::metric(metric);
    return pdfMetric(pageLayout().fullRectPoints(), metric, devicePixelRatioFScale());
}

} // namespace platform::printing
