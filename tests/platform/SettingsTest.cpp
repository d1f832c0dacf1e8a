#include "platform/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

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

namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A save changes the one value it saves and leaves every other byte of the file as the person
// wrote it: commas, semicolons, quotes, a U+FEFF, comments, order, blank lines and line breaks.
// A value not there yet goes at the end of its section, or its section at the end of the file,
// with the line breaks of the lines around it; a deletion takes out its lines alone.
TEST_F(SettingsTest, ASaveChangesItsOneValueAndNothingElse) {
    const QByteArray written = "; the pharmacy's printers\n"
                               "[PdfPrinters]\n"
                               "Labels = /srv/pdf,labels\n"
                               "Ward;3 = /srv/pdf;ward 3\n"
                               "\"Quoted\" = \"/srv/pdf/quoted\"\n"
                               "Marked = \xEF\xBB\xBF/srv/pdf/marked\n"
                               "\n"
                               "[Printer]\n"
                               "Font=Code 128,bold\n"
                               "FontSize = 25   \n"
                               "\n"
                               "[Session]\r\n"
                               "DataFolder=/srv/pharmacy\r\n";
    struct Case {
        const char* section;
        const char* key;
        std::optional<QString> value;
        QByteArray before, after; // a stretch of the file and what it becomes
    };
    const Case cases[] = {
        {"Mute", "Unit", QStringLiteral("True"), "DataFolder=/srv/pharmacy\r\n",
         "DataFolder=/srv/pharmacy\r\n\r\n[Mute]\r\nUnit=True\r\n"},
        {"Printer", "FontSize", QStringLiteral("30"), "FontSize = 25   \n", "FontSize = 30\n"},
        {"Printer", "Barcode", QStringLiteral("1"), "FontSize = 25   \n",
         "FontSize = 25   \nBarcode=1\n"},
        {"Printer", "Font", QStringLiteral(" Free 3 of 9, wide "), "Font=Code 128,bold\n",
         "Font=\" Free 3 of 9, wide \"\n"},
        {"Session", "HostID", QStringLiteral("PHARMA-01"), "DataFolder=/srv/pharmacy\r\n",
         "DataFolder=/srv/pharmacy\r\nHostID=PHARMA-01\r\n"},
        {"Printer", "Font", std::nullopt, "Font=Code 128,bold\n", ""},
    };
    const QString file = scratch.filePath(QStringLiteral("PharmacyDispensing.ini"));
    platform::settings::setFilePath(file);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        writeAll(file, written);
        if (c.value)
            platform::settings::SaveSetting(QLatin1String(c.section), QLatin1String(c.key),
                                            *c.value);
        else
            platform::settings::DeleteSetting(QLatin1String(c.section), QLatin1String(c.key));
        ASSERT_EQ(written.count(c.before), 1);
        EXPECT_EQ(readAll(file), QByteArray(written).replace(c.before, c.after));
        EXPECT_EQ(platform::settings::GetSetting(QLatin1String(c.section), QLatin1String(c.key),
                                                 QStringLiteral("(none)")),
                  c.value.value_or(QStringLiteral("(none)")));
        // The others read as they did.
        const QList<std::pair<QString, QString>> printers = {
            {QStringLiteral("Labels"), QStringLiteral("/srv/pdf,labels")},
            {QStringLiteral("Ward;3"), QStringLiteral("/srv/pdf;ward 3")},
            {QStringLiteral("\"Quoted\""), QStringLiteral("/srv/pdf/quoted")},
            {QStringLiteral("Marked"), QChar(0xFEFF) + QStringLiteral("/srv/pdf/marked")}};
        EXPECT_EQ(platform::settings::GetAllSettings(QStringLiteral("PdfPrinters")), printers);
        EXPECT_EQ(
            platform::settings::GetSetting(QStringLiteral("Session"), QStringLiteral("DataFolder")),
            QStringLiteral("/srv/pharmacy"));
    }
}

