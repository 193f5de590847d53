#include "platform/MachineSerial.h"

#include "platform/Utf8.h"

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace platform {

namespace {

struct SerialCache {
    std::mutex lock;
    std::vector<std::string> sources = DefaultMachineSerialSources();
    std::u16string value; // empty until a read succeeded
};

SerialCache& Cache() {
    static SerialCache cache;
    return cache;
}

// The first line of the file, without its line end; nothing when the file cannot be read,
// the line is empty or is no UTF-8 text.
std::optional<std::u16string> ReadFirstLine(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return std::nullopt;
    }
    // The identifier is 32 characters; a first line longer than this is not one.
    char buffer[1024];
    size_t filled = 0;
    while (filled < sizeof buffer) {
        ssize_t n = ::read(fd, buffer + filled, sizeof buffer - filled);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        filled += static_cast<size_t>(n);
    }
    ::close(fd);
    std::string_view text(buffer, filled);
    size_t end = text.find('\n');
    if (end != std::string_view::npos) {
        text = text.substr(0, end);
    }
    if (!text.empty() && text.back() == '\r') {
        text.remove_suffix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    return Utf8ToUtf16(text);
}

} // namespace

std::vector<std::string> DefaultMachineSerialSources() {
    return {"/etc/machine-id", "/var/lib/dbus/machine-id"};
}

std::optional<std::u16string> GetMachineSerial() {
    SerialCache& cache = Cache();
    std::lock_guard<std::mutex> guard(cache.lock);
    if (!cache.value.empty()) {
        return cache.value;
    }
    for (const std::string& path : cache.sources) {
        if (auto line = ReadFirstLine(path)) {
            cache.value = *line;
            return cache.value;
        }
    }
    return std::nullopt;
}

void SetMachineSerialSources(std::vector<std::string> paths) {
    SerialCache& cache = Cache();
    std::lock_guard<std::mutex> guard(cache.lock);
    cache.sources = std::move(paths);
    cache.value.clear();
}

} // namespace platform
