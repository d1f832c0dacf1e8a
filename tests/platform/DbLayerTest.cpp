#include "hospitaldb/Schema.h"
#include "platform/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/Registry.h"
#include "platform/db/StatementStop.h"
#include "platform/db/Transaction.h"
#include "support/LockWaits.h"
#include "support/TestDataFolder.h"
#include "support/Waits.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <mutex>
#include <optional>
#include <sqlite3.h>

namespace {

// The embedded engine's connection that waits for another's lock sleeps a millisecond or more
// between its tries: while this lives, the watch is told once such sleeps have come `sleeps` times
// (the waiter has then waited at least as many milliseconds).
class LockWaitWatch {
public:
    explicit LockWaitWatch(int sleeps = 1)
        : sleeps_(sleeps), base_(sqlite3_vfs_find(nullptr)), vfs_(*base_) {
        vfs_.zName = "lockwaitwatch";
        vfs_.pNext = nullptr;
        vfs_.xSleep = &sleep;
        current = this;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~LockWaitWatch() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(base_, 1);
        current = nullptr;
    }
    LockWaitWatch(const LockWaitWatch&) = delete;
    LockWaitWatch& operator=(const LockWaitWatch&) = delete;

    std::future<void> waited() { return slept_.get_future(); }
    // Tells it anyway (the waiting side ended), so that nobody waits for it in vain.
    void giveUp() {
        std::call_once(once_, [this] { slept_.set_value(); });
    }

private:
    static int sleep(sqlite3_vfs*, int microseconds) {
        LockWaitWatch* watch = current;
        const int slept = watch->base_->xSleep(watch->base_, microseconds);
        if (++watch->sleepsSeen_ >= watch->sleeps_)
            watch->giveUp();
        return slept;
    }

    static inline std::atomic<LockWaitWatch*> current{nullptr};
    const int sleeps_;
    std::atomic<int> sleepsSeen_{0};
    sqlite3_vfs* base_;
    sqlite3_vfs vfs_;
    std::promise<void> slept_;
    std::once_flag once_;
};

// Seven empty databases, on the engine the tests run on, with one table of our own.
class DbLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        conn = hospital.connect();
        conn->executeScript(hospitaldb::schema::translate(
            QStringLiteral("CREATE TABLE IF NOT EXISTS Inventory.tbNotes (ID INTEGER PRIMARY KEY, "
                           "Name TEXT UNIQUE, Note TEXT, Amount REAL);"),
            conn->engine()));
    }
    int rows() {
        return conn->open(QStringLiteral("SELECT count(*) FROM Inventory.tbNotes"))
            .value(0, 0)
            .toInt();
    }
    void add(const QString& name) {
        conn->execute(QStringLiteral("INSERT INTO Inventory.tbNotes (Name) VALUES (?)"), {name});
    }

    // The waits of `conn` while the returned guard lives, told at once: each is counted and holds
    // nothing of conn's; it is given up until `goOn`, then `release` lets the other's hold go and
    // the wait takes what it waited for.
    struct HeardWaits {
        int told = 0;
        bool goOn = false;
        std::function<void()> release;
    };
    support::LockWaitHandling hear(HeardWaits& waits) {
        return support::LockWaitHandling(
            [this, &waits](db::LockWait& wait) {
                ++waits.told;
                EXPECT_TRUE(db::lockWaitShowing());
                EXPECT_FALSE(conn->inTransaction());
                EXPECT_FALSE(wait.take(0));
                if (!waits.goOn)
                    return false;
                waits.release();
                return wait.take(60000);
            },
            0);
    }

    support::TestDataFolder hospital{support::TestDataFolder::Content::Bare};
    std::shared_ptr<db::Connection> conn;
};

TEST_F(DbLayerTest, BoundValuesArriveUnchangedAndNeverChangeTheStatement) {
    const QStringList texts = {
        QStringLiteral("x' or 1=1 --"), QStringLiteral("O'Brien"), QStringLiteral("a..b .dbo. c"),
        QStringLiteral("\"quoted\"; DROP TABLE x"), QStringLiteral("Niño ñ ü €")};
    for (const QString& text : texts)
        add(text);
    add(QStringLiteral("plain"));
    for (const QString& text : texts) {
        const db::Recordset rs =
            conn->open(QStringLiteral("SELECT Name FROM Inventory.tbNotes WHERE Name = ?"), {text});
        ASSERT_EQ(rs.recordCount(), 1) << text.toStdString();
        EXPECT_EQ(rs.text(QStringLiteral("Name")), text);
    }
    // An injection attempt matches nothing instead of everything.
    EXPECT_EQ(conn->open(QStringLiteral("SELECT * FROM Inventory.tbNotes WHERE Name = ?"),
                         {QStringLiteral("' or '1'='1")})
                  .recordCount(),
              0);
    EXPECT_EQ(rows(), texts.size() + 1);
    // Quoted literals keep their dots; only names outside quotes are rewritten.
    EXPECT_EQ(conn->open(QStringLiteral("SELECT 'a..b', 'x.dbo.y'")).value(0, 0).toString(),
              QStringLiteral("a..b"));
    EXPECT_EQ(conn->open(QStringLiteral("SELECT 'a..b', 'x.dbo.y'")).value(0, 1).toString(),
              QStringLiteral("x.dbo.y"));
    // A wrong number of values is refused, not padded.
    EXPECT_THROW(conn->open(QStringLiteral("SELECT * FROM Inventory.tbNotes WHERE Name = ?"), {}),
                 platform::AppError);
}

TEST_F(DbLayerTest, NullAndEmptyTextStayApart) {
    conn->execute(
        QStringLiteral("INSERT INTO Inventory.tbNotes (Name, Note) VALUES (?, ?), (?, ?)"),
        {QStringLiteral("null"), QVariant(), QStringLiteral("empty"), QString(QLatin1String(""))});
    db::Recordset rs =
        conn->open(QStringLiteral("SELECT Note FROM Inventory.tbNotes ORDER BY Name DESC"));
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_TRUE(rs.field(QStringLiteral("Note")).isNull()); // "null"
    EXPECT_EQ(rs.text(QStringLiteral("Note")), QString());
    rs.moveNext();
    EXPECT_FALSE(rs.field(QStringLiteral("Note")).isNull()); // "empty"
    EXPECT_EQ(rs.field(QStringLiteral("Note")).toString(), QString());
    EXPECT_EQ(
        conn->open(QStringLiteral("SELECT count(*) FROM Inventory.tbNotes WHERE Note IS NULL"))
            .value(0, 0)
            .toInt(),
        1);
}

