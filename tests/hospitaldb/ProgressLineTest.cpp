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
    // A line per step, drawn in place, each ended: the one done by the next, the last at the
    // finish.
    EXPECT_EQ(text.count(QLatin1Char('\n')), 2);
    EXPECT_TRUE(text.endsWith(QStringLiteral("Saving...\x1b[K\n")));
}

} // namespace
