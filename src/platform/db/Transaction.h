#pragma once

#include <QString>
#include <QVariantList>

namespace db {

class Connection;

// A scoped write transaction. The outermost one takes the hospital's write lock at once, so two
// workstations never read the same number of a series and both advance it; the database files
// join it as it writes them, and a commit syncs only those. An inner one is a savepoint. Commit
// explicitly; destroyed uncommitted, it rolls back.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback();

private:
    Connection& connection_;
    bool open_ = true;
};

// Runs a statement that moves rows from one state to the next inside a posting (a request from
// pending to issued, an assessment from unpaid to paid); its WHERE names the state the rows must
// be in. It must change `rows` rows: fewer means another workstation moved them on first, and
// AppError kAlreadyPosted is thrown with `message`, so that the posting rolls back whole.
void changeState(Connection& connection, const QString& sql, const QVariantList& params, int rows,
                 const QString& message);

// True from the moment a Transaction of this thread is made until it commits or rolls back,
// whether or not it has taken the write lock yet: nothing may print or wait on a person then.
// A transaction of another thread (a rebuild running behind a progress dialog) does not count:
// it does not wait for what this thread shows.
bool writeTransactionOpen();

} // namespace db