TEST_F(DbLayerTest, NamesMatchWithoutRegardToCaseAndInTheServerForms) {
    add(QStringLiteral("one"));
    const QStringList forms = {
        QStringLiteral("Inventory.tbNotes"), QStringLiteral("INVENTORY..TBNOTES"),
        QStringLiteral("inventory.dbo.tbnotes"), QStringLiteral("Inventory.DBO.tbNotes")};
    for (const QString& table : forms) {
        const db::Recordset rs = conn->open(QStringLiteral("Select name From %1").arg(table));
        ASSERT_EQ(rs.recordCount(), 1) << table.toStdString();
        EXPECT_EQ(rs.field(QStringLiteral("NAME")).toString(), QStringLiteral("one"));
        EXPECT_EQ(rs.fieldIndex(QStringLiteral("Name")), 0);
    }
    conn->execute(QStringLiteral("Update Inventory..tbNotes Set Note = ? Where Name = ?"),
                  {QStringLiteral("n"), QStringLiteral("one")});
    EXPECT_EQ(
        conn->open(QStringLiteral("Select Note From inventory.dbo.TBNOTES")).value(0, 0).toString(),
        QStringLiteral("n"));
    const db::Recordset rs = conn->open(QStringLiteral("Select Name From Inventory.tbNotes"));
    EXPECT_THROW(rs.field(QStringLiteral("Nome")), platform::AppError);
    // A row or column the result does not have is refused the same way, not read past its end.
    EXPECT_THROW(rs.value(0, 1), platform::AppError);
    EXPECT_THROW(rs.value(1, 0), platform::AppError);
    EXPECT_THROW(rs.value(-1, 0), platform::AppError);
}

TEST_F(DbLayerTest, TransactionsCommitExplicitlyAndRollBackWhenDropped) {
    {
        db::Transaction t(*conn);
        add(QStringLiteral("dropped"));
        EXPECT_TRUE(conn->inTransaction());
    }
    EXPECT_FALSE(conn->inTransaction());
    EXPECT_EQ(rows(), 0);
    {
        db::Transaction t(*conn);
        add(QStringLiteral("kept"));
        t.commit();
    }
    EXPECT_EQ(rows(), 1);

    // A failure inside leaves nothing of the transaction behind.
    try {
        db::Transaction t(*conn);
        add(QStringLiteral("half"));
        add(QStringLiteral("kept")); // violates UNIQUE
        t.commit();
        FAIL() << "the duplicate was accepted";
    } catch (const platform::AppError& e) {
        EXPECT_EQ(e.sqlState(), QStringLiteral("23505")) << e.what();
    }
    EXPECT_EQ(rows(), 1);
    EXPECT_FALSE(conn->inTransaction());
}

// After a failed statement nothing more runs in the transaction, so no caller can go on and
// commit half of its work; rolling back to before the failure makes it usable again.
TEST_F(DbLayerTest, NothingRunsInAFailedTransactionUntilItIsRolledBack) {
    add(QStringLiteral("kept"));
    {
        db::Transaction t(*conn);
        add(QStringLiteral("half"));
        EXPECT_THROW(add(QStringLiteral("kept")), platform::AppError);
        try {
            add(QStringLiteral("after the failure"));
            FAIL() << "a statement ran in a failed transaction";
        } catch (const platform::AppError& e) {
            EXPECT_EQ(e.sqlState(), QStringLiteral("25P02")) << e.what();
        }
        EXPECT_THROW(t.commit(), platform::AppError);
    }
    EXPECT_EQ(rows(), 1);

    db::Transaction outer(*conn);
    add(QStringLiteral("outer"));
    {
        db::Transaction inner(*conn);
        EXPECT_THROW(add(QStringLiteral("kept")), platform::AppError);
    }
    add(QStringLiteral("after the inner one"));
    outer.commit();
    EXPECT_EQ(rows(), 3);
}

// A statement stopped because the program was asked to end fails its transaction as a failed
// statement does: once the stop is over nothing more runs in it, and it cannot be committed.
TEST_F(DbLayerTest, AStoppedStatementFailsItsTransactionToo) {
    {
        db::Transaction t(*conn);
        add(QStringLiteral("before the stop"));
        {
            const db::StatementStop stop(*conn);
            db::StatementStop::stopFromSignal();
            try {
                add(QStringLiteral("stopped"));
                FAIL() << "a stopped statement ran";
            } catch (const platform::AppError& e) {
                EXPECT_EQ(e.sqlState(), QStringLiteral("57014")) << e.what();
            }
        }
        try {
            add(QStringLiteral("after the stop"));
            FAIL() << "a statement ran in a transaction whose statement was stopped";
        } catch (const platform::AppError& e) {
            EXPECT_EQ(e.sqlState(), QStringLiteral("25P02")) << e.what();
        }
        EXPECT_THROW(t.commit(), platform::AppError);
    }
    EXPECT_EQ(rows(), 0);
}

// A statement sent later (with the next that needs an answer) is read back by what follows it, and
// what fails in it fails its transaction as a statement run at once does: the commit throws,
// nothing is kept, and the connection serves the next transaction.
TEST_F(DbLayerTest, StatementsSentLaterFailTheirTransactionAsAtOnce) {
    const QString insert = QStringLiteral("INSERT INTO Inventory.tbNotes (Name) VALUES (?)");
    add(QStringLiteral("kept"));
    {
        db::Transaction t(*conn);
        conn->executeLater(insert, {QStringLiteral("later")});
        EXPECT_EQ(rows(), 2);
    }
    EXPECT_EQ(rows(), 1);

    struct Case {
        const char* what;
        QString sql;
        QVariantList params;
        int rows;
        int number;
        QString sqlState;
    };
    const QList<Case> cases = {
        {"a row moved on by another",
         QStringLiteral("UPDATE Inventory.tbNotes SET Note = 'x' WHERE Name = ?"),
         {QStringLiteral("nobody")},
         1,
         platform::AppError::kAlreadyPosted,
         QString()},
        {"a duplicate",
         insert,
         {QStringLiteral("kept")},
         -1,
         platform::AppError::kDatabaseError,
         QStringLiteral("23505")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            db::Transaction t(*conn);
            conn->executeLater(insert, {QStringLiteral("before")});
            conn->executeLater(c.sql, c.params, c.rows, QStringLiteral("Moved on."));
            conn->executeLater(insert, {QStringLiteral("after")});
            t.commit();
            ADD_FAILURE() << "the transaction was committed";
        } catch (const platform::AppError& e) {
            EXPECT_EQ(e.number(), c.number) << e.what();
            if (c.sqlState.isEmpty())
                EXPECT_EQ(e.description(), QStringLiteral("Moved on."));
            else
                EXPECT_EQ(e.sqlState(), c.sqlState) << e.what();
        }
        EXPECT_FALSE(conn->inTransaction());
        EXPECT_EQ(rows(), 1);
        db::Transaction next(*conn);
        conn->executeLater(insert, {QString::fromLatin1(c.what)});
        next.commit();
        EXPECT_EQ(rows(), 2);
        conn->execute(QStringLiteral("DELETE FROM Inventory.tbNotes WHERE Name = ?"),
                      {QString::fromLatin1(c.what)});
    }
}

