#pragma once

#include "suite/Component.h"

#include <memory>

namespace suite {

class SessionComponent : public Component {
public:
    using Component::Component;
    QString PasswordDeptCode;
    void ShowMain();
    bool Connected() const;
    QString EmployeeCode, EmployeeName, Initial;
    QString ServerName, UserID, ServerPassword;
    db::Connection& SQLConnection() const;
};

} // namespace suite
