// Conversion between UTF-16 text and Windows code page 932 (Shift_JIS with the Microsoft
// extensions), the code page of V1 documents and V1 passwords, so files from Windows stay readable.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// UTF-16 to code page 932. A code unit without a mapping (emoji halves, Hangul, lone surrogates)
// becomes one "?" (0x3F), as Windows does for characters outside the code page.
std::string Utf16ToCp932(std::u16string_view text);

// Code page 932 to UTF-16, all bytes, NULs included. A byte that starts no valid character
// (an undefined lead byte, a lead byte with a bad or missing trail byte) becomes one "?".
std::u16string Cp932ToUtf16(std::string_view bytes);

} // namespace platform
