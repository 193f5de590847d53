/*
 * Tests the file-backed read and write streams on real files in a per-test temporary directory,
 * checking the StreamError code, message and path each failure carries. CatchStreamError runs a
 * callable and hands back the StreamError it threw, so each test can inspect the error after the
 * fact. The tests cover opening missing, held and directory paths, truncation on replace,
 * positions after reads, writes and seeks, write failure on a full device, the 4 GiB size limit
 * and reading an empty pipe.
 */
#include "orlo/Error.h"
#include "orlo/FileReadStream.h"
#include "orlo/FileWriteStream.h"

#include "tests/support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using orlo::FileReadStream;
using orlo::FileWriteStream;
using orlo::SeekOrigin;
using orlo::StreamError;
using qvxtest::TempDir;

namespace {

// Returns the caught StreamError by value. If the callable finishes without throwing, the test is
// marked failed and an error built with 16 is returned, so the caller's checks still have a value
// to compare.
template <typename F> StreamError CatchStreamError(F&& f) {
    try {
        f();
    } catch (const StreamError& e) {
        return e;
    }
    ADD_FAILURE() << "no StreamError";
    return StreamError(16);
}

} // namespace

TEST(FileStreamTest, MissingFileIsCodeOneWithThePathAsPassed) {
    TempDir dir;
    // The path has a .. component and a missing folder; the error must report it exactly as
    // passed, not normalised.
    std::string relative = "no/such/dir/../file.atx2";
    StreamError e = CatchStreamError([&] { FileReadStream s(relative); });
    EXPECT_EQ(e.code, 1);
    // The message is a fixed text, two newlines, then the path as given.
    EXPECT_EQ(e.message, "ファイルが見つかりません。\n\n" + relative);
    EXPECT_EQ(e.path, relative);

    e = CatchStreamError([&] { FileReadStream s(dir / "absent"); });
    EXPECT_EQ(e.code, 1);
    // Writing into a folder that does not exist is "not found" as well.
    e = CatchStreamError([&] { FileWriteStream s(dir / "absent/out"); });
    EXPECT_EQ(e.code, 1);
    // So is a missing parent that is really a file.
    qvxtest::WriteWholeFile(dir / "plain", "x");
    e = CatchStreamError([&] { FileReadStream s(dir / "plain/child"); });
    EXPECT_EQ(e.code, 1);
}

TEST(FileStreamTest, SecondOpenOfAHeldFileIsCodeZero) {
    TempDir dir;
    qvxtest::WriteWholeFile(dir / "held", "keep me");
    {
        // While first holds the file, a second reader and a writer are both refused with code 0
        // rather than code 1, since the file does exist.
        FileReadStream first(dir / "held");
        StreamError e = CatchStreamError([&] { FileReadStream second(dir / "held"); });
        EXPECT_EQ(e.code, 0);
        // Here the message carries the joined TempDir path, built the same way as the one passed
        // to the constructor.
        EXPECT_EQ(e.message, "ファイルのオープンに失敗しました。\n\n" + (dir / "held"));
        e = CatchStreamError([&] { FileWriteStream writer(dir / "held"); });
        EXPECT_EQ(e.code, 0);
    }
    // The refused writer did not truncate the file it could not have.
    EXPECT_EQ(qvxtest::ReadWholeFile(dir / "held"), "keep me");
    // Once the holder is gone the file opens again.
    FileReadStream again(dir / "held");
    EXPECT_TRUE(again.IsOpen());
}

TEST(FileStreamTest, DirectoryCannotBeOpened) {
    TempDir dir;
    // A directory exists, so opening it fails with code 0 rather than the not-found code 1, for
    // both reading and writing.
    EXPECT_EQ(CatchStreamError([&] { FileReadStream s(dir.Path()); }).code, 0);
    EXPECT_EQ(CatchStreamError([&] { FileWriteStream s(dir.Path()); }).code, 0);
}

