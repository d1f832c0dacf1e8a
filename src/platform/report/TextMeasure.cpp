#include "platform/report/TextMeasure.h"

#include <QImage>

namespace platform::report {
namespace {
// Text is measured on a fine grid and scaled back, so hinting and rounding do not show.
constexpr double kMeasureDpi = 720;
constexpr double kToPoints = 72.0 / kMeasureDpi;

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

const QFontMetricsF& TextMeasure::fontMetrics(const ReportFont& font) {
    auto it = cache_.find(font);
    if (it == cache_.end()) {
        QFont f = baseFont(font);
        f.setPointSizeF(font.size);
        it = cache_.insert(font, QFontMetricsF(f, &measureDevice()));
    }
    return *it;
}

TextMeasure::Metrics TextMeasure::metrics(const ReportFont& font) {
    const QFontMetricsF& fm = fontMetrics(font);
    return {fm.lineSpacing() * kToPoints, fm.ascent() * kToPoints};
}

double TextMeasure::width(const ReportFont& font, const QString& text) {
    return fontMetrics(font).horizontalAdvance(text) * kToPoints;
}

QStringList TextMeasure::breakLines(const ReportFont& font, const QString& text, double width,
                                    int maxLines) {
    const QFontMetricsF& fm = fontMetrics(font);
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
            if (fm.horizontalAdvance(rest) <= limit) {
                lines.append(rest);
                break;
            }
            // The longest head that fits, ending before a blank where there is one.
            qsizetype fit = 0;
            qsizetype lo = 1, hi = rest.size();
            while (lo <= hi) {
                const qsizetype mid = (lo + hi) / 2;
                if (fm.horizontalAdvance(rest.left(mid)) <= limit) {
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
    return lines;
}

} // namespace platform::report
