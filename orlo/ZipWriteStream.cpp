#include "orlo/ZipWriteStream.h"

#include "orlo/Error.h"

namespace orlo {

ZipWriteStream::ZipWriteStream(DataWriteStream* next_) : DataWriteStream(next_, true), zs{} {
    // A throw here leaves the base to delete next: the chain below is not leaked.
    if (deflateInit(&zs, Z_DEFAULT_COMPRESSION) != Z_OK) {
        throw StreamError(StreamError::ZlibInitFailed);
    }
    zs.next_out = output;
    zs.avail_out = BufferSize;
}

// Never writes: a stream destroyed without Flush only releases the compressor. After
// Flush, deflateEnd has already run and this second call is refused harmlessly by zlib.
ZipWriteStream::~ZipWriteStream() {
    deflateEnd(&zs);
}

void ZipWriteStream::WriteFullBuffer() {
    next->Write(output, BufferSize);
    zs.next_out = output;
    zs.avail_out = BufferSize;
}

void ZipWriteStream::Write(const void* source, uint32_t n) {
    if (finished) {
        throw StreamError(StreamError::InvalidStream);
    }
    // zlib only reads through next_in; its field lacks the const.
    zs.next_in = const_cast<Bytef*>(static_cast<const Bytef*>(source));
    zs.avail_in = n;
    if (n == 0) {
        return;
    }
    do {
        if (deflate(&zs, Z_SYNC_FLUSH) != Z_OK) {
            throw StreamError(StreamError::CompressFailed);
        }
        if (zs.avail_out == 0) {
            WriteFullBuffer();
        }
    } while (zs.avail_in > 0);
}

void ZipWriteStream::Flush(bool deep) {
    if (finished) {
        throw StreamError(StreamError::InvalidStream);
    }
    // Marked at once: a Flush that fails part-way cannot be repeated into a broken stream.
    finished = true;
    for (;;) {
        int r = deflate(&zs, Z_FINISH);
        if (r == Z_STREAM_END) {
            break;
        }
        // Z_OK with a full buffer is the only way to go on; anything else would spin.
        if (r != Z_OK || zs.avail_out != 0) {
            throw StreamError(StreamError::CompressFailed);
        }
        WriteFullBuffer();
    }
    deflateEnd(&zs);
    if (zs.avail_out < BufferSize) {
        next->Write(output, BufferSize - zs.avail_out);
    }
    FlushNext(deep);
}

void ZipWriteStream::Seek(int32_t, SeekOrigin) {
    throw StreamError(StreamError::NotSupported);
}

uint32_t ZipWriteStream::Tell() {
    throw StreamError(StreamError::NotSupported);
}

uint32_t ZipWriteStream::Size() {
    throw StreamError(StreamError::NotSupported);
}

bool ZipWriteStream::IsOpen() {
    return next != nullptr && next->IsOpen();
}

} // namespace orlo
