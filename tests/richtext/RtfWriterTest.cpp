// What the writer writes: the Windows control's dialect, byte for byte where it matters.
#include "richtext/RtfWriter.h"
#include "richtext/RichDocument.h"

#include <gtest/gtest.h>
#include <string>

using namespace richtext;
using namespace Qt::Literals::StringLiterals;

namespace {

// Runs in this face use the Shift-JIS character set, so the header below should name code page 932
// and font charset 128.
CharFormat Gothic() { // the editor's default face, Shift-JIS
    CharFormat f = CharFormat::Plain(u"ＭＳ Ｐゴシック"_s, 200);
    f.bCharSet = SHIFTJIS_CHARSET;
    return f;
}

// Every paragraph mark gets the Gothic format; in the empty-paragraph test the mark alone produces
// \f0\fs20 before \par.
RichParagraph Para(std::initializer_list<RichRun> runs, ParaFormat format = ParaFormat::Plain()) {
    RichParagraph p;
    p.format = format;
    p.runs = runs;
    p.markFormat = Gothic();
    return p;
}

// Builds a document from the paragraphs and converts the writer's QString output with toStdString,
// so expectations are written as narrow strings of RTF escapes.
std::string Write(std::initializer_list<RichParagraph> paragraphs) {
    RichDocument d;
    d.paragraphs = paragraphs;
    return RtfWriter::Write(d).toStdString();
}

bool Contains(const std::string& s, const std::string& part) {
    return s.find(part) != std::string::npos;
}

} // namespace

TEST(RtfWriter, HeaderTablesAndEnd) {
    CharFormat red = Gothic();
    // Clearing the automatic-colour flag is what makes crTextColor count; red then becomes colour
    // table entry 1, written as \cf1 on the second run, while the automatic first run gets no
    // colour word.
    red.dwEffects &= ~CFE_AUTOCOLOR;
    red.crTextColor = MakeColorRef(255, 0, 0);
    const std::string rtf = Write({Para({{u"a"_s, Gothic()}, {u"b"_s, red}})});
    // rfind starting at position 0 can only match at 0, so this checks the whole header as a
    // prefix: version and code page, a one-font table, a colour table whose empty first entry
    // stands for automatic, then CRLF.
    EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fnil\\fcharset128"
                        "\\'82\\'6c\\'82\\'72 \\'82\\'6f\\'83\\'53\\'83\\'56\\'83\\'62\\'83\\'4e;}}"
                        "\r\n{\\colortbl ;\\red255\\green0\\blue0;}\r\n",
                        0),
              0u)
        << rtf;
    // \fs20 is the 200-twip height in half points (200 / 10); only the colour differs between the
    // two runs, so only \cf1 is written between them.
    EXPECT_TRUE(Contains(rtf, "\\pard\\f0\\fs20 a\\cf1 b\\par\r\n}\r\n")) << rtf;
    // CRLF line ends only.
    for (size_t i = rtf.find('\n'); i != std::string::npos; i = rtf.find('\n', i + 1))
        EXPECT_EQ(rtf[i - 1], '\r');
}

