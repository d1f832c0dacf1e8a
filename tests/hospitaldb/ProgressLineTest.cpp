#include "hospitaladmin/Progress.h"

#include <QStringList>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

const QString kStep = QStringLiteral("Writing the stock card");

// A counted step of 1000 units, told every 50 units half a second apart, then a step without a
// count.
QString run(bool terminal) {
    QString text;
    QTextStream out(&text);
    qint64 now = 0;
    hospitaldb::ProgressLine line(out, terminal, [&] { return now; });
    line(kStep, 0, 1000);
    for (qint64 done = 50; done <= 1000; done += 50) {
        now += 500;
        line(kStep, done, 1000);
    }
    line(QStringLiteral("Saving"), 0, 0);
    line.finish();
    return text;
}

// The lines a terminal shows once it has been written `text`: a carriage return takes the cursor
// to the start of the line, ESC [ K clears the line from the cursor on, a line feed starts the
// next line; the line the cursor stands on counts when it holds something.
QStringList screen(const QString& text) {
    QStringList lines{QString()};
    qsizetype column = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            column = 0;
        } else if (c == QLatin1Char('\n')) {
            lines.append(QString());
            column = 0;
        } else if (text.mid(i, 3) == QStringLiteral("\x1b[K")) {
            lines.last().truncate(column);
            i += 2;
        } else {
            QString& line = lines.last();
            if (column < line.size())
                line[column] = c;
            else
                line.append(c);
            ++column;
        }
    }
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

TEST(ProgressLine, PlainOutputTellsEachStepAndEachTenthWithTheTimeLeft) {
    const QString text = run(false);
    EXPECT_FALSE(text.contains(QLatin1Char('\r')));
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 12) << text.toStdString();
    EXPECT_EQ(lines.first(), "Writing the stock card: 0% (0 of 1000)");
    EXPECT_EQ(lines.at(5), "Writing the stock card: 50% (500 of 1000), about 5 s left");
    EXPECT_EQ(lines.at(10), "Writing the stock card: 100% (1000 of 1000)");
    EXPECT_EQ(lines.last(), "Saving...");
}

TEST(ProgressLine, ATerminalGetsABarDrawnAgainInPlace) {
    const QString text = run(true);
    EXPECT_TRUE(
        text.contains(QStringLiteral("\r[###############---------------] Writing the "
                                     "stock card: 50% (500 of 1000), about 5 s left\x1b[K")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\r[##############################] Writing the "
                                             "stock card: 100% (1000 of 1000)\x1b[K")));
    // The counted step keeps its line, ended as the next began; the one not counted leaves none
    // once the work is done.
    EXPECT_EQ(screen(text),
              QStringList{QStringLiteral("[##############################] Writing the stock card: "
                                         "100% (1000 of 1000)")})
        << text.toStdString();
}

// Steps not counted (the last of an installation: "Gathering the server's statistics") say only
// that work goes on: what follows is drawn over them, and once the work is done the terminal
// shows nothing of them after the tool's last message; where the work stopped, the step it
// stopped at stays, for the failure told under it.
TEST(ProgressLine, AStepNotCountedLeavesNoLineOnceTheWorkIsDone) {
    for (const bool stopped : {false, true}) {
        SCOPED_TRACE(stopped ? "stopped" : "done");
        QString text;
        QTextStream out(&text);
        out << "Employee 2001 logs on first.\n";
        hospitaldb::ProgressLine line(out, true, [] { return qint64(0); });
        line(QStringLiteral("Saving the copy"), 0, 0);
        line(QStringLiteral("Gathering the server's statistics"), 0, 0);
        if (stopped)
            line.abandon();
        else
            line.finish();
        out.flush();
        QStringList shown{QStringLiteral("Employee 2001 logs on first.")};
        if (stopped)
            shown << QStringLiteral("[                              ] Gathering the server's "
                                    "statistics...");
        EXPECT_EQ(screen(text), shown) << text.toStdString();
        EXPECT_TRUE(text.endsWith(QLatin1Char('\n')) || text.endsWith(QStringLiteral("\r\x1b[K")))
            << "what is written next starts at the start of a line";
    }
}

} // namespace
