#include "platform/Settings.h"
#include "platform/printing/Printers.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <optional>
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
                               "Barcode=1 ; 1: labels go to Barcode\n"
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
        {"Printer", "Labels", QStringLiteral("LBL1"), "Barcode=1 ; 1: labels go to Barcode\n",
         "Barcode=1 ; 1: labels go to Barcode\nLabels=LBL1\n"},
        {"Printer", "Barcode", QStringLiteral("0"), "Barcode=1 ;", "Barcode=0 ;"},
        {"Printer", "Barcode", QStringLiteral("a;b"), "Barcode=1 ;", "Barcode=\"a;b\" ;"},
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

// Qt's INI reader (QSettings), which earlier versions read the settings with: what it reads for
// section/key from the file, as an earlier version took it (a list joined by commas), read afresh
// from a copy of the file no reading of this process knew.
std::optional<QString> qtRead(const QByteArray& file, const QString& section, const QString& key) {
    static int copies = 0;
    QTemporaryDir folder;
    const QString copy = folder.filePath(QStringLiteral("copy%1.ini").arg(++copies));
    writeAll(copy, file);
    const QSettings settings(copy, QSettings::IniFormat);
    const QString path = section + QLatin1Char('/') + key;
    if (!settings.contains(path))
        return std::nullopt;
    const QVariant value = settings.value(path);
    return value.typeId() == QMetaType::QStringList ? value.toStringList().join(QLatin1Char(','))
                                                    : value.toString();
}

