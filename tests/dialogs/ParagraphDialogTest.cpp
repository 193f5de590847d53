// The paragraph dialog on real paragraphs: the opening rules, the line-spacing modes and what
// OK writes back.
#include "app/dialogs/ParagraphDialog.h"
#include "EditorFixture.h"
#include "app/dialogs/UpDownEdit.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace richtext;

namespace {

// Builds a record with only the given mask; every other field keeps its default.
ParaFormat Para(uint32_t mask) {
    ParaFormat format;
    format.dwMask = mask;
    return format;
}

class ParagraphDialogTest : public EditorFixture {
protected:
    // Fields are named by control number. The tests below show 1011 as left, 1013 as right, 1015
    // as first line, 1019 as spacing value, 1022 as before and 1024 as after. 1017 and 1018 are
    // the alignment and spacing lists.
    static UpDownEdit* Field(const ParagraphDialog& dialog, int control) {
        auto* field = dialog.findChild<UpDownEdit*>(QString::number(control));
        EXPECT_NE(field, nullptr) << control;
        return field;
    }
    static QComboBox* List(const ParagraphDialog& dialog, int control) {
        return dialog.findChild<QComboBox*>(QString::number(control));
    }
    // Replaces a field's text by typing, as the user does.
    static void Type(UpDownEdit* field, const QString& text) {
        QLineEdit* edit = field->findChild<QLineEdit*>();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    // Shows the dialog, clicks OK (named "1"), requires Accepted and returns the written record.
    static ParaFormat Confirm(ParagraphDialog& dialog) {
        dialog.show();
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        return dialog.Format();
    }
};

TEST_F(ParagraphDialogTest, ShowsItsGroupsListsAndButtons) {
    ParagraphDialog dialog(Para(0));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("段落設定"));
    QStringList groups;
    for (const QGroupBox* box : dialog.findChildren<QGroupBox*>())
        groups << box->title();
    EXPECT_TRUE(groups.contains(QStringLiteral("インデント")));
    EXPECT_TRUE(groups.contains(QStringLiteral("間隔")));
    QStringList labels;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        labels << label->text();
    for (const char* text : {"左(&L)：", "右(&R)：", "最初の行(&F)：", "配置(&G)：", "行間(&S)：",
                             "段落前(&B)：", "段落後(&A)："})
        EXPECT_TRUE(labels.contains(QString::fromUtf8(text))) << text;
    const QStringList alignments{QStringLiteral("左揃え"), QStringLiteral("中央揃え"),
                                 QStringLiteral("右揃え")};
    const QStringList spacings{QStringLiteral("1行"),    QStringLiteral("1.5行"),
                               QStringLiteral("2行"),    QStringLiteral("最小値"),
                               QStringLiteral("固定値"), QStringLiteral("倍率")};
    for (int i = 0; i < alignments.size(); ++i)
        EXPECT_EQ(List(dialog, 1017)->itemText(i), alignments[i]);
    EXPECT_EQ(List(dialog, 1017)->count(), alignments.size());
    for (int i = 0; i < spacings.size(); ++i)
        EXPECT_EQ(List(dialog, 1018)->itemText(i), spacings[i]);
    EXPECT_EQ(List(dialog, 1018)->count(), spacings.size());
    EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("1"))->text(),
              QStringLiteral("決定(&O)"));
    EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("2"))->text(),
              QStringLiteral("キャンセル(&C)"));
}

// Left shows (400 + -400) / 20 = 0, and first line shows -(-400) / 20 = 20. OK turns these back
// into the same twips.
TEST_F(ParagraphDialogTest, HangingIndentShownAndWrittenBack) {
    editor.setPlainText(QStringLiteral("one\ntwo"));
    ParaFormat hanging = Para(PFM_STARTINDENT | PFM_OFFSET);
    hanging.dxStartIndent = 400;
    hanging.dxOffset = -400;
    Apply(0, 7, hanging);

    ParagraphDialog dialog(ParaFormatOf(0, 7));
    EXPECT_EQ(Field(dialog, 1011)->Text(), QStringLiteral("0"));
    EXPECT_EQ(Field(dialog, 1015)->Text(), QStringLiteral("20"));
    const ParaFormat written = Confirm(dialog);
    EXPECT_EQ(written.dxStartIndent, 400);
    EXPECT_EQ(written.dxOffset, -400);

    QTextCursor cursor = Select(0, 7);
    SetParaFormat(cursor, written);
    const ParaFormat after = ParaFormatOf(0, 7);
    EXPECT_EQ(after.dxStartIndent, 400);
    EXPECT_EQ(after.dxOffset, -400);
}

