#pragma once

#include "platform/db/Recordset.h"

#include <QString>

// The database calls behind the request board's cash-assessment lists; one instance for the run
// (mdlMain::gobjCashInfo). The three list loaders share one recordset: each reloads it and
// returns it, so a list obtained earlier shows what the latest load brought.
class clsCashInfo {
public:
    db::Recordset& LoadPharmaPaidAssessment(qint16 intOption);
    db::Recordset& LoadPharmaPaidAssessmentItems(const QString& strORNumber);
    db::Recordset& LoadPharmaAssessment(qint16 intOption, const QString& strSearchPatient);
    // Revokes an unpaid assessment and tells the user how it went; never fails towards the caller.
    void Revoke_Assessment(const QString& strIdnum);
    bool GetHospitalInfo();
    QString ServerDate;
    QString HospitalName;
    QString HospitalAddress;
    void Update_CashCommunication(const QString& StrREfnum);
    // The patient id a cash slip was posted under; "CASH" when unknown.
    QString GetCashAdmNum(const QString& strIdnumber);

private:
    db::Recordset& load(const QString& source, const QString& procedure, const QVariantList& args);

    db::Recordset list_;
};
