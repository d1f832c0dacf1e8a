// The program installed as a Debian system keeps it: `cmake --install` of the built tree into a
// folder of the test's own (as DESTDIR), the files where they belong, the installed pharmacy-db
// making a demo hospital, and the installed program starting offscreen to its log-on window on
// that hospital.

#include "core/SlipPrinting.h"
#include "platform/db/Connection.h"
#include "support/TestDataFolder.h"
#include "support/Waits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// exitCode is -1 whenever the process did not end normally. output holds stdout followed by
// stderr, not interleaved.
struct Ran {
    int exitCode = -1;
    QString output;
};

// Runs the program with the given environment and waits for it through support::waitForEnd. Only a
// normal exit yields the real exit code.
Ran runInstalled(const QString& program, const QStringList& args,
                 const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    support::waitForEnd(p, program + QStringLiteral(" to end"));
    // A crash or a kill reports -1, so each check below for 0 fails on it too.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError())};
}

TEST(InstallTest, TheInstalledToolAndProgramRunWhereTheyWereInstalled) {
    // The skip comes before any install, so nothing is written on other engines.
    if (support::testEngine() != db::Engine::SQLite)
        GTEST_SKIP() << "the installed files are the same for both engines";
    // Everything installed, and the demo hospital, lives under this folder, which is removed when
    // the test ends.
    QTemporaryDir root;
    QProcessEnvironment install = QProcessEnvironment::systemEnvironment();
    // DESTDIR is set only for the install run. The files land under root/usr while the installed
    // prefix stays /usr.
    install.insert(QStringLiteral("DESTDIR"), root.path());
    const Ran installed =
        runInstalled(QStringLiteral(PHARMACY_CMAKE),
                     {QStringLiteral("--install"), QStringLiteral(PHARMACY_BUILD_DIR),
                      QStringLiteral("--prefix"), QStringLiteral("/usr")},
                     install);
    // An ASSERT, since no later check means anything without an install.
    ASSERT_EQ(installed.exitCode, 0) << installed.output.toStdString();

    const QDir usr(root.filePath(QStringLiteral("usr")));
    // Each of these must be a regular file. The list is not the whole install; only bin/ is
    // checked to hold nothing else.
    for (const char* file :
         {"bin/PharmacyDispensing", "bin/pharmacy-db",
          "share/pharmacy-dispensing/reports/ChargeSlip.rpt",
          "share/applications/pharmacy-dispensing.desktop",
          "share/icons/hicolor/scalable/apps/pharmacy-dispensing.svg",
          "share/icons/hicolor/48x48/apps/pharmacy-dispensing.png",
          "share/icons/hicolor/128x128/apps/pharmacy-dispensing.png",
          "share/man/man1/pharmacy-db.1.gz", "share/man/man1/PharmacyDispensing.1.gz",
          "sbin/pharmacy-lock-watch", "share/man/man8/pharmacy-lock-watch.8.gz",
          "lib/systemd/system/pharmacy-lock-watch@.service",
          "share/doc/pharmacy-dispensing/copyright", "share/doc/pharmacy-dispensing/changelog.gz"})
        EXPECT_TRUE(QFileInfo(usr.filePath(QString::fromLatin1(file))).isFile()) << file;
    // The two programs alone, and every report definition.
    EXPECT_EQ(QDir(usr.filePath(QStringLiteral("bin"))).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("PharmacyDispensing"), QStringLiteral("pharmacy-db")}));
    const QString reports = usr.filePath(QStringLiteral("share/pharmacy-dispensing/reports"));
    // Compared as lists of names, so a report missing from the install, or an extra one, fails.
    EXPECT_EQ(QDir(reports).entryList(QDir::Files),
              QDir(QStringLiteral(PHARMACY_SOURCE_REPORTS)).entryList(QDir::Files));
    // The installed program looks there.
    EXPECT_EQ(SlipPrinting::reportsFolderOf(usr.filePath(QStringLiteral("bin"))), reports);
    // gzip -t only tests the archive, so a man page that is not valid gzip fails here.
    EXPECT_EQ(runInstalled(QStringLiteral("gzip"),
                           {QStringLiteral("-t"), usr.filePath("share/man/man1/pharmacy-db.1.gz")})
                  .exitCode,
              0);
    // Every file the lock watch's page names (FILES), as man shows the installed page, is
    // installed where it says: the service, and the settings file the service reads.
    QProcessEnvironment manEnv = QProcessEnvironment::systemEnvironment();
    // LC_ALL=C keeps the headings in English, so "FILES" matches. MANPAGER=cat makes man write the
    // page out instead of waiting in a pager.
    manEnv.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    manEnv.insert(QStringLiteral("MANPAGER"), QStringLiteral("cat"));
    // -l reads this installed file itself, not a page found on the system's man path.
    const Ran page = runInstalled(
        QStringLiteral("man"),
        {QStringLiteral("-l"), usr.filePath("share/man/man8/pharmacy-lock-watch.8.gz")}, manEnv);
    ASSERT_EQ(page.exitCode, 0) << page.output.toStdString();
    QStringList named;
    bool inFiles = false;
    // A non-empty line that starts with a non-space is a heading. It turns inFiles on only at
    // "FILES" and off again at the next heading. Inside FILES, a line is taken when its trimmed
    // text starts with '/' and its first '/' sits within the first eight columns.
    for (const QString& line : page.output.split(QLatin1Char('\n'))) {
        if (!line.isEmpty() && !line.at(0).isSpace())
            inFiles = line == QLatin1String("FILES");
        else if (inFiles && line.trimmed().startsWith(QLatin1Char('/')) &&
                 line.indexOf(QLatin1Char('/')) < 8) // a file's tag, not its description
            named << line.trimmed();
    }
    // Exactly two paths must be named: the service and the settings file it reads.
    EXPECT_EQ(named.size(), 2) << page.output.toStdString();
    for (const QString& file : named)
        EXPECT_TRUE(QFileInfo(root.path() + file).isFile()) << file.toStdString();

    const QString hospital = root.filePath(QStringLiteral("hospital"));
    // This runs the installed pharmacy-db, not the built one, so a broken install shows up here.
    const Ran made = runInstalled(usr.filePath(QStringLiteral("bin/pharmacy-db")),
                                  {QStringLiteral("init"), hospital, QStringLiteral("--demo")});
    ASSERT_EQ(made.exitCode, 0) << made.output.toStdString();

    // The program with a home of its own, its windows seen by the probe style.
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Each variable points at a subfolder named in lowercase; for example, XDG_CONFIG_HOME becomes
    // home/xdg_config_home. The program therefore touches none of the running user's own settings.
    for (const char* folder : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
        env.insert(QString::fromLatin1(folder),
                   home.filePath(QString::fromLatin1(folder).toLower()));
    // These names must match the lowercased names above. Each folder is made owner-only (0700),
    // the mode Qt expects of a runtime directory.
    for (const char* folder : {"home", "xdg_config_home", "xdg_data_home", "xdg_runtime_dir"}) {
        QDir().mkpath(home.filePath(QString::fromLatin1(folder)));
        QFile::setPermissions(home.filePath(QString::fromLatin1(folder)),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ExeOwner);
    }
    env.insert(QStringLiteral("PHARMACY_DATA"), hospital);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Lets Qt find the installprobe style plugin, which QT_STYLE_OVERRIDE then selects.
    env.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(PHARMACY_PROBE_PLUGINS));
    env.insert(QStringLiteral("QT_STYLE_OVERRIDE"), QStringLiteral("installprobe"));
    const Ran started =
        runInstalled(usr.filePath(QStringLiteral("bin/PharmacyDispensing")), {}, env);
    // The probe ends the program with exit code 0 as soon as the log-on window shows, after
    // printing its LOGON, FOLDER and MESSAGE lines.
    EXPECT_EQ(started.exitCode, 0) << started.output.toStdString();
    EXPECT_TRUE(started.output.contains(QStringLiteral("LOGON Log On\n")))
        << started.output.toStdString();
    // The probe prints the data-folder label's tooltip, so this proves the program opened the
    // hospital given in PHARMACY_DATA.
    EXPECT_TRUE(started.output.contains(QStringLiteral("FOLDER ") + hospital + QLatin1Char('\n')))
        << started.output.toStdString();
    // An empty MESSAGE means the log-on window showed no message: the label was hidden or blank.
    EXPECT_TRUE(started.output.contains(QStringLiteral("MESSAGE \n")))
        << started.output.toStdString();
}

} // namespace
