// What a workstation writes on a server, held to its own: deleting its work lines, the rows it
// keeps for its own later reading (print and preview lines, its income summary) as the log-in's
// alone, keys the server gives, and the record of who wrote each row. On a server the function
// and the record run with the owner's rights; the embedded engine runs the stand-in below and
// keeps no record (a data folder has no log-ins).

#include "hospitaldb/WorkstationWritesModule.h"

#include "hospitaldb/BaseModule.h"
#include "hospitaldb/Schema.h"
#include "hospitaldb/ServerRules.h"
#include "hospitaldb/WorkstationRules.h"
#include "platform/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/Registry.h"

#include <algorithm>

namespace hospitaldb {
namespace {

using namespace serverrules;

// The work lines a workstation may take away, by kind: the table, and the condition on the keys
// given (?1 to ?3, as text; a key the kind does not use is left out). `owned`: the rows are the
// writing log-in's own (on a server the function takes only the caller's). `refusedWhen`: lines
// whose window would refuse to take them away; while one of the keys' lines is so, none goes.
struct LineKind {
    const char* kind;
    const char* table;
    const char* condition;
    bool owned;
    const char* refusedWhen;
    const char* refusal;
};

const LineKind kLineKinds[] = {
    {"ChargePrint", "Inventory.tbPharmaChargePrint", "UserID = ?1 AND IdNum = ?2 AND RefNum = ?3",
     true, nullptr, nullptr},
    {"CMPrint", "Inventory.tbPharmaCMPrint", "UserID = ?1 AND IdNum = ?2 AND RefNum = ?3", true,
     nullptr, nullptr},
    {"ChargePreview", "Inventory.tbPharmaChargePreview",
     "RefNum = ?1 AND IdNum = ?2 AND HostID = ?3", true, nullptr, nullptr},
    {"CashPrint", "Inventory.tbPharmaCashPrint", "UserID = ?1", true, nullptr, nullptr},
    // A workstation's whole summary, or its days from ?2 up to ?3.
    {"IncomeSummary", "Inventory.tbPharmaIncomeSummary",
     "HostID = ?1 AND (?2 IS NULL OR (SummaryDate >= ?2 AND SummaryDate < ?3))", true, nullptr,
     nullptr},
    // A save of outside medicines is cancelled whole, and not once the ward gave one of them.
    {"OutsideMeds", "Inventory.tbinvOutSideMedsStockCard", "Refnum = ?1 AND Idnum = ?2", false,
     "Status IS NOT NULL", "Item already administered. Can't cancel transaction."},
};

const char* const kOwnersSettings =
    "SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp";

// The column that names a work row's log-in, on a server alone: the server fills it, no
// workstation writes it.
const char* const kLogInColumn = "login";

QString onServer(const char* condition) {
    return QString::fromLatin1(condition)
        .replace(QLatin1String("?1"), QLatin1String("key1"))
        .replace(QLatin1String("?2"), QLatin1String("key2"))
        .replace(QLatin1String("?3"), QLatin1String("key3"));
}

QString deleteLinesFunction() {
    QString cases;
    for (const LineKind& k : kLineKinds) {
        const QString table = QString::fromLatin1(k.table).toLower();
        QString condition = onServer(k.condition);
        // Its own lines, or the hospital's (written by the owner, as lines of an earlier version
        // were): never another workstation's.
        if (k.owned)
            condition += QStringLiteral(" AND %1 IN (public.pharma_login(), current_user)")
                             .arg(QLatin1String(kLogInColumn));
        cases += QStringLiteral("    WHEN '%1' THEN\n").arg(QLatin1String(k.kind));
        if (k.refusedWhen)
            cases += QStringLiteral("        PERFORM 1 FROM %1 WHERE %2 FOR UPDATE;\n"
                                    "        IF EXISTS (SELECT 1 FROM %1 WHERE %2 AND %3) THEN\n"
                                    "            RAISE EXCEPTION USING MESSAGE = '%4', ERRCODE = "
                                    "'check_violation';\n"
                                    "        END IF;\n")
                         .arg(table, condition, QLatin1String(k.refusedWhen),
                              QString::fromLatin1(k.refusal).replace(QLatin1String("'"),
                                                                     QLatin1String("''")));
        cases += QStringLiteral("        DELETE FROM %1 WHERE %2;\n").arg(table, condition);
    }
    return QStringLiteral(R"sql(
CREATE OR REPLACE FUNCTION public.pharma_deletelines(kind text, key1 text, key2 text, key3 text)
RETURNS bigint LANGUAGE plpgsql VOLATILE %1 AS $f$
DECLARE
    gone bigint;
BEGIN
%3    CASE kind
%2    ELSE RAISE EXCEPTION 'No work lines of the kind %.', %4;
    END CASE;
    GET DIAGNOSTICS gone = ROW_COUNT;
    RETURN gone;
END $f$)sql")
        .arg(QLatin1String(kOwnersSettings), cases, base::readCommittedOnly(),
             base::namedInSql(QStringLiteral("kind")));
}

// Every row a workstation adds, changes or takes away on a table it writes: which (LineID, the
// key of a table keyed by one number; LineKey, the key columns of any other), how, the log-in,
// the server's time (UTC), the transaction, and what the row held: on a change the columns it
// changed as they were (Earlier) and became (Later), on a removal the whole row as it was; an
// added row of a table without a key is kept whole (Later). The owner's own writes (install,
// copy, upgrade, the demo) are not recorded; no workstation may write here, nor switch the
// record off. Each table's triggers run a function written for its columns (recorderOf).
const char* const kRecordTable =
    "CREATE TABLE IF NOT EXISTS inventory.tblinewriters ("
    "WriteID BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY, "
    "TableName TEXT COLLATE \"C\" NOT NULL, LineID BIGINT, LineKey JSONB, "
    "Action TEXT COLLATE \"C\" NOT NULL, LogIn TEXT COLLATE \"C\" NOT NULL, "
    "WrittenAt TEXT COLLATE \"C\" NOT NULL, TransactionID BIGINT, "
    "Earlier JSONB, Later JSONB)";

// The embedded engine's stand-in: the same deletes on the folder's tables, refused as the
// server refuses them.
QVariant deleteLines(db::Connection& c, const QVariantList& args) {
    const QString kind = argText(args, 0);
    for (const LineKind& k : kLineKinds) {
        if (kind != QLatin1String(k.kind))
            continue;
        QString condition = QString::fromLatin1(k.condition);
        QVariantList values;
        // Each use of a key is a value of its own.
        for (qsizetype at = condition.indexOf(QLatin1Char('?')); at >= 0;
             at = condition.indexOf(QLatin1Char('?'), at + 1)) {
            const int key = condition.at(at + 1).digitValue();
            values << argValue(args, key);
            condition.remove(at + 1, 1);
        }
        if (k.refusedWhen &&
            c.open(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 AND %3")
                       .arg(QLatin1String(k.table), condition, QLatin1String(k.refusedWhen)),
                   values)
                    .value(0, 0)
                    .toLongLong() > 0)
            throw platform::AppError(platform::AppError::kDatabaseError,
                                     QString::fromLatin1(k.refusal),
                                     QStringLiteral("Pharma_DeleteLines"));
        return c.execute(
            QStringLiteral("DELETE FROM %1 WHERE %2").arg(QLatin1String(k.table), condition),
            values);
    }
    throw platform::AppError(platform::AppError::kDatabaseError,
                             QStringLiteral("No work lines of the kind %1.").arg(base::named(kind)),
                             QStringLiteral("Pharma_DeleteLines"));
}

void registerWorkstationWrites() {
    db::Registry::addFunction(QStringLiteral("Pharma_DeleteLines"), 4, &deleteLines);
}

// A table's column, as the record names it (a literal) and as a statement names it; where it
// stands in the table's key (0: no part of it), whether it is a whole number, and whether it
// compares without regard to case (citext), so that equal values may be stored differently.
struct Column {
    QString literal;
    QString name;
    int keyPosition;
    bool whole;
    bool caseBlind;
};

QList<Column> columnsOf(db::Connection& c, const QString& table) {
    const db::Recordset rows = c.open(
        QStringLiteral("SELECT quote_literal(a.attname), quote_ident(a.attname), "
                       // The key's columns (int2vector counts from 0): 1, 2, ...; others 0.
                       "coalesce(array_position(i.indkey::int2[], a.attnum) - "
                       "array_lower(i.indkey::int2[], 1) + 1, 0), "
                       "CASE WHEN a.atttypid IN ('int2'::regtype, 'int4'::regtype, "
                       "'int8'::regtype) THEN 1 ELSE 0 END, "
                       "CASE WHEN a.atttypid = to_regtype('public.citext') THEN 1 ELSE 0 END "
                       "FROM pg_attribute a LEFT JOIN pg_index i ON i.indrelid = a.attrelid "
                       "AND i.indisprimary WHERE a.attrelid = ?::regclass AND a.attnum > 0 "
                       "AND NOT a.attisdropped ORDER BY a.attnum"),
        {table});
    QList<Column> columns;
    for (const QVector<QVariant>& row : rows.rows())
        columns.append({row.at(0).toString(), row.at(1).toString(), row.at(2).toInt(),
                        row.at(3).toInt() == 1, row.at(4).toInt() == 1});
    return columns;
}

// Whether a column's value differs between the rows `a` and `b` (NEW, OLD) as it is stored: a
// case-blind column's text compared byte by byte, so that a change of letter case counts.
QString differs(const Column& column, const QString& a, const QString& b) {
    return column.caseBlind
               ? QStringLiteral("%1.%3::text COLLATE \"C\" IS DISTINCT FROM %2.%3::text COLLATE "
                                "\"C\"")
                     .arg(a, b, column.name)
               : QStringLiteral("%1.%3 IS DISTINCT FROM %2.%3").arg(a, b, column.name);
}

// The function that records the writes on `table`, written for its columns, so that a row is
// read column by column rather than turned whole into JSON at every write: a change compares
// each column, an addition names its key. (The statements of a posting add and change a row at a
// time; this is most of what the record costs them.)
QString recorderOf(const QList<Column>& columns, const QString& function) {
    QList<Column> key;
    for (const Column& column : columns)
        if (column.keyPosition > 0)
            key.append(column);
    std::sort(key.begin(), key.end(),
              [](const Column& x, const Column& y) { return x.keyPosition < y.keyPosition; });
    // LineID and LineKey of the row `row` (NEW, OLD, or a transition table's alias).
    const auto keyOf = [&](const QString& row) {
        if (key.isEmpty())
            return QStringLiteral("NULL, NULL");
        if (key.size() == 1 && key.first().whole)
            return QStringLiteral("%1.%2, NULL").arg(row, key.first().name);
        QStringList pairs;
        for (const Column& k : key)
            pairs << QStringLiteral("%1, %2.%3").arg(k.literal, row, k.name);
        return QStringLiteral("NULL, jsonb_build_object(%1)").arg(pairs.join(QStringLiteral(", ")));
    };
    // What a change made of the row, as one expression each for the earlier and the later values:
    // the changed columns, in the table's order. (One expression is evaluated at once; a
    // statement per column costs the record most of its time.)
    const auto changed = [&](const QString& row) {
        QStringList parts;
        for (const Column& column : std::as_const(columns))
            parts << QStringLiteral("CASE WHEN %1 THEN jsonb_build_object(%2, %3.%4) ELSE "
                                    "'{}'::jsonb END")
                         .arg(differs(column, QStringLiteral("NEW"), QStringLiteral("OLD")),
                              column.literal, row, column.name);
        return parts.join(QStringLiteral("\n            || "));
    };
    return QStringLiteral(R"sql(CREATE OR REPLACE FUNCTION public.%1() RETURNS trigger
LANGUAGE plpgsql VOLATILE %2 AS $f$
DECLARE
    moment text;
    was jsonb;
    became jsonb;
BEGIN
    IF session_user = current_user THEN
        RETURN NULL;
    END IF;
    moment := to_char(clock_timestamp() AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS');
    IF TG_OP = 'UPDATE' THEN
        was := %3;
        IF was = '{}' THEN
            RETURN NULL;
        END IF;
        became := %9;
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Earlier, Later)
        VALUES (%4, %5, 'UPDATE', session_user, moment, txid_current(), was, became);
    ELSIF TG_OP = 'INSERT' THEN
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Later)
        SELECT %4, %6, 'INSERT', session_user, moment, txid_current(), %7
        FROM written w;
    ELSE
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Earlier)
        SELECT %4, %8, 'DELETE', session_user, moment, txid_current(), to_jsonb(e)
        FROM earlier e;
    END IF;
    RETURN NULL;
END $f$)sql")
        .arg(function, QLatin1String(kOwnersSettings), changed(QStringLiteral("OLD")),
             QStringLiteral("TG_TABLE_NAME"), keyOf("OLD"), keyOf("w"),
             key.isEmpty() ? QStringLiteral("to_jsonb(w)") : QStringLiteral("NULL"), keyOf("e"),
             changed(QStringLiteral("NEW")));
}

