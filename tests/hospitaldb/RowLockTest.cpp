// The hospital's own server functions never wait for a row another session holds: a workstation
// that keeps a transaction open must not keep another's log-on waiting. One function may: the
// work lines' delete locks the outside medicines it is about to delete, before it looks whether
// the ward gave any of them, which its DELETE would wait for all the same; a save that waits so
// is told to its user, who may stop it. Read from the
// functions as the server keeps them, so that a row lock added later is held to it too. (Their
// lock time-out would end such a wait as well, with the same refusal, so that a test that waits
// for the refusal cannot tell a function that waits from one that does not.)

#include "platform/db/Connection.h"
#include "support/TestDataFolder.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The text of a function with its comments taken out, so that a word of a comment counts for
// nothing.
QString withoutComments(QString source) {
    static const QRegularExpression comments(QStringLiteral("--[^\\n]*|/\\*.*?\\*/"),
                                             QRegularExpression::DotMatchesEverythingOption);
    return source.replace(comments, QStringLiteral(" "));
}

TEST(RowLocks, EveryRowLockInTheHospitalsFunctionsIsNeverWaitedFor) {
    if (support::testEngine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "the server's functions: needs the test server (PHARMACY_TEST_SERVER)";
    support::TestDataFolder hospital;
    // Every function of the hospital's schemas that an extension did not bring.
    const db::Recordset functions = hospital.connection().open(
        "SELECT p.oid::regprocedure::text AS Name, p.prosrc AS Source FROM pg_proc p "
        "JOIN pg_namespace n ON n.oid = p.pronamespace "
        "WHERE n.nspname IN ('public', 'inventory', 'patient_data', 'station', 'password', "
        "'billing', 'build_file', 'radiology') "
        "AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_proc'::regclass "
        "AND d.objid = p.oid AND d.deptype = 'e') ORDER BY 1");
    // A locking clause: its strength, the tables it names, and what it does with a row held.
    static const QRegularExpression lock(
        QStringLiteral("\\bFOR\\s+(?:NO\\s+KEY\\s+UPDATE|UPDATE|KEY\\s+SHARE|SHARE)\\b"
                       "(?:\\s+OF\\s+[\\w.\"]+(?:\\s*,\\s*[\\w.\"]+)*)?"
                       "(\\s+NOWAIT\\b|\\s+SKIP\\s+LOCKED\\b)?"),
        QRegularExpression::CaseInsensitiveOption);
    int locks = 0;
    for (const QVector<QVariant>& f : functions.rows()) {
        if (f.at(0).toString().startsWith(QLatin1String("pharma_deletelines(")))
            continue;
        const QString source = withoutComments(f.at(1).toString());
        for (auto m = lock.globalMatch(source); m.hasNext();) {
            const QRegularExpressionMatch clause = m.next();
            ++locks;
            EXPECT_FALSE(clause.captured(1).isEmpty())
                << f.at(0).toString().toStdString() << " waits for a row another holds: \""
                << clause.captured(0).simplified().toStdString() << "\"";
        }
    }
    // The password functions lock the employee's count and the challenge they answer.
    EXPECT_GT(locks, 0) << "the functions' row locks were not found";
}

} // namespace
