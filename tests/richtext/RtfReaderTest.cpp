// The reader over the dialect table: each snippet goes through the reader into a QTextDocument,
// as the editor streams a document in, and is checked in the terms rtf-dump prints.
#include "richtext/RtfReader.h"

#include "richtext/RichDocument.h"
#include "tests/richtext/RichTextTestUtil.h"

#include <QTextDocument>
#include <functional>
#include <gtest/gtest.h>

using namespace richtext;
using namespace Qt::Literals::StringLiterals;

namespace {

RichDocument Read(const std::string& rtf) {
    return richtexttest::ReadRtf(rtf);
}

// Paragraph texts joined with "|".
QString Texts(const RichDocument& d) {
    return richtexttest::ParagraphTexts(d).join(QLatin1Char('|'));
}

// An out-of-range paragraph or run records a failure and returns a static default format. This
// lets a check lambda carry on instead of indexing out of bounds.
const CharFormat& RunAt(const RichDocument& d, size_t para, size_t run) {
    static const CharFormat none;
    if (para >= d.paragraphs.size() || run >= d.paragraphs[para].runs.size()) {
        ADD_FAILURE() << "no run " << run << " in paragraph " << para;
        return none;
    }
    return d.paragraphs[para].runs[run].format;
}

// The format of the character at index in a paragraph's text.
const CharFormat& At(const RichDocument& d, size_t para, int index) {
    static const CharFormat none;
    if (para < d.paragraphs.size()) {
        for (const RichRun& r : d.paragraphs[para].runs) {
            if (index < r.text.size())
                return r.format;
            index -= int(r.text.size());
        }
    }
    ADD_FAILURE() << "no character " << index << " in paragraph " << para;
    return none;
}

// Font 5 has no \fcharset, and colour table entry 0 is empty (the automatic colour). So \cf1 is
// red, (255, 0, 0), and \cf2 or \highlight2 is (0, 128, 255).
const char* kHead = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Calibri;}"
                    "{\\f1\\fnil\\fcharset2 Symbol;}{\\f2\\fnil\\fcharset128 MS Gothic;}"
                    "{\\f3\\fnil\\fcharset134 SimSun;}{\\f4\\fnil\\fcharset238 Arial CE;}"
                    "{\\f5\\fnil Plain;}}\r\n{\\colortbl ;\\red255\\green0\\blue0;"
                    "\\red0\\green128\\blue255;}\r\n";

struct Case {
    const char* name;
    // The body holds only what follows kHead, so a case cannot override the head's fonts or
    // colours.
    std::string body; // after kHead; the closing brace is added
    QString texts;
    // This may be null when the joined paragraph texts are all the case checks.
    std::function<void(const RichDocument&)> check;
};

std::string Doc(const std::string& body) {
    // Adds the brace that closes the group kHead opens.
    return kHead + body + "}";
}

} // namespace

