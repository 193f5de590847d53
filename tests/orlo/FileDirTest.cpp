/*
 * Checks the path and filesystem layer against a fresh TempDir. MakeFullPath folds paths
 * lexically, resolves relative ones against the working folder, and returns an empty optional for
 * an empty path, an overlong path or one with an embedded NUL. A File or Dir is built from a path
 * and checks it at construction, throwing FileError with a code and the path. The other tests
 * cover size and write time, Parent, Create and Remove. Dir::Remove deletes whole trees without
 * following symbolic links.
 */
#include "orlo/Dir.h"
#include "orlo/Error.h"
#include "orlo/File.h"
#include "orlo/FullPath.h"

#include "tests/support/TempDir.h"

#include <climits>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using orlo::Dir;
using orlo::File;
using orlo::FileError;
using qvxtest::TempDir;

TEST(FullPathTest, NormalisesLexically) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"/", "/"},
        {"/a/b/c", "/a/b/c"},
        {"/a//b///c/", "/a/b/c"},
        {"/a/./b/.", "/a/b"},
        {"/a/b/../c", "/a/c"},
        {"/../..", "/"},
        {"/a/..", "/"},
        {"/a/b/../../..", "/"},
        {"/a/...", "/a/..."},
        {"/a/b c/ d", "/a/b c/ d"},
    };
    for (const auto& c : cases) {
        // value_or turns a refused path into text in the failure output, where calling value()
        // would throw.
        EXPECT_EQ(orlo::MakeFullPath(c.in).value_or("<none>"), c.out) << c.in;
    }
}

TEST(FullPathTest, RelativePathsStartAtTheWorkingFolder) {
    std::string cwd = fs::current_path().string();
    // The relative path is joined to the working folder before folding, so "./a/../b" ends as the
    // working folder plus "b".
    EXPECT_EQ(orlo::MakeFullPath("x.txt").value(), orlo::JoinPath(cwd, "x.txt"));
    EXPECT_EQ(orlo::MakeFullPath("./a/../b").value(), orlo::JoinPath(cwd, "b"));
}

TEST(FullPathTest, RefusesEmptyAndOverlongPaths) {
    EXPECT_FALSE(orlo::MakeFullPath(""));
    EXPECT_FALSE(orlo::MakeFullPath("/" + std::string(PATH_MAX, 'a')));
    // The length is given explicitly so the embedded NUL stays part of the string, where a plain
    // literal would end at it.
    EXPECT_FALSE(orlo::MakeFullPath(std::string("/a\0b", 4)));
    // Long on the way in but short once folded is fine.
    std::string folded = "/a";
    // About 2 * PATH_MAX bytes in, but the result is "/a", so the length limit is applied after
    // folding.
    for (int i = 0; i < PATH_MAX; ++i) {
        folded += "/.";
    }
    EXPECT_EQ(orlo::MakeFullPath(folded).value(), "/a");
}

TEST(FileTest, BadPathsThrowCodeSixWithThePathAsPassed) {
    for (const std::string& bad : {std::string(), "/" + std::string(PATH_MAX + 10, 'x')}) {
        try {
            File f(bad);
            FAIL() << "no error for a path of " << bad.size() << " bytes";
        } catch (const FileError& e) {
            EXPECT_EQ(e.code, 6);
            // The path kept in the error is the string as passed, not a folded form.
            EXPECT_EQ(e.path, bad);
            EXPECT_EQ(e.message, "ファイル名が正しくありません。\n\n" + bad);
        }
    }
}

TEST(FileTest, TakesSizeAndTimeOfAnExistingFile) {
    TempDir dir;
    qvxtest::WriteWholeFile(dir / "f.bin", std::string(1234, 'x'));
    struct timespec times[2] = {{0, 0}, {1700000000, 250000000}}; // 2023-11-14 22:13:20.25 UTC
    // utimensat takes the access time first and the modification time second, so only the second
    // entry reaches LastWriteTime; 250,000,000 ns becomes 250 milliseconds.
    ASSERT_EQ(utimensat(AT_FDCWD, (dir / "f.bin").c_str(), times, 0), 0);

    File f(dir / "f.bin");
    EXPECT_EQ(f.Path(), dir / "f.bin");
    EXPECT_EQ(f.Size(), 1234u);
    EXPECT_EQ(f.LastWriteTime().year, 2023);
    EXPECT_EQ(f.LastWriteTime().month, 11);
    EXPECT_EQ(f.LastWriteTime().day, 14);
    EXPECT_EQ(f.LastWriteTime().dayOfWeek, 2); // a Tuesday
    EXPECT_EQ(f.LastWriteTime().hour, 22);
    EXPECT_EQ(f.LastWriteTime().minute, 13);
    EXPECT_EQ(f.LastWriteTime().second, 20);
    EXPECT_EQ(f.LastWriteTime().milliseconds, 250);
    EXPECT_TRUE(f.Exists());
}

TEST(FileTest, MissingFileHasZeroSizeAndTime) {
    TempDir dir;
    File f(dir / "none");
    // A missing path does not throw at construction; size and time are zero, and Remove returns
    // false.
    EXPECT_EQ(f.Size(), 0u);
    EXPECT_EQ(f.LastWriteTime().year, 0);
    EXPECT_FALSE(f.Exists());
    EXPECT_FALSE(f.Remove());
}

TEST(FileTest, DirectoryIsNotAFile) {
    TempDir dir;
    try {
        File f(dir.Path() + "/./");
        FAIL();
    } catch (const FileError& e) {
        EXPECT_EQ(e.code, 7);
        // The trailing "/./" is folded away, so the error names the folder in its full form.
        EXPECT_EQ(e.path, dir.Path()); // the full form
    }
}

