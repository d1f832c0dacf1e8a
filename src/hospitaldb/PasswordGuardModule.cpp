// The guarded password check. Its server functions run with the owner's rights; the embedded
// engine runs the stand-ins below. Nothing here runs with a workstation's own rights on a server.

#include "hospitaldb/PasswordGuardModule.h"

#include "platform/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Dates.h"
#include "platform/db/Registry.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QTimeZone>

namespace hospitaldb {
namespace {

using namespace passwordguard;
using db::Connection;

const char* const kSchema = R"sql(
CREATE TABLE IF NOT EXISTS PASSWORD.tbPasswordFailures (
    EmployeeID TEXT NOT NULL PRIMARY KEY,
    Failures INTEGER NOT NULL DEFAULT 0,          -- checks since the last right password
    LastFailure TEXT                              -- UTC, when the last was counted
);
CREATE TABLE IF NOT EXISTS PASSWORD.tbPasswordRefusals (
    RefusalID INTEGER PRIMARY KEY,
    EmployeeID TEXT NOT NULL,
    RefusedAt TEXT NOT NULL,                      -- UTC
    Reason TEXT NOT NULL,                         -- 'wrong password' or 'too many failures'
    Failures INTEGER NOT NULL,
    LogIn TEXT,                                   -- the server log-in of the workstation
    HostID TEXT                                   -- the workstation's own name for itself
);
CREATE TABLE IF NOT EXISTS PASSWORD.tbPasswordChallenges (
    Challenge TEXT NOT NULL PRIMARY KEY,
    EmployeeID TEXT NOT NULL,
    IssuedAt TEXT NOT NULL,                       -- UTC
    IssuedIn TEXT,                                -- the server transaction that issued it
    DepartmentID TEXT,
    Answer TEXT,
    AnsweredIn TEXT
);
)sql";

const QString kTime = QStringLiteral("'YYYY-MM-DD HH24:MI:SS'");

// The server's functions. Their times are the server's clock in UTC, whatever a session's zone
// or Getdate() (which a workstation may set) say. A challenge, an answer and the verdict each
// take a statement of their own: one issued or answered in the transaction that uses it counts
// for nothing, so that rolling a transaction back never takes back a counted failure nor lets a
// challenge be answered twice.
QStringList serverFunctions() {
    const QString now =
        QStringLiteral("date_trunc('second', clock_timestamp() AT TIME ZONE 'UTC')");
    const QString host = QStringLiteral("nullif(current_setting('pharmacy.host_id', true), '')");
    return {
        // The check of an earlier version compared the stored form itself.
        QStringLiteral("DROP FUNCTION IF EXISTS public.pharma_checkpassword(text, text, text)"),
        QStringLiteral(R"sql(
CREATE OR REPLACE FUNCTION public.pharma_passwordchallenge(employee text) RETURNS text
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, public AS $f$
DECLARE
    moment timestamp := %1;
    who text;
    counted bigint;
    last_at timestamp;
    until_at timestamp;
    issued text := replace(gen_random_uuid()::text || gen_random_uuid()::text, '-', '');
BEGIN
    SELECT p.EmployeeID INTO who FROM password.tbpasswordmain p
    WHERE p.EmployeeID = employee::public.citext ORDER BY p.EmployeeID LIMIT 1;
    IF who IS NULL THEN
        RETURN 'C:' || issued;
    END IF;
    INSERT INTO password.tbpasswordfailures (EmployeeID, Failures) VALUES (who, 0)
    ON CONFLICT DO NOTHING;
    SELECT f.Failures, f.LastFailure::timestamp INTO counted, last_at
    FROM password.tbpasswordfailures f WHERE f.EmployeeID = who FOR UPDATE;
    until_at := CASE WHEN counted >= %3 THEN last_at + interval '%4 minutes'
                     WHEN counted >= %5 THEN last_at + interval '%6 seconds' END;
    IF until_at > moment THEN
        INSERT INTO password.tbpasswordrefusals (EmployeeID, RefusedAt, Reason, Failures, LogIn,
                                                 HostID)
        VALUES (who, to_char(moment, %2), 'too many failures', counted, session_user, %7);
        RETURN 'W:' || ceil(extract(epoch FROM until_at - moment))::bigint;
    END IF;
    UPDATE password.tbpasswordfailures SET Failures = counted + 1,
                                           LastFailure = to_char(moment, %2)
    WHERE EmployeeID = who;
    DELETE FROM password.tbpasswordchallenges
    WHERE IssuedAt < to_char(moment - interval '%8 minutes', %2);
    INSERT INTO password.tbpasswordchallenges (Challenge, EmployeeID, IssuedAt, IssuedIn)
    VALUES (issued, who, to_char(moment, %2), pg_current_xact_id()::text);
    RETURN 'C:' || issued;
END $f$)sql")
            .arg(now, kTime)
            .arg(kRefuseAfter)
            .arg(kRefuseMinutes)
            .arg(kDelayAfter)
            .arg(kDelaySeconds)
            .arg(host)
            .arg(kChallengeMinutes),
        QStringLiteral(R"sql(
CREATE OR REPLACE FUNCTION public.pharma_passwordanswer(given_challenge text, given_department text,
                                                        given_answer text)
RETURNS integer
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, public AS $f$
BEGIN
    UPDATE password.tbpasswordchallenges c
    SET DepartmentID = given_department, Answer = lower(given_answer), AnsweredIn = pg_current_xact_id()::text
    WHERE c.Challenge = given_challenge AND c.Answer IS NULL AND coalesce(given_answer, '') <> ''
      AND c.IssuedAt >= to_char(%1 - interval '%3 minutes', %2)
      AND c.IssuedIn IS DISTINCT FROM pg_current_xact_id_if_assigned()::text;
    RETURN CASE WHEN FOUND THEN 1 ELSE 0 END;
END $f$)sql")
            .arg(now, kTime)
            .arg(kChallengeMinutes),
        QStringLiteral(R"sql(
CREATE OR REPLACE FUNCTION public.pharma_checkpassword(given_challenge text) RETURNS integer
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, public AS $f$
DECLARE
    c record;
    right_answer boolean;
BEGIN
    SELECT * INTO c FROM password.tbpasswordchallenges x
    WHERE x.Challenge = given_challenge AND x.Answer IS NOT NULL
      AND x.AnsweredIn IS DISTINCT FROM pg_current_xact_id_if_assigned()::text
    FOR UPDATE;
    IF NOT FOUND THEN
        RETURN 0;
    END IF;
    DELETE FROM password.tbpasswordchallenges x WHERE x.Challenge = given_challenge;
    right_answer := EXISTS (
        SELECT 1 FROM password.tbpasswordmain p
        WHERE p.EmployeeID = c.EmployeeID::public.citext AND p.DepartmentID = c.DepartmentID
          AND coalesce(p.Password, '') <> ''
          AND encode(sha256(convert_to(c.Challenge || p.Password, 'UTF8')), 'hex') = c.Answer);
    IF right_answer THEN
        UPDATE password.tbpasswordfailures SET Failures = 0 WHERE EmployeeID = c.EmployeeID;
        RETURN 1;
    END IF;
    INSERT INTO password.tbpasswordrefusals (EmployeeID, RefusedAt, Reason, Failures, LogIn, HostID)
    SELECT c.EmployeeID, to_char(%1, %2), 'wrong password', f.Failures, session_user, %3
    FROM password.tbpasswordfailures f WHERE f.EmployeeID = c.EmployeeID;
    RETURN 0;
END $f$)sql")
            .arg(now, kTime, host),
    };
}

// The embedded engine's stand-ins: the same rules on the folder's own tables, with the server
// clock of the program (which the tests fix).
QString utcNow() {
    return db::isoDateTime(platform::clock::serverNow().toUTC());
}

QString newChallenge() {
    QByteArray bytes(32, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return QString::fromLatin1(bytes.toHex());
}

QVariant challenge(Connection& c, const QVariantList& args) {
    const QString given = newChallenge();
    const db::Recordset employee =
        c.open(QStringLiteral("SELECT EmployeeID FROM PASSWORD.tbpasswordmain "
                              "WHERE EmployeeID = ? ORDER BY EmployeeID LIMIT 1"),
               {argText(args, 0)});
    if (employee.recordCount() == 0)
        return QStringLiteral("C:") + given;
    const QString who = employee.value(0, 0).toString();
    c.execute(QStringLiteral("INSERT INTO PASSWORD.tbPasswordFailures (EmployeeID, Failures) "
                             "VALUES (?, 0) ON CONFLICT DO NOTHING"),
              {who});
    const db::Recordset row =
        c.open(QStringLiteral("SELECT Failures, LastFailure FROM PASSWORD.tbPasswordFailures "
                              "WHERE EmployeeID = ?"),
               {who});
    const int failures = row.value(0, 0).toInt();
    const QDateTime now = platform::clock::serverNow().toUTC();
    QDateTime last =
        QDateTime::fromString(row.value(0, 1).toString(), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    last.setTimeZone(QTimeZone::utc());
    QDateTime until;
    if (failures >= kRefuseAfter)
        until = last.addSecs(qint64(kRefuseMinutes) * 60);
    else if (failures >= kDelayAfter)
        until = last.addSecs(kDelaySeconds);
    if (until.isValid() && until > now) {
        c.execute(QStringLiteral("INSERT INTO PASSWORD.tbPasswordRefusals (EmployeeID, RefusedAt, "
                                 "Reason, Failures, HostID) VALUES (?, ?, ?, ?, Host_ID())"),
                  {who, utcNow(), QStringLiteral("too many failures"), failures});
        return QStringLiteral("W:%1").arg(now.secsTo(until));
    }
    c.execute(QStringLiteral("UPDATE PASSWORD.tbPasswordFailures SET Failures = ?, "
                             "LastFailure = ? WHERE EmployeeID = ?"),
              {failures + 1, utcNow(), who});
    c.execute(QStringLiteral("DELETE FROM PASSWORD.tbPasswordChallenges WHERE IssuedAt < ?"),
              {db::isoDateTime(now.addSecs(-qint64(kChallengeMinutes) * 60))});
    c.execute(QStringLiteral("INSERT INTO PASSWORD.tbPasswordChallenges (Challenge, EmployeeID, "
                             "IssuedAt) VALUES (?, ?, ?)"),
              {given, who, utcNow()});
    return QStringLiteral("C:") + given;
}

QVariant answer(Connection& c, const QVariantList& args) {
    const QString given = argText(args, 2).toLower();
    if (given.isEmpty())
        return 0;
    const QString since = db::isoDateTime(
        platform::clock::serverNow().toUTC().addSecs(-qint64(kChallengeMinutes) * 60));
    return c.execute(QStringLiteral("UPDATE PASSWORD.tbPasswordChallenges SET DepartmentID = ?, "
                                    "Answer = ? WHERE Challenge = ? AND Answer IS NULL "
                                    "AND IssuedAt >= ?"),
                     {argText(args, 1), given, argText(args, 0), since}) > 0
               ? 1
               : 0;
}

QVariant check(Connection& c, const QVariantList& args) {
    const db::Recordset challenge =
        c.open(QStringLiteral("SELECT Challenge, EmployeeID, DepartmentID, Answer "
                              "FROM PASSWORD.tbPasswordChallenges "
                              "WHERE Challenge = ? AND Answer IS NOT NULL"),
               {argText(args, 0)});
    if (challenge.recordCount() == 0)
        return 0;
    const QString given = challenge.text(QStringLiteral("Challenge"));
    const QString who = challenge.text(QStringLiteral("EmployeeID"));
    c.execute(QStringLiteral("DELETE FROM PASSWORD.tbPasswordChallenges WHERE Challenge = ?"),
              {given});
    const db::Recordset stored =
        c.open(QStringLiteral("SELECT Password FROM PASSWORD.tbpasswordmain "
                              "WHERE EmployeeID = ? AND DepartmentID = ?"),
               {who, challenge.value(0, 2)});
    const QString password = stored.recordCount() > 0 ? stored.value(0, 0).toString() : QString();
    const QString expected = QString::fromLatin1(
        QCryptographicHash::hash((given + password).toUtf8(), QCryptographicHash::Sha256).toHex());
    if (!password.isEmpty() && expected == challenge.text(QStringLiteral("Answer"))) {
        c.execute(QStringLiteral(
                      "UPDATE PASSWORD.tbPasswordFailures SET Failures = 0 WHERE EmployeeID = ?"),
                  {who});
        return 1;
    }
    c.execute(QStringLiteral("INSERT INTO PASSWORD.tbPasswordRefusals (EmployeeID, RefusedAt, "
                             "Reason, Failures, HostID) SELECT EmployeeID, ?, ?, Failures, "
                             "Host_ID() FROM PASSWORD.tbPasswordFailures WHERE EmployeeID = ?"),
              {utcNow(), QStringLiteral("wrong password"), who});
    return 0;
}

void registerPasswordGuard() {
    db::Registry::addFunction(QStringLiteral("Pharma_PasswordChallenge"), 1, &challenge);
    db::Registry::addFunction(QStringLiteral("Pharma_PasswordAnswer"), 3, &answer);
    db::Registry::addFunction(QStringLiteral("Pharma_CheckPassword"), 1, &check);
}

} // namespace

Module passwordGuardModule() {
    Module module;
    module.name = QStringLiteral("passwordguard");
    module.schema = {QString::fromUtf8(kSchema)};
    module.serverFunctions = serverFunctions();
    module.registerStandIns = &registerPasswordGuard;
    return module;
}

} // namespace hospitaldb
