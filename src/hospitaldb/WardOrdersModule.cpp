#include "hospitaldb/WardOrdersModule.h"

#include "platform/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Dates.h"
#include "platform/db/Registry.h"

namespace hospitaldb {
namespace {

using db::Connection;
using db::Recordset;

QString serverNow() {
    return db::isoDateTime(platform::clock::serverNow());
}

// @IdNum, @ItemID, @Status and, from this program, the employee: the station's side. A status
// other than 'R' puts the order back in force.
Recordset nurseUpdateUnitDose(Connection& c, const QVariantList& a) {
    const QString status = argKey(a, 2).toUpper();
    if (status == QLatin1String("R"))
        c.execute(QStringLiteral("UPDATE Station.tbNurseUnitDose SET RecordStatus = 'R', "
                                 "DiscontinuedBy = ?, DiscontinuedDate = ? "
                                 "WHERE IdNum = ? AND ItemID = ? AND RecordStatus <> 'R'"),
                  {argKey(a, 3), serverNow(), argKey(a, 0), argKey(a, 1)});
    else
        c.execute(QStringLiteral("UPDATE Station.tbNurseUnitDose SET RecordStatus = ? "
                                 "WHERE IdNum = ? AND ItemID = ?"),
                  {status.isEmpty() ? QStringLiteral("A") : status, argKey(a, 0), argKey(a, 1)});
    return Recordset();
}

// @IdNum, @ItemID, @Status, @UserID: the pharmacy's side of the same order.
Recordset drugUpdateUnitDose(Connection& c, const QVariantList& a) {
    const QString status = argKey(a, 2).toUpper();
    if (status != QLatin1String("R"))
        return Recordset();
    c.execute(QStringLiteral("UPDATE Station.tbNurseUnitDose SET RecordStatus = 'R', "
                             "PharmaDiscontinuedBy = ?, PharmaDiscontinuedDate = ? "
                             "WHERE IdNum = ? AND ItemID = ? AND PharmaDiscontinuedDate IS NULL"),
              {argKey(a, 3), serverNow(), argKey(a, 0), argKey(a, 1)});
    return Recordset();
}

// The latest discontinuation of the patient's order of an item: DiscDate "MM/dd/yyyy hh:mm" and
// user, the employee's name where the password table knows the code. No row while the order was
// never discontinued.
Recordset drugDiscontinueInfo(Connection& c, const QVariantList& a) {
    const Recordset rs = c.open(
        QStringLiteral("SELECT coalesce(u.DiscontinuedDate, u.PharmaDiscontinuedDate) AS DiscDate, "
                       "coalesce((SELECT min(w.Name) FROM PASSWORD.tbpasswordmain w "
                       "WHERE w.EmployeeID = coalesce(u.DiscontinuedBy, u.PharmaDiscontinuedBy)), "
                       "coalesce(u.DiscontinuedBy, u.PharmaDiscontinuedBy, '')) AS Name "
                       "FROM Station.tbNurseUnitDose u WHERE u.IdNum = ? AND u.ItemID = ? "
                       "AND u.RecordStatus = 'R' "
                       "ORDER BY coalesce(u.DiscontinuedDate, u.PharmaDiscontinuedDate) DESC "
                       "LIMIT 1"),
        {argKey(a, 0), argKey(a, 1)});
    QVector<QVector<QVariant>> rows;
    for (const auto& row : rs.rows()) {
        const QDateTime when = db::parseDateTime(row.at(0));
        rows.append({when.isValid() ? when.toString(QStringLiteral("MM/dd/yyyy hh:mm")) : QString(),
                     row.at(1)});
    }
    return Recordset({QStringLiteral("DiscDate"), QStringLiteral("user")}, rows);
}

void registerWardOrdersStandIns() {
    using db::Registry::addProcedure;
    addProcedure(QStringLiteral("Station.Nurse_UpdateUnitDose"), &nurseUpdateUnitDose);
    addProcedure(QStringLiteral("Inventory.Drug_UpdateUnitDose"), &drugUpdateUnitDose);
    addProcedure(QStringLiteral("Inventory.Drug_DiscontinueInfo"), &drugDiscontinueInfo);
}

} // namespace

Module wardOrdersModule() {
    Module module;
    module.name = QStringLiteral("ward orders");
    module.registerStandIns = &registerWardOrdersStandIns;
    return module;
}

} // namespace hospitaldb
