/*
 * Tests the Rijndael and RijndaelBE ciphers in ECB, CBC and one-bit CFB mode against fixed
 * known-answer vectors and against OpenSSL's EVP interface as an independent reference. Each
 * parameterised test runs once on the portable backend and once on the Auto backend, which SetUp
 * skips when the processor lacks AES instructions. Make and MakeBE construct a cipher, set its
 * public mode and iv fields, then key it; Apply feeds data through Encrypt or Decrypt in chosen
 * pieces, optionally in place, so tests can check that splitting a message into calls changes
 * nothing and that iv carries the chaining value forward. Rng supplies reproducible keys, data and
 * splits, and GuardedBuffer puts buffers against an inaccessible page to catch any access past the
 * given length.
 */
#include "orlo/Rijndael.h"
#include "orlo/RijndaelBE.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using orlo::AesBackend;
using orlo::CipherMode;
using orlo::Rijndael;
using orlo::RijndaelBE;
using Bytes = std::vector<uint8_t>;

// Pairs of hex digits form bytes, high digit first; any character other than 0-9 and lowercase a-f
// is skipped, which lets vectors contain spaces, and an unpaired last digit is dropped. For
// example "0f 10" gives {0x0f, 0x10}.
Bytes Hex(std::string_view text) {
    Bytes out;
    int high = -1;
    for (char ch : text) {
        int v;
        if (ch >= '0' && ch <= '9') {
            v = ch - '0';
        } else if (ch >= 'a' && ch <= 'f') {
            v = ch - 'a' + 10;
        } else {
            continue;
        }
        if (high < 0) {
            high = v;
        } else {
            out.push_back(static_cast<uint8_t>(high * 16 + v));
            high = -1;
        }
    }
    return out;
}

// Copies count bytes starting at from; from + count must not exceed the size of b.
Bytes Slice(const Bytes& b, size_t from, size_t count) {
    return Bytes(b.begin() + static_cast<std::ptrdiff_t>(from),
                 b.begin() + static_cast<std::ptrdiff_t>(from + count));
}

// Reverses the bytes of every 4-byte group.
Bytes W(Bytes b) {
    // A trailing group shorter than 4 bytes is left alone, so {1,2,3,4,5} becomes {4,3,2,1,5}.
    for (size_t i = 0; i + 4 <= b.size(); i += 4) {
        std::reverse(b.begin() + static_cast<std::ptrdiff_t>(i),
                     b.begin() + static_cast<std::ptrdiff_t>(i + 4));
    }
    return b;
}

class Rng {
public:
    explicit Rng(uint32_t seed) : engine(seed) {}
    // Uniform over 0 to n-1, so n must be at least 1.
    size_t Below(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(engine); }
    Bytes Data(size_t n) {
        Bytes b(n);
        for (auto& x : b) {
            x = static_cast<uint8_t>(Below(256));
        }
        return b;
    }
    // Piece lengths, each a multiple of unit (empty pieces included), adding up to total.
    std::vector<uint32_t> Pieces(size_t total, size_t unit) {
        std::vector<uint32_t> pieces;
        size_t left = total / unit;
        while (left > 0) {
            // One time in three a piece is 0 to 2 units, which yields empty pieces; otherwise 1 to
            // 40 units, capped at what is left. The division drops any remainder of total, and a
            // total of 0 gives an empty list.
            const size_t n = std::min(left, Below(3) == 0 ? Below(3) : Below(40) + 1);
            pieces.push_back(static_cast<uint32_t>(n * unit));
            left -= n;
        }
        return pieces;
    }

private:
    std::mt19937 engine;
};

