// The parsed command line of qvx: the command, the document format, where the key comes from and
// the file arguments; or the usage error that stops it.
#pragma once

#include "keys/FormatKind.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace cli {

// Exit statuses.
inline constexpr int ExitSuccess = 0;
inline constexpr int ExitUsage = 1;
inline constexpr int ExitError = 2;
inline constexpr int ExitUndecodable = 3;

enum class Command { Help, Encrypt, Decrypt, Check, RtfDump, RtfRoundTrip };

enum class KeySource { Prompt, PasswordFile, KeyFile, UsbId };

struct Invocation {
    Command command = Command::Help;
    keys::FormatKind format = keys::FormatKind::DX;
    KeySource keySource = KeySource::Prompt;
    std::string keyArgument; // the file or device identifier of the key source
    std::vector<std::string> files;
};

struct UsageError {
    std::string message;
};

// args without the program name.
std::variant<Invocation, UsageError> ParseCommandLine(const std::vector<std::string>& args);

// The text of qvx --help.
const char* HelpText();

} // namespace cli
