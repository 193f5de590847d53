/*
 * Tests RunAssociationTool, which starts an executable named bindery from a given folder, or
 * beside the running program when that folder is empty, with a fixed environment and the parameter
 * text as its only argument, then returns its exit status or throws AssociationToolError or
 * orlo::FileError. A derived fixture drives RegisterFileAssociation and RemoveFileAssociation,
 * which add a default-application step in the XDG folders and turn every failure into a result and
 * message. Each test owns its temporary folders, and the child's HOME, XDG folders and PATH all
 * point inside them.
 */
#include "settings/AssociationTool.h"
#include "settings/AssociationCommands.h"
#include "settings/AssociationMessages.h"
#include "settings/AssociationParameters.h"
#include "tests/bindery/ChildRun.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using bindertest::WriteScript;

// SetUp creates the tool folder, home and an empty PATH folder; data and config are left missing
// so tests can check whether a command created them.
class AssociationToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(toolFolder);
        fs::create_directories(home);
        fs::create_directories(noTools);
    }

    // A stand-in tool with the given shell body.
    void WriteTool(const std::string& body) { WriteScript(toolFolder + "/bindery", body); }

    AssociationToolLaunch Launch() const {
        return AssociationToolLaunch{toolFolder, Environment()};
    }
    // These are the child's only variables; PATH names an empty folder, so nothing outside the
    // tool folder is found through it, and QVX_TOOL_MARK exists only here, telling the child's
    // environment apart from the test process's.
    std::vector<std::string> Environment() const {
        return {"HOME=" + home, "XDG_DATA_HOME=" + data, "XDG_CONFIG_HOME=" + config,
                "PATH=" + noTools, "QVX_TOOL_MARK=child only"};
    }

    // Declared before the path members because they are built from it, and members are initialised
    // in declaration order.
    qvxtest::TempDir dir;
    std::string toolFolder = dir / "tool folder";
    std::string home = dir / "home";
    std::string data = dir / "data";
    std::string config = dir / "config";
    std::string noTools = dir / "no tools";
    std::string record = dir / "record";
};

TEST_F(AssociationToolTest, HandsTheTextOverAsOneArgumentWithoutAShell) {
    // A shell given this text would split it, expand the variable and run the commands.
    const std::string parameters =
        BuildAssociationParameters(true, dir / "a b/$(touch pwned)/`touch pwned2`;x $HOME\\q");
    // The script records its argument count, the marker variable and its first argument; a count
    // of 1 with the whole text back shows the text arrived unsplit and unexpanded.
    WriteTool("printf '%s|%s|%s' \"$#\" \"$QVX_TOOL_MARK\" \"$1\" > '" + record + "'\n");
    EXPECT_EQ(RunAssociationTool(parameters, Launch()), 0);
    EXPECT_EQ(qvxtest::ReadWholeFile(record), "1|child only|" + parameters);
    // The marker must be absent from the test process, so the variable list went to the child
    // only.
    EXPECT_EQ(std::getenv("QVX_TOOL_MARK"), nullptr);
    // The relative name checks the current working directory, the absolute one the temporary
    // folder.
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_FALSE(fs::exists(dir / "pwned"));
}

TEST_F(AssociationToolTest, ReturnsTheExitStatus) {
    // 255 is the largest status a process can report.
    for (int status : {0, 1, 7, 255}) {
        WriteTool("exit " + std::to_string(status) + "\n");
        EXPECT_EQ(RunAssociationTool("x", Launch()), status);
    }
}

TEST_F(AssociationToolTest, FailuresToGetAStatusRaiseTheirMessages) {
    auto expectToolError = [&](AssociationToolError::Reason reason, const char* message,
                               const char* name) {
        try {
            RunAssociationTool("x", Launch());
            ADD_FAILURE() << name << ": no error";
        } catch (const AssociationToolError& e) {
            EXPECT_EQ(e.reason, reason) << name;
            EXPECT_EQ(e.message, message) << name;
            EXPECT_EQ(e.code, 2) << name;
        }
    };
    expectToolError(AssociationToolError::NotStarted, AssociationMessages::ToolStartFailed,
                    "missing tool");

    // Written without WriteScript, so the file lacks the execute bit and starting it fails like a
    // missing tool.
    qvxtest::WriteWholeFile(toolFolder + "/bindery", "#!/bin/sh\nexit 0\n");
    expectToolError(AssociationToolError::NotStarted, AssociationMessages::ToolStartFailed,
                    "not executable");

    // The shell kills itself with SIGKILL, so the process ends by a signal and has no exit status
    // to return.
    WriteTool("kill -KILL $$\n");
    expectToolError(AssociationToolError::StatusUnknown, AssociationMessages::ResultUnknown,
                    "killed by a signal");
}

TEST_F(AssociationToolTest, ToolPathThatIsAFolderRaisesTheFileError) {
    // A folder at the tool's path is reported as a file error naming that path, not as a start
    // failure.
    fs::create_directories(toolFolder + "/bindery");
    try {
        RunAssociationTool("x", Launch());
        ADD_FAILURE() << "no error";
    } catch (const orlo::FileError& e) {
        EXPECT_EQ(e.code, orlo::FileError::NotFile);
        EXPECT_EQ(e.message,
                  orlo::FileError(orlo::FileError::NotFile, toolFolder + "/bindery").message);
    }
}