void recordWritesOn(db::Connection& c, const QString& table) {
    const QString function = tableFunctionName(QStringLiteral("pharma_writers_"), table);
    const QList<Column> columns = columnsOf(c, table);
    putTriggerFunctionInPlace(c, function, recorderOf(columns, function));
    // A change the row's own comparison misses (a case-blind column's change of letter case) is
    // a change all the same.
    QString changedRow = QStringLiteral("OLD.* IS DISTINCT FROM NEW.*");
    for (const Column& column : columns)
        if (column.caseBlind)
            changedRow += QStringLiteral(" OR ") +
                          differs(column, QStringLiteral("OLD"), QStringLiteral("NEW"));
    putInPlace(c, "TRIGGER", QStringLiteral("pharma_writers_added"), table,
               QStringLiteral("CREATE TRIGGER pharma_writers_added AFTER INSERT ON %1 "
                              "REFERENCING NEW TABLE AS written FOR EACH STATEMENT "
                              "EXECUTE FUNCTION public.%2()")
                   .arg(table, function));
    putInPlace(c, "TRIGGER", QStringLiteral("pharma_writers_changed"), table,
               QStringLiteral("CREATE TRIGGER pharma_writers_changed AFTER UPDATE ON %1 "
                              "FOR EACH ROW WHEN (%3) EXECUTE FUNCTION public.%2()")
                   .arg(table, function, changedRow));
    putInPlace(c, "TRIGGER", QStringLiteral("pharma_writers_removed"), table,
               QStringLiteral("CREATE TRIGGER pharma_writers_removed AFTER DELETE ON %1 "
                              "REFERENCING OLD TABLE AS earlier FOR EACH STATEMENT "
                              "EXECUTE FUNCTION public.%2()")
                   .arg(table, function));
}

