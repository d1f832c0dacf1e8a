/*
 * Installs triggers, policies and trigger functions on the server so that a repeat install changes
 * nothing. Each object gets a catalog comment holding a SHA-256 hex mark of the statement that
 * created it. putInPlace and putTriggerFunctionInPlace first ask the catalog, through exists,
 * whether an object with that name and that mark already stands, and run their script only when it
 * does not. tableFunctionName builds per-table function names within the server's identifier
 * length.
 */
#include "hospitaldb/ServerRules.h"

#include "platform/AppError.h"
#include "platform/db/Connection.h"

#include <QCryptographicHash>

namespace hospitaldb::serverrules {

// The mark is "pharmacy " followed by 64 lowercase hex digits. Any change to the statement text,
// even whitespace, gives a new mark and so a rebuild.
QString madeBy(const QString& statement) {
    return QStringLiteral("pharmacy ") +
           QString::fromLatin1(
               QCryptographicHash::hash(statement.toUtf8(), QCryptographicHash::Sha256).toHex());
}

bool exists(db::Connection& c, const QString& sql, const QVariantList& params) {
    // Reads row 0, column 0 of the result as an integer; the query must therefore return a count
    // first.
    return c.open(sql, params).value(0, 0).toLongLong() > 0;
}

// ::regclass resolves the name whether or not it is schema-qualified. Dropped columns keep their
// pg_attribute rows, hence NOT attisdropped.
bool hasColumn(db::Connection& c, const QString& table, const QString& column) {
    return exists(c,
                  QStringLiteral("SELECT count(*) FROM pg_attribute WHERE attrelid = ?::regclass "
                                 "AND attname = ? AND NOT attisdropped"),
                  {table, column});
}

void putInPlace(db::Connection& c, const char* kind, const QString& name, const QString& table,
                const QString& create) {
    // Only the exact text "TRIGGER" selects pg_trigger; any other kind is checked against
    // pg_policy.
    const bool trigger = QLatin1String(kind) == QLatin1String("TRIGGER");
    const QString mark = madeBy(create);
    const QString catalog =
        trigger ? QStringLiteral("SELECT count(*) FROM pg_trigger WHERE tgrelid = ?::regclass AND "
                                 "tgname = ? AND obj_description(oid, 'pg_trigger') = ?")
                : QStringLiteral("SELECT count(*) FROM pg_policy WHERE polrelid = ?::regclass AND "
                                 "polname = ? AND obj_description(oid, 'pg_policy') = ?");
    // Name and mark both match, so the object already stands as `create` makes it and no statement
    // is run.
    if (exists(c, catalog, {table, name, mark}))
        return;
    // One script drops any older object of that name, runs `create`, then stamps the mark; %1
    // fills both the DROP and the COMMENT. The mark is hex, so it sits in quotes without escaping.
    c.executeScript(QStringLiteral("DROP %1 IF EXISTS %2 ON %3; %4; COMMENT ON %1 %2 ON %3 IS '%5'")
                        .arg(QLatin1String(kind), name, table, create, mark));
}

void putTriggerFunctionInPlace(db::Connection& c, const QString& function, const QString& create) {
    const QString mark = madeBy(create);
    // to_regprocedure yields null for a missing function, so the count is 0. The "()" signature
    // matches only the no-argument form.
    if (!exists(c,
                QStringLiteral("SELECT count(*) FROM pg_proc WHERE oid = to_regprocedure(?) AND "
                               "obj_description(oid, 'pg_proc') = ?"),
                {QStringLiteral("public.%1()").arg(function), mark}))
        c.executeScript(QStringLiteral("%1;\nREVOKE ALL ON FUNCTION public.%2() FROM PUBLIC;\n"
                                       "COMMENT ON FUNCTION public.%2() IS '%3'")
                            .arg(create, function, mark));
}

QString tableFunctionName(const QString& prefix, const QString& table) {
    // Works on a copy because replace changes the string in place, e.g. prefix "trg_" with
    // "Billing.tbX" gives "trg_Billing_tbX".
    const QString function = prefix + QString(table).replace(QLatin1Char('.'), QLatin1Char('_'));
    // PostgreSQL keeps at most 63 bytes of an identifier and would shorten a longer one silently,
    // so the name is refused here instead.
    if (function.size() > 63)
        throw platform::AppError(
            platform::AppError::kDatabaseError,
            QStringLiteral("The name %1 is too long for the server.").arg(function),
            QStringLiteral("Schema"));
    return function;
}

} // namespace hospitaldb::serverrules
