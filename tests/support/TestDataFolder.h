#pragma once

#include "platform/db/Recordset.h"

#include <QTemporaryDir>
#include <QVariantMap>
#include <memory>

namespace db {
class Connection;
}

namespace support {

// A hospital data folder of its own for one test: the schema and the small demo hospital,
// copied from one made once per test program. While it lives, PHARMACY_DATA names it and the
// per-user settings are a fresh file beside it.
class TestDataFolder {
public:
    TestDataFolder();
    ~TestDataFolder();
    TestDataFolder(const TestDataFolder&) = delete;
    TestDataFolder& operator=(const TestDataFolder&) = delete;

    QString path() const;
    // An open connection of the test's own to the folder.
    db::Connection& connection();

    int exec(const QString& sql, const QVariantList& params = {});
    db::Recordset query(const QString& sql, const QVariantList& params = {});
    // Inserts one row: column names as keys ("PASSWORD.tbpasswordmain", {{"EmployeeID", "7"}}).
    void addRow(const QString& table, const QVariantMap& values);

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
    std::shared_ptr<db::Connection> connection_;
};

} // namespace support
