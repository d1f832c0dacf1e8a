#pragma once

#include "platform/Money.h"

#include "suite/Component.h"

#include <QVariant>

namespace suite {

// The medicines issued to a patient, as the return windows pick them: each pick is one item of
// one charge slip, with what is left of it to credit. The issue picked stays described by
// ChargeSlip, IssuedQuantity and Amount until the next pick or search.
class IssuedMedicinesComponent : public DataComponent {
public:
    using DataComponent::DataComponent;

    // Every medicine issued to the patient, latest slip first; returns the item code picked, ""
    // when none.
    QString ListIssuedbyDrugs(const QVariant& patientId);
    // The medicines issued on one charge slip; returns the item code picked, "" when none.
    QString ShowList(const QVariant& patientId, const QVariant& chargeSlip,
                     const QVariant& patientName = QVariant());
    // Describes the issue of that item on that slip without a list; False when nothing of it is
    // left to credit (the description then stays as it was).
    bool Search(const QVariant& patientId, const QVariant& chargeSlip, const QVariant& itemCode);

    QString ChargeSlip;
    QString ItemCode;
    double IssuedQuantity = 0; // issued less what was already returned or corrected
    platform::Money Amount;    // charged for that quantity
};

} // namespace suite
