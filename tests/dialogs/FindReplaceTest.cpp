// Find and replace through the real dialogs on a real editor: the search state, the dialogs'
// requests, the range rules seen from the editor and the replacements.
#include "app/dialogs/FindController.h"
#include "app/dialogs/FindMessages.h"
#include "app/dialogs/TextMatch.h"
#include "richtext/SelectionFormat.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

// Records each not-found text instead of showing it. Tests compare the exact list, and an empty
// list means nothing was reported.
class RecordedMessages : public FindMessages {
public:
    QStringList shown;
    void ShowNotFound(const QString& text) override { shown << text; }
};

// Declaration order matters. The window exists before the editor is parented to it, and `find`
// holds references to `editor` and `messages`. Members are destroyed in reverse order, so `find`
// goes first, before the window deletes the editor.
class FindReplaceTest : public ::testing::Test {
protected:
    QWidget window;
    QTextEdit* editor = new QTextEdit(&window);
    RecordedMessages messages;
    FindController find{*editor, messages};

    // Shows the window and requires it to become active; the focus and activation checks in later
    // tests depend on this.
    void SetUp() override {
        window.resize(400, 300);
        editor->resize(400, 300);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Anchor at start and cursor at end, so selectionStart and selectionEnd give [start, end).
    void Select(int start, int end) {
        QTextCursor cursor = editor->textCursor();
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        editor->setTextCursor(cursor);
    }
    std::pair<int, int> Selection() const {
        const QTextCursor cursor = editor->textCursor();
        return {cursor.selectionStart(), cursor.selectionEnd()};
    }
    // Returns the controller's stored dialog pointer; tests read null as no dialog open, but only
    // after Settle has run deferred deletes.
    FindReplaceDialog* Dialog() const { return find.State().findDialog; }
    // Looks a child up by object name. If it is missing, it records a failure naming the control
    // and returns null.
    template <class T> T* Control(const char* name) const {
        auto* control = Dialog()->findChild<T*>(QLatin1String(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    void Click(const char* button) {
        QTest::mouseClick(Control<QPushButton>(button), Qt::LeftButton);
    }
    // Clears the field, then types key by key, so the dialog reacts to text changes as it would
    // for a user. FindButtonsNeedASearchText depends on this to enable its buttons.
    void TypeFindWhat(const QString& text) {
        QLineEdit* edit = Control<QLineEdit>("findWhat");
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    void TypeReplaceWith(const QString& text) {
        QLineEdit* edit = Control<QLineEdit>("replaceWith");
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    // Lets a closed dialog delete itself.
    static void Settle() {
        // Runs pending deleteLater requests. QPointers to a closed dialog turn null only after
        // this.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
};

using Range = std::pair<int, int>;

// In "aaaa" each next search starts one past the previous match's start, so "aa" is found at 0, 1
// and 2. The fourth search finds nothing, leaves the selection at 2–4 and reports once, with the
// text in quotes.
TEST_F(FindReplaceTest, OverlappingMatchesAreFoundOneAfterAnother) {
    editor->setPlainText(QStringLiteral("aaaa"));
    Select(0, 0);
    find.State().findText = QStringLiteral("aa");
    find.FindNext();
    EXPECT_EQ(Selection(), Range(0, 2));
    find.FindNext();
    EXPECT_EQ(Selection(), Range(1, 3));
    find.FindNext();
    EXPECT_EQ(Selection(), Range(2, 4));
    EXPECT_TRUE(messages.shown.isEmpty());
    find.FindNext();
    EXPECT_EQ(Selection(), Range(2, 4)); // no wrap-around
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("“aa”が見つかりません。")});
}

// With an empty selection at 1, the "ab" at 0 is skipped and 3–5 is found. With the caret at 3, a
// match starting exactly at the caret counts. SearchOnce returns true on a hit.
TEST_F(FindReplaceTest, EmptySelectionSearchesFromTheCaret) {
    editor->setPlainText(QStringLiteral("ab ab"));
    Select(1, 1);
    find.State().findText = QStringLiteral("ab");
    EXPECT_TRUE(find.SearchOnce());
    EXPECT_EQ(Selection(), Range(3, 5));
    Select(3, 3);
    EXPECT_TRUE(find.SearchOnce());
    EXPECT_EQ(Selection(), Range(3, 5));
}

// Case is ignored by default, so "AB" matches "ab". Going up from 6–8, the search finds 3–5 and
// then 0–2, then nothing. The message keeps the text as it was typed.
TEST_F(FindReplaceTest, SearchingUpwardsFindsTheNearestMatchBeforeTheSelection) {
    editor->setPlainText(QStringLiteral("ab ab ab"));
    Select(6, 8);
    find.State().findText = QStringLiteral("AB");
    find.State().searchDown = false;
    find.FindNext();
    EXPECT_EQ(Selection(), Range(3, 5));
    find.FindNext();
    EXPECT_EQ(Selection(), Range(0, 2));
    find.FindNext();
    EXPECT_EQ(Selection(), Range(0, 2));
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("“AB”が見つかりません。")});
}

// SearchOnce reports nothing and leaves the selection on a miss; FindNext does the same but adds
// the message.
TEST_F(FindReplaceTest, NoMatchLeavesTheSelectionAndNamesTheText) {
    editor->setPlainText(QStringLiteral("one two"));
    Select(1, 3);
    find.State().findText = QStringLiteral("three");
    EXPECT_FALSE(find.SearchOnce());
    EXPECT_EQ(Selection(), Range(1, 3));
    EXPECT_TRUE(messages.shown.isEmpty()); // only FindNext speaks
    find.FindNext();
    EXPECT_EQ(Selection(), Range(1, 3));
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("“three”が見つかりません。")});
}

// The paragraph break counts as one position, so "first line\n" takes 0–10 and "line" in "second
// line" sits at 18–22.
TEST_F(FindReplaceTest, SearchesAcrossParagraphsInDocumentPositions) {
    editor->setPlainText(QStringLiteral("first line\nsecond line\nthird"));
    Select(0, 0);
    find.State().findText = QStringLiteral("line");
    find.FindNext();
    EXPECT_EQ(Selection(), Range(6, 10));
    find.FindNext();
    EXPECT_EQ(Selection(), Range(18, 22));
    EXPECT_EQ(editor->textCursor().selectedText(), QStringLiteral("line"));
}

// In "Cat cat concat CAT", whole word and match case leave only 4–7. "concat" fails as a whole
// word, and "Cat" and "CAT" fail on case. The second search from 4–7 finds nothing, so the
// selection stays and one message is recorded.
TEST_F(FindReplaceTest, FindDialogRequestFindsWithItsOptions) {
    editor->setPlainText(QStringLiteral("Cat cat concat CAT"));
    find.OpenFindDialog(FindReplaceDialog::kFindOnly);
    ASSERT_NE(Dialog(), nullptr);
    TypeFindWhat(QStringLiteral("cat"));
    Control<QCheckBox>("wholeWord")->setChecked(true);
    Control<QCheckBox>("matchCase")->setChecked(true);
    Click("findNext");
    EXPECT_EQ(Selection(), Range(4, 7));
    EXPECT_EQ(find.State().findText, QStringLiteral("cat"));
    // The stored ignoreCase is the inverse of the matchCase box.
    EXPECT_FALSE(find.State().ignoreCase);
    EXPECT_TRUE(find.State().wholeWord);
    EXPECT_TRUE(find.State().searchDown);
    Click("findNext");
    EXPECT_EQ(Selection(), Range(4, 7));
    EXPECT_EQ(messages.shown.size(), 1);

    // Upwards with the case ignored, from the selection.
    Control<QRadioButton>("up")->setChecked(true);
    Control<QCheckBox>("matchCase")->setChecked(false);
    // Going up with case ignored from 4–7, the nearest earlier match is "Cat" at 0–3.
    Click("findNext");
    EXPECT_EQ(Selection(), Range(0, 3));
    EXPECT_FALSE(find.State().searchDown);
}

// Return in the find field acts as find next; the dialog is not closed by it.
TEST_F(FindReplaceTest, EnterInTheFindFieldFindsNext) {
    editor->setPlainText(QStringLiteral("xyz xyz"));
    find.OpenFindDialog(FindReplaceDialog::kFindOnly);
    TypeFindWhat(QStringLiteral("xyz"));
    QTest::keyClick(Control<QLineEdit>("findWhat"), Qt::Key_Return);
    EXPECT_EQ(Selection(), Range(0, 3));
    EXPECT_NE(Dialog(), nullptr); // the dialog stays open
}

// Find next, replace and replace all stay disabled while the search text is empty; cancel never
// is. A single typed character enables all three.
TEST_F(FindReplaceTest, FindButtonsNeedASearchText) {
    editor->setPlainText(QStringLiteral("text"));
    find.OpenFindDialog(FindReplaceDialog::kFindReplace);
    EXPECT_FALSE(Control<QPushButton>("findNext")->isEnabled());
    EXPECT_FALSE(Control<QPushButton>("replace")->isEnabled());
    EXPECT_FALSE(Control<QPushButton>("replaceAll")->isEnabled());
    EXPECT_TRUE(Control<QPushButton>("cancel")->isEnabled());
    TypeFindWhat(QStringLiteral("t"));
    EXPECT_TRUE(Control<QPushButton>("findNext")->isEnabled());
    EXPECT_TRUE(Control<QPushButton>("replace")->isEnabled());
    EXPECT_TRUE(Control<QPushButton>("replaceAll")->isEnabled());
}

// The find-only dialog has no replace controls, and the replace dialog has no direction buttons.
// The "(&X)" parts are keyboard mnemonics.
TEST_F(FindReplaceTest, DialogsShowTheStandardControls) {
    find.OpenFindDialog(FindReplaceDialog::kFindOnly);
    EXPECT_EQ(Control<QPushButton>("findNext")->text(), QStringLiteral("次を検索(&F)"));
    EXPECT_EQ(Control<QPushButton>("cancel")->text(), QStringLiteral("キャンセル"));
    EXPECT_EQ(Control<QCheckBox>("wholeWord")->text(), QStringLiteral("単語単位で探す(&W)"));
    EXPECT_EQ(Control<QCheckBox>("matchCase")->text(),
              QStringLiteral("大文字と小文字を区別する(&C)"));
    EXPECT_EQ(Control<QRadioButton>("up")->text(), QStringLiteral("上へ(&U)"));
    EXPECT_EQ(Control<QRadioButton>("down")->text(), QStringLiteral("下へ(&D)"));
    EXPECT_EQ(Dialog()->findChild<QPushButton*>(QStringLiteral("replace")), nullptr);
    EXPECT_EQ(Dialog()->findChild<QLineEdit*>(QStringLiteral("replaceWith")), nullptr);

    find.OpenFindDialog(FindReplaceDialog::kFindReplace);
    EXPECT_EQ(Control<QPushButton>("replace")->text(), QStringLiteral("置換して次に(&R)"));
    EXPECT_EQ(Control<QPushButton>("replaceAll")->text(), QStringLiteral("すべて置換(&A)"));
    EXPECT_EQ(Dialog()->findChild<QRadioButton*>(), nullptr); // no direction on this one
    QStringList labels;
    for (const QLabel* label : Dialog()->findChildren<QLabel*>())
        labels << label->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("検索する文字列(&N):")));
    EXPECT_TRUE(labels.contains(QStringLiteral("置換後の文字列(&P):")));
}

