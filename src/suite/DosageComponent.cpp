/*
 * Looks up one dosage code and keeps its code and frequency on the component.
 */
#include "suite/DosageComponent.h"

#include "platform/db/Connection.h"

namespace suite {

// An empty code returns false without querying. Frequency is cast to text in SQL, and a null value
// becomes "", so Frequency may be empty even when the dosage exists. Both fields are assigned only
// after a row is found.
bool DosageComponent::GetInfo(const QVariant& dosageCode) {
    db::Connection& c = connection();
    const QString code = dosageCode.toString().trimmed();
    if (code.isEmpty())
        return false;
    const db::Recordset rs =
        c.open(QStringLiteral("SELECT DosageID, coalesce(CAST(Frequency AS TEXT), '') AS "
                              "Frequency FROM Build_File.tbcodosage "
                              "WHERE DosageID = ?"),
               {code});
    if (rs.recordCount() == 0)
        return false;
    DosageID = rs.text(QStringLiteral("DosageID"));
    Frequency = rs.text(QStringLiteral("Frequency"));
    return true;
}

} // namespace suite
