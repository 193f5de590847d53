// The DX document chains end to end over real files: File -> Crypt (AES-256-CBC, zero iv)
// -> Zip for writing and the same for reading, checked against zlib and OpenSSL, and fed
// damaged files that must all end in StreamError 13.
#include "orlo/CryptReadStream.h"
#include "orlo/CryptWriteStream.h"
#include "orlo/Error.h"
#include "orlo/FileReadStream.h"
#include "orlo/FileWriteStream.h"
#include "orlo/Rijndael.h"
#include "orlo/ZipReadStream.h"
#include "orlo/ZipWriteStream.h"
#include "tests/orlo/StreamTestHelpers.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <array>
#include <random>
#include <string>
#include <vector>

namespace {

using orlo::StreamError;
using orlotest::RandomBytes;
using Key = std::array<uint8_t, 32>;

Key RandomKey(std::mt19937& rng) {
    Key key;
    for (auto& b : key) {
        b = static_cast<uint8_t>(rng());
    }
    return key;
}

// Text shaped like a document's RTF: compressible, with some variety.
std::string DocumentText(size_t length, std::mt19937& rng) {
    static const char* const words[] = {"{\\rtf1\\ansi ", "\\par ", "\\f0\\fs20 ",   "quill ",
                                        "\\'82\\'a0",     "vex ",   "\\b bold\\b0 ", "}"};
    std::string s;
    while (s.size() < length) {
        s += words[rng() % 8];
        if (rng() % 5 == 0) {
            s += std::to_string(rng() % 1000);
        }
    }
    s.resize(length);
    return s;
}

// The writing chain as a document save builds it; `piece` is the size of each Write.
void WriteChain(const std::string& path, const Key& key, const std::string& text, size_t piece) {
    orlo::Rijndael cipher;
    cipher.mode = orlo::CipherMode::CBC;
    cipher.SetEncryptKey(key.data(), 256);
    orlo::ZipWriteStream zip(
        new orlo::CryptWriteStream(new orlo::FileWriteStream(path), true, &cipher, false));
    for (size_t at = 0; at < text.size(); at += piece) {
        size_t n = std::min(piece, text.size() - at);
        zip.Write(text.data() + at, static_cast<uint32_t>(n));
    }
    zip.Flush(true);
}

// The reading chain as a document open builds it, read until Read returns 0.
std::string ReadChain(const std::string& path, const Key& key, uint32_t readSize = 8192) {
    orlo::Rijndael cipher;
    cipher.mode = orlo::CipherMode::CBC;
    cipher.SetDecryptKey(key.data(), 256);
    orlo::ZipReadStream zip(
        new orlo::CryptReadStream(new orlo::FileReadStream(path), true, &cipher, false));
    std::string out;
    std::vector<char> buffer(readSize);
    while (uint32_t n = zip.Read(buffer.data(), readSize)) {
        out.append(buffer.data(), n);
    }
    return out;
}

// The StreamError code of reading the chain to its end; -1 when it succeeds.
int ReadChainCode(const std::string& path, const Key& key) {
    return orlotest::ThrownCode([&] { ReadChain(path, key); });
}

// OpenSSL AES-256-CBC with a zero iv and no padding of its own.
std::string OpenSslCbc(const Key& key, const std::string& in, bool encrypting) {
    const uint8_t zeroIv[16] = {};
    return orlotest::OpenSslCipher(EVP_aes_256_cbc(), key.data(), zeroIv, in, encrypting);
}

class ChainTest : public testing::Test {
protected:
    qvxtest::TempDir dir;
    std::mt19937 rng{4242};
    std::string path = dir / "document.atx2";
};

struct RoundTripCase {
    size_t length;
    size_t piece;
    bool random;
};

class ChainRoundTripTest : public ChainTest, public testing::WithParamInterface<RoundTripCase> {};

// Written by our chain, read back by our chain and by the independent pipeline: OpenSSL
// decrypts the file, zlib's uncompress inflates it (the zero fill after the stream ignored).
TEST_P(ChainRoundTripTest, OurReaderAndThePeerPipelineGetTheTextBack) {
    const RoundTripCase& c = GetParam();
    Key key = RandomKey(rng);
    std::string text = c.random ? RandomBytes(c.length, rng) : DocumentText(c.length, rng);
    WriteChain(path, key, text, c.piece);

    EXPECT_EQ(ReadChain(path, key), text);
    EXPECT_EQ(ReadChain(path, key, 1 + static_cast<uint32_t>(c.length % 997)), text);

    std::string file = qvxtest::ReadWholeFile(path);
    ASSERT_EQ(file.size() % 16, 0u);
    std::string compressed = OpenSslCbc(key, file, false);
    std::string inflated(text.size() + 1, '\0');
    uLongf inflatedLength = inflated.size();
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(inflated.data()), &inflatedLength,
                         reinterpret_cast<const Bytef*>(compressed.data()), compressed.size()),
              Z_OK);
    inflated.resize(inflatedLength);
    EXPECT_EQ(inflated, text);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, ChainRoundTripTest,
    testing::Values(RoundTripCase{0, 1, false}, RoundTripCase{1, 1, false},
                    RoundTripCase{100, 100, false}, RoundTripCase{5000, 7, false},
                    RoundTripCase{65536, 65536, true}, RoundTripCase{200000, 4096, false},
                    RoundTripCase{300000, 300000, true}, RoundTripCase{2000000, 65536, false}));

