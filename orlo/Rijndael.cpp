/*
 * AES block encryption in ECB, CBC and one-bit CFB modes, using either the AES-NI routines or a
 * table-driven software path chosen once at construction. Key setup expands the key into up to 60
 * round-key words. For decryption it reorders and remixes them into the equivalent-inverse-cipher
 * schedule. Run dispatches each call by mode, and the chaining value in iv is updated in place, so
 * consecutive calls continue one stream. The destructor wipes the round keys and the chaining
 * value.
 */
#include "orlo/Rijndael.h"

#include "orlo/AesNi.h"
#include "orlo/AesRoundDispatch.h"
#include "orlo/AesTables.h"
#include "orlo/SecureWipe.h"

#include <cstddef>
#include <utility>

namespace orlo {
namespace {

using aes::tables;

// Byte 0 of the block lands in the low bits, so row 0 of a column is the low byte; Swap reverses
// the four bytes.
template <bool Swap> inline uint32_t LoadWord(const uint8_t* p) {
    const uint32_t w =
        uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
    if constexpr (Swap) {
        return __builtin_bswap32(w);
    } else {
        return w;
    }
}

template <bool Swap> inline void StoreWord(uint8_t* p, uint32_t w) {
    if constexpr (Swap) {
        w = __builtin_bswap32(w);
    }
    p[0] = static_cast<uint8_t>(w);
    p[1] = static_cast<uint8_t>(w >> 8);
    p[2] = static_cast<uint8_t>(w >> 16);
    p[3] = static_cast<uint8_t>(w >> 24);
}

template <bool Swap> inline void LoadBlock(const uint8_t* p, uint32_t* s) {
    for (int i = 0; i < 4; ++i) {
        s[i] = LoadWord<Swap>(p + 4 * i);
    }
}

template <bool Swap> inline void StoreBlock(uint8_t* p, const uint32_t* s) {
    for (int i = 0; i < 4; ++i) {
        StoreWord<Swap>(p + 4 * i, s[i]);
    }
}

// Row r of a column word sits in bits 8r to 8r+7.
inline uint32_t Byte(uint32_t w, int row) {
    return (w >> (8 * row)) & 0xff;
}

// One column of a whole round: each row's byte through its round table.
inline uint32_t Mix(const uint32_t (&t)[4][256], uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    // The callers rotate the arguments so that a, b, c and d are the columns that the row shift
    // brings into rows 0 to 3.
    return t[0][Byte(a, 0)] ^ t[1][Byte(b, 1)] ^ t[2][Byte(c, 2)] ^ t[3][Byte(d, 3)];
}

// One column of the last round: each row's byte through the (inverse) S-box.
inline uint32_t Sub(const uint8_t* box, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    return uint32_t{box[Byte(a, 0)]} | (uint32_t{box[Byte(b, 1)]} << 8) |
           (uint32_t{box[Byte(c, 2)]} << 16) | (uint32_t{box[Byte(d, 3)]} << 24);
}

// One block of column words through the FIPS-197 Cipher (Forward, with the encryption schedule)
// or the equivalent inverse cipher (with the decryption schedule).
template <int Nr, bool Forward> inline void TransformWords(const uint32_t* rk, uint32_t* s) {
    // Both choices are made at compile time from Forward, so one body serves encryption and
    // decryption.
    const auto& t = Forward ? tables.te : tables.td;
    const uint8_t* box = Forward ? tables.sbox : tables.invSbox;
    // ShiftRows gives column c row r of column c + r, InvShiftRows that of column c - r. Held in
    // the order 0, 3, 2, 1, the inverse's columns follow the same pattern as the cipher's.
    constexpr int c1 = Forward ? 1 : 3;
    constexpr int c3 = Forward ? 3 : 1;
    // This is the initial AddRoundKey; rk already holds the reversed decryption order when Forward
    // is false.
    uint32_t x0 = s[0] ^ rk[0];
    uint32_t x1 = s[c1] ^ rk[c1];
    uint32_t x2 = s[2] ^ rk[2];
    uint32_t x3 = s[c3] ^ rk[c3];
#pragma GCC unroll 14
    // Nr - 1 full rounds run: 9 for a 128-bit key, using round-key words 4 to 39. The last round
    // then uses words 40 to 43 and the S-box alone.
    for (int round = 1; round < Nr; ++round) {
        const uint32_t* k = rk + 4 * round;
        const uint32_t y0 = Mix(t, x0, x1, x2, x3) ^ k[0];
        const uint32_t y1 = Mix(t, x1, x2, x3, x0) ^ k[c1];
        const uint32_t y2 = Mix(t, x2, x3, x0, x1) ^ k[2];
        const uint32_t y3 = Mix(t, x3, x0, x1, x2) ^ k[c3];
        x0 = y0;
        x1 = y1;
        x2 = y2;
        x3 = y3;
    }
    const uint32_t* k = rk + 4 * Nr;
    s[0] = Sub(box, x0, x1, x2, x3) ^ k[0];
    s[c1] = Sub(box, x1, x2, x3, x0) ^ k[c1];
    s[2] = Sub(box, x2, x3, x0, x1) ^ k[2];
    s[c3] = Sub(box, x3, x0, x1, x2) ^ k[c3];
}

template <int Nr, bool Swap, bool Forward> struct TableEcb {
    static void Run(const uint32_t* rk, const uint8_t* in, size_t blocks, uint8_t* out) {
        // Each block is loaded completely before its output is stored, so in and out may be the
        // same buffer.
        for (; blocks > 0; --blocks, in += 16, out += 16) {
            uint32_t s[4];
            LoadBlock<Swap>(in, s);
            TransformWords<Nr, Forward>(rk, s);
            StoreBlock<Swap>(out, s);
        }
    }
};
template <int Nr, bool Swap> using TableEcbEncrypt = TableEcb<Nr, Swap, true>;
template <int Nr, bool Swap> using TableEcbDecrypt = TableEcb<Nr, Swap, false>;

template <int Nr, bool Swap> struct TableCbcEncrypt {
    static void Run(const uint32_t* rk, uint8_t* ivBytes, const uint8_t* in, size_t blocks,
                    uint8_t* out) {
        uint32_t chain[4];
        LoadBlock<Swap>(ivBytes, chain);
        for (; blocks > 0; --blocks, in += 16, out += 16) {
            uint32_t s[4];
            LoadBlock<Swap>(in, s);
            for (int i = 0; i < 4; ++i) {
                // The plaintext is XORed with the previous ciphertext block, or with the IV for
                // the first block, before encrypting.
                s[i] ^= chain[i];
            }
            TransformWords<Nr, true>(rk, s);
            StoreBlock<Swap>(out, s);
            for (int i = 0; i < 4; ++i) {
                chain[i] = s[i];
            }
        }
        // The last ciphertext block is written back as the new IV, so the next call continues the
        // chain.
        StoreBlock<Swap>(ivBytes, chain);
    }
};

template <int Nr, bool Swap> struct TableCbcDecrypt {
    static void Run(const uint32_t* rk, uint8_t* ivBytes, const uint8_t* in, size_t blocks,
                    uint8_t* out) {
        uint32_t chain[4];
        LoadBlock<Swap>(ivBytes, chain);
        for (; blocks > 0; --blocks, in += 16, out += 16) {
            // The ciphertext is kept in c because s is overwritten and the next block needs it as
            // its chaining value; this also lets out equal in.
            uint32_t c[4];
            uint32_t s[4];
            LoadBlock<Swap>(in, c);
            for (int i = 0; i < 4; ++i) {
                s[i] = c[i];
            }
            TransformWords<Nr, false>(rk, s);
            for (int i = 0; i < 4; ++i) {
                s[i] ^= chain[i];
                chain[i] = c[i];
            }
            StoreBlock<Swap>(out, s);
        }
        StoreBlock<Swap>(ivBytes, chain);
    }
};

uint32_t SubWord(uint32_t w) {
    // Passing the same word for all four columns puts each byte through the S-box in its own row,
    // which is SubWord.
    return Sub(tables.sbox, w, w, w, w);
}

uint32_t InvMixColumn(uint32_t w) {
    using aes::GfMul;
    const uint8_t a0 = static_cast<uint8_t>(Byte(w, 0));
    const uint8_t a1 = static_cast<uint8_t>(Byte(w, 1));
    const uint8_t a2 = static_cast<uint8_t>(Byte(w, 2));
    const uint8_t a3 = static_cast<uint8_t>(Byte(w, 3));
    // These are the rows of the FIPS-197 InvMixColumns matrix (14, 11, 13, 9 rotated), multiplied
    // in GF(2^8) over one column.
    const uint32_t r0 = GfMul(a0, 14) ^ GfMul(a1, 11) ^ GfMul(a2, 13) ^ GfMul(a3, 9);
    const uint32_t r1 = GfMul(a0, 9) ^ GfMul(a1, 14) ^ GfMul(a2, 11) ^ GfMul(a3, 13);
    const uint32_t r2 = GfMul(a0, 13) ^ GfMul(a1, 9) ^ GfMul(a2, 14) ^ GfMul(a3, 11);
    const uint32_t r3 = GfMul(a0, 11) ^ GfMul(a1, 13) ^ GfMul(a2, 9) ^ GfMul(a3, 14);
    return r0 | (r1 << 8) | (r2 << 16) | (r3 << 24);
}

} // namespace

Rijndael::Rijndael(AesBackend backend)
    : hardware(backend == AesBackend::Auto && aesni::Available()) {}

Rijndael::~Rijndael() {
    SecureWipe(roundKeys, sizeof roundKeys);
    SecureWipe(iv, sizeof iv);
}

void Rijndael::SetEncryptKey(const uint8_t* key, int bits) {
    // Keys are loaded without word swapping, matching the false swap flag that Encrypt and Decrypt
    // pass to Run.
    ExpandKey(key, bits, false, false, roundKeys, &rounds);
}

void Rijndael::SetDecryptKey(const uint8_t* key, int bits) {
    ExpandKey(key, bits, false, true, roundKeys, &rounds);
}

void Rijndael::Encrypt(const void* input, uint32_t length, void* output) {
    Run({roundKeys, rounds, mode, hardware, false}, true, iv, input, length, output);
}

void Rijndael::Decrypt(const void* input, uint32_t length, void* output) {
    Run({roundKeys, rounds, mode, hardware, false}, false, iv, input, length, output);
}

uint32_t Rijndael::BlockSize() const {
    return BlockSizeOf(mode);
}

bool Rijndael::HardwareAvailable() {
    return aesni::Available();
}

uint32_t Rijndael::BlockSizeOf(CipherMode mode) {
    // CFB1 works byte by byte, so its unit is 1; the other modes move whole 16-byte blocks.
    return mode == CipherMode::CFB1 ? 1 : 16;
}

void Rijndael::ExpandKey(const uint8_t* key, int bits, bool swapWords, bool forDecryption,
                         uint32_t* rk, int32_t* roundsOut) {
    // Any bits value other than 128 or 192 expands as a 256-bit key.
    const int nk = bits == 128 ? 4 : bits == 192 ? 6 : 8;
    // nk key words give nk + 6 rounds and 4(nr + 1) schedule words: 44, 52 or 60.
    const int nr = nk + 6;
    const int words = 4 * (nr + 1);
    for (int i = 0; i < nk; ++i) {
        rk[i] = swapWords ? LoadWord<true>(key + 4 * i) : LoadWord<false>(key + 4 * i);
    }
    // rcon doubles in GF(2^8) at each use, so after 0x80 it becomes 0x1b.
    uint32_t rcon = 0x01;
    for (int i = nk; i < words; ++i) {
        uint32_t temp = rk[i - 1];
        if (i % nk == 0) {
            // RotWord moves row 1 to row 0: a right rotation with row 0 in the low byte.
            temp = SubWord((temp >> 8) | (temp << 24)) ^ rcon;
            rcon = aes::GfMul(static_cast<uint8_t>(rcon), 2);
        } else if (nk > 6 && i % nk == 4) {
            temp = SubWord(temp);
        }
        rk[i] = rk[i - nk] ^ temp;
    }
    // Words past the schedule are zeroed up to 60, the size for 256-bit keys, so a shorter key
    // leaves none of a previous longer one behind.
    for (int i = words; i < 60; ++i) {
        rk[i] = 0;
    }
    if (forDecryption) {
        // Swapping groups of four from both ends puts the last round key first, the order in which
        // the inverse cipher uses them.
        for (int lo = 0, hi = nr; lo < hi; ++lo, --hi) {
            for (int j = 0; j < 4; ++j) {
                std::swap(rk[4 * lo + j], rk[4 * hi + j]);
            }
        }
        // The first and last round keys stay unmixed; only the middle ones go through
        // InvMixColumn, as the equivalent inverse cipher requires.
        for (int i = 4; i < 4 * nr; ++i) {
            rk[i] = InvMixColumn(rk[i]);
        }
    }
    *roundsOut = nr;
}

namespace {

using EcbFn = void (*)(const uint32_t*, const uint8_t*, size_t, uint8_t*);
using CbcFn = void (*)(const uint32_t*, uint8_t*, const uint8_t*, size_t, uint8_t*);

} // namespace

void Rijndael::Run(const Engine& e, bool encrypting, uint8_t* chain, const void* input,
                   uint32_t length, void* output) {
    const auto* in = static_cast<const uint8_t*>(input);
    auto* out = static_cast<uint8_t*>(output);

    // One shared block encryptor: the hardware path when the engine allows it, otherwise the table
    // function aes::Pick returns for the round count and swap flag.
    auto ecb = [&e](bool forward, const uint8_t* from, size_t blocks, uint8_t* to) {
        if (e.hardware) {
            (forward ? aesni::EncryptEcb : aesni::DecryptEcb)(e.roundKeys, e.rounds, e.swapWords,
                                                              from, blocks, to);
            return;
        }
        const EcbFn fn = forward ? aes::Pick<TableEcbEncrypt>(e.rounds, e.swapWords)
                                 : aes::Pick<TableEcbDecrypt>(e.rounds, e.swapWords);
        fn(e.roundKeys, from, blocks, to);
    };

    if (e.mode == CipherMode::CFB1) {
        // The register is the chaining value, its first byte most significant; each bit costs
        // one block encryption, whose first bit is the keystream bit.
        uint8_t keystream[16];
        // Three bytes of input cost 24 block encryptions; bits are taken from bit 7 down.
        for (uint32_t i = 0; i < length; ++i) {
            const uint8_t inByte = in[i];
            uint8_t outByte = 0;
            for (int bit = 7; bit >= 0; --bit) {
                ecb(true, chain, 1, keystream);
                const uint8_t inBit = (inByte >> bit) & 1;
                const uint8_t outBit = inBit ^ (keystream[0] >> 7);
                outByte = static_cast<uint8_t>(outByte | (outBit << bit));
                // Both cases feed back the ciphertext bit: the output when encrypting, the input
                // when decrypting.
                const uint8_t feedback = encrypting ? outBit : inBit;
                // Shifts the 128-bit register left by one bit across its bytes, dropping the top
                // bit of chain[0].
                for (int j = 0; j < 15; ++j) {
                    chain[j] = static_cast<uint8_t>((chain[j] << 1) | (chain[j + 1] >> 7));
                }
                chain[15] = static_cast<uint8_t>((chain[15] << 1) | feedback);
            }
            out[i] = outByte;
        }
        SecureWipe(keystream, sizeof keystream);
        return;
    }

    // A trailing partial block is left alone: it is neither read nor written.
    const size_t blocks = length / 16;
    if (blocks == 0) {
        return;
    }
    if (e.mode == CipherMode::ECB) {
        ecb(encrypting, in, blocks, out);
        return;
    }
    // CBC mode: the chaining value is passed in and updated by whichever path runs.
    if (e.hardware) {
        (encrypting ? aesni::EncryptCbc : aesni::DecryptCbc)(e.roundKeys, e.rounds, e.swapWords,
                                                             chain, in, blocks, out);
        return;
    }
    const CbcFn fn = encrypting ? aes::Pick<TableCbcEncrypt>(e.rounds, e.swapWords)
                                : aes::Pick<TableCbcDecrypt>(e.rounds, e.swapWords);
    fn(e.roundKeys, chain, in, blocks, out);
}

} // namespace orlo
