// The numbers the server gives. On a server the functions run with the owner's rights, so that no
// workstation needs a right to the counter or to the rows written under it; the embedded engine
// runs the stand-ins below, which do the same (a data folder has no log-ins).

#include "hospitaldb/HospitalNumbersModule.h"

#include "platform/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/Registry.h"

#include <QRegularExpression>

namespace hospitaldb {
namespace {

const char* const kOwnersSettings =
    "SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp";

// The next out-patient number, stored back in the caller's transaction: a second workstation
// waits for this one's commit and never gets the same number, and a number taken by a save that
// is rolled back is given again. The first call of a hospital without the counter starts it.
const char* const kTakeOpdNumber = R"sql(
CREATE OR REPLACE FUNCTION public.pharma_takeopdnumber() RETURNS bigint
LANGUAGE plpgsql VOLATILE %1 AS $f$
DECLARE
    taken bigint;
BEGIN
    UPDATE patient_data.tbopdnumber SET LastNumber = LastNumber + 1 RETURNING LastNumber
    INTO taken;
    IF NOT FOUND THEN
        INSERT INTO patient_data.tbopdnumber (LastNumber, Suffix) VALUES (1, 'B');
        taken := 1;
    END IF;
    RETURN taken;
END $f$)sql";

// The number group of a sale, on the cash slip the cash numbers give now ("PH" and the cash
// number, at least 8 digits), with the drug and non-drug groups they give and this workstation's
// host; a group already recorded on that slip is replaced while no sale stands on the slip (a
// group recorded by a sale that was not posted, or by another workstation ahead of the sale).
const char* const kRecordCashGroup = R"sql(
CREATE OR REPLACE FUNCTION public.pharma_recordcashgroup(slip text, reportdate text)
RETURNS integer LANGUAGE plpgsql VOLATILE %1 AS $f$
DECLARE
    cash bigint;
    drug bigint;
    nondrug bigint;
    current_slip text;
BEGIN
    SELECT x.CashNumber, x.DrugNumber, x.NonDrugNumber INTO cash, drug, nondrug
    FROM inventory.tbpharmacashnumbers x WHERE x.NumbersID = 1;
    current_slip := 'PH' || CASE WHEN length(cash::text) >= 8 THEN cash::text
                                 ELSE lpad(cash::text, 8, '0') END;
    IF cash IS NULL OR slip IS DISTINCT FROM current_slip THEN
        RAISE EXCEPTION USING ERRCODE = 'check_violation', MESSAGE = format(
            'The cash slip %s is not the one the cash numbers give now (%s): a sale''s number '
            'group is recorded on that one.', slip, coalesce(current_slip, 'none'));
    END IF;
    IF reportdate IS NULL OR reportdate !~ '^[0-9]{4}-[0-9]{2}-[0-9]{2}$' THEN
        RAISE EXCEPTION USING ERRCODE = 'check_violation', MESSAGE = format(
            'The cash report date %s is not a day written yyyy-mm-dd.', reportdate);
    END IF;
    INSERT INTO inventory.tbpharmacashnumbergroup AS g (CISlip, DrugGroup, NonDrugGroup,
                                                         ReportDate, HostID, TransDate)
    VALUES (current_slip, 'PH' || drug, 'SC' || nondrug, reportdate,
            public.host_id(), public.getdate())
    ON CONFLICT (CISlip) DO UPDATE SET DrugGroup = excluded.DrugGroup,
        NonDrugGroup = excluded.NonDrugGroup, ReportDate = excluded.ReportDate,
        HostID = excluded.HostID, TransDate = excluded.TransDate
    WHERE NOT EXISTS (SELECT 1 FROM inventory.tbpharmacashstockcard s WHERE s.CISlip = g.CISlip);
    RETURN 1;
END $f$)sql";

QVariant takeOpdNumber(db::Connection& c, const QVariantList&) {
    if (c.execute(QStringLiteral("UPDATE Patient_Data.tbOPDNumber SET LastNumber = LastNumber + 1"),
                  {}) == 0)
        c.execute(QStringLiteral(
                      "INSERT INTO Patient_Data.tbOPDNumber (LastNumber, Suffix) VALUES (1, 'B')"),
                  {});
    return c.open(QStringLiteral("SELECT LastNumber FROM Patient_Data.tbOPDNumber"))
        .value(0, 0)
        .toLongLong();
}

[[noreturn]] void refuse(const QString& text) {
    throw platform::AppError(platform::AppError::kDatabaseError, text,
                             QStringLiteral("Pharma_RecordCashGroup"));
}

QVariant recordCashGroup(db::Connection& c, const QVariantList& args) {
    const QString slip = argText(args, 0);
    const QString reportDate = argText(args, 1);
    const db::Recordset n =
        c.open(QStringLiteral("SELECT CashNumber, DrugNumber, NonDrugNumber FROM "
                              "Inventory.tbPharmaCashNumbers WHERE NumbersID = 1"));
    const QString number = n.eof() ? QString() : QString::number(n.value(0, 0).toLongLong());
    const QString current =
        n.eof() ? QString() : QStringLiteral("PH") + number.rightJustified(8, QLatin1Char('0'));
    if (n.eof() || slip != current)
        refuse(QStringLiteral("The cash slip %1 is not the one the cash numbers give now (%2): a "
                              "sale's number group is recorded on that one.")
                   .arg(slip, n.eof() ? QStringLiteral("none") : current));
    static const QRegularExpression day(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
    if (!day.match(reportDate).hasMatch())
        refuse(QStringLiteral("The cash report date %1 is not a day written yyyy-mm-dd.")
                   .arg(reportDate));
    c.execute(QStringLiteral("INSERT INTO Inventory.tbPharmaCashNumberGroup (CISlip, DrugGroup, "
                             "NonDrugGroup, ReportDate, HostID, TransDate) VALUES (?, ?, ?, ?, "
                             "Host_ID(), Getdate()) ON CONFLICT (CISlip) DO UPDATE SET "
                             "DrugGroup = excluded.DrugGroup, NonDrugGroup = "
                             "excluded.NonDrugGroup, ReportDate = excluded.ReportDate, HostID = "
                             "excluded.HostID, TransDate = excluded.TransDate WHERE NOT EXISTS "
                             "(SELECT 1 FROM Inventory.tbPharmaCashStockCard s WHERE s.CISlip = "
                             "excluded.CISlip)"),
              {current, QStringLiteral("PH") + QString::number(n.value(0, 1).toLongLong()),
               QStringLiteral("SC") + QString::number(n.value(0, 2).toLongLong()), reportDate});
    return 1;
}

void registerHospitalNumbers() {
    db::Registry::addFunction(QStringLiteral("Pharma_TakeOPDNumber"), 0, &takeOpdNumber);
    db::Registry::addFunction(QStringLiteral("Pharma_RecordCashGroup"), 2, &recordCashGroup);
}

} // namespace

Module hospitalNumbersModule() {
    Module module;
    module.name = QStringLiteral("hospital numbers");
    module.serverFunctions = {
        QString::fromLatin1(kTakeOpdNumber).arg(QLatin1String(kOwnersSettings)),
        QString::fromLatin1(kRecordCashGroup).arg(QLatin1String(kOwnersSettings))};
    module.registerStandIns = &registerHospitalNumbers;
    return module;
}

} // namespace hospitaldb
