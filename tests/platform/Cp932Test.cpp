/*
 * Checks platform::Utf16ToCp932 and platform::Cp932ToUtf16 against fixed tables, then round-trips
 * every double-byte code that decodes to a character and checks how unmappable input is replaced.
 * Each Mapping row is used in one direction only, because both mappings are many-to-one: several
 * characters encode to the same bytes, and some byte pairs decode to the same character.
 */
#include "platform/Cp932.h"

#include <gtest/gtest.h>

namespace {

struct Mapping {
    const char* name;
    std::u16string text;
    std::string bytes;
};

// gtest finds this overload by argument-dependent lookup and prints only the row's name, never the
// raw strings.
void PrintTo(const Mapping& m, std::ostream* os) {
    *os << m.name;
}

// Characters whose bytes differ between Shift_JIS flavours: code page 932 takes the Microsoft
// forms, and the JIS forms of the same characters fold onto them.
const Mapping EncodeCases[] = {
    {"WaveDash", u"\u301C", "\x81\x60"},
    {"FullwidthTilde", u"\uFF5E", "\x81\x60"},
    {"MinusSign", u"\u2212", "\x81\x7C"},
    {"FullwidthHyphenMinus", u"\uFF0D", "\x81\x7C"},
    {"DoubleVerticalLine", u"\u2016", "\x81\x61"},
    {"ParallelTo", u"\u2225", "\x81\x61"},
    {"Cent", u"\u00A2", "\x81\x91"},
    {"Pound", u"\u00A3", "\x81\x92"},
    {"Not", u"\u00AC", "\x81\xCA"},
    {"FullwidthCent", u"\uFFE0", "\x81\x91"},
    {"FullwidthNot", u"\uFFE2", "\x81\xCA"},
    {"IbmKanjiTaka", u"\u9AD9", "\xFB\xFC"},
    {"IbmKanjiSaki", u"\uFA11", "\xFA\xB1"},
    {"NecCircledOne", u"\u2460", "\x87\x40"},
    {"NecRomanOne", u"\u2160", "\x87\x54"},
    {"IbmSmallRomanOne", u"\u2170", "\xFA\x40"},
    {"HalfwidthKatakana", u"\uFF71\uFF9F", "\xB1\xDF"},
    {"Hiragana", u"\u3042", "\x82\xA0"},
    {"AsciiKeepsBackslashAndTilde", u"a\\~", "a\\~"},
    {"Empty", u"", ""},
    {"Nul", std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
    // No mapping: one "?" per UTF-16 code unit.
    {"Hangul", u"\uD55C", "?"},
    {"Emoji", u"x\U0001F600y", "x??y"},
    {"LoneSurrogate",
     u"\xD800"
     u"a",
     "?a"},
    {"TrailingHighSurrogate", u"a\xD800", "a?"},
};

class Cp932Encode : public ::testing::TestWithParam<Mapping> {};

TEST_P(Cp932Encode, GivesTheCodePageBytes) {
    // The Nul and Empty rows carry explicit lengths, so embedded NULs take part in the comparison.
    // A surrogate pair is two code units and therefore becomes two "?".
    EXPECT_EQ(platform::Utf16ToCp932(GetParam().text), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Characters, Cp932Encode, ::testing::ValuesIn(EncodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The decoding side of Microsoft's published table for code page 932.
const Mapping DecodeCases[] = {
    {"TildeRow", u"\uFF5E", "\x81\x60"},
    {"MinusRow", u"\uFF0D", "\x81\x7C"},
    {"ParallelRow", u"\u2225", "\x81\x61"},
    {"CentRow", u"\uFFE0", "\x81\x91"},
    {"PoundRow", u"\uFFE1", "\x81\x92"},
    {"NotRow", u"\uFFE2", "\x81\xCA"},
    {"IbmTaka", u"\u9AD9", "\xFB\xFC"},
    {"NecSelectedIbmTaka", u"\u9AD9", "\xEE\xE0"},
    {"IbmSaki", u"\uFA11", "\xFA\xB1"},
    {"NecSelectedSmallRomanOne", u"\u2170", "\xEE\xEF"},
    {"NecRow13", u"\u2460\u2160", "\x87\x40\x87\x54"},
    {"HalfwidthKatakana", u"\uFF71", "\xB1"},
    {"AsciiRange", u"\\~", "\\~"},
    {"KeepsNul", std::u16string(u"\u3042\0z", 3), std::string("\x82\xA0\0z", 4)},
    // Bytes that start no character.
    {"LoneLeadAtEnd", u"a?", "a\x81"},
    {"LeadWithBadTrail", u"? ", "\x81\x20"},
    {"LeadBeforeNul", std::u16string(u"?\0", 2), std::string("\x81\0", 2)},
    {"UndefinedSingleBytes", u"???", "\x80\xA0\xFF"},
};

class Cp932Decode : public ::testing::TestWithParam<Mapping> {};

TEST_P(Cp932Decode, GivesTheUtf16Text) {
    // An undecodable lead byte becomes "?", and the byte after it is decoded on its own, so
    // "\x81\x20" gives "? " rather than one character.
    EXPECT_EQ(platform::Cp932ToUtf16(GetParam().bytes), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Bytes, Cp932Decode, ::testing::ValuesIn(DecodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every double-byte code that decodes to a character encodes back to bytes of that character.
TEST(Cp932, EveryDefinedDoubleByteCodeSurvivesARoundTrip) {
    // Counts the codes that decode to exactly one character other than "?".
    int defined = 0;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        // Lead values from 0xA0 to 0xDF are skipped, so only the lead values outside that block
        // are tried as two-byte codes.
        if (lead >= 0xA0 && lead <= 0xDF) {
            continue;
        }
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            // Trail 0x7F is skipped, as are all values outside 0x40 to 0xFC.
            if (trail == 0x7F) {
                continue;
            }
            std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
            std::u16string text = platform::Cp932ToUtf16(bytes);
            // Pairs that decode to "?" or to more than one unit count as undefined and are left
            // out.
            if (text.size() != 1 || text == u"?") {
                continue;
            }
            ++defined;
            std::string back = platform::Utf16ToCp932(text);
            // Encoding must give back exactly two bytes.
            ASSERT_EQ(back.size(), 2u) << std::hex << lead << trail;
            // The bytes may differ from the pair tried, since several pairs share a character, so
            // only the decoded text is compared.
            ASSERT_EQ(platform::Cp932ToUtf16(back), text) << std::hex << lead << trail;
        }
    }
    // JIS X 0208 alone has 6,879 characters; with the NEC and IBM rows there are more.
    EXPECT_GT(defined, 7000);
}

TEST(Cp932, LongTextWithManyUnmappableCharactersKeepsItsLength) {
    std::u16string text;
    for (int i = 0; i < 5000; ++i) {
        text += u"\uD55C\u3042";
    }
    std::string bytes = platform::Utf16ToCp932(text);
    // Each repetition gives 3 bytes: one "?" for the unit with no mapping and two bytes for
    // U+3042. That makes 5000 times 3, or 15,000 bytes.
    ASSERT_EQ(bytes.size(), 15000u);
    EXPECT_EQ(bytes.substr(0, 6), "?\x82\xA0?\x82\xA0");
}

} // namespace
