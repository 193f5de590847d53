// The encrypt, decrypt and check commands of qvx over the document formats.
#pragma once

#include "cli/CommandLine.h"
#include "keys/DocumentKey.h"

namespace cli {

// Runs the command with its key; throws the program's errors (StreamError 13 for a wrong key or
// undecodable data). Every output is written by the safe-saving rule.
void RunDocumentCommand(const Invocation& invocation, const keys::DocumentKey& key);

} // namespace cli
