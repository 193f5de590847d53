// The AES-instruction (AES-NI) versions of the block loops behind Rijndael and RijndaelBE; used
// only when the processor reports the instructions. Internal to orlo.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orlo::aesni {

// True when the processor executes AES-NI and SSE4.1 (checked once).
bool Available();

// All functions take the round keys as Rijndael stores them (the standard byte order in memory:
// an encryption schedule, or the equivalent-inverse-cipher schedule for the decrypting ones) and
// rounds 10, 12 or 14. With swapWords, every 4-byte group of data and chaining value is
// byte-reversed on the way in and out. `blocks` counts whole 16-byte blocks; input and output
// may be the same buffer. The chaining value iv is read and updated.
void EncryptEcb(const uint32_t* roundKeys, int rounds, bool swapWords, const uint8_t* in,
                size_t blocks, uint8_t* out);
void DecryptEcb(const uint32_t* roundKeys, int rounds, bool swapWords, const uint8_t* in,
                size_t blocks, uint8_t* out);
void EncryptCbc(const uint32_t* roundKeys, int rounds, bool swapWords, uint8_t* iv,
                const uint8_t* in, size_t blocks, uint8_t* out);
void DecryptCbc(const uint32_t* roundKeys, int rounds, bool swapWords, uint8_t* iv,
                const uint8_t* in, size_t blocks, uint8_t* out);

} // namespace orlo::aesni
