/*
 * ReplaceTextFile returns an empty string on success and a description of the problem on failure.
 * These tests check that it gives a new file permissions that follow the umask, keeps an existing
 * file's mode, writes through a symlink to its target, and leaves no extra entries in the folder
 * whether it succeeds or fails. ReadTextFile returns a status that separates a missing file from
 * one that cannot be read, and a file larger than the size limit counts as a failure. Each test
 * works in its own TempDir, and every check counts or inspects the folder's entries directly.
 */
#include "settings/TextFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

unsigned ModeOf(const std::string& path) {
    struct stat st;
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    // The mask 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type
    // bits, so the result compares directly with values like 0640.
    return st.st_mode & 07777;
}

TEST(ReplaceTextFileTest, NewFileFollowsTheUmask) {
    qvxtest::TempDir dir;
    // umask applies to the whole process, so it is put back right after the call and before any
    // assertion can return early.
    mode_t old = umask(027);
    std::string problem = ReplaceTextFile(dir / "new.list", "content\n");
    umask(old);
    EXPECT_EQ(problem, "");
    EXPECT_EQ(qvxtest::ReadWholeFile(dir / "new.list"), "content\n");
    EXPECT_EQ(ModeOf(dir / "new.list"), 0640u);
    // The first entry being the new file, in a folder that held nothing before, shows no temporary
    // name was left behind.
    EXPECT_EQ(fs::directory_iterator(dir.Path())->path().filename(), "new.list");
}

TEST(ReplaceTextFileTest, ExistingFileKeepsItsModeAndLinksAreWrittenThrough) {
    qvxtest::TempDir dir;
    qvxtest::WriteWholeFile(dir / "real.list", "old\n");
    ASSERT_EQ(chmod((dir / "real.list").c_str(), 0600), 0);
    // The relative target resolves against the link's own folder, so the link points at real.list
    // next to it.
    fs::create_symlink("real.list", dir / "link.list");

    EXPECT_EQ(ReplaceTextFile(dir / "link.list", "new\n"), "");
    EXPECT_TRUE(fs::is_symlink(dir / "link.list"));
    EXPECT_EQ(qvxtest::ReadWholeFile(dir / "real.list"), "new\n");
    EXPECT_EQ(ModeOf(dir / "real.list"), 0600u);
    // Nothing but the two names is left in the folder.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.Path())) {
        ++entries;
    }
    // Two entries are the link and its target, so the write left no temporary file.
    EXPECT_EQ(entries, 2u);
}

TEST(ReplaceTextFileTest, FailuresAreReportedAndLeaveNothingBehind) {
    qvxtest::TempDir dir;
    // The parent folder "absent" does not exist.
    EXPECT_NE(ReplaceTextFile(dir / "absent/file.list", "x"), "");
    fs::create_directory(dir / "folder.list");
    EXPECT_NE(ReplaceTextFile(dir / "folder.list", "x"), "");
    EXPECT_TRUE(fs::is_directory(dir / "folder.list"));
    fs::create_symlink("nowhere/x", dir / "dangling.list");
    // A link whose target is missing is reported as a failure and is not replaced.
    EXPECT_NE(ReplaceTextFile(dir / "dangling.list", "x"), "");
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.Path())) {
        ++entries;
    }
    // The two entries left are folder.list and dangling.list.
    EXPECT_EQ(entries, 2u);
}

TEST(ReadTextFileTest, TellsMissingFromUnreadable) {
    qvxtest::TempDir dir;
    qvxtest::WriteWholeFile(dir / "small", "abc");
    // 101 bytes is one past the limit of 100 used below.
    qvxtest::WriteWholeFile(dir / "big", std::string(101, 'x'));
    fs::create_directory(dir / "folder");

    TextFileContent small = ReadTextFile(dir / "small", 100);
    EXPECT_EQ(small.status, TextFileContent::Read);
    EXPECT_EQ(small.bytes, "abc");
    EXPECT_EQ(ReadTextFile(dir / "absent").status, TextFileContent::Missing);
    // A folder counts as Failed, not Missing: only a path that does not exist is Missing.
    EXPECT_EQ(ReadTextFile(dir / "folder").status, TextFileContent::Failed);
    TextFileContent big = ReadTextFile(dir / "big", 100);
    EXPECT_EQ(big.status, TextFileContent::Failed);
    EXPECT_FALSE(big.problem.empty());
}

} // namespace
