/*
 * Checks every key derivation against reference::Sha256 over bytes written out in the tests:
 * password digests for the three kinds, the machine serial used when a password is empty, key
 * files up to their first mebibyte, USB identifiers, and the trimming of typed key-file paths.
 * Each source puts its own two-byte tag before what it digests, but V1 passwords go in as code
 * page 932 bytes with no tag. The EmptyPassword fixture points the serial lookup at a temporary
 * file and restores the default sources afterwards.
 */
#include "keys/KeyDerivation.h"

#include "orlo/Error.h"
#include "orlo/FileReadStream.h"
#include "platform/MachineSerial.h"
#include "tests/formats/ReferenceCodec.h"
#include "tests/support/TempDir.h"

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using keys::DocumentKey;
using reference::KeyBytes;
using reference::Sha256;
using reference::Utf16Le;

// Distinct prefixes keep the same text from giving the same key through two different sources or
// kinds.
const std::string TagDx("\x51\x44", 2);
const std::string TagA("\x51\x41", 2);
const std::string TagFile("\x51\x46", 2);
const std::string TagUsb("\x51\x55", 2);
// A single zero byte, appended when the second argument of the DX and V1 digests is true and after
// the serial of an empty password.
const std::string Mark(1, '\0');

struct PasswordCase {
    const char* name;
    std::u16string password;
    // Written out by hand, so an encoder fault inside the key code cannot also produce the
    // expected value.
    std::string cp932; // the password's bytes in code page 932, spelled out
};

// gtest calls this to name a parameter in failure output instead of dumping its bytes.
void PrintTo(const PasswordCase& c, std::ostream* os) {
    *os << c.name;
}

const PasswordCase Passwords[] = {
    {"Ascii", u"secret", "secret"},
    {"Spaces", u" secret ", " secret "},
    {"Japanese", u"\u30D1\u30B9\u30EF\u30FC\u30C9", "\x83\x70\x83\x58\x83\x8F\x81\x5B\x83\x68"},
    {"WaveDash", u"a\u301C", "a\x81\x60"},
    {"Unmappable", u"k\uD55C\U0001F511", "k???"},
    {"Empty", u"", ""},
};

class PasswordDigests : public ::testing::TestWithParam<PasswordCase> {};

TEST_P(PasswordDigests, MatchSha256OfTagAndText) {
    const auto& c = GetParam();
    std::string utf16 = Utf16Le(c.password);
    // DX and A digest the UTF-16LE text and V1 digests the code page 932 bytes; the bool only adds
    // Mark at the end.
    EXPECT_EQ(KeyBytes(keys::DigestPasswordDx(c.password, false)), Sha256(TagDx + utf16));
    EXPECT_EQ(KeyBytes(keys::DigestPasswordDx(c.password, true)), Sha256(TagDx + utf16 + Mark));
    EXPECT_EQ(KeyBytes(keys::DigestPasswordV1(c.password, false)), Sha256(c.cp932));
    EXPECT_EQ(KeyBytes(keys::DigestPasswordV1(c.password, true)), Sha256(c.cp932 + Mark));
    EXPECT_EQ(KeyBytes(keys::DigestPasswordA(c.password)), Sha256(TagA + utf16));
}

// Each case's name becomes the test's suffix, as in
// Texts/PasswordDigests.MatchSha256OfTagAndText/Japanese.
INSTANTIATE_TEST_SUITE_P(Texts, PasswordDigests, ::testing::ValuesIn(Passwords),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PasswordRules, OneTextGivesThreeKeysAndSpacesCount) {
    DocumentKey dx = keys::DigestPasswordDx(u"same", false);
    DocumentKey v1 = keys::DigestPasswordV1(u"same", false);
    DocumentKey a = keys::DigestPasswordA(u"same");
    // One text gives three different keys, because the tags and the encodings differ between
    // kinds.
    EXPECT_FALSE(dx == v1);
    EXPECT_FALSE(dx == a);
    EXPECT_FALSE(v1 == a);
    // Spaces are not trimmed, so a leading or trailing one changes the key.
    EXPECT_FALSE(keys::DigestPasswordDx(u"pw", false) == keys::DigestPasswordDx(u" pw", false));
    EXPECT_FALSE(keys::DigestPasswordDx(u"pw", false) == keys::DigestPasswordDx(u"pw ", false));
}

TEST(PasswordRules, V1PasswordsDifferingOnlyInUnmappableCharactersShareAKey) {
    // Neither U+D55C nor U+0E01 maps to code page 932, so both become one "?" and the two digested
    // byte strings are equal.
    EXPECT_TRUE(keys::DigestPasswordV1(u"key\uD55C", false) ==
                keys::DigestPasswordV1(u"key\u0E01", false));
    // A character outside the BMP is two code units, so two "?".
    EXPECT_FALSE(keys::DigestPasswordV1(u"key\uD55C", false) ==
                 keys::DigestPasswordV1(u"key\U0001F600", false));
}

