#include "hospitaldb/DialogsModule.h"

#include "platform/db/Connection.h"
#include "platform/db/Registry.h"

namespace hospitaldb {
namespace {

using db::Connection;
using db::Recordset;

// Inventory.dbo.Pharma_GetShift: the start hours of the shifts and the server's time.
Recordset getShift(Connection& c, const QVariantList&) {
    return c.open(QStringLiteral("SELECT FirstHr, FirstMin, SecondHr, SecondMin, ThirdHr, "
                                 "ThirdMin, Getdate() AS ServerDate "
                                 "FROM Inventory.tbPharmaShift LIMIT 1"));
}

// Inventory.dbo.Pharma_GetPassword (employee, department): the employee's row of the password
// table, without the password: Pharma_CheckPassword answers whether a password is the right one
// (passwordGuardModule).
Recordset getPassword(Connection& c, const QVariantList& args) {
    return c.open(QStringLiteral("SELECT Name, Initials, Rights "
                                 "FROM PASSWORD.tbpasswordmain "
                                 "WHERE EmployeeID = ? AND DepartmentID = ? LIMIT 1"),
                  {argText(args, 0), argText(args, 1)});
}

// Billing.dbo.sp_PARS_SearchRefNum (reference): the billing document with that reference.
Recordset searchRefNum(Connection& c, const QVariantList& args) {
    return c.open(QStringLiteral("SELECT RefNum, IdNum, DocumentType, DocumentDate, Amount "
                                 "FROM Billing.tbPARSDocument WHERE RefNum = ?"),
                  {argText(args, 0)});
}

void registerDialogProcedures() {
    using db::Registry::addProcedure;
    addProcedure(QStringLiteral("Inventory.Pharma_GetShift"), &getShift);
    addProcedure(QStringLiteral("Inventory.Pharma_GetPassword"), &getPassword);
    addProcedure(QStringLiteral("Billing.sp_PARS_SearchRefNum"), &searchRefNum);
}

} // namespace

// The tables and the demo rows these read (shift hours, employees, statements of account) belong
// to the base module.
Module dialogsModule() {
    Module module;
    module.name = QStringLiteral("dialogs");
    module.registerStandIns = &registerDialogProcedures;
    return module;
}

} // namespace hospitaldb