// The independent implementation the results are checked against.
const EVP_CIPHER* EvpCipher(int bits, CipherMode mode) {
    // Bit counts other than 128 and 192 select the 256-bit cipher; CFB1 leaves the switch and
    // picks a one-bit CFB cipher the same way.
    switch (mode) {
    case CipherMode::ECB:
        return bits == 128   ? EVP_aes_128_ecb()
               : bits == 192 ? EVP_aes_192_ecb()
                             : EVP_aes_256_ecb();
    case CipherMode::CBC:
        return bits == 128   ? EVP_aes_128_cbc()
               : bits == 192 ? EVP_aes_192_cbc()
                             : EVP_aes_256_cbc();
    case CipherMode::CFB1:
        break;
    }
    return bits == 128 ? EVP_aes_128_cfb1() : bits == 192 ? EVP_aes_192_cfb1() : EVP_aes_256_cfb1();
}

Bytes Evp(int bits, CipherMode mode, bool encrypt, const Bytes& key, const Bytes& iv,
          const Bytes& data) {
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        EVP_CIPHER_CTX_free);
    // ECB takes no IV, so nullptr is passed for it.
    EXPECT_EQ(1, EVP_CipherInit_ex(ctx.get(), EvpCipher(bits, mode), nullptr, key.data(),
                                   mode == CipherMode::ECB ? nullptr : iv.data(), encrypt ? 1 : 0));
    // With padding off, the output is exactly as long as the input, matching what the ciphers
    // under test produce.
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    // Room for a spare block is allocated for the final call, then the result is trimmed to the n
    // + m bytes actually produced.
    Bytes out(data.size() + 16);
    int n = 0;
    int m = 0;
    EXPECT_EQ(
        1, EVP_CipherUpdate(ctx.get(), out.data(), &n, data.data(), static_cast<int>(data.size())));
    EXPECT_EQ(1, EVP_CipherFinal_ex(ctx.get(), out.data() + n, &m));
    out.resize(static_cast<size_t>(n + m));
    return out;
}

// Runs a keyed cipher over data in the given pieces, in place or between buffers.
template <class Cipher>
Bytes Apply(Cipher& c, bool encrypt, const Bytes& data, const std::vector<uint32_t>& pieces,
            bool inPlace) {
    // A separate output starts filled with 0xee so any byte the cipher skips stands out; in place,
    // out begins as a copy of data and is both input and output.
    Bytes out = inPlace ? data : Bytes(data.size(), 0xee);
    const uint8_t* in = inPlace ? out.data() : data.data();
    size_t offset = 0;
    for (uint32_t piece : pieces) {
        if (encrypt) {
            c.Encrypt(in + offset, piece, out.data() + offset);
        } else {
            c.Decrypt(in + offset, piece, out.data() + offset);
        }
        offset += piece;
    }
    // The pieces must cover the data exactly.
    EXPECT_EQ(offset, data.size());
    return out;
}

template <class Cipher> Bytes Apply(Cipher& c, bool encrypt, const Bytes& data) {
    return Apply(c, encrypt, data, {static_cast<uint32_t>(data.size())}, false);
}

Bytes IvOf(const Rijndael& c) {
    return Bytes(c.iv, c.iv + 16);
}

Bytes IvOf(const RijndaelBE& c) {
    return Bytes(c.iv, c.iv + 16);
}

// Every test runs on the table form and on the AES instructions (skipped without them).
struct Path {
    AesBackend backend;
    const char* name;
};

void PrintTo(const Path& path, std::ostream* os) {
    *os << path.name;
}

// The Auto entry is named AesNi because SetUp skips it without AES instructions, and Make checks
// through UsesHardware that an unskipped run really uses them.
const Path kPaths[] = {{AesBackend::Portable, "Portable"}, {AesBackend::Auto, "AesNi"}};

class AesPathTest : public testing::TestWithParam<Path> {
protected:
    void SetUp() override {
        if (GetParam().backend == AesBackend::Auto && !Rijndael::HardwareAvailable()) {
            GTEST_SKIP() << "the processor has no AES instructions";
        }
    }

    bool Hardware() const { return GetParam().backend == AesBackend::Auto; }

