// Makes a path absolute and lexically normal ("." and ".." folded, repeated slashes
// merged, no trailing slash but on the root). Symbolic links are not resolved.
#pragma once

#include <optional>
#include <string>

namespace orlo {

// Nothing when the path is empty, holds a NUL, the working folder cannot be found, or the
// result is longer than PATH_MAX.
std::optional<std::string> MakeFullPath(const std::string& path);

// True for "/".
bool IsRootPath(const std::string& fullPath);

// A folder joined with a name; "/" is not doubled.
std::string JoinPath(const std::string& folder, const std::string& name);

} // namespace orlo
