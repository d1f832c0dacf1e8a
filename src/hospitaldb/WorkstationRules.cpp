// What the server holds every workstation's row to before it is written: the length of its
// texts, its numbers (WorkstationValues), the workstation it names, the numbers it is written
// under, and the signs of a line's numbers by its kind. Each table's rules are a function written
// for that table's columns, run by a trigger of the owner's.

#include "hospitaldb/WorkstationRules.h"

#include "hospitaldb/BaseModule.h"
#include "hospitaldb/NumberTaking.h"
#include "hospitaldb/Schema.h"
#include "hospitaldb/ServerRules.h"
#include "hospitaldb/StockOnHand.h"
#include "hospitaldb/WorkstationSessionsModule.h"
#include "hospitaldb/WorkstationValues.h"
#include "platform/AppError.h"
#include "platform/db/Connection.h"

#include <QHash>

namespace hospitaldb {
namespace {

using namespace serverrules;

// The workstation's host id (Host_ID(), ten characters at most).
constexpr int kHostLength = 10;
// A date or a moment as the program writes it ("yyyy-MM-dd hh:mm:ss").
constexpr int kMomentLength = 19;
// A key, a code, a number or a flag the program writes: its own, or one of the hospital's tables
// (the widest the program passes is 35 characters).
constexpr int kCodeLength = 50;
// A text a person types (or the program copies from the hospital's names, orders and remarks):
// the most one of the program's boxes holds.
constexpr int kTextLength = 32767;

const QHash<QString, int>& bounds() {
    static const QHash<QString, int> list = [] {
        QHash<QString, int> b;
        for (const char* c : {"hostid", "hostname"})
            b.insert(QLatin1String(c), kHostLength);
        for (const char* c :
             {"admdate", "cleardate", "dateissued", "discontinueddate", "groupdate", "issueddate",
              "pharmadiscontinueddate", "reportdate", "summarydate", "transdate"})
            b.insert(QLatin1String(c), kMomentLength);
        for (const char* c : {"accountnum",
                              "age",
                              "assessrefnum",
                              "cashidnum",
                              "chargeslip",
                              "cislip",
                              "completionstatus",
                              "creditflag",
                              "creditmemonum",
                              "discontinuedby",
                              "doctorid",
                              "dosageid",
                              "druggroup",
                              "hospnum",
                              "idnum",
                              "issuedby",
                              "itemid",
                              "linecode",
                              "locationid",
                              "nondruggroup",
                              "ornumber",
                              "patienttype",
                              "pharmadiscontinuedby",
                              "prefix",
                              "recordstatus",
                              "referencenum",
                              "refnum",
                              "requestitemid",
                              "requestnum",
                              "revenueid",
                              "roomid",
                              "seriesid",
                              "shift",
                              "stationid",
                              "status",
                              "suffix",
                              "summarycode",
                              "supplierid",
                              "transmark",
                              "userid",
                              "verifyid"})
            b.insert(QLatin1String(c), kCodeLength);
        for (const char* c : {"address1",        "address2",
                              "address3",        "amounttext",
                              "clearremarks",    "contactperson",
                              "description",     "doctor",
                              "doctorname",      "dohsuppliercode",
                              "dosage",          "field17",
                              "field18",         "field19",
                              "field20",         "field22",
                              "field23",         "field24",
                              "field25",         "field26",
                              "lotnumber",       "patientname",
                              "pdeanum",         "quantity",
                              "remarks",         "rxnumber",
                              "s2number",        "scbookletnumber",
                              "seniorcitizenid", "suppliername",
                              "suppliertype",    "telnum",
                              "terms",           "tin"})
            b.insert(QLatin1String(c), kTextLength);
        return b;
    }();
    return list;
}

// The columns that name a workstation: its host (the log-in's own, which the server fills in
// when none is given), or a print line's key, which names a host or an employee.
struct NamedHost {
    const char* table;
    const char* column;
    bool own;
};

const NamedHost kNamedHosts[] = {
    {"inventory.tbinvstockcard", "hostid", true},
    {"inventory.tbpharmacashstockcard", "hostid", true},
    {"inventory.tbpharmachargepreview", "hostid", true},
    {"inventory.tbpharmaincomesummary", "hostid", true},
    {"inventory.tbpharmacashnumbergroup", "hostid", true},
    {"inventory.tbinvoutsidemedsstockcard", "hostname", true},
    {"inventory.tbpharmachargeprint", "userid", false},
    {"inventory.tbpharmacmprint", "userid", false},
    {"inventory.tbpharmacashprint", "userid", false},
};

// A number a workstation adds a row under that the hospital's numbering gives: the refusal when
// the row's number is not one it gave (SQL of the row NEW, in a function of the owner's).
struct NumberRule {
    const char* table;
    const char* refused; // a condition: the row is refused
    const char* message; // format() with the row's values after it
    const char* values;
};

const NumberRule kNumberRules[] = {
    // A new supplier takes the next supplier id: the largest (numeric) id plus one.
    {"inventory.tbinvsupplier",
     "NEW.supplierid IS DISTINCT FROM (SELECT (coalesce(max(trim(s.supplierid)::numeric), 0) + "
     "1)::text FROM inventory.tbinvsupplier s WHERE trim(s.supplierid) ~ '^[0-9]{1,18}$')",
     "A new supplier takes the next supplier id, not %s.", "NEW.supplierid"},
};

// A change a function of the hospital's judges under the hospital's write lock takes the lock
// too, so that the function, holding it, sees the change whole or not at all: a request made
// pending again (a revoke), which a clearance judges (DischargeClearance). The program's saves
// hold the lock already.
struct LockedChange {
    const char* table;
    const char* condition; // of the rows OLD and NEW
};

const LockedChange kLockedChanges[] = {
    {"station.tbnursecommunicationfile",
     "NEW.recordstatus = 'P' AND OLD.recordstatus IS DISTINCT FROM 'P'"},
};

QString lockedChanges(const QString& table) {
    QString takes;
    for (const LockedChange& l : kLockedChanges)
        if (QLatin1String(l.table) == table)
            takes += QStringLiteral("        IF %1 THEN\n"
                                    "            PERFORM %2;\n"
                                    "        END IF;\n")
                         .arg(QLatin1String(l.condition), sessions::writeLockCall());
    return takes;
}

// The text columns of a table (lower case), with their names as a statement writes them.
QHash<QString, QString> textColumnsOf(db::Connection& c, const QString& table) {
    const db::Recordset rows = c.open(
        QStringLiteral("SELECT a.attname, quote_ident(a.attname) FROM pg_attribute a WHERE "
                       "a.attrelid = ?::regclass AND a.attnum > 0 AND NOT a.attisdropped AND "
                       "a.atttypid IN ('text'::regtype, 'varchar'::regtype, "
                       "coalesce(to_regtype('public.citext'), 'text'::regtype))"),
        {table});
    QHash<QString, QString> columns;
    for (const QVector<QVariant>& row : rows.rows())
        columns.insert(row.at(0).toString(), row.at(1).toString());
    return columns;
}

// The lengths of `columns` (of the row NEW; on a change only those it changes): one condition
// that any is too long, and the refusal of each.
struct Lengths {
    QStringList tooLong;
    QString refusals;
};

Lengths lengthsOf(const QString& tableName, const QHash<QString, QString>& text,
                  const QStringList& columns, bool change) {
    Lengths lengths;
    for (const QString& given : columns) {
        const QString column = given.toLower();
        if (!text.contains(column))
            continue;
        const int longest = longestText(column);
        if (longest == 0)
            throw platform::AppError(
                platform::AppError::kDatabaseError,
                QStringLiteral("The text %1.%2 a workstation writes has no longest length.")
                    .arg(tableName, given),
                QStringLiteral("Schema"));
        const QString name = text.value(column);
        const QString condition =
            QStringLiteral("length(NEW.%1) > %2").arg(name).arg(longest) +
            (change ? QStringLiteral(" AND NEW.%1 IS DISTINCT FROM OLD.%1").arg(name) : QString());
        lengths.tooLong << QStringLiteral("(%1)").arg(condition);
        lengths.refusals +=
            QStringLiteral("            IF %1 THEN\n"
                           "                RAISE EXCEPTION USING ERRCODE = "
                           "'string_data_right_truncation', MESSAGE = format('%2 of %3 holds at "
                           "most %4 characters, not %s.', length(NEW.%5));\n"
                           "            END IF;\n")
                .arg(condition, given, tableName)
                .arg(longest)
                .arg(name);
    }
    return lengths;
}

QString lengthCheck(const Lengths& lengths) {
    if (lengths.tooLong.isEmpty())
        return QString();
    return QStringLiteral("        IF %1 THEN\n%2        END IF;\n")
        .arg(lengths.tooLong.join(QStringLiteral(" OR ")), lengths.refusals);
}

// The host columns of the table: the log-in's own recorded host (filled in when none is given),
// and no other log-in's.
QString hostCheck(const QString& table, bool insert) {
    QString checks;
    for (const NamedHost& h : kNamedHosts) {
        if (QLatin1String(h.table) != table)
            continue;
        const QString column = QLatin1String(h.column);
        const QString changed = insert
                                    ? QStringLiteral("true")
                                    : QStringLiteral("NEW.%1 IS DISTINCT FROM OLD.%1").arg(column);
        if (h.own)
            checks += QStringLiteral(
                          "        IF own IS NOT NULL AND %2 THEN\n"
                          "            IF NEW.%1 IS NULL THEN\n"
                          "                NEW.%1 := own;\n"
                          "            ELSIF NEW.%1 IS DISTINCT FROM own THEN\n"
                          "                RAISE EXCEPTION USING ERRCODE = "
                          "'insufficient_privilege', MESSAGE = format('This workstation is %s: "
                          "it writes no row of the workstation %s.', own, NEW.%1);\n"
                          "            END IF;\n"
                          "        END IF;\n")
                          .arg(column, changed);
        checks += QStringLiteral(
                      "        IF NEW.%1 IS NOT NULL AND %2 AND EXISTS (SELECT 1 FROM "
                      "inventory.tbworkstationhosts h WHERE upper(h.HostID) = upper(trim(NEW.%1)) "
                      "AND h.HostID IS DISTINCT FROM own) THEN\n"
                      "            RAISE EXCEPTION USING ERRCODE = 'insufficient_privilege', "
                      "MESSAGE = format('%s is another workstation''s host: this log-in writes no "
                      "row under it.', NEW.%1);\n"
                      "        END IF;\n")
                      .arg(column, changed);
    }
    return checks;
}

QString numberRefusal(const QString& refused, const QString& message, const QString& values) {
    return QStringLiteral("        IF (%1) THEN\n"
                          "            RAISE EXCEPTION USING ERRCODE = "
                          "'check_violation', MESSAGE = format('%2', %3);\n"
                          "        END IF;\n")
        .arg(refused, message, values);
}

QString numberCheck(const QString& table) {
    QString checks;
    for (const NumberRule& r : kNumberRules)
        if (QLatin1String(r.table) == table)
            checks += numberRefusal(QLatin1String(r.refused), QLatin1String(r.message),
                                    QLatin1String(r.values));
    // Lines under a number their posting takes (numbering::lineRules).
    for (const numbering::LineRule& r : numbering::lineRules())
        if (r.table == table)
            checks += numberRefusal(r.refused, r.message, r.values);
    return checks;
}

// The signs of the numbers of a line, by its kind (lineSigns): the refusal names the signs the
// line breaks and its numbers that break them. And what a receipt's replacement takes back is a
// paid line of the receipt, each once (receiptTakeBack).
QString signsCheck(const QString& table) {
    QString checks;
    // What a replacement takes back stands at its place under a receipt its log-in took for it
    // in this transaction (a charge slip whose number is a receipt's, which the receipt then
    // cannot take, holds charges there).
    const ReceiptTakeBack takeBack = receiptTakeBack(QStringLiteral("NEW"));
    const QString takenBack =
        QStringLiteral("(%1 AND %2)")
            .arg(numbering::takenHere({numbering::kReceipt}, QStringLiteral("NEW.refnum")),
                 takeBack.place);
    for (const LineSigns& k : lineSigns(QStringLiteral("NEW"), takenBack)) {
        if (k.table.toLower() != table)
            continue;
        QString each;
        for (const SignedColumn& s : k.signs)
            each += QStringLiteral("            IF %1 THEN\n"
                                   "                held := held || '%2'::text;\n"
                                   "                shown := shown || format('%3 %s', %4);\n"
                                   "            END IF;\n")
                        .arg(s.broken(), s.words, s.name(), s.column);
        QString what = k.what;
        what[0] = what.at(0).toUpper();
        checks +=
            QStringLiteral(
                "        IF %1 AND %2 THEN\n"
                "            held := ARRAY[]::text[];\n"
                "            shown := ARRAY[]::text[];\n"
                "%3"
                "            RAISE EXCEPTION USING ERRCODE = 'check_violation', MESSAGE = "
                "format('%4 of %5 holds %s, as the program writes it, not %s.', CASE WHEN "
                "cardinality(held) > 1 THEN array_to_string(held[1:cardinality(held) - 1], ', ') "
                "|| ' and ' || held[cardinality(held)] ELSE held[1] END, array_to_string(shown, "
                "', '));\n"
                "        END IF;\n")
                .arg(k.broken(), k.kind, each,
                     what.replace(QLatin1String("'"), QLatin1String("''")), k.table);
    }
    if (table == QLatin1String("inventory.tbinvstockcard"))
        checks += numberRefusal(
            QStringLiteral("NOT %1 AND %2 AND NOT %3")
                .arg(numbering::returnOrCorrection(QStringLiteral("NEW")), takenBack,
                     takeBack.paidLineLeft),
            QStringLiteral("The replacement of receipt %s takes back each paid line of the "
                           "receipt once, with its item, its quantity, the negative of its amount "
                           "and its patient, as the program writes it: no paid line is left to "
                           "take back as item %s, quantity %s, amount %s of patient %s."),
            QStringLiteral("NEW.refnum, %1, NEW.quantity, NEW.amount, %2")
                .arg(base::namedInSql(QStringLiteral("NEW.itemid")),
                     base::namedInSql(QStringLiteral("NEW.idnum"))));
    return checks;
}

bool namesHost(const QString& table) {
    for (const NamedHost& h : kNamedHosts)
        if (QLatin1String(h.table) == table)
            return true;
    return false;
}

// The rules of one table, as a trigger function written for its columns; empty when the table
// has none. `inserted` and `updated`: the columns a workstation names in the rows it adds, and
// those it changes.
QString rulesOf(db::Connection& c, const QString& tableName, const QStringList& inserted,
                const QStringList& updated, const QString& function, QString& events) {
    const QString table = tableName.toLower();
    const QHash<QString, QString> text = textColumnsOf(c, table);
    const ValueChecks values = valueChecks(c, tableName, inserted, updated);
    const QString signs = signsCheck(table);
    const QString onInsert = lengthCheck(lengthsOf(tableName, text, inserted, false)) +
                             values.onInsert + hostCheck(table, true) + numberCheck(table) + signs;
    const QString onUpdate =
        lengthCheck(lengthsOf(tableName, text, updated, true)) + values.onUpdate +
        (updated.isEmpty() ? QString() : hostCheck(table, false) + lockedChanges(table));
    QStringList on;
    if (!onInsert.isEmpty())
        on << QStringLiteral("INSERT");
    if (!onUpdate.isEmpty())
        on << QStringLiteral("UPDATE");
    events = on.join(QStringLiteral(" OR "));
    if (on.isEmpty())
        return QString();
    const QString own =
        namesHost(table)
            ? QStringLiteral("    SELECT h.HostID INTO own FROM inventory.tbworkstationhosts "
                             "h JOIN pg_catalog.pg_roles r ON r.oid = h.RoleID OR (h.RoleID "
                             "IS NULL AND r.rolname = h.LogIn) WHERE r.rolname = "
                             "session_user;\n")
            : QString();
    // The signs a line breaks, and its numbers that break them, for the refusal (signsCheck).
    const QString signsHeld =
        signs.isEmpty() ? QString() : QStringLiteral("    held text[];\n    shown text[];\n");
    return QStringLiteral(R"sql(CREATE OR REPLACE FUNCTION public.%1() RETURNS trigger
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp AS $f$
DECLARE
    own text;
%5BEGIN
    IF session_user = current_user THEN
        RETURN NEW;
    END IF;
%2    IF TG_OP = 'INSERT' THEN
%3    ELSE
%4    END IF;
    RETURN NEW;
END $f$)sql")
        .arg(function, own, onInsert.isEmpty() ? QStringLiteral("        NULL;\n") : onInsert,
             onUpdate.isEmpty() ? QStringLiteral("        NULL;\n") : onUpdate, signsHeld);
}

} // namespace

int longestText(const QString& column) {
    return bounds().value(column.toLower(), 0);
}

void installWorkstationRules(db::Connection& c) {
    QList<schema::WrittenColumns> tables = schema::workstationWrittenColumns();
    // What the hospital's functions write with a workstation's values (DischargeClearance):
    // called by a workstation, the row is its own, held to the same rules.
    tables.append({QStringLiteral("Billing.tbClearance"),
                   {QStringLiteral("ClearDate"), QStringLiteral("ClearRemarks"),
                    QStringLiteral("IDNum"), QStringLiteral("RevenueID"), QStringLiteral("UserID")},
                   {}});
    // A table the hospital's functions write for a workstation, which names it.
    for (const NamedHost& h : kNamedHosts) {
        bool listed = false;
        for (const schema::WrittenColumns& t : std::as_const(tables))
            listed = listed || t.table.toLower() == QLatin1String(h.table);
        if (!listed)
            tables.append({QString::fromLatin1(h.table), {}, {}});
    }
    QStringList ruled;
    for (const schema::WrittenColumns& t : std::as_const(tables)) {
        const QString table = t.table.toLower();
        ruled << table;
        const QString function = tableFunctionName(QStringLiteral("pharma_rules_"), table);
        QString events;
        const QString create = rulesOf(c, t.table, t.inserted, t.updated, function, events);
        if (create.isEmpty()) {
            if (exists(c,
                       QStringLiteral("SELECT count(*) FROM pg_trigger WHERE tgrelid = "
                                      "?::regclass AND tgname = 'pharma_rules'"),
                       {table}))
                c.executeScript(QStringLiteral("DROP TRIGGER pharma_rules ON %1").arg(table));
            continue;
        }
        putTriggerFunctionInPlace(c, function, create);
        putInPlace(c, "TRIGGER", QStringLiteral("pharma_rules"), table,
                   QStringLiteral("CREATE TRIGGER pharma_rules BEFORE %1 ON %2 FOR EACH ROW "
                                  "EXECUTE FUNCTION public.%3()")
                       .arg(events, table, function));
    }
    // The rules an earlier version kept on a table no workstation writes now (the number
    // counters, which the server's numbering alone moves), with their function. The names are
    // the server's, quoted by it.
    const db::Recordset stale = c.open(
        QStringLiteral("SELECT CAST(t.tgrelid AS regclass)::text, CAST(t.tgfoid AS "
                       "regprocedure)::text FROM pg_trigger t WHERE t.tgname = 'pharma_rules' AND "
                       "NOT (CAST(t.tgrelid AS regclass)::text = ANY (string_to_array(?, ' ')))"),
        {ruled.join(QLatin1Char(' '))});
    for (int row = 0; row < stale.recordCount(); ++row)
        c.executeScript(QStringLiteral("DROP TRIGGER pharma_rules ON %1; DROP FUNCTION %2")
                            .arg(stale.value(row, 0).toString(), stale.value(row, 1).toString()));
}

} // namespace hospitaldb