// Files an earlier version read with Qt's reader read as it read them: comments after a value,
// lines a "\" continues, the forms Qt's writer gave values, names written with "%" escapes, the
// sections Qt's reader knew by name.
TEST_F(SettingsTest, AFileReadsAsQtsReaderReadIt) {
    struct Case {
        const char* what;
        QByteArray file;
        const char* section;
        QString key;
        std::optional<QString> read; // what both read
    };
    const Case cases[] = {
        {"a comment after a quoted folder",
         "[Session]\nDataFolder=\"/srv/pharmacy\" ; moved in 2024\n", "Session",
         QStringLiteral("DataFolder"), QStringLiteral("/srv/pharmacy")},
        {"a comment after a quoted font", "[Printer]\nFont=\"Code 128\" ; the labels font\n",
         "Printer", QStringLiteral("Font"), QStringLiteral("Code 128")},
        {"a comment after a number",
         "[Printer]\nBarcode=1 ; 1: labels go to the printer named Barcode\n", "Printer",
         QStringLiteral("Barcode"), QStringLiteral("1")},
        {"a comment after a folder", "[Session]\nDataFolder=/srv/pharmacy ; moved in 2024\n",
         "Session", QStringLiteral("DataFolder"), QStringLiteral("/srv/pharmacy")},
        {"a comment after a tab", "[Mute]\nUnit=0\t; no sounds\n", "Mute", QStringLiteral("Unit"),
         QStringLiteral("0")},
        {"a comment after a list", "[Printer]\nFont=Code 128,bold ; the labels font\n", "Printer",
         QStringLiteral("Font"), QStringLiteral("Code 128,bold")},
        {"a comment in place of a value", "[Mute]\nUnit= ; not yet\n", "Mute",
         QStringLiteral("Unit"), QString()},
        {"a comment right after the =", "[Mute]\nUnit=;0\n", "Mute", QStringLiteral("Unit"),
         QString()},
        {"a comment after a continued line", "[Printer]\nFont=Code\\\n 128 ; bold\n", "Printer",
         QStringLiteral("Font"), QStringLiteral("Code 128")},
        {"a line a \\ continues", "[Printer]\nFont=Code 128\\\n bold\n", "Printer",
         QStringLiteral("Font"), QStringLiteral("Code 128 bold")},
        {"continued after \\r\\n", "[Printer]\r\nFont=Code\\\r\n 128\r\n", "Printer",
         QStringLiteral("Font"), QStringLiteral("Code 128")},
        {"a \\ at the end of the file", "[Printer]\nFont=Code 128\\", "Printer",
         QStringLiteral("Font"), QStringLiteral("Code 128")},
        {"@String", "[Printer]\nFont=@String(Code 128)\n", "Printer", QStringLiteral("Font"),
         QStringLiteral("Code 128")},
        {"@String as Qt's writer wrote a NUL", "[Printer]\nFont=@String(Code\\0\\x31\\x32\\x38)\n",
         "Printer", QStringLiteral("Font"),
         QStringLiteral("Code\0"
                        "128")},
        {"@@", "[Printer]\nFont=@@Arial\n", "Printer", QStringLiteral("Font"),
         QStringLiteral("@Arial")},
        {"@ByteArray", "[Printer]\nFont=@ByteArray(Arial)\n", "Printer", QStringLiteral("Font"),
         QStringLiteral("Arial")},
        {"@ByteArray's bytes as Qt's writer escaped them, read as UTF-8",
         "[Printer]\nFont=@ByteArray(Caf\\xc3\\xa9)\n", "Printer", QStringLiteral("Font"),
         QStringLiteral("Caf\u00e9")},
        {"@ByteArray's characters taken for bytes", "[Printer]\nFont=@ByteArray(Caf\xc3\xa9)\n",
         "Printer", QStringLiteral("Font"), QStringLiteral("Caf\uFFFD")},
        {"@Invalid()", "[Printer]\nFont=@Invalid()\n", "Printer", QStringLiteral("Font"),
         QString()},
        {"a size", "[Printer]\nFont=@Size(1 2)\n", "Printer", QStringLiteral("Font"), QString()},
        {"no size", "[Printer]\nFont=@Size(1 2 3)\n", "Printer", QStringLiteral("Font"),
         QStringLiteral("@Size(1 2 3)")},
        {"a list with a form", "[Printer]\nFont=\"@String(a)\", b\n", "Printer",
         QStringLiteral("Font"), QString()},
        {"a list", "[Printer]\nFont=\"Code 128\", \"bold\"\n", "Printer", QStringLiteral("Font"),
         QStringLiteral("Code 128,bold")},
        {"escapes", "[Printer]\nFont=tab\\there \\\"q\\\" \\x41\\102\n", "Printer",
         QStringLiteral("Font"), QStringLiteral("tab\there \"q\" AB")},
        {"a printer's name as Qt's writer wrote it", "[PdfPrinters]\nWard%203=/srv/pdf/ward3\n",
         "PdfPrinters", QStringLiteral("Ward 3"), QStringLiteral("/srv/pdf/ward3")},
        {"a section and a key written with %", "[Pdf%50rinters]\nBar%63ode=/srv/pdf\n",
         "PdfPrinters", QStringLiteral("Barcode"), QStringLiteral("/srv/pdf")},
        {"%U and four digits", "[PdfPrinters]\nWard%U00E9=/srv/pdf\n", "PdfPrinters",
         QStringLiteral("Ward\u00e9"), QStringLiteral("/srv/pdf")},
        {"a \\ in a key", "[Session]\nOld\\DataFolder=/srv/old\n", "Session",
         QStringLiteral("Old/DataFolder"), QStringLiteral("/srv/old")},
        {"a ; after a blank in a key begins a comment", "[PdfPrinters]\nWard ;3 = /srv/pdf\n",
         "PdfPrinters", QStringLiteral("Ward"), std::nullopt},
        {"an = in quotes is the key's", "[Printer]\n\"Fo=nt\"=Arial\n", "Printer",
         QStringLiteral("\"Fo=nt\""), QStringLiteral("Arial")},
        {"a section named again, the last line counting",
         "[Printer]\nFont=Arial\n[Session]\nFont=x\n[Printer]\nFont=Code 128\n", "Printer",
         QStringLiteral("Font"), QStringLiteral("Code 128")},
        {"General", "[Printer]\nFont=x\n[General]\nFont=Arial\n", "General", QStringLiteral("Font"),
         std::nullopt},
        {"%General", "[%General]\nFont=Arial\n", "General", QStringLiteral("Font"),
         QStringLiteral("Arial")},
        {"a section without its ]", "[Session\nDataFolder=/srv/pharmacy\n", "Session",
         QStringLiteral("DataFolder"), QStringLiteral("/srv/pharmacy")},
        {"a byte order mark before a name",
         "[Session]\n\xEF\xBB\xBF"
         "DataFolder=/srv/pharmacy\n",
         "Session", QStringLiteral("DataFolder"), QStringLiteral("/srv/pharmacy")},
        {"a no-break space after a section's name", "[Session\xC2\xA0]\nDataFolder=/srv\n",
         "Session", QStringLiteral("DataFolder"), std::nullopt},
        {"blanks and a vertical tab around names", "[ Session ]\n\x0b DataFolder \t= /srv \n",
         "Session", QStringLiteral("DataFolder"), QStringLiteral("/srv")},
        {"a key written with its section above the first",
         "Session\\DataFolder=/srv\n[Printer]\nFont=x\n", "Session", QStringLiteral("DataFolder"),
         std::nullopt},
    };
    const QString file = scratch.filePath(QStringLiteral("PharmacyDispensing.ini"));
    platform::settings::setFilePath(file);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeAll(file, c.file);
        const QString section = QLatin1String(c.section);
        EXPECT_EQ(qtRead(c.file, section, c.key), c.read);
        EXPECT_EQ(platform::settings::GetSetting(section, c.key, QStringLiteral("(none)")),
                  c.read.value_or(QStringLiteral("(none)")));
    }
}

