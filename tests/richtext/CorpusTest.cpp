// Public RTF files from other writers (WordPad, Word, LibreOffice, TextEdit, hand-made tests):
// every one reads, and its text comes out right where it can be checked.
#include "richtext/RichDocument.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"

#include "tests/richtext/RichTextTestUtil.h"
#include "tests/support/TempDir.h"

#include <QTextDocument>
#include <filesystem>
#include <gtest/gtest.h>

using namespace richtext;
using namespace Qt::Literals::StringLiterals;

namespace {

// Every corpus test reads from this directory, which comes from the QVX_RTF_DATA_DIR macro.
const std::string kCorpus = std::string(QVX_RTF_DATA_DIR) + "/corpus";

// The whole file goes through the shared reader helper. A file the reader refuses is recorded as a
// failure and still yields the records of the empty document, so the checks that follow report
// what is missing.
RichDocument ReadFile(const std::string& path) {
    return richtexttest::ReadRtf(qvxtest::ReadWholeFile(path));
}

// One string per paragraph: the paragraph's run texts concatenated, with no separator between
// runs.
QStringList Texts(const RichDocument& d) {
    return richtexttest::ParagraphTexts(d);
}

// QStringList::contains compares whole elements, so each line must equal one paragraph's full
// text, not just a part of it.
struct Expectation {
    const char* file;
    std::vector<QString> lines; // each must be the text of some paragraph
};

} // namespace

TEST(Corpus, EveryFileReadsAndWritesBack) {
    int files = 0;
    // Anything in the directory without the .rtf extension is skipped and is not counted.
    for (const auto& entry : std::filesystem::directory_iterator(kCorpus)) {
        if (entry.path().extension() != ".rtf")
            continue;
        ++files;
        SCOPED_TRACE(entry.path().filename().string());
        const RichDocument d = ReadFile(entry.path().string());
        // Asserting here keeps an unreadable file from reaching the round trip with nothing to
        // compare.
        ASSERT_FALSE(d.paragraphs.empty());
        // What we write of it reads back to the same text and paragraph formats.
        QTextDocument doc;
        // The file is loaded into a QTextDocument, written with RtfWriter, read back and extracted
        // again. Only the texts and paragraph formats are compared; character formats are not
        // checked in this test.
        d.Load(doc);
        QTextDocument again;
        ASSERT_TRUE(RtfReader::Read(RtfWriter::Write(doc), again));
        const RichDocument back = RichDocument::Extract(again);
        EXPECT_EQ(Texts(back), Texts(d));
        // This is an ASSERT so that the loop below never indexes past the end of the shorter
        // paragraph list.
        ASSERT_EQ(back.paragraphs.size(), d.paragraphs.size());
        for (size_t i = 0; i < d.paragraphs.size(); ++i)
            EXPECT_TRUE(back.paragraphs[i].format.SameAttributes(d.paragraphs[i].format)) << i;
    }
    // Pins the number of .rtf files, so adding or removing a sample also means changing this
    // count.
    EXPECT_EQ(files, 22);
}

