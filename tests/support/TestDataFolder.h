#pragma once

#include "platform/db/Recordset.h"

#include <QTemporaryDir>
#include <QVariantMap>
#include <memory>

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
// What the engine says of a table that is not there ("no such table", "does not exist").
QString noSuchTableText();

// A hospital of its own for one test: a data folder, or a database of its own on the test
// server, with the schema and (by default) the small demo hospital, copied from one made once.
// While it lives, PHARMACY_DATA names it and the per-user settings are a fresh file beside it.
class TestDataFolder {
public:
    enum class Content {
        Demo,   // the small demo hospital
        Schema, // the tables, no rows
        Bare,   // the seven empty databases, no tables
    };

    explicit TestDataFolder(Content content = Content::Demo);
    ~TestDataFolder();
    TestDataFolder(const TestDataFolder&) = delete;
    TestDataFolder& operator=(const TestDataFolder&) = delete;

    // The hospital's location: the data folder, or the test database's URL.
    QString path() const;
    db::Engine engine() const;
    // An open connection of the test's own to the hospital.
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

    // The demo log-on.
    static inline const QString kDemoEmployee = QStringLiteral("1001");
    static inline const QString kDemoPassword = QStringLiteral("PHARMA");

private:
    QTemporaryDir dir_;
    QString previousSettings_;
    QString location_;
    QString database_; // on the test server
    std::shared_ptr<db::Connection> connection_;
};

} // namespace support
