/*
 * Checks CryptWriteStream and CryptReadStream, with OpenSSL as the referee for every ciphertext.
 * On the writing side a RecordingWriteStream sits below the crypt stream and logs each Write size,
 * each Flush flag, the bytes and its own destruction. From that log the tests see how plaintext is
 * cut into 2,048-byte pieces, zero-filled to the cipher block on Flush, and encrypted as one
 * continuous CBC run. Reader tests encrypt through Encrypt and read back through DecryptAll at
 * several read sizes, checking the fill, where short reads may occur, and Tell, Skip and Seek.
 * Ownership of the next stream and of the crypter is checked through destruction flags.
 */
#include "orlo/CryptReadStream.h"
#include "orlo/CryptWriteStream.h"
#include "orlo/Error.h"
#include "orlo/FileReadStream.h"
#include "orlo/MemReadStream.h"
#include "orlo/Rijndael.h"
#include "tests/orlo/RecordingWriteStream.h"
#include "tests/orlo/StreamTestHelpers.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <array>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using orlo::StreamError;
using orlotest::RandomBytes;
using orlotest::RecordingWriteStream;
using orlotest::ThrownCode;
using orlotest::WriteLog;
using Key = std::array<uint8_t, 32>;
using Iv = std::array<uint8_t, 16>;

// Each byte takes the low 8 bits of one generator draw, so a fixed seed always gives the same key
// or iv.
template <size_t N> std::array<uint8_t, N> RandomArray(std::mt19937& rng) {
    std::array<uint8_t, N> a;
    for (auto& b : a) {
        b = static_cast<uint8_t>(rng());
    }
    return a;
}

// A keyed Rijndael in the given mode; CBC and ECB are keyed for one direction only.
orlo::Rijndael MakeCipher(const Key& key, const Iv& iv, bool encrypting,
                          orlo::CipherMode mode = orlo::CipherMode::CBC) {
    orlo::Rijndael cipher;
    cipher.mode = mode;
    std::memcpy(cipher.iv, iv.data(), iv.size());
    // CFB runs the block cipher forwards in both directions, so CFB1 always gets the encryption
    // schedule; CBC and ECB decryption need the decryption schedule instead.
    if (encrypting || mode == orlo::CipherMode::CFB1) {
        cipher.SetEncryptKey(key.data(), 256);
    } else {
        cipher.SetDecryptKey(key.data(), 256);
    }
    return cipher;
}

// OpenSSL as the referee.
std::string OpenSsl(const EVP_CIPHER* type, const Key& key, const Iv& iv, const std::string& in,
                    bool encrypting) {
    return orlotest::OpenSslCipher(type, key.data(), iv.data(), in, encrypting);
}

// Rounds the length up to a whole number of blocks with zero bytes, e.g. 100 with block 16 gives
// (100 + 15) / 16 * 16 = 112; 0 stays 0 and 16 stays 16.
std::string ZeroPadded(std::string s, size_t block) {
    s.resize((s.size() + block - 1) / block * block, '\0');
    return s;
}

// plaintext is the length written in one Write; the two vectors are the Write sizes the recorder
// must have seen before and after Flush.
struct WriteCase {
    uint32_t plaintext;
    std::vector<uint32_t> writesBeforeFlush;
    std::vector<uint32_t> writesAfterFlush; // all writes seen by next once flushed
};

class CryptWriteSizesTest : public testing::TestWithParam<WriteCase> {};

