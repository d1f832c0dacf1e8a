#include "suite/LogOnDialog.h"
#include "platform/AppError.h"
#include "platform/Settings.h"
#include "platform/db/Connection.h"
#include "platform/printing/Printers.h"
#include "suite/FolderSettings.h"
#include "suite/SessionComponent.h"
#include "support/CutText.h"
#include "support/LogOn.h"
#include "support/PharmacyTest.h"
#include "support/Screenshot.h"
#include "support/TestDataFolder.h"

#include <QUrl>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QUrl>

namespace {

using support::TestDataFolder;

class LogOnTest : public support::PharmacyTest {
protected:
    void SetUp() override {
        PharmacyTest::SetUp();
        folder = std::make_unique<TestDataFolder>();
        session.PasswordDeptCode = QStringLiteral("15");
    }
    void TearDown() override {
        folder.reset();
        PharmacyTest::TearDown();
    }

    template <typename T> static T* child(QWidget& w, const char* name) {
        auto* found = w.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Types the demo log-on into the dialog and presses Enter.
    static void typeDemoLogOn(QWidget& dialog) {
        auto* pwd = child<QLineEdit>(dialog, "txtPassword");
        QTest::keyClicks(child<QLineEdit>(dialog, "txtEmplNo"), "1001");
        QTest::keyClicks(pwd, "PHARMA");
        QTest::keyClick(pwd, Qt::Key_Return);
    }

    std::unique_ptr<TestDataFolder> folder;
    suite::SessionComponent session{QStringLiteral("SessionComponent")};
};

TEST_F(LogOnTest, DemoEmployeeLogsOnAndTheSessionKnowsHim) {
    support::logOnAs(modals, "1001", "PHARMA");
    session.ShowMain();

    ASSERT_TRUE(session.Connected());
    const auto row = folder->query("SELECT Name, Initials FROM PASSWORD.tbpasswordmain "
                                   "WHERE EmployeeID = ? AND DepartmentID = ?",
                                   {"1001", "15"});
    ASSERT_EQ(row.recordCount(), 1);
    EXPECT_EQ(session.EmployeeCode, "1001");
    EXPECT_EQ(session.EmployeeName, row.text("Name").trimmed());
    EXPECT_EQ(session.Initial, row.text("Initials").trimmed());
    EXPECT_FALSE(session.EmployeeName.isEmpty());
    // The folder's name, or the server's database.
    EXPECT_EQ(session.ServerName, folder->engine() == db::Engine::SQLite
                                      ? QStringLiteral("hospital")
                                      : QUrl(folder->path()).path().mid(1));
    EXPECT_EQ(session.UserID, "1001");
    EXPECT_TRUE(session.ServerPassword.isEmpty());
    EXPECT_EQ(db::Connection::connectionStringFor(session.SQLConnection().dataFolder()),
              db::Connection::connectionStringFor(folder->path()));
    EXPECT_EQ(modals.shown("LogOnDialog"), 1);
}

struct Entry {
    const char* name;
    const char* employee;
    const char* password;
    bool accepted;
};
void PrintTo(const Entry& e, std::ostream* os) {
    *os << e.name;
}

class LogOnEntries : public LogOnTest, public ::testing::WithParamInterface<Entry> {};

// Typed values reach the password table only as bound values, and the password is compared
// enciphered, so no typed text can stand in for a right password.
TEST_P(LogOnEntries, OnlyTheRightPasswordOfTheDepartmentPasses) {
    folder->addEmployee("2001", "20", "NURSE", "NURSE, ONE", "N.O.");
    const Entry e = GetParam();

    suite::LogOnDialog dialog(session);
    dialog.show();
    auto* emplNo = child<QLineEdit>(dialog, "txtEmplNo");
    auto* pwd = child<QLineEdit>(dialog, "txtPassword");
    QTest::keyClicks(emplNo, e.employee);
    QTest::keyClick(emplNo, Qt::Key_Return);
    EXPECT_EQ(dialog.focusWidget(), pwd);
    QTest::keyClicks(pwd, e.password);
    QTest::keyClick(pwd, Qt::Key_Return);

    EXPECT_EQ(session.Connected(), e.accepted);
    if (e.accepted) {
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        return;
    }
    // A refused entry is told on the dialog, which stays open for another try.
    EXPECT_TRUE(dialog.isVisible());
    auto* message = child<QLabel>(dialog, "lblMessage");
    EXPECT_TRUE(message->isVisibleTo(&dialog));
    EXPECT_FALSE(message->text().isEmpty());
    EXPECT_THROW(session.SQLConnection(), platform::AppError);
}

INSTANTIATE_TEST_SUITE_P(Entries, LogOnEntries,
                         ::testing::Values(Entry{"Right", "1001", "PHARMA", true},
                                           Entry{"TypedInCapitals", "1001", "pharma", true},
                                           Entry{"BlanksAroundNumber", " 1001 ", "PHARMA", true},
                                           Entry{"WrongPassword", "1001", "PHARM", false},
                                           Entry{"NoPassword", "1001", "", false},
                                           Entry{"NoEmployee", "", "PHARMA", false},
                                           Entry{"QuoteInNumber", "x' or 1=1 --", "PHARMA", false},
                                           Entry{"QuoteInPassword", "1001", "' OR '1'='1", false},
                                           Entry{"QuotesInBoth", "x' or 1=1 --", "x' or 1=1 --",
                                                 false},
                                           Entry{"OtherDepartment", "2001", "NURSE", false}),
                         [](const auto& testParam) { return std::string(testParam.param.name); });

TEST_F(LogOnTest, WrongPasswordThenRightOneLogsOn) {
    suite::LogOnDialog dialog(session);
    dialog.show();
    auto* emplNo = child<QLineEdit>(dialog, "txtEmplNo");
    auto* pwd = child<QLineEdit>(dialog, "txtPassword");
    QTest::keyClicks(emplNo, "1001");
    QTest::keyClick(emplNo, Qt::Key_Return);
    QTest::keyClicks(pwd, "WRONG");
    QTest::keyClick(pwd, Qt::Key_Return);
    ASSERT_FALSE(session.Connected());
    EXPECT_EQ(child<QLabel>(dialog, "lblMessage")->text(),
              "The employee number or password is not correct.");
    // The password is selected for retyping; the employee number stays.
    EXPECT_EQ(dialog.focusWidget(), pwd);
    EXPECT_EQ(emplNo->text(), "1001");

    QTest::keyClicks(pwd, "PHARMA");
    QTest::keyClick(pwd, Qt::Key_Return);
    EXPECT_TRUE(session.Connected());
    EXPECT_FALSE(dialog.isVisible());
}

// Every caption shows whole, also with a refusal on the dialog (PHARMACY_SCREENSHOTS keeps the
// pictures).
TEST_F(LogOnTest, CaptionsShowWhole) {
    suite::LogOnDialog dialog(session);
    dialog.show();
    const QString pictures = qEnvironmentVariable("PHARMACY_SCREENSHOTS", scratch.path());
    EXPECT_TRUE(support::savePng(dialog, QDir(pictures).filePath("LogOnDialog.png")));
    EXPECT_EQ(support::cutCaptions(dialog), QStringList());

    QTest::keyClicks(child<QLineEdit>(dialog, "txtEmplNo"), "1001");
    auto* pwd = child<QLineEdit>(dialog, "txtPassword");
    QTest::keyClicks(pwd, "WRONG");
    QTest::keyClick(pwd, Qt::Key_Return);
    ASSERT_FALSE(session.Connected());
    EXPECT_TRUE(support::savePng(dialog, QDir(pictures).filePath("LogOnDialog-refused.png")));
    EXPECT_EQ(support::cutCaptions(dialog), QStringList());
}

// A refusal shows whole however long it is: the dialog grows for it, up to the screen's height,
// and beyond that the message scrolls to its end; a short one afterwards brings the dialog back to
// its size. (A folder named in many words stands in for a long refusal, as the split brain's is.)
TEST_F(LogOnTest, ARefusalShowsWholeHoweverLong) {
    const auto missingFolder = [&](int words) {
        QStringList path;
        for (int i = 0; i < words; ++i)
            path << QStringLiteral("ward %1 pharmacy store").arg(i);
        return QDir(scratch.path()).filePath(path.join(QLatin1Char(' ')));
    };
    // Laid out whole, and what of it the dialog lets be seen.
    const auto laidOutWhole = [](QLabel& label) {
        return label.height() >= label.heightForWidth(label.width()) &&
               label.width() >= label.minimumSizeHint().width();
    };
    const auto seen = [](QLabel& label) { return label.visibleRegion().boundingRect(); };
    const QString ours = folder->path();
    suite::LogOnDialog dialog(session);
    dialog.show();
    const QSize designed = dialog.size();
    auto* message = child<QLabel>(dialog, "lblMessage");
    const QRect screen = dialog.screen()->availableGeometry();
    const QString pictures = qEnvironmentVariable("PHARMACY_SCREENSHOTS", scratch.path());

    // As long as the split brain's refusal (six lines and more): all of it in sight at once.
    qputenv("PHARMACY_DATA", missingFolder(12).toLocal8Bit());
    typeDemoLogOn(dialog);
    ASSERT_TRUE(message->text().contains("cannot be found")) << message->text().toStdString();
    EXPECT_TRUE(laidOutWhole(*message))
        << message->height() << " for " << message->heightForWidth(message->width());
    EXPECT_EQ(seen(*message), message->rect());
    EXPECT_EQ(dialog.width(), designed.width());
    EXPECT_TRUE(support::savePng(dialog, QDir(pictures).filePath("LogOnDialog-long-refusal.png")));

    // Longer than the screen is high: the dialog stays on the screen, and the message scrolls to
    // its last line.
    qputenv("PHARMACY_DATA", missingFolder(400).toLocal8Bit());
    QTest::keyClick(child<QLineEdit>(dialog, "txtPassword"), Qt::Key_Return);
    EXPECT_TRUE(laidOutWhole(*message));
    EXPECT_LE(dialog.frameGeometry().height(), screen.height());
    QWidget* up = message->parentWidget();
    while (up && !qobject_cast<QScrollArea*>(up))
        up = up->parentWidget();
    auto* area = qobject_cast<QScrollArea*>(up);
    ASSERT_NE(area, nullptr) << "nothing scrolls the message";
    EXPECT_LT(seen(*message).height(), message->height());
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    EXPECT_EQ(seen(*message).bottom(), message->rect().bottom());

    // A short one: the dialog as it was.
    qputenv("PHARMACY_DATA", ours.toLocal8Bit());
    auto* password = child<QLineEdit>(dialog, "txtPassword");
    password->clear();
    QTest::keyClicks(password, "WRONG");
    QTest::keyClick(password, Qt::Key_Return);
    EXPECT_EQ(message->text(), "The employee number or password is not correct.");
    EXPECT_EQ(seen(*message), message->rect());
    EXPECT_EQ(dialog.size(), designed);
}

TEST_F(LogOnTest, EscLeavesTheSessionUnconnected) {
    modals.on<suite::LogOnDialog>([](suite::LogOnDialog& dialog) {
        dialog.show();
        auto* emplNo = dialog.findChild<QLineEdit*>("txtEmplNo");
        QTest::keyClicks(emplNo, "1001");
        QTest::keyClick(emplNo, Qt::Key_Escape);
        return dialog.result();
    });
    session.ShowMain();
    EXPECT_FALSE(session.Connected());
    EXPECT_THROW(session.SQLConnection(), platform::AppError);
}

TEST_F(LogOnTest, CancelByKeyboardAfterAFailedTryLeavesTheSessionUnconnected) {
    modals.on<suite::LogOnDialog>([](suite::LogOnDialog& dialog) {
        dialog.show();
        auto* emplNo = dialog.findChild<QLineEdit*>("txtEmplNo");
        auto* pwd = dialog.findChild<QLineEdit*>("txtPassword");
        QTest::keyClicks(emplNo, "1001");
        QTest::keyClicks(pwd, "NOPE");
        QTest::keyClick(pwd, Qt::Key_Return);
        // Tab past Log On to Cancel and press Enter there.
        QTest::keyClick(pwd, Qt::Key_Tab);
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(dialog.focusWidget(), dialog.findChild<QWidget*>("cmdCancel"));
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
        return dialog.result();
    });
    session.ShowMain();
    EXPECT_FALSE(session.Connected());
}

TEST_F(LogOnTest, SettingNamesTheFolderBeforeTheEnvironment) {
    qputenv("PHARMACY_DATA", QDir(scratch.path()).filePath("nowhere").toLocal8Bit());
    platform::settings::SaveSetting("Session", "DataFolder", folder->path());
    support::logOnAs(modals, "1001", "PHARMA");
    session.ShowMain();
    EXPECT_TRUE(session.Connected());
}

struct BadFolder {
    const char* name;
    bool create;      // the folder exists, empty
    const char* told; // part of the message on the dialog
};
void PrintTo(const BadFolder& b, std::ostream* os) {
    *os << b.name;
}

class LogOnBadFolder : public LogOnTest, public ::testing::WithParamInterface<BadFolder> {};

// A folder that is missing or holds no hospital database is told on the dialog, at once and
// again at the log-on, and nothing is created in it.
TEST_P(LogOnBadFolder, IsToldOnTheDialog) {
    const BadFolder b = GetParam();
    const QString path = QDir(scratch.path()).filePath(b.name);
    if (b.create)
        QDir().mkpath(path);
    qputenv("PHARMACY_DATA", path.toLocal8Bit());

    suite::LogOnDialog dialog(session);
    dialog.show();
    auto* message = child<QLabel>(dialog, "lblMessage");
    EXPECT_TRUE(message->text().contains(b.told)) << message->text().toStdString();
    EXPECT_TRUE(child<QLabel>(dialog, "lblDataFolder")->text().contains(b.name));

    message->clear();
    typeDemoLogOn(dialog);
    EXPECT_FALSE(session.Connected());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(message->text().contains(b.told)) << message->text().toStdString();
    if (b.create)
        EXPECT_TRUE(QDir(path).isEmpty());
    else
        EXPECT_FALSE(QDir(path).exists());
}

INSTANTIATE_TEST_SUITE_P(Folders, LogOnBadFolder,
                         ::testing::Values(BadFolder{"missing", false, "cannot be found"},
                                           BadFolder{"empty", true,
                                                     "does not hold a hospital database"}),
                         [](const auto& testParam) { return std::string(testParam.param.name); });

TEST_F(LogOnTest, NoFolderSetIsToldOnTheDialog) {
    qunsetenv("PHARMACY_DATA");
    suite::LogOnDialog dialog(session);
    dialog.show();
    EXPECT_TRUE(child<QLabel>(dialog, "lblMessage")->text().contains("No hospital data folder"));
    EXPECT_EQ(child<QLabel>(dialog, "lblDataFolder")->text(), "(not set)");
}

// A server reached over the network without a verified encrypted connection is warned of when
// the dialog opens; a verified one is not.
TEST_F(LogOnTest, AnUnverifiedServerConnectionIsWarnedOf) {
    qunsetenv("PGSSLMODE");
    for (const char* mode : {"require", "verify-full"}) {
        qputenv("PHARMACY_DATA",
                QByteArray("postgresql://pharmacy@db.hospital.invalid/hospital?sslmode=") + mode);
        suite::LogOnDialog dialog(session);
        dialog.show();
        auto* message = child<QLabel>(dialog, "lblMessage");
        if (QByteArray(mode) == "require") {
            EXPECT_TRUE(message->isVisible());
            EXPECT_TRUE(message->text().contains("not verified (sslmode=require)"))
                << message->text().toStdString();
        } else {
            EXPECT_FALSE(message->isVisible()) << message->text().toStdString();
        }
    }
}

// A server's address the driver cannot read, or one with a mistyped scheme (which is no folder
// either), is refused at the log-on without its password, which the driver's own message quotes.
TEST_F(LogOnTest, AnUnusableServerAddressIsToldWithoutItsPassword) {
    struct Case {
        const char* location;
        const char* told;
    };
    for (const Case& c :
         {Case{"postgresql://app:s3cret@[bad/hospital", "Cannot connect"},
          Case{"postgresq://ws:s3cret@db.hospital.invalid/hospital",
               "must begin with postgresql://"},
          Case{"pgsql://ws:s3cret@db.hospital.invalid/hospital", "must begin with postgresql://"},
          // Read by the driver as a database's name on its default server.
          Case{"POSTGRESQL://ws:s3cret@db.hospital.invalid/hospital",
               "must begin with postgresql://, in small letters"},
          // Read by the driver as a user name that holds the password, of
          // the server "et".
          Case{"postgresql://db.hospital.invalid?user=ws&password=s3cret@et",
               "reads its ? as part of a user name or password"},
          // Read by the driver as a database's name, the mark as one of its characters.
          Case{"postgresql:\u200B//ws:s3cret@db.hospital.invalid/hospital",
               "postgresql:<U+200B>//ws:****@db.hospital.invalid/hospital cannot be used: it holds "
               "a character that shows nothing (U+200B)"},
          Case{"postgresql\u00AD://ws:s3cret@db.hospital.invalid/hospital", "(U+00AD)"},
          Case{"postgresql:/\u2060/ws:s3cret@db.hospital.invalid/hospital", "(U+2060)"},
          // Read by the driver as a keyword it does not know, quoted in its message.
          Case{"postgresql://db.hospital.invalid/hospital?sslmode=require&\u200Bpassword=s3cret",
               "require&<U+200B>password=**** cannot be used"}}) {
        qputenv("PHARMACY_DATA", c.location);
        suite::LogOnDialog dialog(session);
        dialog.show();
        typeDemoLogOn(dialog);
        EXPECT_FALSE(session.Connected());
        const QString message = child<QLabel>(dialog, "lblMessage")->text();
        EXPECT_TRUE(message.contains(c.told)) << c.location << ": " << message.toStdString();
        EXPECT_FALSE(message.contains("s3cret")) << message.toStdString();
        EXPECT_FALSE(message.contains("cannot be found")) << message.toStdString();
        EXPECT_FALSE(child<QLabel>(dialog, "lblDataFolder")->toolTip().contains("s3cret"));
        EXPECT_FALSE(child<QLabel>(dialog, "lblDataFolder")->text().contains("s3cret"));
    }
}

// A data folder setting pasted from a text that began with a byte order mark (or another mark
// that shows nothing) is the address it holds, as the earlier version read it: on a server it logs
// on. One with a mark inside is an address too, shown with the mark's code. No message shows the
// address's password, whatever the text was taken for: a folder's too.
TEST_F(LogOnTest, AnAddressAfterAMarkIsTheServersAndNoMessageShowsItsPassword) {
    const QByteArray address =
        "postgresql://owner:S3cretPw@db.hospital.invalid/hospital?connect_timeout=1";
    struct Case {
        QByteArray setting;
        const char* shown; // in the dialog's data folder label
    };
    for (const Case& c :
         {Case{"\xEF\xBB\xBF" + address, "postgresql://owner:****@db.hospital.invalid"},
          Case{"\xE2\x80\x8B\xE2\x81\xA6" + address, "postgresql://owner:****@db.hospital.invalid"},
          Case{"x\xEF\xBB\xBF" + address, "x<U+FEFF>postgresql://owner:****@db.hospital.invalid"},
          Case{"postgresql:\xE2\x80\x8B//owner:S3cretPw@db.hospital.invalid/hospital",
               "postgresql:<U+200B>//owner:****@db.hospital.invalid"},
          Case{"/srv/postgresql:/\xE2\x81\xA0/owner:S3cretPw@db.hospital.invalid",
               "owner:****@db.hospital.invalid"}}) {
        SCOPED_TRACE(c.setting.toStdString());
        QFile settings(platform::settings::filePath());
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
        settings.write("[Session]\nDataFolder=" + c.setting + "\n");
        settings.close();
        suite::LogOnDialog dialog(session);
        dialog.show();
        typeDemoLogOn(dialog);
        EXPECT_FALSE(session.Connected());
        const QString message = child<QLabel>(dialog, "lblMessage")->text();
        EXPECT_FALSE(message.isEmpty());
        EXPECT_FALSE(message.contains("S3cretPw")) << message.toStdString();
        const QLabel* shown = child<QLabel>(dialog, "lblDataFolder");
        EXPECT_TRUE(shown->toolTip().contains(QLatin1String(c.shown)))
            << shown->toolTip().toStdString();
        EXPECT_FALSE(shown->toolTip().contains("S3cretPw"));
        EXPECT_FALSE(shown->text().contains("S3cretPw"));
    }
    if (folder->engine() != db::Engine::PostgreSQL)
        return;
    QFile settings(platform::settings::filePath());
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
    settings.write("[Session]\nDataFolder=\xEF\xBB\xBF" + folder->path().toUtf8() + "\n");
    settings.close();
    suite::LogOnDialog dialog(session);
    dialog.show();
    typeDemoLogOn(dialog);
    EXPECT_TRUE(session.Connected()) << child<QLabel>(dialog, "lblMessage")->text().toStdString();
}

// Five wrong passwords in a row: the dialog says in words that the employee must wait, and the
// right password does not let him in before then.
TEST_F(LogOnTest, ManyWrongPasswordsInARowAreToldInWords) {
    suite::LogOnDialog dialog(session);
    dialog.show();
    auto* message = child<QLabel>(dialog, "lblMessage");
    auto* password = child<QLineEdit>(dialog, "txtPassword");
    QTest::keyClicks(child<QLineEdit>(dialog, "txtEmplNo"), "1001");
    const auto tryPassword = [&](const char* typed) {
        password->clear();
        QTest::keyClicks(password, typed);
        QTest::keyClick(password, Qt::Key_Return);
    };
    for (int i = 0; i < 5; ++i) {
        tryPassword("WRONG");
        EXPECT_EQ(message->text(), "The employee number or password is not correct.");
    }
    tryPassword("PHARMA");
    EXPECT_FALSE(session.Connected());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(message->text().startsWith(
        "Too many wrong passwords were given for employee 1001. Please wait "))
        << message->text().toStdString();
}

// The settings file as the README writes it, by hand: every key it names reads with the value it
// shows, a comma included (an unquoted value holding one is a list to the INI reader), and the
// log-on shows the hospital it names.
TEST_F(LogOnTest, TheSettingsTheReadmeShowsAreReadAsWritten) {
    qunsetenv("PHARMACY_DATA");
    const QString labels = QStringLiteral("/srv/pharmacy/labels, ward 3");
    for (const char* value :
         {"/srv/pharmacy/hospital",
          "postgresql://db1.hospital.lan/hospital?sslmode=verify-full&sslrootcert=/etc/pharmacy/"
          "hospital-ca.crt",
          "postgresql://db1.hospital.lan,db2.hospital.lan/hospital?target_session_attrs=read-write",
          "postgresql://ward3_pc@host1:5432,host2:5432/hospital?target_session_attrs=read-write",
          "postgresql:///hospital?host=/run/postgresql"}) {
        SCOPED_TRACE(value);
        QFile file(platform::settings::filePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray("[Session]\nDataFolder=") + value +
                   "\n[Workstation]\nHostID=PHARMA-01\n[PdfPrinters]\nBarcode=" + labels.toUtf8() +
                   "\n[Printer]\nBarcode=1\n");
        file.close();

        EXPECT_EQ(suite::configuredDataFolder(), QString::fromLatin1(value));
        EXPECT_EQ(platform::settings::GetSetting("Workstation", "HostID"), "PHARMA-01");
        EXPECT_EQ(platform::settings::GetSetting("Printer", "Barcode"), "1");
        bool found = false;
        for (const platform::printing::Printer& printer : platform::printing::printers())
            if (printer.deviceName == QLatin1String("Barcode")) {
                found = true;
                EXPECT_EQ(printer.pdfFolder, labels);
            }
        EXPECT_TRUE(found);

        suite::LogOnDialog dialog(session);
        dialog.show();
        EXPECT_EQ(child<QLabel>(dialog, "lblDataFolder")->toolTip(),
                  db::Connection::displayLocation(QString::fromLatin1(value)));
        EXPECT_FALSE(child<QLabel>(dialog, "lblMessage")->text().contains("No hospital data"));
    }
}

TEST_F(LogOnTest, EmployeeNumberIsTypedInCapitals) {
    suite::LogOnDialog dialog(session);
    dialog.show();
    auto* emplNo = child<QLineEdit>(dialog, "txtEmplNo");
    QTest::keyClicks(emplNo, "ph-7a");
    EXPECT_EQ(emplNo->text(), "PH-7A");
    EXPECT_EQ(emplNo->maxLength(), 15);
    EXPECT_EQ(child<QLineEdit>(dialog, "txtPassword")->echoMode(), QLineEdit::Password);
}

} // namespace
