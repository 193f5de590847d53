// Documents built through the format records, with random combinations of every attribute,
// written as RTF and read back: the same text and the same records come out.
#include "richtext/RichDocument.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"
#include "richtext/SelectionFormat.h"

#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <random>

using namespace richtext;
using namespace Qt::Literals::StringLiterals;

namespace {

// Builds a document through the editor's own SetCharFormat and SetParaFormat, using values drawn
// from a seeded mt19937. The same seed therefore builds the same document on every run, so a
// failing seed can be rerun.
class Builder {
public:
    explicit Builder(unsigned seed) : rng(seed) {}

    void Build(QTextDocument& doc, int paragraphs) {
        QTextCursor cursor(&doc);
        for (int p = 0; p < paragraphs; ++p) {
            // Every paragraph after the first needs a new block; the first one uses the block that
            // the empty document already has.
            if (p > 0)
                cursor.insertBlock();
            const int runs = Pick(0, 4); // some paragraphs stay empty
            for (int r = 0; r < runs; ++r) {
                // The run's start is remembered so a second cursor can select exactly the text
                // just inserted. The character format is then applied to that range only, and the
                // main cursor is left collapsed at the end.
                const int from = cursor.position();
                cursor.insertText(RandomText());
                QTextCursor run(&doc);
                run.setPosition(from);
                run.setPosition(cursor.position(), QTextCursor::KeepAnchor);
                SetCharFormat(run, RandomChars());
            }
            // The paragraph format is set after the runs, on the block the cursor is still in.
            SetParaFormat(cursor, RandomPara());
        }
    }

private:
    // uniform_int_distribution includes both ends, so Pick(0, 4) can return 0 and leave a
    // paragraph with no runs.
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    bool Coin() { return Pick(0, 1) == 1; }

    QString RandomText() {
        // The pieces mix characters that code page 932 holds with ones it lacks (the cases from
        // the code page test), plus characters outside the BMP, tab, vertical tab, and the RTF
        // specials brace and backslash. These stress the writer's escaping.
        static const QString pieces[] = {
            u"Hello"_s,      u" "_s,    u"日本語の文章"_s, u"ソ表能"_s, u"ｱｲｳ"_s,
            u"～①ⅰ髙"_s,     u"〜−¥"_s, u"é ü ß"_s,        u"Čř"_s,     u"\U0001F4A9"_s,
            u"\U0002000B"_s, u"\t"_s,   u"\u000B"_s,       u"{\\}"_s,   u"Ω≒"_s,
            u"“quoted”"_s,   u"a;b"_s,  u"12345"_s,
        };
        QString s;
        const int n = Pick(1, 4);
        for (int i = 0; i < n; ++i)
            s += pieces[Pick(0, int(std::size(pieces)) - 1)];
        return s;
    }

    ColorRef Colour() { return MakeColorRef(Pick(0, 255), Pick(0, 255), Pick(0, 255)); }

    CharFormat RandomChars() {
        static const struct {
            const char16_t* face;
            uint8_t charSet;
        } faces[] = {{u"ＭＳ Ｐゴシック", SHIFTJIS_CHARSET},
                     {u"ＭＳ 明朝", DEFAULT_CHARSET},
                     {u"Arial", ANSI_CHARSET},
                     {u"Times New Roman", 238},
                     {u"Symbol", SYMBOL_CHARSET},
                     {u"SimSun", 134}};
        static const uint8_t pitches[] = {0x00, 0x31, 0x22, 0x12, 0x01};
        CharFormat f;
        // Every known field is masked in, so DifferingMask compares all of them after the round
        // trip.
        f.dwMask = CFM_ALL_KNOWN;
        const auto& face = faces[Pick(0, int(std::size(faces)) - 1)];
        f.szFaceName = QString::fromUtf16(face.face);
        f.bCharSet = face.charSet;
        f.bPitchAndFamily = pitches[Pick(0, int(std::size(pitches)) - 1)];
        // The draw covers 10 to 1440 in steps of 10; heights off that grid would be rounded, as
        // KnownNormalisations shows.
        f.yHeight = Pick(1, 144) * 10; // RTF holds heights in half-points
        // Offsets also stay on the grid of 10, ranging from -200 to 200.
        f.yOffset = Pick(-20, 20) * 10;
        for (uint32_t bit : {CFE_BOLD, CFE_ITALIC, CFE_STRIKEOUT, CFE_PROTECTED, CFE_ALLCAPS}) {
            if (Coin())
                f.dwEffects |= bit;
        }
        // Subscript and superscript exclude each other, so at most one of the two bits is set.
        switch (Pick(0, 2)) {
        case 1:
            f.dwEffects |= CFE_SUBSCRIPT;
            break;
        case 2:
            f.dwEffects |= CFE_SUPERSCRIPT;
            break;
        default:
            break;
        }
        // Each underline case sets both the effect bit and the type, because a type without the
        // bit would not mark the run as underlined.
        switch (Pick(0, 2)) {
        case 1:
            f.dwEffects |= CFE_UNDERLINE;
            f.bUnderlineType = CFU_UNDERLINE;
            break;
        case 2:
            f.dwEffects |= CFE_UNDERLINE;
            f.bUnderlineType = CFU_UNDERLINEDOTTED;
            break;
        default:
            break;
        }
        // A run gets either the automatic flag or an explicit colour, never both, so the colour
        // field keeps its default whenever the flag is set.
        if (Coin())
            f.dwEffects |= CFE_AUTOCOLOR;
        else
            f.crTextColor = Colour();
        if (Coin())
            f.dwEffects |= CFE_AUTOBACKCOLOR;
        else
            f.crBackColor = Colour();
        return f;
    }

