// Runs the built bindery with its own XDG folders and PATH, as the association commands do.
#include "settings/AssociationParameters.h"
#include "settings/DefaultApplication.h"
#include "tests/bindery/ChildRun.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

namespace fs = std::filesystem;
using bindertest::ChildOutcome;
using bindertest::RunChild;
using bindertest::WriteScript;

// Splits on newlines without keeping an empty last line: "a\nb\n" gives {"a", "b"}, text with no
// newline gives one line, and empty text gives none.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // When no newline is left, end is npos and substr takes the rest of the text.
        lines.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

// Lists every entry that is not a folder below folder, as paths relative to it and sorted, so
// whole trees can be compared; a folder that cannot be opened, or does not exist, gives an empty
// list because the error code ends the loop instead of throwing.
std::vector<std::string> FilesUnder(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_directory()) {
            files.push_back(fs::relative(it->path(), folder).string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Every folder the bindery may touch lies inside a fresh temporary folder: home, the XDG data and
// configuration folders, a folder of logging tools for PATH, and a program folder whose name has a
// space and non-ASCII characters. The configuration folder is not created here, so tests can check
// that it stays absent.
class BinderyTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(home);
        fs::create_directories(tools);
        fs::create_directories(programFolder);
        fs::create_directories(emptyFolder);
        // The program records how it was started, for the launches through gio.
        WriteScript(program, "printf '%s\\n' \"$0\" \"$@\" > '" + launched + ".part' && mv '" +
                                 launched + ".part' '" + launched + "'\n");
        // The refresh tools succeed by default; a test rewrites them with another status to make
        // the refresh fail.
        WriteRefreshTools(0);
    }

    // Stand-ins for the database tools that log their argument and end with `status`.
    void WriteRefreshTools(int status) {
        for (const char* name : {"update-mime-database", "update-desktop-database"}) {
            WriteScript(tools + "/" + name, "printf '%s|%s\\n' \"${0##*/}\" \"$1\" >> '" +
                                                refreshLog + "'\nexit " + std::to_string(status) +
                                                "\n");
        }
    }

    std::vector<std::string> Environment(const std::string& path) const {
        // Each child gets home and the XDG folders inside the temporary folder and the PATH the
        // caller chooses; GIO_USE_VFS=local keeps gio on the local file system.
        return {"HOME=" + home, "XDG_DATA_HOME=" + data, "XDG_CONFIG_HOME=" + config,
                "PATH=" + path, "GIO_USE_VFS=local"};
    }

    ChildOutcome Bindery(const std::string& text) const { return BinderyIn(text, tools); }
    ChildOutcome BinderyIn(const std::string& text, const std::string& path) const {
        // The bindery takes its whole parameter text as one argument and runs in the temporary
        // folder.
        return RunChild({BINDERY_BINARY, text}, Environment(path), dir.Path());
    }
    ChildOutcome Gio(const std::vector<std::string>& args) const {
        std::vector<std::string> argv{"/usr/bin/gio"};
        argv.insert(argv.end(), args.begin(), args.end());
        return RunChild(argv, Environment("/usr/bin:/bin"), dir.Path());
    }

    std::string Parameters(bool registering) const {
        // Builds the parameter text for registering or removing the program at its temporary path.
        return BuildAssociationParameters(registering, program);
    }

    qvxtest::TempDir dir;
    std::string home = dir / "home";
    std::string data = dir / "data";
    std::string config = dir / "config";
    std::string tools = dir / "tools";
    std::string emptyFolder = dir / "no tools";
    std::string programFolder = dir / "Quillvex DX 日本";
    std::string program = programFolder + "/quillvex";
    std::string launched = dir / "launched";
    std::string refreshLog = dir / "refresh.log";
    std::string desktopFile = data + "/applications/QuillvexDX.desktop";
    std::string packageFile = data + "/mime/packages/quillvex.example-QuillvexDX.xml";
};