// The dialog is filled from the stored state: ignoreCase false checks matchCase, and searchDown
// false checks "up".
TEST_F(FindReplaceTest, DialogStartsFromTheStoredOptions) {
    find.State().findText = QStringLiteral("old");
    find.State().replaceText = QStringLiteral("new");
    find.State().searchDown = false;
    find.State().ignoreCase = false;
    find.State().wholeWord = true;
    find.OpenFindDialog(FindReplaceDialog::kFindOnly);
    EXPECT_EQ(Control<QLineEdit>("findWhat")->text(), QStringLiteral("old"));
    EXPECT_TRUE(Control<QRadioButton>("up")->isChecked());
    EXPECT_TRUE(Control<QCheckBox>("matchCase")->isChecked());
    EXPECT_TRUE(Control<QCheckBox>("wholeWord")->isChecked());

    find.OpenFindDialog(FindReplaceDialog::kFindReplace);
    EXPECT_EQ(Control<QLineEdit>("replaceWith")->text(), QStringLiteral("new"));
    // The replace dialog reports downwards whatever was stored.
    EXPECT_TRUE(Dialog()->Flags() & FR_DOWN);
}

// With no search text, RepeatFind opens the find-only dialog and leaves the selection alone. After
// "a" is found at 2–3 and the dialog is closed, RepeatFind searches from 2–3 to 6–7 without a
// dialog, then misses and reports once.
TEST_F(FindReplaceTest, F3BeforeAnySearchOpensTheFindDialogAndAfterwardsRepeats) {
    editor->setPlainText(QStringLiteral("b a b a"));
    Select(0, 0);
    find.RepeatFind();
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(find.State().findDialogKind, FindReplaceDialog::kFindOnly);
    EXPECT_TRUE(Dialog()->isVisible());
    EXPECT_EQ(Selection(), Range(0, 0));

    TypeFindWhat(QStringLiteral("a"));
    Click("findNext");
    EXPECT_EQ(Selection(), Range(2, 3));
    Click("cancel");
    Settle();
    EXPECT_EQ(Dialog(), nullptr);

    find.RepeatFind();
    EXPECT_EQ(Dialog(), nullptr); // no dialog this time
    EXPECT_EQ(Selection(), Range(6, 7));
    find.RepeatFind();
    EXPECT_EQ(Selection(), Range(6, 7));
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("“a”が見つかりません。")});
}

