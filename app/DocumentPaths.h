// What a path names for the file commands: the document format its extension stands for, and
// the target of a link to a document.
#pragma once

#include <string>

enum class DocumentFormat { DX, V1, A, Other };

// From the extension of the last path component (from its last "."), regardless of case.
DocumentFormat FormatFromExtension(const std::string& path);

// A symbolic link resolves to its target, a freedesktop link file (Type=Link, a file: URL) to
// that file; true with the target in target. Anything else is no link: false.
bool ResolveShortcut(const std::string& path, std::string& target);

// The path with the extension of its last component replaced by extension (".atxt"), or
// extension appended when there is none.
std::string ReplaceExtension(const std::string& path, const std::string& extension);