// On a server, statements sent later that wait on another session's row are watched as any
// statement is: the wait is told; stopped, the save is cancelled whole and the connection serves
// the next; let go on once the other lets go, they go through.
TEST_F(DbLayerTest, StatementsSentLaterKeptWaitingAreTold) {
    if (conn->engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "only a server sends statements later";
    add(QStringLiteral("row"));
    // Another session holds the row, outside the program's write lock.
    auto other = hospital.connect();
    auto* raw = static_cast<pg_conn*>(other->nativeHandle());
    const auto exec = [raw](const char* sql) { PQclear(PQexec(raw, sql)); };
    exec("BEGIN");
    exec("UPDATE inventory.tbnotes SET note = 'other''s' WHERE name = 'row'");
    int told = 0;
    bool goOn = false;
    const support::LockWaitHandling heard(
        [&](db::LockWait& wait) {
            ++told;
            EXPECT_FALSE(wait.take(0));
            if (!goOn)
                return false;
            exec("COMMIT");
            return wait.take(60000);
        },
        0);
    const auto save = [&] {
        db::Transaction t(*conn);
        conn->executeLater(QStringLiteral("UPDATE Inventory.tbNotes SET Note = ? WHERE Name = ?"),
                           {QStringLiteral("mine"), QStringLiteral("row")}, 1);
        conn->executeLater(QStringLiteral("INSERT INTO Inventory.tbNotes (Name) VALUES (?)"),
                           {QStringLiteral("second")});
        t.commit();
    };
    try {
        save();
        ADD_FAILURE() << "the save went through while another held its row";
    } catch (const platform::AppError& e) {
        EXPECT_EQ(e.number(), platform::AppError::kSaveCancelled) << e.what();
    }
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(conn->inTransaction());
    EXPECT_EQ(rows(), 1);

    goOn = true;
    save();
    EXPECT_EQ(told, 2);
    EXPECT_EQ(conn->open(QStringLiteral("SELECT Note FROM Inventory.tbNotes WHERE Name = ?"),
                         {QStringLiteral("row")})
                  .value(0, 0)
                  .toString(),
              QStringLiteral("mine"));
    EXPECT_EQ(rows(), 2);
}

// Values come back typed as the program reads them, under the names the statement gave them.
TEST_F(DbLayerTest, ResultsKeepTheirTypesAndTheNamesAsWritten) {
    conn->execute(
        QStringLiteral("INSERT INTO Inventory.tbNotes (Name, Amount) VALUES (?, ?), (?, ?)"),
        {QStringLiteral("a"), 2.5, QStringLiteral("b"), 4.0});
    const db::Recordset rs = conn->open(QStringLiteral(
        "SELECT Name, ID, Amount, sum(Amount) AS TotalAmount, Note AS \"Drug Name\", "
        "CASE WHEN Amount > 3 THEN 1 ELSE 0 END AS Big FROM Inventory.tbNotes "
        "GROUP BY Name, ID, Amount, Note ORDER BY Name"));
    EXPECT_EQ(rs.fieldNames(),
              QStringList({"Name", "ID", "Amount", "TotalAmount", "Drug Name", "Big"}));
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.field("ID").typeId(), QMetaType::LongLong);
    EXPECT_EQ(rs.field("Amount").typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(rs.field("TotalAmount").toDouble(), 2.5);
    EXPECT_EQ(rs.field("Big").toInt(), 0);
    EXPECT_EQ(rs.value(1, 5).toInt(), 1);
    // A comparison is a number, 1 or 0, on every engine.
    const db::Recordset compared =
        conn->open(QStringLiteral("SELECT count(*) > 1 AS Many FROM Inventory.tbNotes"));
    EXPECT_EQ(compared.field("Many"), QVariant(qlonglong(1)));
}

// A statement means on the server what it means in a data folder: a comment holding an
// apostrophe ends where the server ends it, a placeholder written against a word stays apart
// from it, and a name longer than the 63 bytes the server keeps of one comes back as written.
TEST_F(DbLayerTest, AStatementMeansTheSameOnEitherEngine) {
    add(QStringLiteral("a"));
    const db::Recordset rs = conn->open(QStringLiteral("SELECT Name -- the note's name\n"
                                                       "FROM Inventory.dbo.tbNotes WHERE Name = "
                                                       "?ORDER BY Name"),
                                        {QStringLiteral("a")});
    EXPECT_EQ(rs.recordCount(), 1);
    const QString longName =
        QStringLiteral("TheNameOfTheNoteAsTheWardWroteItOnTheRequestSlipThatCameUpTodayAtNoon");
    ASSERT_GT(longName.size(), 63);
    const db::Recordset named =
        conn->open(QStringLiteral("SELECT Name AS %1 FROM Inventory.tbNotes").arg(longName));
    EXPECT_EQ(named.fieldNames(), QStringList(longName));
}

TEST_F(DbLayerTest, AnInnerTransactionIsASavepoint) {
    db::Transaction outer(*conn);
    add(QStringLiteral("outer"));
    {
        db::Transaction inner(*conn);
        EXPECT_EQ(conn->transactionDepth(), 2);
        add(QStringLiteral("inner, dropped"));
    }
    {
        db::Transaction inner(*conn);
        add(QStringLiteral("inner, kept"));
        inner.commit();
    }
    EXPECT_EQ(conn->transactionDepth(), 1);
    outer.commit();
    EXPECT_EQ(conn->transactionDepth(), 0);
    const db::Recordset rs =
        conn->open(QStringLiteral("SELECT Name FROM Inventory.tbNotes ORDER BY ID"));
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.value(0, 0).toString(), QStringLiteral("outer"));
    EXPECT_EQ(rs.value(1, 0).toString(), QStringLiteral("inner, kept"));
}

