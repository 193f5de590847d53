// The settings database: the main window's rectangle, the option flags and the editor font
// in the CONFIG table, and the per-path view-only marks in the FILE table.
#pragma once

#include "settings/SettingsMessageSink.h"

#include <cstdint>
#include <string>

struct sqlite3;

class SettingsStore {
public:
    // The system chooses a window's position or size (CW_USEDEFAULT).
    static constexpr int32_t UseDefault = INT32_MIN;
    // Bit of flags: new editors take the stored font.
    static constexpr uint32_t RememberFont = 1;
    static constexpr const char* DefaultFontName = "ＭＳ Ｐゴシック";
    static constexpr int32_t DefaultFontSize = 10;

    // Opens (or creates) the database at the full path, makes sure the tables exist and loads
    // the settings. Error (code 2) "設定ファイルの初期化に失敗。" when the file cannot be opened,
    // is no database, or its tables can neither be read nor created. The sink shows the
    // message box of LookUpViewOnlyMark and must outlive the store.
    SettingsStore(const std::string& databasePath, SettingsMessageSink& messages);
    ~SettingsStore();

    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    void ResetSettings();
    // Reads the CONFIG row into the fields; false when there is no usable row. A row of the
    // earlier layout keeps its rectangle and has its table rebuilt.
    bool LoadSettings();
    // Writes the fields as the one CONFIG row; true when the transaction committed.
    bool SaveSettings();

    // Records or clears the view-only mark of a path; failures leave the table as it was.
    void StoreViewOnlyMark(const std::string& path, bool viewOnly);
    // Whether the path carries the mark; a query that cannot be prepared is reported
    // through the message sink and counts as no mark.
    bool LookUpViewOnlyMark(const std::string& path);

    sqlite3* Connection() const { return connection; }
    int32_t OpenResult() const { return openResult; }

private:
    void Open(const std::string& databasePath);
    void CreateMissingTables();
    bool TableExists(const char* countQuery);
    void Close();

    sqlite3* connection = nullptr;
    int32_t openResult = 0;

public:
    // Restored rectangle of the main window in pixels; UseDefault when none is stored.
    int32_t width = UseDefault;
    int32_t height = UseDefault;
    int32_t x = UseDefault;
    int32_t y = UseDefault;
    uint32_t flags = 0;
    std::string fontName = DefaultFontName; // UTF-8
    int32_t fontSize = DefaultFontSize;     // whole points

private:
    SettingsMessageSink& messages;
};
