// The owner's function a workstation asks, once the hospital is back after the connection was
// lost as a transaction committed, whether the server kept that transaction
// (Pharma_TransactionKept), held to its cases on the test server by two workstations with log-ins
// of their own: a transaction is the asker's only where its log-in took a number or wrote a row
// in it, since a promoted standby that never received it gives its id to other sessions again.

#include "WorkstationAttacker.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include <gtest/gtest.h>

namespace {

class TransactionKeptTest : public attacker::TwoWorkstations {
protected:
    // What the function answers the log-in of `asker`: 1 kept, 0 not, 2 not ended yet, -1 it
    // cannot tell (NULL).
    static int kept(db::Connection& asker, const QVariant& id) {
        const QVariant answer =
            asker.open("SELECT Pharma_TransactionKept(?) AS Kept", {id}).value(0, 0);
        return answer.isNull() ? -1 : answer.toInt();
    }
    static qint64 idOf(db::Connection& c) {
        return c.open("SELECT txid_current() AS Id").value(0, 0).toLongLong();
    }
    // A transaction of the log-in of `c` that takes a number, as a posting does (or, with
    // `writes` false, writes nothing), and then commits or rolls back: its id.
    static qint64 transaction(db::Connection& c, bool writes, bool commit) {
        db::Transaction t(c);
        const qint64 id = idOf(c);
        if (writes)
            c.open("SELECT Pharma_TakeNumber(?, ?) AS Number",
                   {QStringLiteral("DispensingChargeSlip"), QString()});
        if (commit)
            t.commit();
        else
            t.rollback();
        return id;
    }
};

TEST_F(TransactionKeptTest, ATransactionIsKeptOnlyWhereItsLogInCommittedAndWroteInIt) {
    const qint64 committed = transaction(*other.c, true, true);
    const qint64 rolledBack = transaction(*other.c, true, false);
    const qint64 wroteNothing = transaction(*other.c, false, true);
    struct Case {
        const char* what;
        db::Connection& asker;
        QVariant id;
        int expected;
    };
    const Case cases[] = {
        {"committed, asked by its own log-in", *other.c, committed, 1},
        {"committed, asked by another log-in (an id given again)", *hostile.c, committed, 0},
        {"rolled back", *other.c, rolledBack, 0},
        {"committed, nothing of its log-in's written", *other.c, wroteNothing, 0},
        {"not given yet (never reached this server)", *other.c, idOf(*other.c) + 1000, 0},
        {"no id", *other.c, QVariant(), -1},
        {"no such id", *other.c, qint64(-5), -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kept(c.asker, c.id), c.expected) << c.what;
}

// A transaction still open in another session of the log-in (a commit that still waits for the
// standby server, or the session the lost connection left behind) is not ended yet; once it
// commits, it is kept.
TEST_F(TransactionKeptTest, AnOpenTransactionIsNotEndedYet) {
    auto second = db::Connection::openServer(support::urlAs(hospital->path(), other.logIn));
    db::Transaction open(*second);
    const qint64 id = idOf(*second);
    second->open("SELECT Pharma_TakeNumber(?, ?) AS Number",
                 {QStringLiteral("DispensingChargeSlip"), QString()});
    EXPECT_EQ(kept(*other.c, id), 2);
    open.commit();
    EXPECT_EQ(kept(*other.c, id), 1);
}

} // namespace
