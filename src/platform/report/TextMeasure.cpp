#include "platform/report/TextMeasure.h"

#include "platform/PlainGlyphs.h"

#include <QCoreApplication>
#include <QImage>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cmath>

namespace platform::report {
namespace {
// Text is measured on a fine grid and scaled back, so hinting and rounding do not show.
constexpr double kMeasureDpi = 720;
constexpr double kToPoints = 72.0 / kMeasureDpi;
// Texts measured whole kept per font, at the most.
constexpr qsizetype kKeptTexts = 20000;

const QPaintDevice& measureDevice() {
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_Mono);
        const int dotsPerMeter = qRound(kMeasureDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

// A number of the running thread that no other thread has had.
quint64 thisThread() {
    static std::atomic<quint64> made = 0;
    thread_local const quint64 number = ++made;
    return number;
}

QFont baseFont(const ReportFont& font) {
    QFont f(font.family);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(true);
    return f;
}
} // namespace

QFont deviceFont(const ReportFont& font, double dpi) {
    QFont f = baseFont(font);
    f.setPointSizeF(font.size * 72.0 / dpi);
    return f;
}

TextMeasure::Cache& TextMeasure::cache() {
    // The main thread's measures share theirs: the windows print there, one report after another.
    static Cache mainThreads;
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread() ? mainThreads : own_;
}

TextMeasure::Measuring& TextMeasure::measuring(const ReportFont& font) {
    Cache& fonts = cache();
    auto it = fonts.find(font);
    if (it == fonts.end()) {
        QFont f = baseFont(font);
        f.setPointSizeF(font.size);
        const QFont onDevice(f, &measureDevice());
        it = fonts.insert(font, {onDevice, QFontMetricsF(onDevice), {}, 0, {}, {}});
    }
    // A raw font holds glyph data of the thread that made it, gone with that thread: each
    // thread makes its own.
    if (it->rawThread != thisThread()) {
        it->raw = QRawFont::fromFont(it->font);
        it->rawThread = thisThread();
    }
    return *it;
}

double TextMeasure::Measuring::advance(const QString& text) const {
    QList<quint32> glyphs;
    QList<QPointF> advances;
    if (!plainGlyphs(raw, text, glyphs, advances))
        return metrics.horizontalAdvance(text);
    double sum = 0;
    for (const QPointF& a : advances)
        sum += a.x();
    return sum;
}

TextMeasure::Metrics TextMeasure::metrics(const ReportFont& font) {
    const QFontMetricsF& fm = measuring(font).metrics;
    return {fm.lineSpacing() * kToPoints, fm.ascent() * kToPoints};
}

double TextMeasure::width(const ReportFont& font, const QString& text) {
    return shape(font, text)->width;
}

std::shared_ptr<const ShapedText> TextMeasure::shape(const ReportFont& font, const QString& text) {
    Measuring& m = measuring(font);
    if (const auto it = m.shaped.constFind(text); it != m.shaped.cend())
        return *it;
    // A long report prints the same names and items on many lines; a bound keeps the memory.
    if (m.shaped.size() > kKeptTexts)
        m.shaped.clear();
    auto made = std::make_shared<ShapedText>();
    QList<QPointF> advances;
    if (plainGlyphs(m.raw, text, made->glyphs, advances)) {
        made->advances.reserve(advances.size());
        double sum = 0;
        for (const QPointF& a : std::as_const(advances)) {
            made->advances.append(a.x() * kToPoints);
            sum += a.x();
        }
        made->width = sum * kToPoints;
    } else {
        made->glyphs.clear();
        made->width = m.metrics.horizontalAdvance(text) * kToPoints;
    }
    m.shaped.insert(text, made);
    return made;
}

const QRawFont& TextMeasure::rawFont(const ReportFont& font) {
    return measuring(font).raw;
}

QStringList TextMeasure::breakLines(const ReportFont& font, const QString& text, double width,
                                    int maxLines) {
    Measuring& fm = measuring(font);
    const QString key =
        QString::number(width, 'g', 17) + u'|' + QString::number(maxLines) + u'|' + text;
    if (const auto it = fm.broken.constFind(key); it != fm.broken.cend())
        return *it;
    if (fm.broken.size() > kKeptTexts)
        fm.broken.clear();
    const double limit = width / kToPoints + 0.01;
    QStringList lines;
    const auto full = [&] { return maxLines > 0 && lines.size() >= maxLines; };
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        if (full())
            break;
        QString rest = paragraph;
        if (rest.endsWith(QLatin1Char('\r')))
            rest.chop(1);
        do {
            if (fm.advance(rest) <= limit) {
                lines.append(rest);
                break;
            }
            // The longest head that fits, ending before a blank where there is one.
            qsizetype fit = 0;
            qsizetype lo = 1, hi = rest.size();
            while (lo <= hi) {
                const qsizetype mid = (lo + hi) / 2;
                if (fm.advance(rest.left(mid)) <= limit) {
                    fit = mid;
                    lo = mid + 1;
                } else {
                    hi = mid - 1;
                }
            }
            qsizetype cut = fit;
            const qsizetype blank = rest.left(fit + 1).lastIndexOf(QLatin1Char(' '));
            if (blank > 0)
                cut = blank;
            if (cut == 0)
                cut = 1; // not even one character fits: still make progress
            QString head = rest.left(cut);
            while (head.endsWith(QLatin1Char(' ')))
                head.chop(1);
            lines.append(head);
            rest = rest.mid(cut);
            while (rest.startsWith(QLatin1Char(' ')))
                rest.remove(0, 1);
        } while (!rest.isEmpty() && !full());
    }
    if (maxLines > 0 && lines.size() > maxLines)
        lines = lines.mid(0, maxLines);
    fm.broken.insert(key, lines);
    return lines;
}

bool TextMeasure::fits(const ReportFont& font, const QString& text, const QSizeF& box) {
    const double lineHeight = metrics(font).lineHeight;
    const int lines = qMax(1, int(box.height() / lineHeight + 0.001));
    const bool oneLine = !text.contains(QLatin1Char('\n'));
    if (oneLine && width(font, text) <= box.width() + 0.01)
        return true;
    if (lines == 1 && oneLine)
        return false;
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    for (const QString& word : text.split(blanks, Qt::SkipEmptyParts))
        if (width(font, word) > box.width() + 0.01)
            return false;
    return breakLines(font, text, box.width(), 0).size() <= lines;
}

ReportFont TextMeasure::fitted(const ReportFont& given, const QString& text, const QSizeF& box) {
    if (fits(given, text, box))
        return given;
    // Quarter points, so that the fonts measured stay few; the largest below the given size that
    // fits, else 1 point. A smaller font fits no worse (narrower, and the box's height holds more
    // lines), so the sizes are searched by halves, starting where the text's width would be the
    // box's.
    ReportFont font = given;
    const auto fitsAt = [&](int quarters) {
        font.size = quarters / 4.0;
        return fits(font, text, box);
    };
    int low = 5; // 1.25 points
    int high = int(std::floor(given.size * 4 + 1e-9)) - 1;
    int found = 4;
    const auto probe = [&](int quarters) {
        if (fitsAt(quarters)) {
            found = quarters;
            low = quarters + 1;
        } else {
            high = quarters - 1;
        }
    };
    const double whole = text.contains(QLatin1Char('\n')) ? 0 : width(given, text);
    if (low <= high && whole > 0 && box.width() > 0) {
        const double guess = std::floor(given.size * box.width() / whole * 4);
        probe(int(std::clamp(guess, double(low), double(high))));
        // Mostly the guess or the size above it.
        if (low <= high)
            probe(found == 4 ? high : low);
    }
    while (low <= high)
        probe(low + (high - low) / 2);
    font.size = found / 4.0;
    return font;
}

} // namespace platform::report
