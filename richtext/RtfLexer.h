// Splits RTF bytes into tokens: group braces, control words with their clamped parameters,
// control symbols, \'hh bytes, \bin data bounded by the input, and runs of plain text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace richtext {

struct RtfToken {
    enum Kind { End, GroupOpen, GroupClose, Word, Symbol, HexByte, Text, Binary };
    Kind kind = End;
    std::string_view word; // control word name, text run or binary data
    bool hasParam = false;
    int32_t param = 0;
    char symbol = 0;  // the character of a control symbol
    uint8_t byte = 0; // the value of \'hh
};

class RtfLexer {
public:
    explicit RtfLexer(std::string_view input) : in(input) {}

    RtfToken Next();
    size_t Position() const { return pos; }

    // Parameters are clamped to this magnitude, however many digits they have.
    static constexpr int32_t kParamLimit = 2147483647;

private:
    RtfToken ControlWord();

    std::string_view in;
    size_t pos = 0;
};

} // namespace richtext
