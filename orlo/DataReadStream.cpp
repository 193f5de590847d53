/*
 * Default Skip and IsEnd, built on the derived stream's Read, Tell and Size.
 */
#include "orlo/DataReadStream.h"

#include "orlo/Error.h"

namespace orlo {

DataReadStream::~DataReadStream() = default;

void DataReadStream::Skip(uint32_t n) {
    unsigned char scratch;
    for (uint32_t i = 0; i < n; ++i) {
        // Reads byte by byte, so it also works on streams whose Seek throws.
        if (Read(&scratch, 1) < 1) {
            throw StreamError(StreamError::NotEnoughData);
        }
    }
}

bool DataReadStream::IsEnd() {
    return Tell() == Size();
}

} // namespace orlo
