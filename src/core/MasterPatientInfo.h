#pragma once

#include <QString>

// The patient master record of one hospital number; one instance for the run
// (mdlMain::gobjMasterPatientInfo). Properties keep the last patient found.
class MasterPatientInfo {
public:
    QString MasterAccountCode;
    QString MasterAccountName;
    QString HospitalNumber;
    // Loads the master record of the hospital number; False (properties kept) when none.
    // Failures come back with the source "MasterPatientInfo.Search".
    bool Search(const QString& HospNum);
    QString Age;
    QString Sex;
    QString PatientName;
    // The admission's bill has been made (its billing date is set).
    bool isBilled(const QString& strIdnum);
};
