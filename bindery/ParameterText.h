// Splits the association tool's parameter text into its nine fields.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t ParameterFieldCount = 9;

// Whether `content` can be field `index` (0-based); lets the split try another end for a
// delimited field whose content does not fit.
using ParameterFieldCheck = std::function<bool(std::size_t index, std::string_view content)>;

// Fields are separated by spaces. A field that starts with an apostrophe or a double quote
// runs to a matching mark followed by a space (or the end of the text); the marks are dropped
// and everything between them, spaces and the other kind of mark included, is kept. When
// several marks could end a field, the first one whose content passes `check` and after which
// the rest of the text still splits is taken, so a program path holding "' " or '" ' survives.
// The last field is the rest of the text (the icon path may hold spaces), trailing spaces
// trimmed and one pair of surrounding marks dropped. Nothing when the text does not make
// exactly nine fields.
std::optional<std::vector<std::string>> SplitParameterText(std::string_view text,
                                                           const ParameterFieldCheck& check = {});
