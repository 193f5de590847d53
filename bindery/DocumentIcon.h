// The program's icon file and its copy in the user's icon theme as the icon of the document
// type. The icon lies beside the program, named after it: "<program>.svg" or "<program>.png".
#pragma once

#include <optional>
#include <string>
#include <vector>

struct IconSource {
    std::string path;        // the file beside the program
    std::string themeFolder; // "scalable" or "48x48"; empty when no theme folder fits
    std::string extension;   // ".svg" or ".png"
};

// The first of "<iconPath>.svg" and "<iconPath>.png" that is a regular file. A PNG goes into
// the theme folder of its size when it is square and of a size the hicolor theme has.
std::optional<IconSource> FindIconSource(const std::string& iconPath);

// Where the type icon `iconName` goes in <dataHome>/icons/hicolor for this source.
std::string ThemeIconPath(const std::string& dataHome, const IconSource& source,
                          const std::string& iconName);

// Every place registration may have put the type icon, for removal.
std::vector<std::string> AllThemeIconPaths(const std::string& dataHome,
                                           const std::string& iconName);
