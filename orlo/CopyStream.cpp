/*
 * Copies a read stream into a write stream and counts the bytes.
 */
#include "orlo/CopyStream.h"

#include <memory>

namespace orlo {

uint32_t CopyStream(DataReadStream& source, DataWriteStream& destination) {
    constexpr uint32_t bufferSize = 8192;
    auto buffer = std::make_unique<unsigned char[]>(bufferSize);
    uint32_t total = 0;
    uint32_t n;
    do {
        n = source.Read(buffer.get(), bufferSize);
        destination.Write(buffer.get(), n);
        total += n;
    } while (n == bufferSize);
    return total;
}

} // namespace orlo
