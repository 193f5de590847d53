// Small configuration files read whole and replaced whole: a new file is written beside the
// old one and renamed over it, so readers see the old content or the new, never a part.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct TextFileContent {
    enum Status { Read, Missing, Failed } status = Failed;
    std::string bytes;
    std::string problem; // why it failed
};

// Missing when nothing is there; Failed when it cannot be read, is not a regular file, or is
// larger than `limit` bytes (such a file is not ours to rewrite).
TextFileContent ReadTextFile(const std::string& path, std::size_t limit = 1 << 20);

// Writes `bytes` as the file at `path`; its folder must exist. An existing file keeps its
// permission bits, a new one gets 0666 less the umask; a symbolic link is written through to
// the file it points at. Empty on success, otherwise what went wrong.
std::string ReplaceTextFile(const std::string& path, std::string_view bytes);
