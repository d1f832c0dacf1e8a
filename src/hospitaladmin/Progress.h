#pragma once

#include <QElapsedTimer>
#include <QString>
#include <functional>

class QTextStream;

namespace hospitaldb {

// Told as long work goes on: the step it is at, and how many of the step's units are done out of
// how many (0 of 0 for a step that is not counted). Told often: whoever is told keeps it cheap.
using Progress = std::function<void(const QString& step, qint64 done, qint64 total)>;

// Shows long work's progress on a stream. On a terminal one line is drawn again in place, a bar
// with the step, the count and an estimate of the time left; a counted step keeps its line once
// done, and one not counted, which says only that work goes on, gives it up to what follows;
// otherwise (a file, a pipe) a plain line is written as each step starts and as a counted step
// passes each tenth.
class ProgressLine {
public:
    // `msecs` gives the milliseconds since some fixed moment: a timer's by default.
    ProgressLine(QTextStream& out, bool terminal, std::function<qint64()> msecs = {});

    void operator()(const QString& step, qint64 done, qint64 total);
    // The work is done: ends the line drawn in place, so that what is written next starts on a
    // line of its own; a step not counted leaves no line behind.
    void finish();
    // The work stopped: ends the line drawn in place as it stands, whatever the step, so that the
    // failure written next is read under the step it stopped at.
    void abandon();

    // Whether the standard output is a terminal.
    static bool stdoutIsTerminal();

private:
    QString text(qint64 done, qint64 total, qint64 now) const;

    QTextStream& out_;
    bool terminal_;
    std::function<qint64()> msecs_;
    QElapsedTimer timer_;
    QString step_;
    qint64 stepStart_ = 0;
    qint64 lastDrawn_ = -1;
    int tenth_ = -1;
    bool drawn_ = false;
    bool drawnCounted_ = false;
};

} // namespace hospitaldb
