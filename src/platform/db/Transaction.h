#pragma once

namespace db {

class Connection;

// A scoped write transaction. The outermost one takes the write lock at once (BEGIN IMMEDIATE),
// so two workstations never read the same number of a series and both advance it; an inner one
// is a savepoint. Commit explicitly; destroyed uncommitted, it rolls back.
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

} // namespace db
