// The manual page of pharmacy-db says what pharmacy-db --help says: its synopsis names the same
// commands with the same options, form by form, so that neither falls behind the other.

#include "ToolRun.h"

#include "platform/db/Connection.h"
#include "support/TestDataFolder.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// One line of the page as it reads: the font macros' words (the alternating ones run together),
// the escapes of the few signs the page uses, a line break (.br) as "\n"; other requests vanish.
QString manLineText(const QString& line) {
    QString text = line;
    if (line.startsWith(QLatin1Char('.'))) {
        const QString macro = line.section(QLatin1Char(' '), 0, 0).mid(1);
        if (macro == QLatin1String("br"))
            return QStringLiteral("\n");
        static const QRegularExpression word(QStringLiteral("\"([^\"]*)\"|(\\S+)"));
        QStringList words;
        for (auto it = word.globalMatch(line.section(QLatin1Char(' '), 1)); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            words << (m.capturedLength(1) > 0 ? m.captured(1) : m.captured(2));
        }
        if (macro == QLatin1String("B") || macro == QLatin1String("I"))
            text = words.join(QLatin1Char(' '));
        else if (QStringList{"BR", "RB", "IR", "RI", "BI", "IB"}.contains(macro))
            text = words.join(QString());
        else
            return {};
    }
    text.replace(QStringLiteral("\\-"), QStringLiteral("-"));
    text.replace(QStringLiteral("\\(dq"), QStringLiteral("\""));
    static const QRegularExpression font(QStringLiteral("\\\\f[BIRP]"));
    text.remove(font);
    return text;
}

QString collapsed(QString text) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return text.replace(blanks, QStringLiteral(" ")).trimmed();
}

// The synopsis's forms, one command line each.
QStringList manSynopsis(const QString& page) {
    const QStringList lines = page.split(QLatin1Char('\n'));
    const qsizetype from = lines.indexOf(QStringLiteral(".SH SYNOPSIS"));
    EXPECT_GE(from, 0) << "the page has a synopsis";
    QString text;
    for (qsizetype i = from + 1; i < lines.size() && !lines.at(i).startsWith(".SH"); ++i)
        text += manLineText(lines.at(i)) + QLatin1Char(' ');
    QStringList forms;
    for (const QString& form : text.split(QLatin1Char('\n')))
        if (!collapsed(form).isEmpty())
            forms << collapsed(form);
    return forms;
}

QStringList helpSynopsis(const QString& help) {
    QString usage = help.section(QStringLiteral("\n\n"), 0, 0);
    EXPECT_TRUE(usage.startsWith(QStringLiteral("Usage: "))) << help.toStdString();
    usage = collapsed(usage.mid(int(sizeof "Usage:") - 1));
    QStringList forms;
    for (const QString& form : usage.split(QStringLiteral("pharmacy-db "), Qt::SkipEmptyParts))
        forms << collapsed(QStringLiteral("pharmacy-db ") + form);
    return forms;
}

TEST(PharmacyDbManual, TheSynopsisIsTheHelpsUsageFormByForm) {
    if (support::testEngine() != db::Engine::SQLite)
        GTEST_SKIP() << "the page and the help are the same for both engines";
    QFile page(QStringLiteral(PHARMACY_MAN_PAGES "/pharmacy-db.1"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << page.fileName().toStdString();
    const tooltest::ToolRun help = tooltest::runTool({QStringLiteral("--help")});
    ASSERT_EQ(help.exitCode, 0) << help.output.toStdString();

    const QString text = QString::fromUtf8(page.readAll());
    const QStringList fromHelp = helpSynopsis(help.output);
    const QStringList fromPage = manSynopsis(text);
    ASSERT_GT(fromHelp.size(), 10) << help.output.toStdString();
    EXPECT_EQ(fromPage, fromHelp);
    // Every option the help names, the page names too (--server-file, --server-env among its
    // options).
    QString pageText;
    for (const QString& line : text.split(QLatin1Char('\n')))
        pageText += manLineText(line) + QLatin1Char(' ');
    static const QRegularExpression option(QStringLiteral("--[a-z][a-z-]*[a-z]"));
    for (auto it = option.globalMatch(help.output); it.hasNext();) {
        const QString named = it.next().captured();
        EXPECT_TRUE(pageText.contains(
            QRegularExpression(QRegularExpression::escape(named) + QStringLiteral("(?![a-z-])"))))
            << named.toStdString();
    }
}

} // namespace
