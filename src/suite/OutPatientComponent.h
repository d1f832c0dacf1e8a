#pragma once

#include "suite/Component.h"

#include <QVariant>

namespace suite {

// Out-patient visits: the current visit stays loaded until the next successful Search, by
// whichever window searched it.
class OutPatientComponent : public DataComponent {
public:
    using DataComponent::DataComponent;

    // Loads the visit with that OPD number; False (and the last visit kept) when there is none.
    bool Search(const QVariant& opdNumber);

    // The current visit. Missing values read as empty text.
    QString OPDNumber; // the patient id of the visit's postings
    QString HospitalNumber;
    QString PatientName; // "LASTNAME, FIRSTNAME M."
    QString Age;
    QString Sex;
    QString Doctor; // the visit's doctor, "LASTNAME, FIRSTNAME M."
    QString DoctorCode;
    QString AccountNumber;
    QString AccountName;
};

} // namespace suite
