/*
 * Picks the user's data and configuration folders from environment values. Each comes from its XDG
 * variable when that holds an absolute path, otherwise from a fixed subfolder of HOME.
 * UserXdgFolders supplies the process environment and takes HOME from the password database when
 * the variable is not absolute.
 */
#include "settings/XdgFolders.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace {

// An absolute path without its trailing slashes ("/" stays); nothing for anything else.
std::optional<std::string> AbsoluteFolder(const char* value) {
    if (value == nullptr || value[0] != '/') {
        return std::nullopt;
    }
    std::string folder(value);
    // Only slashes after the first character are dropped, so /home/u// becomes /home/u and ///
    // becomes /.
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    return folder;
}

std::optional<std::string> UnderHome(const std::optional<std::string>& home, const char* relative) {
    if (!home) {
        return std::nullopt;
    }
    // A home of / gives /.config rather than //.config.
    return (*home == "/" ? std::string() : *home) + "/" + relative;
}

} // namespace

std::optional<XdgFolders> ChooseXdgFolders(const char* xdgDataHome, const char* xdgConfigHome,
                                           const char* home) {
    auto homeFolder = AbsoluteFolder(home);
    auto data = AbsoluteFolder(xdgDataHome);
    if (!data) {
        data = UnderHome(homeFolder, ".local/share");
    }
    auto config = AbsoluteFolder(xdgConfigHome);
    if (!config) {
        config = UnderHome(homeFolder, ".config");
    }
    if (!data || !config) {
        return std::nullopt;
    }
    return XdgFolders{*data, *config};
}

std::optional<XdgFolders> UserXdgFolders() {
    const char* home = std::getenv("HOME");
    std::string fromPasswd;
    if (home == nullptr || home[0] != '/') {
        std::vector<char> buffer(16384);
        struct passwd entry;
        struct passwd* found = nullptr;
        if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
            found->pw_dir) {
            fromPasswd = found->pw_dir;
            // home now points into fromPasswd, which lives until the end of the function, past the
            // call below.
            home = fromPasswd.c_str();
        }
    }
    return ChooseXdgFolders(std::getenv("XDG_DATA_HOME"), std::getenv("XDG_CONFIG_HOME"), home);
}
