/*
 * Tests the format toolbar's face and size boxes on a real window: what they list, how choosing or
 * typing applies to the selection, how the idle pass keeps them in step with the caret, and how
 * the bold button draws its third state. The helpers set and read character formats directly on
 * the editor's document, with sizes in twips, so each test controls exactly the text it checks.
 */
#include "app/CommandIds.h"
#include "app/EditToolBar.h"
#include "app/TriStateToolButton.h"
#include "tests/app/WindowFixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>

using namespace richtext;

namespace apptest {
namespace {

class ToolBarTest : public WindowFixture {
protected:
    QComboBox& NameBox() const { return window->FormatToolBar().NameBox(); }
    QComboBox& SizeBox() const { return window->FormatToolBar().SizeBox(); }

    // Reads the point size of the character at position.
    double PointSizeAt(int position) const {
        QTextCursor c(Editor().document());
        // A QTextCursor reports the format of the character before it, so position + 1 reads the
        // character at position itself.
        c.setPosition(position + 1);
        return c.charFormat().fontPointSize();
    }
    QString FaceAt(int position) const {
        QTextCursor c(Editor().document());
        c.setPosition(position + 1);
        return c.charFormat().fontFamilies().toStringList().value(0);
    }
    // Sizes are in twips, twentieths of a point: 200 is 10 points, 240 is 12.
    void SetSize(int from, int to, int32_t twips) const {
        Select(from, to);
        CharFormat f;
        // Only the size is named in the mask, so the face of the selection is meant to stay as it
        // is.
        f.dwMask = CFM_SIZE;
        f.yHeight = twips;
        Editor().SetSelectionCharFormat(f);
    }
    void SetFace(int from, int to, const QString& face) const {
        Select(from, to);
        CharFormat f;
        f.dwMask = CFM_FACE;
        f.szFaceName = face;
        Editor().SetSelectionCharFormat(f);
    }
    // Types into the size box's edit field and presses Enter.
    void TypeSize(const QString& text) const {
        // Selecting everything and pressing Backspace empties the field first, so the typed text
        // replaces the shown size instead of joining it.
        SizeBox().setFocus();
        SizeBox().lineEdit()->selectAll();
        QTest::keyClick(SizeBox().lineEdit(), Qt::Key_Backspace);
        // Keys go to the box, which hands them to its edit field, as with a real keyboard.
        QTest::keyClicks(&SizeBox(), text);
        QTest::keyClick(&SizeBox(), Qt::Key_Return);
    }
};

// Every family the font database knows, except those starting with '@', must be listed, the list
// sorted without regard to case, and the box must not take typed names.
TEST_F(ToolBarTest, NameBoxListsSortedFamiliesWithoutVerticalVariants) {
    QStringList names;
    for (int i = 0; i < NameBox().count(); ++i)
        names << NameBox().itemText(i);
    ASSERT_FALSE(names.isEmpty());
    for (const QString& n : names)
        EXPECT_FALSE(n.startsWith(u'@')) << n.toStdString();
    for (qsizetype i = 1; i < names.size(); ++i)
        EXPECT_LE(names[i - 1].compare(names[i], Qt::CaseInsensitive), 0)
            << names[i - 1].toStdString() << " / " << names[i].toStdString();
    for (const QString& family : QFontDatabase::families()) {
        if (!family.startsWith(u'@')) {
            EXPECT_TRUE(names.contains(family)) << family.toStdString();
        }
    }
    EXPECT_FALSE(NameBox().isEditable());
}

// The list is fixed at sixteen sizes; the edit field takes at most three characters, so typing
// 1234 leaves 123.
TEST_F(ToolBarTest, SizeBoxListsSixteenSizesAndTakesThreeCharacters) {
    QStringList sizes;
    for (int i = 0; i < SizeBox().count(); ++i)
        sizes << SizeBox().itemText(i);
    EXPECT_EQ(sizes, QStringList({"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24",
                                  "26", "28", "36", "48", "72"}));
    SizeBox().setFocus();
    SizeBox().lineEdit()->clear();
    QTest::keyClicks(SizeBox().lineEdit(), "1234");
    EXPECT_EQ(SizeBox().currentText(), QString("123"));
}

TEST_F(ToolBarTest, ChoosingFromTheListsAppliesToTheSelection) {
    Editor().setPlainText("abcdef");
    Select(1, 3);
    // Emitting activated directly runs the same path as a choice from the list, without opening
    // the popup.
    SizeBox().activated(SizeBox().findText("12"));
    EXPECT_DOUBLE_EQ(PointSizeAt(1), 12.0);
    EXPECT_DOUBLE_EQ(PointSizeAt(2), 12.0);
    // Select(1, 3) covers characters 1 and 2 only, so character 3 must keep its old size.
    EXPECT_NE(PointSizeAt(3), 12.0);
    // Focus must go back to the editor after the choice.
    EXPECT_TRUE(Editor().hasFocus());

    const int index = NameBox().findText("IPAMincho");
    ASSERT_GE(index, 0);
    Select(1, 3);
    NameBox().activated(index);
    EXPECT_EQ(FaceAt(2), "IPAMincho");
    EXPECT_NE(FaceAt(0), "IPAMincho");
}

struct TypedSize {
    const char* text;
    // A wantPoints of 0 means the typed text must change nothing and add no undo step.
    double wantPoints; // 0: nothing applied
};

class TypedSizeTest : public ToolBarTest, public ::testing::WithParamInterface<TypedSize> {};

TEST_P(TypedSizeTest, EnterAppliesATypedSize) {
    Editor().setPlainText("abcdef");
    // All six characters start at 200 twips, the 10 points checked when nothing is applied.
    SetSize(0, 6, 200);
    Select(0, 6);
    // Counting undo steps first shows that a size that is applied adds exactly one step.
    const int undoSteps = Editor().document()->availableUndoSteps();
    TypeSize(QString::fromUtf8(GetParam().text));
    if (GetParam().wantPoints > 0) {
        EXPECT_DOUBLE_EQ(PointSizeAt(3), GetParam().wantPoints);
        EXPECT_EQ(Editor().document()->availableUndoSteps(), undoSteps + 1);
        EXPECT_TRUE(Editor().hasFocus());
    } else {
        EXPECT_DOUBLE_EQ(PointSizeAt(3), 10.0);
        EXPECT_EQ(Editor().document()->availableUndoSteps(), undoSteps);
    }
}

// "13" is not in the list but still applies; "7x" applies its leading 7; "0", "-5", "abc" and the
// empty text give no positive size and change nothing.
INSTANTIATE_TEST_SUITE_P(Texts, TypedSizeTest,
                         ::testing::Values(TypedSize{"12", 12}, TypedSize{"13", 13},
                                           TypedSize{"7x", 7}, TypedSize{"0", 0},
                                           TypedSize{"-5", 0}, TypedSize{"abc", 0},
                                           TypedSize{"", 0}));

TEST_F(ToolBarTest, BoxesFollowTheCaretWhenIdle) {
    Editor().setPlainText("abcdef");
    SetSize(0, 3, 240);
    SetFace(0, 3, "IPAMincho");
    SetSize(3, 6, 210); // 10.5 points
    SetFace(3, 6, "IPAGothic");

    Select(1, 2);
    Idle();
    EXPECT_EQ(SizeBox().currentText(), QString("12"));
    EXPECT_EQ(NameBox().currentText(), QString("IPAMincho"));

    Select(4, 5);
    Idle();
    // 210 twips is 10.5 points, and the box shows 10.
    EXPECT_EQ(SizeBox().currentText(), QString("10"));
    EXPECT_EQ(NameBox().currentText(), QString("IPAGothic"));

    // Selection 1 to 5 spans both runs, so neither box can show a single value and both are left
    // empty.
    Select(1, 5); // mixed sizes and faces
    Idle();
    EXPECT_TRUE(SizeBox().currentText().isEmpty());
    EXPECT_TRUE(NameBox().currentText().isEmpty());
}

TEST_F(ToolBarTest, AFaceNotInTheListLeavesTheNameBoxEmpty) {
    Editor().setPlainText("abc");
    SetFace(0, 3, "No Such Face Anywhere");
    Select(1, 2);
    Idle();
    EXPECT_TRUE(NameBox().currentText().isEmpty());
    // Index -1 shows no item is chosen, not merely that the text is blank.
    EXPECT_EQ(NameBox().currentIndex(), -1);
}

// A fresh window shows the default face and 10 points in the boxes.
TEST_F(ToolBarTest, TheWindowsDefaultFaceIsListedAndShown) {
    Idle();
    EXPECT_EQ(NameBox().currentText(), QString::fromUtf8("ＭＳ Ｐゴシック"));
    EXPECT_EQ(SizeBox().currentText(), QString("10"));
}

// While the size box has focus the idle pass leaves its typed "3"; once the editor has focus again
// the box shows the size at the caret, 10 at position 5, past the 12-point run.
TEST_F(ToolBarTest, BoxesDoNotFollowWhileTheUserWorksInThem) {
    Editor().setPlainText("abcdef");
    SetSize(0, 3, 240);
    Select(1, 1);
    Idle();
    EXPECT_EQ(SizeBox().currentText(), QString("12"));
    SizeBox().setFocus();
    SizeBox().lineEdit()->setText("3");
    Select(5, 5);
    Idle();
    EXPECT_EQ(SizeBox().currentText(), QString("3"));
    Editor().setFocus();
    Idle();
    EXPECT_EQ(SizeBox().currentText(), QString("10"));
}

TEST_F(ToolBarTest, ViewOnlyDisablesBothBoxes) {
    Idle();
    EXPECT_TRUE(NameBox().isEnabled());
    // ViewOnly toggles: the first command disables both boxes and the second enables them again.
    window->OnCommand(cmd::ViewOnly);
    Idle();
    EXPECT_FALSE(NameBox().isEnabled());
    EXPECT_FALSE(SizeBox().isEnabled());
    window->OnCommand(cmd::ViewOnly);
    Idle();
    EXPECT_TRUE(SizeBox().isEnabled());
}

// Reads like the C library's atoi: leading spaces and a sign are taken, digits stop at the first
// other character, and text with no leading digits gives 0.
TEST_F(ToolBarTest, LeadingIntegerReadsAsTheCLibraryDoes) {
    EXPECT_EQ(LeadingInteger("12"), 12);
    EXPECT_EQ(LeadingInteger(" 7pt"), 7);
    EXPECT_EQ(LeadingInteger("-4"), -4);
    EXPECT_EQ(LeadingInteger("+9"), 9);
    EXPECT_EQ(LeadingInteger("x1"), 0);
    EXPECT_EQ(LeadingInteger(""), 0);
}

TEST_F(ToolBarTest, IndeterminateButtonLooksUnlikePressedAndReleased) {
    // Finds the tri-state button whose default action is the Bold action.
    QToolButton* bold = nullptr;
    for (auto* b : window->FormatToolBar().findChildren<TriStateToolButton*>())
        if (b->defaultAction() == &Action(cmd::Bold))
            bold = b;
    ASSERT_NE(bold, nullptr);
    QAction& action = Action(cmd::Bold);
    action.setEnabled(true);
    // Sets the mark, lets Qt repaint, and grabs the button as an image.
    auto look = [&](Mark mark) {
        TriStateToolButton::SetMark(&action, mark);
        QApplication::processEvents();
        return bold->grab().toImage();
    };
    const QImage released = look(Mark::Off);
    const QImage pressed = look(Mark::On);
    const QImage mixed = look(Mark::Indeterminate);
    // The three marks must draw three different images, and going back to Off must draw the first
    // image again.
    EXPECT_NE(released, pressed);
    EXPECT_NE(mixed, released);
    EXPECT_NE(mixed, pressed);
    EXPECT_EQ(look(Mark::Off), released);
}

} // namespace
} // namespace apptest