// Left shows (0 + 30) / 20 = 1, right -30 / 20 = -1, before 39 / 20 = 1 and after 41 / 20 = 2.
TEST_F(ParagraphDialogTest, DivisionsTruncateTowardsZero) {
    ParaFormat format =
        Para(PFM_STARTINDENT | PFM_OFFSET | PFM_RIGHTINDENT | PFM_SPACEBEFORE | PFM_SPACEAFTER);
    format.dxStartIndent = 0;
    format.dxOffset = 30; // later lines 1.5 points to the right
    format.dxRightIndent = -30;
    format.dySpaceBefore = 39;
    format.dySpaceAfter = 41;
    ParagraphDialog dialog(format);
    EXPECT_EQ(Field(dialog, 1015)->Text(), QStringLiteral("-1")); // -30 / 20, not -2
    EXPECT_EQ(Field(dialog, 1011)->Text(), QStringLiteral("1"));
    EXPECT_EQ(Field(dialog, 1013)->Text(), QStringLiteral("-1"));
    EXPECT_EQ(Field(dialog, 1022)->Text(), QStringLiteral("1"));
    EXPECT_EQ(Field(dialog, 1024)->Text(), QStringLiteral("2"));
}

// A field whose member is missing from the mask shows 0. Left needs both start and offset, so it
// shows 0 here and in the second dialog. Exact spacing 300 shows as 15.
TEST_F(ParagraphDialogTest, MixedIndentsAndSpacingsStartAtZero) {
    ParaFormat format = Para(PFM_STARTINDENT | PFM_LINESPACING);
    format.dxStartIndent = 800;
    format.dxOffset = 200; // not the same over the selection: no PFM_OFFSET
    format.dxRightIndent = 200;
    format.dySpaceBefore = 200;
    format.bLineSpacingRule = kLineExactly;
    format.dyLineSpacing = 300;
    ParagraphDialog dialog(format);
    for (int control : {1011, 1013, 1015, 1022, 1024})
        EXPECT_EQ(Field(dialog, control)->Text(), QStringLiteral("0")) << control;
    EXPECT_EQ(List(dialog, 1018)->currentIndex(), int(kLineExactly));
    EXPECT_EQ(Field(dialog, 1019)->Text(), QStringLiteral("15"));

    ParaFormat offsetOnly = Para(PFM_OFFSET);
    offsetOnly.dxStartIndent = 800;
    offsetOnly.dxOffset = -200;
    ParagraphDialog second(offsetOnly);
    EXPECT_EQ(Field(second, 1015)->Text(), QStringLiteral("10"));
    EXPECT_EQ(Field(second, 1011)->Text(), QStringLiteral("0"));
}

// OK sets all seven mask bits even when the dialog opened with none. Offset is -(-3) * 20 = 60,
// right -5 * 20, before 6 * 20 and after 12 * 20. Alignment index 2 is right, and the spacing list
// stays on single.
TEST_F(ParagraphDialogTest, OkWritesEveryFieldInTwips) {
    ParagraphDialog dialog(Para(0));
    dialog.show();
    Type(Field(dialog, 1011), QStringLiteral("10"));
    Type(Field(dialog, 1013), QStringLiteral("-5"));
    Type(Field(dialog, 1015), QStringLiteral("-3"));
    Type(Field(dialog, 1022), QStringLiteral("6"));
    Type(Field(dialog, 1024), QStringLiteral("12"));
    List(dialog, 1017)->setCurrentIndex(2);
    const ParaFormat written = Confirm(dialog);
    EXPECT_EQ(written.dwMask, PFM_ALIGNMENT | PFM_STARTINDENT | PFM_RIGHTINDENT | PFM_OFFSET |
                                  PFM_SPACEBEFORE | PFM_SPACEAFTER | PFM_LINESPACING);
    EXPECT_EQ(written.wAlignment, PFA_RIGHT);
    EXPECT_EQ(written.dxStartIndent, 140); // (10 + -3) * 20
    EXPECT_EQ(written.dxOffset, 60);
    EXPECT_EQ(written.dxRightIndent, -100);
    EXPECT_EQ(written.dySpaceBefore, 120);
    EXPECT_EQ(written.dySpaceAfter, 240);
    EXPECT_EQ(written.bLineSpacingRule, kLineSingle);
}

// The list has no justify entry, so justify shows as left, and OK then writes PFA_LEFT.
TEST_F(ParagraphDialogTest, JustifiedShownAsLeftAndWrittenLeft) {
    editor.setPlainText(QStringLiteral("text"));
    ParaFormat justified = Para(PFM_ALIGNMENT);
    justified.wAlignment = PFA_JUSTIFY;
    Apply(0, 4, justified);
    ASSERT_EQ(ParaFormatOf(0, 4).wAlignment, PFA_JUSTIFY);

    ParagraphDialog dialog(ParaFormatOf(0, 4));
    EXPECT_EQ(List(dialog, 1017)->currentText(), QStringLiteral("左揃え"));
    QTextCursor cursor = Select(0, 4);
    SetParaFormat(cursor, Confirm(dialog));
    EXPECT_EQ(ParaFormatOf(0, 4).wAlignment, PFA_LEFT);
}

