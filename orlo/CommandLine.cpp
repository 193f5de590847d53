/*
 * Takes the first argument that is not a flag as the document path.
 */
#include "orlo/CommandLine.h"

namespace orlo {

void CommandLine1File::ParseParam(const std::string& param, bool isFlag, bool /*isLast*/) {
    if (!isFlag && documentPath.empty())
        documentPath = param;
}

void CommandLine1File::Parse(const std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An empty argument is not a flag; taken as the path, it leaves documentPath empty for a
        // later argument.
        const bool isFlag = !arg.empty() && arg[0] == '-';
        ParseParam(isFlag ? arg.substr(1) : arg, isFlag, i + 1 == args.size());
    }
}

} // namespace orlo