    // Mode and IV are set before keying; the IV defaults to 16 zero bytes. forDecryption selects
    // SetDecryptKey; CFB1 tests pass false for both directions, since CFB runs the cipher forward
    // either way.
    Rijndael Make(CipherMode mode, const Bytes& key, int bits, bool forDecryption,
                  const Bytes& iv = Bytes(16, 0)) {
        Rijndael c(GetParam().backend);
        EXPECT_EQ(c.UsesHardware(), Hardware());
        c.mode = mode;
        std::memcpy(c.iv, iv.data(), 16);
        if (forDecryption) {
            c.SetDecryptKey(key.data(), bits);
        } else {
            c.SetEncryptKey(key.data(), bits);
        }
        return c;
    }

    // The key setters here take no length; the tests pass 32-byte keys and expect 14 rounds.
    RijndaelBE MakeBE(CipherMode mode, const Bytes& key, bool forDecryption,
                      const Bytes& iv = Bytes(16, 0)) {
        RijndaelBE c(GetParam().backend);
        EXPECT_EQ(c.UsesHardware(), Hardware());
        c.mode = mode;
        std::memcpy(c.iv, iv.data(), 16);
        if (forDecryption) {
            c.SetDecryptKey(key.data());
        } else {
            c.SetEncryptKey(key.data());
        }
        return c;
    }
};

// Two fixtures let the suites report separately while sharing the backend parameter and the
// helpers.
class RijndaelTest : public AesPathTest {};
class RijndaelBETest : public AesPathTest {};

std::string PathName(const testing::TestParamInfo<Path>& info) {
    return info.param.name;
}

// PathName labels each instance Portable or AesNi in the test names.
INSTANTIATE_TEST_SUITE_P(AesPaths, RijndaelTest, testing::ValuesIn(kPaths), PathName);
INSTANTIATE_TEST_SUITE_P(AesPaths, RijndaelBETest, testing::ValuesIn(kPaths), PathName);

struct KnownAnswer {
    int bits;
    // Expected round count for the key size: 10, 12 or 14 for 128, 192 or 256 bits.
    int rounds;
    const char* key;
    const char* plain;
    const char* cipher;
};

// FIPS-197 Appendix C.1, C.2, C.3.
const KnownAnswer kFips197[] = {
    {128, 10, "000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff",
     "69c4e0d86a7b0430d8cdb78070b4c55a"},
    {192, 12, "000102030405060708090a0b0c0d0e0f1011121314151617",
     "00112233445566778899aabbccddeeff", "dda97ca4864cdfe06eaf70a0ec0d7191"},
    {256, 14, "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
     "00112233445566778899aabbccddeeff", "8ea2b7ca516745bfeafc49904b496089"},
};

TEST_P(RijndaelTest, Fips197ExamplesBothDirections) {
    for (const auto& v : kFips197) {
        SCOPED_TRACE(v.bits);
        const Bytes key = Hex(v.key);
        Rijndael enc = Make(CipherMode::ECB, key, v.bits, false);
        EXPECT_EQ(enc.rounds, v.rounds);
        EXPECT_EQ(Apply(enc, true, Hex(v.plain)), Hex(v.cipher));

        Rijndael dec = Make(CipherMode::ECB, key, v.bits, true);
        EXPECT_EQ(dec.rounds, v.rounds);
        EXPECT_EQ(Apply(dec, false, Hex(v.cipher)), Hex(v.plain));
        // Decrypting the same block again, in place, with the same object must give the same
        // plaintext, since ECB keeps no chaining state.
        EXPECT_EQ(Apply(dec, false, Hex(v.cipher), {16}, true), Hex(v.plain));
    }
}

