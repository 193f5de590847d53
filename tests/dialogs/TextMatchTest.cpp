// The find matcher on its own: range rules, direction, letter case and whole words.
#include "app/dialogs/TextMatch.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

struct MatchCase {
    const char* name;
    const char16_t* text;
    const char16_t* what;
    TextRange range;
    uint32_t flags;
    int start; // -1: not found
    int end;
};

std::ostream& operator<<(std::ostream& out, const MatchCase& c) {
    return out << c.name;
}

class FindInTextTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(FindInTextTest, FindsTheExpectedRange) {
    const MatchCase& c = GetParam();
    const TextRange found =
        FindInText(QString::fromUtf16(c.text), QString::fromUtf16(c.what), c.range, c.flags);
    EXPECT_EQ(found.cpMin, c.start);
    EXPECT_EQ(found.cpMax, c.end);
    EXPECT_EQ(found.Found(), c.start >= 0);
}

constexpr uint32_t D = FR_DOWN;
constexpr uint32_t U = 0;
constexpr uint32_t W = FR_WHOLEWORD;
constexpr uint32_t C = FR_MATCHCASE;

// Positions counted by hand. "ab" in "xabxab" lies at 1-3 and 4-6.
const MatchCase kCases[] = {
    // Downwards: the nearest match at or after cpMin that ends by cpMax.
    {"DownFromStart", u"xabxab", u"ab", {0, -1}, D, 1, 3},
    {"DownFromMatchStart", u"xabxab", u"ab", {1, -1}, D, 1, 3},
    {"DownOnePastMatch", u"xabxab", u"ab", {2, -1}, D, 4, 6},
    {"DownEndAtTextLength", u"xabxab", u"ab", {2, 6}, D, 4, 6},
    {"DownMatchMayNotCrossEnd", u"xabxab", u"ab", {2, 5}, D, -1, -1},
    {"DownEndBeyondTextMeansEnd", u"xabxab", u"ab", {2, 99}, D, 4, 6},
    {"DownEndBeforeStart", u"xabxab", u"ab", {4, 2}, D, -1, -1},
    {"DownStartBeyondText", u"xabxab", u"ab", {99, -1}, D, -1, -1},
    {"DownNegativeStartIsZero", u"abx", u"ab", {-5, -1}, D, 0, 2},
    {"DownAtTheVeryEnd", u"xabxab", u"ab", {6, -1}, D, -1, -1},
    // Overlapping matches: each search one past the last match's start.
    {"OverlapFirst", u"aaaa", u"aa", {0, 4}, D, 0, 2},
    {"OverlapSecond", u"aaaa", u"aa", {1, 4}, D, 1, 3},
    {"OverlapThird", u"aaaa", u"aa", {2, 4}, D, 2, 4},
    {"OverlapNoFourth", u"aaaa", u"aa", {3, 4}, D, -1, -1},
    // Upwards: the nearest match that ends at or before cpMin and starts at or after cpMax.
    {"UpFromEnd", u"xabxab", u"ab", {6, 0}, U, 4, 6},
    {"UpMatchMustEndByStart", u"xabxab", u"ab", {5, 0}, U, 1, 3},
    {"UpFromSecondMatchStart", u"xabxab", u"ab", {4, 0}, U, 1, 3},
    {"UpNothingBefore", u"xabxab", u"ab", {2, 0}, U, -1, -1},
    {"UpStopsAtCpMax", u"xabxab", u"ab", {6, 2}, U, 4, 6},
    {"UpMatchMayNotStartBeforeCpMax", u"xabxab", u"ab", {3, 2}, U, -1, -1},
    {"UpCpMaxAboveStart", u"xabxab", u"ab", {2, 4}, U, -1, -1},
    {"UpStartBeyondTextIsEnd", u"xabxab", u"ab", {99, 0}, U, 4, 6},
    {"UpOverlapNearest", u"aaaa", u"aa", {4, 0}, U, 2, 4},
    {"UpOverlapNext", u"aaaa", u"aa", {3, 0}, U, 1, 3},
    // Letter case.
    {"IgnoreCase", u"Hello HELLO", u"hello", {0, -1}, D, 0, 5},
    {"MatchCaseSkips", u"Hello HELLO", u"hello", {0, -1}, D | C, -1, -1},
    {"MatchCaseFinds", u"Hello HELLO", u"HELLO", {0, -1}, D | C, 6, 11},
    {"IgnoreCaseUpwards", u"abc ABC", u"abc", {7, 0}, U, 4, 7},
    {"IgnoreCaseFullWidth", u"xＡＢＣ", u"ａｂｃ", {0, -1}, D, 1, 4},
    {"MatchCaseFullWidth", u"xＡＢＣ", u"ａｂｃ", {0, -1}, D | C, -1, -1},
    {"IgnoreCaseOutsideBmp", u"x\U00010400", u"\U00010428", {0, -1}, D, 1, 3},
    {"IgnoreCaseGreek", u"ΣΟΦΙΑ", u"σοφια", {0, -1}, D, 0, 5},
    // Whole words: a match may not continue a word on either side.
    {"WholeWordSkipsInsideWords", u"concat cats cat", u"cat", {0, -1}, D | W, 12, 15},
    {"WholeWordAtStart", u"cat concat", u"cat", {0, -1}, D | W, 0, 3},
    {"WholeWordDigitsAndUnderscoreJoin", u"a_cat cat1 2cat cat", u"cat", {0, -1}, D | W, 16, 19},
    {"WholeWordPunctuationSeparates", u"(cat)", u"cat", {0, -1}, D | W, 1, 4},
    {"WholeWordTextStartingWithPunctuation", u"a.cat", u".cat", {0, -1}, D | W, 1, 5},
    {"WholeWordLooksOutsideTheRange", u"foobar", u"bar", {3, -1}, D | W, -1, -1},
    {"WholeWordLooksPastRangeEnd", u"barfoo bar", u"bar", {0, 3}, D | W, -1, -1},
    {"WholeWordUpwards", u"cat cats", u"cat", {8, 0}, U | W, 0, 3},
    {"WholeWordKanjiRun", u"東京都の東京", u"東京", {0, -1}, D | W, 4, 6},
    {"WholeWordKanaNextToKanji", u"東京タワー", u"タワー", {0, -1}, D | W, 2, 5},
    {"WithoutWholeWordInsideWords", u"concat", u"cat", {0, -1}, D, 3, 6},
    // An empty text is found nowhere.
    {"EmptyWhat", u"abc", u"", {0, -1}, D, -1, -1},
    {"EmptyText", u"", u"a", {0, -1}, D, -1, -1},
    {"LongerThanText", u"ab", u"abc", {0, -1}, D, -1, -1},
    // Paragraph ends in the text are ordinary characters to the matcher.
    {"AcrossParagraphEnd", u"ab\u2029cd", u"b\u2029c", {0, -1}, D, 1, 4},
};

INSTANTIATE_TEST_SUITE_P(Table, FindInTextTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SameTextTest, ComparesLengthAndCase) {
    EXPECT_TRUE(SameText(u"Abc", u"aBC", false));
    EXPECT_FALSE(SameText(u"Abc", u"aBC", true));
    EXPECT_TRUE(SameText(u"Abc", u"Abc", true));
    EXPECT_FALSE(SameText(u"abc", u"abcd", false));
    EXPECT_FALSE(SameText(u"abc", u"abd", false));
    EXPECT_TRUE(SameText(u"", u"", true));
}

} // namespace