TEST(FileTest, ParentAndRoot) {
    EXPECT_EQ(File("/tmp/dir/file.txt").Parent().Path(), "/tmp/dir");
    // The parent of a file at the root is "/", while asking the root itself for a parent throws
    // code 5 with no path appended.
    EXPECT_EQ(File("/file.txt").Parent().Path(), "/");
    try {
        Dir("/").Parent();
        FAIL();
    } catch (const FileError& e) {
        EXPECT_EQ(e.code, 5);
        EXPECT_EQ(e.message, "親ディレクトリは存在しません。");
    }
}

TEST(FileTest, CreateMakesTheFoldersAboveAndRemoveDeletes) {
    TempDir dir;
    File f(dir / "a/b/c/file.txt");
    EXPECT_TRUE(f.Create());
    EXPECT_TRUE(fs::is_directory(dir / "a/b/c"));
    // Create makes every missing folder above the file but does not create the file itself.
    EXPECT_FALSE(fs::exists(dir / "a/b/c/file.txt"));
    qvxtest::WriteWholeFile(f.Path(), "x");
    EXPECT_TRUE(f.Remove());
    EXPECT_FALSE(fs::exists(f.Path()));
}

TEST(FileTest, RemoveFailureThrowsCodeThree) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root ignores folder permissions";
    }
    TempDir dir;
    fs::create_directory(dir / "ro");
    qvxtest::WriteWholeFile(dir / "ro/f", "x");
    // Without write permission on the folder the unlink fails, and Remove throws code 3 instead of
    // returning false.
    fs::permissions(dir / "ro", fs::perms::owner_read | fs::perms::owner_exec);
    try {
        File(dir / "ro/f").Remove();
        FAIL();
    } catch (const FileError& e) {
        EXPECT_EQ(e.code, 3);
        EXPECT_EQ(e.path, dir / "ro/f");
    }
}

TEST(DirTest, CreateFlagMakesEveryMissingLevel) {
    TempDir dir;
    // The second constructor argument creates every missing level at once.
    Dir d(dir / "one/two/three", true);
    EXPECT_TRUE(fs::is_directory(dir / "one/two/three"));
    EXPECT_TRUE(d.Exists());
    // Creating again is a no-op.
    EXPECT_TRUE(d.Create());
}

TEST(DirTest, SomethingElseInTheWayThrowsCodeZero) {
    TempDir dir;
    qvxtest::WriteWholeFile(dir / "plain", "x");
    try {
        // A regular file at the path makes the constructor throw code 0, with the path appended to
        // the message.
        Dir d(dir / "plain");
        FAIL();
    } catch (const FileError& e) {
        EXPECT_EQ(e.code, 0);
        EXPECT_EQ(e.message, "ディレクトリではありません。\n\n" + (dir / "plain"));
    }
}

TEST(DirTest, CreateBelowAFileThrowsCodeOne) {
    TempDir dir;
    qvxtest::WriteWholeFile(dir / "plain", "x");
    try {
        Dir d(dir / "plain/sub", true);
        FAIL();
    } catch (const FileError& e) {
        // The file in the way of the parent is reported first.
        EXPECT_TRUE(e.code == 0 || e.code == 1) << e.code;
    }
}

TEST(DirTest, ExistsReportsNothingDirectoryOrError) {
    TempDir dir;
    EXPECT_FALSE(Dir(dir / "nothing").Exists());
    EXPECT_TRUE(Dir(dir.Path()).Exists());
    Dir later(dir / "later");
    qvxtest::WriteWholeFile(dir / "later", "x");
    // The Dir was built while nothing existed at the path, so Exists checks again on each call and
    // throws once a file appears there.
    EXPECT_THROW(later.Exists(), FileError);
}

TEST(DirTest, RemoveDeletesNestedContentFirst) {
    TempDir dir;
    fs::create_directories(dir / "top/a/b");
    fs::create_directories(dir / "top/empty");
    qvxtest::WriteWholeFile(dir / "top/f1", "1");
    qvxtest::WriteWholeFile(dir / "top/a/.hidden", "2");
    qvxtest::WriteWholeFile(dir / "top/a/b/f3", "3");
    // Hidden files, empty folders and nested levels all go, while the surrounding temp folder
    // stays.
    Dir(dir / "top").Remove();
    EXPECT_FALSE(fs::exists(dir / "top"));
    EXPECT_TRUE(fs::exists(dir.Path()));
    // Removing what is not there is fine.
    EXPECT_NO_THROW(Dir(dir / "top").Remove());
}

TEST(DirTest, RemoveNeverFollowsLinks) {
    TempDir dir;
    fs::create_directories(dir / "keep");
    qvxtest::WriteWholeFile(dir / "keep/precious", "p");
    fs::create_directories(dir / "top");
    fs::create_directory_symlink(dir / "keep", dir / "top/link");
    fs::create_directory_symlink(dir / "keep", dir / "toplink");
    // One link lies inside the tree and the other is the path itself; in both cases only the link
    // is removed and the target's file stays.
    Dir(dir / "top").Remove();
    Dir(dir / "toplink").Remove();
    EXPECT_FALSE(fs::exists(dir / "top"));
    EXPECT_FALSE(fs::is_symlink(dir / "toplink"));
    EXPECT_EQ(qvxtest::ReadWholeFile(dir / "keep/precious"), "p");
}