// The find field is prefilled from the selection "Abc". With match case on, the first replace sees
// that "Abc" is not "abc", so it only moves to 4–7. The second replaces 4–7 with "X" and finds
// 6–9. The third replaces that one, finds nothing, and leaves the caret at 7, after the
// replacement.
TEST_F(FindReplaceTest, ReplaceReplacesOnlyTheSearchTextThenFindsTheNext) {
    editor->setPlainText(QStringLiteral("Abc abc abc"));
    Select(0, 3); // "Abc": differs from the search text in case only
    find.OpenFindDialog(FindReplaceDialog::kFindReplace);
    EXPECT_EQ(Control<QLineEdit>("findWhat")->text(), QStringLiteral("Abc"));
    TypeFindWhat(QStringLiteral("abc"));
    TypeReplaceWith(QStringLiteral("X"));
    Control<QCheckBox>("matchCase")->setChecked(true);

    Click("replace");
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("Abc abc abc"));
    EXPECT_EQ(Selection(), Range(4, 7));
    Click("replace");
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("Abc X abc"));
    EXPECT_EQ(Selection(), Range(6, 9));
    Click("replace");
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("Abc X X"));
    EXPECT_EQ(Selection(), Range(7, 7));
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("“abc”が見つかりません。")});
    EXPECT_EQ(find.State().replaceText, QStringLiteral("X"));
}

