// The manual page of pharmacy-db says what pharmacy-db --help says: its synopsis names the same
// commands with the same options, form by form, so that neither falls behind the other. The lock
// watch's page, read as man shows it, says what the watch's --help says and what it takes.

#include "ToolRun.h"

#include "platform/db/Connection.h"
#include "support/TestDataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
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

// A program's run to its end: its exit code and all it wrote.
tooltest::ToolRun
runProgram(const QString& program, const QStringList& args,
           const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForStarted())
        ADD_FAILURE() << program.toStdString()
                      << " cannot be run: " << p.errorString().toStdString();
    support::waitForEnd(p, program + QLatin1Char(' ') + args.join(QLatin1Char(' ')));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAll())};
}

// The page as man shows it: plain text, each line as wide as it needs.
QString renderedPage(const QString& path) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    env.insert(QStringLiteral("MANWIDTH"), QStringLiteral("250"));
    env.insert(QStringLiteral("MANPAGER"), QStringLiteral("cat"));
    env.remove(QStringLiteral("MAN_KEEP_FORMATTING"));
    const tooltest::ToolRun man =
        runProgram(QStringLiteral("man"), {QStringLiteral("-l"), path}, env);
    EXPECT_EQ(man.exitCode, 0) << man.output.toStdString();
    return man.output;
}

// The text of a section of a rendered page, its blanks collapsed.
QString renderedSection(const QString& page, const QString& title) {
    QString text;
    bool in = false;
    for (const QString& line : page.split(QLatin1Char('\n'))) {
        if (!line.isEmpty() && !line.at(0).isSpace()) {
            in = line == title;
            continue;
        }
        if (in)
            text += line + QLatin1Char('\n');
    }
    EXPECT_FALSE(text.isEmpty()) << "the page has a section " << title.toStdString();
    return text;
}

// The command lines a text names, each from the program's name to the next.
QStringList commandForms(const QString& text, const QString& program) {
    QStringList forms;
    for (const QString& form :
         collapsed(text).split(program + QLatin1Char(' '), Qt::SkipEmptyParts))
        forms << collapsed(program + QLatin1Char(' ') + form);
    return forms;
}

// The lock watch's page, as man shows it: its synopsis is the watch's usage form by form, and the
// options it shows for the service's settings file (FILES), as the service hands them to the watch
// (after the database, split at blanks), are options the watch takes; so are those the settings
// file it installs shows.
TEST(LockWatchManual, ReadAsManShowsItTheWatchTakesWhatThePageGives) {
    if (support::testEngine() != db::Engine::SQLite)
        GTEST_SKIP() << "the page and the watch are the same for both engines";
    const QString watch = QStringLiteral(PHARMACY_LOCK_WATCH);
    const QString page = renderedPage(QStringLiteral(PHARMACY_MAN_PAGES "/pharmacy-lock-watch.8"));
    const tooltest::ToolRun help = runProgram(watch, {QStringLiteral("--help")});
    ASSERT_EQ(help.exitCode, 0) << help.output.toStdString();
    ASSERT_TRUE(help.output.startsWith(QStringLiteral("usage: "))) << help.output.toStdString();
    const QString program = QStringLiteral("pharmacy-lock-watch");
    const QStringList fromHelp = commandForms(help.output.mid(int(sizeof "usage:")), program);
    ASSERT_EQ(fromHelp.size(), 3) << help.output.toStdString();
    EXPECT_EQ(commandForms(renderedSection(page, QStringLiteral("SYNOPSIS")), program)
                  .join(QLatin1Char('\n'))
                  .toStdString(),
              fromHelp.join(QLatin1Char('\n')).toStdString());

    QFile settingsFile(
        QFileInfo(watch).dir().filePath(QStringLiteral("pharmacy-lock-watch.default")));
    ASSERT_TRUE(settingsFile.open(QIODevice::ReadOnly)) << settingsFile.fileName().toStdString();
    const QString settings = QString::fromUtf8(settingsFile.readAll());
    static const QRegularExpression options(QStringLiteral("OPTIONS=\"([^\"]*)\""));
    int shown = 0;
    for (const auto& [where, text] :
         {std::pair{"the page's FILES", renderedSection(page, QStringLiteral("FILES"))},
          std::pair{"the settings file", settings}})
        for (auto it = options.globalMatch(text); it.hasNext();) {
            const QString given = it.next().captured(1);
            if (given.isEmpty())
                continue;
            ++shown;
            const tooltest::ToolRun taken = runProgram(
                watch, QStringList{QStringLiteral("--database"), QStringLiteral("hospital")} +
                           given.split(QLatin1Char(' '), Qt::SkipEmptyParts) +
                           QStringList{QStringLiteral("--help")});
            EXPECT_EQ(taken.exitCode, 0) << where << ": OPTIONS=\"" << given.toStdString()
                                         << "\": " << taken.output.toStdString();
        }
    EXPECT_GE(shown, 2) << "the page and the settings file each show options";
}

} // namespace
