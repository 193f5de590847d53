// Writes into a growable memory buffer (65,536 bytes at first, doubling as needed).
#pragma once

#include "orlo/DataWriteStream.h"

namespace orlo {

class MemWriteStream : public DataWriteStream {
public:
    static constexpr uint32_t InitialCapacity = 65536;

    MemWriteStream();
    ~MemWriteStream() override;

    void Write(const void* source, uint32_t n) override;
    void Flush(bool deep) override;
    void Seek(int32_t offset, SeekOrigin origin) override;
    uint32_t Tell() override;
    uint32_t Size() override;
    bool IsOpen() override;
    // Grows the buffer to at least `required` bytes; beyond 2^31 bytes throws std::bad_alloc.
    virtual void Reserve(uint32_t required);

    // The first Size() bytes are the data written; valid until the buffer grows.
    const unsigned char* Data() const { return buffer; }
    uint32_t Capacity() const { return capacity; }

private:
    void CheckOpen() const;

    unsigned char* buffer;
    bool ownsBuffer;
    uint32_t capacity;
    uint32_t length;
    uint32_t position;
};

} // namespace orlo