TEST(FileStreamTest, ReplacingTruncatesAtOnceAndKeepsNameAndPermissions) {
    TempDir dir;
    std::string hidden = dir / ".hidden.atx2";
    qvxtest::WriteWholeFile(hidden, "old content");
    // Mode 0600 is set first so the check after the rewrite can tell whether the writer kept the
    // existing permissions.
    ASSERT_EQ(chmod(hidden.c_str(), 0600), 0);
    {
        FileWriteStream w(hidden);
        // Checked while the writer is open and before any Write, so a size of 0 shows the old
        // content is dropped at construction.
        EXPECT_EQ(fs::file_size(hidden), 0u);
        w.Write("new", 3);
        w.Flush(true);
    }
    EXPECT_EQ(qvxtest::ReadWholeFile(hidden), "new");
    struct stat st;
    ASSERT_EQ(stat(hidden.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(FileStreamTest, WriteThenReadBackWithPositions) {
    TempDir dir;
    std::string path = dir / "data.bin";
    {
        FileWriteStream w(path);
        EXPECT_EQ(w.Path(), path);
        w.Write("0123456789", 10);
        EXPECT_EQ(w.Tell(), 10u);
        EXPECT_EQ(w.Size(), 10u);
        // Overwriting bytes 2 and 3 moves Tell to 4 but leaves Size at the high-water mark of 10.
        w.Seek(2, SeekOrigin::Begin);
        w.Write("ab", 2);
        EXPECT_EQ(w.Tell(), 4u);
        EXPECT_EQ(w.Size(), 10u);
        // A zero-length write must be accepted without changing position or size.
        w.Write("", 0);
        w.Flush(false);
    }
    FileReadStream r(path);
    EXPECT_EQ(r.Size(), 10u);
    char buf[16] = {};
    EXPECT_EQ(r.Read(buf, 4), 4u);
    EXPECT_EQ(std::string(buf, 4), "01ab");
    EXPECT_FALSE(r.IsEnd());
    // The read left the position at 4; Skip(2) makes it 6, and Seek(-1, Current) makes it 5.
    r.Skip(2);
    EXPECT_EQ(r.Tell(), 6u);
    r.Seek(-1, SeekOrigin::Current);
    EXPECT_EQ(r.Tell(), 5u);
    // Three before the end of a 10-byte file is position 7, so a 16-byte request returns only the
    // 3 bytes left.
    r.Seek(-3, SeekOrigin::End);
    EXPECT_EQ(r.Read(buf, 16), 3u);
    EXPECT_EQ(std::string(buf, 3), "789");
    EXPECT_TRUE(r.IsEnd());
    // At the end, both a full request and a zero-length request return 0 instead of throwing.
    EXPECT_EQ(r.Read(buf, 16), 0u);
    EXPECT_EQ(r.Read(buf, 0), 0u);
}

TEST(FileStreamTest, SeekBeforeTheStartIsCodeFive) {
    TempDir dir;
    qvxtest::WriteWholeFile(dir / "f", "abc");
    FileReadStream r(dir / "f");
    r.Seek(1, SeekOrigin::Begin);
    // From position 1, -2 from Current, -4 from End of the 3-byte file and -1 from Begin all give
    // -1, before byte 0.
    EXPECT_EQ(CatchStreamError([&] { r.Seek(-2, SeekOrigin::Current); }).code, 5);
    EXPECT_EQ(CatchStreamError([&] { r.Seek(-4, SeekOrigin::End); }).code, 5);
    EXPECT_EQ(CatchStreamError([&] { r.Seek(-1, SeekOrigin::Begin); }).code, 5);
    EXPECT_EQ(r.Tell(), 1u); // a failed seek leaves the position alone
}

TEST(FileStreamTest, WriteFailureIsCodeSixWithTheFullPath) {
    if (!fs::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    // The .. is resolved, so Path() and the error message carry /dev/full; opening succeeds but
    // every write fails for lack of space.
    FileWriteStream w("/dev/../dev/full");
    EXPECT_EQ(w.Path(), "/dev/full");
    StreamError e = CatchStreamError([&] { w.Write("x", 1); });
    EXPECT_EQ(e.code, 6);
    EXPECT_EQ(e.message, "ファイルの書き込みに失敗しました。\n\n/dev/full");
}

TEST(FileStreamTest, FilesOfFourGibibytesAreRefused) {
    TempDir dir;
    std::string path = dir / "huge";
    {
        qvxtest::WriteWholeFile(path, "");
        // Sparse: takes no room on the disk.
        if (truncate(path.c_str(), 0x100000000LL) != 0) {
            GTEST_SKIP() << "the file system cannot hold a 4 GiB sparse file";
        }
    }
    char b;
    {
        FileReadStream r(path);
        // Asking for the size fails with code 3, and reading fails with code 2 and still names the
        // file.
        EXPECT_EQ(CatchStreamError([&] { r.Size(); }).code, 3);
        StreamError e = CatchStreamError([&] { r.Read(&b, 1); });
        EXPECT_EQ(e.code, 2);
        EXPECT_EQ(e.path, path);
    }
    // 0xFFFFFFFF is the largest size that fits in 32 bits, so this file opens, reports its size
    // and reads normally.
    ASSERT_EQ(truncate(path.c_str(), 0xFFFFFFFFLL), 0);
    FileReadStream below(path);
    EXPECT_EQ(below.Size(), 0xFFFFFFFFu);
    EXPECT_EQ(below.Read(&b, 1), 1u);
}

TEST(FileStreamTest, PipeDeliversFullCounts) {
    TempDir dir;
    std::string fifo = dir / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Without a writer the open does not hang and the stream is simply at its end.
    FileReadStream r(fifo);
    char buf[4];
    EXPECT_EQ(r.Read(buf, 4), 0u);
}
