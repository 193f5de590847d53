/*
 * Tests the zlib stream pair. ZipWriteStream compresses Write calls into a RecordingWriteStream,
 * whose WriteLog keeps the bytes, write sizes, flushes and destruction, and ZipReadStream inflates
 * from a MemReadStream. zlib's own uncompress, compress2 and inflate act as an independent reader
 * and writer, so each side is checked against zlib as well as against the other. Both streams take
 * ownership of the next stream given to their constructor, which the destruction and death tests
 * check. Errors are compared as StreamError codes through ThrownCode, which gives -1 when nothing
 * is thrown.
 */
#include "orlo/Error.h"
#include "orlo/MemReadStream.h"
#include "orlo/ZipReadStream.h"
#include "orlo/ZipWriteStream.h"
#include "tests/orlo/RecordingWriteStream.h"
#include "tests/orlo/StreamTestHelpers.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using orlo::StreamError;
using orlotest::RecordingWriteStream;
using orlotest::ThrownCode;
using orlotest::WriteLog;

// Compressible text of the given length: words drawn from a small vocabulary.
std::string Text(size_t length, unsigned seed = 1) {
    // Eight entries, matching rng() % 8 below; the last is a multibyte UTF-8 word, so the text is
    // not pure ASCII.
    static const char* const words[] = {
        "stream ", "chain ", "zlib ",   "notepad\n",
        "key ",    "block ", "cipher ", "\xe6\x96\x87\xe5\xad\x97 "};
    // The seed fixes the text, so the same length and seed always give the same string.
    std::mt19937 rng(seed);
    std::string s;
    while (s.size() < length) {
        s += words[rng() % 8];
    }
    // Cutting to length may split a word or a multibyte sequence; only the bytes matter here.
    s.resize(length);
    return s;
}

// Incompressible bytes.
std::string Noise(size_t length, unsigned seed = 2) {
    std::mt19937 rng(seed);
    return orlotest::RandomBytes(length, rng);
}

// Compresses the pieces, one Write each, and flushes deep; returns what reached next.
WriteLog DeflatePieces(const std::vector<std::string>& pieces) {
    WriteLog log;
    // The ZipWriteStream owns the recorder, and log is declared first so it outlives both.
    orlo::ZipWriteStream zip(new RecordingWriteStream(log));
    for (const auto& piece : pieces) {
        zip.Write(piece.data(), static_cast<uint32_t>(piece.size()));
    }
    // The deep flush completes the zlib stream, so the returned bytes form one whole stream.
    zip.Flush(true);
    return log;
}

std::string Deflate(const std::string& text) {
    return DeflatePieces({text}).bytes;
}

// zlib's one-call inflate, as the independent reader of our output.
std::string Uncompress(const std::string& compressed, size_t expectedLength) {
    // One spare byte beyond the expected length lets output that is one byte too long come back
    // and fail the comparison. Output longer still makes uncompress fail, and the result is then
    // empty.
    std::string out(expectedLength + 1, '\0');
    uLongf outLength = out.size();
    int r = uncompress(reinterpret_cast<Bytef*>(out.data()), &outLength,
                       reinterpret_cast<const Bytef*>(compressed.data()), compressed.size());
    EXPECT_EQ(r, Z_OK);
    out.resize(r == Z_OK ? outLength : 0);
    return out;
}

std::string Compress2(const std::string& text, int level) {
    // compressBound gives the worst-case size, and the resize keeps only what compress2 wrote.
    uLongf length = compressBound(text.size());
    std::string out(length, '\0');
    EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(out.data()), &length,
                        reinterpret_cast<const Bytef*>(text.data()), text.size(), level),
              Z_OK);
    out.resize(length);
    return out;
}

// Reads a ZipReadStream over the bytes in pieces of readSize until it returns 0.
std::string InflateAll(const std::string& compressed, uint32_t readSize = 4096) {
    orlo::ZipReadStream zip(
        new orlo::MemReadStream(compressed.data(), static_cast<uint32_t>(compressed.size())));
    std::string out;
    std::vector<char> buffer(readSize);
    for (;;) {
        uint32_t n = zip.Read(buffer.data(), readSize);
        if (n == 0) {
            return out;
        }
        // The extra Read happens only after a short read, and it must return 0; its result is
        // discarded, and the loop then reads once more and should get 0 again.
        EXPECT_TRUE(n == readSize || zip.Read(buffer.data(), readSize) == 0)
            << "a short read before the end";
        out.append(buffer.data(), n);
    }
}