// How the plaintext reaches next: full 2,048-byte pieces at once, the zero-filled rest on
// Flush, and bytes equal to OpenSSL's AES-256-CBC over the zero-padded plaintext.
TEST_P(CryptWriteSizesTest, PiecesAndCiphertext) {
    // Seeding from the length keeps each case reproducible and gives each one different data.
    std::mt19937 rng(GetParam().plaintext + 11);
    Key key = RandomArray<32>(rng);
    Iv iv = RandomArray<16>(rng);
    std::string plain = RandomBytes(GetParam().plaintext, rng);
    orlo::Rijndael cipher = MakeCipher(key, iv, true);
    WriteLog log;
    {
        // The inner scope destroys the crypt stream before the checks below, so log.destroyed
        // shows that the owned recorder was deleted with it.
        orlo::CryptWriteStream crypt(new RecordingWriteStream(log), true, &cipher, false);
        crypt.Write(plain.data(), static_cast<uint32_t>(plain.size()));
        // Only whole 2,048-byte pieces leave before Flush, e.g. 5000 bytes send 2048 and 2048 and
        // hold 904.
        EXPECT_EQ(log.writes, GetParam().writesBeforeFlush);
        crypt.Flush(true);
    }
    // Flush sends the held rest zero-filled to 16: 904 becomes 912 and the 1 byte left of 2049
    // becomes 16; an empty stream writes nothing at all.
    EXPECT_EQ(log.writes, GetParam().writesAfterFlush);
    EXPECT_EQ(log.flushes, std::vector<bool>{true});
    EXPECT_EQ(log.bytes, OpenSsl(EVP_aes_256_cbc(), key, iv, ZeroPadded(plain, 16), true));
    EXPECT_TRUE(log.destroyed);
}

// 2047 bytes go out as one 2048-byte write only on Flush, while exactly 2048 leave at once and
// Flush then adds nothing.
INSTANTIATE_TEST_SUITE_P(Sizes, CryptWriteSizesTest,
                         testing::Values(WriteCase{0, {}, {}}, WriteCase{1, {}, {16}},
                                         WriteCase{16, {}, {16}}, WriteCase{100, {}, {112}},
                                         WriteCase{2047, {}, {2048}},
                                         WriteCase{2048, {2048}, {2048}},
                                         WriteCase{2049, {2048}, {2048, 16}},
                                         WriteCase{4096, {2048, 2048}, {2048, 2048}},
                                         WriteCase{5000, {2048, 2048}, {2048, 2048, 912}}));

TEST(CryptWriteStreamTest, HundredBytesEndInTwelveZerosBeforeEncryption) {
    std::mt19937 rng(100);
    Key key = RandomArray<32>(rng);
    Iv iv{};
    std::string plain = RandomBytes(100, rng);
    orlo::Rijndael cipher = MakeCipher(key, iv, true);
    WriteLog log;
    orlo::CryptWriteStream crypt(new RecordingWriteStream(log), true, &cipher, false);
    crypt.Write(plain.data(), 100);
    crypt.Flush(true);
    ASSERT_EQ(log.bytes.size(), 112u);
    // 100 bytes round up to 112, so decrypting without padding removal shows the plaintext plus 12
    // zero bytes.
    EXPECT_EQ(OpenSsl(EVP_aes_256_cbc(), key, iv, log.bytes, false), plain + std::string(12, '\0'));
}

// The cipher's chaining runs on across Write calls and pieces: any split gives the bytes of one
// continuous run.
TEST(CryptWriteStreamTest, RandomSplitsGiveOneContinuousCbcRun) {
    std::mt19937 rng(7);
    for (int round = 0; round < 40; ++round) {
        Key key = RandomArray<32>(rng);
        Iv iv = RandomArray<16>(rng);
        std::string plain = RandomBytes(rng() % 20000, rng);
        orlo::Rijndael cipher = MakeCipher(key, iv, true);
        WriteLog log;
        orlo::CryptWriteStream crypt(new RecordingWriteStream(log), true, &cipher, false);
        for (size_t at = 0; at < plain.size();) {
            // n may be 0, so empty Writes are mixed in as well.
            size_t n = std::min<size_t>(plain.size() - at, rng() % 3000);
            crypt.Write(plain.data() + at, static_cast<uint32_t>(n));
            at += n;
        }
        crypt.Flush(true);
        // Every write but the last being 2048 shows the buffer fills across Write calls instead of
        // passing each call on.
        for (size_t i = 0; i + 1 < log.writes.size(); ++i) {
            EXPECT_EQ(log.writes[i], 2048u);
        }
        EXPECT_EQ(log.bytes, OpenSsl(EVP_aes_256_cbc(), key, iv, ZeroPadded(plain, 16), true))
            << "length " << plain.size();
    }
}