// A work table's rows are the log-in's that wrote them: the server names it in each row (the name
// its role is recorded under, which a rename of the role does not change), and a workstation adds
// and changes its own rows alone, and sees its own and the hospital's owner's (rows of an earlier
// version, a copy), never another workstation's.
void ownRowsOf(db::Connection& c, const QString& table) {
    const QString column = QLatin1String(kLogInColumn);
    const QString logIn = QStringLiteral("public.pharma_login()");
    if (!hasColumn(c, table, column))
        c.executeScript(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 TEXT COLLATE \"C\" NOT NULL "
                                       "DEFAULT %3")
                            .arg(table, column, logIn));
    else if (!exists(c,
                     QStringLiteral("SELECT count(*) FROM pg_attrdef d JOIN pg_attribute a ON "
                                    "a.attrelid = d.adrelid AND a.attnum = d.adnum WHERE "
                                    "d.adrelid = ?::regclass AND a.attname = ? AND "
                                    "pg_get_expr(d.adbin, d.adrelid) IN (?, ?)"),
                     {table, column, logIn, QStringLiteral("pharma_login()")}))
        c.executeScript(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 SET DEFAULT %3")
                            .arg(table, column, logIn));
    if (!exists(c,
                QStringLiteral("SELECT count(*) FROM pg_class WHERE oid = ?::regclass AND "
                               "relrowsecurity"),
                {table}))
        c.executeScript(QStringLiteral("ALTER TABLE %1 ENABLE ROW LEVEL SECURITY").arg(table));
    const QString owner =
        c.open(QStringLiteral("SELECT quote_literal(pg_get_userbyid(relowner)) FROM pg_class "
                              "WHERE oid = ?::regclass"),
               {table})
            .value(0, 0)
            .toString();
    // The log-in's name once per statement, not once per row.
    const QString own = QStringLiteral("(SELECT %1)").arg(logIn);
    putInPlace(c, "POLICY", QStringLiteral("pharma_own_rows"), table,
               QStringLiteral("CREATE POLICY pharma_own_rows ON %1 FOR SELECT USING (%2 = %4 OR "
                              "%2 = %3)")
                   .arg(table, column, owner, own));
    putInPlace(c, "POLICY", QStringLiteral("pharma_own_rows_added"), table,
               QStringLiteral("CREATE POLICY pharma_own_rows_added ON %1 FOR INSERT WITH CHECK "
                              "(%2 = %3)")
                   .arg(table, column, own));
    putInPlace(c, "POLICY", QStringLiteral("pharma_own_rows_changed"), table,
               QStringLiteral("CREATE POLICY pharma_own_rows_changed ON %1 FOR UPDATE USING (%2 = "
                              "%3) WITH CHECK (%2 = %3)")
                   .arg(table, column, own));
}