// A memory source that reports its own destruction.
class TrackedReadStream : public orlo::MemReadStream {
public:
    // Keeps a reference to the caller's flag, so the flag has to outlive this stream.
    TrackedReadStream(const std::string& bytes, bool& destroyed_)
        : MemReadStream(bytes.data(), static_cast<uint32_t>(bytes.size())), destroyed(destroyed_) {}
    ~TrackedReadStream() override { destroyed = true; }

private:
    bool& destroyed;
};

TEST(ZipWriteStreamTest, AbcStartsWithTheZlibHeaderAndInflatesBack) {
    std::string z = Deflate("abc");
    ASSERT_GE(z.size(), 2u);
    // 0x78 0x9C is the zlib header for a 32 KiB window at the default level.
    EXPECT_EQ(static_cast<unsigned char>(z[0]), 0x78);
    EXPECT_EQ(static_cast<unsigned char>(z[1]), 0x9c);
    EXPECT_EQ(Uncompress(z, 3), "abc");
}

TEST(ZipWriteStreamTest, ZeroByteWriteProducesNothing) {
    WriteLog log;
    {
        orlo::ZipWriteStream zip(new RecordingWriteStream(log));
        // A zero-length Write before any data must not reach next at all.
        zip.Write("", 0);
        EXPECT_TRUE(log.writes.empty());
        zip.Write("abc", 3);
        // A deflate call here would add a second sync flush (or fail on no input).
        zip.Write(nullptr, 0);
        zip.Flush(true);
    }
    // Byte-for-byte equality with a plain Write of "abc" shows that the two zero-length Writes
    // left no trace.
    EXPECT_EQ(log.bytes, Deflate("abc"));
}

TEST(ZipWriteStreamTest, OneWriteAndTenWritesDifferButInflateTheSame) {
    std::string text = Text(5000);
    std::vector<std::string> tenPieces;
    for (size_t i = 0; i < 10; ++i) {
        tenPieces.push_back(text.substr(i * 500, 500));
    }
    std::string one = Deflate(text);
    std::string ten = DeflatePieces(tenPieces).bytes;
    // Each Write ends in its own sync flush, so ten Writes give different bytes from one Write of
    // the same text.
    EXPECT_NE(one, ten);
    EXPECT_EQ(Uncompress(one, text.size()), text);
    EXPECT_EQ(Uncompress(ten, text.size()), text);
    // Ten sync-flushed segments in one stream must read back as one text.
    EXPECT_EQ(InflateAll(ten), text);
}

