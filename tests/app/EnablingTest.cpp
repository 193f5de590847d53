/*
 * Tests check which command IDs the idle pass enables, and which marks it shows, for several
 * editor states. SetUp gives every ID in kLaterCommands an empty handler so those commands follow
 * their enabling rules rather than being off for lack of a handler. SetUp also clears the
 * clipboard so Paste starts disabled. Disabled() scans the whole range cmd::First to cmd::Last, so
 * each test compares the complete set of disabled IDs, and any unexpected change shows up.
 */
#include "app/CommandIds.h"
#include "tests/app/WindowFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <set>

namespace apptest {
namespace {

// The commands whose handlers later parts of the program bring; here each gets one that does
// nothing, so their rules can be seen.
constexpr int kLaterCommands[] = {40001, 40002, 40003, 40004, 40005, 40006, 40007, 40008, 40017,
                                  40018, 40019, 40020, 40022, 40023, 40024, 40041, 40042};

class EnablingTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        QApplication::clipboard()->clear();
        for (int id : kLaterCommands)
            window->SetCommandHandler(id, [] {});
    }

    // Gathers every ID in the range whose action is currently disabled.
    std::set<int> Disabled() const {
        std::set<int> ids;
        for (int id = cmd::First; id <= cmd::Last; ++id)
            if (!Enabled(id))
                ids.insert(id);
        return ids;
    }

    // Typing "abc" marks the document modified and makes undo available. The selection covers
    // "ab", and the clipboard holds text so Paste has something to enable on.
    void TypeAndSelect() {
        Editor().setFocus();
        QTest::keyClicks(&Editor(), "abc");
        Select(0, 2);
        QApplication::clipboard()->setText("clip");
    }
};

TEST_F(EnablingTest, EmptyUntitledDocument) {
    Idle();
    EXPECT_EQ(Disabled(), (std::set<int>{40003, 40006, 40008, 40010, 40011, 40012, 40013, 40014,
                                         40015, 40016, 40017, 40018, 40019}));
}

TEST_F(EnablingTest, EditedTextWithASelection) {
    TypeAndSelect();
    Idle();
    EXPECT_EQ(Disabled(), (std::set<int>{40006, 40008, 40011}));
    // After an undo, the next idle pass must enable Redo.
    Editor().undo();
    Idle();
    EXPECT_TRUE(Enabled(cmd::Redo));
}

TEST_F(EnablingTest, ViewOnlyWithASelection) {
    TypeAndSelect();
    window->OnCommand(cmd::ViewOnly);
    Idle();
    // Copy and Paste stay (Paste follows the clipboard only); every change is disabled.
    EXPECT_EQ(Disabled(), (std::set<int>{40006, 40008, 40011, 40012, 40014, 40019, 40021, 40022,
                                         40023, 40024, 40025, 40026, 40027, 40028, 40029, 40030,
                                         40031, 40032, 40033, 40034, 40035, 40036, 40037}));
    EXPECT_EQ(ShownMark(cmd::ViewOnly), Mark::On);
    EXPECT_TRUE(Editor().isReadOnly());
}

// Without a selection, Copy is off in view-only mode while Paste and Select All stay on. Toggling
// the mode a second time clears both the mark and the editor's read-only state.
TEST_F(EnablingTest, ViewOnlyWithoutSelectionDisablesCopy) {
    TypeAndSelect();
    Select(1, 1);
    window->OnCommand(cmd::ViewOnly);
    Idle();
    EXPECT_FALSE(Enabled(cmd::Copy));
    EXPECT_TRUE(Enabled(cmd::Paste));
    EXPECT_TRUE(Enabled(cmd::SelectAll));
    window->OnCommand(cmd::ViewOnly);
    Idle();
    EXPECT_EQ(ShownMark(cmd::ViewOnly), Mark::Off);
    EXPECT_FALSE(Editor().isReadOnly());
}

TEST_F(EnablingTest, SaveFollowsTheModifiedFlag) {
    TypeAndSelect();
    Idle();
    EXPECT_TRUE(Enabled(cmd::Save));
    // Clearing the modified flag alone is enough to disable Save on the next pass.
    Editor().SetModify(false);
    Idle();
    EXPECT_FALSE(Enabled(cmd::Save));
}

TEST_F(EnablingTest, CommandsWithoutHandlerAreDisabled) {
    // Removing the handlers makes these commands disabled on the next idle pass.
    for (int id : kLaterCommands)
        window->SetCommandHandler(id, nullptr);
    TypeAndSelect();
    Idle();
    for (int id : kLaterCommands) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(Enabled(id));
    }
    // A disabled command does nothing, whichever way it arrives.
    int runs = 0;
    // The handler is set after the idle pass, so the command is still disabled when it is sent,
    // and the handler never runs.
    window->SetCommandHandler(cmd::ImportA, [&] { ++runs; });
    window->OnCommand(cmd::ImportA);
    EXPECT_EQ(runs, 0);
}

TEST_F(EnablingTest, RememberFontIsMarkedByTheSettingsFlag) {
    Idle();
    EXPECT_EQ(ShownMark(cmd::RememberFont), Mark::Off);
    // Only the low bit is the flag behind this mark: 0x6 turns into 0x7, and the other bits are
    // kept.
    window->Settings().flags = 0x6;
    window->OnCommand(cmd::RememberFont);
    Idle();
    EXPECT_EQ(ShownMark(cmd::RememberFont), Mark::On);
    EXPECT_EQ(window->Settings().flags, 0x7u); // the other bits stay
}

TEST_F(EnablingTest, TheIdlePassRunsOnceAfterEventsAndBeforeAMenuOpens) {
    Editor().setFocus();
    QTest::keyClicks(&Editor(), "xyz");
    // Not yet: the pass waits for the event loop.
    EXPECT_FALSE(Enabled(cmd::Undo));
    QTRY_VERIFY(Enabled(cmd::Undo));
    EXPECT_EQ(window->PositionPane().text(), QString::fromUtf8("1行、4列"));

    Select(0, 1);
    QMenu* edit = nullptr;
    for (QObject* o : Action(cmd::Cut).associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(o))
            edit = menu;
    ASSERT_NE(edit, nullptr);
    EXPECT_FALSE(Enabled(cmd::Cut));
    // Emitting aboutToShow on the menu that holds Cut runs the pass at once, without waiting for
    // the event loop.
    emit edit->aboutToShow();
    EXPECT_TRUE(Enabled(cmd::Cut));
}

} // namespace
} // namespace apptest