TEST(RtfReader, DialectTable) {
    const Case cases[] = {
        {"plain text and the last \\par", "\\pard\\f0\\fs22 Hello\\par\r\n", u"Hello"_s,
         [](const RichDocument& d) {
             EXPECT_EQ(RunAt(d, 0, 0).szFaceName, u"Calibri"_s);
             // \fs22 gives 220: the font size in half-points times 10.
             EXPECT_EQ(RunAt(d, 0, 0).yHeight, 220);
         }},
        {"text after the last \\par is a paragraph", "A\\par B", u"A|B"_s, nullptr},
        {"an empty paragraph before the last", "A\\par\\par ", u"A|"_s, nullptr},
        {"bold and italic on and off", "\\b B\\b0 n\\i I\\i0 n\\b1 b", u"BnInb"_s,
         [](const RichDocument& d) {
             // Each toggle starts a new run, so "B", "n", "I", "n" and "b" make five runs.
             ASSERT_EQ(d.paragraphs[0].runs.size(), 5u);
             EXPECT_EQ(RunAt(d, 0, 0).dwEffects & CFE_BOLD, CFE_BOLD);
             EXPECT_EQ(RunAt(d, 0, 1).dwEffects & (CFE_BOLD | CFE_ITALIC), 0u);
             EXPECT_EQ(RunAt(d, 0, 2).dwEffects & CFE_ITALIC, CFE_ITALIC);
             EXPECT_EQ(RunAt(d, 0, 4).dwEffects & CFE_BOLD, CFE_BOLD);
         }},
        {"\\plain resets the character format", "\\b\\i\\ul\\cf1\\fs40 x\\plain y", u"xy"_s,
         [](const RichDocument& d) {
             const CharFormat& y = RunAt(d, 0, 1);
             // After \plain only the two automatic-colour flags remain, the \fs40 size is replaced
             // by a height of 240, and the face returns to the \deff0 font.
             EXPECT_EQ(y.dwEffects, CFE_AUTOCOLOR | CFE_AUTOBACKCOLOR);
             EXPECT_EQ(y.yHeight, 240);
             EXPECT_EQ(y.szFaceName, u"Calibri"_s);
         }},
        {"strike and caps", "\\strike s\\strike0\\striked1 d\\striked0\\caps c\\caps0 n", u"sdcn"_s,
         [](const RichDocument& d) {
             EXPECT_TRUE(At(d, 0, 0).dwEffects & CFE_STRIKEOUT);
             EXPECT_TRUE(At(d, 0, 1).dwEffects & CFE_STRIKEOUT);
             EXPECT_TRUE(At(d, 0, 2).dwEffects & CFE_ALLCAPS);
             EXPECT_FALSE(At(d, 0, 3).dwEffects & (CFE_ALLCAPS | CFE_STRIKEOUT));
         }},
        {"underline kinds", "\\ul a\\ulnone b\\uld c\\ul0 d\\uldb e\\ulwave f\\ulnone g",
         u"abcdefg"_s,
         [](const RichDocument& d) {
             const uint8_t want[] = {1, 0, 4, 0, 1, 1, 0};
             for (int i = 0; i < 7; ++i) {
                 EXPECT_EQ(At(d, 0, i).bUnderlineType, want[i]) << i;
                 EXPECT_EQ(bool(At(d, 0, i).dwEffects & CFE_UNDERLINE), want[i] != 0) << i;
             }
         }},
        {"sub, super and offsets", "\\sub a\\super b\\nosupersub c\\up6 d\\dn4 e\\plain f",
         u"abcdef"_s,
         [](const RichDocument& d) {
             EXPECT_EQ(RunAt(d, 0, 0).dwEffects & (CFE_SUBSCRIPT | CFE_SUPERSCRIPT), CFE_SUBSCRIPT);
             EXPECT_EQ(RunAt(d, 0, 1).dwEffects & (CFE_SUBSCRIPT | CFE_SUPERSCRIPT),
                       CFE_SUPERSCRIPT);
             EXPECT_EQ(RunAt(d, 0, 2).dwEffects & (CFE_SUBSCRIPT | CFE_SUPERSCRIPT), 0u);
             EXPECT_EQ(RunAt(d, 0, 3).yOffset, 60);
             EXPECT_EQ(RunAt(d, 0, 4).yOffset, -40);
             EXPECT_EQ(RunAt(d, 0, 5).yOffset, 0);
         }},
        {"text and background colours", "\\cf1 r\\cf0 a\\highlight2 h\\highlight0 n\\cb1 c",
         u"rahnc"_s,
         [](const RichDocument& d) {
             // \cf0 and \highlight0 return to automatic colours, and \cb sets the back colour just
             // as \highlight does.
             EXPECT_FALSE(RunAt(d, 0, 0).dwEffects & CFE_AUTOCOLOR);
             EXPECT_EQ(RunAt(d, 0, 0).crTextColor, MakeColorRef(255, 0, 0));
             EXPECT_TRUE(RunAt(d, 0, 1).dwEffects & CFE_AUTOCOLOR);
             EXPECT_FALSE(RunAt(d, 0, 2).dwEffects & CFE_AUTOBACKCOLOR);
             EXPECT_EQ(RunAt(d, 0, 2).crBackColor, MakeColorRef(0, 128, 255));
             EXPECT_TRUE(RunAt(d, 0, 3).dwEffects & CFE_AUTOBACKCOLOR);
             EXPECT_EQ(RunAt(d, 0, 4).crBackColor, MakeColorRef(255, 0, 0));
         }},
        {"a colour index past the table is automatic", "\\cf9 x", u"x"_s,
         [](const RichDocument& d) { EXPECT_TRUE(RunAt(d, 0, 0).dwEffects & CFE_AUTOCOLOR); }},
        {"fonts, sizes and character sets", "\\f2\\fs21 a\\f4\\fs72 b\\f5 c", u"abc"_s,
         [](const RichDocument& d) {
             // Each \f sets both the face and the character set from that font's table entry.
             EXPECT_EQ(RunAt(d, 0, 0).szFaceName, u"MS Gothic"_s);
             EXPECT_EQ(RunAt(d, 0, 0).bCharSet, 128);
             EXPECT_EQ(RunAt(d, 0, 0).yHeight, 210);
             EXPECT_EQ(RunAt(d, 0, 1).bCharSet, 238);
             EXPECT_EQ(RunAt(d, 0, 1).yHeight, 720);
             // Font 5 has no \fcharset, so its runs carry DEFAULT_CHARSET.
             EXPECT_EQ(RunAt(d, 0, 2).bCharSet, DEFAULT_CHARSET);
         }},
        {"alignment", "\\qc c\\par\\qr r\\par\\qj j\\par\\ql l\\par\\pard n\\par", u"c|r|j|l|n"_s,
         [](const RichDocument& d) {
             // Only \pard returns the last paragraph to left alignment; \ql sets it explicitly on
             // the paragraph before.
             const uint16_t want[] = {PFA_CENTER, PFA_RIGHT, PFA_JUSTIFY, PFA_LEFT, PFA_LEFT};
             for (size_t i = 0; i < 5; ++i)
                 EXPECT_EQ(d.paragraphs[i].format.wAlignment, want[i]) << i;
         }},
        {"paragraph properties carry over until \\pard", "\\qc\\sb100 a\\par b\\par\\pard c\\par",
         u"a|b|c"_s,
         [](const RichDocument& d) {
             EXPECT_EQ(d.paragraphs[1].format.wAlignment, PFA_CENTER);
             EXPECT_EQ(d.paragraphs[1].format.dySpaceBefore, 100);
             EXPECT_EQ(d.paragraphs[2].format.wAlignment, PFA_LEFT);
             EXPECT_EQ(d.paragraphs[2].format.dySpaceBefore, 0);
         }},
        {"indents: the first line at li+fi, later lines at li",
         "\\fi100\\li200\\ri300\\sb40\\sa60 x\\par", u"x"_s,
         [](const RichDocument& d) {
             const ParaFormat& p = d.paragraphs[0].format;
             // With \fi100 and \li200, the first line starts at 300; later lines are 100 closer,
             // so the offset is -100.
             EXPECT_EQ(p.dxStartIndent, 300);
             EXPECT_EQ(p.dxOffset, -100);
             EXPECT_EQ(p.dxRightIndent, 300);
             EXPECT_EQ(p.dySpaceBefore, 40);
             EXPECT_EQ(p.dySpaceAfter, 60);
         }},
        {"line spacing rules",
         "\\sl276\\slmult1 a\\par\\sl-360\\slmult1 b\\par\\sl-480\\slmult1 c\\par"
         "\\sl300\\slmult0 d\\par\\sl-300\\slmult0 e\\par\\sl0 f\\par\\sl-240\\slmult1 g\\par",
         u"a|b|c|d|e|f|g"_s,
         [](const RichDocument& d) {
             // The traced pairs: \sl276\slmult1 gives rule 5 with value 23, the 1.15 lines named
             // in the corpus test. \sl-360 and \sl-480 with \slmult1 give rules 1 and 2 with no
             // value. \sl300 and \sl-300 with \slmult0 give rules 3 and 4 with 300. \sl0 and
             // \sl-240\slmult1 both give rule 0.
             const int rule[] = {5, 1, 2, 3, 4, 0, 0};
             const int value[] = {23, 0, 0, 300, 300, 0, 0};
             for (size_t i = 0; i < 7; ++i) {
                 EXPECT_EQ(d.paragraphs[i].format.bLineSpacingRule, rule[i]) << i;
                 EXPECT_EQ(d.paragraphs[i].format.dyLineSpacing, value[i]) << i;
             }
         }},
        {"native bullets: \\pntext dropped, numbering inherited",
         "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}"
         "\\fi-360\\li720 One\\par{\\pntext\\f1\\'B7\\tab}Two\\par\\pard After\\par",
         u"One|Two|After"_s,
         [](const RichDocument& d) {
             // \pntext text is not kept. The second paragraph inherits the bullet because no \pard
             // comes between them, and the \pard before "After" clears it.
             EXPECT_EQ(d.paragraphs[0].format.wNumbering, PFN_BULLET);
             EXPECT_EQ(d.paragraphs[1].format.wNumbering, PFN_BULLET);
             EXPECT_EQ(d.paragraphs[2].format.wNumbering, PFN_NONE);
             // \fi-360 with \li720 gives a start of 720-360=360 and an offset of 360.
             EXPECT_EQ(d.paragraphs[1].format.dxStartIndent, 360);
             EXPECT_EQ(d.paragraphs[1].format.dxOffset, 360);
         }},
        {"numbering kinds and styles",
         "{\\*\\pn\\pnlvlbody\\pnstart1\\pndec{\\pntxta)}}a\\par\\pard"
         "{\\*\\pn\\pnlvlbody\\pnstart3\\pnlcltr{\\pntxta.}}b\\par\\pard"
         "{\\*\\pn\\pnlvlbody\\pnucltr{\\pntxtb(}{\\pntxta)}}c\\par\\pard"
         "{\\*\\pn\\pnlvlbody\\pnlcrm}d\\par\\pard{\\*\\pn\\pnlvlbody\\pnucrm{\\pntxta \\'2e}}e"
         "\\par",
         u"a|b|c|d|e"_s,
         [](const RichDocument& d) {
             // \pndec, \pnlcltr, \pnucltr, \pnlcrm and \pnucrm read as kinds 2 to 6. The style
             // comes from the text after the number (")" or an escaped "."), from text on both
             // sides, or from no text at all. \pnstart3 sets the start of the second paragraph.
             const uint16_t kind[] = {2, 3, 4, 5, 6};
             const uint16_t style[] = {PFNS_PAREN, PFNS_PERIOD, PFNS_PARENS, PFNS_PLAIN,
                                       PFNS_PERIOD};
             for (size_t i = 0; i < 5; ++i) {
                 EXPECT_EQ(d.paragraphs[i].format.wNumbering, kind[i]) << i;
                 EXPECT_EQ(d.paragraphs[i].format.wNumberingStyle, style[i]) << i;
             }
             EXPECT_EQ(d.paragraphs[1].format.wNumberingStart, 3);
         }},
        {"Word's \\listtext is dropped like \\pntext", "{\\listtext 1.\\tab}Item\\par", u"Item"_s,
         nullptr},
        {"special characters",
         "a\\tab b\\line c\\~d\\_e\\-f\\emdash\\endash\\lquote\\rquote\\ldblquote\\rdblquote"
         "\\bullet\\{\\}\\\\",
         u"a\tb\u000Bc\u00A0d\u2011e\u00ADf\u2014\u2013\u2018\u2019\u201C\u201D\u2022{}\\"_s,
         nullptr},
        {"separators break lines; object marks are dropped", "a\\u8232?b\\u8233?c\\u-4?d",
         u"a\u000Bb\u000Bcd"_s, nullptr},
        {"line ends in the RTF are no text", "a\r\nb\nc\rd", u"abcd"_s, nullptr},
        {"Shift-JIS by the font's character set, trail bytes escaped",
         "\\f2\\'83\\'5c\\'83\\'7b\\'82\\'a0", u"ソボあ"_s, nullptr},
        {"a double-byte pair joined across an escape and a literal byte", "\\f2\\'83A", u"ア"_s,
         nullptr},
        {"GBK and cp1250 runs in one cp1252 document", "\\f3\\'c4\\'e3\\f4\\'c8\\f0\\'e9",
         u"你Čé"_s, nullptr},
        {"a font without \\fcharset reads in \\ansicpg", "\\f5\\'e9", u"é"_s, nullptr},
        {"Symbol font bytes are their own characters", "\\f1\\'b7", u"\u00B7"_s, nullptr},
        {"\\u with its fallback skipped", "\\u12354?\\u8216\\'93x", u"あ‘x"_s, nullptr},
        {"negative \\u and surrogate pairs", "\\u-10179?\\u-9047?\\u-3913?", u"\U0001F4A9\uF0B7"_s,
         nullptr},
        {"\\uc2 skips two bytes, \\uc0 none", "\\uc2\\u24180\\'94\\'4e{\\uc0\\u945 a}\\u946 xyz",
         u"年αaβz"_s, nullptr},
        {"\\uc is scoped to its group", "{\\uc2 x}\\u946 yz", u"xβz"_s, nullptr},
        {"a group end stops the skip", "{\\u946}z", u"βz"_s, nullptr},
        {"an unpaired surrogate becomes U+FFFD", "\\u-10179?x", u"\uFFFDx"_s, nullptr},
        {"unknown destinations are skipped", "{\\*\\unknowndest text}a{\\*\\generator x;}b",
         u"ab"_s, nullptr},
        {"info, stylesheet, pictures and objects are skipped",
         "{\\info{\\title T}}{\\stylesheet{\\s0 Normal;}}{\\pict\\pngblip 89504e47}"
         "{\\object{\\*\\objdata 0102}{\\result{\\pict 00}}}a",
         u"a"_s, nullptr},
        {"\\bin data is skipped, braces inside it too", "a{\\pict\\bin4 }{\\}}b", u"ab"_s, nullptr},
        {"hyperlinks show their result",
         "{\\field{\\*\\fldinst{HYPERLINK \"http://x\"}}{\\fldrslt{\\ul link}}} after",
         u"link after"_s, nullptr},
        {"\\upr reads its Unicode part only", "{\\upr{a}{\\*\\ud{b}}}", u"b"_s, nullptr},
        {"tables: tabs between cells, a paragraph per row",
         "\\trowd\\cellx100\\cellx200\\intbl a\\cell b\\cell\\row\\intbl c\\cell d\\cell\\row"
         "\\pard e\\par",
         u"a\tb|c\td|e"_s, nullptr},
        {"a destination word after text swallows nothing", "a\\pict b{c\\fonttbl d}e", u"abcde"_s,
         nullptr},
        {"\\sect and \\page end paragraphs", "a\\sect b\\page c", u"a|b|c"_s, nullptr},
        {"header words of other writers",
         "\\nouicompat\\viewkind4\\uc1\\deflang1033"
         "\\fbidis\\lang1041\\kerning2\\ltrpar\\rtlpar x",
         u"x"_s, nullptr},
    };
    // Each case's paragraph texts are joined with "|" and compared before its optional check runs.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RichDocument d = Read(Doc(c.body));
        EXPECT_EQ(Texts(d), c.texts);
        if (c.check)
            c.check(d);
    }
}

