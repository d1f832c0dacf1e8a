#pragma once

#include "platform/report/PageModel.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QRawFont>

namespace platform::report {

// The font of a ReportFont for painting on a device of `dpi` dots per inch through a painter
// scaled from points to the device (so the same text has the same width on every device).
QFont deviceFont(const ReportFont& font, double dpi);

// Measures text in points, the same on every device; keeps one metrics object per font.
class TextMeasure {
public:
    struct Metrics {
        double lineHeight = 0;
        double ascent = 0;
    };
    Metrics metrics(const ReportFont& font);
    double width(const ReportFont& font, const QString& text);

    // Breaks text into lines of at most `width` points: at blanks, a word wider than a line
    // at any character, and at each line break of the text. With maxLines > 0 the lines beyond
    // are dropped.
    QStringList breakLines(const ReportFont& font, const QString& text, double width, int maxLines);

private:
    struct Measuring {
        QFont font;
        QFontMetricsF metrics;
        QRawFont raw;
        quint64 rawThread = 0; // the thread that made `raw`
        // The advance of text in device units: plain Latin text from its glyphs' advances,
        // other text from a full layout.
        double advance(const QString& text) const;
    };
    const Measuring& measuring(const ReportFont& font);
    QHash<ReportFont, Measuring> cache_;
};

} // namespace platform::report
