#include "orlo/ZipReadStream.h"

#include "orlo/Error.h"

namespace orlo {

ZipReadStream::ZipReadStream(DataReadStream* next_) : DataReadStream(next_, true), zs{} {
    zs.next_in = input;
    zs.avail_in = 0;
    // A throw here leaves the base to delete next: the chain below is not leaked.
    if (inflateInit(&zs) != Z_OK) {
        throw StreamError(StreamError::ZlibInitFailed);
    }
}

ZipReadStream::~ZipReadStream() {
    inflateEnd(&zs);
}

uint32_t ZipReadStream::Read(void* destination, uint32_t n) {
    zs.next_out = static_cast<Bytef*>(destination);
    zs.avail_out = n;
    if (n == 0) {
        return 0;
    }
    do {
        if (zs.avail_in == 0) {
            zs.next_in = input;
            zs.avail_in = next->Read(input, BufferSize);
        }
        int r = inflate(&zs, Z_NO_FLUSH);
        if (r == Z_STREAM_END) {
            break;
        }
        // Z_BUF_ERROR included: with nothing left below, the stream was cut off.
        if (r != Z_OK) {
            throw StreamError(StreamError::DecompressFailed);
        }
    } while (zs.avail_out > 0);
    return n - zs.avail_out;
}

uint32_t ZipReadStream::Size() {
    throw StreamError(StreamError::NotSupported);
}

void ZipReadStream::Seek(int32_t, SeekOrigin) {
    throw StreamError(StreamError::NotSupported);
}

uint32_t ZipReadStream::Tell() {
    throw StreamError(StreamError::NotSupported);
}

bool ZipReadStream::IsOpen() {
    return next != nullptr && next->IsOpen();
}

} // namespace orlo