// Every Write ends in a sync flush: the output so far ends with the empty stored block
// 00 00 FF FF, so a reader can take everything written up to that point.
TEST(ZipWriteStreamTest, EveryWriteEndsAtAFlushPoint) {
    WriteLog log;
    orlo::ZipWriteStream zip(new RecordingWriteStream(log));
    std::string text = Text(3000);
    zip.Write(text.data(), static_cast<uint32_t>(text.size()));
    zip.Write("more", 4);
    zip.Flush(true);
    z_stream zs{};
    ASSERT_EQ(inflateInit(&zs), Z_OK);
    // Exactly the expected size: a longer result cannot fit, and a shorter one leaves NULs that
    // fail the comparison.
    std::string out(text.size() + 4, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(log.bytes.data());
    zs.avail_in = static_cast<uInt>(log.bytes.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    // Z_STREAM_END means the whole stream, trailer included, was consumed in this one call.
    EXPECT_EQ(inflate(&zs, Z_SYNC_FLUSH), Z_STREAM_END);
    inflateEnd(&zs);
    EXPECT_EQ(out, text + "more");
}

struct LargeCase {
    const char* name;
    std::string data;
    std::vector<size_t> pieceSizes; // cycled over the data
};

class ZipLargeInputTest : public testing::TestWithParam<LargeCase> {};

// Inputs whose output crosses the 65,536-byte buffer: next gets full buffers and one
// shorter final piece; zlib's own inflate and ZipReadStream both get the input back.
TEST_P(ZipLargeInputTest, CrossesTheBufferAndRoundTrips) {
    const std::string& data = GetParam().data;
    std::vector<std::string> pieces;
    size_t at = 0;
    // Piece sizes repeat in order and substr shortens the last piece to what remains, so
    // RandomOddPieces goes 1, 65536, 7, 70000, 1, 65536 and so on.
    for (size_t i = 0; at < data.size(); ++i) {
        size_t n = GetParam().pieceSizes[i % GetParam().pieceSizes.size()];
        pieces.push_back(data.substr(at, n));
        at += n;
    }
    WriteLog log = DeflatePieces(pieces);
    ASSERT_FALSE(log.writes.empty());
    // Every write to next except the last must be exactly one full buffer.
    for (size_t i = 0; i + 1 < log.writes.size(); ++i) {
        EXPECT_EQ(log.writes[i], orlo::ZipWriteStream::BufferSize) << "write " << i;
    }
    EXPECT_LE(log.writes.back(), orlo::ZipWriteStream::BufferSize);
    EXPECT_EQ(Uncompress(log.bytes, data.size()), data);
    for (uint32_t readSize : {1u, 1000u, 65536u, 1u << 21}) {
        // Byte-at-a-time reads are skipped only for the two text inputs above 300,000 bytes;
        // RandomOneWrite has exactly 300,000 and still runs them. The 2 MiB read size exceeds
        // every input.
        if (readSize == 1 && data.size() > 300000) {
            continue;
        }
        EXPECT_EQ(InflateAll(log.bytes, readSize), data) << "read size " << readSize;
    }
}

// Noise and Text run while the parameters are built, before any test starts. In the last row,
// 65,536 incompressible bytes plus the zlib header, block headers and trailer come out longer than
// one buffer, so even that row crosses it.
INSTANTIATE_TEST_SUITE_P(
    Inputs, ZipLargeInputTest,
    testing::Values(LargeCase{"RandomOneWrite", Noise(300000), {300000}},
                    LargeCase{"RandomOddPieces", Noise(200000), {1, 65536, 7, 70000}},
                    LargeCase{"TextOneWrite", Text(1 << 20), {1 << 20}},
                    LargeCase{"TextSmallPieces", Text(400000), {100, 3000}},
                    LargeCase{"ExactlyOneBufferOfStored", Noise(65536), {65536}}),
    [](const testing::TestParamInfo<LargeCase>& info) { return std::string(info.param.name); });

TEST(ZipWriteStreamTest, SecondFlushThrowsCode10AndWritesNothing) {
    WriteLog log;
    orlo::ZipWriteStream zip(new RecordingWriteStream(log));
    zip.Write("abc", 3);
    zip.Flush(true);
    std::string written = log.bytes;
    size_t flushes = log.flushes.size();
    // Once the deep flush has ended the zlib stream, a second Flush throws InvalidStream and sends
    // neither bytes nor a flush to next.
    EXPECT_EQ(ThrownCode([&] { zip.Flush(true); }), StreamError::InvalidStream);
    EXPECT_EQ(log.bytes, written);
    EXPECT_EQ(log.flushes.size(), flushes);
}

TEST(ZipWriteStreamTest, WriteAfterFlushThrowsCode10AndWritesNothing) {
    WriteLog log;
    orlo::ZipWriteStream zip(new RecordingWriteStream(log));
    zip.Write("abc", 3);
    zip.Flush(true);
    std::string written = log.bytes;
    EXPECT_EQ(ThrownCode([&] { zip.Write("def", 3); }), StreamError::InvalidStream);
    // Unlike before the flush, even a zero-length Write now throws.
    EXPECT_EQ(ThrownCode([&] { zip.Write("", 0); }), StreamError::InvalidStream);
    EXPECT_EQ(log.bytes, written);
    // The bytes from before the failed Writes still form one complete stream.
    EXPECT_EQ(Uncompress(log.bytes, 3), "abc");
}

// The stream always owns next, so even a shallow flush reaches it, with the same flag.
TEST(ZipWriteStreamTest, FlushPassesOnWithTheSameDeepFlag) {
    for (bool deep : {false, true}) {
        WriteLog log;
        orlo::ZipWriteStream zip(new RecordingWriteStream(log));
        // Flush with no Write at all still emits a complete empty stream and passes deep on
        // unchanged.
        zip.Flush(deep);
        ASSERT_EQ(log.flushes.size(), 1u);
        EXPECT_EQ(log.flushes[0], deep);
        EXPECT_EQ(Uncompress(log.bytes, 0), "");
    }
}

TEST(ZipWriteStreamTest, DestructionDeletesNextAndWritesNothingMore) {
    WriteLog log;
    {
        orlo::ZipWriteStream zip(new RecordingWriteStream(log));
        std::string text = Text(1000);
        zip.Write(text.data(), static_cast<uint32_t>(text.size()));
        EXPECT_TRUE(zip.IsOpen());
    }
    EXPECT_TRUE(log.destroyed);
    // Destruction without Flush deletes next but does not flush it.
    EXPECT_TRUE(log.flushes.empty());
    // Only what the sync flush of the one Write produced.
    EXPECT_LE(log.writes.size(), 1u);
}

TEST(ZipReadStreamTest, ReadReturnsTheLengthThenZero) {
    std::string z = Deflate("hello, chain");
    orlo::ZipReadStream zip(new orlo::MemReadStream(z.data(), static_cast<uint32_t>(z.size())));
    char buffer[100];
    // A zero-size Read returns 0 without ending the stream, and the next Read still gets all 12
    // bytes.
    EXPECT_EQ(zip.Read(buffer, 0), 0u);
    ASSERT_EQ(zip.Read(buffer, sizeof buffer), 12u);
    EXPECT_EQ(std::string(buffer, 12), "hello, chain");
    // At the end, each further Read keeps returning 0.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(zip.Read(buffer, sizeof buffer), 0u);
    }
}

TEST(ZipReadStreamTest, ReadsCompress2OutputAtEveryLevel) {
    std::string text = Text(150000, 7);
    for (int level : {0, 1, 6, 9}) {
        // Level 0 gives only stored blocks and the higher levels compressed ones, so the reader is
        // checked on both kinds.
        EXPECT_EQ(InflateAll(Compress2(text, level), 5000), text) << "level " << level;
    }
    // An empty input makes a stream that reads back as nothing.
    EXPECT_EQ(InflateAll(Compress2("", 6)), "");
}

TEST(ZipReadStreamTest, TrailingBytesAfterTheStreamAreIgnored) {
    std::string text = Text(3000);
    std::string z = Deflate(text);
    // The reader stops at the end of the zlib stream and ignores what follows, whether zeros or
    // random bytes.
    EXPECT_EQ(InflateAll(z + std::string(15, '\0')), text);
    EXPECT_EQ(InflateAll(z + Noise(100000)), text);
}

// Cut anywhere before its end, the stream throws 13: no hang, no 0 as if it had ended.
TEST(ZipReadStreamTest, TruncatedStreamThrows13AtEveryCut) {
    std::string text = Text(20000) + Noise(5000);
    std::string z = Deflate(text);
    // Cuts go byte by byte in the first and last 64 bytes and in steps of 97 between. Cut 0 gives
    // an empty input, and the whole stream is never among the cuts.
    for (size_t cut = 0; cut < z.size(); cut += (cut < 64 || cut + 64 > z.size()) ? 1 : 97) {
        std::string part = z.substr(0, cut);
        EXPECT_EQ(ThrownCode([&] { InflateAll(part); }), StreamError::DecompressFailed)
            << "cut at " << cut;
    }
}

TEST(ZipReadStreamTest, DamagedStreamsThrow13) {
    std::string text = Text(5000);
    std::string z = Deflate(text);
    std::string wrongHeader = z;
    // Changing the first byte makes the zlib header check fail.
    wrongHeader[0] = 0x79;
    std::string wrongAdler = z;
    // A zlib stream ends with its Adler-32 checksum, so flipping one bit of the last byte breaks
    // that check.
    wrongAdler.back() ^= 0x01;
    std::string gzip = "\x1f\x8b\x08\x00\x00\x00\x00\x00";
    // Eight bytes placed before a valid stream, all zeros and random bytes: each must be rejected
    // with DecompressFailed rather than read as data.
    for (const std::string& bad :
         {wrongHeader, wrongAdler, gzip + z, std::string(64, '\0'), Noise(4096)}) {
        EXPECT_EQ(ThrownCode([&] { InflateAll(bad); }), StreamError::DecompressFailed);
    }
}

TEST(ZipReadStreamTest, SkipPastTheEndThrows4) {
    std::string z = Deflate("abcdefgh");
    orlo::ZipReadStream zip(new orlo::MemReadStream(z.data(), static_cast<uint32_t>(z.size())));
    char buffer[5];
    ASSERT_EQ(zip.Read(buffer, 5), 5u);
    // Only three bytes remain after reading five, so skipping five throws NotEnoughData.
    EXPECT_EQ(ThrownCode([&] { zip.Skip(5); }), StreamError::NotEnoughData);

    orlo::ZipReadStream again(new orlo::MemReadStream(z.data(), static_cast<uint32_t>(z.size())));
    // Skipping six of the eight bytes leaves "gh", and a Read of five returns only those two.
    again.Skip(6);
    ASSERT_EQ(again.Read(buffer, 5), 2u);
    EXPECT_EQ(std::string(buffer, 2), "gh");
}

TEST(ZipStreamTest, PositionOperationsThrow8) {
    std::string z = Deflate("abc");
    orlo::ZipReadStream reader(new orlo::MemReadStream(z.data(), static_cast<uint32_t>(z.size())));
    WriteLog log;
    orlo::ZipWriteStream writer(new RecordingWriteStream(log));
    // Each call sits in its own lambda so that ThrownCode sees every throw separately, and the
    // index in the message names the failing call. IsEnd is unsupported on the reader too.
    const std::vector<std::function<void()>> calls = {
        [&] { reader.Tell(); },
        [&] { reader.Size(); },
        [&] { reader.Seek(0, orlo::SeekOrigin::Begin); },
        [&] { reader.IsEnd(); },
        [&] { writer.Tell(); },
        [&] { writer.Size(); },
        [&] { writer.Seek(0, orlo::SeekOrigin::Current); },
    };
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(ThrownCode(calls[i]), StreamError::NotSupported) << "call " << i;
    }
}

