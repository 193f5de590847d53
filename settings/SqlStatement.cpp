/*
 * Owns one prepared SQLite statement for its lifetime: the constructor prepares it, the bind and
 * step calls go through it, and the destructor finalizes it. After a failed prepare the handle is
 * null, and the bind, step and run calls then return failure without reaching SQLite.
 */
#include "settings/SqlStatement.h"

#include <sqlite3.h>

SqlStatement::SqlStatement(sqlite3* connection, const char* sql) {
    // A length of -1 has SQLite read the SQL up to its terminating zero.
    if (sqlite3_prepare_v2(connection, sql, -1, &statement, nullptr) != SQLITE_OK) {
        // A failed prepare may still hand back a statement object on some versions.
        sqlite3_finalize(statement);
        statement = nullptr;
    }
}

SqlStatement::~SqlStatement() {
    sqlite3_finalize(statement);
}

bool SqlStatement::BindInt(int index, int32_t value) {
    return statement != nullptr &&
           sqlite3_bind_int64(statement, index, static_cast<sqlite3_int64>(value)) == SQLITE_OK;
}

bool SqlStatement::BindText(int index, const std::string& text) {
    return statement != nullptr &&
           sqlite3_bind_text(statement, index, text.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK;
}

int SqlStatement::Step() {
    return statement != nullptr ? sqlite3_step(statement) : SQLITE_MISUSE;
}

bool SqlStatement::Run() {
    return Step() == SQLITE_DONE;
}

int32_t SqlStatement::ColumnInt(int column) const {
    return sqlite3_column_int(statement, column);
}

std::string SqlStatement::ColumnText(int column) const {
    const auto* text = sqlite3_column_text(statement, column);
    if (text == nullptr) {
        return std::string();
    }
    // The byte count is taken after the text call, so it describes that UTF-8 text and keeps any
    // embedded zero bytes.
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}