// With case ignored, the selected "Abc" counts as the search text and is replaced. The next match
// is then 2–5 in "X abc", and one undo restores the text.
TEST_F(FindReplaceTest, ReplaceIgnoringCaseReplacesTheSelection) {
    editor->setPlainText(QStringLiteral("Abc abc"));
    Select(0, 3);
    find.OpenFindDialog(FindReplaceDialog::kFindReplace);
    TypeFindWhat(QStringLiteral("abc"));
    TypeReplaceWith(QStringLiteral("X"));
    Click("replace");
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("X abc"));
    EXPECT_EQ(Selection(), Range(2, 5));
    editor->undo();
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("Abc abc"));
}

// Length and case, per ignoreCase, decide the result. "words" at 5–10 fails on length, and
// wholeWord has no effect.
TEST_F(FindReplaceTest, SelectionIsFindTextComparesLengthAndCase) {
    editor->setPlainText(QStringLiteral("Word words"));
    find.State().findText = QStringLiteral("word");
    Select(0, 4);
    EXPECT_TRUE(find.SelectionIsFindText());
    find.State().ignoreCase = false;
    EXPECT_FALSE(find.SelectionIsFindText());
    Select(5, 9);
    EXPECT_TRUE(find.SelectionIsFindText());
    Select(5, 10);
    EXPECT_FALSE(find.SelectionIsFindText());
    find.State().wholeWord = true; // plays no part here
    Select(5, 9);
    EXPECT_TRUE(find.SelectionIsFindText());
}

