/*
 * Decides a patient's pharmacy discharge clearance on the embedded engine, and also builds the
 * server function that carries the same rules. Both record a clearance only when a discharge
 * notice exists and no request is pending. A refusal is then explained in one fixed order: already
 * cleared, then pending, then no notice. kPendingRequests is the shared clause, bound as admission
 * then department.
 */
#include "hospitaldb/DischargeClearance.h"

#include "hospitaldb/BaseModule.h"
#include "hospitaldb/Module.h"
#include "hospitaldb/WorkstationSessionsModule.h"
#include "platform/AppError.h"
#include "platform/db/Connection.h"

namespace hospitaldb::clearance {
namespace {

// The one department a pharmacy workstation clears patients for.
const QString kPharmacy = QStringLiteral("PH");

// Called with "%s", this produces the format string that the server's format() fills with the
// department.
QString notThePharmacy(const QString& department) {
    return QStringLiteral("A pharmacy workstation clears patients for the pharmacy (PH) alone, not "
                          "for %1.")
        .arg(department);
}

// The same on a server. It takes the hospital's write lock itself, so that a clearance another
// session makes meanwhile, or a request made pending again (which takes the write lock too,
// WorkstationRules), is seen whoever calls it: what it judges, it reads once it holds the lock.
const char* const kClearPatient = R"sql(
CREATE OR REPLACE FUNCTION public.pharma_clearpatient(admission text, revenue text,
                                                      employee text, clearance_remarks text)
RETURNS integer LANGUAGE plpgsql VOLATILE SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp AS $f$
DECLARE
    id text := btrim(coalesce(admission, ''));
    dept text := coalesce(nullif(btrim(revenue), ''), 'PH');
BEGIN
    IF dept <> 'PH' THEN
        RAISE EXCEPTION USING ERRCODE = 'insufficient_privilege', MESSAGE = format('%1', dept);
    END IF;
%2    PERFORM %3;
    INSERT INTO billing.tbclearance (IDNum, RevenueID, UserID, ClearDate, ClearRemarks)
    SELECT n.IDNum, dept, btrim(coalesce(employee, '')), public.getdate(),
           coalesce(clearance_remarks, '')
    FROM station.tbdischargenotice n
    WHERE n.IDNum = id AND NOT EXISTS (SELECT 1 FROM station.tbnursecommunicationfile r
                                       WHERE r.IdNum = id AND r.RevenueID = dept
                                       AND r.RecordStatus = 'P')
    ON CONFLICT DO NOTHING;
    IF FOUND THEN
        RETURN 0;
    END IF;
    IF EXISTS (SELECT 1 FROM billing.tbclearance k WHERE k.IDNum = id AND k.RevenueID = dept) THEN
        RETURN 2;
    END IF;
    IF EXISTS (SELECT 1 FROM station.tbnursecommunicationfile r WHERE r.IdNum = id
               AND r.RevenueID = dept AND r.RecordStatus = 'P') THEN
        RETURN 1;
    END IF;
    RETURN 3;
END $f$)sql";

} // namespace

const QString kPendingRequests =
    QStringLiteral(" FROM Station.tbnursecommunicationfile r WHERE r.IdNum = ? AND r.RevenueID = ? "
                   "AND r.RecordStatus = 'P'");

// count(*) always returns one row, so value(0, 0) is the total, and 0 when nothing is pending.
int pendingRequests(db::Connection& c, const QString& admission, const QString& department) {
    return c
        .open(QStringLiteral("SELECT count(*) AS Total") + kPendingRequests,
              {admission, department})
        .value(0, 0)
        .toInt();
}

QString department(const QVariantList& args, int index) {
    const QString id = argKey(args, index);
    return id.isEmpty() ? kPharmacy : id;
}

// A single multi-argument arg fills %1, %2 and %3 in one pass, so the inserted "%s" is not
// substituted again. Quotes are doubled because the message sits inside a SQL literal.
QString serverFunction() {
    return QString::fromLatin1(kClearPatient)
        .arg(notThePharmacy(QStringLiteral("%s")).replace(QLatin1String("'"), QLatin1String("''")),
             base::readCommittedOnly(), sessions::writeLockCall());
}

QVariant clearPatient(db::Connection& c, const QVariantList& args) {
    const QString id = argKey(args, 0);
    const QString revenue = department(args, 1);
    // 42501 is the SQLSTATE insufficient_privilege, the same code the server function raises.
    if (revenue != kPharmacy)
        throw platform::AppError(platform::AppError::kDatabaseError, notThePharmacy(revenue),
                                 QStringLiteral("Pharma_ClearPatient"), QStringLiteral("42501"));
    // The binds are revenue, employee and remarks, then the admission for the notice, then the
    // admission and department for kPendingRequests.
    if (c.execute(QStringLiteral("INSERT INTO Billing.tbClearance (IDNum, RevenueID, UserID, "
                                 "ClearDate, ClearRemarks) SELECT n.IDNum, ?, ?, Getdate(), ? "
                                 "FROM Station.tbDischargeNotice n WHERE n.IDNum = ? AND NOT "
                                 "EXISTS (SELECT 1") +
                      kPendingRequests + QStringLiteral(") ON CONFLICT DO NOTHING"),
                  {revenue, argKey(args, 2), argText(args, 3), id, id, revenue}) > 0)
        return int(ClearanceResult::Cleared);
    // This is checked before pending requests, as on the server, so a cleared patient with a new
    // pending request gets AlreadyCleared.
    if (c.open(QStringLiteral("SELECT IDNum FROM Billing.tbClearance WHERE IDNum = ? AND "
                              "RevenueID = ?"),
               {id, revenue})
            .recordCount() > 0)
        return int(ClearanceResult::AlreadyCleared);
    // Example: a notice, one request with status 'P' and no clearance means nothing is inserted,
    // the count is 1, and the result is WithPending.
    if (pendingRequests(c, id, revenue) > 0)
        return int(ClearanceResult::WithPending);
    // Nothing was inserted, cleared or pending, so the admission has no discharge notice.
    return int(ClearanceResult::NoNotice);
}

} // namespace hospitaldb::clearance