// Statements sent later go with the transaction level that wrote them: those an inner one wrote
// are undone with it, those the outer one wrote before it stay, and the outer one commits without
// the inner one's.
TEST_F(DbLayerTest, AnInnerTransactionRolledBackTakesItsStatementsSentLaterWithIt) {
    const QString insert = QStringLiteral("INSERT INTO Inventory.tbNotes (Name) VALUES (?)");
    {
        db::Transaction outer(*conn);
        conn->executeLater(insert, {QStringLiteral("outer, before")});
        {
            db::Transaction inner(*conn);
            conn->executeLater(insert, {QStringLiteral("inner, dropped")});
        }
        conn->executeLater(insert, {QStringLiteral("outer, after")});
        outer.commit();
    }
    const db::Recordset rs =
        conn->open(QStringLiteral("SELECT Name FROM Inventory.tbNotes ORDER BY ID"));
    QStringList names;
    for (int r = 0; r < rs.recordCount(); ++r)
        names << rs.value(r, 0).toString();
    EXPECT_EQ(names.join(QStringLiteral("; ")).toStdString(), "outer, before; outer, after");
}

TEST_F(DbLayerTest, ABadStatementThrowsTheDriverText) {
    const QStringList bad = {QStringLiteral("SELECT * FROM Inventory.tbMissing"),
                             QStringLiteral("SELEC Name FROM Inventory.tbNotes"),
                             QStringLiteral("SELECT Absent FROM Inventory.tbNotes")};
    const QStringList states = {QStringLiteral("42P01"), QStringLiteral("42601"),
                                QStringLiteral("42703")};
    for (int i = 0; i < bad.size(); ++i) {
        try {
            conn->open(bad.at(i));
            FAIL() << bad.at(i).toStdString();
        } catch (const platform::AppError& e) {
            EXPECT_EQ(e.number(), platform::AppError::kDatabaseError);
            EXPECT_FALSE(e.description().isEmpty());
            EXPECT_EQ(e.sqlState(), states.at(i)) << e.what();
        }
    }
    // The connection goes on working.
    add(QStringLiteral("after"));
    EXPECT_EQ(rows(), 1);
}

TEST_F(DbLayerTest, ProceduresAreCalledByNameAndAnUnknownOneThrows) {
    db::Registry::addProcedure(QStringLiteral("Inventory.Test_EchoNotes"),
                               [](db::Connection& c, const QVariantList& args) {
                                   return c.open(
                                       QStringLiteral("SELECT Name FROM Inventory.tbNotes "
                                                      "WHERE Name LIKE ?"),
                                       {args.value(0).toString() + QLatin1Char('%')});
                               });
    add(QStringLiteral("alpha"));
    add(QStringLiteral("beta"));
    for (const char* name : {"Inventory.Test_EchoNotes", "Inventory..test_echonotes",
                             "INVENTORY.dbo.Test_EchoNotes"}) {
        const db::Recordset rs = conn->call(QString::fromLatin1(name), {QStringLiteral("al")});
        ASSERT_EQ(rs.recordCount(), 1) << name;
        EXPECT_EQ(rs.text(QStringLiteral("Name")), QStringLiteral("alpha"));
    }
    try {
        conn->call(QStringLiteral("Inventory.dbo.Pharma_NoSuchThing"));
        FAIL() << "an unknown procedure ran";
    } catch (const platform::AppError& e) {
        EXPECT_EQ(e.number(), platform::AppError::kNoSuchProcedure);
        EXPECT_TRUE(e.description().contains(QStringLiteral("Pharma_NoSuchThing"))) << e.what();
    }
}

// A second connection asking for the write lock while the first holds it waits: it gets the lock
// when the first commits, and its transaction starts from what the first wrote. Past its
// time-out it fails, and readers meanwhile see the last committed state.
TEST_F(DbLayerTest, ASecondConnectionWaitsForTheWriteLockAndThenFails) {
    auto other = hospital.connect();
    other->setCommandTimeout(1);
    {
        db::Transaction holding(*conn);
        add(QStringLiteral("first"));
        try {
            db::Transaction t(*other);
            FAIL() << "two connections held the write lock";
        } catch (const platform::AppError& e) {
            EXPECT_EQ(e.sqlState(), QStringLiteral("55P03")) << e.what();
        }
        EXPECT_FALSE(other->inTransaction());
        EXPECT_EQ(other->open(QStringLiteral("SELECT count(*) FROM Inventory.tbNotes"))
                      .value(0, 0)
                      .toInt(),
                  0);
        holding.commit();
    }

    other->setCommandTimeout(60);
    // The second connection's own session on a server: the locks other tests' sessions wait for
    // meanwhile are theirs.
    const QVariant otherSession =
        other->engine() == db::Engine::SQLite
            ? QVariant()
            : other->open(QStringLiteral("SELECT pg_backend_pid() AS Pid")).value(0, 0);
    LockWaitWatch watch;
    std::future<void> waiting = watch.waited();
    db::Transaction holding(*conn);
    add(QStringLiteral("second"));
    std::promise<void> asking;
    // The rows the second connection counts in its own transaction, after its own insert.
    std::future<int> counted = std::async(std::launch::async, [&other, &asking, &watch] {
        asking.set_value();
        const std::shared_ptr<void> ended(nullptr, [&watch](void*) { watch.giveUp(); });
        try {
            db::Transaction t(*other);
            other->execute(QStringLiteral("INSERT INTO Inventory.tbNotes (Name) VALUES (?)"),
                           {QStringLiteral("third")});
            const int seen = other->open(QStringLiteral("SELECT count(*) FROM Inventory.tbNotes"))
                                 .value(0, 0)
                                 .toInt();
            t.commit();
            return seen;
        } catch (const platform::AppError& e) {
            ADD_FAILURE() << e.what();
            return -1;
        }
    });
    asking.get_future().wait();
    // The first commits only once the second is seen waiting for the lock: the embedded engine's
    // connection sleeps between its tries, a server lists the waiting request. Seen or not, the
    // first commits before the test goes on, so that the second never waits for it in vain.
    const auto ended = [&] {
        return counted.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    };
    const QString what = QStringLiteral("the second transaction to wait for the lock or to end");
    const bool seen =
        conn->engine() == db::Engine::SQLite
            ? support::waitFor(waiting, what)
            : support::seenBeforeItEnds(
                  counted,
                  [&] {
                      return conn->open(QStringLiteral("SELECT count(*) FROM pg_locks WHERE NOT "
                                                       "granted AND pid = ?"),
                                        {otherSession})
                                 .value(0, 0)
                                 .toInt() > 0;
                  },
                  what);
    const bool waited = seen && !ended();
    holding.commit();
    EXPECT_TRUE(waited) << "the second transaction ended without waiting for the lock";
    EXPECT_EQ(counted.get(), 3) << "the second transaction began before the first committed";
    EXPECT_EQ(rows(), 3);
}

