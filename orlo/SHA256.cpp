/*
 * Computes SHA-256 incrementally. Update gathers input into 64-byte blocks, passing whole blocks
 * from the caller straight to ProcessBlock and buffering the rest. Finish pads the last block,
 * appends the bit length and rewrites state in place as the big-endian digest bytes, which Digest
 * then exposes. The finished flag makes a repeated Finish return the same digest and makes Update
 * after Finish start over from Reset.
 */
#include "orlo/SHA256.h"

#include "orlo/SecureWipe.h"

#include <cstring>

namespace orlo {

namespace {

// The FIPS 180-4 initial hash value H0..H7, which Reset copies into state.
constexpr uint32_t InitialState[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                      0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

// The first 32 bits of the fractional parts of the cube roots of the first 64 primes.
constexpr uint32_t RoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

inline uint32_t Rotr(uint32_t x, int n) {
    return (x >> n) | (x << (32 - n));
}

inline uint32_t LoadBigEndian(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

inline void StoreBigEndian(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

} // namespace

SHA256::SHA256() {
    Reset();
}

SHA256::~SHA256() {
    // The digest of a password is a key; nothing of it stays behind in memory.
    SecureWipe(state, sizeof state);
    SecureWipe(block, sizeof block);
}

int SHA256::Reset() {
    finished = false;
    buffered = 0;
    total = 0;
    std::memcpy(state, InitialState, sizeof state);
    return 0;
}

void SHA256::Update(const void* data, uint32_t length) {
    if (finished) {
        Reset();
    }
    if (length == 0) {
        return;
    }
    const uint8_t* p = static_cast<const uint8_t*>(data);
    total += length;
    if (buffered > 0) {
        // The partial buffer is filled first so that block order is kept; e.g. with 60 buffered
        // and 10 given, it takes 4, hashes the block, and the remaining 6 bytes skip the loop and
        // become the new buffer.
        uint32_t take = 64 - buffered < length ? 64 - buffered : length;
        std::memcpy(block + buffered, p, take);
        buffered += take;
        p += take;
        length -= take;
        if (buffered < 64) {
            return;
        }
        ProcessBlock(block);
        buffered = 0;
    }
    while (length >= 64) {
        ProcessBlock(p);
        p += 64;
        length -= 64;
    }
    if (length > 0) {
        std::memcpy(block, p, length);
        buffered = length;
    }
}

const uint8_t* SHA256::Finish() {
    if (finished) {
        return Digest();
    }
    // There is always room for the 0x80 byte because Update never leaves 64 bytes buffered.
    block[buffered++] = 0x80;
    // When more than 56 bytes are then in use, the 8-byte length cannot fit, so this block is
    // zero-filled and hashed and the length goes in a fresh block; e.g. 56 bytes buffered becomes
    // 57 and needs two blocks.
    if (buffered > 56) {
        std::memset(block + buffered, 0, 64 - buffered);
        ProcessBlock(block);
        buffered = 0;
    }
    std::memset(block + buffered, 0, 56 - buffered);
    // The bit length from the 32-bit byte count: the high word holds its top three bits.
    StoreBigEndian(block + 56, total >> 29);
    // total << 3 wraps to the low 32 bits; e.g. total 0x20000000 gives high word 1 and low word 0.
    StoreBigEndian(block + 60, total << 3);
    ProcessBlock(block);
    buffered = 0;
    // Each word is rewritten so that its bytes in memory are big-endian on any host, which lets
    // Digest return state as the 32 digest bytes.
    for (uint32_t& word : state) {
        uint8_t bytes[4];
        StoreBigEndian(bytes, word);
        std::memcpy(&word, bytes, 4);
    }
    finished = true;
    return Digest();
}

const uint8_t* SHA256::Digest() const {
    return reinterpret_cast<const uint8_t*>(state);
}

uint32_t SHA256::DigestBits() const {
    return 256;
}

void SHA256::ProcessBlock(const uint8_t* data) {
    uint32_t w[64];
    for (int t = 0; t < 16; ++t) {
        w[t] = LoadBigEndian(data + 4 * t);
    }
    for (int t = 16; t < 64; ++t) {
        uint32_t s0 = Rotr(w[t - 15], 7) ^ Rotr(w[t - 15], 18) ^ (w[t - 15] >> 3);
        uint32_t s1 = Rotr(w[t - 2], 17) ^ Rotr(w[t - 2], 19) ^ (w[t - 2] >> 10);
        w[t] = w[t - 16] + s0 + w[t - 7] + s1;
    }
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
    for (int t = 0; t < 64; ++t) {
        uint32_t s1 = Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25);
        uint32_t ch = (e & f) ^ (~e & g);
        uint32_t t1 = h + s1 + ch + RoundConstants[t] + w[t];
        uint32_t s0 = Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22);
        uint32_t maj = (a & b) ^ (a & c) ^ (b & c);
        uint32_t t2 = s0 + maj;
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    // Adding the working variables back into state chains this block into the next.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    state[5] += f;
    state[6] += g;
    state[7] += h;
}

} // namespace orlo
