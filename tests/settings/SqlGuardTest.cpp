/*
 * These tests check the two guard classes used on a SQLite connection. SqlStatement prepares one
 * statement, binds and steps it, and finalizes it when it goes out of scope, even if it was
 * prepared badly or left partway through its rows. SqlTransaction opens a transaction and rolls it
 * back on scope exit unless Commit succeeded. The tests check the guards from outside through
 * SqliteProbe's handle: sqlite3_next_stmt shows whether statements are still alive,
 * sqlite3_get_autocommit shows whether a transaction is still open, and row counts show what
 * survived.
 */
#include "settings/SqlStatement.h"
#include "settings/SqlTransaction.h"
#include "tests/settings/SqliteProbe.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>

namespace {

using settingstest::Row;
using settingstest::SqliteProbe;

class SqlGuardTest : public testing::Test {
protected:
    qvxtest::TempDir dir;
    // Members are built in the order they are declared, so the folder exists before the path is
    // formed and the path exists before the connection opens it; reordering them would break
    // construction.
    std::string path = dir / "guard.sqlite3";
    SqliteProbe db{path};

    void SetUp() override { db.Exec("CREATE TABLE T (V); INSERT INTO T VALUES (1), (2), (3);"); }
};

// A query left in the middle of its rows still blocks DROP TABLE; the guard's finalize
// is what lets it through.
TEST_F(SqlGuardTest, StatementIsFinalizedWhenLeftMidway) {
    {
        SqlStatement select(db.Handle(), "SELECT V FROM T;");
        ASSERT_TRUE(select.Prepared());
        ASSERT_EQ(select.Step(), SQLITE_ROW);
        EXPECT_EQ(select.ColumnInt(0), 1);
        // sqlite3_next_stmt with nullptr returns the connection's first live statement, so a
        // non-null result means this statement has not yet been finalized.
        EXPECT_NE(sqlite3_next_stmt(db.Handle(), nullptr), nullptr);
    }
    EXPECT_EQ(sqlite3_next_stmt(db.Handle(), nullptr), nullptr);
    EXPECT_EQ(db.TryExec("DROP TABLE T;"), SQLITE_OK);
}

TEST_F(SqlGuardTest, StatementThatCannotBePreparedFailsEveryStep) {
    SqlStatement bad(db.Handle(), "SELECT * FROM NO_SUCH_TABLE;");
    EXPECT_FALSE(bad.Prepared());
    EXPECT_FALSE(bad.BindInt(1, 5));
    EXPECT_FALSE(bad.BindText(1, "x"));
    // An unprepared guard reports SQLITE_MISUSE from Step instead of handing SQLite a null
    // statement.
    EXPECT_EQ(bad.Step(), SQLITE_MISUSE);
    EXPECT_FALSE(bad.Run());
    // A failed prepare leaves no statement behind on the connection.
    EXPECT_EQ(sqlite3_next_stmt(db.Handle(), nullptr), nullptr);
}

TEST_F(SqlGuardTest, IntegersAreBoundSignExtendedAndTextsCopied) {
    {
        // SetUp already inserted rowids 1 to 3, so the check below picks out these three new rows
        // with rowid > 3.
        SqlStatement insert(db.Handle(), "INSERT INTO T VALUES (?), (?), (?);");
        // INT32_MIN reading back as -2147483648 with type integer shows the bound value kept its
        // sign.
        ASSERT_TRUE(insert.BindInt(1, INT32_MIN));
        ASSERT_TRUE(insert.BindInt(2, -1));
        std::string text = "copied";
        ASSERT_TRUE(insert.BindText(3, text));
        // The row still reads "copied", so the bound text does not depend on this string's buffer
        // after binding.
        text = "changed after binding";
        EXPECT_TRUE(insert.Run());
    }
    EXPECT_EQ(
        db.Query("SELECT V, typeof(V) FROM T WHERE rowid > 3;"),
        (std::vector<Row>{{"-2147483648", "integer"}, {"-1", "integer"}, {"copied", "text"}}));
}

TEST_F(SqlGuardTest, NullColumnReadsAsEmptyText) {
    // char(0) puts a NUL byte between 'a' and 'b', so the second column is three bytes long.
    SqlStatement select(db.Handle(), "SELECT NULL, 'a' || char(0) || 'b';");
    ASSERT_EQ(select.Step(), SQLITE_ROW);
    EXPECT_EQ(select.ColumnText(0), "");
    // The length constructor is needed here because a C-string literal would stop at the NUL.
    EXPECT_EQ(select.ColumnText(1), std::string("a\0b", 3));
}

TEST_F(SqlGuardTest, TransactionNotCommittedIsRolledBack) {
    {
        SqlTransaction transaction(db.Handle());
        ASSERT_TRUE(transaction.Begun());
        db.Exec("DELETE FROM T;");
        // sqlite3_get_autocommit returns 0 only while a transaction is open.
        EXPECT_EQ(sqlite3_get_autocommit(db.Handle()), 0);
    }
    EXPECT_NE(sqlite3_get_autocommit(db.Handle()), 0);
    // A count of 3 shows that the DELETE was undone when the guard left scope.
    EXPECT_EQ(db.Value("SELECT count(*) FROM T;"), "3");
}

TEST_F(SqlGuardTest, CommittedTransactionStays) {
    {
        SqlTransaction transaction(db.Handle());
        db.Exec("DELETE FROM T;");
        EXPECT_TRUE(transaction.Commit());
    }
    EXPECT_NE(sqlite3_get_autocommit(db.Handle()), 0);
    EXPECT_EQ(db.Value("SELECT count(*) FROM T;"), "0");
}

// A commit refused because another connection is reading leaves the transaction open;
// the guard must still end it.
TEST_F(SqlGuardTest, FailedCommitIsRolledBack) {
    SqliteProbe reader(path);
    // The SELECT inside BEGIN keeps this connection reading until its COMMIT below, and so the
    // other connection's commit is refused.
    reader.Exec("BEGIN; SELECT count(*) FROM T;");
    {
        SqlTransaction transaction(db.Handle());
        db.Exec("DELETE FROM T;");
        EXPECT_FALSE(transaction.Commit());
        EXPECT_EQ(sqlite3_get_autocommit(db.Handle()), 0);
    }
    EXPECT_NE(sqlite3_get_autocommit(db.Handle()), 0);
    // The reader is ended before counting, so the count reflects the file once both connections
    // are finished.
    reader.Exec("COMMIT;");
    EXPECT_EQ(db.Value("SELECT count(*) FROM T;"), "3");
}

} // namespace