// A transaction kept waiting past the quiet time by another workstation's tells whom the program
// set to hear it, holding nothing meanwhile: stopping saves nothing and leaves the connection as
// it was; asking on takes the lock once the other lets go.
TEST_F(DbLayerTest, AWaitForTheWriteLockIsToldAndMayBeGivenUp) {
    auto other = hospital.connect();
    std::optional<db::Transaction> holding(std::in_place, *other);
    HeardWaits waits{.release = [&] { holding.reset(); }};
    const auto heard = hear(waits);

    try {
        db::Transaction t(*conn);
        add(QStringLiteral("never"));
        ADD_FAILURE() << "the transaction began while another held the lock";
    } catch (const platform::AppError& e) {
        EXPECT_EQ(e.number(), platform::AppError::kSaveCancelled) << e.what();
        EXPECT_TRUE(e.description().contains(QStringLiteral("nothing was saved")));
    }
    EXPECT_EQ(waits.told, 1);
    EXPECT_FALSE(conn->inTransaction());
    EXPECT_EQ(rows(), 0);

    waits.goOn = true;
    {
        db::Transaction t(*conn);
        add(QStringLiteral("after the wait"));
        t.commit();
    }
    EXPECT_EQ(waits.told, 2);
    EXPECT_EQ(rows(), 1);
}

// A statement outside any transaction may wait too: for the write lock a data folder's writer
// takes for its own run, or for a row another session holds on a server. It is told alike, and
// stopping it changes nothing.
TEST_F(DbLayerTest, AStatementOutsideATransactionKeptWaitingIsToldToo) {
    add(QStringLiteral("row"));
    const auto note = [&] {
        return conn
            ->open(QStringLiteral("SELECT Note FROM Inventory.tbNotes WHERE Name = ?"),
                   {QStringLiteral("row")})
            .value(0, 0)
            .toString();
    };
    auto other = hospital.connect();
    std::optional<db::Transaction> holding(std::in_place, *other);
    other->execute(QStringLiteral("UPDATE Inventory.tbNotes SET Note = ? WHERE Name = ?"),
                   {QStringLiteral("other's"), QStringLiteral("row")});
    HeardWaits waits{.release = [&] { holding.reset(); }};
    const auto heard = hear(waits);
    const auto write = [&] {
        conn->execute(QStringLiteral("UPDATE Inventory.tbNotes SET Note = ? WHERE Name = ?"),
                      {QStringLiteral("mine"), QStringLiteral("row")});
    };
    try {
        write();
        ADD_FAILURE() << "the statement went through while another held what it needs";
    } catch (const platform::AppError& e) {
        EXPECT_EQ(e.number(), platform::AppError::kSaveCancelled) << e.what();
    }
    EXPECT_EQ(waits.told, 1);
    EXPECT_FALSE(db::lockWaitShowing());

    waits.goOn = true;
    write();
    EXPECT_EQ(waits.told, 2);
    EXPECT_EQ(note(), QStringLiteral("mine"));
}

// A save whose lock-wait handler is told only past a quiet time (the program's 3000 ms) asks for
// the write lock with a wait that short; once it has the lock, a wait inside the save is no longer
// cut at that time. On a server a row another session holds is told past the quiet time, and the
// save goes through once the row is let go; in a data folder the commit waits in silence for a
// reader of the file it writes, far past the quiet time, until the reader lets go.
TEST_F(DbLayerTest, AWaitInsideASaveIsNotCutAtTheQuietTime) {
    constexpr int quiet = 200;
    add(QStringLiteral("row"));
    int told = 0;
    std::function<void()> release;
    const support::LockWaitHandling heard(
        [&](db::LockWait& wait) {
            ++told;
            EXPECT_FALSE(wait.take(0));
            release();
            return wait.take(60000);
        },
        quiet);
    const auto save = [&] {
        try {
            db::Transaction t(*conn);
            conn->execute(QStringLiteral("UPDATE Inventory.tbNotes SET Note = ? WHERE Name = ?"),
                          {QStringLiteral("mine"), QStringLiteral("row")});
            t.commit();
        } catch (const platform::AppError& e) {
            ADD_FAILURE() << "the wait inside the save was cut short: " << e.what();
        }
    };

    if (conn->engine() == db::Engine::PostgreSQL) {
        auto other = hospital.connect();
        auto* raw = static_cast<pg_conn*>(other->nativeHandle());
        PQclear(PQexec(raw, "BEGIN"));
        PQclear(PQexec(raw, "UPDATE inventory.tbnotes SET note = 'other''s' WHERE name = 'row'"));
        release = [raw] { PQclear(PQexec(raw, "COMMIT")); };
        save();
        EXPECT_EQ(told, 1);
    } else {
        // The reader lets go once the commit has slept more milliseconds than the quiet time.
        LockWaitWatch watch(quiet + 1);
        std::future<void> waitedPastQuiet = watch.waited();
        std::promise<void> reading;
        std::future<void> reader = std::async(std::launch::async, [&] {
            sqlite3* db = nullptr;
            sqlite3_open(
                QFile::encodeName(QDir(hospital.path()).filePath("Inventory.db")).constData(), &db);
            const auto closed = qScopeGuard([db] { sqlite3_close(db); });
            EXPECT_EQ(
                sqlite3_exec(db, "BEGIN; SELECT count(*) FROM tbNotes", nullptr, nullptr, nullptr),
                SQLITE_OK);
            reading.set_value();
            EXPECT_EQ(waitedPastQuiet.wait_for(std::chrono::seconds(60)), std::future_status::ready)
                << "the commit did not wait for the reader";
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        });
        reading.get_future().wait();
        save();
        watch.giveUp(); // the reader goes whatever became of the save
        reader.get();
        EXPECT_EQ(told, 0);
    }
    EXPECT_EQ(conn->open(QStringLiteral("SELECT Note FROM Inventory.tbNotes WHERE Name = ?"),
                         {QStringLiteral("row")})
                  .value(0, 0)
                  .toString(),
              QStringLiteral("mine"));
}

