#pragma once

#include "platform/Money.h"

#include "platform/db/Recordset.h"

#include <QString>
#include <optional>

// The patient of a cash assessment as the assessment side sees it, and a few item and patient
// questions of that side; one instance for the run (mdlMain::gobjAssessInfo). Properties keep
// the last patient found.
class clsAssessInfo {
public:
    QString AccountName() const { return accountName_; }
    QString MedDescription;
    QString MedicareType;
    QString CivilStatus;
    QString BirthDate; // "mm/dd/yyyy"
    QString Sex;
    QString Barangay;
    QString HouseStreet;
    QString Address;
    QString ZipCode;
    QString MiddleName;
    QString FirstName;
    QString LastName;
    QString HospNumber;
    QString IDnumber;

    // Patients of a list kind (3 in-patients, 4 out-patients) matching the text; nothing when
    // none match.
    std::optional<db::Recordset> PatientList(qint16 intOption1, qint16 intOption2,
                                             const QString& strSearch);
    // Paid cash transactions whose patient name matches the text; nothing when none.
    std::optional<db::Recordset> PatientListCashReturn(const QString& strSearch);
    // Loads the first patient found into the properties; False (properties kept) when none.
    bool PatientInformationFound(qint16 intOption1, qint16 intOption2, const QString& strSearch);
    bool GetMedicareType(const QString& strIdnum);
    // The patient's charges as "0.00".
    QString GetPatientTotalCharges(const QString& strIdnum);
    platform::Money GetMaxCharges();
    // The generic name of an item, empty when it has none.
    QString GetGeneric(const QString& strItemID);

private:
    QString accountName_;
};
