// Reporting and applying formats over a selection, with the Windows control's masks: a mask bit
// is set only when its attribute is the same over the whole selection.
#include "richtext/SelectionFormat.h"
#include "richtext/QtFormats.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>
#include <gtest/gtest.h>

using namespace richtext;
using namespace Qt::Literals::StringLiterals;

namespace {

// Each test starts from three Arial paragraphs of 200 twips: "Hello world" at 0–10, "second line"
// at 12–22 and "third" at 24–28, with separators at 11 and 23.
class SelectionFormatTest : public ::testing::Test {
protected:
    // Three paragraphs: "Hello world" / "second line" / "third".
    void SetUp() override {
        doc.setPlainText(u"Hello world\nsecond line\nthird"_s);
        CharFormat base = CharFormat::Plain(u"Arial"_s, 200);
        QTextCursor all(&doc);
        all.select(QTextCursor::Document);
        // Giving every character the same format first makes every attribute uniform, so a bit
        // missing from a later mask points to the one change the test made.
        SetCharFormat(all, base);
    }

    // The anchor is at from and the position at to; from == to gives an empty selection at that
    // point.
    QTextCursor Select(int from, int to) {
        QTextCursor c(&doc);
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        return c;
    }

    void SetChars(int from, int to, const CharFormat& f) {
        QTextCursor c = Select(from, to);
        SetCharFormat(c, f);
    }

    void SetPara(int from, int to, const ParaFormat& f) {
        QTextCursor c = Select(from, to);
        SetParaFormat(c, f);
    }

    // Only the bits in mask are meant to be applied; the other fields keep their default values,
    // and the tests rely on SetCharFormat leaving them alone.
    static CharFormat Masked(uint32_t mask, uint32_t effects = 0) {
        CharFormat f;
        f.dwMask = mask;
        f.dwEffects = effects;
        return f;
    }

    QTextDocument doc;
};

} // namespace

TEST_F(SelectionFormatTest, PartlyBoldSelectionHasNoBoldMaskBit) {
    SetChars(0, 5, Masked(CFM_BOLD, CFE_BOLD)); // "Hello"
    // 3 to 8 covers "lo wo": bold "lo" and plain " wo", so bold is mixed.
    const CharFormat partly = GetCharFormat(Select(3, 8));
    EXPECT_FALSE(partly.dwMask & CFM_BOLD);
    // OR-ing the bold bit back must give the full known mask, which shows that bold alone was
    // reported as mixed.
    EXPECT_EQ(partly.dwMask | CFM_BOLD, CFM_ALL_KNOWN); // everything else is uniform
    const CharFormat inside = GetCharFormat(Select(0, 5));
    EXPECT_TRUE(inside.dwMask & CFM_BOLD);
    EXPECT_TRUE(inside.dwEffects & CFE_BOLD);
}

