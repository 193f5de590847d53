/*
 * Tests send formatting and editing commands to the main window through window->OnCommand and then
 * read the editor's QTextDocument directly, so each result is checked in Qt's own terms. The
 * EditingTest fixture writes paragraph indents and numbering through the rich-text ParaFormat
 * layer and reads character formats back from Qt, so a test can set up through one layer and check
 * through the other. Marks are read with ShownMark only after Idle(), because the idle pass is
 * what refreshes them. Colour and font dialogs are replaced by scripted prompts: answers are
 * queued beforehand, and the starting values each dialog received are recorded.
 */
#include "app/CommandIds.h"
#include "richtext/SelectionFormat.h"
#include "tests/app/WindowFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <QTextList>

using namespace richtext;

namespace apptest {
namespace {

class EditingTest : public WindowFixture {
protected:
    // The Qt format of the character at position (the one after it), read without the
    // rich-text layer.
    QTextCharFormat CharAt(int position) const {
        QTextCursor c(Editor().document());
        // QTextCursor::charFormat reports the character before the cursor, hence the +1. For
        // example, CharAt(0) puts the cursor at 1 and so reads the first character.
        c.setPosition(position + 1);
        return c.charFormat();
    }
    // Any weight at or above QFont::Bold counts as bold, so heavier weights pass as well.
    bool BoldAt(int position) const { return CharAt(position).fontWeight() >= QFont::Bold; }

