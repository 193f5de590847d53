/*
 * Tests the in-memory read and write streams and CopyStream, which moves everything from a read
 * stream into a write stream. MemWriteStream starts with 65536 bytes of capacity, doubles it until
 * a write fits, keeps Size at the highest byte ever written and throws std::bad_alloc beyond 2
 * GiB; seek errors raise StreamError code 5. A local RecordingWriteStream logs each write length,
 * showing that CopyStream writes full 8192-byte pieces and then one shorter final write, which is
 * empty when the size is zero or a multiple of 8192.
 */
#include "orlo/CopyStream.h"
#include "orlo/Error.h"
#include "orlo/MemReadStream.h"
#include "orlo/MemWriteStream.h"

#include <gtest/gtest.h>
#include <new>
#include <numeric>
#include <vector>

using orlo::MemReadStream;
using orlo::MemWriteStream;
using orlo::SeekOrigin;
using orlo::StreamError;

TEST(MemWriteStreamTest, OneLargeWriteDoublesTheCapacity) {
    std::vector<unsigned char> input(70000);
    // The unsigned char values wrap at 256, giving a repeating 0 to 255 pattern, so a misplaced
    // byte shows up in the comparison.
    std::iota(input.begin(), input.end(), 0);
    MemWriteStream m;
    EXPECT_EQ(m.Capacity(), 65536u);
    m.Write(input.data(), 70000);
    // 70000 does not fit in 65536, and one doubling to 131072 is enough.
    EXPECT_EQ(m.Capacity(), 131072u);
    EXPECT_EQ(m.Size(), 70000u);
    EXPECT_EQ(m.Tell(), 70000u);
    EXPECT_TRUE(std::equal(input.begin(), input.end(), m.Data()));
}

TEST(MemWriteStreamTest, GrowthDoublesUntilTheRequestFits) {
    MemWriteStream m;
    std::vector<unsigned char> big(300000, 7);
    m.Write("ab", 2);
    // The space needed is 2 + 300000 = 300002 bytes, which takes three doublings.
    m.Write(big.data(), static_cast<uint32_t>(big.size()));
    EXPECT_EQ(m.Capacity(), 524288u); // 65,536 -> 131,072 -> 262,144 -> 524,288
    EXPECT_EQ(m.Data()[0], 'a');
    // Index 300001 is the last byte of big, shifted by the 2 bytes written first.
    EXPECT_EQ(m.Data()[300001], 7);
}

TEST(MemWriteStreamTest, SeekRules) {
    struct Case {
        int32_t offset;
        SeekOrigin origin;
        int64_t expected; // -1: code 5, position unchanged at 10
    } cases[] = {
        {0, SeekOrigin::End, 10},      {-11, SeekOrigin::End, -1},     {-10, SeekOrigin::End, 0},
        {1, SeekOrigin::End, -1},      {11, SeekOrigin::Begin, -1},    {10, SeekOrigin::Begin, 10},
        {-1, SeekOrigin::Begin, -1},   {-3, SeekOrigin::Current, 7},   {1, SeekOrigin::Current, -1},
        {-10, SeekOrigin::Current, 0}, {-11, SeekOrigin::Current, -1},
    };
    // Each case starts fresh with Size and Tell at 10; a target must lie in 0 to 10, so -3 from
    // Current gives 7 while 1 from End gives 11 and is rejected.
    for (const auto& c : cases) {
        MemWriteStream m;
        m.Write("0123456789", 10);
        if (c.expected < 0) {
            try {
                m.Seek(c.offset, c.origin);
                ADD_FAILURE() << "seek " << c.offset << " from " << int(c.origin);
            } catch (const StreamError& e) {
                EXPECT_EQ(e.code, 5);
            }
            // A rejected seek must leave the position at 10.
            EXPECT_EQ(m.Tell(), 10u);
        } else {
            m.Seek(c.offset, c.origin);
            EXPECT_EQ(m.Tell(), static_cast<uint32_t>(c.expected))
                << "seek " << c.offset << " from " << int(c.origin);
        }
    }
}

TEST(MemWriteStreamTest, OverwriteKeepsTheHighWaterMark) {
    MemWriteStream m;
    m.Write("0123456789", 10);
    m.Seek(2, SeekOrigin::Begin);
    m.Write("ab", 2);
    EXPECT_EQ(m.Size(), 10u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.Data()), 10), "01ab456789");
    // One before the end is 9; writing 3 bytes reaches 12 and raises Size past the old 10.
    m.Seek(-1, SeekOrigin::End);
    m.Write("XYZ", 3);
    EXPECT_EQ(m.Size(), 12u);
}

