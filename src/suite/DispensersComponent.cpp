/*
 * Looks up the pharmacy's dispensers, the password-table employees whose department is kPharmacy.
 * DispensersComponent::Search loads one of them into Code and DispenserName.
 * DispenserListComponent::ShowList lists all of them in a pick-list dialog. Both queries go
 * through the component's connection and bind the same department code.
 */
#include "suite/DispensersComponent.h"
#include "platform/db/Connection.h"
#include "suite/DispenserListComponent.h"
#include "suite/PickListDialog.h"

namespace suite {
namespace {

// The employees of the pharmacy department.
const char* const kPharmacy = "15";

} // namespace

// The code is trimmed, and an empty one returns false without querying. An employee of any other
// department is not found. Code and DispenserName are assigned only after a row comes back, so a
// failed search keeps the previously loaded dispenser.
bool DispensersComponent::Search(const QVariant& code) {
    const QString wanted = code.toString().trimmed();
    if (wanted.isEmpty())
        return false;
    const db::Recordset rs =
        connection().open(QStringLiteral("SELECT EmployeeID, coalesce(Name, '') AS Name "
                                         "FROM PASSWORD.tbpasswordmain "
                                         "WHERE EmployeeID = ? AND DepartmentID = ?"),
                          {wanted, QString::fromLatin1(kPharmacy)});
    if (rs.recordCount() == 0)
        return false;
    Code = rs.text(QStringLiteral("EmployeeID"));
    DispenserName = rs.text(QStringLiteral("Name"));
    return true;
}

// Lists every pharmacy employee as (code, name), sorted by name with the code breaking ties
// between equal names. A null name shows as an empty cell. The typed text is handed to the dialog
// as searchText; the rows themselves are not filtered here.
QString DispenserListComponent::ShowList(const QVariant& searchText) {
    PickList list;
    list.title = QStringLiteral("Dispenser List");
    list.headers = {QStringLiteral("Code"), QStringLiteral("Dispenser Name")};
    list.widths = {90, 300};
    list.searchText = searchText.toString();
    const db::Recordset rs =
        connection().open(QStringLiteral("SELECT EmployeeID, coalesce(Name, '') AS Name "
                                         "FROM PASSWORD.tbpasswordmain WHERE DepartmentID = ? "
                                         "ORDER BY Name, EmployeeID"),
                          {QString::fromLatin1(kPharmacy)});
    for (const auto& r : rs.rows())
        list.rows.append({{r.at(0).toString(), r.at(1).toString()}});
    return PickListDialog::pick(std::move(list));
}

} // namespace suite
