/*
 * Tests plugmap's two steps for reading a sysfs attribute. ReadAttributeBytes reads raw bytes from
 * a path, and DecodeAttributeText turns those bytes into UTF-16 text.
 */
#include "plugmap/SysfsAttribute.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {

using plugmap::DecodeAttributeText;
using plugmap::ReadAttributeBytes;

TEST(DecodeAttributeTextTest, DecodesUtf8AndMarksEveryBadByte) {
    struct Case {
        const char* name;
        std::string bytes;
        std::u16string expected;
    };
    // Each bad byte gives its own U+FFFD rather than one per broken sequence, so a sequence cut
    // off after two bytes yields two replacement characters. Decoding stops at the first NUL,
    // control characters become spaces, and whitespace, including the kernel's trailing newline,
    // is trimmed at both ends.
    const Case cases[] = {
        {"ASCII with the kernel's newline", "Cruzer Blade\n", u"Cruzer Blade"},
        {"two- and three-byte letters", "\xc3\xa9t\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac", u"été 日本"},
        {"four-byte letter as a surrogate pair", "\xf0\x9f\x94\x91", u"\U0001F511"},
        {"stray byte",
         "a\xff"
         "b",
         u"a\uFFFDb"},
        {"lone continuation byte", "\x80", u"\uFFFD"},
        {"overlong slash", "\xc0\xaf", u"\uFFFD\uFFFD"},
        {"encoded surrogate", "\xed\xa0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"past U+10FFFF", "\xf4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"sequence cut off at the end", "ab\xe6\x97", u"ab\uFFFD\uFFFD"},
        {"stops at a NUL byte", std::string("a\0b", 3), u"a"},
        {"control characters become spaces",
         "a\tb\x7f"
         "c",
         u"a b c"},
        {"trimmed at both ends", " \t x y \r\n", u"x y"},
        {"blank", " \n", u""},
        {"empty", "", u""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeAttributeText(c.bytes), c.expected) << c.name;
    }
}

TEST(ReadAttributeBytesTest, ReadsOnlyRegularFilesAndOnlyTheirStart) {
    qvxtest::TempDir dir;
    qvxtest::WriteWholeFile(dir / "small", "0781\n");
    qvxtest::WriteWholeFile(dir / "big", std::string(100000, 'x'));
    std::filesystem::create_directory(dir / "folder");
    // A FIFO, a folder and a link to a character device are refused, while a link to a regular
    // file is followed. Reading a FIFO or /dev/zero could otherwise block or never end.
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir / "device");
    std::filesystem::create_symlink("small", dir / "link");

    EXPECT_EQ(ReadAttributeBytes(dir / "small"), "0781\n");
    EXPECT_EQ(ReadAttributeBytes(dir / "link"), "0781\n");
    // A file longer than AttributeReadLimit gives exactly its first AttributeReadLimit bytes
    // rather than an error.
    EXPECT_EQ(ReadAttributeBytes(dir / "big"), std::string(plugmap::AttributeReadLimit, 'x'));
    EXPECT_EQ(ReadAttributeBytes(dir / "absent"), std::nullopt);
    EXPECT_EQ(ReadAttributeBytes(dir / "folder"), std::nullopt);
    EXPECT_EQ(ReadAttributeBytes(dir / "fifo"), std::nullopt);
    EXPECT_EQ(ReadAttributeBytes(dir / "device"), std::nullopt);
}

} // namespace
