// Runs the association tool "bindery", which lies beside the executable, with the parameter
// text as its one argument (no shell), and waits for its exit status.
#pragma once

#include "orlo/Error.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

inline constexpr const char* AssociationToolName = "bindery";

struct AssociationToolLaunch {
    // The folder that holds the tool; empty: the running executable's folder.
    std::string toolFolder;
    // The tool's whole environment as NAME=value entries; nothing: this process's own.
    std::optional<std::vector<std::string>> environment;
};

// The two ways of getting no exit status, each with its fixed message (Error code 2).
class AssociationToolError : public orlo::Error {
public:
    enum Reason { NotStarted, StatusUnknown };
    explicit AssociationToolError(Reason reason);
    Reason reason;
};

// The tool's exit status. FileError 6 when the tool's path has no full form, 7 when it names a
// folder; AssociationToolError NotStarted when the tool cannot be started (missing, not
// executable), StatusUnknown when it ends without an exit status (killed by a signal) or
// cannot be waited for. The caller is blocked until the tool ends.
int32_t RunAssociationTool(const std::string& parameters, const AssociationToolLaunch& launch = {});
