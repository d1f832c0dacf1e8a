/*
 * Groups a patient's open issues by charge slip, one row per slip with its posting date, item
 * count and summed amount, then lets the user pick a slip.
 */
#include "suite/ChargeSlipListComponent.h"

#include "suite/PatientIssues.h"
#include "suite/PickListDialog.h"

#include <QHash>

namespace suite {

QString ChargeSlipListComponent::ShowList(const QVariant& patientId, const QVariant& patientName) {
    const QVector<PatientIssue> issues = openIssues(connection(), patientId.toString());

    PickList list;
    list.title = QStringLiteral("Charge Slips");
    const QString name = patientName.toString().trimmed();
    if (!name.isEmpty())
        list.caption = QStringLiteral("Charge slips of ") + name;
    list.headers = {QStringLiteral("Charge Slip"), QStringLiteral("Date Posted"),
                    QStringLiteral("Items"), QStringLiteral("Amount")};
    list.widths = {100, 100, 60, 100};
    list.rightAligned = {2, 3};
    list.searchColumns = {1};

    // One row per slip, in the order of its first issue (latest first).
    struct Slip {
        QString posted;
        int items = 0;
        platform::Money amount;
    };
    QStringList order;
    QHash<QString, Slip> slips;
    for (const PatientIssue& issue : issues) {
        // QHash keeps no order, so `order` records each slip as it first appears. Issues A, B, A
        // give row A with 2 items and row B with 1. Each slip's date comes from its first issue.
        if (!slips.contains(issue.chargeSlip)) {
            order << issue.chargeSlip;
            slips.insert(issue.chargeSlip, {issue.posted, 0, {}});
        }
        Slip& slip = slips[issue.chargeSlip];
        ++slip.items;
        slip.amount += issue.amount;
    }
    // std::as_const keeps the range-for from detaching the QStringList.
    for (const QString& number : std::as_const(order)) {
        const Slip& slip = slips.value(number);
        list.rows.append({{number, slip.posted, QString::number(slip.items),
                           slip.amount.format(platform::kShownAmount)}});
    }
    return PickListDialog::pick(std::move(list));
}

} // namespace suite