// With a one-byte block (one-bit CFB) Flush adds no fill at all.
TEST(CryptWriteStreamTest, OneByteBlockCipherGetsNoFill) {
    std::mt19937 rng(3);
    Key key = RandomArray<32>(rng);
    Iv iv = RandomArray<16>(rng);
    std::string plain = RandomBytes(2100, rng);
    orlo::Rijndael cipher = MakeCipher(key, iv, true, orlo::CipherMode::CFB1);
    WriteLog log;
    orlo::CryptWriteStream crypt(new RecordingWriteStream(log), true, &cipher, false);
    crypt.Write(plain.data(), static_cast<uint32_t>(plain.size()));
    crypt.Flush(true);
    // 2100 bytes give one full piece and 52 more; with a one-byte block nothing is rounded up.
    EXPECT_EQ(log.writes, (std::vector<uint32_t>{2048, 52}));
    EXPECT_EQ(log.bytes, OpenSsl(EVP_aes_256_cfb1(), key, iv, plain, true));
}

// ownsNext goes to the constructor, deep goes to Flush, and flushesOfNext is the list of flags the
// recorder must see.
struct FlushCase {
    bool ownsNext;
    bool deep;
    std::vector<bool> flushesOfNext;
};

class CryptFlushRuleTest : public testing::TestWithParam<FlushCase> {};

// The chain's rule: next is flushed, with the same flag, when deep is set or next is owned.
TEST_P(CryptFlushRuleTest, PassesTheFlushOn) {
    Key key{};
    orlo::Rijndael cipher = MakeCipher(key, Iv{}, true);
    WriteLog log;
    // Kept as a raw pointer so the test can delete it itself when the crypt stream does not own
    // it.
    RecordingWriteStream* bottom = new RecordingWriteStream(log);
    {
        orlo::CryptWriteStream crypt(bottom, GetParam().ownsNext, &cipher, false);
        crypt.Write("abc", 3);
        crypt.Flush(GetParam().deep);
    }
    // The 3 buffered bytes reach next as one 16-byte block in every case; only the call to next's
    // Flush depends on the rule.
    EXPECT_EQ(log.writes, std::vector<uint32_t>{16});
    EXPECT_EQ(log.flushes, GetParam().flushesOfNext);
    EXPECT_EQ(log.destroyed, GetParam().ownsNext);
    if (!GetParam().ownsNext) {
        delete bottom;
    }
}

// An owned next is flushed even by a shallow Flush, with false; an unowned one only when deep is
// true.
INSTANTIATE_TEST_SUITE_P(Rule, CryptFlushRuleTest,
                         testing::Values(FlushCase{true, false, {false}},
                                         FlushCase{true, true, {true}},
                                         FlushCase{false, true, {true}},
                                         FlushCase{false, false, {}}));

TEST(CryptWriteStreamTest, TellAndSizeCountTheBufferedBytes) {
    orlo::Rijndael cipher = MakeCipher(Key{}, Iv{}, true);
    WriteLog log;
    orlo::CryptWriteStream crypt(new RecordingWriteStream(log), true, &cipher, false);
    std::string data(2100, 'x');
    crypt.Write(data.data(), 100);
    EXPECT_EQ(crypt.Tell(), 100u);
    EXPECT_EQ(crypt.Size(), 100u);
    crypt.Write(data.data(), 2000);
    // Tell and Size count the bytes accepted, whether passed on or still buffered.
    EXPECT_EQ(crypt.Tell(), 2100u); // 2,048 passed on, 52 waiting
    EXPECT_EQ(crypt.Size(), 2100u);
    crypt.Flush(true);
    // The zero fill is counted too: 2100 rounded up to 16 is 2112.
    EXPECT_EQ(crypt.Tell(), 2112u);
    EXPECT_EQ(ThrownCode([&] { crypt.Seek(0, orlo::SeekOrigin::Begin); }),
              StreamError::NotSupported);
    EXPECT_TRUE(crypt.IsOpen());
}

