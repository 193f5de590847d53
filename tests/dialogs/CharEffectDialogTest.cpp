// The effects dialog on real selections: what it shows, the subscript and superscript rule and
// what OK writes back.
#include "app/dialogs/CharEffectDialog.h"
#include "EditorFixture.h"
#include "WidgetClicks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace richtext;

namespace {

// Builds a record whose only set fields are the given mask and effects bits.
CharFormat Effects(uint32_t mask, uint32_t effects) {
    CharFormat format;
    format.dwMask = mask;
    format.dwEffects = effects;
    return format;
}

class CharEffectDialogTest : public EditorFixture {
protected:
    // Check boxes are named by their control number; a missing box is recorded as a failure, and
    // null is still returned.
    static QCheckBox* Box(const CharEffectDialog& dialog, int control) {
        auto* box = dialog.findChild<QCheckBox*>(QString::number(control));
        EXPECT_NE(box, nullptr) << control;
        return box;
    }
    static QComboBox* UnderlineList(const CharEffectDialog& dialog) {
        return dialog.findChild<QComboBox*>(QStringLiteral("1010"));
    }
    // Shows the dialog, then clicks the push button with the given object name; these tests use
    // "1" for OK and "2" for Cancel.
    static void Press(CharEffectDialog& dialog, const char* button) {
        dialog.show();
        QTest::mouseClick(dialog.findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
    }
};

TEST_F(CharEffectDialogTest, ShowsItsTextsAndMnemonics) {
    // Only the bold bit is known; the texts are checked whatever the box states are.
    CharEffectDialog dialog(Effects(CFM_BOLD, 0));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("文字飾り"));
    const std::pair<int, const char*> boxes[] = {
        {1003, "太字(&B)"},       {1004, "斜体(&I)"},         {1005, "下線(&U)"},
        {1006, "取り消し線(&K)"}, {1007, "すべて大文字(&A)"}, {1008, "下付き(&R)"},
        {1009, "上付き(&P)"},
    };
    for (const auto& [control, text] : boxes)
        EXPECT_EQ(Box(dialog, control)->text(), QString::fromUtf8(text)) << control;
    QComboBox* list = UnderlineList(dialog);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->itemText(0), QStringLiteral("実線"));
    EXPECT_EQ(list->itemText(1), QStringLiteral("破線"));
    EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("1"))->text(),
              QStringLiteral("決定(&O)"));
    EXPECT_TRUE(dialog.findChild<QPushButton*>(QStringLiteral("1"))->isDefault());
    EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("2"))->text(),
              QStringLiteral("キャンセル(&C)"));
    // The label must read as shown and also have the underline list as its buddy, so its mnemonic
    // moves focus to the list.
    bool labelFound = false;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        labelFound |= label->text() == QStringLiteral("下線の種類(&S)：") && label->buddy() == list;
    EXPECT_TRUE(labelFound);
}