TEST(ConnectionStrings, NameAFolderOrAServerAndNeverShowAPassword) {
    const QString url = QStringLiteral("postgresql://pharmacy:s3cret@dbhost:5432/hospital");
    EXPECT_TRUE(db::Connection::isServerLocation(url));
    EXPECT_TRUE(
        db::Connection::isServerLocation(QStringLiteral("postgres:///hospital?host=/run/pg")));
    EXPECT_FALSE(db::Connection::isServerLocation(QStringLiteral("/srv/pharmacy")));
    // Anything written as an address is one, and keeps its password out of sight; only the
    // driver's schemes can be logged on to.
    const QString mistyped = QStringLiteral("postgresq://ws:s3cret@dbhost/hospital");
    EXPECT_TRUE(db::Connection::isServerLocation(mistyped));
    EXPECT_FALSE(db::Connection::isServerLocation(QStringLiteral("C://pharmacy")));
    EXPECT_FALSE(
        db::Connection::serverLocationProblem(mistyped).contains(QStringLiteral("s3cret")));
    EXPECT_TRUE(db::Connection::serverLocationProblem(mistyped).contains(QStringLiteral("dbhost")));
    EXPECT_TRUE(db::Connection::serverLocationProblem(url).isEmpty());
    EXPECT_THROW(db::Connection::openLocation(mistyped), platform::AppError);
    // The driver would read a NUL's address only as far as the NUL: such an address is refused
    // before the driver sees it, its password out of sight.
    const QString withNul = QStringLiteral("postgresql://ws:s3cr") + QChar(u'\0') +
                            QStringLiteral("et@dbhost/hospital");
    EXPECT_TRUE(db::Connection::serverLocationProblem(withNul).contains(
        QStringLiteral("control character")));
    EXPECT_FALSE(db::Connection::serverLocationProblem(withNul).contains(QStringLiteral("s3cr")));
    EXPECT_THROW(db::Connection::openLocation(withNul), platform::AppError);
    // The driver would end this password at its first "@" and quote the rest as a host's name,
    // a piece of one letter too: refused, written as %40 taken.
    const QString severalAts = QStringLiteral("postgresql://ws:S3cr@et-loc@l@dbhost/hospital");
    EXPECT_TRUE(db::Connection::serverLocationProblem(severalAts)
                    .contains(QStringLiteral("stands where the driver reads the server's name")));
    EXPECT_FALSE(db::Connection::serverLocationProblem(severalAts).contains(QStringLiteral("loc")));
    EXPECT_THROW(db::Connection::openLocation(severalAts), platform::AppError);
    EXPECT_TRUE(db::Connection::serverLocationProblem(
                    QStringLiteral("postgresql://ws:S3cr%40et-loc%40l@dbhost/hospital"))
                    .isEmpty());
    // A URL reader takes this password for part of the query; it is hidden all the same.
    const QString readAsQuery = QStringLiteral("postgresql://ws?x:s3cret@dbhost/hospital");
    EXPECT_FALSE(db::Connection::displayLocation(readAsQuery).contains(QStringLiteral("s3cret")))
        << db::Connection::displayLocation(readAsQuery).toStdString();
    for (const QString& location :
         {url, QStringLiteral("/srv/pharmacy"), QStringLiteral("/srv/pharmacy;main")})
        EXPECT_EQ(db::Connection::dataFolderOf(db::Connection::connectionStringFor(location)),
                  location);
    EXPECT_EQ(db::Connection::connectionStringFor(url), QStringLiteral("Server=") + url);
    EXPECT_EQ(db::Connection::connectionStringFor(QStringLiteral("/srv/pharmacy")),
              QStringLiteral("Data Source=/srv/pharmacy"));

    const QString shown = db::Connection::displayLocation(url);
    EXPECT_FALSE(shown.contains(QStringLiteral("s3cret"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("dbhost:5432/hospital"))) << shown.toStdString();
    const QString inQuery = db::Connection::displayLocation(
        QStringLiteral("postgresql:///hospital?host=/run/pg&password=s3cret"));
    EXPECT_FALSE(inQuery.contains(QStringLiteral("s3cret"))) << inQuery.toStdString();
    EXPECT_TRUE(inQuery.contains(QStringLiteral("host=/run/pg"))) << inQuery.toStdString();
}

// An address the driver reads otherwise than it is written is refused before the driver or a
// program of the server's sees it, and neither the refusal nor the address as shown holds a piece
// of the password. The driver ends the user information at a "/": a password holding one would be
// read as a port and the database's name, which its words and the server's would quote (an "@"
// read into the server's name, port or database). It ends it only at an "@" or "/": a query right
// after the server whose value holds an "@" is read as a user name and password, the rest as the
// server's name. It reads an address only by its schemes spelt in small letters: in capitals the
// whole text is a database's name on the server it reaches by default, password and all.
TEST(ConnectionStrings, AnAddressTheDriverWouldReadOtherwiseThanWrittenIsRefused) {
    struct Case {
        const char* url;
        QStringList pieces;         // of the password
        const char* told = nullptr; // in the refusal
        const char* shown = nullptr;
    };
    const Case cases[] = {
        {"postgresql://u:abcd/////@h", {"abcd", "////"}},
        {"postgresql://ws:s3cr/:://@dbhost/hospital", {"s3cr", "::/"}},
        {"postgresql://ws:s3cr/%2F%2F%2F@dbhost", {"s3cr", "%2F%2F", "///"}},
        {"postgresql://ws?x:s3cr@et@dbhost/hospital", {"s3cr", "et@"}},
        {"postgresql://db.example:5432/hospital@x", {"5432/hospital"}},
        {"POSTGRESQL://owner:S3cretPw@db.example/hospital",
         {"S3cr", "cret"},
         "must begin with postgresql://, in small letters",
         "POSTGRESQL://owner:****@db.example/hospital"},
        {"Postgres://u:S3cretPw@127.0.0.1:1/hospital",
         {"S3cr", "cret"},
         "must begin with postgresql://, in small letters"},
        {"postgresql://db.example:5432?sslmode=require&password=Xy@12#Zw,9q",
         {"Xy@", "12#Zw", ",9q"},
         "reads its ? as part of a user name or password",
         "postgresql://db.example:****"},
        {"postgresql://127.0.0.1?user=u&password=s3cr@tpass",
         {"s3cr", "tpass"},
         "reads its ? as part of a user name or password",
         "postgresql://127.0.0.1?user=u&password=****"},
        {"postgresql://ws?x:s3cret@dbhost/hospital",
         {"s3cret"},
         "reads its ? as part of a user name or password",
         "postgresql://ws?x:****@dbhost/hospital"},
    };
    for (const Case& c : cases) {
        const QString url = QString::fromLatin1(c.url);
        SCOPED_TRACE(c.url);
        const QString problem = db::Connection::serverLocationProblem(url);
        EXPECT_TRUE(problem.contains(QStringLiteral("cannot be used"))) << problem.toStdString();
        if (c.told) {
            EXPECT_TRUE(problem.contains(QLatin1String(c.told))) << problem.toStdString();
        }
        EXPECT_THROW(db::Connection::openServer(url), platform::AppError);
        EXPECT_TRUE(db::Connection::clientConnectionString(url, nullptr).isEmpty());
        const QString shown = db::Connection::displayLocation(url);
        if (c.shown) {
            EXPECT_EQ(shown, QLatin1String(c.shown));
        }
        for (const QString& piece : c.pieces) {
            EXPECT_FALSE(problem.contains(piece)) << problem.toStdString();
            EXPECT_FALSE(shown.contains(piece)) << shown.toStdString();
        }
    }
}

// The password the driver uses is masked, in whatever form the address gives it (in the user
// information or a query item, percent-encoded or not, in keyword = value pairs quoted or not),
// wherever it stands in a text; the rest of the address and every other word stay as they are.
TEST(ConnectionStrings, ExactlyThePasswordTheDriverReadsIsMasked) {
    struct Case {
        const char* location;
        const char* text;    // quotes the location, or pieces of it as the driver and server do
        const char* shown;   // the text as it may be shown
        const char* located; // displayLocation
    };
    const Case cases[] = {
        // A password holding "@" in the query of an address with a port.
        {"postgresql://db.example:5432/hospital?sslmode=require&password=Xy@12#Zw,9q",
         "Cannot connect to the hospital's database server at "
         "postgresql://db.example:5432/hospital?sslmode=require&password=Xy@12#Zw,9q: "
         "password \"Xy@12#Zw,9q\"; database \"hospital\" does not exist",
         "Cannot connect to the hospital's database server at "
         "postgresql://db.example:5432/hospital?sslmode=require&password=****: "
         "password \"****\"; database \"hospital\" does not exist",
         "postgresql://db.example:5432/hospital?sslmode=require&password=****"},
        {"postgresql://127.0.0.1:1/hospital?password=Xy@12#Zw,9q",
         "Checking the hospital in postgresql://127.0.0.1:1/hospital?password=Xy@12#Zw,9q",
         "Checking the hospital in postgresql://127.0.0.1:1/hospital?password=****",
         "postgresql://127.0.0.1:1/hospital?password=****"},
        // Percent-encoded in the user information: as written and as read.
        {"postgresql://ws:Xy%4012%23Zw@db/hospital",
         "invalid token \"Xy%4012%23Zw\" or \"Xy@12#Zw\" for ws at db",
         "invalid token \"****\" or \"****\" for ws at db", "postgresql://ws:****@db/hospital"},
        // A keyword percent-encoded; two passwords, both masked.
        {"postgresql://ws:first1@db/hospital?pass%77ord=second2", "first1 second2 hospital",
         "**** **** hospital", "postgresql://ws:****@db/hospital?pass%77ord=****"},
        // A keyword of another case is none of the driver's, nor a password.
        {"postgresql://db/hospital?Password=notone&password=S3cret", "notone S3cret", "notone ****",
         "postgresql://db/hospital?Password=notone&password=****"},
        // Keyword = value pairs, quoted and escaped, or not.
        {"host=db password='a b\\'c' dbname=hospital", "the password a b'c of hospital",
         "the password **** of hospital", nullptr},
        {"host=db password = S3cret\\ x", "S3cret x and S3cret\\ x", "**** and ****", nullptr},
        // A user name the same as the password shows no more of it.
        {"postgresql://Sekret7:Sekret7@db/hospital", "user Sekret7 at db", "user **** at db",
         "postgresql://****:****@db/hospital"},
        // No password: nothing is masked.
        {"postgresql://ws@db/hospital?sslmode=require", "the hospital's ws at db",
         "the hospital's ws at db", "postgresql://ws@db/hospital?sslmode=require"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location);
        const QString location = QString::fromUtf8(c.location);
        EXPECT_EQ(db::Connection::withoutPasswordOf(QString::fromUtf8(c.text), location),
                  QString::fromUtf8(c.shown));
        EXPECT_EQ(db::Connection::displayMessage(QString::fromUtf8(c.text), location),
                  QString::fromUtf8(c.shown));
        if (c.located) {
            EXPECT_EQ(db::Connection::displayLocation(location), QString::fromUtf8(c.located));
            EXPECT_TRUE(db::Connection::serverLocationProblem(location).isEmpty())
                << db::Connection::serverLocationProblem(location).toStdString();
        } else {
            EXPECT_FALSE(db::Connection::displayLocation(location).contains(QStringLiteral("S3c")));
        }
    }
}

// A data folder whose name ends in a blank is the folder the components open too, not the one
// without the blank.
TEST(ConnectionStrings, AFolderWhoseNameEndsInABlankIsThatFolder) {
    EXPECT_EQ(db::Connection::dataFolderOf(
                  db::Connection::connectionStringFor(QStringLiteral("/srv/pharmacy /"))),
              QStringLiteral("/srv/pharmacy "));
    QTemporaryDir dir;
    const QString blank = dir.filePath(QStringLiteral("pharmacy "));
    ASSERT_TRUE(QDir().mkpath(blank) && QDir().mkpath(dir.filePath(QStringLiteral("pharmacy"))));
    const auto session = db::Connection::openFolder(blank + QLatin1Char('/'));
    EXPECT_EQ(session->dataFolder(), blank);
    const auto component = db::Connection::forConnectionString(session->connectionString());
    EXPECT_EQ(component.get(), session.get()) << component->dataFolder().toStdString();
}

// A URL too broken to read keeps its password out of what is shown, the driver's error included,
// which quotes the URL whole.
TEST(ConnectionStrings, ABrokenUrlNeverShowsItsPasswordEither) {
    const QString broken = QStringLiteral("postgresql://app:s3cret@[bad/hospital");
    const QString shown = db::Connection::displayLocation(broken);
    EXPECT_FALSE(shown.contains(QStringLiteral("s3cret"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("[bad/hospital"))) << shown.toStdString();
    try {
        db::Connection::openServer(broken);
        ADD_FAILURE() << "a broken URL was opened";
    } catch (const platform::AppError& e) {
        EXPECT_TRUE(e.description().startsWith(QStringLiteral("Cannot connect")))
            << e.description().toStdString();
        EXPECT_FALSE(e.description().contains(QStringLiteral("s3cret")))
            << e.description().toStdString();
    }
    // The same for a password given in the query, and in its percent-encoded form.
    const QString inQuery =
        QStringLiteral("postgresql://[bad/hospital?password=p%40ss&sslmode=require");
    const QString message = db::Connection::displayMessage(
        QStringLiteral("bad URI \"%1\" (p@ss)").arg(inQuery), inQuery);
    EXPECT_FALSE(message.contains(QStringLiteral("p%40ss"))) << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("p@ss"))) << message.toStdString();
}

