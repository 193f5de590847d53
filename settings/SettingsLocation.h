// Where the settings database lives: beside the executable, or in the user's configuration
// folder when an installed copy cannot write beside itself.
#pragma once

#include <string>

// The file name of the settings database.
inline constexpr const char* SettingsFileName = "QUILLVEX.sqlite3";

// What the choice depends on; an empty environment value counts as unset.
struct SettingsFolderFacts {
    std::string executableFolder;
    bool fileInExecutableFolder = false;
    bool executableFolderWritable = false;
    std::string xdgConfigHome; // $XDG_CONFIG_HOME
    std::string home;          // $HOME
};

// The executable's folder when the file is already there or could be made there; otherwise
// $XDG_CONFIG_HOME/quillvex, else $HOME/.config/quillvex (relative values are ignored); with
// neither, the executable's folder, where opening then fails instead of writing elsewhere.
std::string ChooseSettingsFolder(const SettingsFolderFacts& facts);

// The full path of the database for an executable in the given folder, choosing with the
// real file system and environment; makes the configuration folder when that is chosen.
// FileError 7 when the path names a directory, the Dir errors when the folder cannot be made.
std::string SettingsDatabasePath(const std::string& executableFolder);

// The same for the running executable.
std::string SettingsDatabasePath();
