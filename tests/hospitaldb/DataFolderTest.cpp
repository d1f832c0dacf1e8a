/*
 * Tests for making a data folder. initDataFolder must lay down one file per database and a
 * settings file holding a thirteen-letter cipher key and a seed. The folder and its files get
 * owner-only modes, or group modes when a group is named, and later journals keep those modes. A
 * folder that already holds a hospital file, a plain file or an empty path is refused, while an
 * empty folder is accepted. A final check confirms the schema has the columns the program reads.
 */
#include "hospitaladmin/DataFolder.h"
#include "hospitaldb/Schema.h"
#include "platform/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "support/TestDataFolder.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Each test gets its own temporary directory; folder() only names a path inside it and creates
// nothing.
class DataFolderTest : public ::testing::Test {
protected:
    QString folder(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

// LIMIT 0 asks for no rows; only the result's field names are used.
QStringList columnsOf(db::Connection& c, const QString& database, const QString& table) {
    return c.open(QStringLiteral("SELECT * FROM %1.%2 LIMIT 0").arg(database, table)).fieldNames();
}

TEST_F(DataFolderTest, InitMakesTheSevenDatabasesAndTheFolderSettings) {
    const QString f = folder(QStringLiteral("hospital"));
    hospitaldb::initDataFolder(f);

    // Each name in db::kDatabases must appear in the folder as that name plus ".db".
    for (const QString& name : db::kDatabases)
        EXPECT_TRUE(QFile::exists(QDir(f).filePath(name + QStringLiteral(".db"))))
            << name.toStdString();
    ASSERT_TRUE(QFile::exists(hospitaldb::settingsFile(f)));
    // The key must be exactly thirteen capital letters and the seed must lie within 0 to 254
    // inclusive.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Z]{13}$"))
                    .match(hospitaldb::cipherKey(f))
                    .hasMatch())
        << hospitaldb::cipherKey(f).toStdString();
    EXPECT_GE(hospitaldb::cipherSeed(f), 0);
    EXPECT_LE(hospitaldb::cipherSeed(f), 254);

    // Every database carries its schema version, Radiology included.
    auto c = db::Connection::openFolder(f);
    for (const QString& name : db::kDatabases)
        EXPECT_EQ(hospitaldb::schema::version(*c, name), hospitaldb::schema::kVersion)
            << name.toStdString();
    // The schema can be applied again to an initialised folder.
    EXPECT_NO_THROW(hospitaldb::applySchema(*c));
}

// The folder and all in it are its owner's, or its owner's and the pharmacy group's: the cipher key
// and the password table are nobody else's, nor are the journals a posting leaves later.
TEST_F(DataFolderTest, TheFolderIsItsOwnersAloneOrItsGroups) {
    // The process's own effective group is one it surely belongs to, so init can give the folder
    // to it without needing privileges.
    const QString ownGroup = QString::fromLocal8Bit(::getgrgid(::getegid())->gr_name);
    struct Case {
        QString group;
        unsigned folder, files, ini;
    };
    // Without a group, the folder is 0700 and files are 0600, the settings file included. With a
    // group, the folder is 02770; its setgid bit makes files created later take the folder's
    // group. Files are then 0660, and the settings file is 0640: the group can read it but not
    // write it.
    const Case cases[] = {{QString(), 0700, 0600, 0600}, {ownGroup, 02770, 0660, 0640}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group.toStdString());
        const QString f =
            folder(c.group.isEmpty() ? QStringLiteral("own") : QStringLiteral("group"));
        hospitaldb::initDataFolder(f, c.group);
        {
            auto conn = db::Connection::openFolder(f);
            // A committed posting makes the engine leave journal files behind. Those files must
            // get the same modes as the ones init made; Station.db-journal is required to appear
            // below.
            db::Transaction posting(*conn);
            conn->execute(
                QStringLiteral("INSERT INTO Inventory.tbPharmaSwitch (IDKey) VALUES ('99')"));
            conn->execute(QStringLiteral("INSERT INTO Station.tbnursecommunicationfile (IdNum) "
                                         "VALUES ('1')"));
            posting.commit();
        }
        const auto modeOf = [](const QString& path) {
            struct stat info {};
            EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
            // Masking with 07777 keeps the setuid, setgid and sticky bits, so the folder's 02770
            // is compared exactly.
            return unsigned(info.st_mode) & 07777;
        };
        EXPECT_EQ(modeOf(f), c.folder);
        const QStringList files = QDir(f).entryList(QDir::Files);
        EXPECT_TRUE(files.contains(QStringLiteral("Station.db-journal")))
            << files.join(' ').toStdString();
        // hospital.ini is the only file expected to carry the settings mode; every other file,
        // journals included, carries the files mode.
        for (const QString& file : files)
            EXPECT_EQ(modeOf(QDir(f).filePath(file)),
                      file == QLatin1String("hospital.ini") ? c.ini : c.files)
                << file.toStdString();
    }

    // An unknown group is refused before anything is written, so the folder must not be left
    // behind.
    EXPECT_THROW(hospitaldb::initDataFolder(folder(QStringLiteral("none")),
                                            QStringLiteral("no-such-pharmacy-group")),
                 platform::AppError);
    EXPECT_FALSE(QDir(folder(QStringLiteral("none"))).exists());
}

