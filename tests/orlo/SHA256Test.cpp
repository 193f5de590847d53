/*
 * Checks orlo::SHA256 against fixed known digests and against OpenSSL's SHA-256 by comparing
 * lowercase hex strings. Messages go in as one Update or cut into pieces, covering every length up
 * to 200 bytes and random splits. Further tests pin down a second Finish, Update after Finish,
 * Reset and zero-length updates. Later tests take the known-answer list's second entry as the
 * digest of "abc", so the order of that list matters.
 */
#include "orlo/SHA256.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// Writes the high nibble first, two lowercase digits per byte, so the byte 0xAB becomes "ab" and n
// bytes give 2n characters.
std::string Hex(const uint8_t* p, size_t n) {
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}

std::string OpenSslHex(const std::string& message) {
    uint8_t out[SHA256_DIGEST_LENGTH];
    // OpenSSL's one-call digest serves as the independent reference.
    SHA256(reinterpret_cast<const unsigned char*>(message.data()), message.size(), out);
    return Hex(out, sizeof out);
}

// Feeds `message` in pieces of the given sizes (the last piece takes the rest).
std::string OursInPieces(const std::string& message, const std::vector<size_t>& pieces) {
    orlo::SHA256 sha;
    size_t at = 0;
    for (size_t n : pieces) {
        // Clamping keeps each piece inside the message: for a 10-byte message and pieces {8, 8},
        // the second piece shrinks to 2 and any later ones to 0.
        n = std::min(n, message.size() - at);
        sha.Update(message.data() + at, static_cast<uint32_t>(n));
        at += n;
    }
    // The rest goes in one final Update, which is zero bytes long when the pieces already covered
    // the message and is the whole message when there are no pieces.
    sha.Update(message.data() + at, static_cast<uint32_t>(message.size() - at));
    return Hex(sha.Finish(), 32);
}

std::string Ours(const std::string& message) {
    return OursInPieces(message, {});
}

struct KnownAnswer {
    const char* name;
    std::string message;
    const char* digest;
};