// Where the program reads a file otherwise than Qt's reader did, on purpose (SettingsText.h
// says why): each difference, with what each reads.
TEST_F(SettingsTest, TheDifferencesFromQtsReaderAreTheOnesGiven) {
    QTemporaryDir folder;
    const QString packed = folder.filePath(QStringLiteral("packed.ini"));
    {
        QSettings writer(packed, QSettings::IniFormat);
        writer.setValue(QStringLiteral("Printer/Font"), QDate(2024, 1, 2));
    }
    struct Case {
        const char* what;
        QByteArray file;
        const char* section;
        const char* key;
        std::optional<QString> program, qt;
    };
    const Case cases[] = {
        {"a value without quotes holding a semicolon", "[Session]\nDataFolder=/srv/pharmacy;old\n",
         "Session", "DataFolder", QStringLiteral("/srv/pharmacy;old"),
         QStringLiteral("/srv/pharmacy")},
        {"a semicolon right after a character, and a comment",
         "[Session]\nDataFolder=/srv/lab;els ; moved in 2024\n", "Session", "DataFolder",
         QStringLiteral("/srv/lab;els"), QStringLiteral("/srv/lab")},
        {"a semicolon right after a character of a key", "[PdfPrinters]\nWard;3 = /srv/pdf\n",
         "PdfPrinters", "Ward;3", QStringLiteral("/srv/pdf"), std::nullopt},
        {"a quote no quote closes in a key", "[PdfPrinters]\n4x6\" labels = /srv/pdf\n",
         "PdfPrinters", "4x6\" labels", QStringLiteral("/srv/pdf"), std::nullopt},
        {"a quote no quote closes in a key: the line after it",
         "[PdfPrinters]\n4x6\" labels = /srv/pdf\nSlips = /srv/slips\n", "PdfPrinters", "Slips",
         QStringLiteral("/srv/slips"), std::nullopt},
        {"a value without quotes holding a comma", "[Printer]\nFont=Code 128, bold\n", "Printer",
         "Font", QStringLiteral("Code 128, bold"), QStringLiteral("Code 128,bold")},
        {"a U+FEFF",
         "[Printer]\nFont=\xEF\xBB\xBF"
         "Arial\n",
         "Printer", "Font", QStringLiteral("\uFEFFArial"), QStringLiteral("Arial")},
        {"no UTF-8", "[Printer]\nFont=a\xC3\\t\xA9\n", "Printer", "Font",
         QStringLiteral("a\uFFFD\t\uFFFD"), QStringLiteral("a\t\u00e9")},
        {"a quote left open: the value", "[Printer]\nFont=\"Code 128\nFontSize=25\n", "Printer",
         "Font", QStringLiteral("Code 128"), QStringLiteral("Code 128\nFontSize=25\n")},
        {"a quote left open: the line after it", "[Printer]\nFont=\"Code 128\nFontSize=25\n",
         "Printer", "FontSize", QStringLiteral("25"), std::nullopt},
        {"a value Qt's writer packed", readAll(packed), "Printer", "Font", QString(),
         QStringLiteral("2024-01-02")},
        {"a section within the section",
         "[Session]\nDataFolder=/srv/pharmacy\n[Session\\Archive]\nHostID=x\n", "Session",
         "DataFolder", QStringLiteral("/srv/pharmacy"), std::nullopt},
    };
    const QString file = scratch.filePath(QStringLiteral("PharmacyDispensing.ini"));
    platform::settings::setFilePath(file);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeAll(file, c.file);
        const QString section = QLatin1String(c.section), key = QLatin1String(c.key);
        EXPECT_EQ(qtRead(c.file, section, key), c.qt);
        EXPECT_EQ(platform::settings::GetSetting(section, key, QStringLiteral("(none)")),
                  c.program.value_or(QStringLiteral("(none)")));
    }
    // A line with no name before its "=" names no printer.
    writeAll(file, "[PdfPrinters]\n=/srv/pdf\nWard%203=/srv/ward\n");
    EXPECT_EQ(platform::settings::GetAllSettings(QStringLiteral("PdfPrinters")),
              (QList<std::pair<QString, QString>>{
                  {QStringLiteral("Ward 3"), QStringLiteral("/srv/ward")}}));
}

