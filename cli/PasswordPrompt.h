// Asks for a password on the terminal without echo (restoring the terminal also when the user
// presses Ctrl+C), or reads one line when standard input is not a terminal.
#pragma once

#include <optional>
#include <string>

namespace cli {

// Whether standard input is a terminal the prompt can use.
bool InputIsTerminal();

// Writes the prompt to standard error and reads one line from the terminal with echo off.
// Nothing when the terminal cannot be read.
std::optional<std::string> PromptHidden(const char* prompt);

// One line from standard input without its "\n" or "\r\n"; an input that ends without a line
// end gives what was there (possibly nothing).
std::string ReadInputLine();

} // namespace cli
