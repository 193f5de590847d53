// Helpers shared by the format tests: keys made from fixed bytes, whole-chain reads and sample
// RTF; the thrown-code helper of the stream tests.
#pragma once

#include "keys/DocumentKey.h"
#include "orlo/DataReadStream.h"
#include "orlo/Error.h"
#include "tests/orlo/StreamTestHelpers.h"

#include <string>

namespace formattest {

// A key whose bytes are seed, seed+1, ...
inline std::string KeyString(unsigned char seed) {
    std::string k(32, '\0');
    for (int i = 0; i < 32; ++i) {
        k[i] = static_cast<char>(seed + i);
    }
    return k;
}

inline std::string ReadAll(orlo::DataReadStream& stream) {
    std::string out;
    char buffer[5000];
    while (uint32_t n = stream.Read(buffer, sizeof buffer)) {
        out.append(buffer, n);
    }
    return out;
}

// Text of a typical size with some repetition, as documents have.
inline std::string SampleRtf(size_t size) {
    std::string s = "{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fnil\\fcharset128 "
                    "\\'82\\'6c\\'82\\'72 \\'82\\'6f\\'83\\'53\\'83\\'56\\'83\\'62\\'83\\'4e;}}\n";
    unsigned state = 12345;
    while (s.size() < size) {
        state = state * 1103515245 + 12345;
        s += "\\pard\\fs20 line " + std::to_string(state % 1000) + " \\'82\\'a0\\par\n";
    }
    s.resize(size);
    return s;
}

} // namespace formattest