// Only the listed lines are checked. Their order and any other paragraphs in the file do not
// matter.
TEST(Corpus, TextComesOutRight) {
    const Expectation cases[] = {
        {"rtfpipe__List.rtf",
         {u"Paragraph"_s, u"Bullet"_s, u"Bullet 2"_s, u"Paragraph 2"_s, u"List 1"_s, u"List 2"_s}},
        {"rtfjs__pile-of-poo.rtf", {u"Iñtërnâtiônàlizætiøn☃💩"_s}},
        {"rtfpipe__RtfParserTest_4.rtf", {u"バージョンアップ注文書（銀行振込）"_s}},
        {"rtfpipe__RtfParserTest_5.rtf", {u"バージョン 8.5"_s, u"リリース ノート"_s}},
        {"rtfpipe__RtfParserTest_8.rtf",
         {u"新功能"_s, u"加入 URL 加亮到状态窗"_s,
          u"实验功能 - 队列窗鼠标右键菜单 > 展开文件夹 (仅支持下载)"_s}},
        {"tika__testRTFUnicodeGothic.rtf", {u"𐌲𐌿𐍄𐌹𐍃𐌺"_s}},
        {"tika__testRTFUnicodeUCNControlWordCharacterDoubling.rtf", {u"0 年 abc 念"_s}},
        {"tika__testRTFWordPadCzechCharacters.rtf",
         {u"Článek týdne"_s, u"Část svitku s textem Knihy Izajáš"_s}},
        {"tika__testRTF-ms932.rtf", {u"Hello"_s, u"こんにちは"_s, u"Test"_s, u"テスト"_s}},
        {"tika__testRTFJapanese.rtf",
         {u"ゾルゲと尾崎、淡々と最期\u3000"_s, u"古書店で処刑記録見つかる"_s}},
        {"striprtf-py__bytes.rtf", {u"УХВАЛА"_s, u"27 грудня 2018 року"_s, u"м. Київ"_s}},
        {"striprtf-py__issue_28.rtf", {u"印刷情况反映："_s, u"201-003-00155 (Multiple)"_s}},
        {"striprtf-r__cp932.rtf", {u"This is a test file."_s, u"これはテストです"_s}},
        {"striprtf-r__table-libre-japanese.rtf",
         {u"日本語を含むテーブル"_s, u"姓\t名\t性別"_s, u"山田\t太郎\tMale (男)"_s,
          u"佐々木\t花子\tFemale (女)"_s}},
        {"rtfjs__hyperlink.rtf", {u"And this last paragraph should be left-aligned again."_s}},
        {"rtfjs__paragraph-properties.rtf",
         {u"This is the second paragraph with a\u000Bline break and it is centered."_s}},
        {"rtfjs__superscript-subscript.rtf", {u"Normalsupersub and normal once again."_s}},
    };
    for (const Expectation& c : cases) {
        SCOPED_TRACE(c.file);
        // c.file names a file inside the corpus directory, so a missing file shows up as a read
        // failure under its SCOPED_TRACE name.
        const QStringList texts = Texts(ReadFile(kCorpus + "/" + c.file));
        for (const QString& line : c.lines)
            EXPECT_TRUE(texts.contains(line)) << line.toStdString();
    }
}

TEST(Corpus, WordPadListsAndFormats) {
    const RichDocument list = ReadFile(kCorpus + "/rtfpipe__List.rtf");
    ASSERT_EQ(list.paragraphs.size(), 6u);
    // These values line up with the six paragraph texts listed for this file above: the two plain
    // paragraphs have 0, and the two list groups have different numbering kinds.
    const uint16_t numbering[] = {0, 1, 1, 0, 2, 2};
    for (size_t i = 0; i < 6; ++i) {
        const ParaFormat& p = list.paragraphs[i].format;
        EXPECT_EQ(p.wNumbering, numbering[i]) << i;
        // All six paragraphs share the same spacing and line rule, including the ones that are not
        // in a list.
        EXPECT_EQ(p.dySpaceAfter, 200) << i;
        EXPECT_EQ(p.bLineSpacingRule, kLineMultiple) << i;
        EXPECT_EQ(p.dyLineSpacing, 23) << i; // \sl276\slmult1: 1.15 lines
    }
    // Paragraph 4 is the first item of the numbered group, so its numbering style and its indents
    // are checked here.
    EXPECT_EQ(list.paragraphs[4].format.wNumberingStyle, PFNS_PERIOD);
    EXPECT_EQ(list.paragraphs[4].format.dxStartIndent, 360);
    EXPECT_EQ(list.paragraphs[4].format.dxOffset, 360);

    const RichDocument issue53 = ReadFile(kCorpus + "/rtfpipe__Issue53.rtf");
    const std::vector<uint16_t> kinds = {1, 1, 1, 2};
    // Only the first four paragraphs are checked, so the file may hold more than that.
    ASSERT_GE(issue53.paragraphs.size(), kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i)
        EXPECT_EQ(issue53.paragraphs[i].format.wNumbering, kinds[i]) << i;
    EXPECT_EQ(issue53.paragraphs[3].format.wNumberingStyle, PFNS_PAREN);

    const RichDocument super = ReadFile(kCorpus + "/rtfjs__superscript-subscript.rtf");
    // Run 0 is the leading normal text; runs 1 and 2 are the raised and lowered words.
    const auto& runs = super.paragraphs.at(0).runs;
    ASSERT_GE(runs.size(), 3u);
    EXPECT_EQ(runs[1].text, u"super"_s);
    EXPECT_TRUE(runs[1].format.dwEffects & CFE_SUPERSCRIPT);
    EXPECT_EQ(runs[2].text, u"sub"_s);
    EXPECT_TRUE(runs[2].format.dwEffects & CFE_SUBSCRIPT);

    const RichDocument gothic = ReadFile(kCorpus + "/rtfpipe__RtfParserTest_5.rtf");
    bool mincho = false;
    // Every run of every paragraph is searched, because it is enough for the face to be used
    // anywhere in the document.
    for (const RichParagraph& p : gothic.paragraphs)
        for (const RichRun& r : p.runs)
            mincho = mincho || r.format.szFaceName == u"ＭＳ 明朝"_s;
    EXPECT_TRUE(mincho) << "a Shift-JIS face name in the font table";
}

