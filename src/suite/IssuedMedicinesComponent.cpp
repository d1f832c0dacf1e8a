/*
 * Turns a patient's open issues from openIssues into pick lists or a direct lookup, then copies
 * the chosen issue into the component's public fields. ListIssuedbyDrugs offers every issue of the
 * patient, ShowList one slip's issues, and Search finds one slip and item without a dialog. Every
 * path that succeeds goes through describe, so a cancelled pick or a failed search leaves
 * ChargeSlip, ItemCode, IssuedQuantity and Amount as they were.
 */
#include "suite/IssuedMedicinesComponent.h"

#include "suite/PatientIssues.h"
#include "suite/PickListDialog.h"

#include "platform/Money.h"

namespace suite {
namespace {

// Up to 15 significant digits with no padding: 2.0 shows "2" and 0.5 shows "0.5".
QString issuedQuantityText(double value) {
    return QString::number(value, 'g', 15);
}

// The component now describes that issue; returns its item code.
QString describe(IssuedMedicinesComponent& component, const PatientIssue& issue) {
    // ItemCode is set as well, so the value returned always matches the ItemCode field.
    component.ChargeSlip = issue.chargeSlip;
    component.ItemCode = issue.itemCode;
    component.IssuedQuantity = issue.quantity;
    component.Amount = issue.amount;
    return issue.itemCode;
}

} // namespace

QString IssuedMedicinesComponent::ListIssuedbyDrugs(const QVariant& patientId) {
    const QVector<PatientIssue> issues = openIssues(connection(), patientId.toString());
    PickList list;
    list.title = QStringLiteral("Issued Medicines");
    list.headers = {QStringLiteral("Code"),        QStringLiteral("Product Description"),
                    QStringLiteral("Charge Slip"), QStringLiteral("Date Posted"),
                    QStringLiteral("Qty. Issued"), QStringLiteral("Amount")};
    list.widths = {70, 260, 90, 90, 70, 80};
    list.rightAligned = {4, 5};
    // A slip number typed beside a code or a name narrows the list to that slip's line.
    list.searchColumns = {0, 1, 2};
    // Rows are appended in the order of issues, so the row index from pickRow maps straight back
    // through issues.at(picked).
    for (const PatientIssue& issue : issues)
        list.rows.append(
            {{issue.itemCode, issue.description, issue.chargeSlip, issue.posted,
              issuedQuantityText(issue.quantity), issue.amount.format(platform::kShownAmount)}});
    // A negative index means nothing was picked, and the fields stay untouched.
    const int picked = PickListDialog::pickRow(std::move(list));
    if (picked < 0)
        return {};
    return describe(*this, issues.at(picked));
}

QString IssuedMedicinesComponent::ShowList(const QVariant& patientId, const QVariant& chargeSlip,
                                           const QVariant& patientName) {
    const QString slip = chargeSlip.toString().trimmed();
    // Without a slip the list would be every issue; the caller means one slip.
    const QVector<PatientIssue> issues = slip.isEmpty()
                                             ? QVector<PatientIssue>()
                                             : openIssues(connection(), patientId.toString(), slip);
    PickList list;
    list.title = QStringLiteral("Issued Medicines");
    const QString name = patientName.toString().trimmed();
    // For slip 00100643 with no name given, the caption reads "Charge slip 00100643". An empty
    // slip still opens the dialog, with an empty list.
    list.caption = QStringLiteral("Charge slip ") + slip +
                   (name.isEmpty() ? QString() : QStringLiteral(" of ") + name);
    list.headers = {QStringLiteral("Code"), QStringLiteral("Product Description"),
                    QStringLiteral("Qty. Issued"), QStringLiteral("Amount")};
    list.widths = {70, 280, 70, 80};
    list.rightAligned = {2, 3};
    // Rows are parallel to issues, for the same index lookup used below.
    for (const PatientIssue& issue : issues)
        list.rows.append({{issue.itemCode, issue.description, issuedQuantityText(issue.quantity),
                           issue.amount.format(platform::kShownAmount)}});
    const int picked = PickListDialog::pickRow(std::move(list));
    if (picked < 0)
        return {};
    return describe(*this, issues.at(picked));
}

bool IssuedMedicinesComponent::Search(const QVariant& patientId, const QVariant& chargeSlip,
                                      const QVariant& itemCode) {
    const QString slip = chargeSlip.toString().trimmed();
    const QString item = itemCode.toString().trimmed();
    // Both the slip and the item are required, and values that are only whitespace count as
    // missing.
    if (slip.isEmpty() || item.isEmpty())
        return false;
    const QVector<PatientIssue> issues = openIssues(connection(), patientId.toString(), slip, item);
    if (issues.isEmpty())
        return false;
    // When several issues match, the first one returned by openIssues is described.
    describe(*this, issues.first());
    return true;
}

} // namespace suite
