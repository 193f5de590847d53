/*
 * SettingsStore records whether a document path is marked view-only by keeping rows in the FILE
 * table of its SQLite file. Paths go in and out only through StoreViewOnlyMark and
 * LookUpViewOnlyMark. Each test opens a separate SqliteProbe on the same file to see what was
 * actually written. The checks cover odd and hostile paths stored exactly as given, marking twice,
 * clearing a mark that was never set, letter case, reopening the store, values other than 1
 * written by other programs, and a file that has no FILE table. RecordingSink catches any message
 * the store shows, and Connection() lets the tests confirm that no statement or transaction is
 * left open.
 */
#include "settings/SettingsStore.h"
#include "tests/settings/SqliteProbe.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using settingstest::RecordingSink;
using settingstest::Row;
using settingstest::SqliteProbe;

class ViewOnlyMarkTest : public testing::Test {
protected:
    qvxtest::TempDir dir;
    std::string path = dir / "QUILLVEX.sqlite3";
    RecordingSink sink;

    // How many rows the file holds for the path, asked with the path bound.
    std::string RowsFor(const std::string& markPath) {
        // A fresh connection for each count sees whatever the store has already committed.
        SqliteProbe probe(path);
        return probe.Value("SELECT count(*) FROM FILE WHERE PATH=?;", {markPath});
    }
};

// The paths only ever reach SQLite as bound values, so none of them can change a statement.
TEST_F(ViewOnlyMarkTest, AnyPathIsStoredAndFoundExactly) {
    // The list covers the empty path, quotes, SQL fragments, LIKE wildcards, non-ASCII text and
    // surrounding spaces.
    const std::string paths[] = {
        "/home/user/note.atx2",
        "",
        "it's \"quoted\".atx2",
        "/tmp/a.atx2'; DROP TABLE FILE; --",
        "x' OR '1'='1",
        "/docs/%_*?",
        "SELECT READONLY FROM FILE",
        "/ホーム/日本語のメモ.atx2",
        "/emoji/😀 𝔘𝔫𝔦𝔠𝔬𝔡𝔢.atx2",
        " leading and trailing spaces ",
    };
    SettingsStore store(path, sink);
    // This unrelated mark must still be the only row when the loop ends.
    store.StoreViewOnlyMark("/other.atx2", true);
    for (const auto& p : paths) {
        SCOPED_TRACE(p);
        EXPECT_FALSE(store.LookUpViewOnlyMark(p));
        store.StoreViewOnlyMark(p, true);
        EXPECT_TRUE(store.LookUpViewOnlyMark(p));
        // Exactly one row exists, and it matches the path when the path is bound.
        EXPECT_EQ(RowsFor(p), "1");
        {
            SqliteProbe probe(path);
            // typeof shows that PATH is stored as text and the mark as the integer 1, not as text.
            EXPECT_EQ(probe.Query("SELECT READONLY, typeof(PATH), typeof(READONLY) FROM FILE "
                                  "WHERE PATH=?;",
                                  {p}),
                      (std::vector<Row>{{"1", "text", "integer"}}));
        }
        store.StoreViewOnlyMark(p, false);
        EXPECT_FALSE(store.LookUpViewOnlyMark(p));
        // Clearing removes the row instead of writing 0, so the count goes back to "0".
        EXPECT_EQ(RowsFor(p), "0");
        // No statement outlives a store or look-up call.
        EXPECT_EQ(sqlite3_next_stmt(store.Connection(), nullptr), nullptr);
    }
    // Nothing else was touched.
    SqliteProbe probe(path);
    EXPECT_EQ(probe.Query("SELECT PATH FROM FILE;"), (std::vector<Row>{{"/other.atx2"}}));
    // The table count is still two, so none of the paths created or dropped a table.
    EXPECT_EQ(probe.Value("SELECT count(*) FROM sqlite_master WHERE type='table';"), "2");
    EXPECT_TRUE(sink.shown.empty());
}

TEST_F(ViewOnlyMarkTest, MarkingTwiceLeavesOneRow) {
    SettingsStore store(path, sink);
    store.StoreViewOnlyMark("/a.atx2", true);
    // Marking the same path a second time leaves one row, as the count below shows.
    store.StoreViewOnlyMark("/a.atx2", true);
    EXPECT_EQ(RowsFor("/a.atx2"), "1");
    EXPECT_TRUE(store.LookUpViewOnlyMark("/a.atx2"));
}