TEST_F(BinderyTest, RegistrationWritesTheTypeAndTheEntryThenRefreshes) {
    ChildOutcome outcome = Bindery(Parameters(true));
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");

    EXPECT_EQ(qvxtest::ReadWholeFile(packageFile),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
              "  <mime-type type=\"application/x-quillvexdx\">\n"
              "    <comment>暗号テキストDX ドキュメント</comment>\n"
              "    <glob pattern=\"*.atx2\"/>\n"
              "  </mime-type>\n"
              "</mime-info>\n");
    EXPECT_EQ(qvxtest::ReadWholeFile(desktopFile), "[Desktop Entry]\n"
                                                   "Type=Application\n"
                                                   "Version=1.4\n"
                                                   "Name=QuillvexDX\n"
                                                   "Comment=テキストを暗号化して保存します。\n"
                                                   "Exec=\"" +
                                                       program +
                                                       "\" %f\n"
                                                       "Icon=accessories-text-editor\n"
                                                       "MimeType=application/x-quillvexdx;\n"
                                                       "Terminal=false\n"
                                                       "Categories=Utility;TextEditor;\n");
    // The MIME database is refreshed before the desktop database, each given its folder under the
    // data folder.
    EXPECT_EQ(Lines(qvxtest::ReadWholeFile(refreshLog)),
              (std::vector<std::string>{"update-mime-database|" + data + "/mime",
                                        "update-desktop-database|" + data + "/applications"}));

    // Nothing outside the data folder: the home and configuration folders stay as they were.
    EXPECT_EQ(FilesUnder(data),
              (std::vector<std::string>{"applications/QuillvexDX.desktop",
                                        "mime/packages/quillvex.example-QuillvexDX.xml"}));
    // Registration writes nothing under home, leaves the configuration folder uncreated and adds
    // nothing beside the program.
    EXPECT_TRUE(FilesUnder(home).empty());
    EXPECT_FALSE(fs::exists(config));
    EXPECT_EQ(FilesUnder(programFolder), (std::vector<std::string>{"quillvex"}));
}

TEST_F(BinderyTest, RemovalDeletesTheFilesAndTakesTheEntryOutOfMimeApps) {
    ASSERT_EQ(Bindery(Parameters(true)).status, 0);
    fs::create_directories(config);
    // Each entry naming the desktop file is listed with a comment, an unrelated type and a blank
    // line around it, so removal is checked against lines it must keep.
    qvxtest::WriteWholeFile(config + "/mimeapps.list",
                            "# mine\n"
                            "[Default Applications]\n"
                            "text/plain=gedit.desktop;\n"
                            "application/x-quillvexdx=QuillvexDX.desktop;other.desktop;\n"
                            "\n"
                            "[Added Associations]\n"
                            "application/x-quillvexdx=QuillvexDX.desktop;\n"
                            "image/png=eog.desktop;\n");
    // The log from registration is removed, so the check below sees only the refresh calls made by
    // removal.
    fs::remove(refreshLog);

    ChildOutcome outcome = Bindery(Parameters(false));
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_FALSE(fs::exists(desktopFile));
    EXPECT_FALSE(fs::exists(packageFile));
    // Where the entry shares a line the entry alone is dropped; a line naming only the entry goes;
    // the comment, blank line and other types stay.
    EXPECT_EQ(qvxtest::ReadWholeFile(config + "/mimeapps.list"),
              "# mine\n"
              "[Default Applications]\n"
              "text/plain=gedit.desktop;\n"
              "application/x-quillvexdx=other.desktop;\n"
              "\n"
              "[Added Associations]\n"
              "image/png=eog.desktop;\n");
    EXPECT_EQ(Lines(qvxtest::ReadWholeFile(refreshLog)),
              (std::vector<std::string>{"update-mime-database|" + data + "/mime",
                                        "update-desktop-database|" + data + "/applications"}));

    // Removing again, or removing what never was, is no failure and makes nothing.
    EXPECT_EQ(Bindery(Parameters(false)).status, 0);
    fs::remove_all(data);
    fs::remove_all(config);
    // With the data and configuration folders gone, removal must still succeed and create neither
    // again.
    EXPECT_EQ(Bindery(Parameters(false)).status, 0);
    EXPECT_FALSE(fs::exists(data));
    EXPECT_FALSE(fs::exists(config));
}

std::string PngHeader(uint32_t width, uint32_t height) {
    // The explicit length 16 keeps the zero bytes inside the literal, which would otherwise end
    // the string.
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (uint32_t value : {width, height}) {
        // Width and height are written most significant byte first, so 48 gives the four bytes 0,
        // 0, 0, 48.
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes += static_cast<char>((value >> shift) & 0xFF);
        }
    }
    return bytes + std::string("\x08\x06\0\0\0", 5);
}