TEST_F(SelectionFormatTest, EachAttributeClearsOnlyItsOwnMaskBit) {
    struct Case {
        const char* name;
        CharFormat change;
        uint32_t missing;
    };
    CharFormat face = Masked(CFM_FACE);
    face.szFaceName = u"ＭＳ Ｐゴシック"_s;
    CharFormat size = Masked(CFM_SIZE);
    size.yHeight = 210;
    CharFormat colour = Masked(CFM_COLOR);
    colour.crTextColor = MakeColorRef(255, 0, 0);
    CharFormat back = Masked(CFM_BACKCOLOR);
    back.crBackColor = MakeColorRef(0, 255, 0);
    CharFormat offset = Masked(CFM_OFFSET);
    offset.yOffset = 40;
    CharFormat charSet = Masked(CFM_CHARSET);
    charSet.bCharSet = SHIFTJIS_CHARSET;
    CharFormat dotted = Masked(CFM_UNDERLINETYPE);
    dotted.bUnderlineType = CFU_UNDERLINEDOTTED;
    const Case cases[] = {
        {"face", face, CFM_FACE},
        {"size", size, CFM_SIZE},
        {"italic", Masked(CFM_ITALIC, CFE_ITALIC), CFM_ITALIC},
        {"underline", Masked(CFM_UNDERLINE, CFE_UNDERLINE), CFM_UNDERLINE | CFM_UNDERLINETYPE},
        {"dotted underline", dotted, CFM_UNDERLINE | CFM_UNDERLINETYPE},
        {"strikeout", Masked(CFM_STRIKEOUT, CFE_STRIKEOUT), CFM_STRIKEOUT},
        {"protected", Masked(CFM_PROTECTED, CFE_PROTECTED), CFM_PROTECTED},
        {"all caps", Masked(CFM_ALLCAPS, CFE_ALLCAPS), CFM_ALLCAPS},
        {"subscript", Masked(CFM_SUBSCRIPT, CFE_SUBSCRIPT), CFM_SUBSCRIPT},
        {"superscript", Masked(CFM_SUPERSCRIPT, CFE_SUPERSCRIPT), CFM_SUPERSCRIPT},
        {"colour", colour, CFM_COLOR},
        {"background", back, CFM_BACKCOLOR},
        {"offset", offset, CFM_OFFSET},
        {"character set", charSet, CFM_CHARSET},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp is called again to restore the text and base format, so each case starts from a
        // uniform document.
        SetUp();
        SetChars(0, 5, c.change);
        // 2 to 9 covers changed "llo" and unchanged " wo"; the two underline cases lose both
        // underline bits because underlining changes the on/off effect and the reported type
        // together.
        EXPECT_EQ(GetCharFormat(Select(2, 9)).dwMask, CFM_ALL_KNOWN & ~c.missing);
        EXPECT_EQ(GetCharFormat(Select(0, 5)).dwMask, CFM_ALL_KNOWN);
    }
}

TEST_F(SelectionFormatTest, SubscriptAgainstSuperscriptIsMixed) {
    SetChars(0, 2, Masked(CFM_SUBSCRIPT, CFE_SUBSCRIPT));
    SetChars(2, 4, Masked(CFM_SUPERSCRIPT, CFE_SUPERSCRIPT));
    EXPECT_FALSE(GetCharFormat(Select(0, 4)).dwMask & CFM_SUBSCRIPT);
    const CharFormat super = GetCharFormat(Select(2, 4));
    // Superscript on 2–4 leaves 0–2 subscript, and 2–4 reports superscript without subscript, so
    // the two are never both set there.
    EXPECT_EQ(super.dwEffects & (CFE_SUBSCRIPT | CFE_SUPERSCRIPT), CFE_SUPERSCRIPT);
}

TEST_F(SelectionFormatTest, AppliesOnlyTheMaskedAttributes) {
    SetChars(0, 5, Masked(CFM_BOLD, CFE_BOLD));
    // Italic over 3–8 overlaps the bold "Hello" at "lo"; each call applies only its masked bit, so
    // bold stays where it was and the face from SetUp survives.
    SetChars(3, 8, Masked(CFM_ITALIC, CFE_ITALIC));
    EXPECT_TRUE(GetCharFormat(Select(0, 1)).dwEffects & CFE_BOLD);
    EXPECT_FALSE(GetCharFormat(Select(0, 1)).dwEffects & CFE_ITALIC);
    const CharFormat overlap = GetCharFormat(Select(3, 5));
    EXPECT_EQ(overlap.dwEffects & (CFE_BOLD | CFE_ITALIC), CFE_BOLD | CFE_ITALIC);
    const CharFormat after = GetCharFormat(Select(6, 8));
    EXPECT_EQ(after.dwEffects & (CFE_BOLD | CFE_ITALIC), CFE_ITALIC);
    EXPECT_EQ(after.szFaceName, u"Arial"_s);
}

