/*
 * Signs a test on as the start-up does, without its windows. logOn makes either every component or
 * the session component alone, then logs on under department code "15". signIn then copies the
 * session's employee into mdlMain's globals and sets the host, any hospital name or address given,
 * and the shift.
 */
#include "support/SignIn.h"

#include "core/frmShift.h"
#include "core/mdlMain.h"
#include "suite/Component.h"

#include <gtest/gtest.h>

namespace support {
namespace {

void logOn(const SignIn& how) {
    using namespace mdlMain;
    if (how.allComponents) {
        ASSERT_TRUE(CreateComponents());
    } else {
        SessionComponent =
            suite::createComponentAs<suite::SessionComponent>(QStringLiteral("SessionComponent"));
        ASSERT_TRUE(SessionComponent);
    }
    SessionComponent->PasswordDeptCode = QStringLiteral("15");
    QString why;
    ASSERT_TRUE(SessionComponent->logOn(how.employee, how.password, why)) << why.toStdString();
    if (how.allComponents) {
        ASSERT_TRUE(ConnectAll());
        ASSERT_TRUE(LoadHospitalInfo());
    }
}

} // namespace

void signIn(const SignIn& how) {
    using namespace mdlMain;
    logOn(how);
    // A failed ASSERT returns only from logOn, so without this check signIn would go on to read
    // the session component after a refused log-on.
    if (testing::Test::HasFatalFailure())
        return;
    gstrEmployeeCode = SessionComponent->EmployeeCode;
    gstrEmployeeName = SessionComponent->EmployeeName;
    gstrEmployeeInitial = SessionComponent->Initial;
    gstrHostID = how.host;
    // An empty name or address keeps the values already in those globals.
    if (!how.hospitalName.isEmpty())
        gstrHospitalName = how.hospitalName;
    if (!how.hospitalAddress.isEmpty())
        gstrHospitalAddress = how.hospitalAddress;
    if (how.shift != 0)
        frmShift::setShift(how.shift);
}

} // namespace support