TEST_P(RijndaelTest, OtherKeyLengthsAreTakenAs256) {
    const KnownAnswer& v = kFips197[2];
    // Each of these values, including 0, negatives and sizes above 256, must give 14 rounds and
    // reproduce the 256-bit vector with its 32-byte key.
    for (int bits : {0, 64, 100, 255, 512, -128}) {
        SCOPED_TRACE(bits);
        Rijndael enc = Make(CipherMode::ECB, Hex(v.key), bits, false);
        EXPECT_EQ(enc.rounds, 14);
        EXPECT_EQ(Apply(enc, true, Hex(v.plain)), Hex(v.cipher));
        Rijndael dec = Make(CipherMode::ECB, Hex(v.key), bits, true);
        EXPECT_EQ(Apply(dec, false, Hex(v.cipher)), Hex(v.plain));
    }
}

// NIST SP 800-38A F.2.1-F.2.6 (CBC) and F.3.1-F.3.6 (one-bit CFB, 16 segments).
struct ModeVector {
    int bits;
    const char* key;
    const char* cbc;
    const char* cfb1;
};

const char* const kSp800Iv = "000102030405060708090a0b0c0d0e0f";
// Four 16-byte blocks; Hex ignores the spaces.
const char* const kSp800Plain = "6bc1bee22e409f96e93d7e117393172a ae2d8a571e03ac9c9eb76fac45af8e51"
                                "30c81c46a35ce411e5fbc1191a0a52ef f69f2445df4f9b17ad2b417be66c3710";
// cbc holds four ciphertext blocks for the whole plaintext; cfb1 holds the 2 bytes, 16 one-bit
// segments, produced from the first 2 plaintext bytes.
const ModeVector kSp800[] = {
    {128, "2b7e151628aed2a6abf7158809cf4f3c",
     "7649abac8119b246cee98e9b12e9197d 5086cb9b507219ee95db113a917678b2"
     "73bed6b8e3c1743b7116e69e22229516 3ff1caa1681fac09120eca307586e1a7",
     "68b3"},
    {192, "8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b",
     "4f021db243bc633d7178183a9fa071e8 b4d9ada9ad7dedf4e5e738763f69145a"
     "571b242012fb7ae07fa9baac3df102e0 08b0e27988598881d920a9e64f5615cd",
     "9359"},
    {256, "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
     "f58c4c04d6e5f1ba779eabfb5f7bfbd6 9cfc4e967edb808d679f777bc6702c7d"
     "39f23369a9d9bacfa530e26304231461 b2eb05e2c39be9fcda6c19078c6a9d1b",
     "9029"},
};

TEST_P(RijndaelTest, Sp800CbcVectorsAndChainingValue) {
    for (const auto& v : kSp800) {
        SCOPED_TRACE(v.bits);
        const Bytes key = Hex(v.key);
        const Bytes cipher = Hex(v.cbc);
        Rijndael enc = Make(CipherMode::CBC, key, v.bits, false, Hex(kSp800Iv));
        EXPECT_EQ(Apply(enc, true, Hex(kSp800Plain)), cipher);
        // After CBC in either direction, iv holds the last ciphertext block, bytes 48 to 63.
        EXPECT_EQ(IvOf(enc), Slice(cipher, 48, 16));

        Rijndael dec = Make(CipherMode::CBC, key, v.bits, true, Hex(kSp800Iv));
        EXPECT_EQ(Apply(dec, false, cipher), Hex(kSp800Plain));
        EXPECT_EQ(IvOf(dec), Slice(cipher, 48, 16));
    }
}