TEST(RtfWriter, TextInTheFontsCodePageOrAsUnicodeWords) {
    CharFormat latin = CharFormat::Plain(u"Arial"_s, 200);
    latin.bCharSet = ANSI_CHARSET;
    const struct {
        const char* name;
        CharFormat format;
        QString text;
        std::string want;
    } cases[] = {
        {"Shift-JIS, trail bytes escaped too", Gothic(), u"ソあ"_s, "\\'83\\'5c\\'82\\'a0"},
        {"Microsoft's code page 932 characters", Gothic(), u"～①"_s, "\\'81\\'60\\'87\\'40"},
        {"what 932 lacks", Gothic(), u"〜é"_s, "\\u12316?\\u233?"},
        {"surrogate pairs as two words", Gothic(), u"\U0001F4A9"_s, "\\u-10179?\\u-9047?"},
        {"Latin text in a Latin font", latin, u"éü"_s, "\\'e9\\'fc"},
        {"Japanese in a Latin font", latin, u"あ"_s, "\\u12354?"},
        {"escapes", latin, u"{a}\\"_s, "\\{a\\}\\\\"},
        {"tab and line break", latin, u"a\tb\u000Bc"_s, "a\\tab b\\line c"},
        {"negative \\u above U+7FFF", latin, u"\uFF01"_s, "\\u-255?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string rtf = Write({Para({{c.text, c.format}})});
        EXPECT_TRUE(Contains(rtf, c.want)) << rtf;
    }
}

TEST(RtfWriter, CharacterWordsWhereTheyChange) {
    CharFormat bold = Gothic();
    bold.dwEffects |= CFE_BOLD;
    CharFormat dotted = bold;
    dotted.dwEffects |= CFE_UNDERLINE | CFE_SUPERSCRIPT;
    dotted.bUnderlineType = CFU_UNDERLINEDOTTED;
    CharFormat back = Gothic();
    back.dwEffects &= ~CFE_AUTOBACKCOLOR;
    back.crBackColor = MakeColorRef(0, 255, 0);
    back.yHeight = 210;
    const std::string rtf =
        Write({Para({{u"a"_s, Gothic()}, {u"b"_s, bold}, {u"c"_s, dotted}, {u"d"_s, back}})});
    EXPECT_TRUE(Contains(rtf, "\\f0\\fs20 a\\b b\\uld\\super c\\fs21\\b0\\ulnone\\nosupersub"
                              "\\highlight1 d\\par"))
        << rtf;
    // Background colour goes out as \highlight with a colour table index; green is the table's
    // only colour, hence index 1.
    EXPECT_FALSE(Contains(rtf, "\\cb")) << rtf;
}

TEST(RtfWriter, ParagraphWordsAndPard) {
    ParaFormat hanging = ParaFormat::Plain();
    hanging.wAlignment = PFA_CENTER;
    hanging.dxStartIndent = 400;
    hanging.dxOffset = -400; // the first line stands out
    hanging.dxRightIndent = 100;
    hanging.dySpaceBefore = 20;
    hanging.dySpaceAfter = 200;
    hanging.bLineSpacingRule = kLineMultiple;
    hanging.dyLineSpacing = 23;
    ParaFormat exactly = ParaFormat::Plain();
    exactly.bLineSpacingRule = kLineExactly;
    exactly.dyLineSpacing = 300;
    const std::string rtf =
        Write({Para({{u"1"_s, Gothic()}}, hanging), Para({{u"2"_s, Gothic()}}, hanging),
               Para({{u"3"_s, Gothic()}}, exactly)});
    // The first paragraph gets \fi400 from the negated offset of -400 and no \li, since start plus
    // offset is 400 - 400 = 0; multiple spacing 23 becomes \sl276, 23 × 12, a 240-twip line scaled
    // by 23/20. The second paragraph repeats the format, so no \pard; the third resets with \pard
    // and gives exact spacing as the negative \sl-300.
    EXPECT_TRUE(Contains(rtf, "\\pard\\qc\\fi400\\ri100\\sb20\\sa200\\sl276\\slmult1\\f0\\fs20 1"
                              "\\par\r\n2\\par\r\n\\pard\\sl-300\\slmult0 3\\par"))
        << rtf;
}

TEST(RtfWriter, BulletsAndNumberingAsTheControlWritesThem) {
    ParaFormat bullet = ParaFormat::Plain();
    bullet.wNumbering = PFN_BULLET;
    bullet.dxStartIndent = 360;
    bullet.dxOffset = 360;
    ParaFormat numbers = bullet;
    numbers.wNumbering = PFN_LCROMAN;
    const std::string rtf =
        Write({Para({{u"a"_s, Gothic()}}, bullet), Para({{u"b"_s, Gothic()}}, bullet),
               Para({{u"c"_s, Gothic()}}, numbers), Para({{u"d"_s, Gothic()}}, numbers)});
    EXPECT_TRUE(Contains(rtf, "{\\f1\\fnil\\fcharset2 Symbol;}")) << rtf;
    // Bullets add a Symbol font as \f1; each bulleted paragraph carries its \pntext label, but
    // only the first of a run of equal paragraphs carries the \pn definition. Start 360 plus
    // offset 360 gives \li720, and \fi-360.
    EXPECT_TRUE(Contains(rtf, "\\pard{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0"
                              "{\\pntxtb\\'b7}}\\fi-360\\li720\\f0\\fs20 a\\par\r\n"
                              "{\\pntext\\f1\\'b7\\tab}b\\par\r\n"))
        << rtf;
    // Numbered labels use the text font \f0 and show their own numbers, i) then ii); \f0\fs20 is
    // not repeated because the characters keep their format.
    EXPECT_TRUE(Contains(rtf, "\\pard{\\pntext\\f0 i)\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0"
                              "\\pnstart1\\pnlcrm{\\pntxta )}}\\fi-360\\li720 c\\par\r\n"
                              "{\\pntext\\f0 ii)\\tab}d\\par"))
        << rtf;
}

TEST(RtfWriter, EmptyDocumentAndEmptyParagraphs) {
    RichDocument empty;
    empty.paragraphs.push_back(Para({}));
    const std::string rtf = RtfWriter::Write(empty).toStdString();
    // A paragraph with no runs still writes its mark's font and size before \par, then the closing
    // brace.
    EXPECT_TRUE(Contains(rtf, "\\pard\\f0\\fs20\\par\r\n}\r\n")) << rtf;
}
