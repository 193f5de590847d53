// The abstract input stream of a chain.
#pragma once

#include "orlo/SeekOrigin.h"
#include "orlo/StreamChainUtil.h"

#include <cstdint>

namespace orlo {

class DataReadStream : public StreamChainUtil<DataReadStream> {
public:
    ~DataReadStream() override;

    // Delivers at most n bytes; 0 only at the end of the data.
    virtual uint32_t Read(void* destination, uint32_t n) = 0;
    virtual uint32_t Size() = 0;
    virtual void Seek(int32_t offset, SeekOrigin origin) = 0;
    // Base: n single-byte reads; a short one throws StreamError 4.
    virtual void Skip(uint32_t n);
    virtual uint32_t Tell() = 0;
    virtual bool IsOpen() = 0;
    // Base: Tell equals Size.
    virtual bool IsEnd();

protected:
    explicit DataReadStream(DataReadStream* next = nullptr, bool ownsNext = false)
        : StreamChainUtil(next, ownsNext) {}
};

} // namespace orlo
