/*
 * Finds the running executable's path through the /proc/self/exe link and derives an application
 * name from a path's last component.
 */
#include "settings/ExecutablePath.h"

#include "orlo/Error.h"

#include <climits>
#include <unistd.h>
#include <vector>

std::string ExecutablePath() {
    const char* link = "/proc/self/exe";
    // readlink adds no terminating null and truncates silently, so the buffer has one spare byte
    // and a result that fills it is treated as a failure.
    std::vector<char> buffer(PATH_MAX + 1);
    ssize_t length = readlink(link, buffer.data(), buffer.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) {
        throw orlo::FileError(orlo::FileError::BadFileName, link);
    }
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

std::string ApplicationName(const std::string& executablePath) {
    std::size_t slash = executablePath.rfind('/');
    std::string name =
        slash == std::string::npos ? executablePath : executablePath.substr(slash + 1);
    // A leading dot starts a hidden file's name, not an extension.
    std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot != 0) {
        name.erase(dot);
    }
    return name;
}

std::string ApplicationName() {
    try {
        return ApplicationName(ExecutablePath());
    } catch (const orlo::Error&) {
        return std::string();
    }
}