// Indices 0, 1 and 2 map to left, center and right in both directions. With PFM_ALIGNMENT missing
// from the mask, the list opens at 0 despite center.
TEST_F(ParagraphDialogTest, AlignmentListFollowsTheTableOrder) {
    const std::pair<uint16_t, int> cases[] = {{PFA_LEFT, 0}, {PFA_CENTER, 1}, {PFA_RIGHT, 2}};
    for (const auto& [alignment, index] : cases) {
        ParaFormat format = Para(PFM_ALIGNMENT);
        format.wAlignment = alignment;
        ParagraphDialog dialog(format);
        EXPECT_EQ(List(dialog, 1017)->currentIndex(), index) << alignment;
        EXPECT_EQ(Confirm(dialog).wAlignment, alignment);
    }
    ParaFormat mixed = Para(0);
    mixed.wAlignment = PFA_CENTER;
    EXPECT_EQ(List(ParagraphDialog(mixed), 1017)->currentIndex(), 0);
}

// The name becomes the test's suffix; typed is the text entered, twips the expected line spacing.
struct MultipleCase {
    const char* name;
    const char* typed;
    int32_t twips;
};

class ParagraphMultipleTest : public ParagraphDialogTest,
                              public ::testing::WithParamInterface<MultipleCase> {};

// The multiple: the number the text starts with, times 20, plus 0.5, integer part.
TEST_P(ParagraphMultipleTest, WritesRoundedTwentieths) {
    const MultipleCase& c = GetParam();
    ParagraphDialog dialog(Para(0));
    dialog.show();
    List(dialog, 1018)->setCurrentIndex(kLineMultiple);
    Type(Field(dialog, 1019), QString::fromUtf8(c.typed));
    const ParaFormat written = Confirm(dialog);
    EXPECT_EQ(written.bLineSpacingRule, kLineMultiple);
    EXPECT_EQ(written.dyLineSpacing, c.twips) << c.typed;
}

// Traces: 1.26 * 20 + 0.5 = 25.7 gives 25; 1.02 gives 20.9, so 20; 1.03 gives 21.1, so 21; ".5"
// gives 10.5, so 10. Text after the number is ignored, and no number gives 0.
INSTANTIATE_TEST_SUITE_P(Typed, ParagraphMultipleTest,
                         ::testing::Values(MultipleCase{"OneAndAHalf", "1.5", 30},
                                           MultipleCase{"RoundsDown", "1.26", 25},
                                           MultipleCase{"Whole", "2", 40},
                                           MultipleCase{"NoLeadingDigit", ".5", 10},
                                           MultipleCase{"TrailingLetter", "1.5x", 30},
                                           MultipleCase{"NoNumber", "abc", 0},
                                           MultipleCase{"BelowHalf", "1.02", 20},
                                           MultipleCase{"AboveHalf", "1.03", 21}),
                         [](const auto& info) { return std::string(info.param.name); });

// 30 twentieths shows as "1.50". The field stays enabled, but its up-down and label 1021 are
// hidden, the Up key changes nothing, and OK writes 30 back.
TEST_F(ParagraphDialogTest, MultipleShownWithTwoDecimalsAndWithoutUpDown) {
    editor.setPlainText(QStringLiteral("text"));
    ParaFormat multiple = Para(PFM_LINESPACING);
    multiple.bLineSpacingRule = kLineMultiple;
    multiple.dyLineSpacing = 30;
    Apply(0, 4, multiple);

    ParagraphDialog dialog(ParaFormatOf(0, 4));
    dialog.show();
    UpDownEdit* value = Field(dialog, 1019);
    EXPECT_EQ(List(dialog, 1018)->currentIndex(), int(kLineMultiple));
    EXPECT_EQ(value->Text(), QStringLiteral("1.50"));
    EXPECT_TRUE(value->isEnabled());
    EXPECT_FALSE(value->UpDownVisible());
    EXPECT_FALSE(dialog.findChild<QLabel*>(QStringLiteral("1021"))->isVisible());
    // Without its up-down, the arrow keys do not step the multiple.
    QTest::keyClick(value, Qt::Key_Up);
    EXPECT_EQ(value->Text(), QStringLiteral("1.50"));
    const ParaFormat written = Confirm(dialog);
    EXPECT_EQ(written.dyLineSpacing, 30);
}