TEST_P(RijndaelTest, Sp800Cfb1VectorsBothDirectionsUseTheEncryptionKey) {
    for (const auto& v : kSp800) {
        SCOPED_TRACE(v.bits);
        const Bytes key = Hex(v.key);
        const Bytes plain = Slice(Hex(kSp800Plain), 0, 2);
        Rijndael enc = Make(CipherMode::CFB1, key, v.bits, false, Hex(kSp800Iv));
        EXPECT_EQ(Apply(enc, true, plain), Hex(v.cfb1));
        // The decryptor is keyed with the encryption key as well, since CFB only runs the cipher
        // forward.
        Rijndael dec = Make(CipherMode::CFB1, key, v.bits, false, Hex(kSp800Iv));
        EXPECT_EQ(Apply(dec, false, Hex(v.cfb1)), plain);
        // Both registers took in the same 16 ciphertext bits.
        EXPECT_EQ(IvOf(enc), IvOf(dec));
        // The 16-byte register shifts in one ciphertext bit per step, so after 16 bits its last 2
        // bytes equal the 2 ciphertext bytes.
        EXPECT_EQ(Slice(IvOf(enc), 14, 2), Hex(v.cfb1));
    }
}

TEST_P(RijndaelTest, CbcInSeveralCallsEqualsOneCall) {
    const Bytes key = Hex(kSp800[2].key);
    const Bytes plain = Slice(Hex(kSp800Plain), 0, 48);
    Rijndael whole = Make(CipherMode::CBC, key, 256, false, Hex(kSp800Iv));
    Rijndael split = Make(CipherMode::CBC, key, 256, false, Hex(kSp800Iv));
    // Pieces of 32 and 16 bytes must give the same ciphertext and final chaining value as one
    // 48-byte call.
    EXPECT_EQ(Apply(split, true, plain, {32, 16}, false), Apply(whole, true, plain));
    EXPECT_EQ(IvOf(split), IvOf(whole));
}

TEST_P(RijndaelTest, CbcWithZeroIvStartsLikeEcb) {
    const Bytes key = Hex(kSp800[0].key);
    const Bytes plain = Slice(Hex(kSp800Plain), 0, 32);
    Rijndael cbc = Make(CipherMode::CBC, key, 128, false);
    Rijndael ecb = Make(CipherMode::ECB, key, 128, false);
    const Bytes c = Apply(cbc, true, plain);
    const Bytes e = Apply(ecb, true, plain);
    // With a zero IV the first CBC block is XORed with zeros and equals ECB; the second chains on
    // the first ciphertext block and differs.
    EXPECT_EQ(Slice(c, 0, 16), Slice(e, 0, 16));
    EXPECT_NE(Slice(c, 16, 16), Slice(e, 16, 16));
}

TEST_P(RijndaelTest, Cfb1TurnsThreeBytesIntoThree) {
    Rng rng(7);
    const Bytes key = rng.Data(32);
    const Bytes iv = rng.Data(16);
    const Bytes plain = {0x41, 0x00, 0xff};
    Rijndael enc = Make(CipherMode::CFB1, key, 256, false, iv);
    // Three output bytes are followed by 16 bytes of 0x5a that must survive, showing CFB1 writes
    // exactly the length given.
    Bytes out(3 + 16, 0x5a);
    enc.Encrypt(plain.data(), 3, out.data());
    EXPECT_EQ(Slice(out, 0, 3), Evp(256, CipherMode::CFB1, true, key, iv, plain));
    EXPECT_EQ(Slice(out, 3, 16), Bytes(16, 0x5a));

    Rijndael dec = Make(CipherMode::CFB1, key, 256, false, iv);
    dec.Decrypt(out.data(), 3, out.data());
    EXPECT_EQ(Slice(out, 0, 3), plain);
}

// BlockSize is 16 bytes for ECB and CBC and 1 for CFB1; a default-constructed object starts in
// CBC.
TEST(RijndaelBlockSize, SixteenForBlockModesOneForCfb1) {
    const struct {
        CipherMode mode;
        uint32_t size;
    } cases[] = {{CipherMode::ECB, 16}, {CipherMode::CBC, 16}, {CipherMode::CFB1, 1}};
    for (const auto& c : cases) {
        Rijndael r;
        r.mode = c.mode;
        EXPECT_EQ(r.BlockSize(), c.size);
        RijndaelBE be;
        be.mode = c.mode;
        EXPECT_EQ(be.BlockSize(), c.size);
    }
    EXPECT_EQ(Rijndael().mode, CipherMode::CBC);
    EXPECT_EQ(RijndaelBE().mode, CipherMode::CBC);
}

