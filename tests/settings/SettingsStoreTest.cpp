/*
 * Tests SettingsStore, which opens or creates an SQLite database at the given path, loads the
 * version-1 CONFIG row into its public fields, writes them back with SaveSettings, and keeps
 * per-path read-only marks in a FILE table. The helpers compare all seven value fields at once and
 * check that no statement or transaction stays open after a call. The cases cover first start,
 * upgrading version-0 rows, rows of other versions, half-upgraded files, places that cannot hold a
 * database, read-only files and locks held by another connection. Failed writes return false and
 * show nothing through the sink.
 */
#include "settings/SettingsStore.h"
#include "orlo/Error.h"
#include "tests/settings/SqliteProbe.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using settingstest::FolderEntries;
using settingstest::RecordingSink;
using settingstest::Row;
using settingstest::SqliteProbe;

// sqlite_master keeps creation statements as written, so the schema can be compared with this text
// verbatim; the columns declare no types, so each value keeps the storage class it was bound with.
constexpr const char* ConfigTableSql =
    "CREATE TABLE CONFIG ( VERSION PRIMARY KEY, X, Y, W, H, FLAG, FNAME, FSIZE)";
constexpr const char* FileTableSql = "CREATE TABLE FILE ( PATH PRIMARY KEY, READONLY)";
// The single message every failed open must carry.
const std::string InitFailed = "設定ファイルの初期化に失敗。";
const std::string DefaultFont = "ＭＳ Ｐゴシック";

// The seven value fields of a store, for comparing them at once.
struct Fields {
    // Signed and unsigned as in the store, so the sign handling of saved flags shows in
    // comparisons.
    int32_t x, y, width, height;
    uint32_t flags;
    std::string fontName;
    int32_t fontSize;
    bool operator==(const Fields&) const = default;
};

// googletest finds this overload by name, so failures print the fields, with flags in hex.
void PrintTo(const Fields& f, std::ostream* out) {
    *out << "{x " << f.x << ", y " << f.y << ", w " << f.width << ", h " << f.height << ", flags 0x"
         << std::hex << f.flags << std::dec << ", font \"" << f.fontName << "\" " << f.fontSize
         << "}";
}

// A fresh store: rectangle fields at INT32_MIN, flags 0, the default font at size 10.
const Fields Defaults{INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, 0, DefaultFont, 10};

Fields Read(const SettingsStore& s) {
    return {s.x, s.y, s.width, s.height, s.flags, s.fontName, s.fontSize};
}

void Assign(SettingsStore& s, const Fields& f) {
    s.x = f.x;
    s.y = f.y;
    s.width = f.width;
    s.height = f.height;
    s.flags = f.flags;
    s.fontName = f.fontName;
    s.fontSize = f.fontSize;
}

// No statement left unfinalized and no transaction left open.
void ExpectIdle(const SettingsStore& store) {
    // sqlite3_next_stmt with nullptr returns the first statement not yet finalized, and
    // sqlite3_get_autocommit is nonzero only outside a transaction.
    EXPECT_EQ(sqlite3_next_stmt(store.Connection(), nullptr), nullptr);
    EXPECT_NE(sqlite3_get_autocommit(store.Connection()), 0);
}

std::vector<Row> Tables(SqliteProbe& probe) {
    // Ordered by name, so CONFIG always comes before FILE.
    return probe.Query("SELECT name, sql FROM sqlite_master WHERE type='table' ORDER BY name;");
}

bool IsRoot() {
    return geteuid() == 0;
}

class SettingsStoreTest : public testing::Test {
protected:
    // Declared before path, which is built from it and so must be initialised after it.
    qvxtest::TempDir dir;
    std::string path = dir / "QUILLVEX.sqlite3";
    // Records whatever the store shows the user; tests expect it to stay empty.
    RecordingSink sink;

    // A database made with the current schema, holding one CONFIG row.
    void MakeCurrentDatabase(const std::string& configValues) {
        // The probe closes on return, so the store later opens with no other connection.
        SqliteProbe probe(path);
        probe.Exec(std::string(ConfigTableSql) + ";" + FileTableSql + ";");
        probe.Exec("INSERT INTO CONFIG VALUES(" + configValues + ");");
    }
};

