// Makes the DocumentKey a qvx command asks for from its key option: a password file, a key file,
// a USB device identifier, or the password prompt.
#pragma once

#include "cli/CommandLine.h"
#include "keys/DocumentKey.h"

#include <stdexcept>

namespace cli {

// The key could not be made for a reason the user can mend (a validation message); exit 2.
class KeyRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws KeyRefused with the key pages' messages, and the stream errors of reading the files.
// The terminal prompt asks twice when a file is being encrypted.
keys::DocumentKey ObtainKey(const Invocation& invocation);

} // namespace cli
