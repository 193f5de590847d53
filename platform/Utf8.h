// Conversion between UTF-8 (paths, messages, the text files of the command-line tool) and the
// UTF-16 the formats and key digests are defined on.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Nothing when the bytes are not well-formed UTF-8 (overlong forms, surrogates, values past
// U+10FFFF, cut-off sequences), so no two different byte strings give the same text.
std::optional<std::u16string> Utf8ToUtf16(std::string_view bytes);

// A lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

} // namespace platform