TEST_F(SelectionFormatTest, BoldSwitchOnPartlyBoldSelection) {
    // The editor's switch: bold when mixed, flipped when uniform.
    SetChars(0, 3, Masked(CFM_BOLD, CFE_BOLD));
    // Mixed bold is switched on and uniform bold is flipped; the mask is cut to bold before
    // applying, because the rest of f holds whatever GetCharFormat reported, mixed attributes
    // included.
    auto toggle = [this] {
        QTextCursor c = Select(0, 11);
        CharFormat f = GetCharFormat(c);
        if (f.dwMask & CFM_BOLD)
            f.dwEffects ^= CFE_BOLD;
        else
            f.dwEffects |= CFE_BOLD;
        f.dwMask = CFM_BOLD;
        SetCharFormat(c, f);
    };
    // 0–3 is bold and the rest of "Hello world" is not, so the first press makes all of it bold
    // and the second makes all of it plain.
    toggle();
    CharFormat f = GetCharFormat(Select(0, 11));
    EXPECT_TRUE((f.dwMask & CFM_BOLD) && (f.dwEffects & CFE_BOLD));
    toggle();
    f = GetCharFormat(Select(0, 11));
    EXPECT_TRUE((f.dwMask & CFM_BOLD) && !(f.dwEffects & CFE_BOLD));
}

TEST_F(SelectionFormatTest, EmptySelectionReportsAndSetsTheInsertionPoint) {
    SetChars(0, 5, Masked(CFM_BOLD, CFE_BOLD));
    QTextCursor c = Select(3, 3);
    // Position 3 lies inside the bold "Hello", and a point has only one format, so every known bit
    // is set.
    CharFormat at = GetCharFormat(c);
    EXPECT_EQ(at.dwMask, CFM_ALL_KNOWN);
    EXPECT_TRUE(at.dwEffects & CFE_BOLD);

    CharFormat italic = Masked(CFM_ITALIC, CFE_ITALIC);
    c.setPosition(11); // end of "Hello world"
    // With no selection the format goes to the insertion point only; the "d" before position 11
    // stays upright until text is typed there.
    SetCharFormat(c, italic);
    EXPECT_TRUE(GetCharFormat(c).dwEffects & CFE_ITALIC);
    EXPECT_FALSE(GetCharFormat(Select(10, 11)).dwEffects & CFE_ITALIC); // no text changed
    c.insertText(u"!"_s);
    EXPECT_TRUE(GetCharFormat(Select(11, 12)).dwEffects & CFE_ITALIC);
}

TEST_F(SelectionFormatTest, WordFlagColoursTheWholeWordAroundTheCaret) {
    CharFormat back = Masked(CFM_BACKCOLOR);
    back.crBackColor = MakeColorRef(1, 2, 3);
    QTextCursor inside = Select(8, 8); // "wo|rld"
    // SCF_WORD extends the empty selection at 8 to the word around it, "world" at 6–11.
    SetCharFormat(inside, back, SCF_SELECTION | SCF_WORD);
    const CharFormat word = GetCharFormat(Select(6, 11));
    EXPECT_TRUE(word.dwMask & CFM_BACKCOLOR);
    EXPECT_EQ(word.crBackColor, MakeColorRef(1, 2, 3));
    EXPECT_TRUE(GetCharFormat(Select(0, 6)).dwEffects & CFE_AUTOBACKCOLOR);
    // Reading with the same flags reports the word's format rather than the insertion point's.
    EXPECT_EQ(GetCharFormat(inside, SCF_SELECTION | SCF_WORD).crBackColor, MakeColorRef(1, 2, 3));

    // At a word's edge the caret is in no word: only the insertion point changes.
    QTextCursor edge = Select(5, 5);
    back.crBackColor = MakeColorRef(9, 9, 9);
    // Position 5 lies between "Hello" and the space, which counts as no word, so the text at 0–5
    // keeps its automatic background.
    SetCharFormat(edge, back, SCF_SELECTION | SCF_WORD);
    EXPECT_TRUE(GetCharFormat(Select(0, 5)).dwEffects & CFE_AUTOBACKCOLOR);
}

