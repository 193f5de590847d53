/*
 * Persists the program's settings in SQLite. The constructor opens the database by its UTF-16
 * path, then either creates missing tables or loads the CONFIG row, falling back to defaults. The
 * public fields hold the settings in memory until SaveSettings writes them back as the single row.
 * The view-only marks live in the FILE table, one row per marked path, and are written and read
 * directly without an in-memory copy. Every statement goes through SqlStatement on the one
 * connection the store owns and closes.
 */
#include "settings/SettingsStore.h"

#include "orlo/Error.h"
#include "settings/ExecutablePath.h"
#include "settings/SqlStatement.h"
#include "settings/SqlTransaction.h"

#include <optional>
#include <sqlite3.h>

namespace {

constexpr const char* InitFailedMessage = "設定ファイルの初期化に失敗。";

constexpr const char* CountConfigTables =
    "SELECT count(*) FROM SQLITE_MASTER WHERE TYPE='table' AND NAME='CONFIG';";
constexpr const char* CountFileTables =
    "SELECT count(*) FROM SQLITE_MASTER WHERE TYPE='table' AND NAME='FILE';";
// Columns carry no declared types, so each value keeps the type it was stored with.
constexpr const char* CreateConfigTable =
    "CREATE TABLE CONFIG ( VERSION PRIMARY KEY, X, Y, W, H, FLAG, FNAME, FSIZE);";
constexpr const char* CreateFileTable = "CREATE TABLE FILE ( PATH PRIMARY KEY, READONLY);";
constexpr const char* SelectConfig = "SELECT * FROM CONFIG;";
constexpr const char* DropConfigTable = "DROP TABLE CONFIG;";
constexpr const char* Vacuum = "VACUUM;";
constexpr const char* DeleteConfig = "DELETE FROM CONFIG;";
constexpr const char* InsertConfig = "INSERT INTO CONFIG( VERSION, X, Y, W, H, FLAG, FNAME, FSIZE) "
                                     "VALUES(?,?,?,?,?,?,?,?);";
constexpr const char* DeleteMark = "DELETE FROM FILE WHERE PATH=?;";
constexpr const char* InsertMark = "INSERT INTO FILE( PATH, READONLY) VALUES(?,1);";
constexpr const char* SelectMark = "SELECT READONLY FROM FILE WHERE PATH=?;";

constexpr int32_t CurrentVersion = 1;
constexpr int32_t EarlierVersion = 0;

// The path in UTF-16 for sqlite3_open16, which gives a new database the UTF-16 text
// encoding; nothing when the bytes are not UTF-8 and so could not name the same file.
std::optional<std::u16string> Utf16Path(const std::string& utf8) {
    // Per sequence length: the payload bits of the lead byte and the smallest code point
    // that needs that length (anything smaller is an overlong form).
    static constexpr unsigned char leadBits[] = {0x7F, 0x1F, 0x0F, 0x07};
    static constexpr char32_t least[] = {0, 0x80, 0x800, 0x10000};
    std::u16string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        auto lead = static_cast<unsigned char>(utf8[i]);
        // A lead byte 0xC3 gives one continuation byte; a stray continuation byte (0x80 to 0xBF)
        // or 0xF8 and above gives 4, which is rejected.
        std::size_t extra = lead < 0x80             ? 0
                            : (lead & 0xE0) == 0xC0 ? 1
                            : (lead & 0xF0) == 0xE0 ? 2
                            : (lead & 0xF8) == 0xF0 ? 3
                                                    : 4;
        // The lead plus its continuation bytes must fit in what is left of the string.
        if (extra == 4 || utf8.size() - i <= extra) {
            return std::nullopt;
        }
        char32_t code = lead & leadBits[extra];
        for (std::size_t k = 1; k <= extra; ++k) {
            auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80) {
                return std::nullopt;
            }
            // The bytes C3 A9 give 3 from the lead, then (3 << 6) | 0x29 = 0xE9.
            code = (code << 6) | (next & 0x3F);
        }
        // C0 80 decodes to 0, below the least of 0x80 for two bytes, and is refused; surrogate
        // code points are refused as well.
        if (code < least[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return std::nullopt;
        }
        // U+1F600 becomes 0xF600 after the subtraction, giving 0xD800 + 0x3D = 0xD83D and 0xDC00 +
        // 0x200 = 0xDE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
        i += extra + 1;
    }
    return out;
}

} // namespace

SettingsStore::SettingsStore(const std::string& databasePath, SettingsMessageSink& messages_)
    : messages(messages_) {
    // A throwing constructor runs no destructor: close the connection here.
    try {
        Open(databasePath);
        // A missing CONFIG table gets created and the fields get defaults; an existing one without
        // a usable row only resets the fields.
        if (!TableExists(CountConfigTables)) {
            CreateMissingTables();
            ResetSettings();
        } else if (!LoadSettings()) {
            ResetSettings();
        }
    } catch (...) {
        Close();
        throw;
    }
}

SettingsStore::~SettingsStore() {
    Close();
}

void SettingsStore::Open(const std::string& databasePath) {
    auto path16 = Utf16Path(databasePath);
    if (!path16) {
        throw orlo::Error(InitFailedMessage);
    }
    // sqlite3_open16 can hand back a connection even when it fails; the constructor's catch closes
    // it.
    openResult = sqlite3_open16(path16->c_str(), &connection);
    if (openResult != SQLITE_OK) {
        throw orlo::Error(InitFailedMessage);
    }
}

