/*
 * These tests check the reader of A-format files. Each case builds a file with the reference
 * codec: content compressed by zlib at level 6, zero-filled to a multiple of 16 bytes, then
 * AES-CBC-encrypted with the first 16 key bytes as the AES-128 key and the last 16 as the
 * initialisation vector. The file is read back through formats::ReadAText with a DocumentKey made
 * from the same 32 bytes. Any input that cannot be decoded must throw stream error code 13, while
 * a missing file and a directory give other codes.
 */
#include "formats/AFormat.h"

#include "tests/formats/FormatTestSupport.h"
#include "tests/formats/ReferenceCodec.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using formattest::KeyString;
using orlotest::ThrownCode;

class AFormat : public ::testing::Test {
protected:
    // The bytes in after follow the zlib stream inside the encrypted data, ahead of the zero fill,
    // so the reader meets them only after decrypting.
    void Make(const std::string& content, const std::string& after = "") {
        std::string zlib = reference::ZlibCompress(content, 6) + after;
        qvxtest::WriteWholeFile(path, reference::EncryptA(keyString, reference::ZeroFill(zlib)));
    }

    qvxtest::TempDir dir;
    // The key bytes run 0x60, 0x61, … 0x7F.
    std::string keyString = KeyString(0x60);
    keys::DocumentKey key = reference::KeyFrom(keyString);
    std::string path = dir / "doc.atxa";
};

TEST_F(AFormat, ReadsUtf16TextUpToTheFirstNul) {
    struct Case {
        const char* name;
        std::string content;
        std::u16string text;
    };
    // Text is read as UTF-16LE. An odd byte count drops the last byte, so "OneByte" reads as
    // empty, and a byte order mark stays in the text.
    const Case cases[] = {
        {"Plain", reference::Utf16Le(u"A \u5F62\u5F0F\r\n\U0001F600"),
         u"A \u5F62\u5F0F\r\n\U0001F600"},
        {"Nul", reference::Utf16Le(std::u16string(u"before\0after", 12)), u"before"},
        {"ByteOrderMarkKept", reference::Utf16Le(u"\uFEFFbom"), u"\uFEFFbom"},
        {"StrayLastByte", reference::Utf16Le(u"ab") + "c", u"ab"},
        {"Empty", "", u""},
        {"OneByte", "x", u""},
    };
    for (const auto& c : cases) {
        Make(c.content);
        EXPECT_EQ(formats::ReadAText(path, key), c.text) << c.name;
    }
}

TEST_F(AFormat, IgnoresWhatFollowsTheZlibStream) {
    Make(reference::Utf16Le(u"text"), "\x01\x02 not zero");
    EXPECT_EQ(formats::ReadAText(path, key), u"text");
}

TEST_F(AFormat, UndecodableFilesAreStreamError13) {
    Make(reference::Utf16Le(u"some text"));
    const std::string good = qvxtest::ReadWholeFile(path);
    auto read = [&](const std::string& bytes, const keys::DocumentKey& k) {
        qvxtest::WriteWholeFile(dir / "bad.atxa", bytes);
        return ThrownCode([&] { formats::ReadAText(dir / "bad.atxa", k); });
    };
    // Only the second half differs: the initialisation vector is part of the key.
    std::string otherIv = keyString;
    // Index 31 lies in the second half, which EncryptA uses as the initialisation vector, so only
    // the vector changes.
    otherIv[31] ^= 1;
    EXPECT_EQ(read(good, reference::KeyFrom(otherIv)), 13);
    EXPECT_EQ(read(good, reference::KeyFrom(KeyString(0x61))), 13);
    EXPECT_EQ(read("", key), 13);
    // Every proper prefix is tried, from the empty file up to one byte short of the whole file.
    for (size_t length = 0; length < good.size(); ++length) {
        EXPECT_EQ(read(good.substr(0, length), key), 13) << length;
    }
    EXPECT_EQ(ThrownCode([&] { formats::ReadAText(dir / "missing.atxa", key); }), 1);
    // Passing the directory itself as the path must throw code 0, unlike the code 1 for a missing
    // file.
    EXPECT_EQ(ThrownCode([&] { formats::ReadAText(dir.Path(), key); }), 0);
}

} // namespace