TEST_F(DataFolderTest, EveryFolderGetsAKeyOfItsOwn) {
    hospitaldb::initDataFolder(folder(QStringLiteral("a")));
    hospitaldb::initDataFolder(folder(QStringLiteral("b")));
    EXPECT_NE(hospitaldb::cipherKey(folder(QStringLiteral("a"))),
              hospitaldb::cipherKey(folder(QStringLiteral("b"))));
}

TEST_F(DataFolderTest, InitRefusesAFolderThatHoldsAHospitalAndAFile) {
    const QString f = folder(QStringLiteral("hospital"));
    hospitaldb::initDataFolder(f);
    const QString key = hospitaldb::cipherKey(f);
    // A second init on an initialised folder is refused, and the refusal must not overwrite the
    // key already there.
    EXPECT_THROW(hospitaldb::initDataFolder(f), platform::AppError);
    EXPECT_EQ(hospitaldb::cipherKey(f), key); // the existing key is kept

    // One database file is enough to refuse.
    const QString partial = folder(QStringLiteral("partial"));
    QDir().mkpath(partial);
    // An empty Station.db alone is enough for the folder to count as holding a hospital.
    QFile(QDir(partial).filePath(QStringLiteral("Station.db"))).open(QIODevice::WriteOnly);
    try {
        hospitaldb::initDataFolder(partial);
        FAIL() << "a folder with Station.db was initialised";
    } catch (const platform::AppError& e) {
        // The refusal's message must name the file that caused it.
        EXPECT_TRUE(e.description().contains(QStringLiteral("Station.db"))) << e.what();
    }
    // Being refused leaves no settings file in the partial folder.
    EXPECT_FALSE(QFile::exists(hospitaldb::settingsFile(partial)));

    const QString file = folder(QStringLiteral("plain.txt"));
    QFile(file).open(QIODevice::WriteOnly);
    // A path naming a plain file is refused, and so is an empty path.
    EXPECT_THROW(hospitaldb::initDataFolder(file), platform::AppError);
    EXPECT_THROW(hospitaldb::initDataFolder(QString()), platform::AppError);

    // An existing empty folder is fine.
    const QString empty = folder(QStringLiteral("empty"));
    QDir().mkpath(empty);
    EXPECT_NO_THROW(hospitaldb::initDataFolder(empty));
}

// On the engine the tests run on.
TEST_F(DataFolderTest, TablesCarryTheColumnsTheProgramUses) {
    support::TestDataFolder hospital(support::TestDataFolder::Content::Schema);
    // Each listed table is checked only for the columns named here; other columns may also exist.
    db::Connection* c = &hospital.connection(); // the owner's: it reads the password column too
    struct Expected {
        const char* database;
        const char* table;
        QStringList columns;
    };
    const Expected tables[] = {
        {"PASSWORD",
         "tbpasswordmain",
         {"EmployeeID", "DepartmentID", "Password", "Name", "Initials", "Rights", "Right_Code1",
          "Right_Code2"}},
        {"Inventory", "tbPharmaOptions", {"CommunicationTimer", "SeniorCitizenDiscount"}},
        {"Inventory", "tbPharmaSwitch", {"IDKey", "KeyValue"}},
        {"Patient_Data",
         "tbHospitalInfo",
         {"Company", "Address1", "SeniorDiscount", "CashEmployeeDiscount",
          "CashEmployeeDiscount2"}},
        {"Inventory",
         "tbInvStockCard",
         {"RefNum", "IdNum", "HospNum", "ItemID", "SummaryCode", "CreditMemoNum", "Lotnumber",
          "RxNumber", "s2number", "VerifyID", "remarks", "Amount", "CashIDnum", "HostID"}},
        {"Inventory",
         "tbInvMaster",
         {"ItemID", "ItemName", "ItemDesc", "Barcode", "IsSeniorDiscounted", "ItemStatus",
          "ItemClassificationID"}},
        {"Inventory", "tbPharmaMaxCharges", {"MaxCharges"}},
        {"Patient_Data",
         "tbPatient",
         {"IDNum", "BillingDate", "LateCharges", "PharmaSeniorDiscounted"}},
        {"Patient_Data", "tbOutPatient", {"IDNum", "LateCharges", "PharmaSeniorDiscounted"}},
        {"Patient_Data", "tbPatient2", {"IdNum", "PatientsMed"}},
        {"Patient_Data", "tbMaster", {"HospNum", "SeniorCitizenID", "SCBookletNumber"}},
        {"Build_File", "tbcodoctor", {"DoctorID", "s2number"}},
        {"Build_File", "tbCoCompany", {"AccountNum", "Company", "Class"}},
        {"Build_File", "tbcodosage", {"DosageID", "Frequency"}},
        {"Billing", "tbAssessmentNum", {"AssessmentNum"}},
        {"Billing", "tbCashCommunication", {"Refnum", "RecordStatus"}},
        {"Station",
         "tbnursecommunicationfile",
         {"RequestNum", "IdNum", "ItemID", "Quantity", "DosageID", "DoctorID", "StationID",
          "RevenueID", "RecordStatus", "RequestDate", "PatientType", "ReferenceNum"}},
    };
    for (const Expected& t : tables) {
        const QStringList have =
            columnsOf(*c, QString::fromLatin1(t.database), QString::fromLatin1(t.table));
        // Names are compared case-insensitively, so a column stored as "IdNum" satisfies an
        // expected "IDNum".
        for (const QString& column : t.columns)
            EXPECT_TRUE(have.contains(column, Qt::CaseInsensitive))
                << t.database << "." << t.table << " lacks " << column.toStdString();
    }
}

} // namespace
