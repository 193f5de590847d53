// The lookup tables of table-form AES (round tables, S-box and inverse S-box), built at compile
// time from the field arithmetic of GF(2^8), plus that arithmetic for the key schedule.
#pragma once

#include <cstdint>

namespace orlo::aes {

// Multiplication in GF(2^8) modulo x^8 + x^4 + x^3 + x + 1.
constexpr uint8_t GfMul(uint8_t a, uint8_t b) {
    uint8_t product = 0;
    while (b != 0) {
        if (b & 1) {
            product ^= a;
        }
        a = static_cast<uint8_t>((a << 1) ^ ((a & 0x80) ? 0x1b : 0x00));
        b >>= 1;
    }
    return product;
}

// A state column is held as one 32-bit word with row 0 in the low byte, so a little-endian load
// of four state bytes gives the column and round keys keep the standard byte order in memory.
// te[r][x] is the contribution of byte x in row r to its output column in a full encryption
// round (SubBytes then MixColumns); td[r][x] likewise for the equivalent inverse cipher.
struct alignas(64) Tables {
    uint32_t te[4][256];
    uint32_t td[4][256];
    uint8_t sbox[256];
    uint8_t invSbox[256];
};

extern const Tables tables;

} // namespace orlo::aes