// A crypter subclass that reports its own destruction.
class TrackedRijndael : public orlo::Rijndael {
public:
    explicit TrackedRijndael(bool& destroyed_) : destroyed(destroyed_) {}
    // Sets the caller's flag so the test can see whether the stream deleted its crypter.
    ~TrackedRijndael() override { destroyed = true; }

private:
    // A reference to the caller's flag, which must outlive this object.
    bool& destroyed;
};

TEST(CryptStreamTest, OwnedCrypterIsDeletedWithTheStream) {
    // The fourth constructor argument decides crypter ownership; when it is false the test deletes
    // both crypters itself.
    for (bool owns : {false, true}) {
        bool writerCrypterGone = false;
        bool readerCrypterGone = false;
        auto* writerCipher = new TrackedRijndael(writerCrypterGone);
        auto* readerCipher = new TrackedRijndael(readerCrypterGone);
        WriteLog log;
        {
            orlo::CryptWriteStream writer(new RecordingWriteStream(log), true, writerCipher, owns);
            // The reader sits over empty memory, so only construction and destruction are
            // exercised.
            orlo::CryptReadStream reader(new orlo::MemReadStream("", 0), true, readerCipher, owns);
        }
        EXPECT_EQ(writerCrypterGone, owns);
        EXPECT_EQ(readerCrypterGone, owns);
        if (!owns) {
            delete writerCipher;
            delete readerCipher;
        }
    }
}

// Writes plaintext through a CryptWriteStream and returns the ciphertext.
std::string Encrypt(const std::string& plain, const Key& key, const Iv& iv) {
    orlo::Rijndael cipher = MakeCipher(key, iv, true);
    WriteLog log;
    orlo::CryptWriteStream crypt(new RecordingWriteStream(log), true, &cipher, false);
    crypt.Write(plain.data(), static_cast<uint32_t>(plain.size()));
    crypt.Flush(true);
    // The recorded bytes include the zero fill up to a whole block.
    return log.bytes;
}

// Reads everything a CryptReadStream over the ciphertext delivers, readSize at a time.
std::string DecryptAll(const std::string& cipherText, const Key& key, const Iv& iv,
                       uint32_t readSize) {
    orlo::Rijndael cipher = MakeCipher(key, iv, false);
    orlo::CryptReadStream crypt(
        new orlo::MemReadStream(cipherText.data(), static_cast<uint32_t>(cipherText.size())), true,
        &cipher, false);
    std::string out;
    std::vector<char> buffer(readSize);
    for (;;) {
        // A read shorter than readSize must be the last one with data, and once 0 comes back every
        // later read must give 0 too.
        uint32_t n = crypt.Read(buffer.data(), readSize);
        if (n == 0) {
            EXPECT_EQ(crypt.Read(buffer.data(), readSize), 0u);
            return out;
        }
        // The extra Read runs only after a short read, so a full read never consumes data that the
        // loop would lose.
        EXPECT_TRUE(n == readSize || crypt.Read(buffer.data(), readSize) == 0)
            << "a short read before the end";
        out.append(buffer.data(), n);
    }
}

TEST(CryptReadStreamTest, ReadsBackThePlaintextWithItsFillThenZero) {
    std::mt19937 rng(5);
    for (uint32_t length : {0u, 1u, 100u, 2048u, 5000u, 16384u}) {
        Key key = RandomArray<32>(rng);
        Iv iv = RandomArray<16>(rng);
        std::string plain = RandomBytes(length, rng);
        std::string cipherText = Encrypt(plain, key, iv);
        for (uint32_t readSize : {1u, 15u, 2048u, 3000u, 100000u}) {
            // The ciphertext carries no length, so the reader returns the zero fill as data; read
            // sizes of 1 and 15 cut across blocks and 3000 across pieces.
            EXPECT_EQ(DecryptAll(cipherText, key, iv, readSize), ZeroPadded(plain, 16))
                << "length " << length << ", reads of " << readSize;
        }
    }
}