TEST_F(AssociationToolTest, FindsTheToolBesideTheExecutable) {
    // The real bindery lies beside the test program; a bad call ends with its usage status.
    AssociationToolLaunch launch{std::string(), Environment()};
    EXPECT_EQ(RunAssociationTool("not nine fields", launch), 2);
}

class AssociationCommandsTest : public AssociationToolTest {
protected:
    // realTool clears the folder so the bindery beside the test program runs; otherwise the
    // fixture's script folder is used.
    AssociationSetup Setup(bool realTool) const {
        AssociationSetup setup;
        setup.launch = Launch();
        if (realTool) {
            setup.launch.toolFolder.clear();
        }
        setup.executablePath = program;
        setup.folders = XdgFolders{data, config};
        return setup;
    }

    // Has spaces and non-ASCII letters, which the desktop file's Exec line must keep inside
    // quotes.
    std::string program = dir / "Quillvex DX 日本/quillvex";
    std::string desktopFile = data + "/applications/QuillvexDX.desktop";
};

TEST_F(AssociationCommandsTest, RegistrationMakesTheDefaultAndRemovalUndoesIt) {
    AssociationOutcome registered = RegisterFileAssociation(Setup(true));
    EXPECT_EQ(registered.result, AssociationResult::Registered);
    EXPECT_EQ(registered.message, "関連付けを行いました。");
    EXPECT_TRUE(registered.Succeeded());
    EXPECT_NE(qvxtest::ReadWholeFile(desktopFile).find("Exec=\"" + program + "\" %f\n"),
              std::string::npos);
    EXPECT_EQ(qvxtest::ReadWholeFile(config + "/mimeapps.list"),
              "[Default Applications]\napplication/x-quillvexdx=QuillvexDX.desktop;\n");

    AssociationOutcome removed = RemoveFileAssociation(Setup(true));
    EXPECT_EQ(removed.result, AssociationResult::Removed);
    EXPECT_EQ(removed.message, "関連付けを解除しました。");
    EXPECT_FALSE(fs::exists(desktopFile));
    EXPECT_EQ(qvxtest::ReadWholeFile(config + "/mimeapps.list"), "[Default Applications]\n");
    // Nothing is written under HOME: both steps use only the XDG data and config folders.
    EXPECT_TRUE(fs::is_empty(home));
}

TEST_F(AssociationCommandsTest, FailingToolGivesTheCommandsMessageAndNoDefaultStep) {
    WriteTool("exit 1\n");
    AssociationOutcome registered = RegisterFileAssociation(Setup(false));
    EXPECT_EQ(registered.result, AssociationResult::RegistrationFailed);
    EXPECT_EQ(registered.message, "関連付けが失敗しました。");
    // A nonzero status ends registration before the default step, so the config folder is never
    // created.
    EXPECT_FALSE(fs::exists(config));

    AssociationOutcome removed = RemoveFileAssociation(Setup(false));
    EXPECT_EQ(removed.result, AssociationResult::RemovalFailed);
    EXPECT_EQ(removed.message, "関連付けの解除が失敗しました。");
}

TEST_F(AssociationCommandsTest, DefaultStepFailsWhenTheToolRegisteredNothing) {
    // The tool reports success but writes no desktop file, so the default step finds no entry and
    // the command still fails, writing no list.
    WriteTool("exit 0\n");
    AssociationOutcome registered = RegisterFileAssociation(Setup(false));
    EXPECT_EQ(registered.result, AssociationResult::RegistrationFailed);
    EXPECT_EQ(registered.message, "関連付けが失敗しました。");
    EXPECT_FALSE(fs::exists(config + "/mimeapps.list"));
}

TEST_F(AssociationCommandsTest, ToolProblemsGiveTheirOwnMessages) {
    struct Case {
        const char* name;
        void (*prepare)(const std::string& toolFolder);
        AssociationResult result;
        std::string message;
    };
    const Case cases[] = {
        {"missing tool", [](const std::string&) {}, AssociationResult::ToolNotStarted,
         "関連付け補助ツールの起動に失敗しました。"},
        {"killed tool",
         [](const std::string& folder) { WriteScript(folder + "/bindery", "kill -KILL $$\n"); },
         AssociationResult::ResultUnknown, "関連付けの結果が不明です。"},
        {"folder in the tool's place",
         [](const std::string& folder) { fs::create_directories(folder + "/bindery"); },
         AssociationResult::OtherError,
         orlo::FileError(orlo::FileError::NotFile, toolFolder + "/bindery").message},
    };
    for (const auto& c : cases) {
        // Each case starts from an empty tool folder, since the previous case's script or folder
        // would otherwise remain.
        fs::remove_all(toolFolder);
        fs::create_directories(toolFolder);
        c.prepare(toolFolder);
        // Registering and removing must map the same tool problem to the same result and message.
        for (bool registering : {true, false}) {
            AssociationOutcome outcome = registering ? RegisterFileAssociation(Setup(false))
                                                     : RemoveFileAssociation(Setup(false));
            EXPECT_EQ(outcome.result, c.result) << c.name;
            EXPECT_EQ(outcome.message, c.message) << c.name;
            EXPECT_FALSE(outcome.Succeeded()) << c.name;
        }
    }
}

} // namespace
