/*
 * Runs AES over whole 16-byte blocks with the processor's AES instructions, in ECB and CBC, for
 * 10, 12 or 14 rounds and either byte order. Each public function asks aes::Pick for the Run of
 * the template instance for its round count and swap flag. That Run loads the round keys once into
 * a Schedule, then passes blocks through Load, Apply and Store. ECB and CBC decryption work on
 * groups of kLanes blocks so that independent blocks overlap, then finish the rest one at a time.
 * CBC encryption goes block by block. Off x86 every function aborts and Available reports false.
 */
#include "orlo/AesNi.h"

#include "orlo/AesRoundDispatch.h"

#if defined(__x86_64__) || defined(__i386__)

#include <cpuid.h>
#include <immintrin.h>

// Only these functions use the instructions, so the rest of the build needs no target flags;
// callers reach them only after Available() said yes.
#define ORLO_AESNI __attribute__((target("aes,sse4.1")))
// The helpers use the instructions themselves, so they need the same target; always_inline folds
// them into the ORLO_AESNI callers.
#define ORLO_AESNI_INLINE __attribute__((target("aes,sse4.1"), always_inline)) inline

namespace orlo::aesni {
namespace {

// Enough independent blocks to keep the AES units busy: their latency is several cycles and
// modern cores issue one or two AES instructions per cycle.
constexpr size_t kLanes = 8;

// With Swap, the bytes of each 4-byte group are reversed after the unaligned load, so 00 01 02 03
// reaches the instructions as 03 02 01 00.
template <bool Swap> ORLO_AESNI_INLINE __m128i Load(const uint8_t* p) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    if constexpr (Swap) {
        return _mm_shuffle_epi8(
            v, _mm_setr_epi8(3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12));
    } else {
        return v;
    }
}

// Undoes Load's swap before the unaligned store; the shuffle is its own inverse.
template <bool Swap> ORLO_AESNI_INLINE void Store(uint8_t* p, __m128i v) {
    if constexpr (Swap) {
        v = _mm_shuffle_epi8(v,
                             _mm_setr_epi8(3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// Holds the Nr + 1 round keys in registers, e.g. 11 keys read from 176 bytes of roundKeys for 10
// rounds.
template <int Nr> struct Schedule {
    __m128i k[Nr + 1];

    ORLO_AESNI_INLINE explicit Schedule(const uint32_t* roundKeys) {
        for (int r = 0; r <= Nr; ++r) {
            k[r] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(roundKeys) + r);
        }
    }

    // The Cipher (Forward) or the equivalent inverse cipher on n blocks, round by round across
    // all of them so that their instructions overlap.
    template <bool Forward, size_t N> ORLO_AESNI_INLINE void Apply(__m128i* x) const {
#pragma GCC unroll 8
        for (size_t i = 0; i < N; ++i) {
            x[i] = _mm_xor_si128(x[i], k[0]);
        }
#pragma GCC unroll 14
        // Rounds 1 to Nr-1 are full rounds; the last uses aesenclast or aesdeclast, which skips
        // MixColumns, so k[Nr] is applied separately below.
        for (int r = 1; r < Nr; ++r) {
#pragma GCC unroll 8
            for (size_t i = 0; i < N; ++i) {
                x[i] = Forward ? _mm_aesenc_si128(x[i], k[r]) : _mm_aesdec_si128(x[i], k[r]);
            }
        }
#pragma GCC unroll 8
        for (size_t i = 0; i < N; ++i) {
            x[i] = Forward ? _mm_aesenclast_si128(x[i], k[Nr]) : _mm_aesdeclast_si128(x[i], k[Nr]);
        }
    }

    // The single-block form, used for the tails and the serial CBC loop.
    template <bool Forward> ORLO_AESNI_INLINE __m128i Apply(__m128i x) const {
        Apply<Forward, 1>(&x);
        return x;
    }
};

template <int Nr, bool Swap, bool Forward> struct Ecb {
    ORLO_AESNI static void Run(const uint32_t* roundKeys, const uint8_t* in, size_t blocks,
                               uint8_t* out) {
        const Schedule<Nr> s(roundKeys);
        // Full groups come first: e.g. 19 blocks run as two groups of 8, then 3 blocks through the
        // single-block loop below.
        for (; blocks >= kLanes; blocks -= kLanes, in += 16 * kLanes, out += 16 * kLanes) {
            __m128i x[kLanes];
#pragma GCC unroll 8
            for (size_t i = 0; i < kLanes; ++i) {
                x[i] = Load<Swap>(in + 16 * i);
            }
            s.template Apply<Forward, kLanes>(x);
#pragma GCC unroll 8
            for (size_t i = 0; i < kLanes; ++i) {
                Store<Swap>(out + 16 * i, x[i]);
            }
        }
        for (; blocks > 0; --blocks, in += 16, out += 16) {
            Store<Swap>(out, s.template Apply<Forward>(Load<Swap>(in)));
        }
    }
};
// Both directions share Ecb, so Pick gets the two-parameter templates it expects.
template <int Nr, bool Swap> using EcbEncrypt = Ecb<Nr, Swap, true>;
template <int Nr, bool Swap> using EcbDecrypt = Ecb<Nr, Swap, false>;

template <int Nr, bool Swap> struct CbcEncrypt {
    ORLO_AESNI static void Run(const uint32_t* roundKeys, uint8_t* ivBytes, const uint8_t* in,
                               size_t blocks, uint8_t* out) {
        const Schedule<Nr> s(roundKeys);
        __m128i chain = Load<Swap>(ivBytes);
        for (; blocks > 0; --blocks, in += 16, out += 16) {
            // Each block waits for the previous one; nothing to overlap.
            chain = s.template Apply<true>(_mm_xor_si128(Load<Swap>(in), chain));
            Store<Swap>(out, chain);
        }
        // The last ciphertext becomes the new IV, so the next call continues the same chain.
        Store<Swap>(ivBytes, chain);
    }
};

template <int Nr, bool Swap> struct CbcDecrypt {
    ORLO_AESNI static void Run(const uint32_t* roundKeys, uint8_t* ivBytes, const uint8_t* in,
                               size_t blocks, uint8_t* out) {
        const Schedule<Nr> s(roundKeys);
        __m128i chain = Load<Swap>(ivBytes);
        // Decryption can overlap because every block's input is ciphertext that is already known;
        // only the final XOR needs the block before it.
        for (; blocks >= kLanes; blocks -= kLanes, in += 16 * kLanes, out += 16 * kLanes) {
            // All ciphertext of the group is read before any output is written, so in-place
            // operation needs no copy.
            __m128i c[kLanes];
            __m128i x[kLanes];
#pragma GCC unroll 8
            for (size_t i = 0; i < kLanes; ++i) {
                c[i] = Load<Swap>(in + 16 * i);
                x[i] = c[i];
            }
            s.template Apply<false, kLanes>(x);
            // The group's first block takes the chain carried in, and each later block takes the
            // ciphertext before it.
            Store<Swap>(out, _mm_xor_si128(x[0], chain));
#pragma GCC unroll 8
            for (size_t i = 1; i < kLanes; ++i) {
                Store<Swap>(out + 16 * i, _mm_xor_si128(x[i], c[i - 1]));
            }
            chain = c[kLanes - 1];
        }
        for (; blocks > 0; --blocks, in += 16, out += 16) {
            // The ciphertext is read before the store, so in-place use still has it for the next
            // chain.
            const __m128i c = Load<Swap>(in);
            Store<Swap>(out, _mm_xor_si128(s.template Apply<false>(c), chain));
            chain = c;
        }
        Store<Swap>(ivBytes, chain);
    }
};

// CPUID leaf 1 reports both features in ECX; a processor without that leaf counts as lacking them.
bool Detect() {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) {
        return false;
    }
    return (ecx & bit_AES) != 0 && (ecx & bit_SSE4_1) != 0;
}

} // namespace

bool Available() {
    // A function-local static is initialised once, even when the first calls are concurrent.
    static const bool available = Detect();
    return available;
}

void EncryptEcb(const uint32_t* roundKeys, int rounds, bool swapWords, const uint8_t* in,
                size_t blocks, uint8_t* out) {
    aes::Pick<EcbEncrypt>(rounds, swapWords)(roundKeys, in, blocks, out);
}

void DecryptEcb(const uint32_t* roundKeys, int rounds, bool swapWords, const uint8_t* in,
                size_t blocks, uint8_t* out) {
    aes::Pick<EcbDecrypt>(rounds, swapWords)(roundKeys, in, blocks, out);
}

void EncryptCbc(const uint32_t* roundKeys, int rounds, bool swapWords, uint8_t* iv,
                const uint8_t* in, size_t blocks, uint8_t* out) {
    aes::Pick<CbcEncrypt>(rounds, swapWords)(roundKeys, iv, in, blocks, out);
}

void DecryptCbc(const uint32_t* roundKeys, int rounds, bool swapWords, uint8_t* iv,
                const uint8_t* in, size_t blocks, uint8_t* out) {
    aes::Pick<CbcDecrypt>(rounds, swapWords)(roundKeys, iv, in, blocks, out);
}

} // namespace orlo::aesni

#else // not x86: the table form is the only path.

#include <cstdlib>

namespace orlo::aesni {

// Always false here, so callers that check Available never reach the aborting functions below.
bool Available() {
    return false;
}

void EncryptEcb(const uint32_t*, int, bool, const uint8_t*, size_t, uint8_t*) {
    std::abort();
}
void DecryptEcb(const uint32_t*, int, bool, const uint8_t*, size_t, uint8_t*) {
    std::abort();
}
void EncryptCbc(const uint32_t*, int, bool, uint8_t*, const uint8_t*, size_t, uint8_t*) {
    std::abort();
}
void DecryptCbc(const uint32_t*, int, bool, uint8_t*, const uint8_t*, size_t, uint8_t*) {
    std::abort();
}

} // namespace orlo::aesni

#endif
