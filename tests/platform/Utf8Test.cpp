/*
 * Checks platform's conversions between UTF-8 and UTF-16. Utf8ToUtf16 returns an empty optional
 * for malformed input rather than replacing bad bytes, and keeps embedded NUL characters.
 * Utf16ToUtf8 turns unpaired surrogates into the replacement character.
 */
#include "platform/Utf8.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8, ConvertsEveryLengthOfSequence) {
    std::string bytes = "a\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x80";
    auto text = platform::Utf8ToUtf16(bytes);
    ASSERT_TRUE(text.has_value());
    // The last character lies above U+FFFF, so it becomes a surrogate pair, and converting back
    // must give the original bytes exactly.
    EXPECT_EQ(*text, u"a\u00E9\u3042\U0001F600");
    EXPECT_EQ(platform::Utf16ToUtf8(*text), bytes);
}

TEST(Utf8, RefusesMalformedInput) {
    const char* bad[] = {
        "\x80",             // continuation without a lead
        "\xC3",             // cut off
        "\xE3\x81",         // cut off
        "\xC0\xAF",         // overlong "/"
        "\xE0\x80\xAF",     // overlong
        "\xED\xA0\x80",     // surrogate
        "\xF4\x90\x80\x80", // past U+10FFFF
        "\xFF",
        "a\xE3\x41\x82", // bad continuation
    };
    for (const char* b : bad) {
        EXPECT_FALSE(platform::Utf8ToUtf16(b).has_value()) << b;
    }
}

TEST(Utf8, KeepsNulAndEmpty) {
    // A std::string built with an explicit length keeps the NUL, which a plain literal would end
    // at.
    EXPECT_EQ(platform::Utf8ToUtf16(std::string("a\0b", 3)), std::u16string(u"a\0b", 3));
    EXPECT_EQ(platform::Utf8ToUtf16(""), u"");
}

TEST(Utf8, LoneSurrogatesBecomeReplacementCharacters) {
    EXPECT_EQ(platform::Utf16ToUtf8(u"\xD800x\xDC00"), "\xEF\xBF\xBDx\xEF\xBF\xBD");
}

} // namespace
