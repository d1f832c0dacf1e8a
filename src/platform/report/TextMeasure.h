#pragma once

#include "platform/report/PageModel.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QRawFont>
#include <memory>

namespace platform::report {

// The font of a ReportFont for painting on a device of `dpi` dots per inch through a painter
// scaled from points to the device (so the same text has the same width on every device).
QFont deviceFont(const ReportFont& font, double dpi);

// Measures text in points, the same on every device. What it measured is kept: per font its
// metrics and the texts measured whole with their glyphs, for every measure of the program's
// main thread (a reprint measures nothing it measured before), else for this measure alone.
class TextMeasure {
public:
    struct Metrics {
        double lineHeight = 0;
        double ascent = 0;
    };
    Metrics metrics(const ReportFont& font);
    double width(const ReportFont& font, const QString& text);
    // The text measured whole: its width, and its glyphs where it is plain Latin text.
    std::shared_ptr<const ShapedText> shape(const ReportFont& font, const QString& text);
    // The raw font the glyphs of shape() are of (this thread's).
    const QRawFont& rawFont(const ReportFont& font);

    // Breaks text into lines of at most `width` points: at blanks, a word wider than a line
    // at any character, and at each line break of the text. With maxLines > 0 the lines beyond
    // are dropped.
    QStringList breakLines(const ReportFont& font, const QString& text, double width, int maxLines);

    // Whether `text` shows whole in `box` (points) in `font`: on one line, or broken at blanks on
    // the lines the box's height holds, no word wider than the box.
    bool fits(const ReportFont& font, const QString& text, const QSizeF& box);
    // The font a box that does not grow shows its whole text in: `font` itself where the text
    // fits, else the largest quarter-point size below it at which it does (1 point at the least).
    ReportFont fitted(const ReportFont& font, const QString& text, const QSizeF& box);

    struct Measuring {
        QFont font;
        QFontMetricsF metrics;
        QRawFont raw;
        quint64 rawThread = 0; // the thread that made `raw`
        QHash<QString, std::shared_ptr<const ShapedText>> shaped;
        // Texts broken into lines: by width, line limit and text.
        QHash<QString, QStringList> broken;
        // The advance of text in device units: plain Latin text from its glyphs' advances,
        // other text from a full layout.
        double advance(const QString& text) const;
    };
    using Cache = QHash<ReportFont, Measuring>;

private:
    Measuring& measuring(const ReportFont& font);
    Cache& cache();
    Cache own_;
};

} // namespace platform::report
