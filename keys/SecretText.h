// Overwrites a string that held a password before it is released.
#pragma once

#include "orlo/SecureWipe.h"

namespace keys {

// Wipes the whole allocation, not only the characters in use, then empties the string.
template <typename String> void WipeText(String& text) {
    text.resize(text.capacity());
    orlo::SecureWipe(text.data(), text.size() * sizeof(typename String::value_type));
    text.clear();
}

} // namespace keys