// The referee: random keys, IVs, lengths and piece splits against OpenSSL.
TEST_P(RijndaelTest, EcbAndCbcMatchOpenSsl) {
    Rng rng(20240601);
    for (int round = 0; round < 90; ++round) {
        // bits is 128, 192 or 256.
        const int bits = 128 + 64 * static_cast<int>(rng.Below(3));
        const CipherMode mode = rng.Below(2) == 0 ? CipherMode::ECB : CipherMode::CBC;
        // Lengths are whole blocks: a quarter of rounds use 0 to 19 blocks to reach short and
        // empty inputs, the rest up to 299 blocks.
        const size_t length = 16 * (rng.Below(4) == 0 ? rng.Below(20) : rng.Below(300));
        SCOPED_TRACE(testing::Message() << "round " << round << " bits " << bits << " mode "
                                        << static_cast<int>(mode) << " length " << length);
        const Bytes key = rng.Data(static_cast<size_t>(bits / 8));
        const Bytes iv = rng.Data(16);
        const Bytes plain = rng.Data(length);
        const Bytes cipher = Evp(bits, mode, true, key, iv, plain);

        Rijndael enc = Make(mode, key, bits, false, iv);
        // A random split into whole-block pieces and a random choice of in-place running must not
        // change the result.
        EXPECT_EQ(Apply(enc, true, plain, rng.Pieces(length, 16), rng.Below(2) == 0), cipher);
        Rijndael dec = Make(mode, key, bits, true, iv);
        EXPECT_EQ(Apply(dec, false, cipher, rng.Pieces(length, 16), rng.Below(2) == 0), plain);
        // An empty message leaves iv as it was, so the chaining check needs at least one block.
        if (mode == CipherMode::CBC && length > 0) {
            EXPECT_EQ(IvOf(enc), Slice(cipher, length - 16, 16));
            EXPECT_EQ(IvOf(dec), Slice(cipher, length - 16, 16));
        }
    }
}

TEST_P(RijndaelTest, Cfb1MatchesOpenSsl) {
    Rng rng(4242);
    for (int round = 0; round < 30; ++round) {
        const int bits = 128 + 64 * static_cast<int>(rng.Below(3));
        // CFB1 works in single bytes, so any length from 0 to 79 and pieces of one-byte units are
        // allowed.
        const size_t length = rng.Below(80);
        SCOPED_TRACE(testing::Message()
                     << "round " << round << " bits " << bits << " length " << length);
        const Bytes key = rng.Data(static_cast<size_t>(bits / 8));
        const Bytes iv = rng.Data(16);
        const Bytes plain = rng.Data(length);
        const Bytes cipher = Evp(bits, CipherMode::CFB1, true, key, iv, plain);

        Rijndael enc = Make(CipherMode::CFB1, key, bits, false, iv);
        EXPECT_EQ(Apply(enc, true, plain, rng.Pieces(length, 1), rng.Below(2) == 0), cipher);
        Rijndael dec = Make(CipherMode::CFB1, key, bits, false, iv);
        EXPECT_EQ(Apply(dec, false, cipher, rng.Pieces(length, 1), rng.Below(2) == 0), plain);
    }
}

