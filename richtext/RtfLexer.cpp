/*
 * Splits RTF into tokens, one per call to Next. Next returns braces and runs of plain text itself,
 * drops line ends and NULs, and hands each backslash to ControlWord. ControlWord reads control
 * words with an optional signed parameter, \'hh escapes, \bin payloads and control symbols. Every
 * token's word is a view into the input, so the input must outlive the tokens. The position only
 * moves forward.
 */
#include "richtext/RtfLexer.h"

namespace richtext {

namespace {

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Characters that end a plain text run. Line ends and NULs end it too, so Next can drop them.
bool IsPlain(char c) {
    return c != '\\' && c != '{' && c != '}' && c != '\r' && c != '\n' && c != '\0';
}

} // namespace

RtfToken RtfLexer::Next() {
    RtfToken t;
    // Line ends and NULs are skipped here and one token is returned. Once the input is used up,
    // the default End token is returned, and every later call returns End again.
    while (pos < in.size()) {
        const char c = in[pos];
        if (c == '{') {
            ++pos;
            t.kind = RtfToken::GroupOpen;
            return t;
        }
        if (c == '}') {
            ++pos;
            t.kind = RtfToken::GroupClose;
            return t;
        }
        if (c == '\\')
            return ControlWord();
        if (c == '\r' || c == '\n' || c == '\0') { // line ends and NULs carry no text
            ++pos;
            continue;
        }
        // The run is never empty, because c has already passed the checks above and is plain.
        const size_t start = pos;
        while (pos < in.size() && IsPlain(in[pos]))
            ++pos;
        t.kind = RtfToken::Text;
        t.word = in.substr(start, pos - start);
        return t;
    }
    return t;
}

RtfToken RtfLexer::ControlWord() {
    RtfToken t;
    ++pos; // the backslash
    if (pos >= in.size())
        return t; // a lone backslash at the end
    const char c = in[pos];
    if (IsLetter(c)) {
        const size_t start = pos;
        while (pos < in.size() && IsLetter(in[pos]))
            ++pos;
        t.kind = RtfToken::Word;
        t.word = in.substr(start, pos - start);
        bool negative = false;
        // A minus sign counts only when a digit follows it. In "\b-x" the '-' stays in place and
        // is read as text.
        if (pos < in.size() && in[pos] == '-' && pos + 1 < in.size() && IsDigit(in[pos + 1])) {
            negative = true;
            ++pos;
        }
        if (pos < in.size() && IsDigit(in[pos])) {
            int64_t value = 0;
            while (pos < in.size() && IsDigit(in[pos])) {
                // Digits are still consumed once the limit is reached, but the value stops
                // growing, so the int64 cannot overflow. For example, twelve 9s give 2147483647.
                if (value < kParamLimit)
                    value = value * 10 + (in[pos] - '0');
                ++pos;
            }
            if (value > kParamLimit)
                value = kParamLimit;
            t.hasParam = true;
            t.param = int32_t(negative ? -value : value);
        }
        if (pos < in.size() && in[pos] == ' ')
            ++pos; // the delimiter belongs to the word
        // A missing or non-positive parameter takes no bytes. For example, \bin10 with 4 bytes
        // left yields a 4-byte Binary token, and pos ends at the end of the input.
        if (t.word == "bin") {
            // The data is taken as it is, never more than the input holds.
            const size_t want = t.hasParam && t.param > 0 ? size_t(t.param) : 0;
            const size_t take = want < in.size() - pos ? want : in.size() - pos;
            t.kind = RtfToken::Binary;
            t.word = in.substr(pos, take);
            pos += take;
        }
        return t;
    }
    if (c == '\'') {
        ++pos;
        const int hi = pos < in.size() ? HexValue(in[pos]) : -1;
        const int lo = pos + 1 < in.size() ? HexValue(in[pos + 1]) : -1;
        // On a broken escape, pos stays just after the apostrophe, so the characters that follow
        // are read again as text.
        if (hi < 0 || lo < 0) {
            t.kind = RtfToken::Symbol; // a broken escape: nothing to show
            t.symbol = '\'';
            return t;
        }
        pos += 2;
        t.kind = RtfToken::HexByte;
        // For example, \'e9 gives 14*16+9 = 233.
        t.byte = uint8_t(hi * 16 + lo);
        return t;
    }
    ++pos;
    if (c == '\r' || c == '\n') { // a backslash before a line end is a paragraph end
        t.kind = RtfToken::Word;
        t.word = "par";
        return t;
    }
    t.kind = RtfToken::Symbol;
    t.symbol = c;
    return t;
}

} // namespace richtext
