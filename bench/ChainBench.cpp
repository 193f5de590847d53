// A 16 MiB document through the DX chains (Zip -> Crypt -> File, and back) beside the peer
// pipeline doing the same work in one piece: zlib compress2 + OpenSSL AES-256-CBC + writing
// the file, and reading it, decrypting and uncompressing. Both sides fsync what they write.
#include "orlo/CryptReadStream.h"
#include "orlo/CryptWriteStream.h"
#include "orlo/FileReadStream.h"
#include "orlo/FileWriteStream.h"
#include "orlo/Rijndael.h"
#include "orlo/ZipReadStream.h"
#include "orlo/ZipWriteStream.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr size_t DocumentSize = 16u << 20;

const uint8_t Key[32] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                         17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32};
const uint8_t ZeroIv[16] = {};

// RTF-like text that compresses about as well as a real document.
const std::string& Document() {
    // Built once on first call and shared by every benchmark: a fixed random walk over the 32
    // words, with a number of up to four digits after about one word in seven, cut to exactly
    // DocumentSize.
    static const std::string text = [] {
        static const char* const words[] = {
            "\\par\n",       "\\f0\\fs20 ", "\\b ",    "\\b0 ",  "\\'82\\'b1\\'82\\'ea ",
            "the ",          "notepad ",    "keeps ",  "rich ",  "text ",
            "encrypted ",    "on ",         "disk ",   "and ",   "every ",
            "document ",     "key ",        "stream ", "chain ", "\\cf1 ",
            "\\highlight2 ", "{\\i ",       "} ",      "zlib ",  "cipher ",
            "block ",        "write ",      "read ",   "flush ", "save ",
            "open ",         "window "};
        std::string s;
        // The extra 64 covers the last word and number overshooting before the cut.
        s.reserve(DocumentSize + 64);
        uint32_t x = 12345;
        while (s.size() < DocumentSize) {
            x = x * 1103515245u + 12345u;
            s += words[(x >> 16) % 32];
            if ((x >> 8) % 7 == 0) {
                s += std::to_string((x >> 4) % 10000);
            }
        }
        s.resize(DocumentSize);
        return s;
    }();
    return text;
}

// A folder of its own under the temporary directory, removed at the end.
class ScratchDir {
public:
    ScratchDir() {
        // mkdtemp replaces the trailing XXXXXX in place with a unique name and creates the folder.
        std::string pattern = (std::filesystem::temp_directory_path() / "qvxbench-XXXXXX");
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        path = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        // Errors go into ec so removal never throws from the destructor.
        std::filesystem::remove_all(path, ec);
    }
    std::string File(const char* name) const { return path + "/" + name; }

private:
    std::string path;
};

void OrloWrite(const std::string& path, const std::string& text, size_t piece) {
    orlo::Rijndael cipher;
    cipher.mode = orlo::CipherMode::CBC;
    cipher.SetEncryptKey(Key, 256);
    orlo::ZipWriteStream zip(
        new orlo::CryptWriteStream(new orlo::FileWriteStream(path), true, &cipher, false));
    // With piece 65536 the 16 MiB goes in 256 writes; a piece that does not divide the size leaves
    // a shorter last write.
    for (size_t at = 0; at < text.size(); at += piece) {
        size_t n = std::min(piece, text.size() - at);
        zip.Write(text.data() + at, static_cast<uint32_t>(n));
    }
    zip.Flush(true);
}

size_t OrloRead(const std::string& path, std::vector<char>& out) {
    orlo::Rijndael cipher;
    cipher.mode = orlo::CipherMode::CBC;
    cipher.SetDecryptKey(Key, 256);
    orlo::ZipReadStream zip(
        new orlo::CryptReadStream(new orlo::FileReadStream(path), true, &cipher, false));
    size_t total = 0;
    // Reads until a call gives 0; out is one byte longer than the document, so a result longer
    // than the document would give a count above DocumentSize instead of being cut to it.
    while (uint32_t n = zip.Read(out.data() + total, static_cast<uint32_t>(out.size() - total))) {
        total += n;
    }
    return total;
}

// AES-256-CBC without padding of its own; the input is a whole number of blocks.
void EvpCbc(bool encrypting, const std::vector<uint8_t>& in, std::vector<uint8_t>& out) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    // Leaves room for one block more than the input, which a finishing call may write; with
    // padding off it writes nothing, and an input that is not whole blocks makes the final call
    // fail and throw.
    out.resize(in.size() + 16);
    int n1 = 0;
    int n2 = 0;
    bool ok = EVP_CipherInit_ex(ctx, EVP_aes_256_cbc(), nullptr, Key, ZeroIv, encrypting) == 1 &&
              EVP_CIPHER_CTX_set_padding(ctx, 0) == 1 &&
              EVP_CipherUpdate(ctx, out.data(), &n1, in.data(), static_cast<int>(in.size())) == 1 &&
              EVP_CipherFinal_ex(ctx, out.data() + n1, &n2) == 1;
    // The context is freed before any throw, so it is released on both outcomes.
    EVP_CIPHER_CTX_free(ctx);
    if (!ok) {
        throw std::runtime_error("EVP failed");
    }
    out.resize(static_cast<size_t>(n1 + n2));
}

