// The desktop's default application for our document types, kept in the user's mimeapps.list:
// what asking the default-programs service to make the program the default amounts to here.
#pragma once

#include "settings/XdgFolders.h"

#include <string>
#include <vector>

// The group of mimeapps.list that names the default application of each type.
inline constexpr const char* DefaultApplicationsGroup = "Default Applications";
inline constexpr const char* AddedAssociationsGroup = "Added Associations";

// Makes "<applicationId>.desktop" the default for every type that the desktop entry of that
// name in <dataHome>/applications lists under MimeType, in <configHome>/mimeapps.list: the
// entry goes first in the type's [Default Applications] list, the others stay behind it, and
// nothing else in the file changes. False with the reason in `problem` when the entry is
// missing or names no type, or the file cannot be read or written.
bool SetAppAsDefaultAll(const std::string& applicationId, const XdgFolders& folders,
                        std::string& problem);

// Takes `desktopId` out of the lists of the given types in [Default Applications] and
// [Added Associations] of <configHome>/mimeapps.list; a list left empty loses its key. A
// missing file needs nothing.
bool RemoveAppDefaults(const std::string& desktopId, const std::vector<std::string>& mimeTypes,
                       const XdgFolders& folders, std::string& problem);
