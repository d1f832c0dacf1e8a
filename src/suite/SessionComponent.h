#pragma once

#include "suite/Component.h"
#include "suite/UtilityClasses.h"

#include <memory>

namespace suite {

// The suite's session: the log-on dialog, the logged-on employee and the one open connection
// every statement of the program runs on.
class SessionComponent : public Component {
public:
    using Component::Component;
    ~SessionComponent() override;

    // The password system's department whose employees may log on.
    QString PasswordDeptCode;

    // Shows the log-on dialog modally; afterwards Connected() tells whether someone logged on.
    void ShowMain();
    bool Connected() const { return connected_; }

    // The employee who logged on.
    QString EmployeeCode, EmployeeName, Initial;
    // What the report engine's table log-on is given. There is no server log-in behind the data
    // folder, so ServerPassword stays empty.
    QString ServerName, UserID, ServerPassword;

    // The open connection; throws AppError when nobody has logged on.
    db::Connection& SQLConnection() const;

    UtilityClasses utilityclasses;

    // The data folder the log-on opens.
    QString dataFolder() const;

    // Checks an employee number and password of department PasswordDeptCode, opening the data
    // folder first when needed. On success the session is connected; otherwise `message` tells
    // the user why, and nothing changes.
    bool logOn(const QString& employeeNumber, const QString& password, QString& message);

    // Drops a connection opened by a log-on that was not completed.
    void abandonLogOn();

    // Why the data folder cannot be opened, in words for the user; empty when it looks right.
    QString folderProblem() const;

private:
    bool openFolder(QString& message);

    std::shared_ptr<db::Connection> connection_;
    bool connected_ = false;
};

// The name the suite registers the session component under.
inline const QString kSessionComponentName = QStringLiteral("SessionComponent");

} // namespace suite
