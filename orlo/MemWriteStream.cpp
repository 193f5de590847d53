/*
 * An in-memory output stream: a heap buffer with a capacity, a length (the highest byte written)
 * and a cursor that may sit anywhere up to length. Write grows the buffer through Reserve when the
 * cursor plus the request would pass capacity. Seek never moves the cursor beyond length.
 */
#include "orlo/MemWriteStream.h"

#include "orlo/Error.h"

#include <cstring>
#include <new>

namespace orlo {

MemWriteStream::MemWriteStream()
    : buffer(new unsigned char[InitialCapacity]), ownsBuffer(true), capacity(InitialCapacity),
      length(0), position(0) {}

MemWriteStream::~MemWriteStream() {
    if (ownsBuffer) {
        delete[] buffer;
    }
}

void MemWriteStream::CheckOpen() const {
    if (buffer == nullptr) {
        throw StreamError(StreamError::InvalidStream);
    }
}

void MemWriteStream::Write(const void* source, uint32_t n) {
    CheckOpen();
    // Written as a subtraction so the comparison itself cannot overflow; position never exceeds
    // capacity.
    if (capacity - position < n) {
        // position + n may not fit in 32 bits; such a request cannot be met.
        if (n > UINT32_MAX - position) {
            throw std::bad_alloc();
        }
        Reserve(position + n);
    }
    if (n > 0) {
        std::memcpy(buffer + position, source, n);
    }
    // After a seek backwards, writing overwrites existing bytes, and length grows only if the
    // cursor passes it.
    position += n;
    if (length < position) {
        length = position;
    }
}

void MemWriteStream::Reserve(uint32_t required) {
    // Doubling in 32 bits stops at 2^31; anything larger fails instead of wrapping.
    constexpr uint32_t maxCapacity = 0x80000000u;
    if (required > maxCapacity) {
        throw std::bad_alloc();
    }
    // Capacity doubles from the current size: 65,536 with 200,000 required goes to 131,072 and
    // then 262,144.
    uint32_t newCapacity = capacity * 2;
    while (newCapacity < required) {
        newCapacity *= 2;
    }
    unsigned char* block = new unsigned char[newCapacity];
    if (buffer != nullptr) {
        // The whole old capacity is copied, which includes every written byte.
        std::memcpy(block, buffer, capacity);
    }
    if (ownsBuffer) {
        delete[] buffer;
    }
    // Any pointer taken from Data() before this point no longer refers to the stream's buffer.
    buffer = block;
    ownsBuffer = true;
    capacity = newCapacity;
}

void MemWriteStream::Flush(bool /*deep*/) {
    CheckOpen();
}

void MemWriteStream::Seek(int32_t offset, SeekOrigin origin) {
    CheckOpen();
    switch (origin) {
    case SeekOrigin::Begin:
        if (offset >= 0 && static_cast<uint32_t>(offset) <= length) {
            position = static_cast<uint32_t>(offset);
            return;
        }
        break;
    case SeekOrigin::Current: {
        // Negative offsets work through unsigned wrap: position 10 and offset -4 give 6. A move
        // before the start wraps to a value above length and fails.
        uint32_t target = position + static_cast<uint32_t>(offset);
        if (target <= length) {
            position = target;
            return;
        }
        break;
    }
    case SeekOrigin::End:
        // Only offsets from 0 down to -length are accepted: length 100 and -30 give 70.
        if (offset <= 0 && -static_cast<int64_t>(offset) <= length) {
            position = length - static_cast<uint32_t>(-static_cast<int64_t>(offset));
            return;
        }
        break;
    }
    throw StreamError(StreamError::SeekFailed);
}

uint32_t MemWriteStream::Tell() {
    CheckOpen();
    return position;
}

uint32_t MemWriteStream::Size() {
    CheckOpen();
    return length;
}

bool MemWriteStream::IsOpen() {
    return buffer != nullptr;
}

} // namespace orlo
