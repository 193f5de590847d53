/*
 * Tests how the settings database's folder and path are chosen. ChooseSettingsFolder is a pure
 * decision over facts: the executable's folder, whether the file exists there, whether that folder
 * is writable, and the XDG_CONFIG_HOME and HOME values. SettingsDatabasePath gathers those facts
 * from the file system, creates the configuration folder when it chooses it, and refuses a
 * directory in the file's place. ExecutablePath and ApplicationName are checked against the
 * running test program.
 */
#include "settings/SettingsLocation.h"
#include "orlo/Error.h"
#include "settings/ExecutablePath.h"
#include "tests/settings/SqliteProbe.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using settingstest::FolderEntries;

TEST(ChooseSettingsFolderTest, DecidesBetweenTheExecutableAndTheConfigurationFolder) {
    struct Case {
        const char* name;
        SettingsFolderFacts facts;
        const char* expected;
    };
    // The executable folder wins when the file is there or the folder is writable; otherwise an
    // absolute XDG_CONFIG_HOME plus "quillvex", then an absolute HOME plus "/.config/quillvex",
    // and with neither the executable folder. A trailing slash is not doubled, and a root HOME
    // gives "/.config/quillvex".
    const Case cases[] = {
        {"file present in a read-only folder",
         {"/opt/qvx", true, false, "/x", "/home/u"},
         "/opt/qvx"},
        {"writable folder without the file",
         {"/opt/qvx", false, true, "/x", "/home/u"},
         "/opt/qvx"},
        {"file present, folder writable", {"/opt/qvx", true, true, "/x", "/home/u"}, "/opt/qvx"},
        {"XDG_CONFIG_HOME set",
         {"/usr/bin", false, false, "/home/u/cfg", "/home/u"},
         "/home/u/cfg/quillvex"},
        {"XDG_CONFIG_HOME with a trailing slash",
         {"/usr/bin", false, false, "/cfg/", ""},
         "/cfg/quillvex"},
        {"XDG_CONFIG_HOME empty",
         {"/usr/bin", false, false, "", "/home/u"},
         "/home/u/.config/quillvex"},
        {"XDG_CONFIG_HOME relative",
         {"/usr/bin", false, false, "cfg", "/home/u"},
         "/home/u/.config/quillvex"},
        {"HOME is the root", {"/usr/bin", false, false, "", "/"}, "/.config/quillvex"},
        {"neither variable", {"/usr/bin", false, false, "", ""}, "/usr/bin"},
        {"HOME relative", {"/usr/bin", false, false, "", "home/u"}, "/usr/bin"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChooseSettingsFolder(c.facts), c.expected) << c.name;
    }
}

TEST(SettingsDatabasePathTest, WritableFolderGivesTheFullPathBesideTheExecutable) {
    qvxtest::TempDir dir;
    std::filesystem::create_directory(dir / "bin");
    // "bin/../bin/." is resolved to the plain folder, and finding the path creates nothing in it.
    EXPECT_EQ(SettingsDatabasePath(dir / "bin/../bin/."), dir / "bin/QUILLVEX.sqlite3");
    EXPECT_TRUE(FolderEntries(dir / "bin").empty());
}

TEST(SettingsDatabasePathTest, DirectoryInThePlaceOfTheFileIsRefused) {
    qvxtest::TempDir dir;
    std::filesystem::create_directory(dir / "QUILLVEX.sqlite3");
    try {
        SettingsDatabasePath(dir.Path());
        ADD_FAILURE() << "no error";
    } catch (const orlo::FileError& e) {
        EXPECT_EQ(e.code, orlo::FileError::NotFile);
        EXPECT_EQ(e.path, dir / "QUILLVEX.sqlite3");
    }
}

// An installed copy in a folder it may not write: the file goes to the configuration
// folder, which is made when missing, unless the folder already holds the file.
TEST(SettingsDatabasePathTest, ReadOnlyFolderUsesTheConfigurationFolder) {
    // The superuser ignores permission bits, so a 0555 folder would still count as writable.
    if (geteuid() == 0) {
        GTEST_SKIP() << "permissions do not bind the superuser";
    }
    qvxtest::TempDir dir;
    std::filesystem::create_directory(dir / "bin");
    // setenv changes this process's own environment, and the value stays set for later tests in
    // the same program.
    ASSERT_EQ(setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1), 0);
    ASSERT_EQ(chmod((dir / "bin").c_str(), 0555), 0);
    EXPECT_EQ(SettingsDatabasePath(dir / "bin"), dir / "config/quillvex/QUILLVEX.sqlite3");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "config/quillvex"));
    // The folder is made but left empty: only the path is returned, not a database.
    EXPECT_TRUE(FolderEntries(dir / "config/quillvex").empty());

    ASSERT_EQ(chmod((dir / "bin").c_str(), 0755), 0);
    // The folder is opened just long enough to place the file; an existing file keeps the choice
    // in the executable folder even though it cannot be written.
    qvxtest::WriteWholeFile(dir / "bin/QUILLVEX.sqlite3", "");
    ASSERT_EQ(chmod((dir / "bin").c_str(), 0555), 0);
    EXPECT_EQ(SettingsDatabasePath(dir / "bin"), dir / "bin/QUILLVEX.sqlite3");
    // Gives write permission back so the temporary folder can be removed.
    chmod((dir / "bin").c_str(), 0755);
}

TEST(ExecutablePathTest, NamesThisTestProgram) {
    std::string path = ExecutablePath();
    EXPECT_EQ(path.front(), '/');
    EXPECT_EQ(std::filesystem::path(path).filename(), "settings_tests");
    EXPECT_EQ(ApplicationName(), "settings_tests");
}

TEST(ApplicationNameTest, DropsTheFolderAndTheLastExtension) {
    // Only the part after the last dot of the file name goes: a dot in a folder name doesn't
    // count, and a name whose only dot is its first character keeps it.
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/bin/quillvex", "quillvex"},
        {"/opt/q/Quillvex.bin", "Quillvex"},
        {"/opt/app.d/prog", "prog"},
        {"/opt/q/archive.tar.gz", "archive.tar"},
        {"/opt/q/.hidden", ".hidden"},
        {"/opt/q/名前.exe", "名前"},
        {"plain", "plain"},
    };
    for (const auto& [path, name] : cases) {
        EXPECT_EQ(ApplicationName(path), name) << path;
    }
}

} // namespace
