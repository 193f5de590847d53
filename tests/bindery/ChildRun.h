// Runs a program as a child process with an environment of its own (this process's stays as
// it is) and collects its exit status and output.
#pragma once

#include <string>
#include <vector>

namespace bindertest {

struct ChildOutcome {
    int status = -1; // exit status, or 128 + signal
    std::string out;
    std::string err;
};

// `environment` is the child's whole environment (NAME=value); `scratch` is a folder for the
// captured output files.
ChildOutcome RunChild(const std::vector<std::string>& argv,
                      const std::vector<std::string>& environment, const std::string& scratch);

// Whether an executable of that name is in /usr/bin or /bin.
bool SystemHasProgram(const std::string& name);

// Writes an executable /bin/sh script.
void WriteScript(const std::string& path, const std::string& body);

} // namespace bindertest