TEST_F(SelectionFormatTest, ColoursBackToAutomatic) {
    CharFormat red = Masked(CFM_COLOR | CFM_BACKCOLOR);
    red.crTextColor = MakeColorRef(255, 0, 0);
    red.crBackColor = MakeColorRef(0, 0, 255);
    SetChars(0, 5, red);
    EXPECT_FALSE(GetCharFormat(Select(0, 5)).dwEffects & (CFE_AUTOCOLOR | CFE_AUTOBACKCOLOR));
    // Setting the automatic flags under their masks clears the explicit colours; the whole first
    // paragraph then reports colour as uniform again, since 6–11 was automatic all along.
    SetChars(0, 5, Masked(CFM_COLOR | CFM_BACKCOLOR, CFE_AUTOCOLOR | CFE_AUTOBACKCOLOR));
    const CharFormat f = GetCharFormat(Select(0, 11));
    EXPECT_TRUE(f.dwMask & CFM_COLOR);
    EXPECT_EQ(f.dwEffects & (CFE_AUTOCOLOR | CFE_AUTOBACKCOLOR), CFE_AUTOCOLOR | CFE_AUTOBACKCOLOR);
}

TEST_F(SelectionFormatTest, UnderlineAndItsType) {
    struct Step {
        uint32_t mask;
        uint32_t effects;
        uint8_t type;
        uint8_t wantType; // 0: not underlined
    } steps[] = {
        {CFM_UNDERLINE, CFE_UNDERLINE, 0, CFU_UNDERLINE},
        {CFM_UNDERLINETYPE, 0, CFU_UNDERLINEDOTTED, CFU_UNDERLINEDOTTED},
        {CFM_UNDERLINE, CFE_UNDERLINE, 0, CFU_UNDERLINEDOTTED},   // on stays dotted
        {CFM_UNDERLINE | CFM_UNDERLINETYPE, 0, CFU_UNDERLINE, 0}, // the dialog, unchecked
        {CFM_UNDERLINE | CFM_UNDERLINETYPE, CFE_UNDERLINE, CFU_UNDERLINEDOTTED,
         CFU_UNDERLINEDOTTED},
        {CFM_UNDERLINETYPE, 0, CFU_UNDERLINENONE, 0},
    };
    // The steps build on each other over the same text: the type changes only when its mask bit is
    // set, switching underline on keeps a dotted type, and a cleared effect under both masks
    // removes the underline whatever type is passed.
    for (const Step& s : steps) {
        CharFormat f = Masked(s.mask, s.effects);
        f.bUnderlineType = s.type;
        SetChars(0, 5, f);
        const CharFormat got = GetCharFormat(Select(0, 5));
        EXPECT_EQ(got.bUnderlineType, s.wantType);
        EXPECT_EQ(bool(got.dwEffects & CFE_UNDERLINE), s.wantType != 0);
    }
    QTextCursor c = Select(0, 1);
    // After the last step, the Qt format of the first character must show no underline either.
    EXPECT_EQ(c.charFormat().underlineStyle(), QTextCharFormat::NoUnderline);
}

TEST_F(SelectionFormatTest, HeightsKeepExactTwips) {
    // Heights go in as twips and Qt holds points, twips / 20: 205 becomes 10.25 pt and 1 becomes
    // 0.05 pt, yet each must read back as the same twips; 1638 × 20 = 32760 is the largest value
    // tried.
    for (int32_t twips : {200, 210, 205, 1, 1638 * 20}) {
        CharFormat f = Masked(CFM_SIZE);
        f.yHeight = twips;
        SetChars(0, 5, f);
        EXPECT_EQ(GetCharFormat(Select(0, 5)).yHeight, twips);
        EXPECT_DOUBLE_EQ(Select(1, 1).charFormat().fontPointSize(), twips / 20.0);
    }
}

