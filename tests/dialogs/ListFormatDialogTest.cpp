// The bullets and numbering dialog on real paragraphs.
#include "app/dialogs/ListFormatDialog.h"
#include "EditorFixture.h"
#include "WidgetClicks.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace richtext;

namespace {

// Radio buttons are named by decimal control number: 1026 + numbering value, from 1026 for none to
// 1032 for upper-case Roman.
class ListFormatDialogTest : public EditorFixture {
protected:
    static QRadioButton* Choice(const ListFormatDialog& dialog, int control) {
        auto* button = dialog.findChild<QRadioButton*>(QString::number(control));
        EXPECT_NE(button, nullptr) << control;
        return button;
    }
    // Collects every checked choice, so a test can tell none apart from more than one.
    static QList<int> Checked(const ListFormatDialog& dialog) {
        QList<int> checked;
        for (int control = 1026; control <= 1032; ++control)
            if (Choice(dialog, control)->isChecked())
                checked << control;
        return checked;
    }
    // Shows the dialog so the click is delivered, then clicks the button named "1" (OK) or "2"
    // (Cancel).
    static void Press(ListFormatDialog& dialog, const char* button) {
        dialog.show();
        QTest::mouseClick(dialog.findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
    }
    // Sets only the mask and the numbering; every other field keeps its default.
    static ParaFormat Numbered(uint32_t mask, uint16_t numbering) {
        ParaFormat format;
        format.dwMask = mask;
        format.wNumbering = numbering;
        return format;
    }
};

TEST_F(ListFormatDialogTest, ShowsItsSevenChoices) {
    ListFormatDialog dialog(Numbered(PFM_NUMBERING, PFN_NONE));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("箇条書き"));
    const char* texts[] = {
        "なし",
        "箇条書き",
        "0), 1), 2), … [数字]",
        "a), b), c), … [アルファベット(小)]",
        "A), B), C), …  [アルファベット(大)]",
        "i), ii), iii), … [ローマ数字(小)]",
        "I), II), III), … [ローマ数字(大)]",
    };
    for (int n = 0; n < 7; ++n)
        EXPECT_EQ(Choice(dialog, 1026 + n)->text(), QString::fromUtf8(texts[n])) << n;
    EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("1"))->text(), QStringLiteral("OK"));
    EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("2"))->text(),
              QStringLiteral("キャンセル"));
}

// Bullets check 1027. Clicking 1026 clears it, and OK writes only PFM_NUMBERING with PFN_NONE,
// which removes the bullets when applied.
TEST_F(ListFormatDialogTest, BulletedParagraphsOpenWithBulletsAndNoneRemovesThem) {
    editor.setPlainText(QStringLiteral("one\ntwo"));
    Apply(0, 7, Numbered(PFM_NUMBERING, PFN_BULLET));
    ListFormatDialog dialog(ParaFormatOf(0, 7));
    EXPECT_EQ(Checked(dialog), QList<int>{1027});

    dialog.show();
    ClickIndicator(Choice(dialog, 1026));
    EXPECT_EQ(Checked(dialog), QList<int>{1026}); // one group: checking one clears the others
    Press(dialog, "1");
    EXPECT_EQ(dialog.Format().dwMask, PFM_NUMBERING);
    EXPECT_EQ(dialog.Format().wNumbering, PFN_NONE);
    QTextCursor cursor = Select(0, 7);
    SetParaFormat(cursor, dialog.Format());
    const ParaFormat after = ParaFormatOf(0, 7);
    EXPECT_TRUE(after.dwMask & PFM_NUMBERING);
    EXPECT_EQ(after.wNumbering, PFN_NONE);
}

TEST_F(ListFormatDialogTest, EachChoiceWritesItsNumbering) {
    editor.setPlainText(QStringLiteral("item"));
    // Walks PFN_NONE through PFN_UCROMAN, which assumes these values are consecutive and map to
    // 1026 + n.
    for (uint16_t n = PFN_NONE; n <= PFN_UCROMAN; ++n) {
        ListFormatDialog dialog(Numbered(PFM_NUMBERING, PFN_NONE));
        dialog.show();
        ClickIndicator(Choice(dialog, 1026 + n));
        Press(dialog, "1");
        EXPECT_EQ(dialog.Format().wNumbering, n);
        QTextCursor cursor = Select(0, 4);
        SetParaFormat(cursor, dialog.Format());
        EXPECT_EQ(ParaFormatOf(0, 4).wNumbering, n);
        // Reopening shows the numbering just written.
        EXPECT_EQ(Checked(ListFormatDialog(ParaFormatOf(0, 4))), QList<int>{1026 + n});
    }
}

// Only the first paragraph is bulleted, so the combined record over both drops PFM_NUMBERING. The
// dialog then checks none.
TEST_F(ListFormatDialogTest, MixedNumberingOpensWithNone) {
    editor.setPlainText(QStringLiteral("one\ntwo"));
    Apply(0, 3, Numbered(PFM_NUMBERING, PFN_BULLET));
    const ParaFormat mixed = ParaFormatOf(0, 7);
    ASSERT_FALSE(mixed.dwMask & PFM_NUMBERING);
    EXPECT_EQ(Checked(ListFormatDialog(mixed)), QList<int>{1026});
}

// Numbering 7 maps to 1033, which has no button, so nothing is checked. OK writes PFN_NONE.
TEST_F(ListFormatDialogTest, NumberingWithoutAButtonSelectsNoneAndOkWritesZero) {
    ListFormatDialog dialog(Numbered(PFM_NUMBERING, 7));
    EXPECT_TRUE(Checked(dialog).isEmpty());
    Press(dialog, "1");
    EXPECT_EQ(dialog.Format().wNumbering, PFN_NONE);
    EXPECT_EQ(dialog.Format().dwMask, PFM_NUMBERING);
}

// Choice 1029 is PFN_LCLETTER. OK reduces the mask to PFM_NUMBERING only; the style value stays in
// the record, but the mask no longer names it.
TEST_F(ListFormatDialogTest, OkTouchesOnlyTheNumbering) {
    ParaFormat format = Numbered(PFM_NUMBERING | PFM_NUMBERINGSTYLE | PFM_STARTINDENT, PFN_ARABIC);
    format.wNumberingStyle = PFNS_PERIOD;
    format.dxStartIndent = 360;
    ListFormatDialog dialog(format);
    dialog.show();
    ClickIndicator(Choice(dialog, 1029));
    Press(dialog, "1");
    EXPECT_EQ(dialog.Format().dwMask, PFM_NUMBERING);
    EXPECT_EQ(dialog.Format().wNumbering, PFN_LCLETTER);
    EXPECT_EQ(dialog.Format().wNumberingStyle, PFNS_PERIOD);
}

// Cancel rejects the dialog, and the record keeps bullets despite the click on 1030.
TEST_F(ListFormatDialogTest, CancelLeavesTheRecord) {
    ListFormatDialog dialog(Numbered(PFM_NUMBERING, PFN_BULLET));
    dialog.show();
    ClickIndicator(Choice(dialog, 1030));
    Press(dialog, "2");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.Format().wNumbering, PFN_BULLET);
}

} // namespace
