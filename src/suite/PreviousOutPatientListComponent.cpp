#include "suite/PreviousOutPatientListComponent.h"

#include "platform/db/Connection.h"
#include "suite/ComponentSql.h"
#include "suite/ComponentValues.h"
#include "suite/PickListDialog.h"

namespace suite {

QString PreviousOutPatientListComponent::ShowList(const QVariant& searchText) {
    MasterOrRegistered = false;
    db::Connection& c = connection();
    // By name: each patient's visits, latest first, then the patient's master record ('V' a
    // visit, 'M' the master file).
    const QString name = sql::personName(QStringLiteral("m"));
    const db::Recordset rs = c.open(
        QStringLiteral("SELECT x.Code, x.PatientName, x.HospNum, x.Visit, x.Kind FROM ("
                       "SELECT v.IDNum AS Code, %1 AS PatientName, v.HospNum AS HospNum, "
                       "substr(v.AdmDate, 1, 10) AS Visit, 'V' AS Kind, m.LastName AS LastName, "
                       "m.FirstName AS FirstName "
                       "FROM Patient_Data.tbOutPatient v "
                       "LEFT JOIN Patient_Data.tbMaster m ON m.HospNum = v.HospNum "
                       "UNION ALL "
                       "SELECT m.HospNum, %1, m.HospNum, NULL, 'M', m.LastName, m.FirstName "
                       "FROM Patient_Data.tbMaster m) x "
                       "ORDER BY x.LastName, x.FirstName, x.HospNum, x.Kind DESC, x.Visit DESC, "
                       "x.Code")
            .arg(name));

    PickList list;
    list.title = QStringLiteral("Previous Out-Patients");
    list.headers = {QStringLiteral("Number"), QStringLiteral("Patient Name"),
                    QStringLiteral("Hospital No."), QStringLiteral("Visit Date"),
                    QStringLiteral("Record")};
    list.widths = {80, 240, 90, 80, 80};
    list.searchColumns = {1, 2};
    list.searchText = searchText.toString();
    const QVector<QVector<QVariant>>& rows = rs.rows();
    list.rows.reserve(rows.size());
    const QString visitText = QStringLiteral("Visit");
    const QString masterText = QStringLiteral("Master file");
    for (const QVector<QVariant>& r : rows) {
        const bool fromMaster = r.at(4).toString() == QLatin1String("M");
        list.rows.append({{r.at(0).toString(), r.at(1).toString(), r.at(2).toString(),
                           mdyFromIso(r.at(3).toString()), fromMaster ? masterText : visitText}});
    }
    const int picked = PickListDialog::pickRow(std::move(list));
    if (picked < 0)
        return {};
    MasterOrRegistered = rows.at(picked).at(4).toString() == QLatin1String("M");
    return rows.at(picked).at(0).toString();
}

} // namespace suite
