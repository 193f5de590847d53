/*
 * Implements the shared FileBase helpers and the File class. SetFullPath turns any given path into
 * its full form or throws, and Parent derives the enclosing folder as a Dir. File records the size
 * and modification time once, at construction. Remove uses lstat so a link is unlinked, while
 * Exists and the constructor use stat and follow it.
 */
#include "orlo/File.h"

#include "orlo/Dir.h"
#include "orlo/Error.h"
#include "orlo/FullPath.h"

#include <cerrno>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

namespace orlo {

void FileBase::SetFullPath(const std::string& given) {
    auto full = MakeFullPath(given);
    if (!full) {
        throw FileError(FileError::BadFileName, given);
    }
    path = *full;
}

Dir FileBase::Parent() const {
    if (IsRootPath(path)) {
        throw FileError(FileError::NoParent);
    }
    // A full path always starts with '/', so rfind finds a slash: "/a/b" gives "/a", and "/a"
    // gives slash 0 and the root.
    std::size_t slash = path.rfind('/');
    // Building the Dir stats the parent, so a parent that is a file throws NotDirectory here.
    return Dir(slash == 0 ? std::string("/") : path.substr(0, slash));
}

File::File(const std::string& given) {
    SetFullPath(given);
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        return; // no file: size and time stay zero
    }
    if (S_ISDIR(st.st_mode)) {
        throw FileError(FileError::NotFile, path);
    }
    // Only the low 32 bits are kept: a file of 4 GiB plus 10 bytes reports 10.
    size = static_cast<uint32_t>(static_cast<uint64_t>(st.st_size) & 0xFFFFFFFFu);
    struct tm utc;
    // If the conversion fails, the time fields stay zero while the size is still set.
    if (gmtime_r(&st.st_mtim.tv_sec, &utc) != nullptr) {
        lastWriteTime.year = static_cast<uint16_t>(utc.tm_year + 1900);
        lastWriteTime.month = static_cast<uint16_t>(utc.tm_mon + 1);
        lastWriteTime.dayOfWeek = static_cast<uint16_t>(utc.tm_wday);
        lastWriteTime.day = static_cast<uint16_t>(utc.tm_mday);
        lastWriteTime.hour = static_cast<uint16_t>(utc.tm_hour);
        lastWriteTime.minute = static_cast<uint16_t>(utc.tm_min);
        lastWriteTime.second = static_cast<uint16_t>(utc.tm_sec);
        lastWriteTime.milliseconds = static_cast<uint16_t>(st.st_mtim.tv_nsec / 1000000);
    }
}

bool File::Create() {
    // Only the folders are made; the file itself is not created here.
    return Parent().Create();
}

bool File::Remove() {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) {
        return false;
    }
    // Under lstat a link to a directory is not a directory, so it is unlinked below.
    if (S_ISDIR(st.st_mode)) {
        throw FileError(FileError::NotFile, path);
    }
    if (unlink(path.c_str()) != 0) {
        throw FileError(FileError::RemoveFileFailed, path);
    }
    return true;
}

bool File::Exists() {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        throw FileError(FileError::NotFile, path);
    }
    return true;
}

} // namespace orlo