// An icon named like the program with .svg or .png always becomes the entry's Icon line, but is
// copied into the hicolor theme only when it is SVG or a square PNG of a theme size: 48x48 is
// copied, 50x50 and 48x32 are not.
TEST_F(BinderyTest, IconBesideTheProgramBecomesTheTypeIcon) {
    struct Case {
        const char* name;
        const char* extension;
        std::string bytes;
        const char* themeFile; // under data/icons/hicolor, or nullptr
    };
    const Case cases[] = {
        {"scalable", ".svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>",
         "scalable/mimetypes/application-x-quillvexdx.svg"},
        {"square PNG of a theme size", ".png", PngHeader(48, 48),
         "48x48/mimetypes/application-x-quillvexdx.png"},
        {"PNG of another size", ".png", PngHeader(50, 50), nullptr},
        {"PNG that is not square", ".png", PngHeader(48, 32), nullptr},
    };
    for (const auto& c : cases) {
        std::string icon = program + c.extension;
        qvxtest::WriteWholeFile(icon, c.bytes);
        ChildOutcome outcome = Bindery(Parameters(true));
        ASSERT_EQ(outcome.status, 0) << c.name << ": " << outcome.err;
        EXPECT_NE(qvxtest::ReadWholeFile(desktopFile).find("\nIcon=" + icon + "\n"),
                  std::string::npos)
            << c.name;
        std::vector<std::string> expected;
        if (c.themeFile) {
            expected.push_back(c.themeFile);
            EXPECT_EQ(qvxtest::ReadWholeFile(data + "/icons/hicolor/" + c.themeFile), c.bytes)
                << c.name;
        }
        EXPECT_EQ(FilesUnder(data + "/icons/hicolor"), expected) << c.name;

        // Removal must also take the theme copy away, leaving nothing under icons; the icon is
        // then deleted so the next case starts without it.
        ASSERT_EQ(Bindery(Parameters(false)).status, 0) << c.name;
        EXPECT_TRUE(FilesUnder(data + "/icons").empty()) << c.name;
        fs::remove(icon);
    }
}

// Four malformed calls: no parameter, an extra argument, a hand-written parameter text, and a
// valid text with its first character changed. Each must exit with 2 and print a reason, and none
// may write the data folder or run a refresh tool.
TEST_F(BinderyTest, BadCallsEndWithTwoAndWriteNothing) {
    std::string badMode = Parameters(true);
    // Only the first character differs from a valid registration text.
    badMode[0] = '5';
    const std::vector<std::vector<std::string>> calls = {
        {BINDERY_BINARY},
        {BINDERY_BINARY, Parameters(true), "extra"},
        {BINDERY_BINARY, "0 quillvex.example QuillvexDX"},
        {BINDERY_BINARY, badMode},
    };
    for (const auto& call : calls) {
        ChildOutcome outcome = RunChild(call, Environment(tools), dir.Path());
        EXPECT_EQ(outcome.status, 2) << call.size();
        EXPECT_FALSE(outcome.err.empty()) << call.size();
    }
    EXPECT_FALSE(fs::exists(data));
    EXPECT_FALSE(fs::exists(refreshLog));
}

// Exit status 1 marks a failure during the work, and the error output names what failed: the
// refresh tool, the blocked data path, or mimeapps.list.
TEST_F(BinderyTest, FailuresEndWithOneAndSayWhy) {
    WriteRefreshTools(3);
    ChildOutcome refresh = Bindery(Parameters(true));
    EXPECT_EQ(refresh.status, 1);
    EXPECT_NE(refresh.err.find("update-mime-database"), std::string::npos) << refresh.err;

    WriteRefreshTools(0);
    fs::remove_all(data);
    // A plain file at the data path stops the bindery from making folders under it.
    qvxtest::WriteWholeFile(data, "a file where the data folder should be");
    ChildOutcome blocked = Bindery(Parameters(true));
    EXPECT_EQ(blocked.status, 1);
    EXPECT_NE(blocked.err.find(data), std::string::npos) << blocked.err;

    // Removal that cannot read mimeapps.list says so and leaves the registration whole.
    fs::remove(data);
    ASSERT_EQ(Bindery(Parameters(true)).status, 0);
    // A folder named mimeapps.list cannot be read as a file; removal must fail, and the desktop
    // entry and type file must remain.
    fs::create_directories(config + "/mimeapps.list");
    ChildOutcome unreadable = Bindery(Parameters(false));
    EXPECT_EQ(unreadable.status, 1);
    EXPECT_NE(unreadable.err.find("mimeapps.list"), std::string::npos) << unreadable.err;
    EXPECT_TRUE(fs::is_directory(config + "/mimeapps.list"));
    EXPECT_TRUE(fs::exists(desktopFile));
    EXPECT_TRUE(fs::exists(packageFile));
}

TEST_F(BinderyTest, MissingDatabaseToolsAreNoFailure) {
    // A PATH holding no refresh tools: registration and removal still succeed and still write and
    // delete the files.
    ChildOutcome outcome = BinderyIn(Parameters(true), emptyFolder);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_TRUE(fs::exists(desktopFile));
    EXPECT_TRUE(fs::exists(packageFile));
    EXPECT_EQ(BinderyIn(Parameters(false), emptyFolder).status, 0);
    EXPECT_FALSE(fs::exists(desktopFile));
}