// Replace all starts at the document start, not at the 3–4 selection. It continues after each
// inserted replacement, so every original "a" doubles exactly once. It ends with the caret at 0,
// reports nothing and forms one undo step.
TEST_F(FindReplaceTest, ReplaceAllWithTheSearchTextInsideDoublesEachOnceAndEndsAtZero) {
    editor->setPlainText(QStringLiteral("a-a-aa"));
    Select(3, 4);
    find.OpenFindDialog(FindReplaceDialog::kFindReplace);
    TypeFindWhat(QStringLiteral("a"));
    TypeReplaceWith(QStringLiteral("aa"));
    Click("replaceAll");
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("aa-aa-aaaa"));
    EXPECT_EQ(Selection(), Range(0, 0));
    EXPECT_TRUE(messages.shown.isEmpty()); // nothing is reported or counted
    editor->undo();                        // the whole run is one step
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("a-a-aa"));
}

// Three whole-word, same-case "cat"s are replaced, one of them in the second paragraph. "Cat",
// "cats" and "concat" stay.
TEST_F(FindReplaceTest, ReplaceAllHonoursCaseAndWholeWords) {
    editor->setPlainText(QStringLiteral("cat Cat cats cat\nconcat cat"));
    find.State().findText = QStringLiteral("cat");
    find.State().replaceText = QStringLiteral("dog");
    find.State().ignoreCase = false;
    find.State().wholeWord = true;
    find.ReplaceAll();
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("dog Cat cats dog\nconcat dog"));
    EXPECT_EQ(Selection(), Range(0, 0));
}

// An empty replacement deletes each match, including the adjacent "xx", which leaves "ab".
TEST_F(FindReplaceTest, ReplaceAllWithNothingRemovesEveryMatch) {
    editor->setPlainText(QStringLiteral("xaxbxx"));
    find.State().findText = QStringLiteral("x");
    find.State().replaceText.clear();
    find.ReplaceAll();
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("ab"));
}

// "BOLD" at 6–10 is bold. Case is ignored, so "bold" matches it, and the test expects "strong" at
// 6–12 to carry the bold.
TEST_F(FindReplaceTest, ReplacementTakesTheFormatOfTheReplacedText) {
    editor->setPlainText(QStringLiteral("plain BOLD plain"));
    richtext::CharFormat bold;
    bold.dwMask = richtext::CFM_BOLD;
    bold.dwEffects = richtext::CFE_BOLD;
    Select(6, 10);
    QTextCursor cursor = editor->textCursor();
    richtext::SetCharFormat(cursor, bold);
    find.State().findText = QStringLiteral("bold");
    find.State().replaceText = QStringLiteral("strong");
    find.ReplaceAll();
    ASSERT_EQ(editor->toPlainText(), QStringLiteral("plain strong plain"));
    Select(6, 12);
    const richtext::CharFormat replaced = richtext::GetCharFormat(editor->textCursor());
    EXPECT_TRUE((replaced.dwMask & richtext::CFM_BOLD) &&
                (replaced.dwEffects & richtext::CFE_BOLD));
}

