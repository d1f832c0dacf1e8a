#pragma once

#include "platform/db/Recordset.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>
#include <memory>
#include <optional>

namespace db {
class Connection;
enum class Engine;
} // namespace db

namespace support {

// The engine the tests run on: a PostgreSQL server when PHARMACY_TEST_SERVER names one (the URL
// of a database to connect to while making others, "postgresql:///postgres?host=/tmp/pg"), else
// the embedded engine.
db::Engine testEngine();
QString testServer();
// The role the program logs on to the test server as, a workstation's log-in, and the group it
// is a member of (scripts/test-server makes both; each test hospital grants them what
// pharmacy-db grant gives).
inline const QString kWorkstationRole = QStringLiteral("pharmacy_workstation");
inline const QString kWorkstationGroup = QStringLiteral("pharmacy_workstations");
// A server URL with another role to log on as.
QString urlAs(const QString& url, const QString& role);
// What the engine says of a table that is not there ("no such table", "does not exist").
QString noSuchTableText();

// A hospital of its own for one test: a data folder, or a database of its own on the test
// server, with the schema and (by default) the small demo hospital, copied from one made once.
// While it lives, PHARMACY_DATA names it and the per-user settings are a fresh file beside it.
class TestDataFolder {
public:
    enum class Content {
        Demo,     // the small demo hospital
        FullDemo, // the demo hospital of `pharmacy-db init --demo`
        Schema,   // the tables, no rows
        Bare,     // the seven empty databases, no tables
    };

    explicit TestDataFolder(Content content = Content::Demo);
    ~TestDataFolder();
    TestDataFolder(const TestDataFolder&) = delete;
    TestDataFolder& operator=(const TestDataFolder&) = delete;

    // The hospital's location: the data folder, or the test database's URL as the workstations
    // log on to it (the workstation role; a bare database's owner, since nothing is granted on
    // it).
    QString path() const;
    db::Engine engine() const;
    // An open connection of the test's own to the hospital; on a server as the owner who
    // installed it, so that it may arrange what the program may not (the rows of the password
    // table, faults, tables taken away).
    db::Connection& connection();
    // A new connection to it (another workstation).
    std::shared_ptr<db::Connection> connect() const;

    int exec(const QString& sql, const QVariantList& params = {});
    db::Recordset query(const QString& sql, const QVariantList& params = {});
    // Inserts one row: column names as keys ("PASSWORD.tbpasswordmain", {{"EmployeeID", "7"}}).
    void addRow(const QString& table, const QVariantMap& values);

    // Makes the database refuse writes to `table` ("Inventory.tbInvStockCard") with `message`, as
    // a rule of the server or a full disk would: `event` is "INSERT", "UPDATE" or "UPDATE OF Col";
    // `when`, if given, a condition on the new row ("NEW.ItemID = '880003'"). allow() undoes it.
    void refuse(const QString& name, const QString& table, const QString& event,
                const QString& message, const QString& when = {});
    void allow(const QString& name, const QString& table);

    // A password as the folder's password table stores it.
    QString encipher(const QString& plain) const;
    void addEmployee(const QString& employeeId, const QString& departmentId,
                     const QString& password, const QString& name, const QString& initials,
                     const QString& rights = QStringLiteral("A"));

    // An item of the item master with its stock and prices at each of `locations`. What is left
    // unset is the tables' own default (NULL for a barcode, description or generic).
    struct Item {
        QString id;
        QString name;
        QVariant desc = {};
        QVariant barcode = {};
        QVariant generic = {};
        double stock = 0;
        double priceIn = 0;
        std::optional<double> priceOut = {}; // the in-patient price unless given
        bool inactive = false;
        bool regulated = false;                         // the doctor needs an S2 number
        bool labelPerUnit = false;                      // one label a unit instead of one a line
        QStringList locations = {QStringLiteral("20")}; // the pharmacy; none: the master alone
        QVariantMap master = {};                        // further item-master columns
        QVariantMap stockRow = {};                      // further columns of each stock row
    };
    void addItem(const Item& item);
    // The item's stock on hand at the location (0 when it has no stock row there).
    double stockOnHand(const QString& itemId, const QString& location = QStringLiteral("20"));

    // An admission (Patient_Data.tbPatient) and, when a last name is given, its patient's master
    // row. What is left unset stays NULL (or the column's default).
    struct Admission {
        QString id = {};      // the admission number
        QString hospNum = {}; // "H" and the admission number unless given
        QString last = {};
        QString first = {};
        QString middle = {};
        QString sex = {};
        QString age = {};
        QString admitted = {}; // "yyyy-MM-dd hh:mm:ss"
        QString room = {};
        QString station = {};
        QString doctor = {};
        QString account = {};
        QString package = {};     // an executive package
        QString billed = {};      // the billing date; unset while no bill was made
        bool lateCharges = false; // charges allowed after the bill
        bool cashBasis = false;   // may not be charged on account
        bool senior = false;
        QVariantMap admission = {}; // further admission columns
        QVariantMap master = {};    // further columns of the patient's master row
    };
    void addAdmission(const Admission& admission);

    // The demo log-on.
    static inline const QString kDemoEmployee = QStringLiteral("1001");
    static inline const QString kDemoPassword = QStringLiteral("PHARMA");

private:
    QTemporaryDir dir_;
    QString previousSettings_;
    QString location_;
    QString ownerLocation_;
    QString database_; // on the test server
    std::shared_ptr<db::Connection> connection_;
};

} // namespace support