    // Collapsing the selection onto the block's start makes SetParaFormat change that one
    // paragraph only. The mask limits the write to the start indent and the offset, so the
    // paragraph's other properties stay as they were.
    void SetIndents(int block, int32_t start, int32_t offset) const {
        const QTextBlock b = Editor().document()->findBlockByNumber(block);
        Select(b.position(), b.position());
        ParaFormat f;
        f.dwMask = PFM_STARTINDENT | PFM_OFFSET;
        f.dxStartIndent = start;
        f.dxOffset = offset;
        Editor().SetParaFormat(f);
    }
    // Reads back through richtext::GetParaFormat rather than Qt, so the pair comes in the same
    // units that SetIndents wrote.
    std::pair<int32_t, int32_t> IndentsOf(int block) const {
        const QTextBlock b = Editor().document()->findBlockByNumber(block);
        QTextCursor c(b);
        const ParaFormat f = richtext::GetParaFormat(c);
        return {f.dxStartIndent, f.dxOffset};
    }
    // Same approach as SetIndents: a caret at the block's start, and a mask that allows only the
    // numbering to change.
    void SetNumbering(int block, uint16_t numbering) const {
        const QTextBlock b = Editor().document()->findBlockByNumber(block);
        Select(b.position(), b.position());
        ParaFormat f;
        f.dwMask = PFM_NUMBERING;
        f.wNumbering = numbering;
        Editor().SetParaFormat(f);
    }
    // The list style of a paragraph as Qt holds it; 0 when it is in no list.
    int ListStyleOf(int block) const {
        const QTextList* list = Editor().document()->findBlockByNumber(block).textList();
        return list ? int(list->format().style()) : 0;
    }
    // Spans the whole text as the rich-text layer counts it.
    void SelectAllText() const { Select(0, Editor().TextLength()); }
};

// The text "ab" is plain, "cd" is bold and "ef" is plain. Across all six characters the mark is
// indeterminate, the first Bold makes every character bold, and the second makes every character
// plain again.
TEST_F(EditingTest, BoldOnAPartlyBoldSelectionThenAgain) {
    LoadRtf("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 ab{\\b cd}ef\\par}");
    Select(0, 6);
    Idle();
    EXPECT_EQ(ShownMark(cmd::Bold), Mark::Indeterminate);
    window->OnCommand(cmd::Bold);
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(BoldAt(i)) << i;
    Idle();
    EXPECT_EQ(ShownMark(cmd::Bold), Mark::On);
    window->OnCommand(cmd::Bold);
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(BoldAt(i)) << i;
    Idle();
    EXPECT_EQ(ShownMark(cmd::Bold), Mark::Off);
    // The command must give keyboard focus back to the editor.
    EXPECT_TRUE(Editor().hasFocus());
}

// With nothing selected, Italic and the Ctrl+U shortcut apply only to characters typed afterwards.
// "ab" at 0 and 1 keeps its format, and "cd" at 2 and 3 takes both effects.
TEST_F(EditingTest, EffectsWithAnEmptySelectionApplyToTheTextTypedNext) {
    Editor().setFocus();
    QTest::keyClicks(&Editor(), "ab");
    window->OnCommand(cmd::Italic);
    Idle();
    QTest::keyClick(&Editor(), Qt::Key_U, Qt::ControlModifier);
    // Lets the Ctrl+U shortcut be delivered before typing continues.
    QApplication::processEvents();
    QTest::keyClicks(&Editor(), "cd");
    EXPECT_FALSE(CharAt(1).fontItalic());
    EXPECT_TRUE(CharAt(2).fontItalic());
    EXPECT_TRUE(CharAt(3).fontUnderline());
    // A real selection changes only its own characters: "cd" gets strikeout and "ab" does not.
    Select(2, 4);
    window->OnCommand(cmd::Strikeout);
    EXPECT_TRUE(CharAt(3).fontStrikeOut());
    EXPECT_FALSE(CharAt(1).fontStrikeOut());
}

// One row of the indent table: the paragraph's start indent and offset before the command, the
// command to send, and the pair expected afterwards, all in twips.
struct IndentCase {
    int32_t start, offset;
    int command;
    int32_t wantStart, wantOffset;
};

class IndentTest : public EditingTest, public ::testing::WithParamInterface<IndentCase> {};

// Checks the result twice: once through the rich-text layer and once as the block format Qt
// stores.
TEST_P(IndentTest, OneParagraph) {
    const IndentCase& c = GetParam();
    Editor().setPlainText("one paragraph");
    SetIndents(0, c.start, c.offset);
    Select(3, 3);
    window->OnCommand(c.command);
    EXPECT_EQ(IndentsOf(0), std::make_pair(c.wantStart, c.wantOffset));
    // Qt holds them as margin and first-line indent in pixels (15 twips each).
    const QTextBlockFormat qt = Editor().document()->begin().blockFormat();
    // Example: the row {0, 400, IndentMore} expects 400 and 400, so leftMargin is 800/15 ≈ 53.3 px
    // and textIndent is -400/15 ≈ -26.7 px.
    EXPECT_DOUBLE_EQ(qt.leftMargin(), (c.wantStart + c.wantOffset) / 15.0);
    EXPECT_DOUBLE_EQ(qt.textIndent(), -c.wantOffset / 15.0);
}

// Each IndentMore row adds 400 to the start indent and keeps the offset. IndentLess subtracts 400
// from starts of 800 and 400 with the offset kept. The rows {200,0} and {0,0} end at start 0 with
// offsets 200 and 400, and {400,-400} ends at 0,0.
INSTANTIATE_TEST_SUITE_P(WorkedValues, IndentTest,
                         ::testing::Values(IndentCase{800, 0, cmd::IndentLess, 400, 0},
                                           IndentCase{400, 0, cmd::IndentLess, 0, 0},
                                           IndentCase{200, 0, cmd::IndentLess, 0, 200},
                                           IndentCase{0, 0, cmd::IndentLess, 0, 400},
                                           IndentCase{400, -400, cmd::IndentLess, 0, 0},
                                           IndentCase{800, -400, cmd::IndentLess, 400, -400},
                                           IndentCase{0, 400, cmd::IndentMore, 400, 400},
                                           IndentCase{0, 0, cmd::IndentMore, 400, 0},
                                           IndentCase{400, -400, cmd::IndentMore, 800, -400}));

// IndentLess on a paragraph with no indent produces a 400-twip hanging offset rather than a
// negative start. IndentMore then raises the start and keeps that offset.
TEST_F(EditingTest, DecreaseThenIncreaseOnAParagraphWithoutIndent) {
    Editor().setPlainText("text");
    window->OnCommand(cmd::IndentLess);
    EXPECT_EQ(IndentsOf(0), std::make_pair(0, 400));
    window->OnCommand(cmd::IndentMore);
    EXPECT_EQ(IndentsOf(0), std::make_pair(400, 400));
}

// When two selected paragraphs differ, both are set to one shared result: 0,0 or 400,0 when their
// offsets differ, and 400,0 or 0,400 when only their starts differ.
TEST_F(EditingTest, IndentsOverParagraphsThatDiffer) {
    Editor().setPlainText("first\nsecond");
    SetIndents(0, 400, 0);
    SetIndents(1, 400, -400);
    SelectAllText();
    window->OnCommand(cmd::IndentLess); // offsets differ: both reset
    EXPECT_EQ(IndentsOf(0), std::make_pair(0, 0));
    EXPECT_EQ(IndentsOf(1), std::make_pair(0, 0));

    SetIndents(0, 400, -400);
    SetIndents(1, 800, 0);
    SelectAllText();
    window->OnCommand(cmd::IndentMore); // offsets differ
    EXPECT_EQ(IndentsOf(0), std::make_pair(400, 0));
    EXPECT_EQ(IndentsOf(1), std::make_pair(400, 0));

    SetIndents(0, 400, 0);
    SetIndents(1, 800, 0);
    SelectAllText();
    window->OnCommand(cmd::IndentMore); // same offset, different starts
    EXPECT_EQ(IndentsOf(0), std::make_pair(400, 0));
    EXPECT_EQ(IndentsOf(1), std::make_pair(400, 0));

    // Only block 1 needs resetting, because block 0 is still 400,0 from the step before.
    SetIndents(1, 800, 0);
    SelectAllText();
    window->OnCommand(cmd::IndentLess); // same offset, different starts
    EXPECT_EQ(IndentsOf(0), std::make_pair(0, 400));
    EXPECT_EQ(IndentsOf(1), std::make_pair(0, 400));
}

TEST_F(EditingTest, BulletsOnNumberedParagraphsThenAgain) {
    Editor().setPlainText("one\ntwo\nthree");
    SetNumbering(0, PFN_ARABIC);
    SetNumbering(1, PFN_ARABIC);
    // The span 1 to 5 runs from inside "one" (0 to 2), across the separator at 3, and into "two"
    // (from 4). It therefore touches blocks 0 and 1 and leaves block 2 out.
    Select(1, 5);
    Idle();
    EXPECT_EQ(ShownMark(cmd::Numbering), Mark::On);
    EXPECT_EQ(ShownMark(cmd::Bullets), Mark::Off);
    // Bullets replaces the existing numbering with a disc list rather than adding to it, and a
    // second Bullets removes the list altogether.
    window->OnCommand(cmd::Bullets);
    EXPECT_EQ(ListStyleOf(0), int(QTextListFormat::ListDisc));
    EXPECT_EQ(ListStyleOf(1), int(QTextListFormat::ListDisc));
    EXPECT_EQ(ListStyleOf(2), 0);
    Idle();
    EXPECT_EQ(ShownMark(cmd::Bullets), Mark::On);
    window->OnCommand(cmd::Bullets);
    EXPECT_EQ(ListStyleOf(0), 0);
    EXPECT_EQ(ListStyleOf(1), 0);
    Idle();
    EXPECT_EQ(ShownMark(cmd::Bullets), Mark::Off);
}

// One bulleted paragraph next to a plain one makes both list marks indeterminate, and Numbering
// then puts every selected paragraph into a decimal list.
TEST_F(EditingTest, MixedNumberingIsIndeterminateAndSwitchesOn) {
    Editor().setPlainText("one\ntwo");
    SetNumbering(0, PFN_BULLET);
    SelectAllText();
    Idle();
    EXPECT_EQ(ShownMark(cmd::Bullets), Mark::Indeterminate);
    EXPECT_EQ(ShownMark(cmd::Numbering), Mark::Indeterminate);
    window->OnCommand(cmd::Numbering);
    EXPECT_EQ(ListStyleOf(0), int(QTextListFormat::ListDecimal));
    EXPECT_EQ(ListStyleOf(1), int(QTextListFormat::ListDecimal));
}

// Sending an alignment twice leaves it set; unlike a character effect, it does not toggle.
TEST_F(EditingTest, AlignmentSetsNeverSwitchesOff) {
    Editor().setPlainText("one\ntwo");
    SelectAllText();
    window->OnCommand(cmd::AlignCenter);
    window->OnCommand(cmd::AlignCenter);
    for (QTextBlock b = Editor().document()->begin(); b.isValid(); b = b.next())
        EXPECT_TRUE(b.blockFormat().alignment() & Qt::AlignHCenter);
    Idle();
    EXPECT_EQ(ShownMark(cmd::AlignCenter), Mark::On);
    EXPECT_EQ(ShownMark(cmd::AlignLeft), Mark::Off);
    // Right alignment goes only to block 0, which holds the caret. The full selection then mixes
    // centre and right, so all three alignment marks show as indeterminate.
    Select(0, 0);
    window->OnCommand(cmd::AlignRight);
    SelectAllText();
    Idle();
    for (int id : {cmd::AlignLeft, cmd::AlignCenter, cmd::AlignRight})
        EXPECT_EQ(ShownMark(id), Mark::Indeterminate) << id;
}

// With a caret inside "hello", the background colour covers that whole word (positions 0 to 4).
// The space and "world" stay uncoloured, and the caret does not move.
TEST_F(EditingTest, BackgroundColourOnAnEmptySelectionInsideAWord) {
    Editor().setPlainText("hello world");
    Select(2, 2);
    const ColorRef yellow = MakeColorRef(255, 255, 0);
    // Queued answer that the scripted colour dialog returns.
    prompts.colorAnswers.push_back(yellow);
    window->OnCommand(cmd::BackColor);
    for (int i = 0; i < 11; ++i) {
        const QTextCharFormat f = CharAt(i);
        const bool coloured =
            f.background().style() != Qt::NoBrush && f.background().color() == QColor(255, 255, 0);
        EXPECT_EQ(coloured, i < 5) << i;
    }
    EXPECT_EQ(Editor().textCursor().position(), 2); // the caret stays
}

TEST_F(EditingTest, BackgroundColourAtAWordsEdgeColoursNoText) {
    Editor().setPlainText("hello world");
    // Position 6 lies between the space and "world", on a word's edge. Here the command colours
    // nothing at all.
    Select(6, 6);
    prompts.colorAnswers.push_back(MakeColorRef(0, 255, 0));
    window->OnCommand(cmd::BackColor);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(CharAt(i).background().style(), Qt::NoBrush) << i;
}

// The colour applies only to the selected "world"; the 'l' at 2 keeps NoBrush.
TEST_F(EditingTest, TextColourStartsFromTheSelectionAndCancelChangesNothing) {
    Editor().setPlainText("hello world");
    Select(6, 11);
    prompts.colorAnswers.push_back(MakeColorRef(0, 0, 255));
    window->OnCommand(cmd::TextColor);
    EXPECT_EQ(CharAt(7).foreground().color(), QColor(0, 0, 255));
    EXPECT_EQ(CharAt(2).foreground().style(), Qt::NoBrush); // still the automatic colour
    const int undoSteps = Editor().document()->availableUndoSteps();

    // The second dialog must start from the selection's current colour (the blue just applied).
    // Cancelling it adds no undo step and returns focus to the editor.
    prompts.colorAnswers.push_back(std::nullopt);
    window->OnCommand(cmd::TextColor);
    ASSERT_EQ(prompts.colorStarts.size(), 2u);
    EXPECT_EQ(prompts.colorStarts[1], MakeColorRef(0, 0, 255));
    EXPECT_EQ(Editor().document()->availableUndoSteps(), undoSteps);
    EXPECT_TRUE(Editor().hasFocus());
}

TEST_F(EditingTest, FontDialogWritesOnlyWhatItOffered) {
    // \fs20 is twenty half-points, which is 10 pt or 200 twips. The face and size are the same
    // throughout, but weight is mixed between "ab" and "cd".
    LoadRtf("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ab{\\b cd}\\par}");
    Select(0, 4);
    prompts.fontAnswer = [](const FontChoice& start) {
        FontChoice chosen = start;
        chosen.face = "IPAMincho";
        // 280 twips divided by 20 is the 14 pt checked below.
        chosen.heightTwips = 280;
        chosen.bold = true; // not offered: bold is mixed
        chosen.underline = true;
        return chosen;
    };
    window->OnCommand(cmd::FontDialog);
    ASSERT_EQ(prompts.fontStarts.size(), 1u);
    const FontChoice& start = prompts.fontStarts[0];
    EXPECT_EQ(start.face, "Arial");
    EXPECT_EQ(start.heightTwips, 200);
    // Bold is mixed in the selection, so the style section is not offered, and the answer's bold
    // value must be ignored: "ab" stays plain and "cd" stays bold. Face, size and underline, which
    // were offered, apply to all four characters.
    EXPECT_FALSE(start.styleOffered);
    EXPECT_TRUE(start.effectsOffered);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(CharAt(i).fontFamilies().toStringList().value(0), "IPAMincho");
        EXPECT_DOUBLE_EQ(CharAt(i).fontPointSize(), 14.0);
        EXPECT_TRUE(CharAt(i).fontUnderline());
        EXPECT_EQ(BoldAt(i), i >= 2);
    }

