// A second, independent connection to a settings file: builds fixtures and checks what
// the store wrote, with SQLite's own C interface.
#pragma once

#include "settings/SettingsMessageSink.h"

#include <string>
#include <vector>

struct sqlite3;

namespace settingstest {

using Row = std::vector<std::string>;

class SqliteProbe {
public:
    explicit SqliteProbe(const std::string& path);
    ~SqliteProbe();
    SqliteProbe(const SqliteProbe&) = delete;
    SqliteProbe& operator=(const SqliteProbe&) = delete;

    // Runs statements; throws std::runtime_error with SQLite's message when they fail.
    void Exec(const std::string& sql);
    // SQLite's result code of the statements.
    int TryExec(const std::string& sql);
    // Every row of one query, values as text ("<null>" for NULL); the texts are bound to
    // the parameters in order.
    std::vector<Row> Query(const std::string& sql, const std::vector<std::string>& texts = {});
    // The first column of the first row.
    std::string Value(const std::string& sql, const std::vector<std::string>& texts = {});

    sqlite3* Handle() const { return db; }

private:
    sqlite3* db = nullptr;
};

// The message boxes a store asked for.
struct ShownMessage {
    std::string text;
    MessageIcon icon;
    std::string caption;
};

class RecordingSink : public SettingsMessageSink {
public:
    void ShowMessage(const std::string& text, MessageIcon icon,
                     const std::string& caption) override {
        shown.push_back({text, icon, caption});
    }
    std::vector<ShownMessage> shown;
};

// The names in a folder, sorted.
std::vector<std::string> FolderEntries(const std::string& folder);

} // namespace settingstest