// What the program writes reads back as saved by its reader and by Qt's: values that read
// otherwise as they stand are quoted and escaped (a comma, a semicolon, a U+FEFF, Qt's forms),
// a comment after the value stays, and a line added after one a "\" ends is a line of its own.
TEST_F(SettingsTest, WhatIsSavedReadsBackByQtsReaderToo) {
    const QString file = scratch.filePath(QStringLiteral("PharmacyDispensing.ini"));
    platform::settings::setFilePath(file);
    const QByteArray written = "[Printer]\n"
                               "Font=\"Code 128\" ; the labels font\n"
                               "Barcode=1 ; 1: labels go to Barcode\n"
                               "FontSize=25\\\n"
                               "0\n"
                               "[Session]\n"
                               "DataFolder=/srv/pharmacy\\";
    const QString values[] = {QStringLiteral("Code 128"),
                              QStringLiteral("a, b; c"),
                              QStringLiteral("\uFEFFArial"),
                              QStringLiteral("@String(x)"),
                              QStringLiteral("@@x"),
                              QStringLiteral(" padded "),
                              QStringLiteral("a\\"),
                              QStringLiteral("\"q\""),
                              QStringLiteral("x\n[Session]"),
                              QStringLiteral("Code\0"
                                             "128"),
                              QStringLiteral("100%20"),
                              QString()};
    for (const QString& value : values) {
        SCOPED_TRACE(value.toUtf8().toHex(' ').toStdString());
        writeAll(file, written);
        for (const char* key : {"Font", "FontSize", "Barcode"})
            ASSERT_TRUE(platform::settings::SaveSetting(QStringLiteral("Printer"),
                                                        QLatin1String(key), value));
        ASSERT_TRUE(platform::settings::SaveSetting(QStringLiteral("Session"),
                                                    QStringLiteral("HostID"), value));
        const QByteArray saved = readAll(file);
        EXPECT_TRUE(saved.contains(" ; the labels font\n")) << saved.toStdString();
        EXPECT_TRUE(saved.contains(" ; 1: labels go to Barcode\n")) << saved.toStdString();
        for (const auto& [section, key] : {std::pair{"Printer", "Font"},
                                           {"Printer", "FontSize"},
                                           {"Printer", "Barcode"},
                                           {"Session", "HostID"}}) {
            EXPECT_EQ(platform::settings::GetSetting(QLatin1String(section), QLatin1String(key)),
                      value)
                << section << "/" << key << " in\n"
                << saved.toStdString();
            EXPECT_EQ(qtRead(saved, QLatin1String(section), QLatin1String(key)), value)
                << section << "/" << key << " in\n"
                << saved.toStdString();
        }
        EXPECT_EQ(qtRead(saved, QStringLiteral("Session"), QStringLiteral("DataFolder")),
                  QStringLiteral("/srv/pharmacy"));
    }
}

