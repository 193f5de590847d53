/*
 * Carries out the association tool's two actions on files under the XDG data folder; every step
 * returns an empty string on success or a message on failure. RegisterAssociation writes the MIME
 * package, then the icon, then the desktop entry, which needs the icon value that InstallIcon
 * returns. It stops at the first problem and refreshes the databases only after all writes
 * succeed. RemoveAssociation first takes the entry out of mimeapps.list, then deletes the package,
 * the entry and every path the type icon could have been copied to, then refreshes.
 */
#include "bindery/AssociationInstaller.h"

#include "bindery/DatabaseRefresh.h"
#include "bindery/DesktopEntryText.h"
#include "bindery/DocumentIcon.h"
#include "bindery/MimePackage.h"
#include "settings/DefaultApplication.h"
#include "settings/TextFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The icon a desktop shows for an application without one of its own.
constexpr const char* FallbackIcon = "accessories-text-editor";

std::string MakeFolder(const std::string& folder) {
    std::error_code ec;
    // create_directories also succeeds when the folder already exists, so a second registration
    // does not fail at this step.
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        return "cannot make the folder " + folder + ": " + ec.message();
    }
    return std::string();
}

std::string WriteFile(const std::string& folder, const std::string& name,
                      const std::string& bytes) {
    std::string problem = MakeFolder(folder);
    return problem.empty() ? ReplaceTextFile(folder + "/" + name, bytes) : problem;
}

std::string RemoveFile(const std::string& path) {
    // ENOENT counts as done, so removing twice, or after a partial registration, moves on to the
    // next file.
    if (unlink(path.c_str()) != 0 && errno != ENOENT) {
        return "cannot delete " + path + ": " + std::strerror(errno);
    }
    return std::string();
}

// Refreshes a database folder when it exists; a missing tool is no failure.
std::string Refresh(const std::string& tool, const std::string& folder) {
    struct stat st;
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        return std::string();
    }
    // Done and ToolMissing both count as success; only a tool that started and then failed is
    // reported.
    if (RunRefreshTool(tool, folder) == RefreshResult::Failed) {
        return tool + " failed for " + folder;
    }
    return std::string();
}

std::string RefreshDatabases(const XdgFolders& folders) {
    std::string problem = Refresh("update-mime-database", folders.dataHome + "/mime");
    // The desktop database is refreshed only when the MIME refresh succeeded.
    if (problem.empty()) {
        problem = Refresh("update-desktop-database", folders.dataHome + "/applications");
    }
    return problem;
}

// Copies the program's icon into the theme; the absolute path of the icon, or the fallback
// name, for the desktop entry.
std::string InstallIcon(const AssociationRequest& request, const XdgFolders& folders,
                        std::string& problem) {
    // There are three outcomes. With no SVG or PNG, the result is the fallback name and no
    // problem. An icon that cannot be read gives an empty name and a problem. Otherwise the result
    // is the source's path, and the file is copied into the theme only when it has a theme folder,
    // so a PNG of no theme size is referenced where it lies.
    auto source = FindIconSource(request.iconPath);
    if (!source) {
        return FallbackIcon;
    }
    if (!source->themeFolder.empty()) {
        TextFileContent icon = ReadTextFile(source->path, 64 << 20);
        if (icon.status != TextFileContent::Read) {
            problem = "cannot read the icon " + source->path;
            return std::string();
        }
        std::filesystem::path target =
            ThemeIconPath(folders.dataHome, *source, request.TypeIconName());
        problem = WriteFile(target.parent_path().string(), target.filename().string(), icon.bytes);
    }
    return source->path;
}

} // namespace

std::string RegisterAssociation(const AssociationRequest& request, const XdgFolders& folders) {
    std::string problem = WriteFile(folders.dataHome + "/mime/packages",
                                    request.MimePackageFileName(), MimePackageText(request));
    if (!problem.empty()) {
        return problem;
    }
    std::string icon = InstallIcon(request, folders, problem);
    if (!problem.empty()) {
        return problem;
    }
    problem = WriteFile(folders.dataHome + "/applications", request.DesktopFileName(),
                        DesktopEntryText(request, icon));
    if (!problem.empty()) {
        return problem;
    }
    return RefreshDatabases(folders);
}

std::string RemoveAssociation(const AssociationRequest& request, const XdgFolders& folders) {
    // mimeapps.list first: when it cannot be edited, the registration stays whole.
    std::string problem;
    if (!RemoveAppDefaults(request.DesktopFileName(), {request.MimeType()}, folders, problem)) {
        return problem;
    }
    std::vector<std::string> paths{folders.dataHome + "/mime/packages/" +
                                       request.MimePackageFileName(),
                                   folders.dataHome + "/applications/" + request.DesktopFileName()};
    for (const auto& icon : AllThemeIconPaths(folders.dataHome, request.TypeIconName())) {
        paths.push_back(icon);
    }
    // Stops at the first failure; files deleted before it stay deleted.
    for (const auto& path : paths) {
        if (problem = RemoveFile(path); !problem.empty()) {
            return problem;
        }
    }
    return RefreshDatabases(folders);
}