// A trailing partial block is neither read nor written, and the chaining value continues from
// the last whole block.
TEST_P(RijndaelTest, PartialTrailingBlockIsLeftUntouched) {
    Rng rng(99);
    const Bytes key = rng.Data(32);
    const Bytes iv = rng.Data(16);
    for (CipherMode mode : {CipherMode::ECB, CipherMode::CBC}) {
        for (bool encrypt : {true, false}) {
            for (size_t length : {1, 15, 17, 31, 16 * 9 + 1, 16 * 9 + 15}) {
                SCOPED_TRACE(testing::Message()
                             << "mode " << static_cast<int>(mode)
                             << (encrypt ? " encrypt" : " decrypt") << " length " << length);
                // Length rounded down to whole blocks: 31 gives 16, 145 gives 144, and 1 or 15
                // give 0.
                const size_t whole = length / 16 * 16;
                const Bytes input = rng.Data(length);
                const Bytes expected = Evp(256, mode, encrypt, key, iv, Slice(input, 0, whole));

                Rijndael c = Make(mode, key, 256, !encrypt, iv);
                // The output is padded by 16 bytes of 0xa5, so the partial tail and the bytes
                // after it must all stay 0xa5.
                Bytes out(length + 16, 0xa5);
                if (encrypt) {
                    c.Encrypt(input.data(), static_cast<uint32_t>(length), out.data());
                } else {
                    c.Decrypt(input.data(), static_cast<uint32_t>(length), out.data());
                }
                EXPECT_EQ(Slice(out, 0, whole), expected);
                EXPECT_EQ(Slice(out, whole, out.size() - whole), Bytes(out.size() - whole, 0xa5));
                if (mode == CipherMode::CBC) {
                    const Bytes& ciphertext = encrypt ? expected : input;
                    // With no whole block, iv stays at its start value; otherwise it is the last
                    // whole ciphertext block, which is the output when encrypting and the input
                    // when decrypting.
                    EXPECT_EQ(IvOf(c), whole == 0 ? iv : Slice(ciphertext, whole - 16, 16));
                }

                // Run in place, the partial tail of the buffer must still hold the original input
                // bytes.
                Rijndael inPlace = Make(mode, key, 256, !encrypt, iv);
                EXPECT_EQ(
                    Slice(Apply(inPlace, encrypt, input, {static_cast<uint32_t>(length)}, true),
                          whole, length - whole),
                    Slice(input, whole, length - whole));
            }
        }
    }
}

// Memory whose last usable byte is followed by an inaccessible page, so any access past the end
// of a buffer placed flush against it faults.
class GuardedBuffer {
public:
    explicit GuardedBuffer(size_t size) {
        const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        // Size rounded up to whole pages; with 4096-byte pages, size 151 gives usable 4096 and
        // data at offset 3945, so its last byte is the last byte before the guard.
        usable = (size + page - 1) / page * page;
        // One page beyond usable is mapped and then made inaccessible, so the byte after
        // data[size-1] lies in that page.
        base = mmap(nullptr, usable + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1,
                    0);
        EXPECT_NE(base, MAP_FAILED);
        EXPECT_EQ(0, mprotect(static_cast<uint8_t*>(base) + usable, page, PROT_NONE));
        total = usable + page;
        data = static_cast<uint8_t*>(base) + usable - size;
    }
    ~GuardedBuffer() { munmap(base, total); }
    GuardedBuffer(const GuardedBuffer&) = delete;
    GuardedBuffer& operator=(const GuardedBuffer&) = delete;

    uint8_t* data = nullptr;

private:
    void* base = nullptr;
    size_t usable = 0;
    size_t total = 0;
};

// Runs the cipher once into a separate guarded buffer and once in place, each ending flush against
// a guard page, so an access past length faults.
template <class Cipher> void RunAgainstGuardPage(Cipher& c, bool encrypt, uint32_t length) {
    GuardedBuffer in(length);
    GuardedBuffer out(length);
    std::memset(in.data, 0x3c, length);
    if (encrypt) {
        c.Encrypt(in.data, length, out.data);
        c.Encrypt(in.data, length, in.data);
    } else {
        c.Decrypt(in.data, length, out.data);
        c.Decrypt(in.data, length, in.data);
    }
}

