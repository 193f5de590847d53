// The user's XDG base folders for data and configuration, where the desktop looks for
// MIME packages, desktop entries and mimeapps.list.
#pragma once

#include <optional>
#include <string>

struct XdgFolders {
    std::string dataHome;   // $XDG_DATA_HOME, else $HOME/.local/share
    std::string configHome; // $XDG_CONFIG_HOME, else $HOME/.config
};

// From the given environment values (null or empty counts as unset). Relative values are
// ignored, as the base-directory rules ask; trailing slashes are dropped. Nothing when a
// folder has to come from HOME and HOME is not an absolute path.
std::optional<XdgFolders> ChooseXdgFolders(const char* xdgDataHome, const char* xdgConfigHome,
                                           const char* home);

// The same from this process's environment; HOME falls back to the password database.
std::optional<XdgFolders> UserXdgFolders();