bool SettingsStore::TableExists(const char* countQuery) {
    SqlStatement query(connection, countQuery);
    if (query.Step() != SQLITE_ROW) {
        throw orlo::Error(InitFailedMessage);
    }
    return query.ColumnInt(0) != 0;
}

// Without CONFIG the database is new or an upgrade stopped after dropping the old table.
// FILE may then still hold the user's marks: keep it, and create only what is missing.
void SettingsStore::CreateMissingTables() {
    bool fileTableExists = TableExists(CountFileTables);
    if (!SqlStatement(connection, CreateConfigTable).Run()) {
        throw orlo::Error(InitFailedMessage);
    }
    if (!fileTableExists && !SqlStatement(connection, CreateFileTable).Run()) {
        throw orlo::Error(InitFailedMessage);
    }
}

void SettingsStore::Close() {
    if (connection != nullptr) {
        sqlite3_close(connection);
        connection = nullptr;
    }
}

void SettingsStore::ResetSettings() {
    x = UseDefault;
    y = UseDefault;
    width = UseDefault;
    height = UseDefault;
    flags = 0;
    fontName = DefaultFontName;
    fontSize = DefaultFontSize;
}

bool SettingsStore::LoadSettings() {
    {
        SqlStatement select(connection, SelectConfig);
        // An empty table, as left by a rebuild, gives false.
        if (select.Step() != SQLITE_ROW) {
            return false;
        }
        // SELECT * follows the created column order, so VERSION is column 0 and FSIZE column 7.
        int32_t version = select.ColumnInt(0);
        if (version == CurrentVersion) {
            x = select.ColumnInt(1);
            y = select.ColumnInt(2);
            width = select.ColumnInt(3);
            height = select.ColumnInt(4);
            // Stored through a signed bind in SaveSettings, so the cast recovers the same bits.
            flags = static_cast<uint32_t>(select.ColumnInt(5));
            fontName = select.ColumnText(6);
            fontSize = select.ColumnInt(7);
            return true;
        }
        if (version != EarlierVersion) {
            return false;
        }
        x = select.ColumnInt(1);
        y = select.ColumnInt(2);
        width = select.ColumnInt(3);
        height = select.ColumnInt(4);
        flags = 0;
        fontName = DefaultFontName;
        fontSize = DefaultFontSize;
    } // the query must be finalized before its table can be dropped

    // Rebuild the table in the current layout; it stays empty until the next save.
    if (!SqlStatement(connection, DropConfigTable).Run()) {
        // A failed drop or vacuum still returns true, so the rectangle just read stays in use.
        return true;
    }
    if (!SqlStatement(connection, Vacuum).Run()) {
        return true;
    }
    if (!SqlStatement(connection, CreateConfigTable).Run()) {
        // With the old table gone, failing to create a new one would leave no CONFIG, so
        // initialization fails.
        throw orlo::Error(InitFailedMessage);
    }
    return true;
}

bool SettingsStore::SaveSettings() {
    SqlTransaction transaction(connection);
    if (!transaction.Begun()) {
        return false;
    }
    // Emptying CONFIG before inserting keeps it to the one row LoadSettings reads.
    if (!SqlStatement(connection, DeleteConfig).Run()) {
        return false;
    }
    SqlStatement insert(connection, InsertConfig);
    // The && chain stops at the first bind that fails; parameters are numbered from 1.
    bool bound = insert.BindInt(1, CurrentVersion) && insert.BindInt(2, x) &&
                 insert.BindInt(3, y) && insert.BindInt(4, width) && insert.BindInt(5, height) &&
                 insert.BindInt(6, static_cast<int32_t>(flags)) && insert.BindText(7, fontName) &&
                 insert.BindInt(8, fontSize);
    if (!bound || !insert.Run()) {
        return false;
    }
    return transaction.Commit();
}

void SettingsStore::StoreViewOnlyMark(const std::string& path, bool viewOnly) {
    SqlTransaction transaction(connection);
    if (!transaction.Begun()) {
        return;
    }
    // Deleting first leaves at most one row per path, and the delete alone is the whole work when
    // viewOnly is false.
    SqlStatement remove(connection, DeleteMark);
    if (!remove.BindText(1, path) || !remove.Run()) {
        return;
    }
    if (viewOnly) {
        SqlStatement insert(connection, InsertMark);
        if (!insert.BindText(1, path) || !insert.Run()) {
            return;
        }
    }
    transaction.Commit();
}

bool SettingsStore::LookUpViewOnlyMark(const std::string& path) {
    SqlStatement select(connection, SelectMark);
    if (!select.Prepared()) {
        // The caption is the application name, which is empty when the executable's path cannot be
        // found.
        messages.ShowMessage(sqlite3_errmsg(connection), MessageIcon::Exclamation,
                             ApplicationName());
        return false;
    }
    if (!select.BindText(1, path) || select.Step() != SQLITE_ROW) {
        return false;
    }
    // InsertMark always stores 1, so any stored mark reads as true.
    return select.ColumnInt(0) == 1;
}
