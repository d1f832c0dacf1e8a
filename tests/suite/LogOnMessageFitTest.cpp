// What the log-on window says before anyone logs on shows as a refusal does: the warning of an
// unverified server connection fits the window's width, as tall as its lines; and a damaged file
// of the data folder is named.

#include "platform/db/Connection.h"
#include "suite/LogOnDialog.h"
#include "suite/SessionComponent.h"
#include "support/PharmacyTest.h"
#include "support/Screenshot.h"
#include "support/TestDataFolder.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

class LogOnMessageFit : public support::PharmacyTest {
protected:
    suite::SessionComponent session{QStringLiteral("SessionComponent")};
};

// The warning stands in a box as wide as the window and as tall as its lines: no scroll bar, no
// empty band below it (PHARMACY_SCREENSHOTS keeps the picture).
TEST_F(LogOnMessageFit, TheUnverifiedConnectionsWarningFitsTheWindow) {
    qunsetenv("PGSSLMODE");
    qputenv("PHARMACY_DATA", "postgresql://ward3_pc@db1.hospital.invalid/hospital?sslmode=require");
    suite::LogOnDialog dialog(session);
    dialog.show();
    auto* message = dialog.findChild<QLabel*>(QStringLiteral("lblMessage"));
    auto* area = dialog.findChild<QScrollArea*>(QStringLiteral("scrMessage"));
    ASSERT_NE(message, nullptr);
    ASSERT_NE(area, nullptr);
    ASSERT_TRUE(message->text().contains(QStringLiteral("not verified")))
        << message->text().toStdString();
    EXPECT_TRUE(support::keepPicture(dialog, QStringLiteral("LogOnDialog-unverified")));
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible()) << "nothing to scroll sideways";
    EXPECT_FALSE(area->verticalScrollBar()->isVisible());
    EXPECT_GE(message->width(), message->minimumSizeHint().width());
    EXPECT_EQ(message->height(), message->heightForWidth(message->width()))
        << "as tall as its lines at the window's width";
    EXPECT_EQ(message->visibleRegion().boundingRect(), message->rect());
}

// A data folder whose Main.db is damaged is refused at the log-on with the file named, as a
// damaged database file is.
TEST_F(LogOnMessageFit, ADamagedMainFileIsNamed) {
    if (support::testEngine() != db::Engine::SQLite)
        GTEST_SKIP() << "a data folder's file";
    support::TestDataFolder hospital;
    const QString damaged = QDir(scratch.path()).filePath(QStringLiteral("damaged"));
    ASSERT_TRUE(QDir().mkpath(damaged));
    for (const QString& name : QDir(hospital.path()).entryList(QDir::Files))
        ASSERT_TRUE(
            QFile::copy(QDir(hospital.path()).filePath(name), QDir(damaged).filePath(name)));
    const QString main = QDir(damaged).filePath(QStringLiteral("Main.db"));
    QFile file(main);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_GE(file.size(), 2 * 4096);
    ASSERT_TRUE(file.resize(4096));
    file.close();
    qputenv("PHARMACY_DATA", damaged.toLocal8Bit());

    suite::LogOnDialog dialog(session);
    dialog.show();
    auto* password = dialog.findChild<QLineEdit*>(QStringLiteral("txtPassword"));
    QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("txtEmplNo")), "1001");
    QTest::keyClicks(password, "PHARMA");
    QTest::keyClick(password, Qt::Key_Return);
    EXPECT_FALSE(session.Connected());
    const QString told = dialog.findChild<QLabel*>(QStringLiteral("lblMessage"))->text();
    EXPECT_TRUE(told.contains(QDir::toNativeSeparators(main))) << told.toStdString();
}

} // namespace
