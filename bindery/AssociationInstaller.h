// Registers the program for its document type in the user's XDG folders, or takes that
// registration away; nothing is written outside the data and configuration folders.
#pragma once

#include "bindery/AssociationRequest.h"
#include "settings/XdgFolders.h"

#include <string>

// Writes the MIME package to <data>/mime/packages, the type icon to the user's hicolor theme
// (when the program has an icon file), the desktop entry to <data>/applications, then
// refreshes the MIME and desktop databases where their tools are installed. Empty on
// success, otherwise what went wrong.
std::string RegisterAssociation(const AssociationRequest& request, const XdgFolders& folders);

// Takes the desktop entry out of the type's lists in mimeapps.list, deletes those files and
// refreshes the databases. Files already gone are no failure.
std::string RemoveAssociation(const AssociationRequest& request, const XdgFolders& folders);
