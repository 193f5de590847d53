// The rtf-dump and rtf-roundtrip commands of qvx: the program's RTF reader and writer run on a
// file, for checking what the editor makes of a document.
#pragma once

#include "cli/CommandLine.h"

namespace cli {

// Returns the exit status; messages go to standard error, the dump to standard output.
int RunRtfCommand(const Invocation& invocation, int argc, char** argv);

} // namespace cli
