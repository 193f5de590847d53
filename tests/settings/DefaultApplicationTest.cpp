/*
 * Tests SetAppAsDefaultAll and RemoveAppDefaults, which read a desktop entry from the data
 * folder's applications directory and edit mimeapps.list in the config folder. Setting makes the
 * entry the first default for each type on its MimeType line and leaves all other lines and groups
 * as they were; removal takes the id out of only the types it is given. A failure returns false
 * with a problem text and leaves the config folder as it found it.
 */
#include "settings/DefaultApplication.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

class DefaultApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(folders.dataHome + "/applications");
        // The entry declares two types; the MimeType under the later action group must be ignored,
        // since a/b never appears in any expected list.
        WriteEntry("MimeType=application/x-quillvexdx;application/x-other;\n");
    }

    void WriteEntry(const std::string& mimeLine) {
        qvxtest::WriteWholeFile(entryPath, "[Desktop Entry]\nType=Application\nName=QuillvexDX\n"
                                           "Exec=\"/opt/q/quillvex\" %f\n" +
                                               mimeLine +
                                               "\n[Desktop Action New]\nMimeType=a/b;\n");
    }

    // Clears problem first, so every call's message is checked on its own.
    bool SetDefault() {
        problem.clear();
        return SetAppAsDefaultAll("QuillvexDX", folders, problem);
    }
    std::string MimeApps() const { return qvxtest::ReadWholeFile(mimeAppsPath); }

    qvxtest::TempDir dir;
    // The config folder is not created in SetUp, so tests can see whether a failing call made it.
    XdgFolders folders{dir / "data", dir / "config"};
    std::string entryPath = folders.dataHome + "/applications/QuillvexDX.desktop";
    std::string mimeAppsPath = folders.configHome + "/mimeapps.list";
    std::string problem;
};

TEST_F(DefaultApplicationTest, NewListNamesTheEntryForEveryTypeItDeclares) {
    ASSERT_TRUE(SetDefault()) << problem;
    EXPECT_EQ(MimeApps(), "[Default Applications]\n"
                          "application/x-quillvexdx=QuillvexDX.desktop;\n"
                          "application/x-other=QuillvexDX.desktop;\n");
    // Doing it again changes nothing.
    ASSERT_TRUE(SetDefault()) << problem;
    EXPECT_EQ(MimeApps(), "[Default Applications]\n"
                          "application/x-quillvexdx=QuillvexDX.desktop;\n"
                          "application/x-other=QuillvexDX.desktop;\n");
}

// The type's existing default had the entry second: it moves to the front, viewer.desktop keeps
// its place after it, the missing type is added at the group's end before its blank line, and the
// same key in another group is left alone.
TEST_F(DefaultApplicationTest, ExistingListKeepsEverythingElse) {
    fs::create_directories(folders.configHome);
    qvxtest::WriteWholeFile(mimeAppsPath, "# keep me\n"
                                          "[Added Associations]\n"
                                          "application/x-quillvexdx=viewer.desktop;\n"
                                          "\n"
                                          "[Default Applications]\n"
                                          "text/plain=gedit.desktop;\n"
                                          "application/x-quillvexdx=viewer.desktop;"
                                          "QuillvexDX.desktop;\n"
                                          "\n"
                                          "[Removed Associations]\n"
                                          "image/png=gimp.desktop;\n");
    ASSERT_TRUE(SetDefault()) << problem;
    EXPECT_EQ(MimeApps(), "# keep me\n"
                          "[Added Associations]\n"
                          "application/x-quillvexdx=viewer.desktop;\n"
                          "\n"
                          "[Default Applications]\n"
                          "text/plain=gedit.desktop;\n"
                          "application/x-quillvexdx=QuillvexDX.desktop;viewer.desktop;\n"
                          "application/x-other=QuillvexDX.desktop;\n"
                          "\n"
                          "[Removed Associations]\n"
                          "image/png=gimp.desktop;\n");
}

TEST_F(DefaultApplicationTest, UnknownApplicationOrUnusableListFails) {
    // With no entry file the problem names the desktop id, and no config folder is made.
    fs::remove(entryPath);
    EXPECT_FALSE(SetDefault());
    EXPECT_NE(problem.find("QuillvexDX.desktop"), std::string::npos) << problem;
    EXPECT_FALSE(fs::exists(folders.configHome));

    // An entry without a MimeType line gives no type to set, which counts as failure.
    WriteEntry("");
    EXPECT_FALSE(SetDefault());
    EXPECT_FALSE(problem.empty());
    EXPECT_FALSE(fs::exists(folders.configHome));

    WriteEntry("MimeType=application/x-quillvexdx;\n");
    // A directory where the list should be can be neither read nor replaced; it must stay a
    // directory.
    fs::create_directories(mimeAppsPath);
    EXPECT_FALSE(SetDefault());
    EXPECT_FALSE(problem.empty());
    EXPECT_TRUE(fs::is_directory(mimeAppsPath));
}

TEST_F(DefaultApplicationTest, RemovalTakesOnlyThisEntryOut) {
    fs::create_directories(folders.configHome);
    const std::string before = "[Default Applications]\n"
                               "application/x-quillvexdx=QuillvexDX.desktop;\n"
                               "application/x-other=viewer.desktop;QuillvexDX.desktop;\n"
                               "text/plain=QuillvexDX.desktop;\n"
                               "[Added Associations]\n"
                               "application/x-other=QuillvexDX.desktop;\n";
    qvxtest::WriteWholeFile(mimeAppsPath, before);
    // Only the two named types change: a key whose list becomes empty is dropped, viewer.desktop
    // stays, text/plain keeps the id because it was not named, and the matching key in [Added
    // Associations] goes too.
    ASSERT_TRUE(RemoveAppDefaults("QuillvexDX.desktop",
                                  {"application/x-quillvexdx", "application/x-other"}, folders,
                                  problem))
        << problem;
    EXPECT_EQ(MimeApps(), "[Default Applications]\n"
                          "application/x-other=viewer.desktop;\n"
                          "text/plain=QuillvexDX.desktop;\n"
                          "[Added Associations]\n");

    // With no list there is nothing to take out: the call succeeds and creates no file.
    fs::remove(mimeAppsPath);
    EXPECT_TRUE(
        RemoveAppDefaults("QuillvexDX.desktop", {"application/x-quillvexdx"}, folders, problem));
    EXPECT_FALSE(fs::exists(mimeAppsPath));
}

} // namespace