// The columns of a table's primary key, in order ("login,hostid,summarydate").
QString primaryKeyOf(db::Connection& c, const QString& table) {
    return c
        .open(
            QStringLiteral("SELECT string_agg(a.attname, ',' ORDER BY k.n) FROM pg_index i, "
                           "unnest(i.indkey::int2[]) WITH ORDINALITY k(attnum, n), pg_attribute a "
                           "WHERE i.indrelid = ?::regclass AND i.indisprimary AND a.attrelid = "
                           "i.indrelid AND a.attnum = k.attnum"),
            {table})
        .value(0, 0)
        .toString();
}

// No key a workstation writes spans log-ins: the days of a workstation's income summary are its
// log-in's, so that no other log-in can take a day ahead of it nor learn from a refused row which
// days it summarised.
void keyOwnRowsByLogIn(db::Connection& c) {
    const QString table = QStringLiteral("inventory.tbpharmaincomesummary");
    const QString wanted = QStringLiteral("login,hostid,summarydate");
    if (primaryKeyOf(c, table) == wanted)
        return;
    const QString constraint =
        c.open(QStringLiteral("SELECT quote_ident(conname) FROM pg_constraint WHERE conrelid = "
                              "?::regclass AND contype = 'p'"),
               {table})
            .value(0, 0)
            .toString();
    c.executeScript(QStringLiteral("ALTER TABLE %1 %2ADD PRIMARY KEY (%3)")
                        .arg(table,
                             constraint.isEmpty()
                                 ? QString()
                                 : QStringLiteral("DROP CONSTRAINT %1, ").arg(constraint),
                             wanted));
}

