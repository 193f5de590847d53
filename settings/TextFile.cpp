/*
 * Reads a whole file with a size cap, and replaces a whole file by writing a hidden sibling and
 * renaming it over the target. Before replacing, a symbolic link is resolved to its final target.
 * The new file is written, given the old permission bits, synced and closed before the rename, and
 * the folder is synced afterwards. Failures come back as text built from errno.
 */
#include "settings/TextFile.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes its descriptor on scope exit. Close() sets it to -1 so it is never closed twice, and
// returns close()'s result so a caller can see a late write error.
class FdGuard {
public:
    explicit FdGuard(int fd) : fd(fd) {}
    ~FdGuard() { Close(); }
    FdGuard(const FdGuard&) = delete;
    FdGuard& operator=(const FdGuard&) = delete;
    int Close() {
        int result = fd >= 0 ? close(fd) : 0;
        fd = -1;
        return result;
    }
    int fd;
};

// Reads errno at the moment of the call, so it must run before anything else that may set errno.
std::string Problem(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t done = write(fd, bytes.data(), bytes.size());
        if (done < 0 && errno == EINTR) {
            continue;
        }
        // A zero-byte write counts as failure so the loop cannot spin forever. A short write drops
        // the written prefix and goes round again.
        if (done <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(done));
    }
    return true;
}

// A name in the same folder that no file has yet, created exclusively.
int CreateSibling(const std::string& path, std::string& tempPath) {
    // Atomic, so threads of one process never draw the same number. With the process id it gives
    // names such as .conf.new-1234-0 beside /etc/app/conf.
    static std::atomic<unsigned> counter{0};
    std::size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = folder + "/." + name + ".new-" + std::to_string(getpid()) + "-" +
                   std::to_string(counter++);
        // The umask applies to the 0666, as it would to any file the user's programs create.
        int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        // Only a name clash moves on to the next number. Success or any other error returns at
        // once, with errno left for the caller.
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

} // namespace

TextFileContent ReadTextFile(const std::string& path, std::size_t limit) {
    TextFileContent content;
    // O_NONBLOCK keeps the open from hanging on a FIFO, which fstat then rejects as not a regular
    // file.
    FdGuard file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.fd < 0) {
        if (errno == ENOENT) {
            content.status = TextFileContent::Missing;
        } else {
            content.problem = Problem("cannot open", path);
        }
        return content;
    }
    struct stat st;
    if (fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        content.problem = "not a regular file: " + path;
        return content;
    }
    std::string bytes;
    char chunk[8192];
    for (;;) {
        ssize_t got = read(file.fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            content.problem = Problem("cannot read", path);
            return content;
        }
        if (got == 0) {
            break;
        }
        bytes.append(chunk, static_cast<std::size_t>(got));
        // Checked after each append, so a file of exactly limit bytes is read and one byte more
        // fails. With the default 1 << 20, 1048576 bytes pass and 1048577 do not.
        if (bytes.size() > limit) {
            content.problem = "too large: " + path;
            return content;
        }
    }
    content.status = TextFileContent::Read;
    content.bytes = std::move(bytes);
    return content;
}

std::string ReplaceTextFile(const std::string& given, std::string_view bytes) {
    std::string path = given;
    struct stat st;
    bool exists = lstat(path.c_str(), &st) == 0;
    if (exists && S_ISLNK(st.st_mode)) {
        char target[PATH_MAX];
        // realpath follows every link in the chain. A dangling link fails here because its target
        // does not exist.
        if (realpath(path.c_str(), target) == nullptr) {
            return Problem("cannot follow the link", path);
        }
        path = target;
        exists = lstat(path.c_str(), &st) == 0;
    }
    if (exists && !S_ISREG(st.st_mode)) {
        return "not a regular file: " + path;
    }

    std::string tempPath;
    FdGuard file(CreateSibling(path, tempPath));
    if (file.fd < 0) {
        return Problem("cannot create a file beside", path);
    }
    bool written = WriteAll(file.fd, bytes) &&
                   (!exists || fchmod(file.fd, st.st_mode & 07777) == 0) && fsync(file.fd) == 0;
    // The content is synced before the close and the rename, so the name never points at unwritten
    // data. Close is checked because it can report a deferred write error.
    if (!written || file.Close() != 0 || rename(tempPath.c_str(), path.c_str()) != 0) {
        // Built before unlink so the message carries the errno of the step that failed.
        std::string problem = Problem("cannot write", path);
        unlink(tempPath.c_str());
        return problem;
    }
    // Make the rename itself durable; a failure here leaves the new content in place anyway.
    std::size_t slash = path.rfind('/');
    // The folder part keeps its slash, so /notes gives / and a bare name gives the current folder.
    FdGuard folder(open(slash == std::string::npos ? "." : path.substr(0, slash + 1).c_str(),
                        O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.fd >= 0) {
        fsync(folder.fd);
    }
    return std::string();
}