// An address that names a primary and its standby shows both hosts and never its password, in
// whichever of libpq's multi-host forms it is written; nor does a log-on to it that fails.
TEST(ConnectionStrings, AMultiHostAddressNeverShowsItsPassword) {
    const QString cases[] = {
        QStringLiteral("postgresql://app:s3cret@db1:5432,db2:5432/hospital"
                       "?target_session_attrs=read-write"),
        QStringLiteral("postgresql://app:s3cret@db1,db2/hospital"),
        QStringLiteral("postgres://app:s%33cret@db1:5433,db2/hospital?sslmode=verify-full"),
        QStringLiteral("postgresql:///hospital?host=db1,db2&user=app&password=s3cret"),
    };
    for (const QString& url : cases) {
        SCOPED_TRACE(url.toStdString());
        const QString shown = db::Connection::displayLocation(url);
        EXPECT_FALSE(shown.contains(QStringLiteral("s3cret"))) << shown.toStdString();
        EXPECT_FALSE(shown.contains(QStringLiteral("s%33cret"))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("db1")) && shown.contains(QStringLiteral("db2")))
            << shown.toStdString();
        const QString message = db::Connection::displayMessage(
            QStringLiteral("could not connect to \"%1\": s3cret").arg(url), url);
        EXPECT_FALSE(message.contains(QStringLiteral("s3cret"))) << message.toStdString();
    }
    // Two hosts where nothing listens: the log-on fails on both, and says so without it.
    const QString closed = QStringLiteral(
        "postgresql://app:s3cret@127.0.0.1:1,127.0.0.1:2/hospital?connect_timeout=2");
    try {
        db::Connection::openServer(closed);
        ADD_FAILURE() << "no server listens there";
    } catch (const platform::AppError& e) {
        EXPECT_EQ(e.sqlState(), QStringLiteral("08001"));
        EXPECT_FALSE(e.description().contains(QStringLiteral("s3cret")))
            << e.description().toStdString();
        EXPECT_TRUE(e.description().contains(QStringLiteral("127.0.0.1")))
            << e.description().toStdString();
    }
}

