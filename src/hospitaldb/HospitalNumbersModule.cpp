// The numbers the server gives. On a server the functions run with the owner's rights, so that no
// workstation needs a right to the counter or to the rows written under it; the embedded engine
// runs the stand-ins below, which do the same (a data folder has no log-ins).

#include "hospitaldb/HospitalNumbersModule.h"

#include "hospitaldb/BaseModule.h"
#include "hospitaldb/NumberTaking.h"

#include "platform/AppError.h"
#include "platform/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Dates.h"
#include "platform/db/Registry.h"

#include <QRegularExpression>

namespace hospitaldb {
namespace {

const char* const kOwnersSettings =
    "SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp";

// The next out-patient number (digits; the visit adds its "B"), taken by the hospital's
// numbering in the caller's transaction: a second workstation waits for this one's commit and
// never gets the same number, a number a visit already stands under is passed by, and a number
// taken by a save that is rolled back is given again.
const char* const kTakeOpdNumber = R"sql(
CREATE OR REPLACE FUNCTION public.pharma_takeopdnumber() RETURNS bigint
LANGUAGE plpgsql VOLATILE %1 AS $f$
BEGIN
    RETURN CAST(rtrim(public.pharma_takenumber('OutPatient', ''), 'B') AS bigint);
END $f$)sql";

// The number group of a sale, on a cash slip this workstation took for it in this transaction,
// with the drug and non-drug groups of its report date and this workstation's host. A report
// date later than the groups' begins that date's groups (the drug and non-drug numbers move on by
// one); none past the latest one the cashiers opened or the hospital's own day (Getdate()) is
// taken. A group already recorded on the slip is replaced while no sale stands on it. The cash
// numbers' row is the caller's already (its transaction's take of the slip holds it), so a sale
// another workstation records waits for this one's end.
const char* const kRecordCashGroup = R"sql(
CREATE OR REPLACE FUNCTION public.pharma_recordcashgroup(slip text, reportdate text)
RETURNS integer LANGUAGE plpgsql VOLATILE %1 AS $f$
DECLARE
    v_slip text COLLATE "C" := trim(coalesce(slip, ''));
    v_date text COLLATE "C" := trim(coalesce(reportdate, ''));
    v_latest text COLLATE "C";
    drug bigint;
    nondrug bigint;
BEGIN
%3    IF NOT %2 THEN
        RAISE EXCEPTION USING ERRCODE = 'check_violation', MESSAGE = %4;
    END IF;
    IF v_date !~ '^[0-9]{4}-[0-9]{2}-[0-9]{2}$' THEN
        RAISE EXCEPTION USING ERRCODE = 'check_violation', MESSAGE = format(
            'The cash report date %s is not a day written yyyy-mm-dd.', %5);
    END IF;
    v_latest := greatest(left(public.getdate(), 10),
                         (SELECT max(r.ReportDate) FROM inventory.tbpharmacashreportdate r));
    IF v_date > v_latest THEN
        RAISE EXCEPTION USING ERRCODE = 'check_violation', MESSAGE = format(
            'The cash report date %s is past the current one, %s.', v_date, v_latest);
    END IF;
    UPDATE inventory.tbpharmacashnumbers x SET DrugNumber = x.DrugNumber + 1,
        NonDrugNumber = x.NonDrugNumber + 1, GroupDate = v_date
    WHERE x.NumbersID = 1 AND x.GroupDate IS NOT NULL AND x.GroupDate < v_date;
    UPDATE inventory.tbpharmacashnumbers x SET GroupDate = v_date
    WHERE x.NumbersID = 1 AND x.GroupDate IS NULL;
    SELECT x.DrugNumber, x.NonDrugNumber INTO drug, nondrug
    FROM inventory.tbpharmacashnumbers x WHERE x.NumbersID = 1;
    INSERT INTO inventory.tbpharmacashnumbergroup AS g (CISlip, DrugGroup, NonDrugGroup,
                                                         ReportDate, HostID, TransDate)
    VALUES (v_slip, 'PH' || drug, 'SC' || nondrug, v_date, public.host_id(), public.getdate())
    ON CONFLICT (CISlip) DO UPDATE SET DrugGroup = excluded.DrugGroup,
        NonDrugGroup = excluded.NonDrugGroup, ReportDate = excluded.ReportDate,
        HostID = excluded.HostID, TransDate = excluded.TransDate
    WHERE NOT EXISTS (SELECT 1 FROM inventory.tbpharmacashstockcard s WHERE s.CISlip = g.CISlip);
    RETURN 1;
END $f$)sql";

QVariant takeOpdNumber(db::Connection& c, const QVariantList&) {
    QString taken = c.open(QStringLiteral("SELECT Pharma_TakeNumber(?, '') AS Number"),
                           {numbering::kOutPatient})
                        .value(0, 0)
                        .toString();
    taken.chop(1);
    return taken.toLongLong();
}

