#include "platform/AppFont.h"
#include "platform/SaveWait.h"
#include "platform/WriteLockGuard.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// One QApplication for the whole test executable, offscreen unless told otherwise, on a screen of
// a workstation's size (1280 x 1024): windows are tested as wide as a screen lets them be.
int main(int argc, char** argv) {
    // The settings of the user who runs the tests are never read nor written, by the tests nor by
    // the programs they start (pharmacy-db keeps a server's hospital.ini beside them): each test
    // program has a settings folder of its own, empty at its start.
    const QTemporaryDir settings;
    if (!settings.isValid())
        return 1;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || (platform.startsWith("offscreen") && !platform.contains(':')))
        qputenv("QT_QPA_PLATFORM",
                "offscreen:configfile=" PHARMACY_SOURCE_DIR "/tests/support/OffscreenScreen.json");
    QApplication app(argc, argv);
    // The windows are tested in the font the program uses.
    platform::useApplicationFont();
    // As in the program: a save kept waiting for the write lock shows its window.
    platform::useSaveWaitDialog();
    ::testing::InitGoogleTest(&argc, argv);
    // A print, message box or window while a write transaction is open fails the test (and is
    // refused): it would keep every other workstation waiting on a printer or a person.
    platform::setWriteLockHandler([](const QString& what) {
        ADD_FAILURE() << "A write transaction is open at the " << what.toStdString();
    });
    platform::watchModalWindows();
    return RUN_ALL_TESTS();
}