TEST(RtfReader, TheControlsOwnHeaderAndFontNamesInShiftJis) {
    // The font name in the header is given as Shift-JIS bytes, and it reads through \fcharset128
    // in a \ansicpg932 document. The \generator group and the other writers' header words are
    // skipped.
    const RichDocument d = Read(
        "{\\rtf1\\ansi\\ansicpg932\\deff0\\nouicompat\\deflang1033{\\fonttbl{\\f0\\fnil"
        "\\fcharset128 \\'82\\'6c\\'82\\'72 \\'96\\'be\\'92\\'a9;}}\r\n{\\*\\generator Msftedit "
        "5.41.21.2510;}\\viewkind4\\uc1\\pard\\f0\\fs20 x\\par\r\n}\r\n\0");
    EXPECT_EQ(Texts(d), u"x"_s);
    EXPECT_EQ(RunAt(d, 0, 0).szFaceName, u"ＭＳ 明朝"_s);
}

TEST(RtfReader, FontTableWithoutGroupsAndDefaultFont) {
    const RichDocument d =
        Read("{\\rtf1\\ansi\\deff1{\\fonttbl\\f0\\froman Times;\\f1\\fswiss\\fprq2 Arial;}x}");
    EXPECT_EQ(RunAt(d, 0, 0).szFaceName, u"Arial"_s);
    EXPECT_EQ(RunAt(d, 0, 0).bPitchAndFamily, 0x22);
}

