/*
 * Turns the modules' schema scripts, written for the embedded engine, into PostgreSQL statements,
 * and answers questions about the description by parsing those same scripts. statementsOf splits a
 * script into statements and the regular expressions below recognise them; a CREATE TABLE body is
 * split by topLevelItems and each column is rewritten by serverColumn. apply creates everything in
 * one transaction and then records kVersion in every database. installServerFunctions skips any
 * function whose catalog comment already carries its script's mark, and skips ALTER TABLE or
 * CREATE INDEX scripts whose effect already stands. syncGeneratedKeys moves the server's identity
 * sequences past keys that were written explicitly.
 */
#include "hospitaldb/Schema.h"

#include "hospitaldb/Module.h"
#include "hospitaldb/WorkstationWritesModule.h"
#include "platform/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include <QRegularExpression>

namespace hospitaldb::schema {

// Compilation fails if kVersion changes while the server lock version stays behind, so the two
// cannot drift apart.
static_assert(kVersion == db::kServerLockVersion,
              "The program takes a server's write lock for the hospital's version it keeps: "
              "raise db::kServerLockVersion (platform/db/Connection.h) with kVersion.");

namespace {

// Marked [[noreturn]] so that callers can call it from a final else branch, as serverColumn does,
// without supplying a value afterwards.
[[noreturn]] void refuseSchema(const QString& text) {
    throw platform::AppError(platform::AppError::kDatabaseError, text,
                             QStringLiteral("hospitaldb.schema"));
}

// The statements of a script without its comments.
QStringList statementsOf(const QString& script) {
    // Walks the script one character at a time, so a ';' or "--" inside a quoted string neither
    // ends a statement nor starts a comment.
    QStringList statements;
    QString current;
    const int n = int(script.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = script.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A quote with no closing match copies the rest of the script into the current
            // statement.
            const int end = int(script.indexOf(c, i + 1));
            const int stop = end < 0 ? n : end + 1;
            current += script.mid(i, stop - i);
            // Setting i to stop - 1 makes the loop's ++i land just past the closing quote.
            i = stop - 1;
        } else if (c == QLatin1Char('-') && i + 1 < n && script.at(i + 1) == QLatin1Char('-')) {
            // Stops on the newline, which the loop's ++i then skips; the newline appended below
            // keeps the tokens on either side of the comment apart.
            while (i < n && script.at(i) != QLatin1Char('\n'))
                ++i;
            current += QLatin1Char('\n');
        } else if (c == QLatin1Char(';')) {
            // Empty statements, such as ";;" or a comment alone, are dropped. Example: "CREATE
            // TABLE s.a (x TEXT); -- note\n;" gives one statement.
            if (!current.trimmed().isEmpty())
                statements << current.trimmed();
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();
    return statements;
}

// Splits "a, b(c, d), e" at the commas outside parentheses.
QStringList topLevelItems(const QString& body) {
    // Example: "a INTEGER, CHECK (b IN ('x,y')), c TEXT" gives three items, because the comma
    // inside the quotes and the one inside the parentheses are not at depth 0.
    QStringList items;
    QString current;
    int depth = 0;
    QChar quote;
    for (const QChar c : body) {
        if (!quote.isNull()) {
            current += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        // The opening quote character falls through and is appended below; while quote is set,
        // everything up to the same character is copied without counting parentheses or commas.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
            quote = c;
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        if (c == QLatin1Char(',') && depth == 0) {
            // An empty item between two commas is still kept here; only a blank final item is
            // dropped.
            items << current.trimmed();
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.trimmed().isEmpty())
        items << current.trimmed();
    return items;
}

const QRegularExpression& createTable() {
    // Captures the schema, the table and the body. The greedy (.*) reaches the last ')', so the
    // body keeps its nested parentheses. Only the "IF NOT EXISTS" form with a schema-qualified
    // name matches.
    static const QRegularExpression re(
        QStringLiteral(
            "^CREATE\\s+TABLE\\s+IF\\s+NOT\\s+EXISTS\\s+(\\w+)\\.(\\w+)\\s*\\((.*)\\)\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return re;
}

const QRegularExpression& createIndex() {
    // The embedded form qualifies the index name, not the table. Captures: 1 UNIQUE, 2 schema, 3
    // index, 4 table, 5 everything from the column list's '('.
    static const QRegularExpression re(
        QStringLiteral(
            "^CREATE\\s+(UNIQUE\\s+)?INDEX\\s+IF\\s+NOT\\s+EXISTS\\s+(\\w+)\\.(\\w+)\\s+ON\\s+"
            "(\\w+)\\s*(\\(.*)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return re;
}

bool isConstraint(const QString& item) {
    // The \b keeps columns such as "UniqueCode TEXT" or "Checked INTEGER" from being taken as
    // constraints.
    static const QRegularExpression re(
        QStringLiteral("^(PRIMARY\\s+KEY|UNIQUE|CHECK|FOREIGN|CONSTRAINT)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return re.match(item).hasMatch();
}

bool isGeneratedKey(const QString& column) {
    // Only the "name INTEGER PRIMARY KEY" column form counts as a generated key; a table-level
    // PRIMARY KEY (...) constraint does not.
    static const QRegularExpression re(QStringLiteral("^\\w+\\s+INTEGER\\s+PRIMARY\\s+KEY\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(column).hasMatch();
}

// Money on a server: pesos, exact to the centavo. A decimal rather than whole centavos in an
// integer, so that the amounts read the same to every program of the hospital that shares them.
const QString kServerMoney = QStringLiteral("NUMERIC(12,2)");

// The column declarations of a CREATE TABLE: name, declared type, the rest.
const QRegularExpression& columnParts() {
    // The type must be a single word, so "NUMERIC(12,2)" yields type NUMERIC with "(12,2)" in the
    // rest, and serverColumn then refuses it.
    static const QRegularExpression parts(QStringLiteral("^(\\w+)\\s+(\\w+)(.*)$"),
                                          QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::DotMatchesEverythingOption);
    return parts;
}

QString serverColumn(const QString& column) {
    static const QRegularExpression nocase(QStringLiteral("\\s+COLLATE\\s+NOCASE\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    // Example: "Name TEXT COLLATE NOCASE NOT NULL" is marked case-blind and loses the collation,
    // giving name "Name", type TEXT and rest " NOT NULL", which becomes "Name CITEXT COLLATE "C"
    // NOT NULL".
    QString def = column.simplified();
    const bool caseBlind = def.contains(nocase);
    def.remove(nocase);
    const auto m = columnParts().match(def);
    if (!m.hasMatch())
        refuseSchema(QStringLiteral("A column the schema cannot read: %1").arg(column));
    const QString name = m.captured(1);
    const QString type = m.captured(2).toUpper();
    const QString rest = m.captured(3);
    QString serverType;
    // "ID INTEGER PRIMARY KEY" becomes "ID BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY".
    // BY DEFAULT still accepts rows that supply their own key, which is why syncGeneratedKeys
    // exists.
    if (type == QLatin1String("INTEGER") && isGeneratedKey(def))
        serverType = QStringLiteral("BIGINT GENERATED BY DEFAULT AS IDENTITY");
    else if (type == QLatin1String("INTEGER"))
        serverType = QStringLiteral("BIGINT");
    else if (type == QLatin1String("REAL"))
        serverType = QStringLiteral("DOUBLE PRECISION");
    else if (type == QLatin1String("MONEY"))
        serverType = kServerMoney;
    else if (type == QLatin1String("TEXT"))
        serverType = caseBlind ? QStringLiteral("CITEXT COLLATE \"C\"")
                               : QStringLiteral("TEXT COLLATE \"C\"");
    else if (type == QLatin1String("BLOB"))
        serverType = QStringLiteral("BYTEA");
    else
        refuseSchema(QStringLiteral("A column type the schema does not translate: %1").arg(column));
    // This runs after the type check, so an unknown type is reported before a misplaced NOCASE.
    if (caseBlind && type != QLatin1String("TEXT"))
        refuseSchema(
            QStringLiteral("Only text columns compare without regard to case: %1").arg(column));
    return name + QLatin1Char(' ') + serverType + rest;
}

QString serverStatement(const QString& statement) {
    // Constraints pass through with their whitespace collapsed, and every other item is translated
    // as a column.
    if (const auto t = createTable().match(statement); t.hasMatch()) {
        QStringList items;
        for (const QString& item : topLevelItems(t.captured(3)))
            items << (isConstraint(item) ? item.simplified() : serverColumn(item));
        return QStringLiteral("CREATE TABLE IF NOT EXISTS %1.%2 (\n    %3\n)")
            .arg(t.captured(1), t.captured(2), items.join(QStringLiteral(",\n    ")));
    }
    // Moves the schema from the index name to the table: "CREATE INDEX IF NOT EXISTS Inventory.ixA
    // ON tbA (X)" becomes "CREATE INDEX IF NOT EXISTS ixA ON Inventory.tbA(X)".
    if (const auto i = createIndex().match(statement); i.hasMatch())
        return QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3.%4%5")
            .arg(i.captured(1).isEmpty() ? QString() : QStringLiteral("UNIQUE "), i.captured(3),
                 i.captured(2), i.captured(4), i.captured(5).simplified());
    if (statement.startsWith(QLatin1String("PRAGMA"), Qt::CaseInsensitive))
        refuseSchema(QStringLiteral("The schema description holds no PRAGMA: %1").arg(statement));
    // Any other statement reaches the server unchanged.
    return statement;
}

QStringList allStatements() {
    QStringList all;
    // Modules are taken in order and scripts in order within each module; tables() reports this
    // creation order.
    for (const Module& module : modules())
        for (const QString& script : module.schema)
            all << statementsOf(script);
    return all;
}

// Whether `script` only adds columns ("ALTER TABLE t ADD COLUMN IF NOT EXISTS c ..., ...") or
// gives them a type ("ALTER COLUMN c TYPE NUMERIC") and the table has every one so, or only
// makes an index ("CREATE INDEX IF NOT EXISTS ix ON s.t ...") that stands: the server locks the
// whole table for an ALTER TABLE or a CREATE INDEX even when it then adds nothing, so one that
// would add nothing is not run.
bool columnsStand(db::Connection& connection, const QString& script) {
    // Matches the server form, where the table is schema-qualified and the index name is not.
    // Names are lowercased because PostgreSQL folds unquoted identifiers to lower case.
    static const QRegularExpression index(
        QStringLiteral(
            "^\\s*CREATE\\s+(?:UNIQUE\\s+)?INDEX\\s+IF\\s+NOT\\s+EXISTS\\s+(\\w+)\\s+ON\\s+"
            "(\\w+)\\.\\w+\\b"),
        QRegularExpression::CaseInsensitiveOption);
    if (const auto m = index.match(script); m.hasMatch())
        return connection
                   .open(QStringLiteral("SELECT count(*) FROM pg_class WHERE relname = ? AND "
                                        "relnamespace = to_regnamespace(?)"),
                         {m.captured(1).toLower(), m.captured(2).toLower()})
                   .value(0, 0)
                   .toInt() > 0;
    static const QRegularExpression alter(
        QStringLiteral("^\\s*ALTER\\s+TABLE\\s+([\\w.]+)\\s+(.*)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression added(
        QStringLiteral("^ADD\\s+COLUMN\\s+IF\\s+NOT\\s+EXISTS\\s+(\\w+)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression retyped(
        QStringLiteral("^ALTER\\s+COLUMN\\s+(\\w+)\\s+TYPE\\s+(\\w+(?:\\s*\\([\\d,\\s]+\\))?)$"),
        QRegularExpression::CaseInsensitiveOption);
    // A script that is neither such an index nor an ALTER TABLE returns false, so it is always
    // run.
    const auto m = alter.match(script);
    if (!m.hasMatch())
        return false;
    // Every clause must already stand. A single clause this function cannot recognise, or one not
    // yet in effect, makes the whole script run.
    for (const QString& clause : topLevelItems(m.captured(2))) {
        // A column of that type already.
        if (const auto type = retyped.match(clause.trimmed()); type.hasMatch()) {
            // format_type writes "numeric(12,2)" with no spaces, so the declared type is
            // lowercased and stripped of spaces before comparing. A missing table makes
            // to_regclass null and the count 0.
            if (connection
                    .open(QStringLiteral("SELECT count(*) FROM pg_attribute WHERE attrelid = "
                                         "to_regclass(?) AND attname = ? AND NOT attisdropped "
                                         "AND format_type(atttypid, atttypmod) = ?"),
                          {m.captured(1).toLower(), type.captured(1).toLower(),
                           type.captured(2).toLower().remove(QLatin1Char(' '))})
                    .value(0, 0)
                    .toInt() == 0)
                return false;
            continue;
        }
        const auto column = added.match(clause);
        if (!column.hasMatch() ||
            connection
                    .open(QStringLiteral("SELECT count(*) FROM pg_attribute WHERE attrelid = "
                                         "to_regclass(?) AND attname = ? AND NOT attisdropped"),
                          {m.captured(1).toLower(), column.captured(1).toLower()})
                    .value(0, 0)
                    .toInt() == 0)
            return false;
    }
    return true;
}

} // namespace

QString translate(const QString& script, db::Engine engine) {
    // On the embedded engine only MONEY changes, and only where it follows a word and whitespace:
    // "Amount MONEY NOT NULL" becomes "Amount REAL NOT NULL". The case-sensitive contains check
    // skips the regex for most scripts.
    if (engine == db::Engine::SQLite) {
        // Money is REAL there, holding whole centavos.
        static const QRegularExpression money(QStringLiteral("(\\w\\s+)MONEY\\b"));
        if (!script.contains(QLatin1String("MONEY")))
            return script;
        QString out = script;
        return out.replace(money, QStringLiteral("\\1REAL"));
    }
    // On a server each statement is translated and they are rejoined with ";\n" plus a final ';'.
    // A script with no statements gives an empty string.
    QStringList out;
    for (const QString& statement : statementsOf(script))
        out << serverStatement(statement);
    return out.isEmpty() ? QString() : out.join(QStringLiteral(";\n")) + QLatin1Char(';');
}

QStringList tables() {
    QStringList list;
    for (const QString& statement : allStatements())
        if (const auto t = createTable().match(statement); t.hasMatch())
            list << t.captured(1) + QLatin1Char('.') + t.captured(2);
    return list;
}

QStringList indexesOf(const QString& table) {
    QStringList list;
    for (const QString& statement : allStatements()) {
        const auto i = createIndex().match(statement);
        // Compares case-insensitively against "schema.table", built from the index's schema and
        // its unqualified table. The statements are returned in their embedded form, untranslated.
        if (i.hasMatch() && (i.captured(2) + QLatin1Char('.') + i.captured(4))
                                    .compare(table, Qt::CaseInsensitive) == 0)
            list << statement;
    }
    return list;
}

QList<QPair<QString, QString>> moneyColumns() {
    QList<QPair<QString, QString>> columns;
    for (const QString& statement : allStatements()) {
        const auto t = createTable().match(statement);
        if (!t.hasMatch())
            continue;
        for (const QString& item : topLevelItems(t.captured(3))) {
            const auto m = columnParts().match(item.simplified());
            // Yields the table and the column name for each column whose single-word type is
            // MONEY, whatever its case.
            if (!isConstraint(item) && m.hasMatch() &&
                m.captured(2).compare(QLatin1String("MONEY"), Qt::CaseInsensitive) == 0)
                columns.append({t.captured(1) + QLatin1Char('.') + t.captured(2), m.captured(1)});
        }
    }
    return columns;
}

QList<QPair<QString, QString>> generatedKeys() {
    QList<QPair<QString, QString>> keys;
    for (const QString& statement : allStatements()) {
        const auto t = createTable().match(statement);
        if (!t.hasMatch())
            continue;
        for (const QString& item : topLevelItems(t.captured(3)))
            if (isGeneratedKey(item.simplified()))
                keys.append({t.captured(1) + QLatin1Char('.') + t.captured(2),
                             item.section(QLatin1Char(' '), 0, 0)});
    }
    return keys;
}

QList<OneRowTable> oneRowTables() {
    // Only an index on the constant expression (1) counts. The table takes the schema written on
    // the index name: "ON tbPharmaOptions((1))" under Inventory gives "Inventory.tbPharmaOptions".
    static const QRegularExpression oneRow(
        QStringLiteral(
            "^CREATE\\s+UNIQUE\\s+INDEX\\s+IF\\s+NOT\\s+EXISTS\\s+(\\w+)\\.(\\w+)\\s+ON\\s+"
            "(\\w+)\\s*\\(\\s*\\(\\s*1\\s*\\)\\s*\\)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    QList<OneRowTable> list;
    for (const QString& statement : allStatements())
        if (const auto m = oneRow.match(statement); m.hasMatch())
            list.append({m.captured(1) + QLatin1Char('.') + m.captured(3),
                         m.captured(1) + QLatin1Char('.') + m.captured(2), statement});
    return list;
}

void apply(db::Connection& connection) {
    const db::Engine engine = connection.engine();
    // The commit at the end is reached only when every step before it has returned.
    db::Transaction transaction(connection);
    if (engine == db::Engine::PostgreSQL) {
        // The citext type and the schemas come first, because the translated columns use citext
        // and every table name is schema-qualified.
        connection.executeScript(
            QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext SCHEMA public"));
        for (const QString& name : db::kDatabases)
            connection.executeScript(QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(name));
    }
    for (const Module& module : modules())
        for (const QString& script : module.schema)
            connection.executeScript(translate(script, engine));
    // Server functions are installed after every module's tables exist.
    if (engine == db::Engine::PostgreSQL)
        installServerFunctions(connection);
    for (const QString& name : db::kDatabases) {
        // Created through translate, so Version is BIGINT on a server.
        connection.executeScript(translate(
            QStringLiteral(
                "CREATE TABLE IF NOT EXISTS %1.tbSchemaVersion (Version INTEGER NOT NULL)")
                .arg(name),
            engine));
        // Deleting before inserting leaves exactly one row, holding kVersion, in each database's
        // version table.
        connection.execute(QStringLiteral("DELETE FROM %1.tbSchemaVersion").arg(name));
        connection.execute(
            QStringLiteral("INSERT INTO %1.tbSchemaVersion (Version) VALUES (?)").arg(name),
            {kVersion});
    }
    transaction.commit();
}

void installServerFunctions(db::Connection& connection) {
    // A function already as this version makes it (its comment carries the mark of the statement
    // that made it) is not made again: replacing it would write its catalog row for nothing.
    static const QRegularExpression function(
        QStringLiteral("^\\s*CREATE\\s+OR\\s+REPLACE\\s+FUNCTION\\s+public\\.(\\w+)\\s*\\("),
        QRegularExpression::CaseInsensitiveOption);
    for (const Module& module : modules())
        for (const QString& script : module.serverFunctions) {
            // Scripts that create no public function are run only if columnsStand finds that their
            // effect does not already stand.
            const auto named = function.match(script);
            if (!named.hasMatch()) {
                if (!columnsStand(connection, script))
                    connection.executeScript(script);
                continue;
            }
            const QString name = named.captured(1).toLower();
            const QString mark = serverScriptMark(script);
            const QString ofName = QStringLiteral(
                "FROM pg_proc p WHERE p.pronamespace = 'public'::regnamespace AND p.proname = ?");
            // The function is skipped when any function of this name in public already carries
            // this script's mark as its comment.
            if (connection
                    .open(QStringLiteral("SELECT count(*) %1 AND "
                                         "obj_description(p.oid, 'pg_proc') = ?")
                              .arg(ofName),
                          {name, mark})
                    .value(0, 0)
                    .toInt() > 0)
                continue;
            connection.executeScript(script);
            // After the script runs, every function of that name in public, one row per overload,
            // is commented with the mark, so the next install finds it.
            const db::Recordset made = connection.open(
                QStringLiteral("SELECT 'public.' || quote_ident(p.proname) || '(' || "
                               "pg_get_function_identity_arguments(p.oid) || ')' %1")
                    .arg(ofName),
                {name});
            for (int row = 0; row < made.recordCount(); ++row)
                connection.executeScript(QStringLiteral("COMMENT ON FUNCTION %1 IS '%2'")
                                             .arg(made.value(row, 0).toString(), mark));
        }
    // Closing runs after all functions are made, so it covers the new ones too.
    closeServerFunctions(connection);
    closeDatabase(connection);
    installWorkstationRows(connection);
}

int version(db::Connection& connection, const QString& database) {
    const db::Recordset rs = connection.open(
        QStringLiteral("SELECT max(Version) AS Version FROM %1.tbSchemaVersion").arg(database));
    // An empty result gives 0.
    return rs.recordCount() == 0 ? 0 : rs.value(0, 0).toInt();
}

void syncGeneratedKeys(db::Connection& connection) {
    // Only a server has identity sequences; on the embedded engine this does nothing.
    if (connection.engine() != db::Engine::PostgreSQL)
        return;
    for (const auto& [table, column] : generatedKeys()) {
        // The name comes from the server's catalog, quoted by it.
        const QString sequence = connection
                                     .open(QStringLiteral("SELECT pg_get_serial_sequence(?, ?)"),
                                           {table.toLower(), column.toLower()})
                                     .value(0, 0)
                                     .toString();
        // A column with no sequence behind it is skipped.
        if (sequence.isEmpty())
            continue;
        // The largest key, read down the key's index, and the key the generator gives next.
        const QVariant largest =
            connection.open(QStringLiteral("SELECT max(%2) FROM %1").arg(table, column))
                .value(0, 0);
        // When is_called is false, the next nextval returns last_value itself; otherwise it
        // returns last_value + 1.
        const qint64 next =
            connection
                .open(QStringLiteral("SELECT CASE WHEN is_called THEN last_value + 1 ELSE "
                                     "last_value END FROM %1")
                          .arg(sequence))
                .value(0, 0)
                .toLongLong();
        // An empty table, where max is null, or a sequence already past the largest key is left
        // alone. Example: largest key 120 with last_value 100 and is_called true gives next 101,
        // so the sequence is set to 121.
        if (largest.isNull() || next > largest.toLongLong())
            continue;
        // The false flag makes the next nextval return 121 itself. This runs as a query because
        // setval is a SELECT.
        connection.open(QStringLiteral("SELECT setval(?, ?, false)"),
                        {sequence, largest.toLongLong() + 1});
    }
}

} // namespace hospitaldb::schema
