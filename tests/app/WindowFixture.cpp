/*
 * Implements the fixture's helpers: opening a fresh window on the fixture's settings file and
 * prompts, closing it, moving the selection, loading RTF text, and reading the mark an action
 * shows.
 */
#include "tests/app/WindowFixture.h"

#include "app/TriStateToolButton.h"
#include "richtext/RtfReader.h"

#include <QTest>

namespace apptest {

void WindowFixture::OpenWindow() {
    // Any earlier window is destroyed before the new one opens the same settings file.
    window.reset();
    window = std::make_unique<CMainWnd>(SettingsPath(), prompts);
    ASSERT_TRUE(window->Create());
    window->show();
    // Waits until the offscreen platform has exposed the window, then runs one idle pass so the
    // toolbar and panes start in step with the document.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    Idle();
}

void WindowFixture::CloseWindow() {
    // close returns false if the close sequence refused, which fails the test.
    ASSERT_TRUE(window->close());
}

void WindowFixture::Select(int from, int to) const {
    QTextCursor cursor = Editor().textCursor();
    cursor.setPosition(from);
    // KeepAnchor leaves the anchor at from, so a from greater than to gives a backward selection.
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    Editor().setTextCursor(cursor);
}

void WindowFixture::LoadRtf(const char* rtf) const {
    // The reader fills the editor's document directly; the caret then goes back to the start.
    ASSERT_TRUE(richtext::RtfReader::Read(QByteArray(rtf), *Editor().document()));
    Select(0, 0);
}

Mark WindowFixture::ShownMark(int id) const {
    const QAction* action = window->Action(id);
    // Actions that cannot be checked show no mark; the indeterminate test comes before isChecked
    // so a mixed state is never reported as On or Off.
    if (!action->isCheckable())
        return Mark::None;
    if (TriStateToolButton::IsIndeterminate(action))
        return Mark::Indeterminate;
    return action->isChecked() ? Mark::On : Mark::Off;
}

} // namespace apptest