void PeerWrite(const std::string& path, const std::string& text) {
    // compressBound gives the worst-case size; compress2 then lowers length to what it wrote.
    uLongf length = compressBound(text.size());
    std::vector<uint8_t> compressed(length);
    if (compress2(compressed.data(), &length, reinterpret_cast<const Bytef*>(text.data()),
                  text.size(), Z_DEFAULT_COMPRESSION) != Z_OK) {
        throw std::runtime_error("compress2 failed");
    }
    compressed.resize(length);
    // Zero bytes pad the stream to whole AES blocks, such as 1000 bytes to 1008.
    compressed.resize((length + 15) / 16 * 16, 0);
    std::vector<uint8_t> encrypted;
    EvpCbc(true, compressed, encrypted);
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The file counts as written only after every byte is written and fsync succeeds; the
    // descriptor is closed either way before throwing.
    bool ok =
        fd >= 0 &&
        write(fd, encrypted.data(), encrypted.size()) == static_cast<ssize_t>(encrypted.size()) &&
        fsync(fd) == 0;
    if (fd >= 0) {
        close(fd);
    }
    if (!ok) {
        throw std::runtime_error("writing the file failed");
    }
}

size_t PeerRead(const std::string& path, std::vector<char>& out) {
    int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) {
        throw std::runtime_error("open failed");
    }
    // The file's size comes from seeking to its end; pread then reads from offset 0 regardless of
    // that position.
    std::vector<uint8_t> file(static_cast<size_t>(lseek(fd, 0, SEEK_END)));
    bool ok = pread(fd, file.data(), file.size(), 0) == static_cast<ssize_t>(file.size());
    close(fd);
    if (!ok) {
        throw std::runtime_error("read failed");
    }
    std::vector<uint8_t> compressed;
    EvpCbc(false, file, compressed);
    // uncompress takes out's capacity as length and replaces it with the number of bytes it
    // produced.
    uLongf length = out.size();
    // The zero fill after the zlib stream is left unread, as in the chain.
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &length, compressed.data(),
                   compressed.size()) != Z_OK) {
        throw std::runtime_error("uncompress failed");
    }
    return length;
}

void BM_ChainWrite_Orlo(benchmark::State& state) {
    ScratchDir dir;
    const std::string& text = Document();
    // Range 0 stands for one Write of the whole document.
    size_t piece = state.range(0) == 0 ? text.size() : static_cast<size_t>(state.range(0));
    for (auto _ : state) {
        // Each round rewrites the same file, so the timing includes creating, encrypting and
        // syncing it anew.
        OrloWrite(dir.File("orlo.atx2"), text, piece);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * DocumentSize);
}

void BM_ChainWrite_Peer(benchmark::State& state) {
    ScratchDir dir;
    for (auto _ : state) {
        PeerWrite(dir.File("peer.atx2"), Document());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * DocumentSize);
}

void BM_ChainRead_Orlo(benchmark::State& state) {
    ScratchDir dir;
    // The file is written once before the loop, so only reading is timed.
    OrloWrite(dir.File("orlo.atx2"), Document(), Document().size());
    std::vector<char> out(DocumentSize + 1);
    for (auto _ : state) {
        // A length other than DocumentSize stops the run with an error instead of timing a broken
        // read.
        if (OrloRead(dir.File("orlo.atx2"), out) != DocumentSize) {
            state.SkipWithError("wrong length");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * DocumentSize);
}

void BM_ChainRead_Peer(benchmark::State& state) {
    ScratchDir dir;
    PeerWrite(dir.File("peer.atx2"), Document());
    std::vector<char> out(DocumentSize + 1);
    for (auto _ : state) {
        if (PeerRead(dir.File("peer.atx2"), out) != DocumentSize) {
            state.SkipWithError("wrong length");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * DocumentSize);
}

// Piece size 0: the whole document in one Write; 65,536: the way a streamed save hands it on.
BENCHMARK(BM_ChainWrite_Orlo)->Arg(0)->Arg(65536)->Unit(benchmark::kMillisecond);
// The peer pipeline has no piece size since it compresses the document in one call.
BENCHMARK(BM_ChainWrite_Peer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChainRead_Orlo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChainRead_Peer)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