TEST_F(SelectionFormatTest, ParagraphFormatAppliesToEveryParagraphTouched) {
    ParaFormat centre;
    centre.dwMask = PFM_ALIGNMENT | PFM_SPACEAFTER;
    centre.wAlignment = PFA_CENTER;
    centre.dySpaceAfter = 120;
    // 3 to 14 starts in the first paragraph and ends inside "second", so both get the format,
    // while "third" keeps left alignment and no space after.
    SetPara(3, 14, centre); // from inside "Hello" to inside "second"
    QTextBlock b = doc.begin();
    for (int i = 0; i < 3; ++i, b = b.next()) {
        const ParaFormat p = ParaFormatFromQt(b.blockFormat(), b.textList());
        EXPECT_EQ(p.wAlignment, i < 2 ? PFA_CENTER : PFA_LEFT) << i;
        EXPECT_EQ(p.dySpaceAfter, i < 2 ? 120 : 0) << i;
    }
    // characterCount() counts the final paragraph separator, so minus one is the end of the text;
    // the third paragraph differs, so only the two changed bits drop out.
    const ParaFormat mixed = GetParaFormat(Select(0, doc.characterCount() - 1));
    EXPECT_EQ(mixed.dwMask, PFM_ALL_KNOWN & ~(PFM_ALIGNMENT | PFM_SPACEAFTER));
    // A point lies in one paragraph, so it reports every known bit.
    EXPECT_EQ(GetParaFormat(Select(2, 2)).dwMask, PFM_ALL_KNOWN);
}

TEST_F(SelectionFormatTest, MixedOffsetsClearTheOffsetBit) {
    ParaFormat hanging;
    hanging.dwMask = PFM_STARTINDENT | PFM_OFFSET;
    hanging.dxStartIndent = 400;
    hanging.dxOffset = -400;
    // Empty selections at 0 and 12 format just the first and second paragraphs: equal start
    // indents, offsets -400 and 200.
    SetPara(0, 0, hanging);
    hanging.dxOffset = 200;
    SetPara(12, 12, hanging);
    const ParaFormat p = GetParaFormat(Select(0, 14));
    EXPECT_FALSE(p.dwMask & PFM_OFFSET);
    EXPECT_TRUE(p.dwMask & PFM_STARTINDENT);
    EXPECT_EQ(p.dxStartIndent, 400);
}

TEST_F(SelectionFormatTest, IndentsMapToQtMarginsAndKeepExactTwips) {
    struct Case {
        int32_t start, offset, right;
    } cases[] = {{400, -400, 0}, {0, 400, 100}, {7, 13, 29}, {1440, -720, -100}};
    for (const Case& c : cases) {
        ParaFormat f;
        f.dwMask = PFM_STARTINDENT | PFM_OFFSET | PFM_RIGHTINDENT;
        f.dxStartIndent = c.start;
        f.dxOffset = c.offset;
        f.dxRightIndent = c.right;
        SetPara(0, 0, f);
        const QTextBlockFormat q = doc.begin().blockFormat();
        // Qt margins are in pixels at 15 twips each: the left margin holds start plus offset and
        // the text indent the negated offset, so 1440 and -720 give 48 and 48, and 400 and -400
        // give 0 and about 26.67.
        EXPECT_DOUBLE_EQ(q.leftMargin(), (c.start + c.offset) / 15.0);
        EXPECT_DOUBLE_EQ(q.textIndent(), -c.offset / 15.0);
        const ParaFormat back = GetParaFormat(Select(0, 0));
        // Values such as 7, 13 and 29 are not whole pixels, yet must come back as the exact twips
        // that were set.
        EXPECT_EQ(back.dxStartIndent, c.start);
        EXPECT_EQ(back.dxOffset, c.offset);
        EXPECT_EQ(back.dxRightIndent, c.right);
    }
    // Only the start indent: the offset stays.
    ParaFormat start;
    start.dwMask = PFM_STARTINDENT;
    start.dxStartIndent = 800;
    SetPara(0, 0, start);
    // After the loop the offset is -720 from the last case; setting only the start indent must
    // keep it.
    EXPECT_EQ(GetParaFormat(Select(0, 0)).dxOffset, -720);
    EXPECT_EQ(GetParaFormat(Select(0, 0)).dxStartIndent, 800);
}

