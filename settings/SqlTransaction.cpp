/*
 * Runs BEGIN on construction and COMMIT on request, and the destructor runs ROLLBACK whenever no
 * commit succeeded, including after a failed commit.
 */
#include "settings/SqlTransaction.h"

#include <sqlite3.h>

SqlTransaction::SqlTransaction(sqlite3* connection_) : connection(connection_) {
    begun = sqlite3_exec(connection, "BEGIN;", nullptr, nullptr, nullptr) == SQLITE_OK;
}

SqlTransaction::~SqlTransaction() {
    if (!committed) {
        sqlite3_exec(connection, "ROLLBACK;", nullptr, nullptr, nullptr);
    }
}

bool SqlTransaction::Commit() {
    committed = sqlite3_exec(connection, "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK;
    return committed;
}
