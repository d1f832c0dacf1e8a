/*
 * Shows the pick-list of every dosage, with its code, dosage text and doses a day.
 */
#include "suite/DosageListComponent.h"

#include "platform/db/Connection.h"
#include "suite/PickListDialog.h"

namespace suite {

// Lists all dosages ordered by code, with nulls shown as empty cells. Column 2 (doses a day) is
// right-aligned through rightAligned {2}. No searchColumns are set, so the dialog's own default
// decides what the typed text matches.
QString DosageListComponent::ShowList(const QVariant& searchText) {
    db::Connection& c = connection();
    PickList list;
    list.title = QStringLiteral("Dosage List");
    list.headers = {QStringLiteral("Code"), QStringLiteral("Dosage"),
                    QStringLiteral("Doses a Day")};
    list.widths = {80, 260, 90};
    list.rightAligned = {2};
    list.searchText = searchText.toString();
    const db::Recordset rs = c.open(QStringLiteral(
        "SELECT DosageID, coalesce(Dosage, ''), coalesce(CAST(Frequency AS TEXT), '') "
        "FROM Build_File.tbcodosage ORDER BY DosageID"));
    for (const auto& r : rs.rows())
        list.rows.append({{r.at(0).toString(), r.at(1).toString(), r.at(2).toString()}});
    return PickListDialog::pick(std::move(list));
}

} // namespace suite
