/*
 * Reads from a caller-owned byte block with a 32-bit cursor. It never copies or frees the block,
 * and it needs no opening step.
 */
#include "orlo/MemReadStream.h"

#include "orlo/Error.h"

#include <cstring>

namespace orlo {

MemReadStream::MemReadStream(const void* data_, uint32_t size_)
    : data(static_cast<const unsigned char*>(data_)), size(size_) {}

uint32_t MemReadStream::Read(void* destination, uint32_t n) {
    // Short reads are clamped, not errors: size 10, position 8 and n 5 read 2 bytes.
    uint32_t m = size - position < n ? size - position : n;
    if (m > 0) {
        std::memcpy(destination, data + position, m);
        position += m;
    }
    return m;
}

uint32_t MemReadStream::Size() {
    return size;
}

void MemReadStream::Seek(int32_t offset, SeekOrigin origin) {
    // 64-bit arithmetic keeps offsets from wrapping, and the end itself is a valid target.
    int64_t base = origin == SeekOrigin::Begin     ? 0
                   : origin == SeekOrigin::Current ? position
                                                   : size;
    int64_t target = base + offset;
    if (target < 0 || target > size) {
        throw StreamError(StreamError::SeekFailed);
    }
    position = static_cast<uint32_t>(target);
}

void MemReadStream::Skip(uint32_t n) {
    // Unlike Read, skipping past the end throws and leaves the position unchanged.
    if (size - position < n) {
        throw StreamError(StreamError::NotEnoughData);
    }
    position += n;
}

uint32_t MemReadStream::Tell() {
    return position;
}

bool MemReadStream::IsOpen() {
    return true;
}

} // namespace orlo
