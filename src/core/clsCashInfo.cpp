/*
 * Runs the request board's cash-assessment database calls on the session connection. These cover
 * the list loads, revoking an assessment, setting a cash communication's RecordStatus to 'Y', the
 * hospital's name and server date, and the patient id of a cash slip. The three list loaders go
 * through load, which empties the shared list_ before each call, so a failing call leaves it empty
 * rather than holding the previous list. GetHospitalInfo fills the three public text properties;
 * the other calls return their answer directly.
 */
#include "core/clsCashInfo.h"

#include "core/SharedDb.h"

#include "platform/MsgBox.h"
#include "platform/db/Connection.h"
#include "platform/db/Dates.h"

#include <QLocale>

namespace {

db::Connection& cashInfoDb() {
    return mdlMain::sessionConnection();
}

} // namespace

db::Recordset& clsCashInfo::load(const QString& source, const QString& procedure,
                                 const QVariantList& args) {
    list_ = db::Recordset();
    // A failure is handed on by passOnFailure with the loader's own name as its source.
    mdlMain::passOnFailure(source, [&] { list_ = cashInfoDb().call(procedure, args); });
    return list_;
}

db::Recordset& clsCashInfo::LoadPharmaPaidAssessment(qint16 intOption) {
    return load(QStringLiteral("LoadPharmaPaidAssessment"),
                QStringLiteral("Inventory.dbo.Pharma_PaidAssessmentList"),
                {QString::number(intOption)});
}

db::Recordset& clsCashInfo::LoadPharmaPaidAssessmentItems(const QString& strORNumber) {
    return load(QStringLiteral("LoadPharmaPaidAssessmentItems"),
                QStringLiteral("Inventory.dbo.Pharma_PaidAssessmentItems"), {strORNumber});
}

db::Recordset& clsCashInfo::LoadPharmaAssessment(qint16 intOption,
                                                 const QString& strSearchPatient) {
    // An empty search text selects the procedure that takes only the option; any other text goes
    // to the _WithSearch variant as its second argument.
    if (strSearchPatient.isEmpty())
        return load(QStringLiteral("LoadPharmaAssessment"),
                    QStringLiteral("Inventory.dbo.Pharma_AssessmentList"),
                    {QString::number(intOption)});
    return load(QStringLiteral("LoadPharmaAssessment"),
                QStringLiteral("Inventory.dbo.Pharma_AssessmentList_WithSearch"),
                {QString::number(intOption), strSearchPatient});
}

void clsCashInfo::Revoke_Assessment(const QString& strIdnum) {
    int revoked = 0;
    try {
        const db::Recordset rs =
            cashInfoDb().call(QStringLiteral("Inventory..Pharma_CashRevokeAssessment"), {strIdnum});
        // A result with no rows counts as nothing revoked, the same as a Revoked value of 0.
        revoked = rs.recordCount() > 0 ? rs.field(QStringLiteral("Revoked")).toInt() : 0;
    } catch (...) {
        // Any failure of the call, whatever its type, ends in this error box and no further
        // message.
        platform::MsgBox(QStringLiteral("Error in Saving. "), platform::vbCritical,
                         QStringLiteral("Message"));
        return;
    }
    // "Revoked" only when an assessment really was: a revoked or paid one stays as it is.
    if (revoked > 0)
        platform::MsgBox(QStringLiteral("Request has been revoked."), platform::vbInformation,
                         QStringLiteral("Message"));
    else
        platform::MsgBox(QStringLiteral("Nothing was revoked: there is no unpaid assessment with "
                                        "this reference number."),
                         platform::vbInformation, QStringLiteral("Message"));
}

bool clsCashInfo::GetHospitalInfo() {
    const db::Recordset rs = cashInfoDb().open(QStringLiteral(
        "Select Getdate() AS ServerDate, Company AS Company, Address1 AS Address From "
        "Patient_Data..tbHospitalInfo LIMIT 1"));
    if (rs.recordCount() == 0)
        return false;
    const QDateTime now = db::parseDateTime(rs.field(QStringLiteral("ServerDate")));
    // The server time is shown in the workstation locale's short format; a value that does not
    // parse is kept as the raw column text.
    ServerDate = now.isValid() ? QLocale().toString(now, QLocale::ShortFormat)
                               : rs.text(QStringLiteral("ServerDate"));
    // A missing name or address reads as blank.
    HospitalName = rs.text(QStringLiteral("Company"));
    HospitalAddress = rs.text(QStringLiteral("Address"));
    return true;
}

void clsCashInfo::Update_CashCommunication(const QString& StrREfnum) {
    // Every row carrying that reference number is set; how many rows changed is not checked.
    cashInfoDb().execute(QStringLiteral("Update Billing.dbo.tbCashCommunication Set RecordStatus "
                                        "= 'Y'  Where Refnum = ?"),
                         {StrREfnum});
}

QString clsCashInfo::GetCashAdmNum(const QString& strIdnumber) {
    const db::Recordset rs = cashInfoDb().open(
        QStringLiteral(
            "Select coalesce(CashIDnum,'CASH') AS CashIDnum From Inventory..tbInvStockcard "
            "Where Refnum = ? LIMIT 1"),
        {strIdnumber});
    // No stock card row gives "CASH", as a null CashIDnum does inside the query.
    return rs.recordCount() == 0 ? QStringLiteral("CASH") : rs.text(QStringLiteral("CashIdnum"));
}