TEST_F(SettingsStoreTest, FirstStartCreatesTheTwoTablesAndTakesTheDefaults) {
    {
        // The store closes at the end of this scope, before the probe inspects the file.
        SettingsStore store(path, sink);
        EXPECT_EQ(Read(store), Defaults);
        EXPECT_EQ(store.OpenResult(), SQLITE_OK);
        ExpectIdle(store);
    }
    // Only the database remains; no journal or other file is left after closing.
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"QUILLVEX.sqlite3"});
    SqliteProbe probe(path);
    EXPECT_EQ(Tables(probe),
              (std::vector<Row>{{"CONFIG", ConfigTableSql}, {"FILE", FileTableSql}}));
    // No row is written until the first save.
    EXPECT_EQ(probe.Value("SELECT count(*) FROM CONFIG;"), "0");
    EXPECT_EQ(probe.Value("SELECT count(*) FROM FILE;"), "0");
    // A file the program creates keeps its texts in UTF-16.
    EXPECT_EQ(probe.Value("PRAGMA encoding;"), "UTF-16le");
}

// The file is made under exactly the name given, whatever characters its folder has.
TEST_F(SettingsStoreTest, FolderNamesBeyondAsciiAreOpenedAsGiven) {
    // A non-BMP emoji and letters, quotes and a semicolon, and a letter with a separate combining
    // mark; the listing must show the file in each folder unchanged.
    for (const std::string folder : {"日本語のフォルダ", "😀 𝔘𝔫𝔦", "it's \"q\"; é", "ü\u0308"}) {
        SCOPED_TRACE(folder);
        std::filesystem::create_directory(dir / folder);
        {
            SettingsStore store(dir / folder + "/QUILLVEX.sqlite3", sink);
            store.x = 7;
            EXPECT_TRUE(store.SaveSettings());
        }
        EXPECT_EQ(FolderEntries(dir / folder), std::vector<std::string>{"QUILLVEX.sqlite3"});
        SettingsStore again(dir / folder + "/QUILLVEX.sqlite3", sink);
        EXPECT_EQ(again.x, 7);
    }
}