TEST(Corpus, ColoursAndHighlights) {
    const RichDocument d = ReadFile(kCorpus + "/rtfjs__colors.rtf");
    ASSERT_EQ(d.paragraphs.size(), 6u);
    // Paragraphs 3, 4 and 5 are checked. An explicit text colour clears CFE_AUTOCOLOR, while a
    // highlight alone leaves the text colour automatic.
    const CharFormat& coloured = d.paragraphs[3].runs.at(0).format;
    EXPECT_FALSE(coloured.dwEffects & CFE_AUTOCOLOR);
    EXPECT_EQ(coloured.crTextColor, MakeColorRef(0, 255, 0)); // \cf7
    const CharFormat& highlighted = d.paragraphs[4].runs.at(0).format;
    EXPECT_TRUE(highlighted.dwEffects & CFE_AUTOCOLOR);
    EXPECT_EQ(highlighted.crBackColor, MakeColorRef(255, 0, 0)); // \highlight3
    const CharFormat& both = d.paragraphs[5].runs.at(0).format;
    EXPECT_EQ(both.crTextColor, MakeColorRef(255, 255, 255));
    EXPECT_EQ(both.crBackColor, MakeColorRef(0, 0, 255));
}

// The GPL-licensed samples stay in the shared corpus; read them when it is there.
TEST(Corpus, SharedOnlySamples) {
    // Only the presence of pandoc__unicode.rtf decides whether to skip. pandoc__list_legacy.rtf is
    // read without checking that it exists.
    const std::string shared = QVX_SHARED_CORPUS_DIR;
    if (!std::filesystem::exists(shared + "/pandoc__unicode.rtf"))
        GTEST_SKIP() << "no shared corpus at " << shared;
    const QStringList unicode = Texts(ReadFile(shared + "/pandoc__unicode.rtf"));
    EXPECT_EQ(unicode, QStringList{u"“hi”‘hi’\uF0B7αä"_s});
    const RichDocument list = ReadFile(shared + "/pandoc__list_legacy.rtf");
    EXPECT_EQ(Texts(list),
              (QStringList{u"A"_s, u"Numbered"_s, u"List"_s, u"A"_s, u"Bulleted"_s, u"List"_s}));
    // Paragraph 0 opens the numbered list and paragraph 3 opens the bulleted one, matching the six
    // texts checked just above.
    EXPECT_EQ(list.paragraphs.at(0).format.wNumbering, PFN_ARABIC);
    EXPECT_EQ(list.paragraphs.at(0).format.wNumberingStyle, PFNS_PERIOD);
    EXPECT_EQ(list.paragraphs.at(3).format.wNumbering, PFN_BULLET);
}
