// Reads from a block of memory the caller keeps alive; the bottom of a chain built over
// bytes already in memory.
#pragma once

#include "orlo/DataReadStream.h"

namespace orlo {

class MemReadStream : public DataReadStream {
public:
    MemReadStream(const void* data, uint32_t size);

    uint32_t Read(void* destination, uint32_t n) override;
    uint32_t Size() override;
    void Seek(int32_t offset, SeekOrigin origin) override;
    void Skip(uint32_t n) override;
    uint32_t Tell() override;
    bool IsOpen() override;

private:
    const unsigned char* data;
    uint32_t size;
    uint32_t position = 0;
};

} // namespace orlo