TEST_F(ViewOnlyMarkTest, ClearingAMissingMarkChangesNothing) {
    SettingsStore store(path, sink);
    store.StoreViewOnlyMark("/a.atx2", true);
    store.StoreViewOnlyMark("/never-marked.atx2", false);
    // A non-zero autocommit value means clearing left no transaction open.
    EXPECT_NE(sqlite3_get_autocommit(store.Connection()), 0);
    SqliteProbe probe(path);
    EXPECT_EQ(probe.Query("SELECT PATH, READONLY FROM FILE;"),
              (std::vector<Row>{{"/a.atx2", "1"}}));
}

TEST_F(ViewOnlyMarkTest, PathsDifferingOnlyInLetterCaseAreSeparateMarks) {
    SettingsStore store(path, sink);
    store.StoreViewOnlyMark("/Docs/Note.atx2", true);
    EXPECT_FALSE(store.LookUpViewOnlyMark("/docs/note.atx2"));
    EXPECT_FALSE(store.LookUpViewOnlyMark("/DOCS/NOTE.ATX2"));
    store.StoreViewOnlyMark("/docs/note.atx2", true);
    // Clearing the mixed-case path leaves the lower-case mark in place, so the two are compared
    // exactly.
    store.StoreViewOnlyMark("/Docs/Note.atx2", false);
    EXPECT_TRUE(store.LookUpViewOnlyMark("/docs/note.atx2"));
    EXPECT_FALSE(store.LookUpViewOnlyMark("/Docs/Note.atx2"));
}

TEST_F(ViewOnlyMarkTest, MarksOutliveTheStore) {
    {
        SettingsStore store(path, sink);
        // Even the empty path is kept when the store is reopened.
        store.StoreViewOnlyMark("", true);
        store.StoreViewOnlyMark("/b.atx2", true);
    }
    SettingsStore store(path, sink);
    EXPECT_TRUE(store.LookUpViewOnlyMark(""));
    EXPECT_TRUE(store.LookUpViewOnlyMark("/b.atx2"));
}

// Only the value 1 counts as a mark; other values written by other programs do not.
TEST_F(ViewOnlyMarkTest, ReadOnlyValuesOtherThanOneAreNoMark) {
    { SettingsStore first(path, sink); }
    {
        SqliteProbe probe(path);
        // Rows go in positionally as (PATH, READONLY), written by the probe to stand in for
        // another program.
        probe.Exec("INSERT INTO FILE VALUES('/zero', 0); INSERT INTO FILE VALUES('/two', 2);"
                   "INSERT INTO FILE VALUES('/null', NULL); INSERT INTO FILE VALUES('/one', 1);");
    }
    SettingsStore store(path, sink);
    EXPECT_FALSE(store.LookUpViewOnlyMark("/zero"));
    EXPECT_FALSE(store.LookUpViewOnlyMark("/two"));
    EXPECT_FALSE(store.LookUpViewOnlyMark("/null"));
    EXPECT_TRUE(store.LookUpViewOnlyMark("/one"));
}

// Without a FILE table the query cannot be prepared: SQLite's own text goes to the message
// box, captioned with the program's name, and the document counts as unmarked.
TEST_F(ViewOnlyMarkTest, QueryThatCannotBePreparedIsShownAndCountsAsNoMark) {
    {
        SqliteProbe probe(path);
        // Only CONFIG is created. The message checked below shows the store does not add the
        // missing FILE table.
        probe.Exec("CREATE TABLE CONFIG ( VERSION PRIMARY KEY, X, Y, W, H, FLAG, FNAME, FSIZE);");
    }
    SettingsStore store(path, sink);
    EXPECT_FALSE(store.LookUpViewOnlyMark("/a.atx2"));
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].text, "no such table: FILE");
    EXPECT_EQ(sink.shown[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(sink.shown[0].caption, "settings_tests");

    // Storing fails quietly and leaves the connection usable.
    store.StoreViewOnlyMark("/a.atx2", true);
    // The failed store adds no second message.
    EXPECT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sqlite3_next_stmt(store.Connection(), nullptr), nullptr);
    EXPECT_NE(sqlite3_get_autocommit(store.Connection()), 0);
    // SaveSettings still succeeds on the same connection after the failure.
    EXPECT_TRUE(store.SaveSettings());
}

} // namespace
