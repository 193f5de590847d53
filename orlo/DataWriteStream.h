// The abstract output stream of a chain. A writing chain is complete only after one deep
// Flush at its top.
#pragma once

#include "orlo/SeekOrigin.h"
#include "orlo/StreamChainUtil.h"

#include <cstdint>

namespace orlo {

class DataWriteStream : public StreamChainUtil<DataWriteStream> {
public:
    ~DataWriteStream() override;

    // Writes all n bytes or throws.
    virtual void Write(const void* source, uint32_t n) = 0;
    // Completes this layer's pending output, then passes the flush down when deep is set
    // or this stream owns next.
    virtual void Flush(bool deep) = 0;
    virtual void Seek(int32_t offset, SeekOrigin origin) = 0;
    virtual uint32_t Tell() = 0;
    virtual uint32_t Size() = 0;
    virtual bool IsOpen() = 0;

protected:
    explicit DataWriteStream(DataWriteStream* next = nullptr, bool ownsNext = false)
        : StreamChainUtil(next, ownsNext) {}

    // The flush rule of the chain, for filter streams once their own layer is done.
    void FlushNext(bool deep) {
        if ((deep || ownsNext) && next != nullptr) {
            next->Flush(deep);
        }
    }
};

} // namespace orlo
