/*
 * Decides where the settings database lives and prepares that folder. SettingsDatabasePath gathers
 * the facts from the file system and environment, and ChooseSettingsFolder applies the order of
 * preference to those facts alone. The returned folder is then compared with the executable folder
 * to tell which file to name.
 */
#include "settings/SettingsLocation.h"

#include "orlo/Dir.h"
#include "orlo/File.h"
#include "orlo/FullPath.h"
#include "settings/ExecutablePath.h"

#include <cstdlib>
#include <unistd.h>

namespace {

bool IsAbsolute(const std::string& path) {
    return !path.empty() && path.front() == '/';
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

} // namespace

std::string ChooseSettingsFolder(const SettingsFolderFacts& facts) {
    if (facts.fileInExecutableFolder || facts.executableFolderWritable) {
        return facts.executableFolder;
    }
    if (IsAbsolute(facts.xdgConfigHome)) {
        return orlo::JoinPath(facts.xdgConfigHome, "quillvex");
    }
    if (IsAbsolute(facts.home)) {
        return orlo::JoinPath(orlo::JoinPath(facts.home, ".config"), "quillvex");
    }
    return facts.executableFolder;
}

std::string SettingsDatabasePath(const std::string& executableFolder) {
    orlo::File besideExecutable(orlo::JoinPath(executableFolder, SettingsFileName));

    SettingsFolderFacts facts;
    // Taken from the joined path rather than the argument, so the later string comparison with the
    // chosen folder is made with the same form.
    facts.executableFolder = besideExecutable.Parent().Path();
    facts.fileInExecutableFolder = besideExecutable.Exists();
    // Making a file in a folder needs both write and search permission on it.
    facts.executableFolderWritable = access(facts.executableFolder.c_str(), W_OK | X_OK) == 0;
    facts.xdgConfigHome = Environment("XDG_CONFIG_HOME");
    facts.home = Environment("HOME");

    std::string folder = ChooseSettingsFolder(facts);
    // Equal strings mean the executable folder won, whether by choice or as the last fallback.
    if (folder == facts.executableFolder) {
        return besideExecutable.Path();
    }
    orlo::File inConfigFolder(orlo::JoinPath(folder, SettingsFileName));
    inConfigFolder.Create(); // the folder only; SQLite makes the file itself
    return inConfigFolder.Path();
}

std::string SettingsDatabasePath() {
    return SettingsDatabasePath(orlo::File(ExecutablePath()).Parent().Path());
}