// A "\" that ends the file, no line break after it, reads as it did after a save adds lines below
// it, in its section or in a section of its own: the break the save puts after it takes nothing
// into its line. Where a ";" stands before it on its line, it escapes no line break and stands.
TEST_F(SettingsTest, ABackslashThatEndsTheFileReadsTheSameAfterASave) {
    struct Case {
        const char* what;
        QByteArray file;
        const char* section;
        const char* key;
        QString read;
        std::optional<QString> qt; // where Qt's reader read it so too
    };
    const Case cases[] = {
        {"a list", "[Printer]\nFont=Code 128,bold\\", "Printer", "Font",
         QStringLiteral("Code 128,bold"), QStringLiteral("Code 128,bold")},
        {"a folder", "[Session]\nDataFolder=/srv/pharmacy\\", "Session", "DataFolder",
         QStringLiteral("/srv/pharmacy"), QStringLiteral("/srv/pharmacy")},
        {"quoted", "[Printer]\nFont=\"Code 128\\", "Printer", "Font", QStringLiteral("Code 128"),
         QStringLiteral("Code 128")},
        {"after a semicolon", "[Session]\nDataFolder=/srv/lab;els\\", "Session", "DataFolder",
         QStringLiteral("/srv/lab;els\\"), std::nullopt},
    };
    const std::pair<const char*, const char*> saves[] = {
        {"Printer", "Barcode"}, {"Session", "HostID"}, {"Mute", "Unit"}};
    const QString file = scratch.filePath(QStringLiteral("PharmacyDispensing.ini"));
    platform::settings::setFilePath(file);
    for (const Case& c : cases) {
        for (const auto& [section, key] : saves) {
            SCOPED_TRACE(std::string(c.what) + ", saving " + section + "/" + key);
            writeAll(file, c.file);
            const auto read = [&] {
                return platform::settings::GetSetting(QLatin1String(c.section),
                                                      QLatin1String(c.key));
            };
            const QString before = read();
            EXPECT_EQ(before, c.read);
            if (c.qt) {
                EXPECT_EQ(qtRead(c.file, QLatin1String(c.section), QLatin1String(c.key)), c.qt);
            }
            ASSERT_TRUE(platform::settings::SaveSetting(QLatin1String(section), QLatin1String(key),
                                                        QStringLiteral("1")));
            EXPECT_EQ(read(), before) << readAll(file).toStdString();
            EXPECT_EQ(platform::settings::GetSetting(QLatin1String(section), QLatin1String(key)),
                      QStringLiteral("1"));
        }
    }
}

// A key whose name holds "/" (a PDF printer named after a folder) is a key of its section, listed
// with the others, whether the person wrote the "/" or Qt's writer wrote "\" for it; a save
// writes it as Qt's writer did.
TEST_F(SettingsTest, AKeyNamedWithASlashIsListedInItsSection) {
    const QString file = scratch.filePath(QStringLiteral("PharmacyDispensing.ini"));
    platform::settings::setFilePath(file);
    writeAll(file, "[PdfPrinters]\n"
                   "home/pharmacy/PDF files = /srv/pdf\n"
                   "home\\pharmacy\\Labels=/srv/labels\n");
    EXPECT_EQ(platform::settings::GetAllSettings(QStringLiteral("PdfPrinters")),
              (QList<std::pair<QString, QString>>{
                  {QStringLiteral("home/pharmacy/PDF files"), QStringLiteral("/srv/pdf")},
                  {QStringLiteral("home/pharmacy/Labels"), QStringLiteral("/srv/labels")}}));
    const platform::printing::Printer named{QStringLiteral("home/pharmacy/PDF files"),
                                            QStringLiteral("/srv/pdf")};
    EXPECT_TRUE(platform::printing::printers().contains(named));
    EXPECT_EQ(platform::printing::findPrinter(QStringLiteral("HOME/pharmacy/pdf files")), named);

    ASSERT_TRUE(platform::settings::SaveSetting(
        QStringLiteral("PdfPrinters"), QStringLiteral("ward/3"), QStringLiteral("/srv/w3")));
    EXPECT_TRUE(readAll(file).endsWith("ward\\3=/srv/w3\n")) << readAll(file).toStdString();
    EXPECT_EQ(platform::settings::GetAllSettings(QStringLiteral("PdfPrinters")).last(),
              std::pair(QStringLiteral("ward/3"), QStringLiteral("/srv/w3")));
    EXPECT_EQ(qtRead(readAll(file), QStringLiteral("PdfPrinters"), QStringLiteral("ward/3")),
              QStringLiteral("/srv/w3"));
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