// Replace all going up changes nothing, yet still leaves the caret at 0.
TEST_F(FindReplaceTest, ReplaceAllUpwardsFindsNothing) {
    editor->setPlainText(QStringLiteral("aaa"));
    Select(3, 3);
    find.State().findText = QStringLiteral("a");
    find.State().replaceText = QStringLiteral("b");
    find.State().searchDown = false;
    find.ReplaceAll();
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("aaa"));
    EXPECT_EQ(Selection(), Range(0, 0));
}

// Read-only text is never changed. The replace button still moves on to the next match, 4–7.
TEST_F(FindReplaceTest, ReadOnlyEditorFindsButDoesNotReplace) {
    editor->setPlainText(QStringLiteral("abc abc"));
    editor->setReadOnly(true);
    find.State().findText = QStringLiteral("abc");
    find.State().replaceText = QStringLiteral("x");
    find.ReplaceAll();
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("abc abc"));
    Select(0, 3);
    find.OpenFindDialog(FindReplaceDialog::kFindReplace);
    TypeReplaceWith(QStringLiteral("x"));
    Click("replace");
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("abc abc"));
    EXPECT_EQ(Selection(), Range(4, 7));
}

// With a limit of 7, "a a a" (5 characters) grows by one per "bb" replacement: 6, then 7. The
// third replacement would make 8, so it is not made. A single replace at 6–7 is refused for the
// same reason.
TEST_F(FindReplaceTest, ReplacementsStopAtTheTextLimit) {
    editor->setPlainText(QStringLiteral("a a a"));
    find.SetTextLimit(7);
    find.State().findText = QStringLiteral("a");
    find.State().replaceText = QStringLiteral("bb");
    find.ReplaceAll();
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("bb bb a"));
    Select(6, 7);
    find.OpenFindDialog(FindReplaceDialog::kFindReplace);
    TypeReplaceWith(QStringLiteral("bb"));
    Click("replace");
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("bb bb a"));
}

// The text has empty paragraphs at 0 and 1, "first line" at 2–12 and "second" at 13–19. The
// prefill skips the leading empty lines and stops at the first paragraph end. From 4–15 it gives
// "rst line", which the field also selects.
TEST_F(FindReplaceTest, MultiLineSelectionPrefillsItsFirstLine) {
    editor->setPlainText(QStringLiteral("\n\nfirst line\nsecond"));
    Select(0, 19);
    EXPECT_EQ(find.InitialFindText(), QStringLiteral("first line"));
    Select(4, 15);
    EXPECT_EQ(find.InitialFindText(), QStringLiteral("rst line"));
    find.OpenFindDialog(FindReplaceDialog::kFindOnly);
    EXPECT_EQ(Control<QLineEdit>("findWhat")->text(), QStringLiteral("rst line"));
    EXPECT_EQ(Control<QLineEdit>("findWhat")->selectedText(), QStringLiteral("rst line"));
}

// The text is "xone", U+2028, "two" in one paragraph. The line separator ends the prefill, just as
// a paragraph break does.
TEST_F(FindReplaceTest, LineBreakInsideAParagraphEndsThePrefill) {
    editor->setPlainText(QStringLiteral("x"));
    QTextCursor cursor = editor->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("one") + QChar(QChar::LineSeparator) + QStringLiteral("two"));
    Select(0, 8);
    EXPECT_EQ(find.InitialFindText(), QStringLiteral("xone"));
}

