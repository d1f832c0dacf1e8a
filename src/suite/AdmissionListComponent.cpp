/*
 * Builds the admission pick-list from Patient_Data.tbPatient, left-joined to the patient master
 * for the name and to the station table for the station name. Option 2 lists every admission and
 * adds a Discharged column. Any other option lists only undischarged patients and drops that
 * column. Discharged rows are shown muted.
 */
#include "suite/AdmissionListComponent.h"

#include "platform/db/Connection.h"
#include "suite/ComponentSql.h"
#include "suite/PickListDialog.h"

namespace suite {

QString AdmissionListComponent::ShowList(const QVariant& searchText, const QVariant& option) {
    db::Connection& c = connection();
    // Any option but 2, including an empty QVariant (toInt gives 0), lists only the patients still
    // admitted.
    const bool everyAdmission = option.toInt() == 2;
    PickList list;
    list.title = QStringLiteral("Admission List");
    if (everyAdmission)
        list.caption = QStringLiteral("Admission List (discharged patients included)");
    list.headers = {QStringLiteral("Admission #"), QStringLiteral("Patient Name"),
                    QStringLiteral("Hospital #"),  QStringLiteral("Room"),
                    QStringLiteral("Station"),     QStringLiteral("Admitted"),
                    QStringLiteral("Discharged")};
    list.widths = {90, 230, 80, 80, 150, 85, 85};
    // The query always returns seven columns; the Discharged header and width are dropped here and
    // each row's last cell further down.
    if (!everyAdmission) {
        list.headers.removeLast();
        list.widths.removeLast();
    }
    list.searchColumns = {1, 2};
    list.searchText = searchText.toString();
    // The bound `? = 2` turns off the discharge filter. The station falls back from its name to
    // StationID and then to ''. Rows sort by name, then newest admission first.
    const db::Recordset rs = c.open(
        QStringLiteral("SELECT p.IDNum, %1 AS PatientName, p.HospNum, coalesce(p.RoomID, ''), "
                       "coalesce(s.Station, coalesce(p.StationID, '')), coalesce(%2, ''), "
                       "coalesce(%3, '') FROM Patient_Data.tbPatient p "
                       "LEFT JOIN Patient_Data.tbMaster m ON m.HospNum = p.HospNum "
                       "LEFT JOIN Build_File.tbCoStation s ON s.StationID = p.StationID "
                       "WHERE ? = 2 OR p.DischargeDate IS NULL "
                       "ORDER BY PatientName, p.IDNum DESC")
            .arg(sql::personName(QStringLiteral("m")), sql::mdy(QStringLiteral("p.AdmDate")),
                 sql::mdy(QStringLiteral("p.DischargeDate"))),
        {everyAdmission ? 2 : 1});
    for (const auto& r : rs.rows()) {
        PickList::Row row;
        for (const QVariant& v : r)
            row.cells << v.toString();
        // Column 6 is read before the cell is removed, so muting happens only in the
        // every-admission list.
        if (!r.at(6).toString().isEmpty())
            row.tone = PickList::Tone::Muted;
        if (!everyAdmission)
            row.cells.removeLast();
        list.rows.append(std::move(row));
    }
    return PickListDialog::pick(std::move(list));
}

} // namespace suite
