// Picks the round function instantiated for a key length and byte order; shared by the table
// form and the AES-instruction form of the cipher.
#pragma once

namespace orlo::aes {

// A round count other than 12 or 14 runs 10 rounds, so a stray value in the public field never
// reads past the round keys.
template <template <int, bool> class Op> constexpr auto Pick(int rounds, bool swapWords) {
    if (rounds == 14) {
        return swapWords ? &Op<14, true>::Run : &Op<14, false>::Run;
    }
    if (rounds == 12) {
        return swapWords ? &Op<12, true>::Run : &Op<12, false>::Run;
    }
    return swapWords ? &Op<10, true>::Run : &Op<10, false>::Run;
}

} // namespace orlo::aes
