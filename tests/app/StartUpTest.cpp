/*
 * Tests the application's start-up with a temporary settings database and scripted prompts.
 * StartUp takes the arguments, a function that yields the database path, and the prompts. It
 * returns the shown main window, or null after a single Stop box when the settings cannot be
 * prepared or the path cannot be found.
 */
#include "app/CMainWnd.h"
#include "app/CMyApp.h"
#include "orlo/Error.h"
#include "tests/app/ScriptedPrompts.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <filesystem>
#include <gtest/gtest.h>

namespace apptest {
namespace {

TEST(StartUpTest, ShowsTheUntitledDocument) {
    qvxtest::TempDir dir;
    ScriptedPrompts prompts;
    auto window = CMyApp::StartUp(
        {"-flag"}, [&] { return dir / "QUILLVEX.sqlite3"; }, prompts);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("無題 - Quillvex DX"));
    // A normal start must show no message box at all.
    EXPECT_TRUE(prompts.boxes.empty());
    EXPECT_TRUE(std::filesystem::exists(dir / "QUILLVEX.sqlite3"));
}

TEST(StartUpTest, SettingsThatCannotBeOpenedEndStartUpWithAStopBox) {
    qvxtest::TempDir dir;
    // A folder where the database file should be cannot be opened as a database.
    std::filesystem::create_directory(dir / "QUILLVEX.sqlite3");
    ScriptedPrompts prompts;
    auto window = CMyApp::StartUp(
        {}, [&] { return dir / "QUILLVEX.sqlite3"; }, prompts);
    EXPECT_EQ(window, nullptr);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    const ShownBox& box = prompts.boxes[0];
    EXPECT_EQ(box.text, QString::fromUtf8("設定ファイルの初期化に失敗。"));
    EXPECT_EQ(box.caption, QString::fromUtf8("エラー [Quillvex DX]"));
    EXPECT_EQ(box.icon, PromptIcon::Stop);
    EXPECT_EQ(box.buttons, PromptButtons::Ok);
    // The box is expected without an owner window, since start-up failed before returning one.
    EXPECT_FALSE(box.hasOwner);
    // Either no top-level widget remains or none of them is visible: a failed start must leave
    // nothing on screen.
    EXPECT_TRUE(QApplication::topLevelWidgets().empty() ||
                std::none_of(QApplication::topLevelWidgets().begin(),
                             QApplication::topLevelWidgets().end(),
                             [](QWidget* w) { return w->isVisible(); }));
}

TEST(StartUpTest, AnErrorFindingTheSettingsIsShownTheSameWay) {
    ScriptedPrompts prompts;
    auto window = CMyApp::StartUp(
        {}, []() -> std::string { throw orlo::FileError(orlo::FileError::NotFile); }, prompts);
    EXPECT_EQ(window, nullptr);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    // The box text must equal the exception's own message exactly.
    EXPECT_EQ(prompts.boxes[0].text.toStdString(),
              orlo::FileError(orlo::FileError::NotFile).message);
    EXPECT_EQ(prompts.boxes[0].icon, PromptIcon::Stop);
}

} // namespace
} // namespace apptest
