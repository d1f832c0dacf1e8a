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

// The settings file the program makes is its owner's alone, and stays so when it is written again
// (the writer replaces the file whole); one that was there already keeps its mode.
TEST_F(SettingsTest, TheSettingsFileItMakesIsItsOwnersAlone) {
    const QString file = scratch.filePath(QStringLiteral("PharmacyDispensing.ini"));
    platform::settings::setFilePath(file);
    platform::settings::DeleteSetting(QStringLiteral("Printer"), QStringLiteral("Labels"));
    EXPECT_FALSE(QFileInfo::exists(file)) << "nothing to delete makes no file";

    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    for (const char* value : {"LBL1", "LBL2"}) {
        platform::settings::SaveSetting(QStringLiteral("Printer"), QStringLiteral("Labels"),
                                        QString::fromLatin1(value));
        EXPECT_EQ(QFileInfo(file).permissions() & (ownerOnly | kOthers), ownerOnly) << value;
    }
    platform::settings::DeleteSetting(QStringLiteral("Printer"), QStringLiteral("Labels"));
    EXPECT_EQ(QFileInfo(file).permissions() & (ownerOnly | kOthers), ownerOnly);

    const QString shared = scratch.filePath(QStringLiteral("shared.ini"));
    {
        QFile made(shared);
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    }
    const QFile::Permissions groupReads = ownerOnly | QFile::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(shared, groupReads | QFile::ReadUser | QFile::WriteUser));
    platform::settings::setFilePath(shared);
    platform::settings::SaveSetting(QStringLiteral("Printer"), QStringLiteral("Labels"),
                                    QStringLiteral("LBL3"));
    EXPECT_EQ(QFileInfo(shared).permissions() & (ownerOnly | kOthers), groupReads);
}

} // namespace

namespace {

// A value saved reads back as typed in the next session, also where the file holds the bytes of
// U+FEFF at the start of a run of text, which a reader of UTF-8 takes for a byte order mark: at
// the value's start, right after an escaped character or a quote. The next session is a reading
// of the file at a path no earlier reading knew.
TEST_F(SettingsTest, AValueReadsBackAsTypedInTheNextSession) {
    const QChar mark(0xFEFF);
    const QString values[] = {
        QString(mark),
        QString(QChar(1)) + mark,
        QString(mark) + mark + QStringLiteral("x"),
        QStringLiteral("\"") + mark + QStringLiteral(" x "),
        mark + QStringLiteral(",x"),
        QStringLiteral("\\") + mark + QStringLiteral("\t"),
        QStringLiteral("a") + mark,
        QStringLiteral(" padded, as typed "),
    };
    int session = 0;
    for (const QString& value : values) {
        SCOPED_TRACE(value.toUtf8().toHex(' ').toStdString());
        const QString saved = scratch.filePath(QStringLiteral("saved%1.ini").arg(session));
        platform::settings::setFilePath(saved);
        platform::settings::SaveSetting(QStringLiteral("Printer"), QStringLiteral("Labels"), value);
        EXPECT_EQ(
            platform::settings::GetSetting(QStringLiteral("Printer"), QStringLiteral("Labels")),
            value);
        const QString next = scratch.filePath(QStringLiteral("next%1.ini").arg(session++));
        ASSERT_TRUE(QFile::copy(saved, next));
        platform::settings::setFilePath(next);
        EXPECT_EQ(
            platform::settings::GetSetting(QStringLiteral("Printer"), QStringLiteral("Labels")),
            value);
    }
}

} // namespace