TEST(ZipReadStreamTest, OwnsNextAndIsOpenThroughIt) {
    bool destroyed = false;
    std::string z = Deflate("abc");
    {
        orlo::ZipReadStream zip(new TrackedReadStream(z, destroyed));
        EXPECT_TRUE(zip.IsOpen());
    }
    // Leaving the scope deletes the TrackedReadStream through the ZipReadStream.
    EXPECT_TRUE(destroyed);
}

// Runs `body` with the address space capped and the heap used up but for one 4 KiB block, so
// zlib's first allocation (its state, larger than that) fails while a small error message
// still fits. Meant for a death-test child only: the process cannot recover its heap.
[[noreturn]] void RunWithHeapExhausted(const std::function<bool()>& body) {
    long pages = 0;
    // The first field of statm is the process's whole virtual size in pages.
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld", &pages) != 1) {
            pages = 0;
        }
        std::fclose(statm);
    }
    if (pages == 0) {
        // Exit code 2 marks a set-up failure, which the parent sees as neither 0 nor the body's 1.
        _exit(2);
    }
    std::vector<void*> blocks;
    // Reserving first keeps push_back from allocating once the heap is full; up to 65,536 blocks
    // of 4 KiB, 256 MiB in all, may be taken.
    blocks.reserve(1 << 16);
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max =
        static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (16u << 20);
    if (setrlimit(RLIMIT_AS, &limit) != 0) {
        _exit(2);
    }
    while (blocks.size() < blocks.capacity()) {
        void* p = std::malloc(4096);
        if (p == nullptr) {
            break;
        }
        blocks.push_back(p);
    }
    // A full vector means the heap never ran out, so the test cannot work and exits with the
    // set-up code.
    if (blocks.size() == blocks.capacity()) {
        _exit(2);
    }
    // Freeing the last block leaves one 4 KiB hole for small allocations after zlib's allocation
    // has failed.
    std::free(blocks.back());
    // _exit skips destructors and atexit handlers, which could need memory the process no longer
    // has.
    _exit(body() ? 0 : 1);
}