    ParaFormat RandomPara() {
        ParaFormat f;
        f.dwMask = PFM_ALL_KNOWN;
        // Draws over every value from PFA_LEFT through PFA_JUSTIFY, which relies on those
        // constants being consecutive.
        f.wAlignment = uint16_t(Pick(PFA_LEFT, PFA_JUSTIFY));
        f.dxStartIndent = Pick(-1000, 3000);
        f.dxOffset = Pick(-1000, 1000);
        f.dxRightIndent = Pick(-200, 2000);
        f.dySpaceBefore = Pick(0, 1000);
        f.dySpaceAfter = Pick(0, 1000);
        f.bLineSpacingRule = uint8_t(Pick(kLineSingle, kLineMultiple));
        // RTF keeps a value for the rules that have one.
        f.dyLineSpacing = f.bLineSpacingRule >= kLineAtLeast ? Pick(1, 1000) : 0;
        // 7 of the 13 outcomes of Pick(0, 12) draw a numbering kind, and that kind may itself be
        // PFN_NONE. The remaining 6 outcomes always give no numbering.
        f.wNumbering = uint16_t(Pick(0, 12) <= 6 ? Pick(PFN_NONE, PFN_UCROMAN) : PFN_NONE);
        // Style and start are drawn only for the numbered kinds, so bullets and paragraphs with no
        // numbering keep the default style and start.
        if (f.wNumbering >= PFN_ARABIC) {
            static const uint16_t styles[] = {PFNS_PAREN, PFNS_PARENS, PFNS_PERIOD, PFNS_PLAIN};
            f.wNumberingStyle = styles[Pick(0, 3)];
            // One draw in four picks a start from 0 to 500; the other three give a start of 1.
            f.wNumberingStart = uint16_t(Pick(0, 3) == 0 ? Pick(0, 500) : 1);
        }
        return f;
    }

    std::mt19937 rng;
};

void ExpectSame(const RichDocument& want, const RichDocument& got) {
    // The counts are asserted before the loops so that indexing got's paragraphs and runs stays in
    // range.
    ASSERT_EQ(got.paragraphs.size(), want.paragraphs.size());
    for (size_t i = 0; i < want.paragraphs.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "paragraph " << i);
        const RichParagraph& w = want.paragraphs[i];
        const RichParagraph& g = got.paragraphs[i];
        // DifferingMask returns the bits of the fields that differ, so 0 means every masked field
        // came back equal.
        EXPECT_EQ(ParaFormat::DifferingMask(w.format, g.format), 0u);
        ASSERT_EQ(g.runs.size(), w.runs.size());
        for (size_t r = 0; r < w.runs.size(); ++r) {
            EXPECT_EQ(g.runs[r].text, w.runs[r].text) << "run " << r;
            EXPECT_EQ(CharFormat::DifferingMask(w.runs[r].format, g.runs[r].format), 0u)
                << "run " << r << " " << g.runs[r].text.toStdString();
        }
    }
}

} // namespace

