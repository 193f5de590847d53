#include "richtext/CodePage.h"

#include <gtest/gtest.h>

using namespace richtext;

// Windows code page 932 as Microsoft publishes it (the best-fit table's exact part): the
// characters that differ from JIS Shift_JIS are the ones that matter.
TEST(CodePage, Cp932MapsTheMicrosoftCharacters) {
    struct Case {
        char32_t ch;
        const char* bytes; // empty: not held by code page 932
    } cases[] = {
        {U'あ', "\x82\xa0"}, {U'ソ', "\x83\x5c"}, // trail byte 0x5C
        {U'～', "\x81\x60"},                      // FULLWIDTH TILDE is 0x8160 in 932
        {U'〜', ""},                              // WAVE DASH is not (JIS maps it to 0x8160)
        {U'－', "\x81\x7c"},                      // FULLWIDTH HYPHEN-MINUS
        {U'−', ""},                               // MINUS SIGN is not
        {U'∥', "\x81\x61"},                       // PARALLEL TO
        {U'￢', "\x81\xca"},                      // FULLWIDTH NOT SIGN
        {U'①', "\x87\x40"},                       // NEC special characters
        {U'ⅰ', "\xfa\x40"},                       // IBM extensions
        {U'髙', "\xfb\xfc"}, {U'―', "\x81\x5c"},  // HORIZONTAL BAR
        {U'¥', ""},                               // 0x5C is the backslash in 932
        {U'é', ""},          {U'\\', "\\"},
        {U'~', "~"},         {U'ｱ', "\xb1"}, // half-width katakana
        {U'𠀋', ""},
    };
    CodePageConverter cp(932);
    for (const Case& c : cases) {
        std::string out;
        const bool held = cp.Encode(c.ch, out);
        EXPECT_EQ(held, *c.bytes != 0) << std::hex << uint32_t(c.ch);
        EXPECT_EQ(out, c.bytes) << std::hex << uint32_t(c.ch);
        if (held) {
            QString back;
            cp.Decode(out.data(), out.size(), back);
            EXPECT_EQ(back, QString::fromUcs4(&c.ch, 1));
        }
    }
}

TEST(CodePage, DecodeMarksBytesTheCodePageLacks) {
    CodePageConverter cp(932);
    QString out;
    const char bytes[] = "\x82\xa0\x82"; // a pair, then a lead byte with no trail
    cp.Decode(bytes, 3, out);
    EXPECT_EQ(out, QString::fromUtf16(u"\u3042\uFFFD"));
}

TEST(CodePage, CharSetsNameTheirCodePages) {
    struct Case {
        int charSet, codePage;
    } cases[] = {{0, 1252},   {1, 932},    {2, 0},      {128, 932},  {134, 936},  {136, 950},
                 {129, 949},  {238, 1250}, {204, 1251}, {161, 1253}, {162, 1254}, {177, 1255},
                 {178, 1256}, {186, 1257}, {77, 10000}, {99, 932}};
    for (const Case& c : cases)
        EXPECT_EQ(CodePageForCharSet(c.charSet, 932), c.codePage) << c.charSet;
}

TEST(CodePage, OtherCodePagesDecode) {
    struct Case {
        int codePage;
        const char* bytes;
        const char16_t* text;
    } cases[] = {
        {1250, "\xc8\x65\x9a", u"\u010Ce\u0161"}, // Če š
        {1251, "\xcf\xf0\xe8", u"\u041F\u0440\u0438"}, {936, "\xc4\xe3\xba\xc3", u"\u4F60\u597D"},
        {1252, "\x93hi\x94", u"\u201Chi\u201D"},       {0, "\xb7", u"\u00B7"},
    };
    for (const Case& c : cases) {
        CodePageConverter cp(c.codePage);
        QString out;
        cp.Decode(c.bytes, std::char_traits<char>::length(c.bytes), out);
        EXPECT_EQ(out, QString::fromUtf16(c.text)) << c.codePage;
    }
}

TEST(CodePage, UnknownCodePageFallsBackTo1252) {
    CodePageConverter cp(4242);
    EXPECT_EQ(cp.CodePage(), 1252);
}