    // Cancelling the dialog must not create an undo step.
    prompts.fontAnswer = [](const FontChoice&) { return std::nullopt; };
    const int undoSteps = Editor().document()->availableUndoSteps();
    window->OnCommand(cmd::FontDialog);
    EXPECT_EQ(Editor().document()->availableUndoSteps(), undoSteps);
}

TEST_F(EditingTest, ContextMenuItemsAndTheirStates) {
    Editor().setPlainText("some text");
    Select(0, 4);
    // Clearing the clipboard makes Paste start out disabled.
    QApplication::clipboard()->clear();
    std::unique_ptr<QMenu> menu = Editor().CreateContextMenu();
    QStringList texts;
    std::vector<bool> enabled;
    for (const QAction* a : menu->actions()) {
        texts << (a->isSeparator() ? QString("---") : a->text());
        enabled.push_back(a->isEnabled());
    }
    EXPECT_EQ(texts,
              QStringList({"切り取り(&T)", "コピー(&C)", "貼り付け(&P)", "---", "フォント(&F)...",
                           "文字飾り(&E)...", "段落(&A)...", "箇条書きと段落番号(&N)..."}));
    // Cut and copy with a selection; paste with nothing on the clipboard is off; the four
    // formatting dialogs are on.
    enabled[3] = false; // the separator
    EXPECT_EQ(enabled, (std::vector<bool>{true, true, false, false, true, true, true, true}));

    // Triggering the copy item fills the clipboard, which Paste is then checked against.
    menu->actions()[1]->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QString("some"));

