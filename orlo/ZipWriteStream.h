// The deflating layer of a writing chain: compresses what it is given into a zlib stream
// on next, ending every Write with a sync flush; Flush finishes the stream.
#pragma once

#include "orlo/DataWriteStream.h"

#include <zlib.h>

namespace orlo {

class ZipWriteStream : public DataWriteStream {
public:
    static constexpr uint32_t BufferSize = 65536;

    // Always owns next, from this moment on, even when the constructor throws.
    explicit ZipWriteStream(DataWriteStream* next);
    ~ZipWriteStream() override;

    // After Flush the compressor is gone: Write and a second Flush throw StreamError 10.
    void Write(const void* source, uint32_t n) override;
    void Flush(bool deep) override;
    void Seek(int32_t offset, SeekOrigin origin) override;
    uint32_t Tell() override;
    uint32_t Size() override;
    bool IsOpen() override;

private:
    void WriteFullBuffer();

    z_stream zs;
    unsigned char output[BufferSize];
    bool finished = false;
};

} // namespace orlo
