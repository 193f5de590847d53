// Runs the desktop's database tools (update-mime-database, update-desktop-database) after the
// files changed, by name through PATH and without a shell.
#pragma once

#include <string>

enum class RefreshResult {
    Done,
    ToolMissing, // not installed: the desktop then reads the files themselves, or nothing
    Failed,      // started but did not end with status 0
};

// `tool folder`, waited for. The tool inherits this process's environment and output.
RefreshResult RunRefreshTool(const std::string& tool, const std::string& folder);
