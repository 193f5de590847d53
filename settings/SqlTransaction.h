// One SQLite transaction that is rolled back on every exit that has not committed, so a
// failed step never leaves the connection inside an open transaction.
#pragma once

struct sqlite3;

class SqlTransaction {
public:
    // Runs "BEGIN;"; Begun() tells whether it worked.
    explicit SqlTransaction(sqlite3* connection);
    // Runs "ROLLBACK;" unless Commit() succeeded, also when "BEGIN;" itself failed.
    ~SqlTransaction();

    SqlTransaction(const SqlTransaction&) = delete;
    SqlTransaction& operator=(const SqlTransaction&) = delete;

    bool Begun() const { return begun; }
    // Runs "COMMIT;"; true when it succeeded.
    bool Commit();

private:
    sqlite3* connection;
    bool begun = false;
    bool committed = false;
};
