/*
 * Reads sysfs attribute files. ReadAttributeBytes opens without blocking, accepts only regular
 * files and reads at most AttributeReadLimit bytes. DecodeAttributeText turns those bytes into
 * trimmed UTF-16, replacing malformed bytes and control characters. ReadAttributeText chains the
 * two and gives empty text on any read failure.
 */
#include "plugmap/SysfsAttribute.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plugmap {

namespace {

// Closes the descriptor on every return path of ReadAttributeBytes.
class FdGuard {
public:
    explicit FdGuard(int fd) : fd(fd) {}
    ~FdGuard() {
        if (fd >= 0) {
            close(fd);
        }
    }
    FdGuard(const FdGuard&) = delete;
    FdGuard& operator=(const FdGuard&) = delete;
    int fd;
};

constexpr char32_t Replacement = 0xFFFD;

// Length of the well-formed UTF-8 sequence at `pos` and its code point; 0 when malformed.
std::size_t DecodeOne(std::string_view bytes, std::size_t pos, char32_t& cp) {
    // Callers pass pos below bytes.size().
    auto b0 = static_cast<unsigned char>(bytes[pos]);
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    std::size_t length;
    char32_t min;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2, min = 0x80, cp = b0 & 0x1Fu;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3, min = 0x800, cp = b0 & 0x0Fu;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4, min = 0x10000, cp = b0 & 0x07u;
    } else {
        return 0;
    }
    // A sequence cut off at the end of the input is malformed.
    if (pos + length > bytes.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        auto b = static_cast<unsigned char>(bytes[pos + i]);
        if ((b & 0xC0) != 0x80) {
            return 0;
        }
        cp = (cp << 6) | (b & 0x3Fu);
    }
    // A surrogate encoding such as ED A0 80 is rejected here, so each of its three bytes becomes
    // its own U+FFFD.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return 0;
    }
    return length;
}

void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

} // namespace

std::optional<std::string> ReadAttributeBytes(const std::string& path) {
    // O_NONBLOCK keeps a FIFO planted in the tree from stalling the open.
    FdGuard file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.fd < 0) {
        return std::nullopt;
    }
    struct stat st;
    // fstat checks the file actually opened, so the test applies to what is read.
    if (fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        return std::nullopt;
    }
    // The buffer is the limit's size and the loop stops when it is full, so any longer file is cut
    // at 4096 bytes.
    std::string bytes(AttributeReadLimit, '\0');
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        ssize_t got = read(file.fd, bytes.data() + filled, bytes.size() - filled);
        // A read interrupted by a signal is simply retried.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    return bytes;
}

std::u16string DecodeAttributeText(std::string_view bytes) {
    // With no NUL, find gives npos and substr keeps every byte.
    bytes = bytes.substr(0, bytes.find('\0'));
    std::u16string text;
    text.reserve(bytes.size());
    for (std::size_t pos = 0; pos < bytes.size();) {
        char32_t cp = 0;
        std::size_t length = DecodeOne(bytes, pos, cp);
        // A malformed byte advances only one position, so decoding resumes at the very next byte.
        if (length == 0) {
            cp = Replacement;
            length = 1;
        } else if (cp < 0x20 || cp == 0x7F) {
            cp = U' ';
        }
        AppendUtf16(text, cp);
        pos += length;
    }
    std::size_t first = text.find_first_not_of(u' ');
    if (first == std::u16string::npos) {
        return std::u16string();
    }
    std::size_t last = text.find_last_not_of(u' ');
    // Trimming removes only U+0020 spaces, which by now include the replaced control characters.
    return text.substr(first, last - first + 1);
}

std::u16string ReadAttributeText(const std::string& path) {
    auto bytes = ReadAttributeBytes(path);
    // A file that cannot be read gives empty text.
    return bytes ? DecodeAttributeText(*bytes) : std::u16string();
}

} // namespace plugmap
