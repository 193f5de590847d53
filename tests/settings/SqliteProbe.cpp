/*
 * SqliteProbe opens its own read/write connection to a settings file and creates the file if it
 * does not exist yet, so tests can build fixtures and inspect results without going through the
 * code under test. Exec and TryExec pass SQL text to sqlite3_exec. Query prepares a single
 * statement, binds the given texts and turns every row into strings, and Value builds on Query to
 * return just the first cell. FolderEntries lists a folder's names in a fixed order.
 */
#include "tests/settings/SqliteProbe.h"

#include <algorithm>
#include <filesystem>
#include <sqlite3.h>
#include <stdexcept>

namespace settingstest {

SqliteProbe::SqliteProbe(const std::string& path) {
    // sqlite3_open_v2 usually hands back a handle even when it fails, which is why the error
    // message can be read from db.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        std::string message = sqlite3_errmsg(db);
        // The handle is closed before throwing because a constructor that throws never runs its
        // destructor.
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + path + ": " + message);
    }
}

SqliteProbe::~SqliteProbe() {
    sqlite3_close(db);
}

void SqliteProbe::Exec(const std::string& sql) {
    if (TryExec(sql) != SQLITE_OK) {
        throw std::runtime_error(sql + ": " + sqlite3_errmsg(db));
    }
}

int SqliteProbe::TryExec(const std::string& sql) {
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}

std::vector<Row> SqliteProbe::Query(const std::string& sql, const std::vector<std::string>& texts) {
    sqlite3_stmt* statement = nullptr;
    // A length of -1 reads up to the NUL, and because the tail is not kept, only the first
    // statement in sql is prepared.
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        throw std::runtime_error(sql + ": " + sqlite3_errmsg(db));
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Parameters are numbered from 1, hence i + 1. The explicit length keeps embedded NULs,
        // and SQLITE_TRANSIENT makes SQLite take its own copy.
        sqlite3_bind_text(statement, static_cast<int>(i + 1), texts[i].data(),
                          static_cast<int>(texts[i].size()), SQLITE_TRANSIENT);
    }
    std::vector<Row> rows;
    int result;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
        Row row;
        for (int c = 0; c < sqlite3_column_count(statement); ++c) {
            // sqlite3_column_text converts numbers to text (integer 1 becomes "1") and returns
            // null only for NULL.
            const auto* text = sqlite3_column_text(statement, c);
            row.push_back(text == nullptr ? std::string("<null>")
                                          : std::string(reinterpret_cast<const char*>(text),
                                                        sqlite3_column_bytes(statement, c)));
        }
        rows.push_back(std::move(row));
    }
    // The statement is finalized before the result is checked, so a failing step does not leave it
    // alive on the connection.
    sqlite3_finalize(statement);
    if (result != SQLITE_DONE) {
        // Any ending other than SQLITE_DONE, such as SQLITE_BUSY, becomes an exception carrying
        // SQLite's generic text for that code.
        throw std::runtime_error(sql + ": " + sqlite3_errstr(result));
    }
    return rows;
}

std::string SqliteProbe::Value(const std::string& sql, const std::vector<std::string>& texts) {
    auto rows = Query(sql, texts);
    // An empty result throws instead of returning a default, so a query that finds nothing cannot
    // pass as an empty value.
    if (rows.empty() || rows[0].empty()) {
        throw std::runtime_error(sql + ": no row");
    }
    return rows[0][0];
}

std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // directory_iterator gives no fixed order, so the names are sorted to keep comparisons in
    // tests stable.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace settingstest