TEST_F(SettingsStoreTest, SavedFieldsComeBackAndIntegersAreSignExtended) {
    struct Case {
        Fields fields;
        Row stored; // X, Y, W, H, FLAG, FNAME, FSIZE as SQLite holds them
    };
    // Flags are stored as their signed 32-bit reading: 0x80000001 minus 2^32 is -2147483647 and
    // 0xFFFFFFFF is -1; a font name with quotes and a non-BMP letter round-trips unchanged.
    const std::vector<Case> cases = {
        {Defaults,
         {"-2147483648", "-2147483648", "-2147483648", "-2147483648", "0", DefaultFont, "10"}},
        {{-1920, -8, 1024, 768, 0x80000001u, "メイリオ", 12},
         {"-1920", "-8", "1024", "768", "-2147483647", "メイリオ", "12"}},
        {{INT32_MAX, 0, 1, INT32_MAX, 0xFFFFFFFFu, "", INT32_MIN},
         {"2147483647", "0", "1", "2147483647", "-1", "", "-2147483648"}},
        {{5, 6, 7, 8, 1, "Font's \"name\"; 𝔉", 0},
         {"5", "6", "7", "8", "1", "Font's \"name\"; 𝔉", "0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.fields));
        {
            SettingsStore store(path, sink);
            Assign(store, c.fields);
            EXPECT_TRUE(store.SaveSettings());
            ExpectIdle(store);
        }
        SqliteProbe probe(path);
        Row expected = c.stored;
        // The expected row gets VERSION 1 in front and the storage class of each column at the
        // end.
        expected.insert(expected.begin(), "1");
        for (const char* type :
             {"integer", "integer", "integer", "integer", "integer", "text", "integer"}) {
            expected.push_back(type);
        }
        EXPECT_EQ(probe.Query("SELECT VERSION, X, Y, W, H, FLAG, FNAME, FSIZE, typeof(X), "
                              "typeof(Y), typeof(W), typeof(H), typeof(FLAG), typeof(FNAME), "
                              "typeof(FSIZE) FROM CONFIG;"),
                  std::vector<Row>{expected});
        // VERSION must be stored as an integer, not text.
        EXPECT_EQ(probe.Value("SELECT typeof(VERSION) FROM CONFIG;"), "integer");
        SettingsStore again(path, sink);
        EXPECT_EQ(Read(again), c.fields);
    }
}

TEST_F(SettingsStoreTest, RowOfTheCurrentLayoutIsLoadedAndNullFontNameReadsEmpty) {
    // A NULL FNAME becomes an empty font name instead of failing the load.
    MakeCurrentDatabase("1, 10, -20, 300, 400, 1, NULL, 14");
    SettingsStore store(path, sink);
    EXPECT_EQ(Read(store), (Fields{10, -20, 300, 400, 1, "", 14}));
    ExpectIdle(store);
}

TEST_F(SettingsStoreTest, FlagBitsOtherThanRememberFontSurviveASave) {
    // The stored -2147483646 reads back as 0x80000002; toggling RememberFont gives 0x80000003, so
    // RememberFont is bit 1, and the save writes -2147483645 with the high bit kept.
    MakeCurrentDatabase("1, 0, 0, 640, 480, -2147483646, 'Arial', 11");
    {
        SettingsStore store(path, sink);
        EXPECT_EQ(store.flags, 0x80000002u);
        store.flags ^= SettingsStore::RememberFont;
        EXPECT_TRUE(store.SaveSettings());
    }
    SqliteProbe probe(path);
    EXPECT_EQ(probe.Value("SELECT FLAG FROM CONFIG;"), "-2147483645");
    SettingsStore again(path, sink);
    EXPECT_EQ(again.flags, 0x80000003u);
}

// Earlier layouts: the rectangle is taken over, everything else returns to the defaults,
// and the table is dropped, the file vacuumed and the table made again in the current
// layout, empty until the next save.
TEST_F(SettingsStoreTest, VersionZeroRowIsUpgraded) {
    struct Layout {
        const char* create;
        const char* firstRow;
        const char* fillerColumns; // of filler row number i
    };
    // Both older layouts carry VERSION 0: one with the rectangle only, one with all eight columns.
    const Layout layouts[] = {
        {"CREATE TABLE CONFIG ( VERSION PRIMARY KEY, X, Y, W, H);", "0, -8, 16, 800, 600",
         "100 + i, 1, 2, 3, hex(randomblob(2000))"},
        {"CREATE TABLE CONFIG ( VERSION PRIMARY KEY, X, Y, W, H, FLAG, FNAME, FSIZE);",
         "0, -8, 16, 800, 600, 3, 'Arial', 20", "100 + i, 1, 2, 3, 4, 5, hex(randomblob(2000)), 6"},
    };
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.create);
        std::filesystem::remove(path);
        {
            SqliteProbe probe(path);
            probe.Exec(layout.create);
            probe.Exec(FileTableSql);
            probe.Exec("INSERT INTO FILE VALUES('/docs/kept.atx2', 1);");
            probe.Exec(std::string("INSERT INTO CONFIG VALUES(") + layout.firstRow + ");");
            // Enough rows that dropping the table frees many pages, so the vacuum shows.
            probe.Exec(std::string("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                   "WHERE i < 100) INSERT INTO CONFIG SELECT ") +
                       layout.fillerColumns + " FROM n;");
        }
        {
            SettingsStore store(path, sink);
            // Only X, Y, W and H come from the old row; its flags, font and size are dropped.
            EXPECT_EQ(Read(store), (Fields{-8, 16, 800, 600, 0, DefaultFont, 10}));
            // The FILE table is not touched by the upgrade, so its mark is still found.
            EXPECT_TRUE(store.LookUpViewOnlyMark("/docs/kept.atx2"));
            ExpectIdle(store);

            SqliteProbe probe(path);
            EXPECT_EQ(Tables(probe),
                      (std::vector<Row>{{"CONFIG", ConfigTableSql}, {"FILE", FileTableSql}}));
            EXPECT_EQ(probe.Value("SELECT count(*) FROM CONFIG;"), "0");
            // A freelist count of 0 shows the vacuum gave back the pages freed by the dropped
            // rows.
            EXPECT_EQ(probe.Value("PRAGMA freelist_count;"), "0");

            EXPECT_TRUE(store.SaveSettings());
            // After the save the rebuilt table holds one version-1 row with the taken-over
            // rectangle.
            EXPECT_EQ(probe.Query("SELECT VERSION, X, Y, W, H, FLAG, FSIZE FROM CONFIG;"),
                      (std::vector<Row>{{"1", "-8", "16", "800", "600", "0", "10"}}));
        }
        SettingsStore again(path, sink);
        EXPECT_EQ(Read(again), (Fields{-8, 16, 800, 600, 0, DefaultFont, 10}));
    }
}

