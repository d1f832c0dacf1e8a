// Stand-ins of the billing gates, the PDEA rule and the label rule.

#include "hospitaldb/SharedRulesModule.h"

#include "platform/db/Connection.h"
#include "platform/db/Registry.h"

#include <QRegularExpression>

namespace hospitaldb::shared {
namespace {

using db::Connection;
using db::Recordset;

// A location code as an SQL literal of the query the function returns.
QString literal(QString text) {
    // Quotes inside are doubled, e.g. O'Neil becomes 'O''Neil'.
    return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("''")) +
           QLatin1Char('\'');
}

// "('20')" or "('20','17')" → the codes.
QStringList locationsOf(const QString& bracketed) {
    QString inner = bracketed.trimmed();
    // Outer parentheses are stripped only when both are present.
    if (inner.startsWith(QLatin1Char('(')) && inner.endsWith(QLatin1Char(')')))
        inner = inner.mid(1, inner.size() - 2);
    QStringList codes;
    // Matches each quoted token, where '' inside stands for one quote. Text between tokens, such
    // as commas, is skipped.
    static const QRegularExpression quoted(QStringLiteral("'((?:[^']|'')*)'"));
    auto it = quoted.globalMatch(inner);
    while (it.hasNext())
        codes << it.next().captured(1).replace(QStringLiteral("''"), QStringLiteral("'"));
    // Input without any quoted token becomes one bare code: "(20)" gives ["20"], while "20,17"
    // gives the single code "20,17". Blank input gives no codes.
    if (codes.isEmpty() && !inner.trimmed().isEmpty())
        codes << inner.trimmed();
    return codes;
}

// inventory.dbo.Fn_Inv_PDEASQL: the query of the regulated items carried at the locations.
QVariant pdeaQuery(Connection&, const QVariantList& args) {
    QStringList literals;
    // Each code is quoted again through literal, so the returned query text stays valid SQL.
    for (const QString& code : locationsOf(argText(args, 0)))
        literals << literal(code);
    // With no codes the list reads IN (''), which is still valid and matches only a blank
    // location.
    if (literals.isEmpty())
        literals << QStringLiteral("''");
    // The function's value is the query text itself, not rows.
    return QStringLiteral("SELECT b.ItemID, b.ItemName, b.ItemDesc FROM Inventory.tbInvMaster b "
                          "WHERE b.PDEA = 1 AND EXISTS (SELECT 1 FROM Inventory.tbinvent c "
                          "WHERE c.ItemID = b.ItemID AND c.LocationID IN (%1))")
        .arg(literals.join(QLatin1Char(',')));
}

Recordset issuedDate(Connection& c, const QVariantList& a) {
    // Sorting on DateIssued IS NULL puts null dates last, then the newest comes first, and LIMIT 1
    // keeps one row. The first placeholder is today's server date, returned beside it.
    return c.open(QStringLiteral("SELECT ? AS DateToday, substr(DateIssued, 1, 10) AS DateIssued "
                                 "FROM Station.tbNurseUnitDose WHERE IdNum = ? AND ItemID = ? "
                                 "ORDER BY DateIssued IS NULL, DateIssued DESC LIMIT 1"),
                  {serverToday(), argText(a, 0), argText(a, 1)});
}

// Out-patient visits carry no cash-basis mark: no row, so they may be charged.
Recordset okeyCharge(Connection& c, const QVariantList& a) {
    // CashBasis 1 gives 0; any other value, null included, gives 1.
    return c.open(QStringLiteral("SELECT CASE WHEN CashBasis = 1 THEN 0 ELSE 1 END AS OK "
                                 "FROM Patient_Data.tbPatient WHERE IDNum = ?"),
                  {argKey(a, 0)});
}

Recordset checkClearance(Connection& c, const QVariantList& a) {
    // Only pharmacy ('PH') clearances are read.
    return c.open(QStringLiteral("SELECT IDNum, ClearDate, UserID FROM Billing.tbClearance "
                                 "WHERE IDNum = ? AND RevenueID = 'PH'"),
                  {argKey(a, 0)});
}

Recordset opdAdmissionDate(Connection& c, const QVariantList& a) {
    // The first placeholder is today, the second the admission ID.
    return c.open(QStringLiteral("SELECT substr(AdmDate, 1, 10) AS AdmDate, ? AS DateToday "
                                 "FROM Patient_Data.tbOutPatient WHERE IDNum = ?"),
                  {serverToday(), argKey(a, 0)});
}

// The station that asked for a posted slip; a slip posted without a request belongs to the
// patient's own station.
Recordset station(Connection& c, const QVariantList& a) {
    // Argument 0 is the admission ID; argument 1 is the slip reference.
    const QString id = argKey(a, 0);
    // The CASE turns a blank RequestNum into null before the CAST, and a null key joins no
    // request. IdNum || '' makes the ID a text comparison against the bound value.
    const Recordset requested = c.open(
        // A manual posting's lines carry a blank request number, which is no number at all.
        QStringLiteral("SELECT n.StationID FROM Inventory.tbInvStockCard s "
                       "JOIN Station.tbnursecommunicationfile n ON n.RequestNum = "
                       "CASE WHEN s.RequestNum <> '' THEN CAST(s.RequestNum AS INTEGER) END "
                       "WHERE s.RefNum = ? AND s.IdNum || '' = ? LIMIT 1"),
        {argKey(a, 1), id});
    // A request found on the stock card decides the station; otherwise the patient's own record is
    // used.
    if (requested.recordCount() > 0)
        return requested;
    // The ID is looked up in both the in-patient and out-patient tables, and one StationID is
    // kept.
    return c.open(QStringLiteral("SELECT StationID FROM Patient_Data.tbPatient WHERE IDNum = ? "
                                 "UNION ALL SELECT StationID FROM Patient_Data.tbOutPatient "
                                 "WHERE IDNum = ? LIMIT 1"),
                  {id, id});
}

Recordset executivePackage(Connection& c, const QVariantList& a) {
    // This is an inner join, so a patient without a matching package gives no row.
    return c.open(QStringLiteral("SELECT e.Package FROM Patient_Data.tbPatient p "
                                 "JOIN Build_File.tbCoExecutivePackage e ON e.PackageID = "
                                 "p.PackageID WHERE p.IDNum = ?"),
                  {argKey(a, 0)});
}

Recordset searchAccount(Connection& c, const QVariantList& a) {
    const QString id = argKey(a, 0);
    // Takes the account from either patient table and drops null accounts. The LEFT JOIN keeps an
    // account with no matching company, leaving Company null.
    return c.open(QStringLiteral("SELECT x.AccountNum, k.Company FROM (SELECT AccountNum FROM "
                                 "Patient_Data.tbPatient WHERE IDNum = ? UNION ALL SELECT "
                                 "AccountNum FROM Patient_Data.tbOutPatient WHERE IDNum = ?) x "
                                 "LEFT JOIN Build_File.tbCoCompany k ON k.AccountNum = "
                                 "x.AccountNum WHERE x.AccountNum IS NOT NULL LIMIT 1"),
                  {id, id});
}

// One label per unit for the items the master marks so.
Recordset duplicateBarcode(Connection& c, const QVariantList& a) {
    // An unknown item gives no row.
    return c.open(QStringLiteral("SELECT LabelPerUnit AS Duplicate FROM Inventory.tbInvMaster "
                                 "WHERE ItemID = ?"),
                  {argKey(a, 0)});
}

} // namespace