// FIPS 180-4 examples (the SHA-256 example document of NIST's cryptographic standards).
const std::vector<KnownAnswer>& KnownAnswers() {
    // Built once on first use, so the million-byte message is allocated a single time for all
    // tests.
    static const std::vector<KnownAnswer> cases = {
        {"Empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"Abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"Bits448", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"Bits896",
         "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopq"
         "rlmnopqrsmnopqrstnopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {"MillionA", std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    return cases;
}

class SHA256KnownAnswerTest : public testing::TestWithParam<KnownAnswer> {};

TEST_P(SHA256KnownAnswerTest, OneUpdate) {
    EXPECT_EQ(Ours(GetParam().message), GetParam().digest);
}

TEST_P(SHA256KnownAnswerTest, PiecesOfManySizes) {
    const std::string& message = GetParam().message;
    for (size_t piece : {1, 3, 55, 56, 63, 64, 65, 127, 1000}) {
        // Rounding up gives enough pieces to cover the message: 56 bytes at piece 55 make two
        // pieces, the second clamped to 1 byte, and an empty message makes none. The sizes sit
        // around the 64-byte block.
        std::vector<size_t> pieces((message.size() + piece - 1) / piece, piece);
        EXPECT_EQ(OursInPieces(message, pieces), GetParam().digest) << "piece " << piece;
    }
}

TEST_P(SHA256KnownAnswerTest, ThroughTheInterfaceWithDigest) {
    orlo::SHA256 sha;
    // Calls go through the MessageDigest base reference, so the virtual interface is what gets
    // checked.
    orlo::MessageDigest& digest = sha;
    EXPECT_EQ(digest.DigestBits(), 256u);
    digest.Update(GetParam().message.data(), static_cast<uint32_t>(GetParam().message.size()));
    const uint8_t* finished = digest.Finish();
    // Finish must return the same buffer that Digest exposes afterwards.
    EXPECT_EQ(finished, digest.Digest());
    EXPECT_EQ(Hex(digest.Digest(), 32), GetParam().digest);
}

INSTANTIATE_TEST_SUITE_P(Fips180, SHA256KnownAnswerTest, testing::ValuesIn(KnownAnswers()),
                         [](const testing::TestParamInfo<KnownAnswer>& info) {
                             // Test names come from the name field, so each name must be unique
                             // and valid as a gtest name.
                             return std::string(info.param.name);
                         });

// Every length around the padding boundaries: 55 bytes fit the length into the last block,
// 56 need another one; 64 and 119/120 repeat the same around the second block.
TEST(SHA256Test, LengthsAroundThePaddingBoundaryMatchOpenSsl) {
    for (size_t length = 0; length <= 200; ++length) {
        std::string message(length, '\0');
        for (size_t i = 0; i < length; ++i) {
            // Byte i holds i*7+1 truncated to a char, a fixed pattern that varies from byte to
            // byte.
            message[i] = static_cast<char>(i * 7 + 1);
        }
        EXPECT_EQ(Ours(message), OpenSslHex(message)) << "length " << length;
    }
}

TEST(SHA256Test, FinishTwiceReturnsTheSameBytes) {
    orlo::SHA256 sha;
    sha.Update("abc", 3);
    std::string first = Hex(sha.Finish(), 32);
    // A second Finish must give the same digest, not pad the message again.
    std::string second = Hex(sha.Finish(), 32);
    EXPECT_EQ(first, KnownAnswers()[1].digest);
    EXPECT_EQ(second, first);
}

TEST(SHA256Test, UpdateAfterFinishStartsANewMessage) {
    orlo::SHA256 sha;
    sha.Update("something else entirely", 23);
    sha.Finish();
    sha.Update("ab", 2);
    sha.Update("c", 1);
    EXPECT_EQ(Hex(sha.Finish(), 32), KnownAnswers()[1].digest);
}

TEST(SHA256Test, ResetDiscardsPendingData) {
    orlo::SHA256 sha;
    sha.Update(std::string(100, 'x').data(), 100);
    // Reset reports 0 here and drops the 100 buffered bytes, so only "abc" reaches the digest.
    EXPECT_EQ(sha.Reset(), 0);
    sha.Update("abc", 3);
    EXPECT_EQ(Hex(sha.Finish(), 32), KnownAnswers()[1].digest);
}

TEST(SHA256Test, ZeroLengthUpdatesChangeNothing) {
    orlo::SHA256 sha;
    // A null pointer with zero length must be accepted and leave the state untouched.
    sha.Update(nullptr, 0);
    sha.Update("ab", 2);
    sha.Update(nullptr, 0);
    sha.Update("c", 1);
    EXPECT_EQ(Hex(sha.Finish(), 32), KnownAnswers()[1].digest);
}

// Random messages cut at random places, against OpenSSL's EVP fed the same pieces.
TEST(SHA256Test, RandomMessagesAndSplitsMatchOpenSslEvp) {
    // A fixed seed makes every run draw the same lengths and splits.
    std::mt19937 rng(20240611);
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    ASSERT_NE(ctx, nullptr);
    for (int round = 0; round < 300; ++round) {
        // The first 200 rounds stay under 600 bytes and the last 100 go up to 69,999. A length of
        // 0 skips the loop below and hashes the empty message.
        size_t length = rng() % (round < 200 ? 600 : 70000);
        std::vector<uint8_t> message(length);
        for (auto& b : message) {
            b = static_cast<uint8_t>(rng());
        }
        orlo::SHA256 sha;
        ASSERT_EQ(EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr), 1);
        size_t at = 0;
        while (at < length) {
            // Pieces run from 0 to 199 bytes, so zero-length updates occur too, and both hashers
            // get identical pieces.
            size_t n = std::min<size_t>(length - at, rng() % 200);
            sha.Update(message.data() + at, static_cast<uint32_t>(n));
            ASSERT_EQ(EVP_DigestUpdate(ctx, message.data() + at, n), 1);
            at += n;
        }
        uint8_t expected[EVP_MAX_MD_SIZE];
        unsigned int expectedLength = 0;
        ASSERT_EQ(EVP_DigestFinal_ex(ctx, expected, &expectedLength), 1);
        // EVP_MAX_MD_SIZE only bounds the buffer, and SHA-256 must report 32 bytes.
        ASSERT_EQ(expectedLength, 32u);
        EXPECT_EQ(Hex(sha.Finish(), 32), Hex(expected, 32)) << "length " << length;
    }
    EVP_MD_CTX_free(ctx);
}

} // namespace