// Only a server reached over the network without a verified encrypted connection is warned of,
// also where a service of the service file names the host and mode.
TEST(ConnectionStrings, AnUnverifiedNetworkConnectionIsWarnedOf) {
    for (const char* variable : {"PGHOST", "PGHOSTADDR", "PGSSLMODE", "PGSERVICE"})
        qunsetenv(variable);
    QTemporaryDir dir;
    const QString services = dir.filePath(QStringLiteral("pg_service.conf"));
    QFile file(services);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[plain]\nhost=dbhost\ndbname=hospital\n"
               "[verified]\nhost=dbhost\nsslmode=verify-full\n"
               "[local]\nhost=/run/postgresql\n");
    file.close();
    const QByteArray servicesBefore = qgetenv("PGSERVICEFILE");
    qputenv("PGSERVICEFILE", QFile::encodeName(services));
    const auto restore = qScopeGuard([&] {
        if (servicesBefore.isEmpty())
            qunsetenv("PGSERVICEFILE");
        else
            qputenv("PGSERVICEFILE", servicesBefore);
    });
    struct Case {
        const char* location;
        const char* mode; // in the warning; nullptr: none
    };
    const Case cases[] = {
        {"postgresql://dbhost/hospital", "prefer"},
        {"postgresql://dbhost:5432/hospital?sslmode=disable", "disable"},
        {"postgresql://dbhost/hospital?sslmode=require", "require"},
        {"postgresql:///hospital?hostaddr=10.0.0.5", "prefer"},
        {"postgresql://dbhost/hospital?sslmode=verify-full", nullptr},
        {"postgresql://dbhost/hospital?sslmode=verify-ca", nullptr},
        {"postgresql:///hospital?host=/run/postgresql", nullptr},
        {"postgresql:///hospital", nullptr},
        {"postgresql:///?service=plain", "prefer"},
        {"postgresql:///hospital?service=plain&sslmode=require", "require"},
        {"postgresql:///?service=verified", nullptr},
        {"postgresql:///?service=local", nullptr},
        {"postgresql://db1,db2/hospital?target_session_attrs=read-write", "prefer"},
        {"postgresql:///hospital?host=/run/a,/run/b", nullptr},
        {"postgresql://db1,db2/hospital?sslmode=verify-full", nullptr},
        {"/srv/pharmacy", nullptr},
    };
    for (const Case& c : cases) {
        const QString warning = db::Connection::transportWarning(QString::fromLatin1(c.location));
        if (c.mode)
            EXPECT_TRUE(warning.contains(QStringLiteral("sslmode=%1").arg(c.mode)))
                << c.location << ": " << warning.toStdString();
        else
            EXPECT_TRUE(warning.isEmpty()) << c.location << ": " << warning.toStdString();
    }
}

// A folder an earlier version kept in WAL mode is switched to the rollback journal on its first
// open, its data kept; while an earlier copy still has it open, the open says so and changes
// nothing.
TEST(DbFolderJournal, AFolderInWalModeIsSwitchedOnItsFirstOpen) {
    QTemporaryDir old;
    const QByteArray inventory = QFile::encodeName(QDir(old.path()).filePath("Inventory.db"));
    for (const QString& name : db::kDatabases) {
        sqlite3* file = nullptr;
        ASSERT_EQ(
            sqlite3_open(QFile::encodeName(QDir(old.path()).filePath(name + ".db")).constData(),
                         &file),
            SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(file,
                               "PRAGMA journal_mode=WAL; CREATE TABLE tbNotes (Note TEXT); "
                               "INSERT INTO tbNotes VALUES ('kept');",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(file);
    }

    sqlite3* earlierCopy = nullptr;
    ASSERT_EQ(sqlite3_open(inventory.constData(), &earlierCopy), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(earlierCopy, "SELECT count(*) FROM tbNotes", nullptr, nullptr, nullptr),
              SQLITE_OK);
    try {
        db::Connection::openFolder(old.path());
        ADD_FAILURE() << "switched while an earlier copy had the folder open";
    } catch (const platform::AppError& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("Close every copy of the program")))
            << e.what();
    }
    sqlite3_close(earlierCopy);

    auto conn = db::Connection::openFolder(old.path());
    for (const QString& name : db::kDatabases) {
        EXPECT_EQ(conn->open(QStringLiteral("PRAGMA %1.journal_mode").arg(name)).value(0, 0),
                  QStringLiteral("truncate"));
        EXPECT_EQ(conn->open(QStringLiteral("SELECT Note FROM %1.tbNotes").arg(name)).value(0, 0),
                  QStringLiteral("kept"));
        EXPECT_FALSE(QFile::exists(QDir(old.path()).filePath(name + ".db-wal")));
    }
}

} // namespace
