// The inflating layer of a reading chain: delivers the bytes of the zlib stream read from
// next. A stream that does not inflate (damaged data, a wrong key below) is StreamError 13.
#pragma once

#include "orlo/DataReadStream.h"

#include <zlib.h>

namespace orlo {

class ZipReadStream : public DataReadStream {
public:
    static constexpr uint32_t BufferSize = 65536;

    // Always owns next, from this moment on, even when the constructor throws.
    explicit ZipReadStream(DataReadStream* next);
    ~ZipReadStream() override;

    uint32_t Read(void* destination, uint32_t n) override;
    uint32_t Size() override;
    void Seek(int32_t offset, SeekOrigin origin) override;
    uint32_t Tell() override;
    bool IsOpen() override;

private:
    z_stream zs;
    unsigned char input[BufferSize];
};

} // namespace orlo