TEST(RoundTrip, RandomDocumentsSurviveWritingAndReading) {
    // Eight seeds of 40 paragraphs each. The seed is in the trace, so a failure names the document
    // that caused it.
    for (unsigned seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        QTextDocument doc;
        Builder(seed).Build(doc, 40);
        // The expected records are extracted from the built document rather than taken from the
        // builder's values. This way the comparison only covers what SetCharFormat and
        // SetParaFormat actually stored.
        const RichDocument before = RichDocument::Extract(doc);
        const QByteArray rtf = RtfWriter::Write(doc);
        QTextDocument again;
        ASSERT_TRUE(RtfReader::Read(rtf, again));
        ExpectSame(before, RichDocument::Extract(again));
        // And writing what was read gives the same bytes: saving twice changes nothing.
        EXPECT_EQ(RtfWriter::Write(again), rtf);
    }
}

// Covers every numbering kind from PFN_BULLET to PFN_UCROMAN, each in all four styles, with three
// items per style and a plain paragraph closing each group.
TEST(RoundTrip, EveryListStyleAndIndent) {
    QTextDocument doc;
    QTextCursor cursor(&doc);
    int paragraph = 0;
    // The loop relies on the numbering constants from PFN_BULLET to PFN_UCROMAN being consecutive.
    for (uint16_t numbering = PFN_BULLET; numbering <= PFN_UCROMAN; ++numbering) {
        for (uint16_t style : {PFNS_PAREN, PFNS_PARENS, PFNS_PERIOD, PFNS_PLAIN}) {
            for (int item = 0; item < 3; ++item) {
                if (paragraph++ > 0)
                    cursor.insertBlock();
                cursor.insertText(QString::number(numbering) + u" item "_s + QString::number(item));
                ParaFormat f;
                f.dwMask = PFM_ALL_KNOWN;
                f.wNumbering = numbering;
                // Bullets ignore the loop's style: they always get PFNS_PAREN and a start of 1.
                f.wNumberingStyle = numbering == PFN_BULLET ? PFNS_PAREN : style;
                // The start is derived from the style value, so the start changes from one style
                // group to the next.
                f.wNumberingStart = numbering == PFN_BULLET ? 1 : uint16_t(style / 0x100 + 1);
                f.dxStartIndent = 360;
                f.dxOffset = 360;
                SetParaFormat(cursor, f);
            }
            cursor.insertBlock(); // a plain paragraph ends the run
            // Using a plain paragraph here keeps two neighbouring groups with different styles
            // from reading back as one list.
            ParaFormat plain = ParaFormat::Plain();
            SetParaFormat(cursor, plain);
            // Counting the plain paragraph keeps paragraph++ > 0 true, so the next item opens a
            // new block.
            ++paragraph;
        }
    }
    const RichDocument before = RichDocument::Extract(doc);
    QTextDocument again;
    ASSERT_TRUE(RtfReader::Read(RtfWriter::Write(doc), again));
    ExpectSame(before, RichDocument::Extract(again));
}

TEST(RoundTrip, KnownNormalisations) {
    // What RTF cannot hold: heights and offsets round to half-points, rules without a value
    // lose the value, "at least 0" is single spacing.
    QTextDocument doc;
    QTextCursor cursor(&doc);
    cursor.insertText(u"x"_s);
    cursor.select(QTextCursor::Document);
    // A height of 205 is not on the half-point grid of 10. The check below expects it to come back
    // as 210.
    CharFormat f = CharFormat::Plain(u"Arial"_s, 205);
    // An offset of 13 is expected to come back as 10.
    f.yOffset = 13;
    SetCharFormat(cursor, f);
    ParaFormat p = ParaFormat::Plain();
    p.bLineSpacingRule = kLineOneAndHalf;
    // One-and-a-half spacing has no value in RTF, so the 57 stored here is expected to read back
    // as 0 while the rule itself is kept.
    p.dyLineSpacing = 57;
    SetParaFormat(cursor, p);
    QTextDocument again;
    ASSERT_TRUE(RtfReader::Read(RtfWriter::Write(doc), again));
    const RichDocument got = RichDocument::Extract(again);
    EXPECT_EQ(got.paragraphs[0].runs[0].format.yHeight, 210);
    EXPECT_EQ(got.paragraphs[0].runs[0].format.yOffset, 10);
    EXPECT_EQ(got.paragraphs[0].format.bLineSpacingRule, kLineOneAndHalf);
    EXPECT_EQ(got.paragraphs[0].format.dyLineSpacing, 0);
}
