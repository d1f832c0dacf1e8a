/*
 * Registers an employee as a new out-patient visit. SaveData opens a transaction, takes the next
 * number through GetNewOPDID, turns it into a visit id with ToString and passes it to the update
 * procedure, so GetNewOPDID must run inside that transaction. OPD_ID carries the outcome to the
 * caller.
 */
#include "outpatient/clsEmployeeReg.h"

#include "core/Conversions.h"
#include "core/Posting.h"
#include "core/SharedDb.h"
#include "core/WindowKit.h"
#include "core/mdlMain.h"
#include "platform/AppError.h"
#include "platform/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Dates.h"
#include "platform/db/Recordset.h"

#include <QApplication>
#include <optional>

using namespace mdlMain;

bool clsEmployeeReg::isValidAccount(const QString& strAcc, const QString& strClass) {
    const db::Recordset rs = sessionConnection().open(
        QStringLiteral("SELECT AccountNum FROM Build_File.tbCoCompany WHERE AccountNum = ? AND "
                       "Class = ?"),
        {strAcc, strClass});
    // An account is valid only when one row matches both the number and the class; an unknown
    // account or a wrong class both give false.
    return rs.recordCount() > 0;
}

bool clsEmployeeReg::GetNewOPDID() {
    const db::Recordset rs =
        sessionConnection().call(QStringLiteral("Patient_Data.sp_aopd_GetNewOPDID"));
    newNumber_ = conv::toNumber(rs.field(QStringLiteral("IdNum")));
    // Returns true whatever number was read; SaveData does not check the result.
    return true;
}

QString clsEmployeeReg::ToString(const QVariant& Argvalue) {
    const QString text = Argvalue.toString();
    if (text.trimmed().isEmpty())
        return QString();
    // Numeric text goes through its numeric value, so the visit id carries the number's plain form
    // rather than the text as read.
    if (conv::isNumeric(text))
        return conv::plainNumber(conv::numericValue(text)).trimmed();
    return text;
}

bool clsEmployeeReg::SaveData(const QString& strHospnum, const QString& strAccountnum,
                              const QString& /*strHosPlan*/) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString postedAt = db::mdyTime(platform::clock::now());
    QString registered;
    std::optional<platform::AppError> failure;
    try {
        // The number and the visit together: a failed registration takes no number.
        Posting registration(sessionConnection());
        GetNewOPDID();
        // For example, a new number of 512 gives the visit id "512B".
        registered = ToString(newNumber_).toUpper() + QStringLiteral("B");
        const QVariant none;
        sessionConnection().call(QStringLiteral("Patient_Data.sp_aopd_Update_tbOutpatient"),
                                 {strHospnum.trimmed(), registered, strAccountnum, none, none, none,
                                  none, none, none, none, none, QStringLiteral("C"), none, none,
                                  none, none, 0, SessionComponent->EmployeeCode, postedAt});
        registration.commit();
    } catch (const platform::AppError& e) {
        failure = e;
    }
    // The cursor is restored on both outcomes before any message, so a failure dialog never shows
    // under the wait cursor.
    QApplication::restoreOverrideCursor();
    if (failure) {
        // Clearing OPD_ID on failure keeps the caller from taking the visit of an earlier
        // registration.
        OPD_ID.clear();
        kit::showFailure(*failure);
        return false;
    }
    OPD_ID = registered;
    return true;
}