// A reader elsewhere keeps the old table from being dropped: the rectangle is still taken
// over and the old row stays for the next start to upgrade.
TEST_F(SettingsStoreTest, UpgradeStopsWhenTheOldTableCannotBeDropped) {
    {
        SqliteProbe probe(path);
        probe.Exec("CREATE TABLE CONFIG ( VERSION PRIMARY KEY, X, Y, W, H);");
        probe.Exec(FileTableSql);
        probe.Exec("INSERT INTO CONFIG VALUES(0, 30, 40, 500, 300);");
    }
    SqliteProbe reader(path);
    // The reader's open transaction holds a shared lock, so the store cannot commit dropping the
    // table.
    reader.Exec("BEGIN; SELECT count(*) FROM CONFIG;");
    {
        SettingsStore store(path, sink);
        EXPECT_EQ(Read(store), (Fields{30, 40, 500, 300, 0, DefaultFont, 10}));
        ExpectIdle(store);
    }
    // After the reader commits, the old table and its version-0 row are unchanged.
    reader.Exec("COMMIT;");
    EXPECT_EQ(reader.Query("SELECT * FROM CONFIG;"),
              (std::vector<Row>{{"0", "30", "40", "500", "300"}}));

    // With no reader transaction open, the next start finishes the upgrade, and the table now has
    // the current layout.
    SettingsStore later(path, sink);
    EXPECT_EQ(reader.Value("SELECT sql FROM sqlite_master WHERE name='CONFIG';"), ConfigTableSql);
}

TEST_F(SettingsStoreTest, RowsOfOtherVersionsAndNoRowGiveAllDefaults) {
    // Versions 2, -1 and 1000000 and a table without rows; nullptr stands for the empty table.
    for (const char* version : std::initializer_list<const char*>{"2", "-1", "1000000", nullptr}) {
        SCOPED_TRACE(version ? version : "no row");
        std::filesystem::remove(path);
        if (version != nullptr) {
            MakeCurrentDatabase(std::string(version) + ", 5, 6, 700, 500, 1, 'Arial', 20");
        } else {
            SqliteProbe probe(path);
            probe.Exec(std::string(ConfigTableSql) + ";" + FileTableSql + ";");
        }
        SettingsStore store(path, sink);
        EXPECT_EQ(Read(store), Defaults);
        ExpectIdle(store);

        SqliteProbe probe(path);
        // A row of another version is left in place when it is ignored.
        EXPECT_EQ(probe.Value("SELECT count(*) FROM CONFIG;"), version ? "1" : "0");
        EXPECT_TRUE(store.SaveSettings());
        // After a save the table holds only the version-1 row, so the row of another version does
        // not remain.
        EXPECT_EQ(probe.Query("SELECT VERSION, X FROM CONFIG;"),
                  (std::vector<Row>{{"1", "-2147483648"}}));
    }
}

// An upgrade that stopped after dropping CONFIG leaves FILE behind; the next start makes
// CONFIG again instead of failing for good, and the marks stay.
TEST_F(SettingsStoreTest, HalfUpgradedDatabaseStartsWithDefaultsAndKeepsItsMarks) {
    {
        SqliteProbe probe(path);
        probe.Exec(FileTableSql);
        // An empty path is stored and looked up like any other mark.
        probe.Exec("INSERT INTO FILE VALUES('/docs/a.atx2', 1); INSERT INTO FILE VALUES('', 1);");
    }
    {
        SettingsStore store(path, sink);
        EXPECT_EQ(Read(store), Defaults);
        EXPECT_TRUE(store.LookUpViewOnlyMark("/docs/a.atx2"));
        EXPECT_TRUE(store.LookUpViewOnlyMark(""));
        EXPECT_FALSE(store.LookUpViewOnlyMark("/docs/b.atx2"));
        ExpectIdle(store);
        store.x = 42;
        EXPECT_TRUE(store.SaveSettings());
    }
    SqliteProbe probe(path);
    EXPECT_EQ(Tables(probe),
              (std::vector<Row>{{"CONFIG", ConfigTableSql}, {"FILE", FileTableSql}}));
    EXPECT_EQ(probe.Value("SELECT count(*) FROM FILE;"), "2");
    SettingsStore again(path, sink);
    EXPECT_EQ(again.x, 42);
    // Making CONFIG again shows nothing to the user.
    EXPECT_TRUE(sink.shown.empty());
}