// A failed zlib set-up throws 11, and the next stream handed to the constructor is deleted
// all the same: the chain below never leaks.
TEST(ZipStreamDeathTest, FailedInitialisationThrows11AndStillDeletesNext) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "an address-space cap does not work with AddressSanitizer's shadow memory";
#endif
    // The threadsafe style runs the child as a fresh execution of the test binary instead of a
    // plain fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            WriteLog log;
            auto* bottom = new RecordingWriteStream(log);
            RunWithHeapExhausted([&] {
                // The next stream was allocated before the heap ran out, and the constructor must
                // delete it even when set-up fails.
                try {
                    orlo::ZipWriteStream zip(bottom);
                } catch (const StreamError& e) {
                    return e.code == StreamError::ZlibInitFailed && log.destroyed;
                }
                // Reaching this line means construction succeeded, which counts as a failed check.
                return false;
            });
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EXIT(
        {
            bool destroyed = false;
            std::string z = "x";
            auto* bottom = new TrackedReadStream(z, destroyed);
            RunWithHeapExhausted([&] {
                try {
                    // The read side gets the same check with a one-byte source.
                    orlo::ZipReadStream zip(bottom);
                } catch (const StreamError& e) {
                    return e.code == StreamError::ZlibInitFailed && destroyed;
                }
                return false;
            });
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
