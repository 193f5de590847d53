/*
 * Implements the directory side of the file-system classes with POSIX calls. The constructor
 * normalises the path through SetFullPath. Create builds missing ancestors by recursing through
 * Parent() before it calls mkdir. Remove walks the tree depth first with lstat, so links are
 * deleted rather than followed. Exists and the constructor use stat, so they do follow links, and
 * each reports a non-directory as FileError NotDirectory.
 */
#include "orlo/Dir.h"

#include "orlo/Error.h"
#include "orlo/File.h"
#include "orlo/FullPath.h"

#include <cerrno>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace orlo {

namespace {

// Deleter for unique_ptr, so the directory stream is closed on every exit, including a throw from
// a nested removal.
struct DirCloser {
    void operator()(DIR* d) const { closedir(d); }
};

} // namespace

Dir::Dir(const std::string& given, bool create) {
    SetFullPath(given);
    struct stat st;
    // A missing path is accepted here; only something that exists and is not a directory is
    // refused.
    if (stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
        throw FileError(FileError::NotDirectory, path);
    }
    if (create) {
        Create();
    }
}

bool Dir::Create() {
    struct stat st;
    if (stat(path.c_str(), &st) == 0) {
        return true;
    }
    // Reached only when stat failed; the root has no parent to recurse into, so the chain of
    // Parent() calls stops here.
    if (IsRootPath(path)) {
        throw FileError(FileError::CreateDirFailed, path);
    }
    // Ancestors come first: "/a/b/c" with only "/a" present makes "/a/b" and then "/a/b/c".
    Parent().Create();
    // Someone else may have made it meanwhile; that is success too.
    if (mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) {
        throw FileError(FileError::CreateDirFailed, path);
    }
    return true;
}

bool Dir::Remove() {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) {
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        // A link to a directory: remove the link, never what it points to.
        if (unlink(path.c_str()) != 0) {
            throw FileError(FileError::RemoveDirFailed, path);
        }
        return true;
    }
    {
        std::unique_ptr<DIR, DirCloser> d(opendir(path.c_str()));
        if (!d) {
            throw FileError(FileError::RemoveDirFailed, path);
        }
        while (dirent* entry = readdir(d.get())) {
            std::string name = entry->d_name;
            if (name == "." || name == "..") {
                continue;
            }
            std::string child = JoinPath(path, name);
            struct stat cst;
            if (lstat(child.c_str(), &cst) != 0) {
                continue; // vanished meanwhile
            }
            if (S_ISDIR(cst.st_mode)) {
                // The entry came from lstat as a real directory, so recursing cannot leave the
                // tree through a link.
                Dir(child).Remove();
            } else if (unlink(child.c_str()) != 0) {
                // A link or other non-directory entry: the link goes, never its target.
                throw FileError(FileError::RemoveFileFailed, child);
            }
        }
    }
    if (rmdir(path.c_str()) != 0) {
        throw FileError(FileError::RemoveDirFailed, path);
    }
    return true;
}

bool Dir::Exists() {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        throw FileError(FileError::NotDirectory, path);
    }
    return true;
}

} // namespace orlo
