// Reads RTF into a RichDocument: the Windows control's dialect and ordinary RTF from other
// writers. Any byte string is read without a crash, a hang or unbounded memory.
#pragma once

#include "richtext/RichDocument.h"

#include <string_view>

namespace richtext {

class RtfParser {
public:
    // Groups nested deeper than this are skipped whole.
    static constexpr int kMaxDepth = 200;

    // Fills doc from the RTF; false (doc untouched) when the input does not start with "{\rtf"
    // (or "{\urtf"), which the Windows control refuses too.
    static bool Parse(std::string_view rtf, RichDocument& doc);

    // Whether the bytes start the way RTF must.
    static bool LooksLikeRtf(std::string_view bytes);
};

} // namespace richtext