TEST_F(CharEffectDialogTest, PartlyBoldIsIndeterminateAndOkRemovesBold) {
    editor.setPlainText(QStringLiteral("bold plain"));
    // Bold and italic on the first 4 of 10 characters, so across the whole text both are mixed and
    // the reported mask leaves them out.
    Apply(0, 4, Effects(CFM_BOLD | CFM_ITALIC, CFE_BOLD | CFE_ITALIC));
    const CharFormat selection = CharFormatOf(0, 10);
    ASSERT_FALSE(selection.dwMask & CFM_BOLD);

    CharEffectDialog dialog(selection);
    EXPECT_EQ(Box(dialog, 1003)->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(Box(dialog, 1004)->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(Box(dialog, 1005)->checkState(), Qt::Unchecked);
    EXPECT_FALSE(Box(dialog, 1005)->isTristate()); // clear-cut effects switch on and off only
    Press(dialog, "1");
    ASSERT_EQ(dialog.result(), QDialog::Accepted);

    const CharFormat written = dialog.Format();
    // The written mask covers every effect the dialog controls plus the underline type, with no
    // separate superscript bit.
    EXPECT_EQ(written.dwMask, CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_ALLCAPS |
                                  CFM_SUBSCRIPT | CFM_UNDERLINETYPE);
    QTextCursor cursor = Select(0, 10);
    SetCharFormat(cursor, written);
    const CharFormat after = CharFormatOf(0, 10);
    // Bold is now known across all 10 characters and off: a partly checked box left alone is
    // written as off.
    EXPECT_TRUE(after.dwMask & CFM_BOLD);
    EXPECT_FALSE(after.dwEffects & CFE_BOLD);
    EXPECT_FALSE(after.dwEffects & CFE_ITALIC);
}

TEST_F(CharEffectDialogTest, CheckingATristateBoxAppliesItEverywhere) {
    editor.setPlainText(QStringLiteral("bold plain"));
    Apply(0, 4, Effects(CFM_BOLD, CFE_BOLD));
    CharEffectDialog dialog(CharFormatOf(0, 10));
    dialog.show();
    // One click takes the partly checked box straight to checked.
    ClickIndicator(Box(dialog, 1003));
    EXPECT_EQ(Box(dialog, 1003)->checkState(), Qt::Checked);
    Press(dialog, "1");
    QTextCursor cursor = Select(0, 10);
    SetCharFormat(cursor, dialog.Format());
    const CharFormat after = CharFormatOf(0, 10);
    // After OK, all 10 characters are bold.
    EXPECT_TRUE((after.dwMask & CFM_BOLD) && (after.dwEffects & CFE_BOLD));
}

TEST_F(CharEffectDialogTest, SuperscriptAfterSubscriptLeavesOnlySuperscript) {
    editor.setPlainText(QStringLiteral("x2"));
    // The second character starts with neither script effect.
    CharEffectDialog dialog(CharFormatOf(1, 2));
    dialog.show();
    ClickIndicator(Box(dialog, 1008));
    EXPECT_EQ(Box(dialog, 1008)->checkState(), Qt::Checked);
    // Checking superscript clears subscript, so the two are never on together.
    ClickIndicator(Box(dialog, 1009));
    EXPECT_EQ(Box(dialog, 1008)->checkState(), Qt::Unchecked);
    EXPECT_EQ(Box(dialog, 1009)->checkState(), Qt::Checked);
    Press(dialog, "1");

    EXPECT_TRUE(dialog.Format().dwEffects & CFE_SUPERSCRIPT);
    EXPECT_FALSE(dialog.Format().dwEffects & CFE_SUBSCRIPT);
    QTextCursor cursor = Select(1, 2);
    SetCharFormat(cursor, dialog.Format());
    const CharFormat after = CharFormatOf(1, 2);
    // Applied to the text, superscript is known and is the only script effect set.
    EXPECT_EQ(after.dwMask & CFM_SUPERSCRIPT, CFM_SUPERSCRIPT);
    EXPECT_EQ(after.dwEffects & (CFE_SUBSCRIPT | CFE_SUPERSCRIPT), CFE_SUPERSCRIPT);
}

TEST_F(CharEffectDialogTest, UncheckingAScriptBoxLeavesTheOtherAlone) {
    CharEffectDialog dialog(Effects(CFM_SUBSCRIPT, CFE_SUBSCRIPT));
    dialog.show();
    ASSERT_EQ(Box(dialog, 1008)->checkState(), Qt::Checked);
    // Unchecking subscript does not switch superscript on.
    ClickIndicator(Box(dialog, 1008));
    EXPECT_EQ(Box(dialog, 1008)->checkState(), Qt::Unchecked);
    EXPECT_EQ(Box(dialog, 1009)->checkState(), Qt::Unchecked);
}

TEST_F(CharEffectDialogTest, CheckingSubscriptClearsAMixedSuperscript) {
    editor.setPlainText(QStringLiteral("ab"));
    // Superscript on "a" only, so the two characters differ.
    Apply(0, 1, Effects(CFM_SUPERSCRIPT, CFE_SUPERSCRIPT));
    CharEffectDialog dialog(CharFormatOf(0, 2));
    dialog.show();
    ASSERT_EQ(Box(dialog, 1009)->checkState(), Qt::PartiallyChecked);
    // The shared mask makes subscript mixed as well; its first click checks it.
    ASSERT_EQ(Box(dialog, 1008)->checkState(), Qt::PartiallyChecked);
    ClickIndicator(Box(dialog, 1008));
    // Subscript becomes checked and the mixed superscript is cleared.
    EXPECT_EQ(Box(dialog, 1008)->checkState(), Qt::Checked);
    EXPECT_EQ(Box(dialog, 1009)->checkState(), Qt::Unchecked);
}

TEST_F(CharEffectDialogTest, DottedUnderlineShownAndReplacedBySolid) {
    editor.setPlainText(QStringLiteral("dots"));
    // A dotted underline needs both underline mask bits as well as the type value.
    CharFormat dotted = Effects(CFM_UNDERLINE | CFM_UNDERLINETYPE, CFE_UNDERLINE);
    dotted.bUnderlineType = CFU_UNDERLINEDOTTED;
    Apply(0, 4, dotted);

    CharEffectDialog dialog(CharFormatOf(0, 4));
    // Row 1 of the list is dotted and row 0 is solid.
    EXPECT_EQ(UnderlineList(dialog)->currentIndex(), 1);
    EXPECT_EQ(Box(dialog, 1005)->checkState(), Qt::Checked);
    UnderlineList(dialog)->setCurrentIndex(0);
    Press(dialog, "1");
    EXPECT_EQ(dialog.Format().bUnderlineType, CFU_UNDERLINE);

    QTextCursor cursor = Select(0, 4);
    SetCharFormat(cursor, dialog.Format());
    const CharFormat after = CharFormatOf(0, 4);
    EXPECT_TRUE(after.dwMask & CFM_UNDERLINETYPE);
    EXPECT_EQ(after.bUnderlineType, CFU_UNDERLINE);
}

TEST_F(CharEffectDialogTest, UnderlineTypeShownAsSolidUnlessDottedThroughout) {
    CharFormat mixed = Effects(CFM_UNDERLINE, CFE_UNDERLINE);
    mixed.bUnderlineType = CFU_UNDERLINEDOTTED; // without its mask bit the type is not known
    // The dialog is a temporary that lives until the end of the full expression, so the list
    // pointer is used before the dialog is destroyed.
    EXPECT_EQ(UnderlineList(CharEffectDialog(mixed))->currentIndex(), 0);
    // The type bit is set but no dotted value is assigned, so solid is shown here too.
    CharFormat plain = Effects(CFM_UNDERLINE | CFM_UNDERLINETYPE, 0);
    EXPECT_EQ(UnderlineList(CharEffectDialog(plain))->currentIndex(), 0);
}

TEST_F(CharEffectDialogTest, OkWithDottedAndUnderlineOffWritesNoUnderline) {
    editor.setPlainText(QStringLiteral("word"));
    // Plain text with no underline; dotted is chosen while the underline box stays off.
    CharEffectDialog dialog(CharFormatOf(0, 4));
    UnderlineList(dialog)->setCurrentIndex(1);
    Press(dialog, "1");
    EXPECT_EQ(dialog.Format().bUnderlineType, CFU_UNDERLINEDOTTED);
    EXPECT_FALSE(dialog.Format().dwEffects & CFE_UNDERLINE);
    QTextCursor cursor = Select(0, 4);
    SetCharFormat(cursor, dialog.Format());
    // The record keeps the chosen type, but the text ends with no underline.
    EXPECT_EQ(CharFormatOf(0, 4).bUnderlineType, CFU_UNDERLINENONE);
}

TEST_F(CharEffectDialogTest, CancelLeavesTheRecord) {
    CharFormat start = Effects(CFM_BOLD | CFM_SIZE, CFE_BOLD);
    start.yHeight = 240;
    CharEffectDialog dialog(start);
    dialog.show();
    // Toggling bold and then cancelling must leave Format() with the starting mask and effects.
    ClickIndicator(Box(dialog, 1003));
    Press(dialog, "2");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.Format().dwMask, start.dwMask);
    EXPECT_EQ(dialog.Format().dwEffects, start.dwEffects);
}

TEST_F(CharEffectDialogTest, OkKeepsOtherFieldsButLeavesThemOutOfTheMask) {
    CharFormat start = Effects(CFM_BOLD | CFM_SIZE | CFM_FACE | CFM_COLOR, CFE_BOLD);
    start.yHeight = 240;
    start.szFaceName = QStringLiteral("Face");
    CharEffectDialog dialog(start);
    Press(dialog, "1");
    // Size, face and colour keep their values in the record but drop out of the mask, so applying
    // the result leaves them unchanged.
    EXPECT_FALSE(dialog.Format().dwMask & (CFM_SIZE | CFM_FACE | CFM_COLOR));
    EXPECT_EQ(dialog.Format().yHeight, 240);
    EXPECT_TRUE(dialog.Format().dwEffects & CFE_BOLD);
}

} // namespace