// Which role each recorded log-in is: a row an earlier version recorded by name alone gets its
// role, and a role the owner renamed takes its new name into its record and its work rows.
void followRenamedLogIns(db::Connection& c, const QStringList& ownedTables) {
    const QString hosts = QStringLiteral("inventory.tbworkstationhosts");
    if (exists(c, QStringLiteral("SELECT count(*) FROM %1 h JOIN pg_roles r ON r.rolname = h.LogIn "
                                 "WHERE h.RoleID IS NULL")
                      .arg(hosts)))
        c.execute(QStringLiteral("UPDATE %1 h SET RoleID = r.oid FROM pg_roles r WHERE "
                                 "h.RoleID IS NULL AND r.rolname = h.LogIn")
                      .arg(hosts));
    const db::Recordset renamed =
        c.open(QStringLiteral("SELECT h.LogIn, r.rolname FROM %1 h JOIN pg_roles r ON r.oid = "
                              "h.RoleID WHERE r.rolname <> h.LogIn")
                   .arg(hosts));
    for (const QVector<QVariant>& row : renamed.rows()) {
        const QVariantList names{row.at(1), row.at(0)};
        // A row left under the new name by a role that no longer is.
        c.execute(QStringLiteral("DELETE FROM %1 h WHERE h.LogIn = ? AND NOT EXISTS (SELECT 1 "
                                 "FROM pg_roles r WHERE r.oid = h.RoleID)")
                      .arg(hosts),
                  {row.at(1)});
        c.execute(QStringLiteral("UPDATE %1 SET LogIn = ? WHERE LogIn = ?").arg(hosts), names);
        for (const QString& table : ownedTables)
            c.execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?")
                          .arg(table, QLatin1String(kLogInColumn)),
                      names);
    }
}

// The tables of one row (options, counters): the server keeps them so, an index that takes one
// row alone. A table that holds more (a workstation of an earlier version added them) is not
// changed: the owner is told which to keep.
void keepOneRow(db::Connection& c) {
    for (const schema::OneRowTable& one : schema::oneRowTables()) {
        const QString table = one.table.toLower();
        if (exists(c,
                   QStringLiteral("SELECT count(*) FROM pg_class WHERE relname = ? AND "
                                  "relnamespace = to_regnamespace(?)"),
                   {one.index.section(QLatin1Char('.'), 1).toLower(),
                    one.index.section(QLatin1Char('.'), 0, 0).toLower()}))
            continue;
        const db::Recordset rows =
            c.open(QStringLiteral("SELECT row_to_json(t)::text FROM %1 t").arg(table));
        if (rows.recordCount() > 1) {
            QStringList held;
            for (const QVector<QVariant>& row : rows.rows())
                held << row.at(0).toString();
            throw platform::AppError(
                platform::AppError::kDatabaseError,
                QStringLiteral("%1 holds %2 rows where the hospital keeps one: %3. Nothing was "
                               "changed. Delete every row but the right one (as the owner), then "
                               "run this again.")
                    .arg(one.table)
                    .arg(rows.recordCount())
                    .arg(held.join(QStringLiteral(", "))),
                QStringLiteral("Schema"));
        }
        c.executeScript(schema::translate(one.statement, c.engine()));
    }
}

} // namespace

