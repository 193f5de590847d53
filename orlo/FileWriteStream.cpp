/*
 * Writes to the descriptor opened by FileStreamBase. It completes partial writes and refuses any
 * write that would carry the file position past 32 bits. Seeking, telling and sizing go to the
 * shared base helpers after the open check.
 */
#include "orlo/FileWriteStream.h"

#include "orlo/Error.h"

#include <cerrno>
#include <unistd.h>

namespace orlo {

FileWriteStream::FileWriteStream(const std::string& given) {
    Open(given, false);
}

void FileWriteStream::CheckOpen() const {
    if (!HandleValid()) {
        throw StreamError(StreamError::InvalidStream);
    }
}

void FileWriteStream::Write(const void* source, uint32_t n) {
    CheckOpen();
    off_t start = lseek(handle, 0, SEEK_CUR);
    // Positions are 32-bit: the file may not grow to 4 GiB.
    if (start >= 0 && static_cast<uint64_t>(start) + n > 0xFFFFFFFFu) {
        throw StreamError(StreamError::WriteFailed, path);
    }
    auto* in = static_cast<const unsigned char*>(source);
    uint32_t done = 0;
    while (done < n) {
        ssize_t w = ::write(handle, in + done, n - done);
        if (w < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw StreamError(StreamError::WriteFailed, path);
        }
        // A zero count would otherwise loop forever without progress.
        if (w == 0) {
            throw StreamError(StreamError::WriteFailed, path);
        }
        done += static_cast<uint32_t>(w);
    }
}

void FileWriteStream::Flush(bool /*deep*/) {
    // The deep flag has no effect, since this stream is the end of the chain.
    CheckOpen();
    // EINVAL: the file (a pipe or device) has nothing to synchronise.
    if (fsync(handle) != 0 && errno != EINVAL) {
        throw StreamError(StreamError::WriteFailed, path);
    }
}

void FileWriteStream::Seek(int32_t offset, SeekOrigin origin) {
    CheckOpen();
    SeekFile(offset, origin);
}

uint32_t FileWriteStream::Tell() {
    CheckOpen();
    return TellFile();
}

uint32_t FileWriteStream::Size() {
    CheckOpen();
    return SizeFile();
}

bool FileWriteStream::IsOpen() {
    return HandleValid();
}

} // namespace orlo
