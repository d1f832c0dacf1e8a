// Deleting the workstations' work lines, and the record of who wrote each stock-card line. On a
// server the function and the record run with the owner's rights; the embedded engine runs the
// stand-in below and keeps no record (a data folder has no log-ins).

#include "hospitaldb/WorkstationWritesModule.h"

#include "platform/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/Registry.h"

namespace hospitaldb {
namespace {

// The work lines a workstation may take away, by kind: the table, and the condition on the keys
// given (?1 to ?3, as text; a key the kind does not use is left out).
struct LineKind {
    const char* kind;
    const char* table;
    const char* condition;
};

const LineKind kLineKinds[] = {
    {"ChargePrint", "Inventory.tbPharmaChargePrint", "UserID = ?1 AND IdNum = ?2 AND RefNum = ?3"},
    {"CMPrint", "Inventory.tbPharmaCMPrint", "UserID = ?1 AND IdNum = ?2 AND RefNum = ?3"},
    {"ChargePreview", "Inventory.tbPharmaChargePreview",
     "RefNum = ?1 AND IdNum = ?2 AND HostID = ?3"},
    {"CashPrint", "Inventory.tbPharmaCashPrint", "UserID = ?1"},
    // A workstation's whole summary, or its days from ?2 up to ?3.
    {"IncomeSummary", "Inventory.tbPharmaIncomeSummary",
     "HostID = ?1 AND (?2 IS NULL OR (SummaryDate >= ?2 AND SummaryDate < ?3))"},
    {"OutsideMeds", "Inventory.tbinvOutSideMedsStockCard", "Refnum = ?1 AND Idnum = ?2"},
};

// The stock cards whose lines are recorded, with their keys.
struct Card {
    const char* table;
    const char* key;
};

const Card kCards[] = {
    {"inventory.tbinvstockcard", "stockcardid"},
    {"inventory.tbpharmacashstockcard", "cashstockcardid"},
    {"inventory.tbinvoutsidemedsstockcard", "outsidemedsid"},
};

const char* const kOwnersSettings =
    "SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp";

QString deleteLinesFunction() {
    QString cases;
    for (const LineKind& k : kLineKinds) {
        QString condition = QString::fromLatin1(k.condition);
        condition.replace(QLatin1String("?1"), QLatin1String("key1"))
            .replace(QLatin1String("?2"), QLatin1String("key2"))
            .replace(QLatin1String("?3"), QLatin1String("key3"));
        cases += QStringLiteral("    WHEN '%1' THEN DELETE FROM %2 WHERE %3;\n")
                     .arg(QLatin1String(k.kind), QString::fromLatin1(k.table).toLower(), condition);
    }
    return QStringLiteral(R"sql(
CREATE OR REPLACE FUNCTION public.pharma_deletelines(kind text, key1 text, key2 text, key3 text)
RETURNS bigint LANGUAGE plpgsql VOLATILE %1 AS $f$
DECLARE
    gone bigint;
BEGIN
    CASE kind
%2    ELSE RAISE EXCEPTION 'No work lines of the kind %.', kind;
    END CASE;
    GET DIAGNOSTICS gone = ROW_COUNT;
    RETURN gone;
END $f$)sql")
        .arg(QLatin1String(kOwnersSettings), cases);
}

// Every line a workstation adds, changes or takes away on a stock card: which, how, the log-in,
// the server's time (UTC) and, for a change or a removal, the line as it was. The owner's own
// writes (install, copy, upgrade, the demo) are not recorded; no workstation may write here, nor
// switch the record off.
QStringList recordFunctions() {
    QStringList list = {
        QStringLiteral("CREATE TABLE IF NOT EXISTS inventory.tblinewriters ("
                       "WriteID BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY, "
                       "TableName TEXT COLLATE \"C\" NOT NULL, LineID BIGINT, "
                       "Action TEXT COLLATE \"C\" NOT NULL, LogIn TEXT COLLATE \"C\" NOT NULL, "
                       "WrittenAt TEXT COLLATE \"C\" NOT NULL, Earlier JSONB)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS ixlinewriters ON inventory.tblinewriters "
                       "(TableName, LineID)"),
        QStringLiteral(R"sql(
CREATE OR REPLACE FUNCTION public.pharma_recordwriters() RETURNS trigger
LANGUAGE plpgsql VOLATILE %1 AS $f$
DECLARE
    moment text := to_char(clock_timestamp() AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS');
BEGIN
    IF session_user = current_user THEN
        RETURN NULL;
    END IF;
    IF TG_OP = 'INSERT' THEN
        INSERT INTO inventory.tblinewriters (TableName, LineID, Action, LogIn, WrittenAt)
        SELECT TG_TABLE_NAME, (to_jsonb(w) ->> TG_ARGV[0])::bigint, TG_OP, session_user, moment
        FROM written w;
    ELSE
        INSERT INTO inventory.tblinewriters (TableName, LineID, Action, LogIn, WrittenAt, Earlier)
        SELECT TG_TABLE_NAME, (to_jsonb(e) ->> TG_ARGV[0])::bigint, TG_OP, session_user, moment,
               to_jsonb(e)
        FROM earlier e;
    END IF;
    RETURN NULL;
END $f$)sql")
            .arg(QLatin1String(kOwnersSettings)),
    };
    for (const Card& card : kCards) {
        const QString table = QString::fromLatin1(card.table);
        const QString key = QString::fromLatin1(card.key);
        list << QStringLiteral("DROP TRIGGER IF EXISTS pharma_writers_added ON %1; "
                               "DROP TRIGGER IF EXISTS pharma_writers_changed ON %1; "
                               "DROP TRIGGER IF EXISTS pharma_writers_removed ON %1; "
                               "CREATE TRIGGER pharma_writers_added AFTER INSERT ON %1 "
                               "REFERENCING NEW TABLE AS written FOR EACH STATEMENT "
                               "EXECUTE FUNCTION public.pharma_recordwriters('%2'); "
                               "CREATE TRIGGER pharma_writers_changed AFTER UPDATE ON %1 "
                               "REFERENCING OLD TABLE AS earlier FOR EACH STATEMENT "
                               "EXECUTE FUNCTION public.pharma_recordwriters('%2'); "
                               "CREATE TRIGGER pharma_writers_removed AFTER DELETE ON %1 "
                               "REFERENCING OLD TABLE AS earlier FOR EACH STATEMENT "
                               "EXECUTE FUNCTION public.pharma_recordwriters('%2')")
                    .arg(table, key);
    }
    return list;
}

// The embedded engine's stand-in: the same deletes on the folder's tables.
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
        return c.execute(
            QStringLiteral("DELETE FROM %1 WHERE %2").arg(QLatin1String(k.table), condition),
            values);
    }
    throw platform::AppError(platform::AppError::kDatabaseError,
                             QStringLiteral("No work lines of the kind %1.").arg(kind),
                             QStringLiteral("Pharma_DeleteLines"));
}

void registerWorkstationWrites() {
    db::Registry::addFunction(QStringLiteral("Pharma_DeleteLines"), 4, &deleteLines);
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

Module workstationWritesModule() {
    Module module;
    module.name = QStringLiteral("workstationwrites");
    module.serverFunctions = QStringList{deleteLinesFunction()} + recordFunctions();
    module.registerStandIns = &registerWorkstationWrites;
    return module;
}

} // namespace hospitaldb