// Whatever stands in the way, the constructor fails with its one message and leaves the
// folder as it found it.
TEST(SettingsStoreOpenTest, UnusablePlacesFailWithTheInitialisationError) {
    struct Case {
        const char* name;
        // prepare sets up whatever stands in the way and returns the path to open.
        std::function<std::string(const qvxtest::TempDir&)> prepare;
    };
    const Case cases[] = {
        {"not a database",
         [](const qvxtest::TempDir& d) {
             std::string text;
             // At least 4096 bytes of plain text; the open must fail on this content and leave
             // every byte as it was.
             while (text.size() < 4096) {
                 text += "These are not the bytes of a database.\n";
             }
             qvxtest::WriteWholeFile(d / "QUILLVEX.sqlite3", text);
             return d / "QUILLVEX.sqlite3";
         }},
        {"directory",
         [](const qvxtest::TempDir& d) {
             std::filesystem::create_directory(d / "QUILLVEX.sqlite3");
             return d / "QUILLVEX.sqlite3";
         }},
        {"missing folder",
         [](const qvxtest::TempDir& d) { return d / "missing/QUILLVEX.sqlite3"; }},
        {"name that is not UTF-8",
         [](const qvxtest::TempDir& d) { return d / "QUILLVEX\xff\xfe.sqlite3"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qvxtest::TempDir dir;
        std::string path = c.prepare(dir);
        // The listing and bytes from before are compared after the failure, proving the failed
        // open created and changed nothing.
        auto before = FolderEntries(dir.Path());
        std::string bytesBefore =
            std::filesystem::is_regular_file(path) ? qvxtest::ReadWholeFile(path) : "";
        RecordingSink sink;
        try {
            SettingsStore store(path, sink);
            ADD_FAILURE() << "no error";
        } catch (const orlo::Error& e) {
            EXPECT_EQ(e.code, 2);
            EXPECT_EQ(e.kind, orlo::Error::KindGeneral);
            EXPECT_EQ(e.message, InitFailed);
        }
        EXPECT_EQ(FolderEntries(dir.Path()), before);
        if (std::filesystem::is_regular_file(path)) {
            EXPECT_EQ(qvxtest::ReadWholeFile(path), bytesBefore);
        }
        if (std::filesystem::is_directory(path)) {
            EXPECT_TRUE(FolderEntries(path).empty());
        }
    }
}

TEST_F(SettingsStoreTest, FolderWithoutWritePermissionAndNoFileFails) {
    if (IsRoot()) {
        GTEST_SKIP() << "permissions do not bind the superuser";
    }
    ASSERT_EQ(chmod(dir.Path().c_str(), 0555), 0);
    // Without the file the store would have to create it, which the folder forbids, so the
    // constructor throws.
    EXPECT_THROW(SettingsStore(path, sink), orlo::Error);
    chmod(dir.Path().c_str(), 0755);
    // After write permission is back, the folder must still hold no database or journal.
    EXPECT_TRUE(FolderEntries(dir.Path()).empty());
}

// A file the user may only read still gives its settings; saving fails quietly.
TEST_F(SettingsStoreTest, ReadOnlyFileLoadsButIsNotChanged) {
    if (IsRoot()) {
        GTEST_SKIP() << "permissions do not bind the superuser";
    }
    MakeCurrentDatabase("1, 1, 2, 3, 4, 0, 'Arial', 9");
    {
        SqliteProbe probe(path);
        probe.Exec("INSERT INTO FILE VALUES('/a.atx2', 1);");
    }
    // 0444 leaves the owner only read permission on the file.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    std::string bytes = qvxtest::ReadWholeFile(path);
    {
        SettingsStore store(path, sink);
        EXPECT_EQ(Read(store), (Fields{1, 2, 3, 4, 0, "Arial", 9}));
        store.x = 100;
        // The save fails; the mark change fails the same way, so the mark stays set.
        EXPECT_FALSE(store.SaveSettings());
        store.StoreViewOnlyMark("/a.atx2", false);
        EXPECT_TRUE(store.LookUpViewOnlyMark("/a.atx2"));
        ExpectIdle(store);
    }
    // The file's bytes are unchanged by the failed writes.
    EXPECT_EQ(qvxtest::ReadWholeFile(path), bytes);
    EXPECT_TRUE(sink.shown.empty());
}

// Another copy of the program holds a lock: no busy handler waits, the writes fail at once,
// roll back and leave the stored settings and marks as they were.
TEST_F(SettingsStoreTest, LockedDatabaseFailsQuietlyAndLosesNothing) {
    struct Lock {
        const char* name;
        const char* begin;
        bool marksReadable; // a shared lock still lets the store read
    };
    const Lock locks[] = {
        {"exclusive", "BEGIN EXCLUSIVE;", false},
        // Lets the store write its journal, but not commit.
        {"shared", "BEGIN; SELECT count(*) FROM CONFIG;", true},
    };
    for (const auto& lock : locks) {
        SCOPED_TRACE(lock.name);
        std::filesystem::remove(path);
        const Fields saved{11, 12, 13, 14, 1, "Arial", 9};
        {
            SettingsStore store(path, sink);
            Assign(store, saved);
            ASSERT_TRUE(store.SaveSettings());
            store.StoreViewOnlyMark("/kept.atx2", true);
        }
        SettingsStore store(path, sink);
        SqliteProbe other(path);
        // A second connection opens its lock before the store writes anything.
        other.Exec(lock.begin);

        Assign(store, {99, 98, 97, 96, 0, "changed", 20});
        // With no busy handler the save fails at once instead of waiting for the lock.
        EXPECT_FALSE(store.SaveSettings());
        ExpectIdle(store);
        store.StoreViewOnlyMark("/new.atx2", true);
        ExpectIdle(store);
        store.StoreViewOnlyMark("/kept.atx2", false);
        ExpectIdle(store);
        // Under the exclusive lock even the lookup cannot read and reports false; under the shared
        // lock the old mark still reads true.
        EXPECT_EQ(store.LookUpViewOnlyMark("/kept.atx2"), lock.marksReadable);
        ExpectIdle(store);
        // None of these failures is shown to the user.
        EXPECT_TRUE(sink.shown.empty());

        other.Exec("COMMIT;");
        // The settings and marks saved before the lock are all the other connection sees, so every
        // failed write was rolled back.
        EXPECT_EQ(other.Query("SELECT VERSION, X, Y, W, H, FLAG, FNAME, FSIZE FROM CONFIG;"),
                  (std::vector<Row>{{"1", "11", "12", "13", "14", "1", "Arial", "9"}}));
        EXPECT_EQ(other.Query("SELECT PATH, READONLY FROM FILE;"),
                  (std::vector<Row>{{"/kept.atx2", "1"}}));

        // Once the lock is gone the same store writes again.
        EXPECT_TRUE(store.SaveSettings());
        // The failed calls left the connection usable: after the lock ends, the same store saves
        // and marks again.
        store.StoreViewOnlyMark("/new.atx2", true);
        EXPECT_TRUE(store.LookUpViewOnlyMark("/new.atx2"));
        EXPECT_EQ(other.Value("SELECT X FROM CONFIG;"), "99");
    }
}

TEST_F(SettingsStoreTest, DatabaseLockedExclusivelyCannotBeOpened) {
    { SettingsStore first(path, sink); }
    SqliteProbe other(path);
    other.Exec("BEGIN EXCLUSIVE;");
    // Opening has to read the schema, which the exclusive lock blocks, so the constructor throws.
    EXPECT_THROW(SettingsStore(path, sink), orlo::Error);
    other.Exec("COMMIT;");
}

} // namespace
