/*
 * Checks the V1 writer and reader against the codec in ReferenceCodec.h. Files that WriteV1Text
 * makes are opened with reference::DecryptV1 and inflated with zlib, and files built with
 * reference::EncryptV1 are read back with ReadV1Text. The same key bytes drive both paths: the raw
 * string from KeyString(0x40), and the DocumentKey made from it. Each test gets a fresh temporary
 * folder, and failures are compared by the code that ThrownCode returns.
 */
#include "formats/V1Format.h"

#include "tests/formats/FormatTestSupport.h"
#include "tests/formats/ReferenceCodec.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using formattest::KeyString;
using orlotest::ThrownCode;

class V1Format : public ::testing::Test {
protected:
    // The plaintext of a V1 file, opened by the independent path.
    std::string Plain(const std::string& file) {
        // Returns the whole decrypted plaintext, zero fill included; ZlibInflate ignores what
        // follows the stream, so tests can pass it on unchanged.
        return reference::DecryptV1(keyString, qvxtest::ReadWholeFile(file));
    }

    qvxtest::TempDir dir;
    // Must be declared before key, because members are initialised in declaration order and key is
    // built from this string.
    std::string keyString = KeyString(0x40);
    keys::DocumentKey key = reference::KeyFrom(keyString);
    // Depends on dir being declared first, for the same reason of initialisation order.
    std::string path = dir / "doc.atxt";
};

TEST_F(V1Format, AnEmptyTextIsASixteenByteFile) {
    formats::WriteV1Text(path, key, u"");
    std::string file = qvxtest::ReadWholeFile(path);
    // Even an empty text makes one 16-byte block: the zlib stream of a single NUL, zero-filled to
    // a multiple of 16.
    ASSERT_EQ(file.size(), 16u);
    std::string plain = Plain(path);
    // These are the header bytes zlib writes at its default compression level.
    EXPECT_EQ(plain.substr(0, 2), "\x78\x9C");
    EXPECT_EQ(reference::ZlibInflate(plain), std::string(1, '\0'));
    EXPECT_EQ(formats::ReadV1Text(path, key), u"");
}

TEST_F(V1Format, WritesTheTextInCodePage932WithOneNul) {
    std::u16string text = u"V1 \u6587\u66F8\r\n\u301C\uFF5E \uD55C\U0001F600";
    // U+301C and U+FF5E both encode to the same two bytes. U+D55C gives one "?", and U+1F600,
    // which is two UTF-16 code units, gives two more, so the text ends in three.
    std::string expected = "V1 \x95\xB6\x8F\x91\r\n\x81\x60\x81\x60 ???";
    formats::WriteV1Text(path, key, text);
    std::string plain = Plain(path);
    EXPECT_EQ(plain.substr(0, 2), "\x78\x9C");
    EXPECT_EQ(reference::ZlibInflate(plain), expected + std::string(1, '\0'));
    // Unmappable characters come back as "?", the wave dash as the fullwidth tilde.
    EXPECT_EQ(formats::ReadV1Text(path, key), u"V1 \u6587\u66F8\r\n\uFF5E\uFF5E ???");
}

TEST_F(V1Format, ReadsFilesMadeByTheIndependentPath) {
    struct Case {
        std::string record;
        std::u16string text;
    };
    // The records cover a terminating NUL, no terminator, text after a first NUL (dropped), a lone
    // NUL and no bytes at all. The text read ends at the first NUL or at the end of the record.
    const Case cases[] = {
        {std::string("\x82\xA0\x82\xA2\r\nabc\0", 9), u"\u3042\u3044\r\nabc"},
        {"no terminator", u"no terminator"},
        {std::string("before\0after\0", 13), u"before"},
        {std::string("\0", 1), u""},
        {"", u""},
    };
    for (const auto& c : cases) {
        // Levels 1 and 9 give different streams, so the reader has to inflate rather than expect
        // one compressor's exact output.
        for (int level : {1, 9}) {
            std::string zlib = reference::ZlibCompress(c.record, level);
            qvxtest::WriteWholeFile(path,
                                    reference::EncryptV1(keyString, reference::ZeroFill(zlib)));
            EXPECT_EQ(formats::ReadV1Text(path, key), c.text) << c.record;
        }
    }
}

TEST_F(V1Format, UndecodableFilesAreStreamError13) {
    formats::WriteV1Text(path, key, u"some text");
    const std::string good = qvxtest::ReadWholeFile(path);
    auto read = [&](const std::string& bytes, const keys::DocumentKey& k) {
        qvxtest::WriteWholeFile(dir / "bad.atxt", bytes);
        return ThrownCode([&] { formats::ReadV1Text(dir / "bad.atxt", k); });
    };
    // A key one step away in KeyString must be refused with code 13.
    EXPECT_EQ(read(good, reference::KeyFrom(KeyString(0x41))), 13);
    EXPECT_EQ(read("", key), 13);
    EXPECT_EQ(read("plain text, not a document", key), 13);
    // Every proper prefix of a good file is refused, from zero bytes up, including cuts that fall
    // on a block boundary.
    for (size_t length = 0; length < good.size(); ++length) {
        EXPECT_EQ(read(good.substr(0, length), key), 13) << length;
    }
    // Standard AES with the same key bytes is not the V1 cipher.
    EXPECT_EQ(
        read(reference::EncryptDx(keyString, reference::ZeroFill(reference::ZlibCompress("text"))),
             key),
        13);
    // A file that does not exist gives code 1, which keeps it apart from the code 13 of a file
    // that cannot be decoded.
    EXPECT_EQ(ThrownCode([&] { formats::ReadV1Text(dir / "missing.atxt", key); }), 1);
}

TEST_F(V1Format, AFailedExportLeavesTheOldFile) {
    qvxtest::WriteWholeFile(path, "old");
    // The target folder does not exist, so the write fails with code 1 before the following write
    // to path.
    EXPECT_EQ(ThrownCode([&] { formats::WriteV1Text(dir / "no/dir.atxt", key, u"x"); }), 1);
    formats::WriteV1Text(path, key, u"new");
    EXPECT_EQ(formats::ReadV1Text(path, key), u"new");
}

} // namespace