class EmptyPassword : public ::testing::Test {
protected:
    // Every test in this fixture reads the serial only from serialFile; TearDown puts the defaults
    // back so later tests see the real sources.
    void SetUp() override { platform::SetMachineSerialSources({serialFile}); }
    void TearDown() override {
        platform::SetMachineSerialSources(platform::DefaultMachineSerialSources());
    }

    qvxtest::TempDir dir;
    // Depends on dir being declared first, since members are initialised in declaration order.
    std::string serialFile = dir / "machine-id";
};

TEST_F(EmptyPassword, StandsForTheMachineSerialInKindsDxAndV1) {
    // The newline is written to the file but is absent from the expected serial, so the line end
    // is not digested.
    qvxtest::WriteWholeFile(serialFile, "4f1c0ad2b7e94a5c9d3e8f6a1b2c3d4e\n");
    const std::string serial = "4f1c0ad2b7e94a5c9d3e8f6a1b2c3d4e";
    std::u16string serial16(serial.begin(), serial.end());

    // An empty password on DX digests the tag, the serial in UTF-16LE and then Mark.
    DocumentKey dx = keys::DerivePasswordKey(keys::FormatKind::DX, u"");
    EXPECT_EQ(KeyBytes(dx), Sha256(TagDx + Utf16Le(serial16) + Mark));
    // Typing the serial is not the same as leaving the field empty.
    EXPECT_FALSE(dx == keys::DerivePasswordKey(keys::FormatKind::DX, serial16));

    // V1 digests the serial's bytes and Mark, with no tag.
    EXPECT_EQ(KeyBytes(keys::DerivePasswordKey(keys::FormatKind::V1, u"")), Sha256(serial + Mark));
}

TEST_F(EmptyPassword, WithoutASerialDigestsTheMarkAlone) {
    // serialFile is never written in this test, so no serial exists and only the tag and Mark are
    // digested (Mark alone for V1).
    EXPECT_EQ(KeyBytes(keys::DerivePasswordKey(keys::FormatKind::DX, u"")), Sha256(TagDx + Mark));
    EXPECT_EQ(KeyBytes(keys::DerivePasswordKey(keys::FormatKind::V1, u"")), Sha256(Mark));
}

TEST_F(EmptyPassword, TypedPasswordsAreTakenAsTheyAre) {
    // A serial exists here, yet typed passwords neither use it nor get Mark.
    qvxtest::WriteWholeFile(serialFile, "serial\n");
    EXPECT_EQ(KeyBytes(keys::DerivePasswordKey(keys::FormatKind::DX, u" x ")),
              Sha256(TagDx + Utf16Le(u" x ")));
    EXPECT_EQ(KeyBytes(keys::DerivePasswordKey(keys::FormatKind::V1, u"x")), Sha256("x"));
    EXPECT_EQ(KeyBytes(keys::DerivePasswordKey(keys::FormatKind::A, u"x")),
              Sha256(TagA + Utf16Le(u"x")));
}

class KeyFile : public ::testing::Test {
protected:
    static std::string Pattern(size_t size, char seed) {
        std::string s(size, '\0');
        for (size_t i = 0; i < size; ++i) {
            // Byte i is (i*131+seed) xor (i>>9), cut to 8 bits. For example, i=512 with seed 7
            // gives 67079 xor 1 = 67078, whose low byte is 6.
            s[i] = static_cast<char>((i * 131 + seed) ^ (i >> 9));
        }
        return s;
    }

    qvxtest::TempDir dir;
};

TEST_F(KeyFile, DigestsTheTagAndAtMostTheFirstMebibyte) {
    const size_t MiB = 1048576;
    // The sizes sit at and beside multiples of 65536 and at exactly one mebibyte, and every byte
    // up to the limit must still be digested.
    const size_t sizes[] = {0, 1, 65535, 65536, 65537, 16 * 65536 - 1, MiB};
    for (size_t size : sizes) {
        std::string content = Pattern(size, 7);
        std::string path = dir / ("key" + std::to_string(size));
        qvxtest::WriteWholeFile(path, content);
        EXPECT_EQ(KeyBytes(keys::DigestKeyFile(path)), Sha256(TagFile + content)) << size;
    }
    // What follows the first mebibyte does not count.
    std::string head = Pattern(MiB, 9);
    qvxtest::WriteWholeFile(dir / "long1", head + "tail one");
    qvxtest::WriteWholeFile(dir / "long2", head + Pattern(3 * MiB, 1));
    EXPECT_EQ(KeyBytes(keys::DigestKeyFile(dir / "long1")), Sha256(TagFile + head));
    // The two files share the first mebibyte and differ after it, so their keys are equal.
    EXPECT_TRUE(keys::DigestKeyFile(dir / "long1") == keys::DigestKeyFile(dir / "long2"));
    // A difference inside it does.
    std::string changed = head;
    // Flipping the last byte inside the limit must change the key.
    changed[MiB - 1] ^= 1;
    qvxtest::WriteWholeFile(dir / "long3", changed + "tail one");
    EXPECT_FALSE(keys::DigestKeyFile(dir / "long1") == keys::DigestKeyFile(dir / "long3"));
}