TEST(MemWriteStreamTest, GrowthBeyondTwoGibibytesFails) {
    MemWriteStream m;
    // 0x80000001 is one byte over 2 GiB; both requests must throw.
    EXPECT_THROW(m.Reserve(0x80000001u), std::bad_alloc);
    EXPECT_THROW(m.Reserve(0xFFFFFFFFu), std::bad_alloc);
    EXPECT_EQ(m.Capacity(), 65536u); // nothing changed
    m.Write("x", 1);
    // A write whose end does not fit in 32 bits cannot be met either (and must not wrap).
    EXPECT_THROW(m.Write("y", 0xFFFFFFFFu), std::bad_alloc);
    // The failed write leaves Size at the single byte written before it.
    EXPECT_EQ(m.Size(), 1u);
}

TEST(MemReadStreamTest, ReadsSeeksAndSkips) {
    const char data[] = "hello world";
    MemReadStream r(data, 11);
    char buf[8];
    EXPECT_EQ(r.Read(buf, 5), 5u);
    r.Skip(1);
    // After reading 5 bytes and skipping 1, only 5 of the 11 bytes remain, so a request for 8
    // returns 5.
    EXPECT_EQ(r.Read(buf, 8), 5u);
    EXPECT_EQ(std::string(buf, 5), "world");
    EXPECT_TRUE(r.IsEnd());
    EXPECT_EQ(r.Read(buf, 8), 0u);
    try {
        // Skipping past the end throws code 4, whereas Read at the end just returns 0.
        r.Skip(1);
        FAIL();
    } catch (const StreamError& e) {
        EXPECT_EQ(e.code, 4);
    }
    // Twelve before the end of the 11-byte buffer would be before byte 0.
    EXPECT_THROW(r.Seek(-12, SeekOrigin::End), StreamError);
    r.Seek(-5, SeekOrigin::End);
    EXPECT_EQ(r.Tell(), 6u);
}

namespace {

// Records the size of every write handed to it.
class RecordingWriteStream : public orlo::DataWriteStream {
public:
    // Appends the bytes and logs the length; Flush and Seek do nothing, and Tell and Size both
    // report the bytes stored.
    void Write(const void* p, uint32_t n) override {
        writes.push_back(n);
        bytes.append(static_cast<const char*>(p), n);
    }
    void Flush(bool) override {}
    void Seek(int32_t, SeekOrigin) override {}
    uint32_t Tell() override { return static_cast<uint32_t>(bytes.size()); }
    uint32_t Size() override { return static_cast<uint32_t>(bytes.size()); }
    bool IsOpen() override { return true; }

    std::vector<uint32_t> writes;
    std::string bytes;
};

} // namespace

TEST(CopyStreamTest, EmptySourceMakesOneEmptyWrite) {
    // A null pointer with length 0 is an empty source; CopyStream still calls Write once, with 0,
    // and returns 0.
    MemReadStream empty(nullptr, 0);
    RecordingWriteStream out;
    EXPECT_EQ(orlo::CopyStream(empty, out), 0u);
    EXPECT_EQ(out.writes, std::vector<uint32_t>{0});
}

TEST(CopyStreamTest, CopiesInPiecesOfEightKibibytes) {
    struct Case {
        uint32_t size;
        std::vector<uint32_t> writes;
    } cases[] = {
        {100, {100}},
        {8192, {8192, 0}},
        {20000, {8192, 8192, 3616}},
    };
    // 100 bytes go in one write; 8192 bytes are followed by an empty write; 20000 bytes split as
    // 8192 + 8192 + 3616.
    for (const auto& c : cases) {
        std::string data(c.size, '\0');
        for (uint32_t i = 0; i < c.size; ++i) {
            // Multiplying by 31 varies the bytes, so a dropped or reordered piece shows up in the
            // byte comparison.
            data[i] = static_cast<char>(i * 31);
        }
        MemReadStream in(data.data(), c.size);
        RecordingWriteStream out;
        EXPECT_EQ(orlo::CopyStream(in, out), c.size);
        EXPECT_EQ(out.writes, c.writes) << c.size;
        EXPECT_EQ(out.bytes, data);
    }
}

TEST(CopyStreamTest, IntoMemoryStream) {
    std::string data(100000, 'q');
    MemReadStream in(data.data(), 100000);
    MemWriteStream out;
    // 100000 bytes exceed the initial 65536 capacity, so the copy also goes through the write
    // stream's growth.
    EXPECT_EQ(orlo::CopyStream(in, out), 100000u);
    EXPECT_EQ(out.Size(), 100000u);
}