TEST_P(RijndaelTest, NeverTouchesMemoryPastTheLength) {
    const Bytes key(32, 0x11);
    for (CipherMode mode : {CipherMode::ECB, CipherMode::CBC, CipherMode::CFB1}) {
        // Lengths cover a short one, exact blocks, and trailing partial blocks of 7 and 15 bytes.
        for (uint32_t length : {3u, 16u * 9, 16u * 9 + 7, 16u * 8 + 15}) {
            for (bool encrypt : {true, false}) {
                // Decryption keys are used only for ECB and CBC decryption; CFB1 decrypts with the
                // encryption key.
                Rijndael c = Make(mode, key, 256, !encrypt && mode != CipherMode::CFB1);
                RunAgainstGuardPage(c, encrypt, length);
                RijndaelBE be = MakeBE(mode, key, !encrypt && mode != CipherMode::CFB1);
                RunAgainstGuardPage(be, encrypt, length);
            }
        }
    }
}

TEST_P(RijndaelBETest, KnownAnswerBothDirections) {
    const Bytes key = Hex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
    const Bytes plain = Hex("00112233445566778899aabbccddeeff");
    const Bytes cipher = Hex("97bca08793430dc2ac587917c223857c");
    RijndaelBE enc = MakeBE(CipherMode::ECB, key, false);
    EXPECT_EQ(enc.rounds, 14);
    EXPECT_EQ(Apply(enc, true, plain), cipher);
    RijndaelBE dec = MakeBE(CipherMode::ECB, key, true);
    EXPECT_EQ(dec.rounds, 14);
    EXPECT_EQ(Apply(dec, false, cipher), plain);
}

TEST_P(RijndaelBETest, CbcIsWordReversedAes256Cbc) {
    Rng rng(1357);
    for (int round = 0; round < 40; ++round) {
        const size_t length = 16 * rng.Below(200);
        SCOPED_TRACE(testing::Message() << "round " << round << " length " << length);
        const Bytes key = rng.Data(32);
        const Bytes iv = rng.Data(16);
        const Bytes plain = rng.Data(length);
        // The reference reverses every 4-byte group of key, IV and plaintext, runs standard
        // 256-bit CBC, then reverses the groups of the result; RijndaelBE must match that on the
        // unreversed bytes.
        const Bytes cipher = W(Evp(256, CipherMode::CBC, true, W(key), W(iv), W(plain)));

        RijndaelBE enc = MakeBE(CipherMode::CBC, key, false, iv);
        EXPECT_EQ(Apply(enc, true, plain, rng.Pieces(length, 16), rng.Below(2) == 0), cipher);
        RijndaelBE dec = MakeBE(CipherMode::CBC, key, true, iv);
        EXPECT_EQ(Apply(dec, false, cipher, rng.Pieces(length, 16), rng.Below(2) == 0), plain);
        if (length > 0) {
            // As with Rijndael, iv must end up holding the last ciphertext block in both
            // directions.
            EXPECT_EQ(IvOf(enc), Slice(cipher, length - 16, 16));
            EXPECT_EQ(IvOf(dec), Slice(cipher, length - 16, 16));
        }
    }
}

TEST_P(RijndaelBETest, Cfb1RoundTrips) {
    Rng rng(8);
    const Bytes key = rng.Data(32);
    const Bytes iv = rng.Data(16);
    const Bytes plain = rng.Data(37);
    RijndaelBE enc = MakeBE(CipherMode::CFB1, key, false, iv);
    const Bytes cipher = Apply(enc, true, plain);
    // No reference output is used here; the test checks only that the ciphertext differs from the
    // input and decrypts back.
    EXPECT_NE(cipher, plain);
    RijndaelBE dec = MakeBE(CipherMode::CFB1, key, false, iv);
    // Pieces of 5, 0 and 32 bytes add up to 37 and include an empty call.
    EXPECT_EQ(Apply(dec, false, cipher, {5, 0, 32}, true), plain);
}

} // namespace
