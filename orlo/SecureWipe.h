// Overwrites secret bytes so the compiler cannot drop the store as dead.
#pragma once

#include <cstddef>

namespace orlo {

inline void SecureWipe(void* p, std::size_t n) {
    volatile unsigned char* v = static_cast<volatile unsigned char*>(p);
    while (n-- > 0) {
        *v++ = 0;
    }
}

} // namespace orlo
