/*
 * Shows a pick-list of the active doctors with their specializations and returns the chosen code.
 */
#include "suite/DoctorListComponent.h"

#include "platform/db/Connection.h"
#include "suite/ComponentSql.h"
#include "suite/PickListDialog.h"

namespace suite {

// Only doctors with Status 'A' are listed, ordered by last name, first name, then code.
// searchColumns {1, 2} makes the typed text match the name and specialization columns, not the
// code. A null specialization appears as an empty cell.
QString DoctorListComponent::ShowList(const QVariant& searchText) {
    db::Connection& c = connection();
    PickList list;
    list.title = QStringLiteral("Doctor List");
    list.headers = {QStringLiteral("Code"), QStringLiteral("Doctor Name"),
                    QStringLiteral("Specialization")};
    list.widths = {70, 250, 200};
    list.searchColumns = {1, 2};
    list.searchText = searchText.toString();
    const db::Recordset rs =
        c.open(QStringLiteral("SELECT d.DoctorID, %1, coalesce(d.Specialization, '') "
                              "FROM Build_File.tbcodoctor d WHERE d.Status = 'A' "
                              "ORDER BY d.LastName, d.FirstName, d.DoctorID")
                   .arg(sql::personName(QStringLiteral("d"))));
    for (const auto& r : rs.rows())
        list.rows.append({{r.at(0).toString(), r.at(1).toString(), r.at(2).toString()}});
    return PickListDialog::pick(std::move(list));
}

} // namespace suite
