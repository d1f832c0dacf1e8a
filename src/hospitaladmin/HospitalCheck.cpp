// pharmacy-db check: whether a hospital (a data folder, a backup of one, or a server's) is sound.

#include "hospitaladmin/HospitalCheck.h"

#include "hospitaladmin/ClearanceCheck.h"
#include "hospitaladmin/LineWriters.h"
#include "hospitaladmin/ServerSetupCheck.h"
#include "hospitaldb/NumberTaking.h"
#include "hospitaldb/Schema.h"
#include "hospitaldb/StockOnHand.h"
#include "hospitaldb/WorkstationValues.h"
#include "platform/AppError.h"
#include "platform/Money.h"
#include "platform/Printable.h"
#include "platform/db/Connection.h"

#include <QHash>
#include <QLocale>
#include <QSet>
#include <algorithm>
#include <functional>
#include <limits>

namespace hospitaldb {

QString firstFewFound(QStringList items) {
    constexpr int kShown = 5;
    const qsizetype more = items.size() - kShown;
    if (more > 0)
        items = items.mid(0, kShown) << QStringLiteral("and %1 more").arg(more);
    return items.join(QStringLiteral("; "));
}

namespace {

using Kind = CheckFinding::Kind;

QString countOf(qint64 n) {
    return QLocale::c().toString(n);
}

// The charge-slip series' next number, for the requests' check (-1 when there is none).
struct CheckedSeries {
    qint64 nextChargeSlip = -1;
};

// What the log-in that runs the check may not read is neither sound nor damaged: it was not
// checked, and the check says by whom it can be.
const QString kRunAsOwner = QStringLiteral("run the check as the hospital's owner");

void checkEngineIntegrity(db::Connection& connection, CheckReport& report) {
    for (const db::IntegrityReport& found : connection.checkIntegrity()) {
        if (!found.problems.isEmpty())
            report.findings.append(
                {Kind::Fault, QStringLiteral("%1: the database engine finds "
                                             "it damaged: %2")
                                  .arg(found.file.isEmpty() ? found.database : found.file,
                                       firstFewFound(found.problems))});
        if (!found.unreadable.isEmpty())
            report.findings.append(
                {Kind::NotChecked,
                 QStringLiteral("%1: not checked, this log-in may not read %2; %3.")
                     .arg(found.database, firstFewFound(found.unreadable), kRunAsOwner)});
        if (found.problems.isEmpty() && found.unreadable.isEmpty())
            report.findings.append({Kind::Sound, QStringLiteral("%1: the database engine finds it "
                                                                "sound (%2).")
                                                     .arg(found.database, found.checked)});
    }
}

// The programs of a hospital before version 3 took the write lock on a server themselves, with
// the server's advisory-lock function, which the DBA's statements take from the workstations: on
// such a hospital where they were run, no workstation saves ("permission denied for function
// pg_advisory_xact_lock") until the owner upgrades it and grants the workstations again, and they
// run this version.
void checkEarlierWriteLock(db::Connection& connection, CheckReport& report) {
    constexpr int kFirstLockedThroughFunctions = 3;
    if (connection.engine() != db::Engine::PostgreSQL ||
        schema::hospitalVersion(connection) >= kFirstLockedThroughFunctions)
        return;
    const db::Recordset locked = connection.open(QStringLiteral(
        "SELECT r.rolname FROM pg_roles r WHERE r.rolcanlogin AND NOT r.rolsuper AND r.oid <> "
        "(SELECT n.nspowner FROM pg_namespace n WHERE n.nspname = 'inventory') AND "
        "has_database_privilege(r.oid, current_database(), 'CONNECT') AND NOT "
        "has_function_privilege(r.oid, 'pg_catalog.pg_advisory_xact_lock(bigint)', 'EXECUTE') "
        "ORDER BY 1"));
    QStringList logIns;
    for (int r = 0; r < locked.recordCount(); ++r)
        logIns << locked.value(r, 0).toString();
    if (logIns.isEmpty())
        return;
    report.findings.append(
        {Kind::EarlierVersion,
         QStringLiteral("The hospital is at version %1, whose program takes the hospital's write "
                        "lock with the server's advisory-lock function, and the server keeps "
                        "that function from log-ins that work on it (the DBA's statements of the "
                        "database guide): %2. No such workstation saves (\"permission denied for "
                        "function pg_advisory_xact_lock\") until the hospital's owner runs "
                        "pharmacy-db upgrade, then pharmacy-db grant, and the workstations run "
                        "this version.")
             .arg(schema::hospitalVersion(connection))
             .arg(firstFewFound(logIns))});
}

void checkSchemaVersions(db::Connection& connection, CheckReport& report) {
    bool allCurrent = true;
    for (const QString& database : db::kDatabases) {
        const int version = schema::version(connection, database);
        if (version == schema::kVersion)
            continue;
        allCurrent = false;
        if (version > schema::kVersion)
            report.findings.append(
                {Kind::Fault, QStringLiteral("%1 was made by a later version of the program "
                                             "(version %2; this program keeps version %3).")
                                  .arg(database)
                                  .arg(version)
                                  .arg(schema::kVersion)});
        else
            report.findings.append(
                {Kind::EarlierVersion,
                 QStringLiteral("%1 is at version %2 and this program keeps version %3: the "
                                "program brings a data folder up when it opens it, pharmacy-db "
                                "upgrade does it at once (and is the way on a server, followed "
                                "by pharmacy-db grant).")
                     .arg(database)
                     .arg(version)
                     .arg(schema::kVersion)});
    }
    if (allCurrent)
        report.findings.append({Kind::Sound, QStringLiteral("Every database is at version %1, "
                                                            "this program's.")
                                                 .arg(schema::kVersion)});
    else
        checkEarlierWriteLock(connection, report);
}

// The highest number "<prefix><width digits>" that `column` of `table` holds (-1: none). Read
// through the column's index, from the top.
qint64 highestNumberOfWidth(db::Connection& connection, const QString& table, const QString& column,
                            const QString& prefix, int width) {
    const db::Recordset top = connection.open(
        QStringLiteral("SELECT %2 AS Number FROM %1 WHERE %2 >= ? AND %2 <= ? AND length(%2) = ? "
                       "ORDER BY %2 DESC LIMIT 1")
            .arg(table, column),
        {prefix + QString(width, QLatin1Char('0')), prefix + QString(width, QLatin1Char('9')),
         int(prefix.size()) + width});
    if (top.eof())
        return -1;
    bool ok = false;
    const qint64 number = top.text(QStringLiteral("Number")).mid(prefix.size()).toLongLong(&ok);
    return ok ? number : -1;
}

// A series that gives `next` (written with at least `digits` digits after `prefix`) has moved
// past every number it gave when no number of it in `column` is `next` or higher. Numbers with
// fewer digits than `next` are below it: only the widths from its own up are read.
void checkSeriesPast(db::Connection& connection, CheckReport& report, const QString& what,
                     const QString& table, const QString& column, const QString& prefix, int digits,
                     qint64 next, const QString& setBy = {}) {
    const auto written = [&](qint64 n) {
        return prefix + QString::number(n).rightJustified(digits, QLatin1Char('0'));
    };
    const int width = int(qMax<qsizetype>(digits, QString::number(next).size()));
    qint64 highest = -1;
    for (int w = width; w <= width + 2; ++w)
        highest = qMax(highest, highestNumberOfWidth(connection, table, column, prefix, w));
    if (highest >= next)
        report.findings.append(
            {Kind::Fault,
             QStringLiteral("The %1 gives %2 next%6, but %3 already holds %4%5: a "
                            "posting that took it did not move the series on.")
                 .arg(what, written(next), table, written(highest),
                      table == QLatin1String("Inventory.tbInvStockCard")
                          ? LineWriters(connection)
                                .ofLines(QStringLiteral("s.%1 = ?").arg(column), written(highest))
                          : QString(),
                      setBy)});
    else
        report.findings.append({Kind::Sound, QStringLiteral("The %1 gives %2 next, past every "
                                                            "number %3 holds.")
                                                 .arg(what, written(next), table)});
}

void checkNumberSeries(db::Connection& connection, CheckReport& report, CheckedSeries& series) {
    // The pharmacy's own series, and where their numbers stand.
    struct Known {
        const char* id;
        const char* what;
        const char* column;
    };
    static const Known kKnown[] = {
        {"DispensingChargeSlip", "charge-slip series", "RefNum"},
        {"CreditMemo", "credit-memo series", "CreditMemoNum"},
        {"AdjustmentSlip", "adjustment-slip series", "CreditMemoNum"},
    };
    const db::Recordset rows = connection.open(
        QStringLiteral("SELECT SeriesID, Prefix, NextNumber, Digits FROM Inventory.tbPharmaSeries "
                       "ORDER BY SeriesID"));
    const LineWriters writers(connection);
    for (int r = 0; r < rows.recordCount(); ++r) {
        const QString id = rows.value(r, 0).toString();
        const auto known = std::find_if(std::begin(kKnown), std::end(kKnown), [&](const Known& k) {
            return id.compare(QLatin1String(k.id), Qt::CaseInsensitive) == 0;
        });
        if (known == std::end(kKnown))
            continue;
        const qint64 next = rows.value(r, 2).toLongLong();
        if (id.compare(QLatin1String("DispensingChargeSlip"), Qt::CaseInsensitive) == 0)
            series.nextChargeSlip = next;
        checkSeriesPast(connection, report, QLatin1String(known->what),
                        QStringLiteral("Inventory.tbInvStockCard"), QLatin1String(known->column),
                        rows.value(r, 1).toString(), rows.value(r, 3).toInt(), next,
                        writers.lastSetOf(QStringLiteral("tbpharmaseries"), id));
    }
    // The assessments' numbers, kept as the next one to give.
    const db::Recordset assessment =
        connection.open(QStringLiteral("SELECT max(AssessmentNum) FROM Billing.tbAssessmentNum"));
    if (!assessment.eof() && !assessment.value(0, 0).isNull())
        checkSeriesPast(connection, report, QStringLiteral("assessment numbering"),
                        QStringLiteral("Billing.tbCashCommunication"), QStringLiteral("Refnum"),
                        QStringLiteral("PH"), 0, assessment.value(0, 0).toLongLong(),
                        writers.lastSetOf(QStringLiteral("tbassessmentnum")));
    // The outside medicines' numbers, kept as the last one given.
    const db::Recordset outside = connection.open(
        QStringLiteral("SELECT max(ChargeslipNumber) FROM Inventory.tbInvOutsideMedsChargeSlip"));
    if (!outside.eof() && !outside.value(0, 0).isNull())
        checkSeriesPast(connection, report, QStringLiteral("outside medicines' numbering"),
                        QStringLiteral("Inventory.tbinvOutSideMedsStockCard"),
                        QStringLiteral("Refnum"), QStringLiteral("OM"), 0,
                        outside.value(0, 0).toLongLong() + 1,
                        writers.lastSetOf(QStringLiteral("tbinvoutsidemedschargeslip")));
}

// Runs `sql` (which reads the rows after a key, "WHERE Key > ? ... ORDER BY Key LIMIT %1", the key
// in its first column) a page at a time, so that a table of millions of rows is never held whole.
void forEachRowInPages(db::Connection& connection, const QString& sql,
                       const std::function<void(const db::Recordset& page, int row)>& take) {
    constexpr int kPage = 20000;
    qint64 after = std::numeric_limits<qint64>::min();
    for (;;) {
        const db::Recordset page = connection.open(sql.arg(kPage), {after});
        for (int r = 0; r < page.recordCount(); ++r) {
            after = page.value(r, 0).toLongLong();
            take(page, r);
        }
        if (page.recordCount() < kPage)
            return;
    }
}

// A station request's posting writes two databases: its lines on the stock card (Inventory) and
// the request issued under their slip (Station). Whole, each line's request is issued under the
// line's slip, no request is served by two slips, and no request is issued under a slip whose
// lines are missing. Lines of requests older than the oldest kept, and requests issued under
// slips older than the stock card, are history the check cannot judge; a request newer than the
// newest kept cannot be history.
void checkRequestPostings(db::Connection& connection, CheckReport& report,
                          const CheckedSeries& series) {
    struct RequestState {
        QString status;
        QString slip;
    };
    QHash<qint64, RequestState> requests;
    qint64 newestRequest = -1;
    forEachRowInPages(
        connection,
        QStringLiteral("SELECT RequestNum, RecordStatus, ReferenceNum FROM "
                       "Station.tbnursecommunicationfile WHERE RequestNum > ? ORDER BY RequestNum "
                       "LIMIT %1"),
        [&](const db::Recordset& page, int r) {
            const qint64 number = page.value(r, 0).toLongLong();
            requests.insert(number, {page.value(r, 1).toString().trimmed(),
                                     page.value(r, 2).toString().trimmed()});
            newestRequest = qMax(newestRequest, number);
        });

    const LineWriters writers(connection);
    QHash<qint64, QString> servedBy;
    QStringList notIssued, twice;
    qint64 lines = 0, ofOlderRequests = 0;
    forEachRowInPages(
        connection,
        QStringLiteral("SELECT StockCardID, RefNum, RequestNum FROM Inventory.tbInvStockCard "
                       "WHERE StockCardID > ? AND RequestSource = 1 AND "
                       "coalesce(TransactionKind, 0) NOT IN (2, 3) ORDER BY StockCardID LIMIT %1"),
        [&](const db::Recordset& page, int r) {
            bool numbered = false;
            const qint64 request = page.value(r, 2).toString().trimmed().toLongLong(&numbered);
            if (!numbered)
                return;
            const QString slip = page.value(r, 1).toString().trimmed();
            const qint64 line = page.value(r, 0).toLongLong();
            ++lines;
            const auto earlier = servedBy.constFind(request);
            if (earlier != servedBy.constEnd() && *earlier != slip)
                twice << QStringLiteral("request %1 on slips %2 and %3")
                             .arg(request)
                             .arg(*earlier, slip);
            servedBy.insert(request, slip);
            const auto state = requests.constFind(request);
            if (state == requests.constEnd()) {
                if (request > newestRequest)
                    notIssued << QStringLiteral("slip %1 serves request %2, which the "
                                                "requests do not hold")
                                     .arg(slip)
                                     .arg(request);
                else
                    ++ofOlderRequests;
            } else if (state->status != QLatin1String("I")) {
                notIssued << QStringLiteral("slip %1 serves request %2, which is not issued%3")
                                 .arg(slip)
                                 .arg(request)
                                 .arg(writers.ofLine(line));
            } else if (state->slip != slip) {
                notIssued << QStringLiteral("slip %1 serves request %2, issued under %3%4")
                                 .arg(slip)
                                 .arg(request)
                                 .arg(state->slip, writers.ofLine(line));
            }
        });

    QStringList linesMissing;
    qint64 beforeHistory = 0;
    for (auto it = requests.cbegin(); it != requests.cend(); ++it) {
        if (it->status != QLatin1String("I") || servedBy.contains(it.key()))
            continue;
        bool numbered = false;
        const qint64 number = it->slip.toLongLong(&numbered);
        if (numbered && series.nextChargeSlip >= 0 && number >= series.nextChargeSlip) {
            linesMissing << QStringLiteral("request %1 is issued under %2, a slip the series has "
                                           "not given yet")
                                .arg(it.key())
                                .arg(it->slip);
            continue;
        }
        const db::Recordset held = connection.open(
            QStringLiteral("SELECT count(*) FROM Inventory.tbInvStockCard WHERE RefNum = ?"),
            {it->slip});
        if (held.value(0, 0).toLongLong() > 0)
            linesMissing << QStringLiteral("request %1 is issued under %2, whose lines do not "
                                           "serve it")
                                .arg(it.key())
                                .arg(it->slip);
        else
            ++beforeHistory; // its slip's lines were never on this stock card
    }
    std::sort(notIssued.begin(), notIssued.end());
    std::sort(twice.begin(), twice.end());
    std::sort(linesMissing.begin(), linesMissing.end());
    if (!notIssued.isEmpty())
        report.findings.append(
            {Kind::Fault, QStringLiteral("%1 stock-card lines serve station "
                                         "requests not issued under their "
                                         "slip: %2")
                              .arg(countOf(notIssued.size()), firstFewFound(notIssued))});
    if (!twice.isEmpty())
        report.findings.append(
            {Kind::Fault, QStringLiteral("%1 station requests were posted "
                                         "twice: %2")
                              .arg(countOf(twice.size()), firstFewFound(twice))});
    if (!linesMissing.isEmpty())
        report.findings.append(
            {Kind::Fault, QStringLiteral("%1 issued station requests lack "
                                         "their stock-card lines: %2")
                              .arg(countOf(linesMissing.size()), firstFewFound(linesMissing))});
    if (notIssued.isEmpty() && twice.isEmpty() && linesMissing.isEmpty())
        report.findings.append(
            {Kind::Sound,
             QStringLiteral("%1 stock-card lines serve station requests: each request kept is "
                            "issued once, under its line's slip (%2 lines serve requests older "
                            "than those kept, %3 issued requests slips older than the stock "
                            "card).")
                 .arg(countOf(lines), countOf(ofOlderRequests), countOf(beforeHistory))});

    // An assessment takes requests over under its number, in Billing.
    const db::Recordset assessed = connection.open(QStringLiteral(
        "SELECT r.RequestNum, r.ReferenceNum FROM Station.tbnursecommunicationfile r "
        "WHERE r.RecordStatus = 'X' AND NOT EXISTS (SELECT 1 FROM Billing.tbCashCommunication c "
        "WHERE c.Refnum = r.ReferenceNum) ORDER BY r.RequestNum"));
    if (assessed.recordCount() > 0) {
        QStringList orphans;
        for (int r = 0; r < assessed.recordCount(); ++r)
            orphans << QStringLiteral("request %1 under %2")
                           .arg(assessed.value(r, 0).toLongLong())
                           .arg(assessed.value(r, 1).toString());
        report.findings.append(
            {Kind::Fault, QStringLiteral("%1 station requests are taken over "
                                         "by assessments that do not exist: %2")
                              .arg(countOf(orphans.size()), firstFewFound(orphans))});
    }
}

// Print lines are written with their posting (or after it, from its lines): each names a posted
// slip, a credit memo or adjustment slip, or an assessment.
void checkPrintLines(db::Connection& connection, CheckReport& report) {
    const auto orphans = [&](const QString& sql) {
        QStringList numbers;
        const db::Recordset rs = connection.open(sql);
        for (int r = 0; r < rs.recordCount(); ++r)
            numbers << rs.value(r, 0).toString();
        return numbers;
    };
    // On a server each print line names the log-in that wrote it.
    const QString number = LineWriters(connection).readable()
                               ? QStringLiteral("p.RefNum || ' (written by ' || p.LogIn || ')'")
                               : QStringLiteral("p.RefNum");
    const QStringList charges = orphans(
        QStringLiteral("SELECT DISTINCT %1 FROM Inventory.tbPharmaChargePrint p WHERE NOT EXISTS "
                       "(SELECT 1 FROM Inventory.tbInvStockCard s WHERE s.RefNum = p.RefNum) AND "
                       "NOT EXISTS (SELECT 1 FROM Billing.tbCashCommunication c WHERE c.Refnum = "
                       "p.RefNum) ORDER BY 1")
            .arg(number));
    const QStringList credits = orphans(
        QStringLiteral("SELECT DISTINCT %1 FROM Inventory.tbPharmaCMPrint p WHERE NOT EXISTS "
                       "(SELECT 1 FROM Inventory.tbInvStockCard s WHERE s.CreditMemoNum = "
                       "p.RefNum) ORDER BY 1")
            .arg(number));
    if (charges.isEmpty() && credits.isEmpty()) {
        report.findings.append({Kind::Sound, QStringLiteral("Every print line belongs to a posted "
                                                            "slip or an assessment.")});
        return;
    }
    if (!charges.isEmpty())
        report.findings.append({Kind::Fault, QStringLiteral("Charge print lines name slips that "
                                                            "were never posted: %1")
                                                 .arg(firstFewFound(charges))});
    if (!credits.isEmpty())
        report.findings.append({Kind::Fault, QStringLiteral("Credit-memo print lines name numbers "
                                                            "that were never posted: %1")
                                                 .arg(firstFewFound(credits))});
}

// The numbers of a table that more than one owner's lines carry: its column `number`, in the
// rows `picked` picks, and `owners` (count(DISTINCT ...) > 1 of these) saying whose.
struct NumberOwners {
    const char* table;
    const char* number;
    const char* picked;
    const char* owners;
};

db::Recordset sharedNumbers(db::Connection& connection, const NumberOwners& n) {
    return connection.open(
        QStringLiteral("SELECT %2 FROM %1 WHERE %3 GROUP BY %2 HAVING %4 ORDER BY %2")
            .arg(QLatin1String(n.table), QLatin1String(n.number), QLatin1String(n.picked),
                 QLatin1String(n.owners)));
}

// `sound` when no number is shared, else `fault` with the count (%1) and the first few (%2).
void addSharedFinding(CheckReport& report, const QStringList& shared, const QString& sound,
                      const QString& fault) {
    if (shared.isEmpty())
        report.findings.append({Kind::Sound, sound});
    else
        report.findings.append(
            {Kind::Fault, fault.arg(countOf(shared.size()), firstFewFound(shared))});
}

// One posting takes one number: the lines under a number are of one patient, posted at one
// workstation.
void checkSlipOwners(db::Connection& connection, CheckReport& report) {
    static const NumberOwners kNumbers[] = {
        {"Inventory.tbInvStockCard", "RefNum",
         "coalesce(TransactionKind, 0) NOT IN (2, 3) AND RefNum IS NOT NULL",
         "count(DISTINCT IdNum) > 1 OR count(DISTINCT HostID) > 1"},
        {"Inventory.tbInvStockCard", "CreditMemoNum", "CreditMemoNum IS NOT NULL",
         "count(DISTINCT IdNum) > 1 OR count(DISTINCT HostID) > 1"},
    };
    const LineWriters writers(connection);
    QStringList shared;
    for (const NumberOwners& n : kNumbers) {
        const db::Recordset rs = sharedNumbers(connection, n);
        for (int r = 0; r < rs.recordCount(); ++r)
            shared << rs.value(r, 0).toString() +
                          (r < 5 ? writers.ofLines(
                                       QStringLiteral("s.%1 = ?").arg(QLatin1String(n.number)),
                                       rs.value(r, 0))
                                 : QString());
    }
    addSharedFinding(report, shared,
                     QStringLiteral("The lines of every number are of one patient and one "
                                    "workstation."),
                     QStringLiteral("%1 numbers carry the lines of several patients or "
                                    "workstations: %2"));
}

// A return or correction credits a charge slip: it stands on a slip a charge stands on. One on no
// slip, or on a slip no charge holds, credits nothing the stock card holds.
void checkCreditedSlips(db::Connection& connection, CheckReport& report) {
    using numbering::returnOrCorrection;
    const db::Recordset rs = connection.open(
        QStringLiteral(
            "SELECT s.StockCardID, coalesce(s.CreditMemoNum, ''), trim(s.RefNum) "
            "FROM Inventory.tbInvStockCard s WHERE %1 AND (coalesce(trim(s.RefNum), "
            "'') = '' OR NOT EXISTS (SELECT 1 FROM Inventory.tbInvStockCard x WHERE x.RefNum = "
            "s.RefNum AND NOT %2)) ORDER BY 1")
            .arg(returnOrCorrection(QStringLiteral("s")), returnOrCorrection(QStringLiteral("x"))));
    const LineWriters writers(connection);
    QStringList lines;
    for (int r = 0; r < rs.recordCount(); ++r)
        lines << QStringLiteral("line %1 under %2 on %3%4")
                     .arg(rs.value(r, 0).toLongLong())
                     .arg(rs.value(r, 1).toString(),
                          rs.value(r, 2).toString().isEmpty() ? QStringLiteral("no slip")
                                                              : rs.value(r, 2).toString(),
                          r < 5 ? writers.ofLine(rs.value(r, 0).toLongLong()) : QString());
    if (lines.isEmpty())
        report.findings.append({Kind::Sound, QStringLiteral("Every return and correction stands "
                                                            "on a slip a charge stands on.")});
    else
        report.findings.append(
            {Kind::Fault, QStringLiteral("%1 returns or corrections stand on no slip a charge "
                                         "stands on: %2")
                              .arg(countOf(lines.size()), firstFewFound(lines))});
}

// The other numbers a posting takes, likewise: an assessment's lines are of one patient (a
// walk-in's, of one name), a cash slip's of one workstation, a save of outside medicines' of one
// patient and one workstation. A number two postings shared (a counter moved back, lines written
// under another's number) is named.
void checkTakenNumberOwners(db::Connection& connection, CheckReport& report) {
    static const std::pair<const char*, NumberOwners> kNumbers[] = {
        {"assessment",
         {"Billing.tbCashCommunication", "Refnum", "Refnum IS NOT NULL",
          "count(DISTINCT CASE WHEN IdNum = 'CASH' THEN 'CASH ' || "
          "upper(trim(coalesce(PatientName, ''))) ELSE coalesce(IdNum, '') END) > 1"}},
        {"cash slip",
         {"Inventory.tbPharmaCashStockCard", "CISlip", "CISlip IS NOT NULL",
          "count(DISTINCT coalesce(HostID, '')) > 1"}},
        {"outside medicines' number",
         {"Inventory.tbinvOutSideMedsStockCard", "Refnum", "Refnum IS NOT NULL",
          "count(DISTINCT coalesce(Idnum, '')) > 1 OR count(DISTINCT coalesce(HostName, '')) > "
          "1"}},
    };
    QStringList shared;
    for (const auto& [what, n] : kNumbers) {
        const db::Recordset rs = sharedNumbers(connection, n);
        for (int r = 0; r < rs.recordCount(); ++r)
            shared << QStringLiteral("%1 %2").arg(QLatin1String(what), rs.value(r, 0).toString());
    }
    addSharedFinding(report, shared,
                     QStringLiteral("The lines of every assessment, cash slip and outside "
                                    "medicines' number are of one patient and one workstation."),
                     QStringLiteral("%1 assessment, cash-slip or outside medicines' numbers carry "
                                    "the lines of several patients or workstations: %2"));
}

// Each kind of line holds the signs the program writes for it (lineSigns): no quantity, quantity
// issued, discount, unit cost or price below 0, and no amount below 0 but on what a receipt's
// replacement takes back (at its place under the receipt, as the reports read it). A line
// that credits a patient or puts stock back outside a return, a correction or a replacement, or
// gives a discount below 0, is named with the numbers that break its kind's signs and who wrote
// it.
void checkLineSigns(db::Connection& connection, CheckReport& report) {
    const QList<LineSigns> kinds = lineSigns(
        QStringLiteral("s"),
        QStringLiteral("(s.Amount < 0 AND %1)").arg(receiptTakeBack(QStringLiteral("s")).place));
    const auto money = schema::moneyColumns();
    const auto shown = [&](const QString& table, const SignedColumn& column,
                           const QVariant& value) {
        const QString name = column.name();
        const bool isMoney = std::any_of(money.cbegin(), money.cend(), [&](const auto& m) {
            return m.first.compare(table, Qt::CaseInsensitive) == 0 &&
                   m.second.compare(name, Qt::CaseInsensitive) == 0;
        });
        return name + QLatin1Char(' ') +
               (isMoney ? platform::Money::fromValue(value).toString()
                        : QString::number(value.toDouble(), 'g', 15));
    };
    const LineWriters writers(connection);
    QStringList lines;
    // One read of each table: the lines of every kind it holds whose signs are broken, in the
    // order of their keys, each with its kind (its place among `kinds`), its signed numbers and
    // which of its signs each breaks.
    QStringList tables;
    for (const LineSigns& k : kinds)
        if (!tables.contains(k.table))
            tables << k.table;
    for (const QString& table : std::as_const(tables)) {
        QString key;
        QStringList which;
        QStringList broken;
        QStringList columns;
        QStringList signs;
        for (qsizetype i = 0; i < kinds.size(); ++i) {
            const LineSigns& k = kinds.at(i);
            if (k.table != table)
                continue;
            key = k.key;
            broken << QStringLiteral("(%1 AND %2)").arg(k.broken(), k.kind);
            which << QStringLiteral("WHEN %1 THEN %2").arg(broken.last()).arg(i);
            for (const SignedColumn& c : k.signs) {
                if (!columns.contains(c.column))
                    columns << c.column;
                if (!signs.contains(c.broken()))
                    signs << c.broken();
            }
        }
        QStringList flags;
        for (const QString& sign : std::as_const(signs))
            flags << QStringLiteral("CASE WHEN %1 THEN 1 ELSE 0 END").arg(sign);
        const db::Recordset rs = connection.open(
            QStringLiteral("SELECT s.%1, CASE %2 END, %3, %4 FROM %5 s WHERE %6 ORDER BY 1")
                .arg(key, which.join(QLatin1Char(' ')), columns.join(QStringLiteral(", ")),
                     flags.join(QStringLiteral(", ")), table, broken.join(QStringLiteral(" OR "))));
        const int firstFlag = 2 + int(columns.size());
        for (int r = 0; r < rs.recordCount(); ++r) {
            const LineSigns& k = kinds.at(rs.value(r, 1).toInt());
            QStringList held;
            for (const SignedColumn& c : k.signs)
                if (rs.value(r, firstFlag + int(signs.indexOf(c.broken()))).toInt() == 1)
                    held << shown(table, c, rs.value(r, 2 + int(columns.indexOf(c.column))));
            const qint64 line = rs.value(r, 0).toLongLong();
            lines << QStringLiteral("line %1 of %2, %3, holds %4%5")
                         .arg(line)
                         .arg(table, k.what, held.join(QStringLiteral(", ")),
                              lines.size() < 5
                                  ? writers.ofLine(line, table.section(QLatin1Char('.'), 1))
                                  : QString());
        }
    }
    if (lines.isEmpty())
        report.findings.append(
            {Kind::Sound, QStringLiteral("Every line holds the signs of its kind: no quantity, "
                                         "discount, cost or price below 0, and no amount below 0 "
                                         "but on what a replacement takes back of its receipt.")});
    else
        report.findings.append(
            {Kind::Fault, QStringLiteral("%1 lines hold signs their kind does not (a credit, or "
                                         "stock put back, outside a return, a correction or a "
                                         "receipt's replacement, or a discount below 0): %2")
                              .arg(countOf(lines.size()), firstFewFound(lines))});
}

// What a receipt's replacement takes back is a paid line of the receipt, each once
// (receiptTakeBack): a take-back (an amount below 0 at its place under the receipt) of another
// item, quantity or amount than a paid line left to take back, or for another patient, is named
// with who wrote it. Only the lines under a paid receipt's number are read.
void checkReceiptTakeBacks(db::Connection& connection, CheckReport& report) {
    const ReceiptTakeBack takeBack = receiptTakeBack(QStringLiteral("s"));
    const db::Recordset rs = connection.open(
        QStringLiteral("SELECT s.StockCardID, s.RefNum, s.ItemID, s.Quantity, s.Amount, s.IdNum "
                       "FROM Inventory.tbInvStockCard s WHERE s.RefNum IN (SELECT r.ORNumber "
                       "FROM Billing.tbCashCommunication r WHERE r.ORNumber IS NOT NULL AND "
                       "r.RevenueID = 'PH') AND s.Amount < 0 AND NOT %1 AND %2 AND NOT %3 "
                       "ORDER BY 1")
            .arg(numbering::returnOrCorrection(QStringLiteral("s")), takeBack.place,
                 takeBack.paidLineLeft));
    const LineWriters writers(connection);
    QStringList lines;
    for (int r = 0; r < rs.recordCount(); ++r) {
        const qint64 line = rs.value(r, 0).toLongLong();
        lines << QStringLiteral("line %1 under receipt %2 takes back item %3, quantity %4, amount "
                                "%5 of patient %6%7")
                     .arg(line)
                     .arg(rs.value(r, 1).toString().trimmed(), rs.value(r, 2).toString().trimmed())
                     .arg(rs.value(r, 3).toDouble())
                     .arg(platform::Money::fromValue(rs.value(r, 4)).toString(),
                          rs.value(r, 5).toString().trimmed(),
                          r < 5 ? writers.ofLine(line) : QString());
    }
    if (lines.isEmpty())
        report.findings.append(
            {Kind::Sound, QStringLiteral("What every receipt's replacement takes back is a paid "
                                         "line of the receipt, each once.")});
    else
        report.findings.append(
            {Kind::Fault,
             QStringLiteral("%1 lines take back of a receipt what none of its paid lines left to "
                            "take back holds (another item, quantity, amount or patient, or a "
                            "line taken back twice): %2")
                 .arg(countOf(lines.size()), firstFewFound(lines))});
}

// On a server, what each workstation's transaction did to the stock on hand is what the
// stock-card lines it wrote move, item by item (the rule of StockOnHand.h): the record keeps both,
// the stock as it was and became, and the lines' keys. A change of the stock without its lines,
// or lines without their change, names the log-in that made it.
void checkStockOnHandMoves(db::Connection& connection, CheckReport& report) {
    if (!LineWriters(connection).readable())
        return;
    const QString comesBack = stockCardLineKinds(QStringLiteral("s")).comesBack;
    const db::Recordset rs = connection.open(
        QStringLiteral(
            "WITH lines AS (SELECT w.TransactionID AS tx, min(w.LogIn) AS LogIn, "
            "min(w.WrittenAt) AS WrittenAt, lower(trim(CAST(s.ItemID AS TEXT))) AS Item, "
            "trim(s.LocationID) AS Location, sum(CASE WHEN %1 THEN s.Quantity ELSE -s.Quantity "
            "END) AS Moved FROM inventory.tblinewriters w JOIN inventory.tbinvstockcard s ON "
            "s.StockCardID = w.LineID WHERE w.TableName = 'tbinvstockcard' AND w.Action = "
            "'INSERT' GROUP BY w.TransactionID, lower(trim(CAST(s.ItemID AS TEXT))), "
            "trim(s.LocationID)), "
            "stock AS (SELECT w.TransactionID AS tx, min(w.LogIn) AS LogIn, min(w.WrittenAt) AS "
            "WrittenAt, lower(trim(w.LineKey ->> 'itemid')) AS Item, trim(w.LineKey ->> "
            "'locationid') AS Location, sum(CAST(w.Later ->> 'stockonhand' AS DOUBLE PRECISION) "
            "- CAST(w.Earlier ->> 'stockonhand' AS DOUBLE PRECISION)) AS Changed FROM "
            "inventory.tblinewriters w WHERE w.TableName = 'tbinvent' AND w.Action = 'UPDATE' "
            "AND (w.Earlier ->> 'stockonhand') IS NOT NULL GROUP BY w.TransactionID, "
            "lower(trim(w.LineKey ->> 'itemid')), trim(w.LineKey ->> 'locationid')) "
            "SELECT coalesce(k.LogIn, l.LogIn) AS LogIn, coalesce(k.WrittenAt, l.WrittenAt) AS "
            "WrittenAt, coalesce(k.Item, l.Item) AS Item, coalesce(k.Location, l.Location) AS "
            "Location, coalesce(l.Moved, 0) AS Moved, coalesce(k.Changed, 0) AS Changed "
            "FROM lines l FULL JOIN stock k ON k.tx = l.tx AND k.Item = l.Item AND k.Location = "
            "l.Location WHERE abs(coalesce(l.Moved, 0) - coalesce(k.Changed, 0)) > 0.0001 AND "
            "(k.tx IS NOT NULL OR EXISTS (SELECT 1 FROM inventory.tbinvent i WHERE "
            "lower(trim(CAST(i.ItemID AS TEXT))) = l.Item AND i.LocationID = l.Location)) "
            "ORDER BY 2, 1, 3")
            .arg(comesBack));
    QStringList moved;
    for (int r = 0; r < rs.recordCount(); ++r)
        moved << QStringLiteral("%1 at %2 UTC moved item %3 at %4 by %5 where its stock-card "
                                "lines move it by %6")
                     .arg(rs.value(r, 0).toString(), rs.value(r, 1).toString(),
                          rs.value(r, 2).toString(), rs.value(r, 3).toString())
                     .arg(rs.value(r, 5).toDouble())
                     .arg(rs.value(r, 4).toDouble());
    if (moved.isEmpty())
        report.findings.append(
            {Kind::Sound, QStringLiteral("Every change the workstations made to the stock on hand "
                                         "is what their stock-card lines move.")});
    else
        report.findings.append(
            {Kind::Fault, QStringLiteral("%1 changes of the stock on hand differ from the "
                                         "stock-card lines written with them: %2")
                              .arg(countOf(moved.size()), firstFewFound(moved))});
}

// On a server, a workstation's lines name its host: the one the owner recorded for its log-in
// (lines it wrote before the host was recorded may name the one it gave itself then).
void checkLineHosts(db::Connection& connection, CheckReport& report) {
    if (!LineWriters(connection).readable() ||
        connection.open(QStringLiteral("SELECT count(*) FROM inventory.tbworkstationhosts"))
                .value(0, 0)
                .toInt() == 0)
        return;
    const db::Recordset rs = connection.open(QStringLiteral(
        "SELECT s.StockCardID, coalesce(s.RefNum, ''), coalesce(s.HostID, ''), w.LogIn, h.HostID "
        "FROM inventory.tblinewriters w JOIN inventory.tbworkstationhosts h ON h.LogIn = w.LogIn "
        "JOIN inventory.tbinvstockcard s ON s.StockCardID = w.LineID WHERE w.TableName = "
        "'tbinvstockcard' AND w.Action = 'INSERT' AND w.WriteID > h.Since AND s.HostID IS "
        "DISTINCT FROM h.HostID "
        "ORDER BY 1"));
    QStringList foreign;
    for (int r = 0; r < rs.recordCount(); ++r)
        foreign << QStringLiteral("line %1 of %2 names the host %3, written by %4 (host %5)")
                       .arg(rs.value(r, 0).toLongLong())
                       .arg(rs.value(r, 1).toString(), rs.value(r, 2).toString(),
                            rs.value(r, 3).toString(), rs.value(r, 4).toString());
    if (foreign.isEmpty())
        report.findings.append({Kind::Sound, QStringLiteral("Every stock-card line a workstation "
                                                            "wrote names its own host.")});
    else
        report.findings.append(
            {Kind::Fault, QStringLiteral("%1 stock-card lines name another workstation's host: %2")
                              .arg(countOf(foreign.size()), firstFewFound(foreign))});
}

} // namespace

int CheckReport::faults(CheckFinding::Kind kind) const {
    return int(std::count_if(findings.cbegin(), findings.cend(),
                             [kind](const CheckFinding& f) { return f.kind == kind; }));
}

bool CheckReport::sound() const {
    return faults(Kind::Sound) == findings.size();
}

CheckReport checkHospital(db::Connection& connection) {
    CheckReport report;
    checkEngineIntegrity(connection, report);
    // The rest reads the tables: a database the engine cannot read fails its part alone.
    CheckedSeries series;
    const std::pair<const char*, std::function<void()>> parts[] = {
        {"the version", [&] { checkSchemaVersions(connection, report); }},
        {"the number series", [&] { checkNumberSeries(connection, report, series); }},
        {"the station requests' postings",
         [&] { checkRequestPostings(connection, report, series); }},
        {"the print lines", [&] { checkPrintLines(connection, report); }},
        {"the numbers' lines", [&] { checkSlipOwners(connection, report); }},
        {"the returns' slips", [&] { checkCreditedSlips(connection, report); }},
        {"the lines' signs", [&] { checkLineSigns(connection, report); }},
        {"the receipts' take-backs", [&] { checkReceiptTakeBacks(connection, report); }},
        {"the other numbers' lines", [&] { checkTakenNumberOwners(connection, report); }},
        {"the stock on hand", [&] { checkStockOnHandMoves(connection, report); }},
        {"the lines' hosts", [&] { checkLineHosts(connection, report); }},
        {"the discharge clearances", [&] { checkClearances(connection, report); }},
        {"the server's setup", [&] { checkServerSetup(connection, report); }},
    };
    for (const auto& [what, check] : parts) {
        try {
            check();
        } catch (const platform::AppError& e) {
            if (e.sqlState() == QLatin1String("42501"))
                report.findings.append(
                    {Kind::NotChecked,
                     QStringLiteral("Cannot check %1, this log-in may not read "
                                    "what it needs: %2 (%3).")
                         .arg(QLatin1String(what), e.description(), kRunAsOwner)});
            else
                report.findings.append(
                    {Kind::Fault, QStringLiteral("Cannot check %1: %2")
                                      .arg(QLatin1String(what), e.description())});
        }
    }
    // What the hospital's rows hold is shown as text, never as a terminal's commands.
    for (CheckFinding& finding : report.findings)
        finding.text = platform::printable(finding.text);
    return report;
}

} // namespace hospitaldb
