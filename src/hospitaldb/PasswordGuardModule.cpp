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

const char* const kPasswordGuardSchema = R"sql(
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
    HostID TEXT,                                  -- the workstation, as Host_ID() answers it
    Times INTEGER NOT NULL DEFAULT 1,             -- refusals the row counts (a server's)
    LastRefusedAt TEXT                            -- UTC, the last of them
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
// says (and apart from Getdate(), the hospital's clock, which an owner may fix). They run with the
// owner's rights, so every name in them is the system's or the owner's: the temporary schema, the
// one schema a caller could put a type or table of his own in, is searched last.
//
// A workstation may call them itself and roll back whatever it dislikes, so what a step tells is
// only ever what an earlier step decided and committed: the challenge counts the failure and
// keeps who asked; the guardAnswer decides the verdict and writes its refusal row, the same writes
// whatever the verdict (so that the transaction's own counts tell nothing before it commits); the
// verdict, in a later transaction, reads what the guardAnswer committed. A right verdict taken in a
// committed transaction clears the count and takes its row back.
//
// A refusal the workstation can ask for again at once, without a failure counted (a check while
// the employee is held, a check while another holds the count), adds to the row of the same
// refusal at the same log-in within the hold rather than a row of its own, so that asking again
// and again grows a count and not the table; the row another transaction holds is passed by.
//
// The count is kept per employee and log-in: what one workstation asks counts at that
// workstation alone, so that no workstation can hold an employee out of the others, by guessing
// nor by keeping its own rows locked in an open transaction. The other rows they write are new
// (a challenge, a refusal) or skipped while another transaction holds them (the purge). The one
// lock they need, the count of this employee at this log-in, is not waited for: a second check
// of the same employee at the same log-in is refused at once, and the refusal is kept.
// The PL/pgSQL that keeps a refusal of `reason` (a literal) at `moment` for the employee `who`
// at the session's log-in and host, with `failures`, into the variable `refusal`: added to the
// latest row of the same refusal there within the hold, or a row of its own.
QString keepRefusal(const QString& who, const QString& reason, const QString& moment,
                    const QString& failures, const QString& host) {
    return QStringLiteral(R"sql(
    SELECT x.RefusalID INTO refusal FROM password.tbpasswordrefusals x
    WHERE x.EmployeeID = %1 AND x.LogIn = session_user AND x.Reason = %2
      AND x.HostID IS NOT DISTINCT FROM %5
      AND coalesce(x.LastRefusedAt, x.RefusedAt) >= to_char(%3 - interval '%6 minutes', %7)
    ORDER BY x.RefusalID DESC LIMIT 1 FOR UPDATE SKIP LOCKED;
    IF refusal IS NOT NULL THEN
        UPDATE password.tbpasswordrefusals SET Times = Times + 1,
                                               LastRefusedAt = to_char(%3, %7), Failures = %4
        WHERE RefusalID = refusal;
    ELSE
        INSERT INTO password.tbpasswordrefusals (EmployeeID, RefusedAt, Reason, Failures, LogIn,
                                                 HostID)
        VALUES (%1, to_char(%3, %7), %2, %4, session_user, %5)
        RETURNING RefusalID INTO refusal;
    END IF;)sql")
        .arg(who, reason, moment, failures, host)
        .arg(kRefuseMinutes)
        .arg(kTime);
}

QStringList serverFunctions() {
    const QString now =
        QStringLiteral("date_trunc('second', clock_timestamp() AT TIME ZONE 'UTC')");
    // The workstation as the server knows its log-in (what grant recorded), never what the
    // workstation says of itself.
    const QString host = QStringLiteral("nullif(public.host_id(), '')");
    const QString settings =
        QStringLiteral("SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp "
                       "SET lock_timeout = %1")
            .arg(kBusyMilliseconds);
    return {
        // The check of an earlier version compared the stored form itself.
        QStringLiteral("DROP FUNCTION IF EXISTS public.pharma_checkpassword(text, text, text)"),
        // Who asked for each challenge, what the guardAnswer decided, and its refusal row.
        // How many refusals a row counts, and the last of them.
        QStringLiteral("ALTER TABLE password.tbpasswordrefusals "
                       "ADD COLUMN IF NOT EXISTS Times BIGINT NOT NULL DEFAULT 1, "
                       "ADD COLUMN IF NOT EXISTS LastRefusedAt TEXT COLLATE \"C\""),
        // The refusals of an employee at a log-in, the latest first.
        QStringLiteral("CREATE INDEX IF NOT EXISTS ixpasswordrefusalsemployee ON "
                       "password.tbpasswordrefusals (EmployeeID, LogIn, RefusalID)"),
        QStringLiteral("ALTER TABLE password.tbpasswordchallenges "
                       "ADD COLUMN IF NOT EXISTS LogIn TEXT COLLATE \"C\", "
                       "ADD COLUMN IF NOT EXISTS HostID TEXT COLLATE \"C\", "
                       "ADD COLUMN IF NOT EXISTS Failures BIGINT, "
                       "ADD COLUMN IF NOT EXISTS RefusedUntil TEXT COLLATE \"C\", "
                       "ADD COLUMN IF NOT EXISTS Verdict TEXT COLLATE \"C\", "
                       "ADD COLUMN IF NOT EXISTS RefusalID BIGINT"),
        // The count per employee and log-in; a count of an earlier version (of the employee at
        // every workstation at once) is kept under no log-in, where no check reads it. Changed
        // once: a hospital that has it is left alone.
        QStringLiteral(R"sql(
DO $d$ BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_catalog.pg_attribute
                   WHERE attrelid = 'password.tbpasswordfailures'::pg_catalog.regclass
                     AND attname = 'login' AND NOT attisdropped) THEN
        ALTER TABLE password.tbpasswordfailures
            ADD COLUMN LogIn TEXT COLLATE "C" NOT NULL DEFAULT '',
            DROP CONSTRAINT tbpasswordfailures_pkey,
            ADD CONSTRAINT tbpasswordfailures_pkey PRIMARY KEY (EmployeeID, LogIn);
    END IF;
END $d$)sql"),
        QStringLiteral(R"sql(
CREATE OR REPLACE FUNCTION public.pharma_passwordchallenge(employee text) RETURNS text
LANGUAGE plpgsql VOLATILE %9 AS $f$
DECLARE
    moment timestamp := %1;
    who text;
    refusal bigint;
    counted bigint;
    last_at timestamp;
    until_at timestamp;
    issued text := replace(gen_random_uuid()::text || gen_random_uuid()::text, '-', '');
BEGIN
    -- Stale challenges go; one that counted a failure and was never answered stays a refusal of
    -- the log-in that asked. One a transaction still holds is left for a later purge.
    WITH stale AS (
        SELECT c.Challenge FROM password.tbpasswordchallenges c
        WHERE c.IssuedAt < to_char(moment - interval '%8 minutes', %2)
        FOR UPDATE SKIP LOCKED),
    gone AS (
        DELETE FROM password.tbpasswordchallenges c USING stale s
        WHERE c.Challenge = s.Challenge
        RETURNING c.EmployeeID, c.IssuedAt, c.Failures, c.LogIn, c.HostID, c.Answer,
                  c.RefusedUntil)
    INSERT INTO password.tbpasswordrefusals (EmployeeID, RefusedAt, Reason, Failures, LogIn,
                                             HostID)
    SELECT g.EmployeeID, g.IssuedAt, 'not answered', coalesce(g.Failures, 0), g.LogIn, g.HostID
    FROM gone g WHERE g.Answer IS NULL AND g.RefusedUntil IS NULL;

    SELECT p.EmployeeID INTO who FROM password.tbpasswordmain p
    WHERE p.EmployeeID = employee::public.citext ORDER BY p.EmployeeID LIMIT 1;
    IF who IS NULL THEN
        RETURN 'C:' || issued;
    END IF;
    BEGIN
        -- Made only when it is not there: an insert meeting the count another check holds
        -- changed would wait for that check to end.
        IF NOT EXISTS (SELECT 1 FROM password.tbpasswordfailures f
                       WHERE f.EmployeeID = who AND f.LogIn = session_user) THEN
            INSERT INTO password.tbpasswordfailures (EmployeeID, LogIn, Failures)
            VALUES (who, session_user, 0) ON CONFLICT DO NOTHING;
        END IF;
        SELECT f.Failures, f.LastFailure::timestamp INTO counted, last_at
        FROM password.tbpasswordfailures f
        WHERE f.EmployeeID = who AND f.LogIn = session_user FOR UPDATE NOWAIT;
    EXCEPTION WHEN lock_not_available THEN
        -- Another check of the same employee at this log-in holds the count: refused, and kept.
        SELECT f.Failures INTO counted FROM password.tbpasswordfailures f
        WHERE f.EmployeeID = who AND f.LogIn = session_user;
%10
        RETURN 'B:';
    END;
    until_at := CASE WHEN counted >= %3 THEN last_at + interval '%4 minutes'
                     WHEN counted >= %5 THEN last_at + interval '%6 seconds' END;
    IF until_at > moment THEN
        -- Refused: the challenge counts nothing, and its guardAnswer gets the refusal for its verdict.
        INSERT INTO password.tbpasswordchallenges (Challenge, EmployeeID, IssuedAt, IssuedIn,
                                                   LogIn, HostID, Failures, RefusedUntil)
        VALUES (issued, who, to_char(moment, %2), pg_current_xact_id()::text, session_user, %7,
                counted, to_char(until_at, %2));
        RETURN 'C:' || issued;
    END IF;
    UPDATE password.tbpasswordfailures SET Failures = counted + 1,
                                           LastFailure = to_char(moment, %2)
    WHERE EmployeeID = who AND LogIn = session_user;
    INSERT INTO password.tbpasswordchallenges (Challenge, EmployeeID, IssuedAt, IssuedIn, LogIn,
                                               HostID, Failures)
    VALUES (issued, who, to_char(moment, %2), pg_current_xact_id()::text, session_user, %7,
            counted + 1);
    RETURN 'C:' || issued;
END $f$)sql")
            .arg(now, kTime)
            .arg(kRefuseAfter)
            .arg(kRefuseMinutes)
            .arg(kDelayAfter)
            .arg(kDelaySeconds)
            .arg(host)
            .arg(kChallengeMinutes)
            .arg(settings,
                 keepRefusal(QStringLiteral("who"), QStringLiteral("'being checked elsewhere'"),
                             QStringLiteral("moment"), QStringLiteral("coalesce(counted, 0)"),
                             host)),
        QStringLiteral(R"sql(
CREATE OR REPLACE FUNCTION public.pharma_passwordanswer(given_challenge text, given_department text,
                                                        given_answer text)
RETURNS integer
LANGUAGE plpgsql VOLATILE %5 AS $f$
DECLARE
    c record;
    decided text;
    reason text;
    refusal bigint;
BEGIN
    IF coalesce(given_answer, '') = '' THEN
        RETURN 0;
    END IF;
    SELECT x.Challenge, x.EmployeeID, x.Failures, x.RefusedUntil INTO c
    FROM password.tbpasswordchallenges x
    WHERE x.Challenge = given_challenge AND x.Answer IS NULL
      AND x.IssuedAt >= to_char(%1 - interval '%3 minutes', %2)
      AND x.IssuedIn IS DISTINCT FROM pg_current_xact_id_if_assigned()::text
    FOR UPDATE NOWAIT;
    IF NOT FOUND THEN
        RETURN 0;
    END IF;
    IF c.RefusedUntil IS NOT NULL THEN
        decided := 'refused';
        reason := 'too many failures';
    ELSIF EXISTS (
        SELECT 1 FROM password.tbpasswordmain p
        WHERE p.EmployeeID = c.EmployeeID::public.citext AND p.DepartmentID = given_department
          AND coalesce(p.Password, '') <> ''
          AND encode(sha256(convert_to(c.Challenge || p.Password, 'UTF8')), 'hex')
              = lower(given_answer)) THEN
        decided := 'right';
        reason := 'right password, not checked';
    ELSE
        decided := 'wrong';
        reason := 'wrong password';
    END IF;
    IF decided = 'refused' THEN
%6
    ELSE
        INSERT INTO password.tbpasswordrefusals (EmployeeID, RefusedAt, Reason, Failures, LogIn,
                                                 HostID)
        VALUES (c.EmployeeID, to_char(%1, %2), reason, coalesce(c.Failures, 0), session_user,
                %4)
        RETURNING RefusalID INTO refusal;
    END IF;
    UPDATE password.tbpasswordchallenges x
    SET DepartmentID = given_department, Answer = lower(given_answer),
        AnsweredIn = pg_current_xact_id()::text, Verdict = decided, RefusalID = refusal
    WHERE x.Challenge = given_challenge;
    RETURN 1;
END $f$)sql")
            .arg(now, kTime)
            .arg(kChallengeMinutes)
            .arg(host, settings,
                 keepRefusal(QStringLiteral("c.EmployeeID"), QStringLiteral("'too many failures'"),
                             now, QStringLiteral("coalesce(c.Failures, 0)"), host)),
        QStringLiteral(R"sql(
CREATE OR REPLACE FUNCTION public.pharma_checkpassword(given_challenge text) RETURNS integer
LANGUAGE plpgsql VOLATILE %2 AS $f$
DECLARE
    c record;
BEGIN
    SELECT x.Challenge, x.EmployeeID, x.LogIn, x.Verdict, x.RefusedUntil, x.RefusalID INTO c
    FROM password.tbpasswordchallenges x
    WHERE x.Challenge = given_challenge AND x.Answer IS NOT NULL
      AND x.AnsweredIn IS DISTINCT FROM pg_current_xact_id_if_assigned()::text
    FOR UPDATE NOWAIT;
    IF NOT FOUND THEN
        RETURN 0;
    END IF;
    IF c.Verdict = 'right' THEN
        PERFORM 1 FROM password.tbpasswordfailures f
        WHERE f.EmployeeID = c.EmployeeID AND f.LogIn = c.LogIn FOR UPDATE NOWAIT;
        UPDATE password.tbpasswordfailures SET Failures = 0
        WHERE EmployeeID = c.EmployeeID AND LogIn = c.LogIn;
        DELETE FROM password.tbpasswordrefusals r WHERE r.RefusalID = c.RefusalID;
    END IF;
    DELETE FROM password.tbpasswordchallenges x WHERE x.Challenge = given_challenge;
    RETURN CASE c.Verdict
        WHEN 'right' THEN 1
        WHEN 'refused' THEN -greatest(1, ceil(extract(epoch FROM
                                 c.RefusedUntil::timestamp - %1))::bigint)
        ELSE 0 END;
END $f$)sql")
            .arg(now, settings),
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

QVariant guardAnswer(Connection& c, const QVariantList& args) {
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
    db::Registry::addFunction(QStringLiteral("Pharma_PasswordAnswer"), 3, &guardAnswer);
    db::Registry::addFunction(QStringLiteral("Pharma_CheckPassword"), 1, &check);
}

} // namespace

Module passwordGuardModule() {
    Module module;
    module.name = QStringLiteral("passwordguard");
    module.schema = {QString::fromUtf8(kPasswordGuardSchema)};
    module.serverFunctions = serverFunctions();
    module.registerStandIns = &registerPasswordGuard;
    return module;
}

} // namespace hospitaldb