TEST_F(KeyFile, FindsThePathTypedWithSurroundingWhiteSpace) {
    qvxtest::WriteWholeFile(dir / "k", "key bytes");
    // U+3000 is an ideographic space, stored here as UTF-8; it is trimmed like the ASCII white
    // space around it.
    std::string typed = " \t" + (dir / "k") + "\u3000 \n";
    EXPECT_EQ(KeyBytes(keys::DigestKeyFile(typed)), Sha256(TagFile + "key bytes"));
}

TEST_F(KeyFile, PiecesDeliveredSlowlyGiveTheSameKeyAsAFile) {
    std::string content = Pattern(200000, 3);
    std::string fifo = dir / "fifo";
    // A named pipe has no size to read up front, so the digest must keep reading until the writer
    // closes its end.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opened for reading and writing so it neither waits for the reader nor lets the reader see
    // an end before the first piece; more than a pipe's buffer keeps it open until read.
    int writeEnd = ::open(fifo.c_str(), O_RDWR);
    ASSERT_GE(writeEnd, 0);
    // Writes 200000 bytes in 5000-byte pieces, 40 in all, with a millisecond's pause after each
    // piece.
    std::thread writer([&] {
        for (size_t i = 0; i < content.size(); i += 5000) {
            size_t n = std::min<size_t>(5000, content.size() - i);
            ASSERT_EQ(::write(writeEnd, content.data() + i, n), static_cast<ssize_t>(n));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ::close(writeEnd);
    });
    // Returns only after the writer closes the pipe, so the join that follows does not wait long.
    DocumentKey key = keys::DigestKeyFile(fifo);
    writer.join();
    EXPECT_EQ(KeyBytes(key), Sha256(TagFile + content));
}

TEST_F(KeyFile, OpeningFailuresAreStreamErrors) {
    std::filesystem::create_directory(dir / "folder");
    qvxtest::WriteWholeFile(dir / "held", "x");
    // While holder keeps "held" open, DigestKeyFile is expected to fail opening it with
    // OpenFailed.
    orlo::FileReadStream holder(dir / "held");
    const std::pair<std::string, int> cases[] = {
        {dir / "missing", orlo::StreamError::NotFound},
        {dir / "folder", orlo::StreamError::OpenFailed},
        {dir / "held", orlo::StreamError::OpenFailed},
    };
    for (const auto& [path, code] : cases) {
        try {
            keys::DigestKeyFile(path);
            // Reached only when no exception was thrown.
            ADD_FAILURE() << path;
        } catch (const orlo::StreamError& e) {
            EXPECT_EQ(e.code, code) << path;
            // The error carries the path exactly as it was passed.
            EXPECT_EQ(e.path, path);
        }
    }
}

TEST(UsbDevice, DigestsTheTagAndTheIdentifier) {
    std::u16string id = u"USB\\VID_0781&PID_5567\\4C530001230512115323";
    // The identifier is digested as UTF-16LE after the USB tag, with no Mark.
    EXPECT_EQ(KeyBytes(keys::DigestUsbDevice(id)), Sha256(TagUsb + Utf16Le(id)));
}

TEST(TrimKeyFilePath, RemovesUnicodeWhiteSpaceAtBothEndsOnly) {
    // White space at either end is removed, whether ASCII controls, U+3000, U+00A0, U+2003 or
    // U+2029; inner spaces stay, and text made only of white space becomes empty.
    const std::pair<std::string, std::string> cases[] = {
        {"  /a b/c  ", "/a b/c"},
        {"\t\r\n/x\v\f", "/x"},
        {"\u3000/\u5b9f\u3000", "/\u5b9f"},
        {"\u00A0\u2003/x\u2029", "/x"},
        {" \u3000 ", ""},
        {"/\u5b9f", "/\u5b9f"},
        {"", ""},
    };
    for (const auto& [typed, trimmed] : cases) {
        EXPECT_EQ(keys::TrimKeyFilePath(typed), trimmed) << typed;
    }
}

} // namespace