TEST(CryptReadStreamTest, DecryptsOpenSslCiphertext) {
    std::mt19937 rng(9);
    Key key = RandomArray<32>(rng);
    Iv iv = RandomArray<16>(rng);
    std::string plain = RandomBytes(16 * 700, rng);
    std::string cipherText = OpenSsl(EVP_aes_256_cbc(), key, iv, plain, true);
    // 11,200 bytes of OpenSSL output read 777 at a time, aligned neither to blocks nor to pieces.
    EXPECT_EQ(DecryptAll(cipherText, key, iv, 777), plain);
}

// A damaged file whose length is not a multiple of 16: the whole blocks decrypt, the partial
// one stays in the buffer as it was read, and nothing is read or written past it.
TEST(CryptReadStreamTest, PartialLastBlockOfADamagedFileStaysWithinTheBuffer) {
    std::mt19937 rng(13);
    Key key = RandomArray<32>(rng);
    Iv iv = RandomArray<16>(rng);
    std::string plain = RandomBytes(2048 + 96, rng);
    // 2144 bytes of ciphertext plus 4 stray bytes, so the second piece holds 96 whole-block bytes
    // and a 4-byte tail.
    std::string cipherText = Encrypt(plain, key, iv) + "\x01\x02\x03\x04";
    std::string out = DecryptAll(cipherText, key, iv, 100);
    ASSERT_EQ(out.size(), plain.size() + 4);
    EXPECT_EQ(out.substr(0, plain.size()), plain);
    EXPECT_EQ(out.substr(plain.size()), "\x01\x02\x03\x04");
}

TEST(CryptReadStreamTest, TellCountsDeliveredBytesOfAFile) {
    qvxtest::TempDir dir;
    std::mt19937 rng(17);
    Key key = RandomArray<32>(rng);
    Iv iv{};
    std::string plain = RandomBytes(5000, rng);
    qvxtest::WriteWholeFile(dir / "data.bin", Encrypt(plain, key, iv));
    orlo::Rijndael cipher = MakeCipher(key, iv, false);
    orlo::CryptReadStream crypt(new orlo::FileReadStream(dir / "data.bin"), true, &cipher, false);
    EXPECT_TRUE(crypt.IsOpen());
    // 5000 bytes of plaintext became 5008 on disk, and Size reports the whole file before anything
    // is read.
    EXPECT_EQ(crypt.Size(), 5008u);
    EXPECT_EQ(crypt.Tell(), 0u);
    std::string out(100, '\0');
    ASSERT_EQ(crypt.Read(out.data(), 100), 100u); // one 2,048-byte piece read below
    EXPECT_EQ(out, plain.substr(0, 100));
    EXPECT_EQ(crypt.Tell(), 100u);
    EXPECT_FALSE(crypt.IsEnd());
    crypt.Skip(4000);
    EXPECT_EQ(crypt.Tell(), 4100u);
    std::string rest(2000, '\0');
    // 5008 - 4100 leaves 908 bytes: 900 of plaintext and 8 of fill.
    ASSERT_EQ(crypt.Read(rest.data(), 2000), 908u);
    EXPECT_EQ(rest.substr(0, 900), plain.substr(4100));
    EXPECT_EQ(crypt.Tell(), 5008u);
    EXPECT_TRUE(crypt.IsEnd());
    // Skipping past the end throws NotEnoughData; it does not stop quietly at the end.
    EXPECT_EQ(ThrownCode([&] { crypt.Skip(1); }), StreamError::NotEnoughData);
    EXPECT_EQ(ThrownCode([&] { crypt.Seek(0, orlo::SeekOrigin::Begin); }),
              StreamError::NotSupported);
}

} // namespace