TEST_F(SelectionFormatTest, MarginsChangedThroughQtAreReadFromQt) {
    ParaFormat f;
    f.dwMask = PFM_STARTINDENT | PFM_OFFSET | PFM_SPACEBEFORE;
    f.dxStartIndent = 7;
    f.dxOffset = 0;
    f.dySpaceBefore = 7;
    SetPara(0, 0, f);
    QTextCursor c(&doc);
    QTextBlockFormat q = c.blockFormat();
    // Margins changed in Qt directly, 20 and 2 pixels, must win over the twips stored earlier and
    // read back as 20 × 15 = 300 and 2 × 15 = 30.
    q.setLeftMargin(20); // 300 twips, set by someone who knows nothing of twips
    q.setTopMargin(2);
    c.setBlockFormat(q);
    const ParaFormat back = GetParaFormat(c);
    EXPECT_EQ(back.dxStartIndent, 300);
    EXPECT_EQ(back.dxOffset, 0);
    EXPECT_EQ(back.dySpaceBefore, 30);
}

TEST_F(SelectionFormatTest, LineSpacingRulesMapToQtLineHeights) {
    struct Case {
        uint8_t rule;
        int32_t value;
        int qtType;
        double qtHeight;
    } cases[] = {
        {kLineSingle, 0, QTextBlockFormat::SingleHeight, 0},
        {kLineOneAndHalf, 0, QTextBlockFormat::ProportionalHeight, 150},
        {kLineDouble, 0, QTextBlockFormat::ProportionalHeight, 200},
        {kLineAtLeast, 300, QTextBlockFormat::MinimumHeight, 20},
        {kLineExactly, 240, QTextBlockFormat::FixedHeight, 16},
        {kLineMultiple, 30, QTextBlockFormat::ProportionalHeight, 150},
        {kLineMultiple, 25, QTextBlockFormat::ProportionalHeight, 125},
    };
    // Multiple spacing counts twentieths of a line: 30 gives 1.5 lines, a proportional height of
    // 150, and 25 gives 125. At-least and exactly become pixels at 15 twips each, 300 to 20 and
    // 240 to 16. Each rule and value must read back unchanged.
    for (const Case& c : cases) {
        ParaFormat f;
        f.dwMask = PFM_LINESPACING;
        f.bLineSpacingRule = c.rule;
        f.dyLineSpacing = c.value;
        SetPara(0, 0, f);
        const QTextBlockFormat q = doc.begin().blockFormat();
        EXPECT_EQ(q.lineHeightType(), c.qtType) << int(c.rule);
        EXPECT_DOUBLE_EQ(q.lineHeight(), c.qtHeight) << int(c.rule);
        const ParaFormat back = GetParaFormat(Select(0, 0));
        EXPECT_EQ(back.bLineSpacingRule, c.rule);
        EXPECT_EQ(back.dyLineSpacing, c.value);
    }
}

TEST_F(SelectionFormatTest, NumberingMapsToQtListStyles) {
    struct Case {
        uint16_t numbering;
        QTextListFormat::Style style;
    } cases[] = {{PFN_BULLET, QTextListFormat::ListDisc},
                 {PFN_ARABIC, QTextListFormat::ListDecimal},
                 {PFN_LCLETTER, QTextListFormat::ListLowerAlpha},
                 {PFN_UCLETTER, QTextListFormat::ListUpperAlpha},
                 {PFN_LCROMAN, QTextListFormat::ListLowerRoman},
                 {PFN_UCROMAN, QTextListFormat::ListUpperRoman}};
    for (const Case& c : cases) {
        ParaFormat f;
        f.dwMask = PFM_NUMBERING;
        f.wNumbering = c.numbering;
        // 0 to 14 reaches into "second", so the first two paragraphs share one list and "third"
        // stays outside it; each pass replaces the style of the pass before.
        SetPara(0, 14, f); // the first two paragraphs
        const QTextList* list = doc.begin().textList();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->format().style(), c.style);
        EXPECT_EQ(doc.begin().next().textList(), list);
        EXPECT_EQ(doc.lastBlock().textList(), nullptr);
        // Numbered styles get a ')' after the number; bullets are not checked for a suffix.
        if (c.numbering != PFN_BULLET) {
            EXPECT_EQ(list->format().numberSuffix(), u")"_s);
        }
        const ParaFormat back = GetParaFormat(Select(0, 14));
        EXPECT_TRUE(back.dwMask & PFM_NUMBERING);
        EXPECT_EQ(back.wNumbering, c.numbering);
    }
    ParaFormat off;
    off.dwMask = PFM_NUMBERING;
    // wNumbering is left as constructed, which the last checks show is read as no numbering: the
    // list is gone and PFN_NONE is reported.
    SetPara(0, 14, off);
    EXPECT_EQ(doc.begin().textList(), nullptr);
    EXPECT_EQ(GetParaFormat(Select(0, 14)).wNumbering, PFN_NONE);
}

