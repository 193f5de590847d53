/*
 * Replaces a file atomically. The constructor resolves the target to a full path and follows a
 * symbolic link. It refuses a directory, an unwritable target or one another process has locked,
 * takes an exclusive flock on an existing target, and creates an empty temporary file beside it.
 * The caller writes to TempPath and closes its streams. Commit then flushes the temporary file,
 * gives it the old permission bits, renames it over the destination and syncs the folder. The
 * destructor deletes an uncommitted temporary and drops the lock, and SaveSafely runs this
 * sequence around one write callback.
 */
#include "platform/SafeSave.h"

#include "orlo/Error.h"
#include "orlo/FullPath.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::string FolderOf(const std::string& fullPath) {
    size_t slash = fullPath.rfind('/');
    // A file directly under the root, "/a", has its slash at 0, so its folder is "/" rather than
    // the empty string.
    return slash == 0 ? "/" : fullPath.substr(0, slash);
}

std::string NameOf(const std::string& fullPath) {
    // With no slash, rfind gives npos and npos + 1 wraps to 0, so the whole string is the name.
    return fullPath.substr(fullPath.rfind('/') + 1);
}

std::string RandomSuffix() {
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::random_device device;
    // 36 symbols over 8 places give about 2.8 trillion names, so a collision with an existing
    // temporary is rare.
    std::uniform_int_distribution<int> pick(0, 35);
    std::string s(8, '0');
    for (char& c : s) {
        c = digits[pick(device)];
    }
    return s;
}

void SyncFolder(const std::string& folder) {
    // The rename is done; a folder that cannot be synced changes nothing the caller could act on.
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

SafeSave::SafeSave(const std::string& target_) : target(target_) {
    using orlo::StreamError;
    auto full = orlo::MakeFullPath(target);
    if (!full) {
        throw StreamError(target.empty() ? StreamError::NotFound : StreamError::OpenFailed, target);
    }
    destination = *full;
    struct stat st;
    // lstat looks at the link itself. If realpath fails, destination stays the link's path and the
    // rename replaces the link rather than the file it points to.
    if (::lstat(destination.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(destination.c_str(), resolved) != nullptr) {
            destination = resolved;
        }
    }
    // Only an existing target is checked and locked; a new file leaves lockHandle at -1.
    if (::stat(destination.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode) || ::access(destination.c_str(), W_OK) != 0) {
            throw StreamError(StreamError::OpenFailed, target);
        }
        // Another stream holding the old file keeps it, as opening it for writing would fail.
        lockHandle = ::open(destination.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        // LOCK_NB makes a lock already held elsewhere fail at once instead of blocking the save.
        if (lockHandle >= 0 && ::flock(lockHandle, LOCK_EX | LOCK_NB) != 0) {
            ::close(lockHandle);
            lockHandle = -1;
            throw StreamError(StreamError::OpenFailed, target);
        }
    }
    // A short name part keeps the temporary name within the file-name limit.
    std::string stem(1, '.');
    // At most 100 bytes of the name are kept, so "report.txt" gives a stem ".report.txt." and a
    // candidate such as ".report.txt.k3f9a0zq.tmp".
    stem.append(NameOf(destination), 0, 100);
    stem.push_back('.');
    std::string folder = FolderOf(destination);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = orlo::JoinPath(folder, stem + RandomSuffix() + ".tmp");
        // O_EXCL creates the file only if no file of that name exists, so an existing file is
        // never reused or truncated.
        int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            tempPath = candidate;
            return;
        }
        // Only a name clash is retried; any other error ends the attempts. errno is copied first
        // because close may change it.
        if (errno != EEXIST) {
            int err = errno;
            if (lockHandle >= 0) {
                ::close(lockHandle);
            }
            throw StreamError(err == ENOENT || err == ENOTDIR ? StreamError::NotFound
                                                              : StreamError::OpenFailed,
                              target);
        }
    }
    if (lockHandle >= 0) {
        ::close(lockHandle);
    }
    throw StreamError(StreamError::OpenFailed, target);
}

SafeSave::~SafeSave() {
    if (!committed && !tempPath.empty()) {
        ::unlink(tempPath.c_str());
    }
    if (lockHandle >= 0) {
        ::close(lockHandle);
    }
}

void SafeSave::Commit() {
    using orlo::StreamError;
    // The temporary file is opened again by path, because the caller's own streams are already
    // closed.
    int fd = ::open(tempPath.c_str(), O_RDONLY | O_CLOEXEC);
    bool ok = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0) {
        struct stat old;
        if (ok && ::stat(destination.c_str(), &old) == 0) {
            // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops
            // the file-type bits. A target that did not exist leaves the temporary file's
            // 0666-minus-umask mode.
            ok = ::fchmod(fd, old.st_mode & 07777) == 0;
        }
        ::close(fd);
    }
    // On failure committed stays false, so the destructor still deletes the temporary file and the
    // old file is untouched.
    if (!ok || ::rename(tempPath.c_str(), destination.c_str()) != 0) {
        throw StreamError(StreamError::WriteFailed, destination);
    }
    committed = true;
    SyncFolder(FolderOf(destination));
}

void SaveSafely(const std::string& target, const std::function<void(const std::string&)>& write) {
    SafeSave save(target);
    try {
        write(save.TempPath());
    } catch (const orlo::StreamError& e) {
        // Only errors naming the temporary path are rewritten; any other error passes through
        // unchanged.
        if (e.kind != orlo::Error::KindStreamWithPath || e.path != save.TempPath()) {
            throw;
        }
        // Opening failures name the path as given, the others the full path.
        bool opening =
            e.code == orlo::StreamError::OpenFailed || e.code == orlo::StreamError::NotFound;
        auto full = orlo::MakeFullPath(target);
        throw orlo::StreamError(e.code, opening || !full ? target : *full);
    }
    // Commit runs only after write has returned. An exception from write skips it, and the
    // destructor of save removes the temporary file.
    save.Commit();
}

} // namespace platform
