// One prepared SQLite statement that is finalized whenever the holder goes out of scope,
// so no exit path leaves a statement open on the connection.
#pragma once

#include <cstdint>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

class SqlStatement {
public:
    // Prepares the whole text; Prepared() tells whether that worked.
    SqlStatement(sqlite3* connection, const char* sql);
    ~SqlStatement();

    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    bool Prepared() const { return statement != nullptr; }

    // The 32-bit value sign-extended to a 64-bit integer; parameters count from 1.
    bool BindInt(int index, int32_t value);
    // A copy of the text is kept by SQLite.
    bool BindText(int index, const std::string& text);

    // SQLite's result code of one step; an unprepared statement gives SQLITE_MISUSE.
    int Step();
    // True when the statement was prepared and its step ran to SQLITE_DONE.
    bool Run();

    int32_t ColumnInt(int column) const;
    // A NULL column reads as the empty text.
    std::string ColumnText(int column) const;

private:
    sqlite3_stmt* statement = nullptr;
};