// What an earlier version wrote (Qt's INI writer: quotes, escapes, "@@") reads as it was saved,
// and a value saved now reads back whatever it holds; the last line that sets a key counts.
TEST_F(SettingsTest, ValuesReadAsTheirLinesWriteThem) {
    const QString file = scratch.filePath(QStringLiteral("PharmacyDispensing.ini"));
    platform::settings::setFilePath(file);
    writeAll(file, "[Printer]\n"
                   "Font=\"Code 128, bold\"\n"
                   "Escaped=tab\\there \\\"q\\\" \\x41\\102\n"
                   "At=@@Arial\n"
                   "List=\"a\", \"b\"\n"
                   "Twice=first\n"
                   "[Other]\n"
                   "Twice=elsewhere\n"
                   "[Printer]\n"
                   "Twice=second\n");
    const auto read = [](const char* key) {
        return platform::settings::GetSetting(QStringLiteral("Printer"), QLatin1String(key));
    };
    EXPECT_EQ(read("Font"), QStringLiteral("Code 128, bold"));
    EXPECT_EQ(read("Escaped"), QStringLiteral("tab\there \"q\" AB"));
    EXPECT_EQ(read("At"), QStringLiteral("@Arial"));
    EXPECT_EQ(read("List"), QStringLiteral("a,b"));
    EXPECT_EQ(read("Twice"), QStringLiteral("second"));
    for (const QString& value :
         {QStringLiteral("@Arial"), QStringLiteral("@@x"), QStringLiteral("\"quoted\""),
          QStringLiteral("a\\b"), QString(QChar(0)) + QStringLiteral("1f"),
          QStringLiteral("x\x1f"
                         "a\n;[y]"),
          QStringLiteral("[Printer]"), QString()}) {
        SCOPED_TRACE(value.toUtf8().toHex(' ').toStdString());
        platform::settings::SaveSetting(QStringLiteral("Printer"), QStringLiteral("Twice"), value);
        EXPECT_EQ(read("Twice"), value);
        EXPECT_EQ(read("Font"), QStringLiteral("Code 128, bold"));
    }
}

} // namespace

namespace {

// While it lives, this thread's file access goes by the files' modes even for root: the rights
// to read and write past them are left out of its effective capabilities (kept permitted, and
// given back at the end).
class ModesHoldForRoot {
public:
    ModesHoldForRoot() {
        if (geteuid() != 0)
            return;
        if (syscall(SYS_capget, &header_, kept_) != 0)
            return;
        __user_cap_data_struct less[2] = {kept_[0], kept_[1]};
        less[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        dropped_ = syscall(SYS_capset, &header_, less) == 0;
    }
    ~ModesHoldForRoot() {
        if (dropped_)
            syscall(SYS_capset, &header_, kept_);
    }
    ModesHoldForRoot(const ModesHoldForRoot&) = delete;
    ModesHoldForRoot& operator=(const ModesHoldForRoot&) = delete;
    bool hold() const { return geteuid() != 0 || dropped_; }

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct kept_[2] = {};
    bool dropped_ = false;
};

// A settings file that is there but cannot be read, or cannot be written, reads as no settings
// where it cannot be read, and is left byte for byte as it was by a save or a deletion, which say
// that they did not save: a save writes the whole file, and would otherwise leave only its value.
TEST_F(SettingsTest, AFileThatCannotBeReadOrWrittenIsLeftAsItWas) {
    const QByteArray written = "[Session]\nDataFolder=/srv/pharmacy\n"
                               "[Workstation]\nHostID=PHARMA-01\n";
    struct Case {
        const char* what;
        QFile::Permissions mode;
        bool readable;
    };
    const Case cases[] = {
        {"written only", QFile::WriteOwner, false},
        {"neither read nor written", {}, false},
        {"read only", QFile::ReadOwner, true},
    };
    const QString file = scratch.filePath(QStringLiteral("PharmacyDispensing.ini"));
    platform::settings::setFilePath(file);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(file);
        writeAll(file, written);
        ASSERT_TRUE(QFile::setPermissions(file, c.mode));
        {
            const ModesHoldForRoot modes;
            if (!modes.hold())
                GTEST_SKIP() << "root's rights past a file's mode cannot be set aside here";
            EXPECT_EQ(platform::settings::GetSetting(QStringLiteral("Session"),
                                                     QStringLiteral("DataFolder"),
                                                     QStringLiteral("(none)")),
                      c.readable ? QStringLiteral("/srv/pharmacy") : QStringLiteral("(none)"));
            EXPECT_FALSE(platform::settings::SaveSetting(
                QStringLiteral("Mute"), QStringLiteral("Unit"), QStringLiteral("True")));
            EXPECT_FALSE(platform::settings::DeleteSetting(QStringLiteral("Workstation"),
                                                           QStringLiteral("HostID")));
        }
        ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
        EXPECT_EQ(readAll(file), written);
    }
    // Readable and writable again, it is saved to.
    EXPECT_TRUE(platform::settings::SaveSetting(QStringLiteral("Mute"), QStringLiteral("Unit"),
                                                QStringLiteral("True")));
    EXPECT_EQ(readAll(file), written + "\n[Mute]\nUnit=True\n");
}

} // namespace
