/*
 * Looks up one doctor by code and keeps the code and display name on the component.
 */
#include "suite/DoctorComponent.h"

#include "platform/db/Connection.h"
#include "suite/ComponentSql.h"

namespace suite {

// Trims the code. An empty code returns false without a query; an unknown code returns false after
// one. In both cases DoctorCode and DoctorName are left as they were. The display name is built in
// SQL by sql::personName on alias d.
bool DoctorComponent::Search(const QVariant& doctorCode) {
    db::Connection& c = connection();
    const QString code = doctorCode.toString().trimmed();
    if (code.isEmpty())
        return false;
    const db::Recordset rs = c.open(QStringLiteral("SELECT d.DoctorID, %1 AS DoctorName "
                                                   "FROM Build_File.tbcodoctor d "
                                                   "WHERE d.DoctorID = ?")
                                        .arg(sql::personName(QStringLiteral("d"))),
                                    {code});
    if (rs.recordCount() == 0)
        return false;
    DoctorCode = rs.text(QStringLiteral("DoctorID"));
    DoctorName = rs.text(QStringLiteral("DoctorName"));
    return true;
}

} // namespace suite