// Polls every 50 ms for at most 100 tries, about five seconds, then reports whether the file
// appeared.
bool WaitForFile(const std::string& path) {
    for (int i = 0; i < 100 && !fs::exists(path); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return fs::exists(path);
}

// GLib's own readers of the MIME database, mimeapps.list and Exec lines judge the result.
class BinderyDesktopTest : public BinderyTest {
protected:
    void SetUp() override {
        if (!bindertest::SystemHasProgram("gio") ||
            !bindertest::SystemHasProgram("update-mime-database")) {
            // Skipping before the base SetUp means no folder or script is made for a test that
            // cannot run.
            GTEST_SKIP() << "gio or update-mime-database is not installed";
        }
        BinderyTest::SetUp();
    }

    // Removes any earlier record, launches the desktop entry on the document through gio, and
    // returns the lines the program recorded, or nothing if no launch was recorded in time.
    std::vector<std::string> Launch(const std::string& document) {
        fs::remove(launched);
        ChildOutcome outcome = Gio({"launch", desktopFile, document});
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        if (!WaitForFile(launched)) {
            return {};
        }
        return Lines(qvxtest::ReadWholeFile(launched));
    }
};

TEST_F(BinderyDesktopTest, DesktopFindsTheTypeTheDefaultAndTheProgram) {
    std::string document = dir / "メモ 1.atx2";
    qvxtest::WriteWholeFile(document, "not text: \x01\x02\x03");
    // The system folders on PATH let the real update-mime-database build the database gio reads.
    ASSERT_EQ(BinderyIn(Parameters(true), "/usr/bin:/bin").status, 0);

    ChildOutcome type = Gio({"info", "-a", "standard::content-type", document});
    EXPECT_NE(type.out.find("application/x-quillvexdx"), std::string::npos) << type.out;

    std::string problem;
    ASSERT_TRUE(SetAppAsDefaultAll("QuillvexDX", XdgFolders{data, config}, problem)) << problem;
    ChildOutcome mime = Gio({"mime", "application/x-quillvexdx"});
    // The first line of gio's output for the type must begin with the default-application text and
    // name the entry.
    EXPECT_EQ(Lines(mime.out).at(0).find("Default application for"), 0u) << mime.out;
    EXPECT_NE(Lines(mime.out).at(0).find("QuillvexDX.desktop"), std::string::npos) << mime.out;

    // The launch must pass the program path as $0 and the document path, with its space, as one
    // argument.
    EXPECT_EQ(Launch(document), (std::vector<std::string>{program, document}));

    ASSERT_EQ(BinderyIn(Parameters(false), "/usr/bin:/bin").status, 0);
    type = Gio({"info", "-a", "standard::content-type", document});
    // After removal gio no longer reports the type for the document, and the entry is gone from
    // the type's applications.
    EXPECT_EQ(type.out.find("application/x-quillvexdx"), std::string::npos) << type.out;
    mime = Gio({"mime", "application/x-quillvexdx"});
    EXPECT_EQ(mime.out.find("QuillvexDX.desktop"), std::string::npos) << mime.out;
}

TEST_F(BinderyTest, DesktopEntryPassesTheValidator) {
    if (!bindertest::SystemHasProgram("desktop-file-validate")) {
        GTEST_SKIP() << "desktop-file-validate is not installed";
    }
    // Folder names with quotes, a dollar sign, a backslash, backticks, a percent sign and shell
    // punctuation must each give an entry the validator accepts with no output at all.
    for (std::string name : {"Quillvex DX 日本", "it's", "say \"hi\"", "$HOME", "back\\slash",
                             "`tick`", "100%", "a;b&c|d<e>f"}) {
        // program is reassigned for each name, so Parameters builds the path inside that folder.
        program = dir / name + "/quillvex";
        fs::create_directories(dir / name);
        ASSERT_EQ(Bindery(Parameters(true)).status, 0) << name;
        ChildOutcome check = RunChild({"/usr/bin/desktop-file-validate", desktopFile},
                                      Environment(tools), dir.Path());
        EXPECT_EQ(check.status, 0) << name << ": " << check.out << check.err;
        EXPECT_EQ(check.out, "") << name;
    }
}

TEST_F(BinderyDesktopTest, ExecLineStartsProgramsWithAwkwardPaths) {
    // '%' is left out: GLib checks that the program exists before it undoes "%%".
    for (std::string name : {"two  spaces", "it's", "say \"hi\"", "$HOME", "back\\slash", "`tick`",
                             "a;b&c|d", "日本語"}) {
        std::string folder = dir / name;
        fs::create_directories(folder);
        program = folder + "/quillvex";
        // Each folder gets its own recording script, so the launch shows that the Exec line's
        // quoting brings back the exact program path.
        WriteScript(program, "printf '%s\\n' \"$0\" \"$@\" > '" + launched + ".part' && mv '" +
                                 launched + ".part' '" + launched + "'\n");
        ChildOutcome outcome = Bindery(Parameters(true));
        ASSERT_EQ(outcome.status, 0) << name << ": " << outcome.err;
        std::string document = dir / "doc.atx2";
        EXPECT_EQ(Launch(document), (std::vector<std::string>{program, document})) << name;
    }
}

} // namespace
