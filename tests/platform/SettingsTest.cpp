#include "platform/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QFile::Permissions kOthers = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                   QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;

class SettingsTest : public ::testing::Test {
protected:
    void TearDown() override { platform::settings::setFilePath(QString()); }
    QTemporaryDir scratch;
};

// The folder the program makes for its settings (and a server hospital's key beside them) is its
// owner's alone; a folder that was there already is left as it was.
TEST_F(SettingsTest, TheSettingsFolderItMakesIsItsOwnersAlone) {
    const QString folder = scratch.filePath(QStringLiteral("config/PharmacyDispensing"));
    platform::settings::setFilePath(
        QDir(folder).filePath(QStringLiteral("PharmacyDispensing.ini")));
    platform::settings::SaveSetting(QStringLiteral("Printer"), QStringLiteral("Labels"),
                                    QStringLiteral("LBL1"));
    EXPECT_EQ(platform::settings::GetSetting(QStringLiteral("Printer"), QStringLiteral("Labels")),
              QStringLiteral("LBL1"));
    const QFileInfo made(folder);
    ASSERT_TRUE(made.isDir());
    EXPECT_EQ(made.permissions() & kOthers, QFile::Permissions());

    ASSERT_TRUE(QDir(scratch.path()).mkdir(QStringLiteral("shared")));
    const QFile::Permissions before =
        QFileInfo(scratch.filePath(QStringLiteral("shared"))).permissions();
    EXPECT_TRUE(
        platform::settings::makeFolderOf(scratch.filePath(QStringLiteral("shared/hospital.ini"))));
    EXPECT_EQ(QFileInfo(scratch.filePath(QStringLiteral("shared"))).permissions(), before);
}

} // namespace