// At-least 280 shows as 14. Switching to 1.5 lines disables the field and hides its up-down and
// label. OK keeps 280 even though the rule changed.
TEST_F(ParagraphDialogTest, OneAndAHalfLinesKeepsTheStoredSpacing) {
    ParaFormat format = Para(PFM_LINESPACING);
    format.bLineSpacingRule = kLineAtLeast;
    format.dyLineSpacing = 280;
    ParagraphDialog dialog(format);
    dialog.show();
    EXPECT_EQ(Field(dialog, 1019)->Text(), QStringLiteral("14"));
    List(dialog, 1018)->setCurrentIndex(kLineOneAndHalf);
    EXPECT_FALSE(Field(dialog, 1019)->isEnabled());
    EXPECT_FALSE(Field(dialog, 1019)->UpDownVisible());
    EXPECT_FALSE(dialog.findChild<QLabel*>(QStringLiteral("1021"))->isVisible());
    const ParaFormat written = Confirm(dialog);
    EXPECT_EQ(written.bLineSpacingRule, kLineOneAndHalf);
    EXPECT_EQ(written.dyLineSpacing, 280);
}

// Exact spacing shows the up-down and label. Typing "1a2.-" keeps only the digits, Up steps 12 to
// 13, and 13 * 20 = 260.
TEST_F(ParagraphDialogTest, PointSpacingTakesDigitsOnlyAndSteps) {
    ParagraphDialog dialog(Para(0));
    dialog.show();
    List(dialog, 1018)->setCurrentIndex(kLineExactly);
    UpDownEdit* value = Field(dialog, 1019);
    EXPECT_TRUE(value->isEnabled());
    EXPECT_TRUE(value->UpDownVisible());
    EXPECT_TRUE(dialog.findChild<QLabel*>(QStringLiteral("1021"))->isVisible());
    Type(value, QStringLiteral("1a2.-"));
    EXPECT_EQ(value->Text(), QStringLiteral("12"));
    QTest::keyClick(value, Qt::Key_Up);
    EXPECT_EQ(value->Text(), QStringLiteral("13"));
    const ParaFormat written = Confirm(dialog);
    EXPECT_EQ(written.bLineSpacingRule, kLineExactly);
    EXPECT_EQ(written.dyLineSpacing, 260);
}

// Left takes at most four characters, and a typed 9999 reads as position 1000. Before takes only
// three digits. First line, set to -999, steps down to -1000 and stops there on the second Down.
TEST_F(ParagraphDialogTest, FieldsKeepTheirLengthsAndRanges) {
    ParagraphDialog dialog(Para(0));
    dialog.show();
    UpDownEdit* left = Field(dialog, 1011);
    Type(left, QStringLiteral("-12345"));
    EXPECT_EQ(left->Text(), QStringLiteral("-123")); // four characters
    Type(left, QStringLiteral("9999"));
    EXPECT_EQ(left->Position(), 1000); // what lies outside the range does not reach the record
    UpDownEdit* before = Field(dialog, 1022);
    Type(before, QStringLiteral("-1234"));
    EXPECT_EQ(before->Text(), QStringLiteral("123")); // digits only, three characters
    // The arrows reach the end of the range even past the typed length, and stop there.
    UpDownEdit* firstLine = Field(dialog, 1015);
    firstLine->SetPosition(-999);
    QTest::keyClick(firstLine, Qt::Key_Down);
    QTest::keyClick(firstLine, Qt::Key_Down);
    EXPECT_EQ(firstLine->Text(), QStringLiteral("-1000"));
    const ParaFormat written = Confirm(dialog);
    // Offset is -(-1000) * 20, and start is (1000 + -1000) * 20.
    EXPECT_EQ(written.dxOffset, 20000);
    EXPECT_EQ(written.dxStartIndent, 0); // (1000 + -1000) * 20
    EXPECT_EQ(written.dySpaceBefore, 123 * 20);
}

// "-" alone is not a number, so the field keeps its last position, 100 / 20 = 5, and 100 is
// written back.
TEST_F(ParagraphDialogTest, ANonNumberReadsAsTheLastPosition) {
    ParaFormat format = Para(PFM_RIGHTINDENT);
    format.dxRightIndent = 100;
    ParagraphDialog dialog(format);
    dialog.show();
    Type(Field(dialog, 1013), QStringLiteral("-"));
    EXPECT_EQ(Confirm(dialog).dxRightIndent, 100);
}

// Cancel rejects, and the record keeps its mask and justify alignment untouched.
TEST_F(ParagraphDialogTest, CancelLeavesTheRecord) {
    ParaFormat format = Para(PFM_ALIGNMENT);
    format.wAlignment = PFA_JUSTIFY;
    ParagraphDialog dialog(format);
    dialog.show();
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("2")), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.Format().dwMask, PFM_ALIGNMENT);
    EXPECT_EQ(dialog.Format().wAlignment, PFA_JUSTIFY);
}

} // namespace
