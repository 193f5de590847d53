// A real main window on the offscreen platform, its settings database in a temporary folder and
// its prompts scripted; helpers to fill the editor and run the idle pass.
#pragma once

#include "app/CMainWnd.h"
#include "app/RtfCtrl.h"
#include "tests/app/ScriptedPrompts.h"
#include "tests/support/TempDir.h"

#include <QAction>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace apptest {

class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override { OpenWindow(); }
    void TearDown() override { window.reset(); }

    std::string SettingsPath() const { return dir / "QUILLVEX.sqlite3"; }

    // Opens (another) window on the same settings file; the earlier one is destroyed first.
    void OpenWindow();
    // Closes the window through its close sequence.
    void CloseWindow();

    RtfCtrl& Editor() const { return window->Editor(); }
    QAction& Action(int id) const { return *window->Action(id); }
    // Runs the idle pass now, as the event loop would after the last event.
    void Idle() const { window->RunIdleUpdate(); }
    void Select(int from, int to) const;
    // Replaces the content with the RTF text, as a reader fills a document.
    void LoadRtf(const char* rtf) const;
    // The state the idle pass shows for a command: enabled, and its mark.
    bool Enabled(int id) const { return window->Action(id)->isEnabled(); }
    Mark ShownMark(int id) const;

    qvxtest::TempDir dir;
    ScriptedPrompts prompts;
    std::unique_ptr<CMainWnd> window;
};

} // namespace apptest
