/*
 * Opens, locks, positions and closes the descriptor behind both file streams. Open checks in a
 * fixed order: open, fstat, lock, restore blocking mode, truncate. Only after every step succeeds
 * does it replace any handle already held, so a failed reopen keeps the old file. SeekFile,
 * TellFile and SizeFile all refuse positions beyond 32 bits.
 */
#include "orlo/FileStreamBase.h"

#include "orlo/Error.h"
#include "orlo/FullPath.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orlo {

namespace {

// 4,294,967,295 is the largest value a uint32_t position can report.
constexpr off_t maxPosition = 0xFFFFFFFF; // positions are 32-bit

int OpenFailureCode(int err) {
    // ENOTDIR covers a path component that is a file; it is reported like a missing file.
    return err == ENOENT || err == ENOTDIR ? StreamError::NotFound : StreamError::OpenFailed;
}

} // namespace

FileStreamBase::~FileStreamBase() {
    Close();
}

void FileStreamBase::Close() {
    if (handle >= 0) {
        ::close(handle); // also releases the lock
        handle = -1;
    }
}

void FileStreamBase::Open(const std::string& given, bool reading) {
    // Truncation waits until the lock is ours, so a file another stream holds stays intact.
    // O_NONBLOCK only keeps a FIFO without a writer from hanging the open; it is cleared below.
    int flags = (reading ? O_RDONLY : (O_WRONLY | O_CREAT)) | O_CLOEXEC | O_NONBLOCK;
    int fd = given.empty() ? -1 : ::open(given.c_str(), flags, 0666);
    if (fd < 0) {
        // An empty name is reported as not found without calling open.
        throw StreamError(given.empty() ? StreamError::NotFound : OpenFailureCode(errno), given);
    }
    struct stat st;
    // Any failure after open closes the new descriptor and reports OpenFailed, never NotFound. A
    // lock held by another stream fails at once because of LOCK_NB.
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode) || flock(fd, LOCK_EX | LOCK_NB) != 0 ||
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 ||
        (!reading && S_ISREG(st.st_mode) && ftruncate(fd, 0) != 0)) {
        ::close(fd);
        throw StreamError(StreamError::OpenFailed, given);
    }
    auto full = MakeFullPath(given);
    // Close comes after every check, so the stream holds its previous file until the new one is
    // fully open.
    Close();
    handle = fd;
    tooLarge = st.st_size > maxPosition;
    path = full ? *full : given;
}

void FileStreamBase::SeekFile(int32_t offset, SeekOrigin origin) {
    // The current position is read for every origin: on a descriptor that cannot seek this fails,
    // and so does the whole call.
    off_t current = lseek(handle, 0, SEEK_CUR);
    off_t base = 0;
    if (origin == SeekOrigin::Current) {
        base = current;
    } else if (origin == SeekOrigin::End) {
        struct stat st;
        base = fstat(handle, &st) == 0 ? st.st_size : -1;
    }
    // With a 100-byte file, End and -10 give 90. A target past the end is accepted while it fits
    // in 32 bits.
    off_t target = base + offset;
    if (current < 0 || base < 0 || target < 0 || target > maxPosition ||
        lseek(handle, target, SEEK_SET) < 0) {
        // No path is given here; FileReadStream::Skip turns this code into NotEnoughData.
        throw StreamError(StreamError::SeekFailed);
    }
}

uint32_t FileStreamBase::TellFile() {
    off_t pos = lseek(handle, 0, SEEK_CUR);
    if (pos < 0 || pos > maxPosition) {
        throw StreamError(StreamError::FileOperationFailed, path);
    }
    return static_cast<uint32_t>(pos);
}

uint32_t FileStreamBase::SizeFile() {
    struct stat st;
    if (fstat(handle, &st) != 0 || st.st_size > maxPosition) {
        throw StreamError(StreamError::FileOperationFailed, path);
    }
    return static_cast<uint32_t>(st.st_size);
}

} // namespace orlo