TEST(RtfReader, RefusesWhatIsNoRtf) {
    // Each of these is refused, including a leading space and an uppercase \RTF1, and the document
    // keeps its old text. The input must start with at least "{\rtf": "{\rt" is refused here,
    // while "{\rtf" is accepted below.
    for (const char* bytes : {"", "{", "{\\rt", "hello", " {\\rtf1 x}", "{\\RTF1 x}"}) {
        QTextDocument doc;
        doc.setPlainText(QStringLiteral("kept"));
        EXPECT_FALSE(RtfReader::Read(QByteArray(bytes), doc)) << bytes;
        EXPECT_EQ(doc.toPlainText(), u"kept"_s);
    }
}

TEST(RtfReader, ReplacesTheWholeContentAndClearsHistory) {
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("old\nlines"));
    doc.setModified(true);
    // A successful read replaces the whole text, clears the modified flag and leaves no undo
    // history.
    ASSERT_TRUE(RtfReader::Read("{\\rtf1 new}", doc));
    EXPECT_EQ(doc.toPlainText(), u"new"_s);
    EXPECT_FALSE(doc.isModified());
    EXPECT_FALSE(doc.isUndoAvailable());
}

TEST(RtfReader, EmptyDocumentsHaveOneParagraph) {
    // All four inputs give one paragraph with no runs. This includes an unclosed "{\rtf", a lone
    // \par that ends the only paragraph without adding a second, and a font table with no text.
    for (const char* rtf : {"{\\rtf1}", "{\\rtf1\\par}", "{\\rtf", "{\\rtf1{\\fonttbl}}"}) {
        const RichDocument d = Read(rtf);
        ASSERT_EQ(d.paragraphs.size(), 1u) << rtf;
        EXPECT_TRUE(d.paragraphs[0].runs.empty()) << rtf;
    }
}
