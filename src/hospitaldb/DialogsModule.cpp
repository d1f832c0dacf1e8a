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
// table, without the password: Pharma_CheckPassword answers whether a password is the right one.
Recordset getPassword(Connection& c, const QVariantList& args) {
    return c.open(QStringLiteral("SELECT Name, Initials, Rights "
                                 "FROM PASSWORD.tbpasswordmain "
                                 "WHERE EmployeeID = ? AND DepartmentID = ? LIMIT 1"),
                  {argText(args, 0), argText(args, 1)});
}

// Pharma_CheckPassword(employee, department, enciphered): 1 when the employee of that department
// has that password (enciphered as the table keeps it), else 0; an empty one matches nothing. On
// a server the function runs with its owner's rights, so that a workstation checks a password
// without ever reading one.
QVariant checkPassword(Connection& c, const QVariantList& args) {
    const QString enciphered = argText(args, 2);
    if (enciphered.isEmpty())
        return 0;
    const Recordset rs =
        c.open(QStringLiteral("SELECT count(*) FROM PASSWORD.tbpasswordmain "
                              "WHERE EmployeeID = ? AND DepartmentID = ? AND Password = ?"),
               {argText(args, 0), argText(args, 1), enciphered});
    return rs.value(0, 0).toInt() > 0 ? 1 : 0;
}

const char* const kCheckPasswordFunction = R"sql(
CREATE OR REPLACE FUNCTION public.pharma_checkpassword(employee text, department text,
                                                       enciphered text) RETURNS integer
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, public AS $f$
SELECT CASE WHEN coalesce($3, '') <> '' AND EXISTS (
    SELECT 1 FROM password.tbpasswordmain p
    WHERE p.EmployeeID = $1::public.citext AND p.DepartmentID = $2 AND p.Password = $3)
THEN 1 ELSE 0 END
$f$)sql";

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
    db::Registry::addFunction(QStringLiteral("Pharma_CheckPassword"), 3, &checkPassword);
}

} // namespace

// The tables and the demo rows these read (shift hours, employees, statements of account) belong
// to the base module.
Module dialogsModule() {
    Module module;
    module.name = QStringLiteral("dialogs");
    module.registerStandIns = &registerDialogProcedures;
    module.serverFunctions = {QString::fromUtf8(kCheckPasswordFunction)};
    return module;
}

} // namespace hospitaldb