// The same function on a server.
QString pdeaServerFunction() {
    // Follows pdeaQuery step by step in PL/pgSQL: strip the outer parentheses, collect the quoted
    // codes with '' unescaped, fall back to the whole text, quote and join the codes, and use ''
    // when none is found. Each quote is doubled again inside the SQL literals, so '''''' is the
    // two-character ''. A null argument is treated as empty. The fixed search_path keeps name
    // lookup independent of the caller's path.
    return QStringLiteral(R"sql(
CREATE OR REPLACE FUNCTION public.fn_inv_pdeasql(locations text) RETURNS text
LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog, public, pg_temp AS $f$
DECLARE
    inner_text text := btrim(coalesce(locations, ''));
    codes text[];
    literals text;
BEGIN
    IF left(inner_text, 1) = '(' AND right(inner_text, 1) = ')' THEN
        inner_text := substr(inner_text, 2, length(inner_text) - 2);
    END IF;
    SELECT array_agg(replace(m[1], '''''', '''')) INTO codes
        FROM regexp_matches(inner_text, '''((?:[^'']|'''')*)''', 'g') AS m;
    IF codes IS NULL AND btrim(inner_text) <> '' THEN
        codes := ARRAY[btrim(inner_text)];
    END IF;
    SELECT string_agg('''' || replace(c, '''', '''''') || '''', ',') INTO literals
        FROM unnest(codes) AS c;
    RETURN 'SELECT b.ItemID, b.ItemName, b.ItemDesc FROM Inventory.tbInvMaster b '
        || 'WHERE b.PDEA = 1 AND EXISTS (SELECT 1 FROM Inventory.tbinvent c '
        || 'WHERE c.ItemID = b.ItemID AND c.LocationID IN (' || coalesce(literals, '''''') || '))';
END
$f$)sql");
}

void registerGateProcedures() {
    using db::Registry::addProcedure;
    // Fn_Inv_PDEASQL is registered as a function taking one argument; the rest are procedures.
    db::Registry::addFunction(QStringLiteral("Fn_Inv_PDEASQL"), 1, &pdeaQuery);
    addProcedure(QStringLiteral("Inventory.Pharma_IssuedDate"), &issuedDate);
    addProcedure(QStringLiteral("Inventory.Pharma_OkeyCharge"), &okeyCharge);
    addProcedure(QStringLiteral("Inventory.Pharma_CheckClearance"), &checkClearance);
    addProcedure(QStringLiteral("Inventory.Pharma_GetOpdAdmissionDate"), &opdAdmissionDate);
    addProcedure(QStringLiteral("Inventory.Pharma_GetStation"), &station);
    addProcedure(QStringLiteral("Build_File.sp_Build_GetExecutivePackage"), &executivePackage);
    addProcedure(QStringLiteral("Radiology.spRadio_SearchAccount"), &searchAccount);
    addProcedure(QStringLiteral("Inventory.sp_Pharma_DuplicateBarcode"), &duplicateBarcode);
}

} // namespace hospitaldb::shared
