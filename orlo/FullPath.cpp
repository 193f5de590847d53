/*
 * Path helpers built on plain string work. MakeFullPath joins a relative path to the working
 * folder and folds it into a canonical absolute form. It touches the file system only through
 * getcwd.
 */
#include "orlo/FullPath.h"

#include <climits>
#include <unistd.h>
#include <vector>

namespace orlo {

namespace {

std::optional<std::string> CurrentFolder() {
    // One byte more than PATH_MAX leaves room for the terminator of a path of full length.
    std::vector<char> buf(PATH_MAX + 1);
    if (getcwd(buf.data(), buf.size()) == nullptr) {
        return std::nullopt;
    }
    return std::string(buf.data());
}

} // namespace

std::optional<std::string> MakeFullPath(const std::string& path) {
    // An embedded NUL would cut the path short in the C calls that later receive it.
    if (path.empty() || path.find('\0') != std::string::npos) {
        return std::nullopt;
    }
    std::string input = path;
    if (input.front() != '/') {
        auto cwd = CurrentFolder();
        if (!cwd) {
            return std::nullopt;
        }
        std::string joined = std::move(*cwd);
        joined.push_back('/');
        joined.append(path);
        input = std::move(joined);
    }

    // Fold the components: "." vanishes, ".." removes the one before (never above the root).
    std::vector<std::string> parts;
    // Empty parts from repeated or trailing slashes are dropped. With working folder "/home/u",
    // "a//./b/../c/" becomes "/home/u/a/c", and "/../x" becomes "/x".
    std::size_t i = 0;
    while (i < input.size()) {
        std::size_t j = input.find('/', i);
        if (j == std::string::npos) {
            j = input.size();
        }
        std::string part = input.substr(i, j - i);
        if (part == "..") {
            if (!parts.empty()) {
                parts.pop_back();
            }
        } else if (!part.empty() && part != ".") {
            parts.push_back(std::move(part));
        }
        i = j + 1;
    }

    std::string full;
    for (const auto& part : parts) {
        full.push_back('/');
        full.append(part);
    }
    // When every part is removed, as for "/.." or "/", the root remains.
    if (full.empty()) {
        full.push_back('/');
    }
    // PATH_MAX counts the terminating NUL.
    if (full.size() >= PATH_MAX) {
        return std::nullopt;
    }
    return full;
}

bool IsRootPath(const std::string& fullPath) {
    return fullPath == "/";
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (!folder.empty() && folder.back() == '/') {
        // Keeps the root from doubling: "/" and "x" give "/x".
        return folder + name;
    }
    return folder + "/" + name;
}

} // namespace orlo
