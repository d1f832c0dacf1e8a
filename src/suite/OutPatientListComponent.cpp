/*
 * Lists every registered out-patient visit, newest first, in a pick-list dialog and returns the
 * OPD number the user chooses. The query applies no filter; the typed search text narrows the rows
 * inside the dialog.
 */
#include "suite/OutPatientListComponent.h"

#include "platform/db/Connection.h"
#include "suite/ComponentSql.h"
#include "suite/ComponentValues.h"
#include "suite/PickListDialog.h"

namespace suite {

QString OutPatientListComponent::ShowList(const QVariant& searchText) {
    db::Connection& c = connection();
    // Sorting by visit date and then OPD number, both descending, keeps visits of the same day in
    // a fixed order.
    const db::Recordset rs = c.open(
        QStringLiteral(
            "SELECT o.IDNum, %1 AS PatientName, o.HospNum, o.AdmDate AS Visit, %2 AS Doctor "
            " FROM Patient_Data.tbOutPatient o "
            "LEFT JOIN Patient_Data.tbMaster m ON m.HospNum = o.HospNum "
            "LEFT JOIN Build_File.tbcodoctor d ON d.DoctorID = o.DoctorID "
            "ORDER BY o.AdmDate DESC, o.IDNum DESC")
            .arg(sql::personName(QStringLiteral("m")), sql::personName(QStringLiteral("d"))));
    PickList list;
    list.title = QStringLiteral("PatientList (Registered OUT-PATIENT )");
    list.headers = {QStringLiteral("OPD No."), QStringLiteral("Patient Name"),
                    QStringLiteral("Hospital No."), QStringLiteral("Visit Date"),
                    QStringLiteral("Doctor")};
    list.widths = {80, 230, 90, 85, 200};
    // Only the name and hospital-number columns are searched by word. The dialog matches the OPD
    // number in column 0 by its beginning.
    list.searchColumns = {1, 2};
    list.searchText = searchText.toString().trimmed();
    for (const auto& r : rs.rows()) {
        list.rows.append({{r.at(0).toString(), r.at(1).toString(), r.at(2).toString(),
                           mdyFromIso(r.at(3).toString()), r.at(4).toString()}});
    }
    // An empty string comes back when the dialog is cancelled.
    return PickListDialog::pick(std::move(list));
}

} // namespace suite
