// Damaged and hostile input: read without a crash, a hang or unbounded memory, keeping what text
// there is.
#include "richtext/RichDocument.h"
#include "richtext/RtfParser.h"
#include "richtext/RtfReader.h"

#include "tests/richtext/RichTextTestUtil.h"
#include "tests/support/TempDir.h"

#include <QTextDocument>
#include <gtest/gtest.h>
#include <random>

using namespace richtext;
using namespace Qt::Literals::StringLiterals;

namespace {

QStringList Texts(const RichDocument& d) {
    return richtexttest::ParagraphTexts(d);
}

// Parses the RTF straight into a RichDocument, recording a failure if Parse returns false but
// still returning whatever was read.
RichDocument Parse(const std::string& rtf) {
    RichDocument d;
    EXPECT_TRUE(RtfParser::Parse(rtf, d));
    return d;
}

} // namespace

TEST(BadInput, DamagedFiles) {
    const struct {
        const char* file;
        QStringList texts;
    } cases[] = {
        {"unbalanced.rtf", {u"one"_s, u"two"_s}}, // text after the document's end is not read
        {"truncated.rtf", {u"start"_s, u"mid bold \uFFFD"_s}}, // a lead byte without its trail
        {"unknown_destinations.rtf", {u"shownend"_s}},
        {"bin.rtf", {u"beforeafter"_s}},
        {"huge_numbers.rtf", {u"bigx\uFFFD"_s}},
        {"truncated_unicode.rtf", {u"a"_s}},
        {"truncated_unicode_sign.rtf", {u"a"_s}},
        {"trailing_backslash.rtf", {u"a"_s}},
        {"truncated_hex.rtf", {u"a4"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string bytes =
            qvxtest::ReadWholeFile(std::string(QVX_RTF_DATA_DIR) + "/damaged/" + c.file);
        // Each damaged file goes through RtfReader into a QTextDocument and back out through
        // RichDocument::Extract, so the whole reading path must accept the file and keep the
        // expected paragraphs.
        QTextDocument doc;
        ASSERT_TRUE(RtfReader::Read(QByteArray::fromStdString(bytes), doc));
        EXPECT_EQ(Texts(RichDocument::Extract(doc)), c.texts);
    }
}

TEST(BadInput, HugeNumbersAreClamped) {
    const RichDocument d =
        Parse(qvxtest::ReadWholeFile(std::string(QVX_RTF_DATA_DIR) + "/damaged/huge_numbers.rtf"));
    const RichRun& run = d.paragraphs.at(0).runs.at(0);
    // Oversized values in the file are clamped rather than wrapped, so the run's height comes out
    // as 32760.
    EXPECT_EQ(run.format.yHeight, 32760);
    EXPECT_EQ(d.paragraphs[0].format.dxStartIndent, 0); // li -31680 plus fi 31680
    EXPECT_EQ(d.paragraphs[0].format.dxOffset, -31680);
}

TEST(BadInput, DeepNestingIsSkippedNotRecursed) {
    const int deep = 1'000'000;
    // A million nested groups must be skipped without recursion, dropping the text inside them
    // while keeping the text around them.
    const std::string tooDeep =
        "{\\rtf1 a" + std::string(deep, '{') + "lost" + std::string(deep, '}') + "b}";
    EXPECT_EQ(Texts(Parse(tooDeep)), QStringList{u"ab"_s});

    // Nesting of kMaxDepth - 2 groups inside the document is still read, and its text is kept.
    const int allowed = RtfParser::kMaxDepth - 2;
    const std::string fine =
        "{\\rtf1 a" + std::string(allowed, '{') + "kept" + std::string(allowed, '}') + "b}";
    EXPECT_EQ(Texts(Parse(fine)), QStringList{u"akeptb"_s});

    // Groups that never close drop everything after the too-deep braces, bold x included, while
    // the text before them is kept.
    const std::string unclosed = "{\\rtf1 a" + std::string(deep, '{') + "\\b x";
    EXPECT_EQ(Texts(Parse(unclosed)), QStringList{u"a"_s});
}

TEST(BadInput, LongInputsStayLinear) {
    // A hundred thousand paragraphs must all come back, showing that long inputs are read in full.
    std::string many = "{\\rtf1 ";
    for (int i = 0; i < 100'000; ++i)
        many += "x\\par ";
    many += "}";
    EXPECT_EQ(Parse(many).paragraphs.size(), 100'000u);

    std::string words = "{\\rtf1 ";
    // Each repeat sets the same formats and adds one Unicode letter whose ? fallback is skipped,
    // so all 100,000 letters end up in a single run.
    for (int i = 0; i < 100'000; ++i)
        words += "\\b\\i\\ul\\cf1\\fs20\\f0\\u12354?";
    words += "}";
    EXPECT_EQ(Parse(words).paragraphs.at(0).runs.at(0).text.size(), 100'000);

    // A control word of a million letters and its number are consumed as one word, and only the x
    // after it is text.
    const std::string longWord = "{\\rtf1 \\" + std::string(1'000'000, 'a') + "123 x}";
    EXPECT_EQ(Texts(Parse(longWord)), QStringList{u"x"_s});
}

TEST(BadInput, RandomBytesAfterTheHeader) {
    // The fixed seed makes the 50 rounds use the same input on each run. Nine of every ten picks
    // are RTF tokens and one is a random byte, giving 20,000 pieces after the header. Every round
    // must parse and keep at least one paragraph.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> pick(0, 9);
    static const char* tokens[] = {"{", "}", "\\", "\\'", "\\u", "\\bin", "\\*", "\\par", "8"};
    for (int round = 0; round < 50; ++round) {
        std::string rtf = "{\\rtf1";
        for (int i = 0; i < 20'000; ++i) {
            const int p = pick(rng);
            rtf += p < 9 ? std::string(tokens[p]) : std::string(1, char(byte(rng)));
        }
        RichDocument d;
        ASSERT_TRUE(RtfParser::Parse(rtf, d));
        EXPECT_FALSE(d.paragraphs.empty());
    }
}