TEST_F(SelectionFormatTest, NumberedRunsAreListsOfTheirOwn) {
    ParaFormat numbers;
    numbers.dwMask = PFM_NUMBERING;
    numbers.wNumbering = PFN_ARABIC;
    SetPara(0, doc.characterCount() - 1, numbers);
    const QTextList* all = doc.begin().textList();
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->count(), 3);

    // Switching off the middle paragraph leaves two runs, each counting from its start.
    ParaFormat off;
    off.dwMask = PFM_NUMBERING;
    // 13 is inside "second line", so only the middle paragraph loses its number, leaving two
    // one-item lists.
    SetPara(13, 13, off);
    const QTextList* first = doc.begin().textList();
    const QTextList* last = doc.lastBlock().textList();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(last, nullptr);
    EXPECT_NE(first, last);
    EXPECT_EQ(first->count(), 1);
    EXPECT_EQ(last->count(), 1);
    EXPECT_EQ(doc.begin().next().textList(), nullptr);

    // Numbering it again joins the three into one run.
    SetPara(13, 13, numbers);
    EXPECT_EQ(doc.begin().textList()->count(), 3);
    EXPECT_EQ(doc.begin().textList(), doc.lastBlock().textList());

    // Bullets on a numbered paragraph make it a bulleted run of its own.
    ParaFormat bullets;
    bullets.dwMask = PFM_NUMBERING;
    bullets.wNumbering = PFN_BULLET;
    // A different style on the first paragraph splits it off; the two numbered paragraphs after it
    // stay one list.
    SetPara(0, 0, bullets);
    EXPECT_EQ(doc.begin().textList()->format().style(), QTextListFormat::ListDisc);
    EXPECT_EQ(doc.begin().textList()->count(), 1);
    EXPECT_EQ(doc.begin().next().textList()->count(), 2);
}

TEST_F(SelectionFormatTest, NumberingStyleAndStart) {
    ParaFormat f;
    f.dwMask = PFM_NUMBERING | PFM_NUMBERINGSTYLE | PFM_NUMBERINGSTART;
    f.wNumbering = PFN_UCROMAN;
    f.wNumberingStyle = PFNS_PARENS;
    f.wNumberingStart = 4;
    // PFNS_PARENS puts brackets on both sides of the number, and the start value 4 must survive
    // the round trip.
    SetPara(0, 0, f);
    const QTextListFormat list = doc.begin().textList()->format();
    EXPECT_EQ(list.numberPrefix(), u"("_s);
    EXPECT_EQ(list.numberSuffix(), u")"_s);
    const ParaFormat back = GetParaFormat(Select(0, 0));
    EXPECT_EQ(back.wNumberingStyle, PFNS_PARENS);
    EXPECT_EQ(back.wNumberingStart, 4);
}