[[noreturn]] void refuse(const QString& text) {
    throw platform::AppError(platform::AppError::kDatabaseError, text,
                             QStringLiteral("Pharma_RecordCashGroup"));
}

QVariant recordCashGroup(db::Connection& c, const QVariantList& args) {
    const QString slip = argKey(args, 0);
    const QString reportDate = argKey(args, 1);
    // Taken by this transaction (a data folder has no log-ins).
    if (c.transactionId() == 0 ||
        c.open(QStringLiteral("SELECT count(*) FROM Inventory.tbPharmaNumbersTaken WHERE SeriesID "
                              "= ? AND Number = ? AND TransactionID = ?"),
               {numbering::kCashInvoice, slip, c.transactionId()})
                .value(0, 0)
                .toInt() == 0)
        refuse(QStringLiteral("The cash slip %1 was not taken for this sale: a sale's number group "
                              "is recorded on the slip it takes.")
                   .arg(base::named(slip)));
    static const QRegularExpression day(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
    if (!day.match(reportDate).hasMatch())
        refuse(QStringLiteral("The cash report date %1 is not a day written yyyy-mm-dd.")
                   .arg(base::named(reportDate)));
    const QString opened =
        c.open(QStringLiteral("SELECT max(ReportDate) FROM Inventory.tbPharmaCashReportDate"))
            .value(0, 0)
            .toString();
    const QString latest = qMax(db::isoDate(platform::clock::serverNow().date()), opened);
    if (reportDate > latest)
        refuse(QStringLiteral("The cash report date %1 is past the current one, %2.")
                   .arg(reportDate, latest));
    c.execute(QStringLiteral("UPDATE Inventory.tbPharmaCashNumbers SET DrugNumber = DrugNumber + "
                             "1, NonDrugNumber = NonDrugNumber + 1, GroupDate = ? WHERE NumbersID "
                             "= 1 AND GroupDate IS NOT NULL AND GroupDate < ?"),
              {reportDate, reportDate});
    c.execute(QStringLiteral("UPDATE Inventory.tbPharmaCashNumbers SET GroupDate = ? WHERE "
                             "NumbersID = 1 AND GroupDate IS NULL"),
              {reportDate});
    const db::Recordset n =
        c.open(QStringLiteral("SELECT DrugNumber, NonDrugNumber FROM Inventory.tbPharmaCashNumbers "
                              "WHERE NumbersID = 1"));
    c.execute(QStringLiteral("INSERT INTO Inventory.tbPharmaCashNumberGroup (CISlip, DrugGroup, "
                             "NonDrugGroup, ReportDate, HostID, TransDate) VALUES (?, ?, ?, ?, "
                             "Host_ID(), Getdate()) ON CONFLICT (CISlip) DO UPDATE SET "
                             "DrugGroup = excluded.DrugGroup, NonDrugGroup = "
                             "excluded.NonDrugGroup, ReportDate = excluded.ReportDate, HostID = "
                             "excluded.HostID, TransDate = excluded.TransDate WHERE NOT EXISTS "
                             "(SELECT 1 FROM Inventory.tbPharmaCashStockCard s WHERE s.CISlip = "
                             "excluded.CISlip)"),
              {slip, QStringLiteral("PH") + QString::number(n.value(0, 0).toLongLong()),
               QStringLiteral("SC") + QString::number(n.value(0, 1).toLongLong()), reportDate});
    return 1;
}

void registerHospitalNumbers() {
    numbering::registerStandIns();
    db::Registry::addFunction(QStringLiteral("Pharma_TakeOPDNumber"), 0, &takeOpdNumber);
    db::Registry::addFunction(QStringLiteral("Pharma_RecordCashGroup"), 2, &recordCashGroup);
}

} // namespace

Module hospitalNumbersModule() {
    Module module;
    module.name = QStringLiteral("hospital numbers");
    module.schema = {numbering::takenNumbersSchema()};
    module.serverFunctions = numbering::serverFunctions();
    module.serverFunctions
        << QString::fromLatin1(kTakeOpdNumber).arg(QLatin1String(kOwnersSettings))
        << QString::fromLatin1(kRecordCashGroup)
               .arg(QLatin1String(kOwnersSettings),
                    numbering::takenHere({numbering::kCashInvoice}, QStringLiteral("v_slip")),
                    base::readCommittedOnly(),
                    numbering::refusalText(
                        QStringLiteral("The cash slip %s was not taken for this sale: a sale''s "
                                       "number group is recorded on the slip it takes."),
                        base::namedInSql(QStringLiteral("v_slip"))),
                    base::namedInSql(QStringLiteral("reportdate")));
    module.registerStandIns = &registerHospitalNumbers;
    return module;
}

} // namespace hospitaldb
