#pragma once

#include "suite/Component.h"

#include <QVariant>

namespace suite {

// Doctors: the current doctor stays loaded until the next successful Search.
class DoctorComponent : public DataComponent {
public:
    using DataComponent::DataComponent;

    // True when the doctor code exists; then DoctorCode and DoctorName describe the doctor.
    bool Search(const QVariant& doctorCode);

    QString DoctorCode;
    QString DoctorName; // "LASTNAME, FIRSTNAME M."
};

} // namespace suite