TEST_F(SelectionFormatTest, ChangesAreOneUndoStep) {
    // Clearing the stacks keeps SetUp's formatting out of reach, so the two undos below map onto
    // the two calls.
    doc.clearUndoRedoStacks();
    SetChars(0, 11, Masked(CFM_BOLD | CFM_ITALIC, CFE_BOLD));
    ParaFormat centre;
    centre.dwMask = PFM_ALIGNMENT | PFM_NUMBERING;
    centre.wAlignment = PFA_CENTER;
    centre.wNumbering = PFN_BULLET;
    SetPara(0, 20, centre);
    // One undo takes back alignment and bullets together, showing that SetPara was a single step,
    // while bold from the earlier call remains.
    doc.undo();
    EXPECT_EQ(GetParaFormat(Select(0, 0)).wAlignment, PFA_LEFT);
    EXPECT_EQ(doc.begin().textList(), nullptr);
    EXPECT_TRUE(GetCharFormat(Select(0, 5)).dwEffects & CFE_BOLD);
    doc.undo();
    EXPECT_FALSE(GetCharFormat(Select(0, 5)).dwEffects & CFE_BOLD);
}

TEST(DefaultCharFormat, IsTheFormatOfNewText) {
    QTextDocument doc;
    CharFormat def = CharFormat::Plain(u"ＭＳ Ｐゴシック"_s, 200);
    def.dwMask = 0xF800001F; // the editor's default mask
    def.bCharSet = DEFAULT_CHARSET;
    // Setting the default format must add nothing to the undo stack, and text typed afterwards
    // takes it with every attribute uniform.
    SetDefaultCharFormat(doc, def);
    EXPECT_FALSE(doc.isUndoAvailable());
    const CharFormat got = GetDefaultCharFormat(doc);
    EXPECT_EQ(got.szFaceName, u"ＭＳ Ｐゴシック"_s);
    EXPECT_EQ(got.yHeight, 200);
    EXPECT_TRUE(got.dwEffects & CFE_AUTOCOLOR);
    QTextCursor c(&doc);
    c.insertText(u"typed"_s);
    c.setPosition(0);
    c.setPosition(5, QTextCursor::KeepAnchor);
    const CharFormat typed = GetCharFormat(c);
    EXPECT_EQ(typed.dwMask, CFM_ALL_KNOWN);
    EXPECT_EQ(typed.szFaceName, u"ＭＳ Ｐゴシック"_s);
    EXPECT_EQ(typed.yHeight, 200);
    // Only the masked attributes change later.
    CharFormat bigger;
    bigger.dwMask = CFM_SIZE;
    bigger.yHeight = 240;
    // A later call with only the size bit changes the size to 240 and leaves the face as it was.
    SetDefaultCharFormat(doc, bigger);
    EXPECT_EQ(GetDefaultCharFormat(doc).yHeight, 240);
    EXPECT_EQ(GetDefaultCharFormat(doc).szFaceName, u"ＭＳ Ｐゴシック"_s);
}

// The label of a list without indents must stay on the page: the text moves aside for it,
// while the paragraph's own indents stay exactly as set.
TEST_F(SelectionFormatTest, ListLabelOfAnUnindentedParagraphStaysVisible) {
    ParaFormat f;
    f.dwMask = PFM_NUMBERING;
    f.wNumbering = PFN_BULLET;
    // 0 to 5 bullets the first paragraph, which has no indents of its own.
    SetPara(0, 5, f);
    doc.setTextWidth(400);
    const QTextBlock first = doc.firstBlock();
    ASSERT_TRUE(first.textList());
    const QRectF blockRect = doc.documentLayout()->blockBoundingRect(first); // lays it out
    ASSERT_GT(first.layout()->lineCount(), 0);
    // The first line must start more than 10 pixels past the document margin, which leaves room
    // for the bullet, while the indents read back below stay 0.
    EXPECT_GT(blockRect.x() + first.layout()->lineAt(0).position().x(), doc.documentMargin() + 10);
    QTextCursor at(first);
    ParaFormat read = GetParaFormat(at);
    EXPECT_EQ(read.dxStartIndent, 0);
    EXPECT_EQ(read.dxOffset, 0);
    EXPECT_EQ(read.wNumbering, PFN_BULLET);
}
