#include "hospitaladmin/Progress.h"

#include <QTextStream>
#include <cstdio>
#include <unistd.h>

namespace hospitaldb {
namespace {

constexpr int kBarWidth = 30;
// A line drawn in place is drawn again at most this often (milliseconds).
constexpr qint64 kRedraw = 200;

QString duration(qint64 seconds) {
    if (seconds < 60)
        return QStringLiteral("%1 s").arg(seconds);
    return QStringLiteral("%1 min %2 s")
        .arg(seconds / 60)
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

ProgressLine::ProgressLine(QTextStream& out, bool terminal, std::function<qint64()> msecs)
    : out_(out), terminal_(terminal), msecs_(std::move(msecs)) {
    timer_.start();
    if (!msecs_)
        msecs_ = [this] { return timer_.elapsed(); };
}

bool ProgressLine::stdoutIsTerminal() {
    return isatty(fileno(stdout)) != 0;
}

// "Writing the stock card: 40% (2000000 of 5000000), about 30 s left"; the estimate once the
// step has run a second and counted something.
QString ProgressLine::text(qint64 done, qint64 total, qint64 now) const {
    QString line = step_;
    if (total <= 0)
        return line + QStringLiteral("...");
    const qint64 percent = std::min<qint64>(100, done * 100 / total);
    line += QStringLiteral(": %1% (%2 of %3)").arg(percent).arg(done).arg(total);
    const qint64 spent = now - stepStart_;
    if (done > 0 && done < total && spent >= 1000) {
        const qint64 left = (spent * (total - done) / done + 999) / 1000;
        line += QStringLiteral(", about %1 left").arg(duration(left));
    }
    return line;
}

void ProgressLine::operator()(const QString& step, qint64 done, qint64 total) {
    const qint64 now = msecs_();
    const bool newStep = step != step_;
    if (newStep) {
        step_ = step;
        stepStart_ = now;
        tenth_ = -1;
    }
    if (!terminal_) {
        const int tenth = total > 0 ? int(std::min<qint64>(10, done * 10 / total)) : 0;
        if (!newStep && tenth <= tenth_)
            return;
        tenth_ = tenth;
        out_ << text(done, total, now) << '\n';
        out_.flush();
        return;
    }
    if (!newStep && lastDrawn_ >= 0 && now - lastDrawn_ < kRedraw && done < total)
        return;
    // A counted step done keeps its line, and the next one is drawn below it; one not counted is
    // drawn over.
    if (newStep && drawn_ && drawnCounted_)
        out_ << '\n';
    lastDrawn_ = now;
    const qint64 filled = total > 0 ? std::min<qint64>(kBarWidth, done * kBarWidth / total) : 0;
    const QString bar = total > 0 ? QString(int(filled), QLatin1Char('#')) +
                                        QString(int(kBarWidth - filled), QLatin1Char('-'))
                                  : QString(kBarWidth, QLatin1Char(' '));
    // Back to the line's start, the bar and text, and the rest of the old line cleared.
    out_ << "\r[" << bar << "] " << text(done, total, now) << "\x1b[K";
    out_.flush();
    drawn_ = true;
    drawnCounted_ = total > 0;
}

void ProgressLine::finish() {
    if (drawn_)
        out_ << (drawnCounted_ ? "\n" : "\r\x1b[K");
    out_.flush();
    drawn_ = false;
    step_.clear();
    lastDrawn_ = -1;
}

void ProgressLine::abandon() {
    drawnCounted_ = true;
    finish();
}

} // namespace hospitaldb
