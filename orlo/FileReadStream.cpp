#include "orlo/FileReadStream.h"

#include "orlo/Error.h"

#include <cerrno>
#include <unistd.h>

namespace orlo {

FileReadStream::FileReadStream(const std::string& given) {
    Open(given, true);
}

void FileReadStream::CheckOpen() const {
    if (!HandleValid()) {
        throw StreamError(StreamError::InvalidStream);
    }
}

uint32_t FileReadStream::Read(void* destination, uint32_t n) {
    CheckOpen();
    // A file of 4 GiB or more is beyond the 32-bit positions; refuse to read it at all.
    // Decided once at opening: a stat per read would double the system calls of a chain.
    if (tooLarge) {
        throw StreamError(StreamError::ReadFailed, path);
    }
    // Regular files deliver full counts; pipes may not, so short reads are completed.
    auto* out = static_cast<unsigned char*>(destination);
    uint32_t done = 0;
    while (done < n) {
        ssize_t r = ::read(handle, out + done, n - done);
        if (r < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw StreamError(StreamError::ReadFailed, path);
        }
        if (r == 0) {
            break;
        }
        done += static_cast<uint32_t>(r);
    }
    return done;
}

uint32_t FileReadStream::Size() {
    CheckOpen();
    return SizeFile();
}

void FileReadStream::Seek(int32_t offset, SeekOrigin origin) {
    CheckOpen();
    SeekFile(offset, origin);
}

void FileReadStream::Skip(uint32_t n) {
    CheckOpen();
    if (n > 0x7FFFFFFF) {
        throw StreamError(StreamError::NotEnoughData);
    }
    try {
        SeekFile(static_cast<int32_t>(n), SeekOrigin::Current);
    } catch (const StreamError& e) {
        if (e.code == StreamError::SeekFailed) {
            throw StreamError(StreamError::NotEnoughData);
        }
        throw;
    }
}

uint32_t FileReadStream::Tell() {
    CheckOpen();
    return TellFile();
}

bool FileReadStream::IsOpen() {
    return HandleValid();
}

} // namespace orlo
