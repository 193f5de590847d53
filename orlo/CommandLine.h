// The editor's command line: at most one document path, taken from the first argument that is
// not a flag; flags and every later argument are ignored.
#pragma once

#include <string>
#include <vector>

namespace orlo {

class CommandLine1File {
public:
    // Called once per argument, in order. A flag arrives without its leading "-".
    void ParseParam(const std::string& param, bool isFlag, bool isLast);

    // Feeds every argument (without the program name) to ParseParam. An argument that starts
    // with "-" is a flag; "/" is not a flag character here, since it begins every absolute path.
    void Parse(const std::vector<std::string>& args);

    std::string documentPath; // empty when no path was given
};

} // namespace orlo