qint64 deleteLines(db::Connection& connection, const QString& kind, const QVariantList& keys) {
    QVariantList values{kind};
    for (int key = 0; key < 3; ++key)
        values << keys.value(key);
    return connection
        .open(QStringLiteral("SELECT Pharma_DeleteLines(?, ?, ?, ?) AS Deleted"), values)
        .value(0, 0)
        .toLongLong();
}

void installWorkstationRows(db::Connection& c) {
    // The record's columns and index, on a record an earlier version began.
    const QString record = QStringLiteral("inventory.tblinewriters");
    for (const auto& [column, type] :
         {std::pair{"linekey", "JSONB"}, std::pair{"transactionid", "BIGINT"},
          std::pair{"later", "JSONB"}})
        if (!hasColumn(c, record, QLatin1String(column)))
            c.executeScript(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                                .arg(record, QLatin1String(column), QLatin1String(type)));
    if (!exists(c,
                QStringLiteral("SELECT count(*) FROM pg_class WHERE relname = 'ixlinewriters' AND "
                               "relnamespace = 'inventory'::regnamespace"),
                {}))
        c.executeScript(QStringLiteral(
            "CREATE INDEX ixlinewriters ON inventory.tblinewriters (TableName, LineID)"));

    // Keys are the server's to give: its generators stand past every key a table holds (a
    // workstation of an earlier version may have written keys of its own).
    schema::syncGeneratedKeys(c);
    // The cash-sale numbers are one row with the fixed key 1, not a key to give.
    const QString numbers = QStringLiteral("inventory.tbpharmacashnumbers");
    if (exists(c,
               QStringLiteral("SELECT count(*) FROM pg_attribute WHERE attrelid = ?::regclass AND "
                              "attname = 'numbersid' AND attidentity <> ''"),
               {numbers}))
        c.executeScript(QStringLiteral("ALTER TABLE %1 ALTER COLUMN numbersid DROP IDENTITY; "
                                       "ALTER TABLE %1 ADD CONSTRAINT %2 CHECK (numbersid = 1) "
                                       "NOT VALID")
                            .arg(numbers, QStringLiteral("tbpharmacashnumbers_numbersid_check")));

    QStringList owned;
    for (const LineKind& k : kLineKinds)
        if (k.owned)
            owned << QString::fromLatin1(k.table).toLower();
    for (const QString& table : std::as_const(owned))
        ownRowsOf(c, table);
    keyOwnRowsByLogIn(c);
    followRenamedLogIns(c, owned);
    keepOneRow(c);
    installWorkstationRules(c);

    QStringList recorded;
    for (const QString& table : schema::workstationWrittenTables())
        recorded << table.toLower();
    for (const LineKind& k : kLineKinds)
        recorded << QString::fromLatin1(k.table).toLower();
    // What the hospital's functions write for a workstation: the numbers they give, the counters
    // they move, the clearances.
    recorded << QStringLiteral("inventory.tbpharmacashnumbergroup")
             << QStringLiteral("patient_data.tbopdnumber")
             << QStringLiteral("inventory.tbpharmaseries")
             << QStringLiteral("inventory.tbpharmacashnumbers")
             << QStringLiteral("billing.tbassessmentnum")
             << QStringLiteral("inventory.tbinvoutsidemedschargeslip")
             << QStringLiteral("billing.tbclearance");
    recorded.removeDuplicates();
    for (const QString& table : std::as_const(recorded))
        recordWritesOn(c, table);
}

QString serverScriptMark(const QString& script) {
    return serverrules::madeBy(script);
}

Module workstationWritesModule() {
    Module module;
    module.name = QStringLiteral("workstationwrites");
    module.serverFunctions = {deleteLinesFunction(), QLatin1String(kRecordTable)};
    module.registerStandIns = &registerWorkstationWrites;
    return module;
}

} // namespace hospitaldb