    window->OnCommand(cmd::ViewOnly);
    // A menu built after switching to view-only mode must turn off every item that changes the
    // text, while keeping the items that only read it.
    menu = Editor().CreateContextMenu();
    EXPECT_FALSE(menu->actions()[0]->isEnabled()); // cut
    EXPECT_TRUE(menu->actions()[1]->isEnabled());  // copy
    EXPECT_TRUE(menu->actions()[2]->isEnabled());  // paste follows the clipboard only
    for (int item = 4; item < 8; ++item)           // the formatting dialogs
        EXPECT_FALSE(menu->actions()[item]->isEnabled()) << item;
}

TEST_F(EditingTest, ViewOnlyEditorSelectsAndCopiesButRefusesChanges) {
    Editor().setPlainText("read me");
    window->OnCommand(cmd::ViewOnly);
    Editor().setFocus();
    Select(0, 0);
    // Neither typing nor Delete changes a view-only document.
    QTest::keyClicks(&Editor(), "xy");
    QTest::keyClick(&Editor(), Qt::Key_Delete);
    EXPECT_EQ(Editor().toPlainText(), QString("read me"));
    // Two Shift+Right presses select "re", and Ctrl+C copies it even though the editor is
    // read-only.
    QTest::keyClick(&Editor(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&Editor(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&Editor(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QString("re"));
    QTest::keyClick(&Editor(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(&Editor(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(Editor().toPlainText(), QString("read me"));
    // The commands that change text do nothing either, even when reached directly.
    Editor().ClearSelection();
    Editor().paste();
    EXPECT_EQ(Editor().toPlainText(), QString("read me"));
}

TEST_F(EditingTest, TheTextLimitRefusesTypingAndPastingBeyondIt) {
    // The default limit, before the test sets its own.
    EXPECT_EQ(Editor().TextLimit(), 16777214);
    Editor().LimitText(5);
    Editor().setFocus();
    QTest::keyClicks(&Editor(), "abcdefg");
    EXPECT_EQ(Editor().toPlainText(), QString("abcde"));
    // Return would add a paragraph break, and at the limit that is refused too.
    QTest::keyClick(&Editor(), Qt::Key_Return);
    EXPECT_EQ(Editor().toPlainText(), QString("abcde"));
    Select(0, 2);
    // Replacing two selected characters with one gives 5 - 2 + 1 = 4 characters, which is within
    // the limit.
    QTest::keyClicks(&Editor(), "x"); // replaces two characters: fits
    EXPECT_EQ(Editor().toPlainText(), QString("xcde"));

    QApplication::clipboard()->setText("12");
    Select(4, 4);
    // Pasting "12" at the end would make 4 + 2 = 6 characters, so the whole paste is refused
    // rather than cut short.
    window->OnCommand(cmd::Paste);
    EXPECT_EQ(Editor().toPlainText(), QString("xcde"));
    Select(0, 1);
    // Replacing one character gives 4 - 1 + 2 = 5, exactly at the limit, so the paste goes in.
    window->OnCommand(cmd::Paste);
    EXPECT_EQ(Editor().toPlainText(), QString("12cde"));
}

TEST_F(EditingTest, PlainEditingCommandsPassTheirRequestOn) {
    Editor().setFocus();
    QTest::keyClicks(&Editor(), "alpha beta");
    // Each command is preceded by Idle() so that its enabled state matches the current selection
    // and undo history. A command that is disabled does nothing when sent.
    Idle();
    window->OnCommand(cmd::SelectAll);
    EXPECT_EQ(Editor().textCursor().selectedText(), QString("alpha beta"));
    Select(0, 6);
    Idle();
    window->OnCommand(cmd::Cut);
    EXPECT_EQ(Editor().toPlainText(), QString("beta"));
    Select(4, 4);
    Idle();
    window->OnCommand(cmd::Paste);
    EXPECT_EQ(Editor().toPlainText(), QString("betaalpha "));
    Select(0, 4);
    Idle();
    window->OnCommand(cmd::Clear);
    EXPECT_EQ(Editor().toPlainText(), QString("alpha "));
    Idle();
    window->OnCommand(cmd::Undo);
    EXPECT_EQ(Editor().toPlainText(), QString("betaalpha "));
    Idle();
    window->OnCommand(cmd::Redo);
    EXPECT_EQ(Editor().toPlainText(), QString("alpha "));
}

} // namespace
} // namespace apptest