// The other direction: a file made by compress2 and OpenSSL (zero-filled to whole blocks)
// reads back through our chain.
TEST_F(ChainTest, ReadsAFileMadeByThePeerPipeline) {
    Key key = RandomKey(rng);
    std::string text = DocumentText(123457, rng);
    uLongf length = compressBound(text.size());
    std::string compressed(length, '\0');
    ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(compressed.data()), &length,
                        reinterpret_cast<const Bytef*>(text.data()), text.size(), 6),
              Z_OK);
    compressed.resize(length);
    compressed.resize((length + 15) / 16 * 16, '\0');
    qvxtest::WriteWholeFile(path, OpenSslCbc(key, compressed, true));
    EXPECT_EQ(ReadChain(path, key), text);
}

TEST_F(ChainTest, EmptyFileThrows13) {
    qvxtest::WriteWholeFile(path, "");
    EXPECT_EQ(ReadChainCode(path, RandomKey(rng)), StreamError::DecompressFailed);
}

TEST_F(ChainTest, MissingFileIsTheFilesOwnError) {
    EXPECT_EQ(ReadChainCode(dir / "absent.atx2", RandomKey(rng)), StreamError::NotFound);
}

// Cut at every length near both ends and at odd places in between: whole and partial
// blocks, inside and after the zlib data, never a success or another error.
TEST_F(ChainTest, TruncatedFilesThrow13) {
    Key key = RandomKey(rng);
    WriteChain(path, key, DocumentText(150000, rng), 10000);
    std::string file = qvxtest::ReadWholeFile(path);
    std::vector<size_t> cuts;
    for (size_t cut = 0; cut < file.size(); cut += (cut < 80 || cut + 80 > file.size()) ? 1 : 331) {
        cuts.push_back(cut);
    }
    for (size_t cut :
         {size_t{2048}, size_t{2047}, size_t{4096}, file.size() - 16, file.size() - 1}) {
        cuts.push_back(cut);
    }
    for (size_t cut : cuts) {
        qvxtest::WriteWholeFile(path, file.substr(0, cut));
        EXPECT_EQ(ReadChainCode(path, key), StreamError::DecompressFailed) << "cut at " << cut;
    }
}

TEST_F(ChainTest, RandomFilesThrow13) {
    Key key = RandomKey(rng);
    for (size_t length : {1, 15, 16, 17, 2048, 2049, 5000, 70000, 200000}) {
        qvxtest::WriteWholeFile(path, RandomBytes(length, rng));
        EXPECT_EQ(ReadChainCode(path, key), StreamError::DecompressFailed) << "length " << length;
    }
}

// The layer cannot tell keys apart; the zlib layer above must. A key one bit away included.
TEST_F(ChainTest, WrongKeyThrows13) {
    Key key = RandomKey(rng);
    std::string text = DocumentText(40000, rng);
    for (size_t length : {size_t{0}, size_t{10}, text.size()}) {
        WriteChain(path, key, text.substr(0, length), 4096);
        Key nearby = key;
        nearby[31] ^= 0x01;
        for (const Key& wrong : {RandomKey(rng), nearby, Key{}}) {
            EXPECT_EQ(ReadChainCode(path, wrong), StreamError::DecompressFailed)
                << "length " << length;
        }
        EXPECT_EQ(ReadChain(path, key), text.substr(0, length));
    }
}

// One flipped bit anywhere garbles a whole 16-byte block of zlib data (and, in CBC, one bit
// of the next): header, body, final block with its check value, zero fill.
TEST_F(ChainTest, OneFlippedBitThrows13) {
    Key key = RandomKey(rng);
    for (bool random : {false, true}) {
        WriteChain(path, key, random ? RandomBytes(30000, rng) : DocumentText(60000, rng), 3000);
        std::string file = qvxtest::ReadWholeFile(path);
        std::vector<size_t> places = {0,
                                      1,
                                      15,
                                      16,
                                      2047,
                                      2048,
                                      file.size() / 2,
                                      file.size() - 17,
                                      file.size() - 16,
                                      file.size() - 1};
        for (int i = 0; i < 40; ++i) {
            places.push_back(rng() % file.size());
        }
        for (size_t place : places) {
            std::string damaged = file;
            damaged[place] = static_cast<char>(damaged[place] ^ (1 << (rng() % 8)));
            qvxtest::WriteWholeFile(path, damaged);
            EXPECT_EQ(ReadChainCode(path, key), StreamError::DecompressFailed)
                << "flipped at " << place << " of " << file.size();
        }
    }
}

} // namespace