// An empty selection prefills nothing, so the dialog falls back on the stored search text.
TEST_F(FindReplaceTest, EmptySelectionPrefillsTheLastSearchText) {
    editor->setPlainText(QStringLiteral("text"));
    Select(2, 2);
    EXPECT_TRUE(find.InitialFindText().isEmpty());
    find.State().findText = QStringLiteral("last");
    find.OpenFindDialog(FindReplaceDialog::kFindOnly);
    EXPECT_EQ(Control<QLineEdit>("findWhat")->text(), QStringLiteral("last"));
}

// Opening the other kind closes the open dialog, which is deleted at Settle. Opening the same kind
// again keeps the same dialog. Only one dialog is ever a child of the window.
TEST_F(FindReplaceTest, OpeningTheOtherKindClosesTheOpenDialog) {
    editor->setPlainText(QStringLiteral("text"));
    find.OpenFindDialog(FindReplaceDialog::kFindOnly);
    QPointer<FindReplaceDialog> findDialog = Dialog();
    ASSERT_TRUE(findDialog);

    find.OpenFindDialog(FindReplaceDialog::kFindReplace);
    QPointer<FindReplaceDialog> replaceDialog = Dialog();
    ASSERT_TRUE(replaceDialog);
    EXPECT_EQ(replaceDialog->Kind(), FindReplaceDialog::kFindReplace);
    EXPECT_EQ(find.State().findDialogKind, FindReplaceDialog::kFindReplace);
    Settle();
    EXPECT_FALSE(findDialog); // closed and gone
    EXPECT_EQ(Dialog(), replaceDialog.data());
    EXPECT_TRUE(replaceDialog->isVisible());

    find.OpenFindDialog(FindReplaceDialog::kFindReplace); // the same kind only comes forward
    EXPECT_EQ(Dialog(), replaceDialog.data());

    find.OpenFindDialog(FindReplaceDialog::kFindOnly);
    Settle();
    EXPECT_FALSE(replaceDialog);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(Dialog()->Kind(), FindReplaceDialog::kFindOnly);
    EXPECT_EQ(window.findChildren<FindReplaceDialog*>().size(), 1);
}

// The find-only dialog stores its search text but keeps the stored replacement.
TEST_F(FindReplaceTest, FindOnlyDialogLeavesTheReplacementAlone) {
    editor->setPlainText(QStringLiteral("text"));
    find.State().replaceText = QStringLiteral("kept");
    find.OpenFindDialog(FindReplaceDialog::kFindOnly);
    TypeFindWhat(QStringLiteral("x"));
    Click("findNext");
    EXPECT_EQ(find.State().replaceText, QStringLiteral("kept"));
    EXPECT_EQ(find.State().findText, QStringLiteral("x"));
}

// The dialog becomes active with focus in the find field. Escape closes and deletes it, then the
// main window is active again with focus in the editor.
TEST_F(FindReplaceTest, ClosingTheDialogGivesTheFocusBackToTheEditor) {
    editor->setPlainText(QStringLiteral("text"));
    find.OpenFindDialog(FindReplaceDialog::kFindOnly);
    QPointer<FindReplaceDialog> dialog = Dialog();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == dialog; }, 2000));
    EXPECT_EQ(QApplication::focusWidget(), Control<QLineEdit>("findWhat"));
    QTest::keyClick(Control<QLineEdit>("findWhat"), Qt::Key_Escape);
    Settle();
    EXPECT_FALSE(dialog);
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_TRUE(editor->hasFocus());
}

// When the controller leaves the inner scope, its dialog is already hidden or deleted. Settle then
// finishes any deferred delete.
TEST_F(FindReplaceTest, DestroyingTheControllerClosesItsDialog) {
    QPointer<FindReplaceDialog> dialog;
    {
        RecordedMessages otherMessages;
        FindController other(*editor, otherMessages);
        other.OpenFindDialog(FindReplaceDialog::kFindReplace);
        dialog = other.State().findDialog;
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(dialog->isVisible());
    }
    ASSERT_TRUE(!dialog || !dialog->isVisible());
    Settle();
    EXPECT_FALSE(dialog);
}

} // namespace
