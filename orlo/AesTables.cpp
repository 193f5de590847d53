#include "orlo/AesTables.h"

namespace orlo::aes {
namespace {

constexpr uint8_t Rotl8(uint8_t x, int n) {
    return static_cast<uint8_t>((x << n) | (x >> (8 - n)));
}

constexpr uint32_t Rotl32(uint32_t x, int n) {
    return n == 0 ? x : (x << n) | (x >> (32 - n));
}

// The multiplicative inverse is a^254, since every non-zero a satisfies a^255 = 1; 0 maps to 0.
constexpr uint8_t GfInverse(uint8_t a) {
    uint8_t result = 1;
    uint8_t base = a;
    for (int e = 254; e != 0; e >>= 1) {
        if (e & 1) {
            result = GfMul(result, base);
        }
        base = GfMul(base, base);
    }
    return a == 0 ? 0 : result;
}

// SubBytes: the inverse followed by the affine transformation over GF(2).
constexpr uint8_t SubByte(uint8_t x) {
    const uint8_t b = GfInverse(x);
    return static_cast<uint8_t>(b ^ Rotl8(b, 1) ^ Rotl8(b, 2) ^ Rotl8(b, 3) ^ Rotl8(b, 4) ^ 0x63);
}

constexpr uint32_t Column(uint8_t r0, uint8_t r1, uint8_t r2, uint8_t r3) {
    return uint32_t{r0} | (uint32_t{r1} << 8) | (uint32_t{r2} << 16) | (uint32_t{r3} << 24);
}

constexpr Tables BuildTables() {
    Tables t{};
    for (int x = 0; x < 256; ++x) {
        const uint8_t s = SubByte(static_cast<uint8_t>(x));
        t.sbox[x] = s;
        t.invSbox[s] = static_cast<uint8_t>(x);
    }
    for (int x = 0; x < 256; ++x) {
        // A byte in row 0 is multiplied by the first column of the MixColumns matrix
        // {02 01 01 03}; rows 1..3 use the same column rotated down, i.e. the word rotated.
        const uint8_t s = t.sbox[x];
        const uint32_t e = Column(GfMul(s, 2), s, s, GfMul(s, 3));
        const uint8_t v = t.invSbox[x];
        const uint32_t d = Column(GfMul(v, 14), GfMul(v, 9), GfMul(v, 13), GfMul(v, 11));
        for (int r = 0; r < 4; ++r) {
            t.te[r][x] = Rotl32(e, 8 * r);
            t.td[r][x] = Rotl32(d, 8 * r);
        }
    }
    return t;
}

// Worked examples given with the algorithm's definition.
static_assert(GfMul(0x57, 0x83) == 0xc1);
static_assert(GfMul(0x57, 0x13) == 0xfe);
static_assert(SubByte(0x53) == 0xed);
static_assert(SubByte(0x00) == 0x63);

} // namespace

constinit const Tables tables = BuildTables();

} // namespace orlo::aes
