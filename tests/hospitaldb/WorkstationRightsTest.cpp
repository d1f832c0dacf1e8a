// A workstation holds on each table what the program's statements do there, no more and no less:
// the statements are read from the sources at every run, so that one added later is seen.

#include "hospitaladmin/ServerGrant.h"
#include "platform/db/Connection.h"
#include "support/TestDataFolder.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

using support::TestDataFolder;

// What the program does with one table.
struct Use {
    bool read = false;
    bool remove = false;
    QSet<QString> insert; // the columns its rows are added with, lower case
    QSet<QString> update; // columns, lower case
};

// The string literals of a C++ source, those written next to each other (as "a" "b", or across
// lines inside one QStringLiteral) joined into one piece; comments and character literals are
// left out.
QStringList pieces(const QString& text) {
    QStringList list;
    QString current;
    bool open = false;
    const auto close = [&] {
        if (open)
            list << current;
        current.clear();
        open = false;
    };
    static const QRegularExpression raw(QStringLiteral(R"re((?:u8|u|U|L)?R"([^(\s]*)\()re"));
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text.at(i);
        if (text.mid(i, 2) == QLatin1String("//")) {
            const qsizetype end = text.indexOf(QLatin1Char('\n'), i);
            i = end < 0 ? text.size() : end;
            continue;
        }
        if (text.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = text.indexOf(QLatin1String("*/"), i);
            i = end < 0 ? text.size() : end + 2;
            continue;
        }
        const bool wordBefore =
            i > 0 && (text.at(i - 1).isLetterOrNumber() || text.at(i - 1) == '_');
        const bool rawStart = !wordBefore && (c == 'R' || c == 'u' || c == 'U' || c == 'L');
        if (const auto m = rawStart ? raw.match(text, i, QRegularExpression::NormalMatch,
                                                QRegularExpression::AnchorAtOffsetMatchOption)
                                    : QRegularExpressionMatch();
            m.hasMatch()) {
            const QString closing = QLatin1Char(')') + m.captured(1) + QLatin1Char('"');
            const qsizetype start = m.capturedEnd();
            const qsizetype end = text.indexOf(closing, start);
            current += text.mid(start, end - start);
            open = true;
            i = end + closing.size();
            continue;
        }
        if (c == '"') {
            qsizetype j = i + 1;
            while (j < text.size() && text.at(j) != '"') {
                if (text.at(j) == '\\') {
                    const QChar next = text.at(j + 1);
                    current += next == 'n' ? QChar('\n') : next;
                    j += 2;
                } else {
                    current += text.at(j++);
                }
            }
            open = true;
            i = j + 1;
            continue;
        }
        if (c == '\'') {
            qsizetype j = i + 1;
            while (j < text.size() && text.at(j) != '\'')
                j += text.at(j) == '\\' ? 2 : 1;
            i = j + 1;
            close();
            continue;
        }
        if (!c.isSpace())
            close();
        ++i;
    }
    close();
    return list;
}

// The columns an UPDATE's SET list assigns, up to its WHERE, FROM or RETURNING; empty when the
// list cannot be read.
QSet<QString> assigned(const QString& setList) {
    QSet<QString> columns;
    QStringList items;
    QString item;
    int depth = 0;
    static const QRegularExpression end(QStringLiteral(R"(^\s(WHERE|FROM|RETURNING)\b)"),
                                        QRegularExpression::CaseInsensitiveOption);
    for (qsizetype k = 0; k < setList.size(); ++k) {
        const QChar ch = setList.at(k);
        if (ch == '(')
            ++depth;
        else if (ch == ')')
            --depth;
        if (depth == 0 && (ch == ';' || end.match(setList.mid(k, 12)).hasMatch()))
            break;
        if (depth == 0 && ch == ',') {
            items << item;
            item.clear();
        } else {
            item += ch;
        }
    }
    items << item;
    static const QRegularExpression column(QStringLiteral(R"(^\s*(\w+)\s*=)"));
    for (const QString& i : std::as_const(items)) {
        const auto m = column.match(i);
        if (!m.hasMatch())
            return {};
        columns.insert(m.captured(1).toLower());
    }
    return columns;
}

// What the statements of one piece of SQL do, by table ("inventory.tbinvstockcard"). A piece
// that changes rows in a way this cannot read goes to `unreadable`.
void readStatements(const QString& sql, QHash<QString, Use>& uses, QStringList& unreadable) {
    // Functions that run with their owner's rights are not the workstation's statements.
    if (sql.contains(QLatin1String("SECURITY DEFINER"), Qt::CaseInsensitive))
        return;
    static const QRegularExpression table(
        QStringLiteral(
            R"(\b(Inventory|Patient_Data|Station|PASSWORD|Billing|Build_File|Radiology)(?:\.\.|\.dbo\.|\.)(\w+))"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression schemaBefore(
        QStringLiteral(R"(CREATE\s+(TABLE|(UNIQUE\s+)?INDEX)[^;]*$)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression insertBefore(QStringLiteral(R"(\bINSERT\s+INTO\s*$)"),
                                                 QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression deleteBefore(QStringLiteral(R"(\bDELETE\s+FROM\s*$)"),
                                                 QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression updateBefore(QStringLiteral(R"(\bUPDATE\s*$)"),
                                                 QRegularExpression::CaseInsensitiveOption);
    // A statement that changes rows of a table named elsewhere ("UPDATE %1 SET ...", "UPDATE " +
    // table) cannot be read.
    static const QRegularExpression unnamed(
        QStringLiteral(R"((^|\s)(INSERT\s+INTO|UPDATE|DELETE\s+FROM)(\s+%\d|\s+$))"),
        QRegularExpression::CaseInsensitiveOption);
    if (unnamed.match(sql).hasMatch())
        unreadable << sql.simplified();
    static const QRegularExpression setAfter(QStringLiteral(R"(^\s+(?:\w+\s+)?SET\s)"),
                                             QRegularExpression::CaseInsensitiveOption);
    for (auto it = table.globalMatch(sql); it.hasNext();) {
        const auto m = it.next();
        const QString name = m.captured(1).toLower() + QLatin1Char('.') + m.captured(2).toLower();
        const QString before = sql.left(m.capturedStart());
        if (schemaBefore.match(before).hasMatch())
            continue;
        Use& use = uses[name];
        if (insertBefore.match(before).hasMatch()) {
            // The columns named: a row added without them could not be read.
            static const QRegularExpression columns(QStringLiteral(R"(^\s*\(([^()]*)\))"));
            const auto named = columns.match(sql.mid(m.capturedEnd()));
            if (!named.hasMatch())
                unreadable << sql.simplified();
            else
                for (const QString& column : named.captured(1).split(QLatin1Char(',')))
                    use.insert.insert(column.trimmed().toLower());
            // One that changes the row it meets instead changes the columns it sets there.
            static const QRegularExpression upsert(
                QStringLiteral(R"(\bON\s+CONFLICT\b[^;]*?\bDO\s+UPDATE\s+SET\s)"),
                QRegularExpression::CaseInsensitiveOption);
            const auto met = upsert.match(sql, m.capturedEnd());
            if (met.hasMatch()) {
                use.read = true;
                const QSet<QString> set = assigned(sql.mid(met.capturedEnd()));
                if (set.isEmpty())
                    unreadable << sql.simplified();
                use.update.unite(set);
            }
            continue;
        }
        // A DELETE or UPDATE reads the rows it picks.
        use.read = true;
        if (deleteBefore.match(before).hasMatch()) {
            use.remove = true;
        } else if (updateBefore.match(before).hasMatch()) {
            const QString after = sql.mid(m.capturedEnd());
            const auto set = setAfter.match(after);
            const QSet<QString> columns =
                set.hasMatch() ? assigned(after.mid(set.capturedEnd())) : QSet<QString>();
            if (columns.isEmpty())
                unreadable << sql.simplified();
            use.update.unite(columns);
        }
    }
}

// The files whose statements never run with a workstation's rights: the owner's administration
// and pharmacy-db (install, copy, grant, check, sessions, the demo), the schema and its upgrade,
// the workstations' rights, the database layer's own, the password guard, the lock holders, the
// deleting of work lines, the numbers the hospital gives, the discharge clearance, Host_ID() and
// the rules on the workstations' rows (the server runs them with the owner's rights; their C++
// stand-ins serve the embedded engine alone).
bool ownersOnly(const QString& relative) {
    static const QStringList owners = {
        "src/hospitaladmin/",
        "src/pharmacydb/",
        "src/platform/db/",
        "src/hospitaldb/Schema.cpp",
        "src/hospitaldb/SchemaUpgrade.cpp",
        "src/hospitaldb/WorkstationRights.cpp",
        "src/hospitaldb/PasswordGuardModule.cpp",
        "src/hospitaldb/WorkstationWritesModule.cpp",
        "src/hospitaldb/HospitalNumbersModule.cpp",
        "src/hospitaldb/DischargeClearance.cpp",
        "src/hospitaldb/NumberTaking.cpp",
        "src/hospitaldb/ServerFunctions.cpp",
        "src/hospitaldb/ServerRules.cpp",
        "src/hospitaldb/WorkstationRules.cpp",
        "src/hospitaldb/WorkstationSessionsModule.cpp",
    };
    for (const QString& owner : owners)
        if (relative.startsWith(owner))
            return true;
    return false;
}

struct ProgramStatements {
    QHash<QString, Use> uses;
    QStringList unreadable;
};

ProgramStatements programStatements() {
    ProgramStatements found;
    const QString root = QStringLiteral(PHARMACY_SOURCE_DIR);
    for (const char* folder : {"/src", "/reports"}) {
        QDirIterator it(root + QLatin1String(folder), {"*.h", "*.cpp", "*.rpt"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (ownersOnly(path.mid(root.size() + 1)))
                continue;
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            // A report definition's statements are JSON strings, read as they are.
            const QStringList sql =
                path.endsWith(QLatin1String(".rpt")) ? QStringList{text} : pieces(text);
            for (const QString& piece : sql)
                readStatements(piece, found.uses, found.unreadable);
        }
    }
    return found;
}

// The reader finds what it is for: the kinds of statement, the forms of a table's name, the
// columns of a SET list, and no table in a schema script or an owner's function.
TEST(ProgramStatements, AreReadFromTheirLiterals) {
    const QString source = QStringLiteral(R"cpp(
        c.open(QStringLiteral("SELECT a FROM Inventory.tbA "   // a comment "Billing.tbX"
                              "JOIN Build_File..tbB b ON b.k = a.k"));
        c.execute("insert into inventory..tbC (x) values (?)");
        c.execute(QStringLiteral("Update Patient_Data.dbo.tbD Set Col1 = coalesce(?, 0), "
                                 "col2 = ? WHERE k = (SELECT max(k) FROM Station.tbE)"));
        c.execute("DELETE FROM Inventory.tbF WHERE x = ?");
        c.execute("INSERT INTO Inventory.tbJ (k, n) VALUES (?, 2) ON CONFLICT (k) DO UPDATE "
                  "SET n = tbJ.n + 1");
        const char* schema = R"sql(CREATE TABLE IF NOT EXISTS Inventory.tbG (x TEXT);
CREATE INDEX IF NOT EXISTS Inventory.ixG ON tbG(x);)sql";
        const auto f = QStringLiteral("CREATE FUNCTION f() SECURITY DEFINER AS $$ "
                                      "UPDATE PASSWORD.tbH SET y = 1 $$");
        c.execute("UPDATE Inventory.tbI SET " + columns + " WHERE k = ?");
        c.execute(QStringLiteral("Update %1 Set Flag = ? Where IdNum = ?").arg(table));
        c.execute(QStringLiteral("DELETE FROM ") + table);
        throw AppError(kError, text, "clsSupplier.Update");
        const QChar quote = '"';
    )cpp");
    QHash<QString, Use> uses;
    QStringList unreadable;
    for (const QString& piece : pieces(source))
        readStatements(piece, uses, unreadable);

    EXPECT_TRUE(uses.value("inventory.tba").read);
    EXPECT_TRUE(uses.value("build_file.tbb").read);
    EXPECT_FALSE(uses.contains("billing.tbx"));
    EXPECT_EQ(uses.value("inventory.tbc").insert, QSet<QString>{"x"});
    EXPECT_FALSE(uses.value("inventory.tbc").read);
    EXPECT_EQ(uses.value("patient_data.tbd").update, (QSet<QString>{"col1", "col2"}));
    EXPECT_TRUE(uses.value("patient_data.tbd").read);
    EXPECT_TRUE(uses.value("station.tbe").read);
    EXPECT_TRUE(uses.value("inventory.tbf").remove);
    EXPECT_EQ(uses.value("inventory.tbj").insert, (QSet<QString>{"k", "n"}));
    EXPECT_EQ(uses.value("inventory.tbj").update, QSet<QString>{"n"});
    EXPECT_FALSE(uses.contains("inventory.tbg"));
    EXPECT_FALSE(uses.contains("password.tbh"));
    ASSERT_EQ(unreadable.size(), 3);
    EXPECT_TRUE(unreadable.first().startsWith("UPDATE Inventory.tbI SET"))
        << unreadable.first().toStdString();
    EXPECT_TRUE(unreadable.at(1).startsWith("Update %1 Set")) << unreadable.at(1).toStdString();
    EXPECT_EQ(unreadable.at(2), "DELETE FROM");
}

// On the server, per table of the seven schemas: the workstation's log-in may read what the
// program reads (the password table without its password), add rows with the columns the
// program names (never a key the server generates), take rows away where it deletes them,
// change the columns it changes and nothing else; nothing at all
// on a table the program never names (the password guard's tables). The group held more before,
// as an earlier version gave it (the stock card's lot, remarks, Rx and S2 numbers to change,
// print lines to delete, a table's every column, the password guard's failures, a key
// generator, the number counters to move): the grant run again takes it all back.
TEST(WorkstationRights, AreWhatTheProgramsStatementsDoPerTable) {
    if (support::testEngine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "needs the test server (PHARMACY_TEST_SERVER)";
    const ProgramStatements program = programStatements();
    EXPECT_TRUE(program.unreadable.isEmpty())
        << "write these so that the table and the columns changed can be read:\n"
        << program.unreadable.join("\n").toStdString();
    ASSERT_TRUE(program.uses.value("inventory.tbinvent").update.contains("stockonhand"))
        << "the sources were not read";
    // The stock card is added to, each line whole, and never changed nor deleted from.
    const Use stockCard = program.uses.value("inventory.tbinvstockcard");
    ASSERT_TRUE(stockCard.read && stockCard.insert.contains("itemid") && !stockCard.remove);
    EXPECT_TRUE(stockCard.update.isEmpty()) << stockCard.update.values().join(", ").toStdString();
    // Nor any table: the right to delete would let a workstation lock the table against all
    // the others (LOCK TABLE); work lines go through the hospital's Pharma_DeleteLines.
    QStringList deleting;
    for (auto it = program.uses.cbegin(); it != program.uses.cend(); ++it)
        if (it.value().remove)
            deleting << it.key();
    EXPECT_TRUE(deleting.isEmpty()) << deleting.join(", ").toStdString();

    TestDataFolder hospital;
    db::Connection& owner = hospital.connection();
    owner.executeScript(
        QStringLiteral("GRANT UPDATE (LotNumber, Remarks, RxNumber, S2Number) ON "
                       "Inventory.tbInvStockCard TO %1; "
                       "GRANT DELETE ON Inventory.tbPharmaChargePrint TO %1; "
                       "GRANT INSERT ON Inventory.tbPharmaOptions TO %1; "
                       "GRANT INSERT (SeriesID, Prefix, NextNumber, Digits), UPDATE (NextNumber) "
                       "ON Inventory.tbPharmaSeries TO %1; "
                       "GRANT UPDATE (AssessmentNum) ON Billing.tbAssessmentNum TO %1; "
                       "GRANT UPDATE (CashNumber, DrugNumber, GroupDate) ON "
                       "Inventory.tbPharmaCashNumbers TO %1; "
                       "GRANT SELECT ON PASSWORD.tbPasswordFailures TO %1; "
                       "GRANT USAGE, UPDATE ON SEQUENCE Inventory.tbinvstockcard_stockcardid_seq "
                       "TO %1")
            .arg(support::kWorkstationGroup));
    hospitaldb::grantWorkstations(owner.dataFolder(), support::kWorkstationGroup);
    EXPECT_EQ(owner
                  .open("SELECT CASE WHEN has_sequence_privilege(?, "
                        "'inventory.tbinvstockcard_stockcardid_seq', 'USAGE, UPDATE, SELECT') "
                        "THEN 1 ELSE 0 END",
                        {support::kWorkstationGroup})
                  .value(0, 0)
                  .toInt(),
              0);
    const db::Recordset held = owner.open(
        QStringLiteral(
            "SELECT n.nspname || '.' || c.relname AS Name, a.attname AS Col, "
            "CASE WHEN has_table_privilege(?, c.oid, 'SELECT') THEN 1 ELSE 0 END AS TSelect, "
            "CASE WHEN has_table_privilege(?, c.oid, 'INSERT') THEN 1 ELSE 0 END AS TInsert, "
            "CASE WHEN has_table_privilege(?, c.oid, 'DELETE') THEN 1 ELSE 0 END AS TDelete, "
            "CASE WHEN has_table_privilege(?, c.oid, 'UPDATE') THEN 1 ELSE 0 END AS TUpdate, "
            "CASE WHEN has_table_privilege(?, c.oid, 'TRUNCATE, REFERENCES, TRIGGER') "
            "THEN 1 ELSE 0 END AS TOther, "
            "CASE WHEN has_column_privilege(?, c.oid, a.attnum, 'SELECT') THEN 1 ELSE 0 END "
            "AS CSelect, "
            "CASE WHEN has_column_privilege(?, c.oid, a.attnum, 'UPDATE') THEN 1 ELSE 0 END "
            "AS CUpdate, "
            "CASE WHEN has_column_privilege(?, c.oid, a.attnum, 'INSERT') THEN 1 ELSE 0 END "
            "AS CInsert, CASE WHEN a.attidentity <> '' THEN 1 ELSE 0 END AS Generated "
            "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
            "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
            "WHERE c.relkind = 'r' AND n.nspname IN ('inventory', 'patient_data', 'station', "
            "'password', 'billing', 'build_file', 'radiology') ORDER BY 1, a.attnum"),
        QVariantList(8, support::kWorkstationRole));
    ASSERT_GT(held.recordCount(), 300);

    QSet<QString> tables;
    QStringList wrong;
    const auto differ = [&](const QString& table, const char* right, bool expected, bool actual) {
        if (expected != actual)
            wrong << QStringLiteral("%1: %2 %3")
                         .arg(table, QLatin1String(right), expected ? "missing" : "given");
    };
    QHash<QString, QSet<QString>> updatable, insertable;
    for (int row = 0; row < held.recordCount(); ++row) {
        const QString table = held.value(row, 0).toString();
        const QString column = held.value(row, 1).toString();
        const Use use = program.uses.value(table);
        const bool passwords = table == QLatin1String("password.tbpasswordmain");
        if (!tables.contains(table)) {
            tables.insert(table);
            differ(table, "SELECT", use.read && !passwords, held.value(row, 2).toInt() == 1);
            // Rows are added with the columns named alone, never a whole table's.
            differ(table, "INSERT of every column", false, held.value(row, 3).toInt() == 1);
            differ(table, "DELETE", use.remove, held.value(row, 4).toInt() == 1);
            differ(table, "UPDATE of every column", false, held.value(row, 5).toInt() == 1);
            differ(table, "TRUNCATE, REFERENCES or TRIGGER", false,
                   held.value(row, 6).toInt() == 1);
        }
        if (passwords)
            differ(table + QLatin1Char('.') + column, "SELECT",
                   use.read && column != QLatin1String("password"),
                   held.value(row, 7).toInt() == 1);
        if (held.value(row, 8).toInt() == 1)
            updatable[table].insert(column);
        if (held.value(row, 9).toInt() == 1)
            insertable[table].insert(column);
        // A key the server generates is the server's to give.
        if (held.value(row, 9).toInt() == 1 && held.value(row, 10).toInt() == 1)
            wrong << QStringLiteral("%1: INSERT of its key %2 given").arg(table, column);
    }
    for (const QString& table : std::as_const(tables)) {
        const QSet<QString> expected = program.uses.value(table).update;
        for (const QString& column : expected - updatable.value(table))
            wrong << QStringLiteral("%1: UPDATE of %2 missing").arg(table, column);
        for (const QString& column : updatable.value(table) - expected)
            wrong << QStringLiteral("%1: UPDATE of %2 given").arg(table, column);
        const QSet<QString> added = program.uses.value(table).insert;
        for (const QString& column : added - insertable.value(table))
            wrong << QStringLiteral("%1: INSERT of %2 missing").arg(table, column);
        for (const QString& column : insertable.value(table) - added)
            wrong << QStringLiteral("%1: INSERT of %2 given").arg(table, column);
    }
    EXPECT_TRUE(wrong.isEmpty())
        << "the workstations' rights (src/hospitaldb/WorkstationRights.cpp) "
           "differ from the program's statements:\n"
        << wrong.join("\n").toStdString();
    EXPECT_TRUE(tables.contains("inventory.tbschemaversion"));
    EXPECT_TRUE(tables.contains("password.tbpasswordfailures"));
}

} // namespace
