/*
 * Edits the user's mimeapps.list through KeyFile, either to make a desktop entry the default
 * handler of its types or to take it out again. Both functions load the file with LoadMimeApps and
 * change only the type keys involved. They then write the whole text back with ReplaceTextFile,
 * whose returned text doubles as the problem and is empty on success.
 */
#include "settings/DefaultApplication.h"

#include "settings/KeyFile.h"
#include "settings/TextFile.h"

#include <algorithm>
#include <filesystem>

namespace {

std::string MimeAppsPath(const XdgFolders& folders) {
    return folders.configHome + "/mimeapps.list";
}

// The user's mimeapps.list, empty when there is none yet.
bool LoadMimeApps(const XdgFolders& folders, KeyFile& file, bool& exists, std::string& problem) {
    TextFileContent content = ReadTextFile(MimeAppsPath(folders));
    exists = content.status == TextFileContent::Read;
    if (content.status == TextFileContent::Failed) {
        problem = content.problem;
        return false;
    }
    file = KeyFile(content.bytes);
    return true;
}

} // namespace

bool SetAppAsDefaultAll(const std::string& applicationId, const XdgFolders& folders,
                        std::string& problem) {
    std::string desktopId = applicationId + ".desktop";
    std::string entryPath = folders.dataHome + "/applications/" + desktopId;
    TextFileContent entry = ReadTextFile(entryPath);
    if (entry.status != TextFileContent::Read) {
        problem = entry.status == TextFileContent::Missing ? "no desktop entry " + entryPath
                                                           : entry.problem;
        return false;
    }
    // An entry without MimeType yields an empty string and so an empty list, which the next check
    // rejects.
    auto mimeTypes = SplitKeyFileList(
        KeyFile(entry.bytes).Value("Desktop Entry", "MimeType").value_or(std::string()));
    if (mimeTypes.empty()) {
        problem = "the desktop entry names no type: " + entryPath;
        return false;
    }

    KeyFile mimeApps;
    bool exists = false;
    if (!LoadMimeApps(folders, mimeApps, exists, problem)) {
        return false;
    }
    for (const auto& type : mimeTypes) {
        auto list = SplitKeyFileList(
            mimeApps.Value(DefaultApplicationsGroup, type).value_or(std::string()));
        // Removing before inserting keeps one copy: with desktopId a.desktop,
        // "b.desktop;a.desktop;" becomes "a.desktop;b.desktop;".
        list.erase(std::remove(list.begin(), list.end(), desktopId), list.end());
        list.insert(list.begin(), desktopId);
        mimeApps.SetValue(DefaultApplicationsGroup, type, JoinKeyFileList(list));
    }
    std::error_code ec;
    // The result of making the folder is not checked; success is judged only by the text
    // ReplaceTextFile returns.
    std::filesystem::create_directories(folders.configHome, ec);
    problem = ReplaceTextFile(MimeAppsPath(folders), mimeApps.Text());
    return problem.empty();
}

bool RemoveAppDefaults(const std::string& desktopId, const std::vector<std::string>& mimeTypes,
                       const XdgFolders& folders, std::string& problem) {
    KeyFile mimeApps;
    bool exists = false;
    if (!LoadMimeApps(folders, mimeApps, exists, problem)) {
        return false;
    }
    if (!exists) {
        return true;
    }
    bool changed = false;
    for (const char* group : {DefaultApplicationsGroup, AddedAssociationsGroup}) {
        for (const auto& type : mimeTypes) {
            auto value = mimeApps.Value(group, type);
            if (!value) {
                continue;
            }
            auto list = SplitKeyFileList(*value);
            // std::remove returns the end when nothing matched, so an untouched list is skipped.
            auto kept = std::remove(list.begin(), list.end(), desktopId);
            if (kept == list.end()) {
                continue;
            }
            list.erase(kept, list.end());
            if (list.empty()) {
                mimeApps.RemoveKey(group, type);
            } else {
                mimeApps.SetValue(group, type, JoinKeyFileList(list));
            }
            changed = true;
        }
    }
    // With nothing removed the file is not rewritten.
    if (!changed) {
        return true;
    }
    problem = ReplaceTextFile(MimeAppsPath(folders), mimeApps.Text());
    return problem.empty();
}
